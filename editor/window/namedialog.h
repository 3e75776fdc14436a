#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace deckwright {

// "Nommer la carte": the word of a slot's picture and, when the value has
// a second face, the word of that face. An empty box means no word. OK
// stays disabled while a box holds what cannot be a card's word, and the
// dialog says why.
class CardNameDialog : public QDialog {
    Q_OBJECT
public:
    // `hasSecondFace` offers the second box.
    CardNameDialog(int slot, bool hasSecondFace, const QString &word, const QString &secondWord, QWidget *parent);

    // Trimmed; empty for no word.
    QString word() const;
    QString secondWord() const;

private:
    QLineEdit *addWordBox(const QString &caption, const QString &accessibleName, const QString &word);
    void updateOk();

    QLineEdit *m_word = nullptr;
    QLineEdit *m_secondWord = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace deckwright
