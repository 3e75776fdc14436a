#pragma once

#include "cardsetconstants.h"
#include "cardsetextras.h"
#include "zdkapi.h"

#include <QImage>
#include <QSize>
#include <array>

namespace zelki {

// The pictures of the set in use as the board draws them. A card drawn at
// its classic size gets the set's own picture, untouched; drawn larger or
// smaller (a scaled screen, full screen) it gets a picture made once at the
// drawn size, so that painting only copies pixels. Only that one size is
// kept: a new size, or a new set, drops what was made.
class CardPictures {
public:
    // `images` and `extras` are the set in use; both must outlive this.
    CardPictures(const TCardImages &images, const TCardSetExtras &extras);

    // The set in use changed.
    void clear();

    // The picture of `side` of `slot` (0 the back) on a card whose classic
    // 100 x 160 is drawn `pixels` large in device pixels. A picture of
    // another size than the classic one is scaled by the same factors.
    const QImage &picture(int slot, CardSide side, QSize pixels);

    // The set's own picture, at its own size.
    const QImage &natural(int slot, CardSide side) const;

    // The memory held beyond the set's own pictures.
    qint64 bytesMade() const;

private:
    QImage make(int slot, CardSide side, QSize pixels) const;

    const TCardImages &m_images;
    const TCardSetExtras &m_extras;
    QSize m_pixels{cardWidth, cardHeight};
    std::array<QImage, 2 * CARD_IMAGE_COUNT> m_made;
};

} // namespace zelki
