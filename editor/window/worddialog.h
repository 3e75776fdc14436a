#pragma once

#include "madecard.h"
#include "wordcard.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace deckwright {

// "Carte de mots": a card picture made from a word or a short text of up
// to three lines, in one of the word cards' styles. The card beside the
// text is the one OK hands over, redrawn at every key; a text that cannot
// make a card says why and leaves OK disabled.
class WordCardDialog : public QDialog {
    Q_OBJECT
public:
    WordCardDialog(const QString &text, WordCardStyle style, const QString &faceCaption, QWidget *parent);

    QString text() const;
    WordCardStyle style() const;
    // The card as the set keeps it, its sharper version with it; null
    // while the text makes none.
    MadeCard card() const;

private:
    void createControls(const QString &text, WordCardStyle style, const QString &faceCaption);
    void updateCard();

    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_style = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_ok = nullptr;
    QImage m_sharp; // the card drawn at its sharper size; null while the text makes none
};

} // namespace deckwright
