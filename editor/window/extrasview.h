#pragma once

#include "zdkapi.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

namespace deckwright {

// The second face of a slot, small in the corner of its first face, so that
// the window shows at a glance which values have one and what it shows. The
// clicks go through it to the slot beneath, whose description tells a
// screen reader the same.
class SecondFaceBadge : public QWidget {
    Q_OBJECT
public:
    // A third of the card, enough to tell a word from a photo.
    static constexpr QSize pictureSize{cardWidth / 3, cardHeight / 3};

    explicit SecondFaceBadge(QWidget *parent);

    // Shown while `face` holds a picture, hidden otherwise.
    void showFace(const QImage &face);
    const QImage &face() const { return m_face; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_face;
};

// The slot's label: its caption, then the words of its faces when it has
// any ("Carte 3 : chat / cat"), cut to `width` pixels; the whole text goes
// to its tooltip.
void showSlotWords(QLabel &label, const QString &caption, const QString &word, const QString &secondWord, int width);

// What a screen reader hears of a slot's extras after what it holds:
// "grand format, mot « chat », seconde face « cat »"; empty without extras.
QString extrasDescription(const TCardSetExtras &extras, int slot);

} // namespace deckwright
