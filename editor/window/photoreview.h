#pragma once

#include "photobatch.h"

#include <QDialog>
#include <QList>

class Dialogs;
class QCheckBox;
class QLabel;
class QPushButton;

namespace deckwright {

// The one look at a batch's cards before anything is stored: each can be
// framed again (the framing dialog, through `dialogs`) or left out, and the
// dialog names the slots still empty, the photos not used or not readable,
// and the cards that look alike, among themselves or like a card of the set
// (`setCards`: slot and picture), and the cards whose subject the finder
// was unsure of, which the user may want to frame again. OK hands over
// keptCards(); the caller stores them.
class PhotoReview : public QDialog {
    Q_OBJECT
public:
    PhotoReview(PhotoBatch batch, QList<std::pair<int, QImage>> setCards, Dialogs &dialogs, QWidget *parent);

    QList<PhotoCard> keptCards() const;
    // What the dialog says about the batch, one line a remark.
    QStringList remarks() const;

private:
    struct Entry {
        QLabel *picture = nullptr;
        QLabel *likeness = nullptr;
        QLabel *doubt = nullptr;
        QCheckBox *keep = nullptr;
        QPushButton *reframe = nullptr;
    };

    void createControls();
    QWidget *createEntry(int index);
    void reframe(int index);
    // The mark of a card whose subject the finder was unsure of, seen and
    // heard on its "Recadrer…" button, until the card is framed again.
    void markDoubt(int index);
    // The look-alike remarks follow every change of a card or of what is kept.
    void updateRemarks();

    Dialogs &m_dialogs;
    PhotoBatch m_batch;
    QList<std::pair<int, QImage>> m_setCards;
    QList<Entry> m_entries;
    QLabel *m_remarks = nullptr;
};

// "Carte 1, Carte 2 et Dos".
QString slotList(const QList<int> &slotNumbers);

} // namespace deckwright
