/*
 * Chooses the image to draw for a card side at a given device size. picture() first settles which
 * size the cache serves, then hands back either the set's own image from natural() or a cache
 * entry that make() fills on first request. The reference it returns may point into that cache, so
 * clear() or a request at another size empties the image behind it.
 */
#include "cardpictures.h"

#include "cardsetconstants.h"
#include "errors.h"
#include "sharppicture.h"

#include <algorithm>
#include <cmath>

namespace zelki {

namespace {

std::size_t indexOf(int slot, CardSide side)
{
    // Two entries a slot: slot 3 gives 6 for its first side, 7 for its second.
    return std::size_t(slot) * 2 + (side == CardSide::Second ? 1 : 0);
}

QSize scaledSize(QSize natural, QSize pixels)
{
    // On a 205 x 328 card, a 50 x 160 picture becomes 103 x 328; at least 1 keeps a thin one from
    // vanishing.
    return {std::max(1, int(std::lround(qreal(natural.width()) * pixels.width() / cardWidth))),
            std::max(1, int(std::lround(qreal(natural.height()) * pixels.height() / cardHeight)))};
}

} // namespace

CardPictures::CardPictures(const TCardImages &images, const TCardSetExtras &extras)
    : m_images(images)
    , m_extras(extras)
{
}

void CardPictures::clear()
{
    m_made = {};
}

qint64 CardPictures::bytesMade() const
{
    qint64 bytes = 0;
    for (const QImage &image : m_made)
        bytes += image.sizeInBytes();
    return bytes;
}

const QImage &CardPictures::natural(int slot, CardSide side) const
{
    return side == CardSide::Second ? m_extras.SecondFaces.at(std::size_t(slot)).image()
                                    : m_images.at(slot).image();
}

const QImage &CardPictures::picture(int slot, CardSide side, QSize pixels)
{
    if (pixels != m_pixels) {
        clear();
        m_pixels = pixels;
    }
    const QImage &own = natural(slot, side);
    // A null picture must not reach the cache, where null means not made yet.
    if (pixels == QSize(cardWidth, cardHeight) || own.isNull())
        return own;
    QImage &made = m_made[indexOf(slot, side)];
    if (made.isNull())
        made = make(slot, side, pixels);
    return made;
}

// The sharper version when the set has one, reduced once to the drawn size
// as the editor reduces its pictures; else the 100 x 160 picture, which has
// nothing finer to give, scaled smoothly.
QImage CardPictures::make(int slot, CardSide side, QSize pixels) const
{
    const QImage &own = natural(slot, side);
    const TSharpPicture &sharp = m_extras.sharp(slot, side);
    // The sharp version is stretched to the whole card, which would distort a picture of another
    // size.
    if (!sharp.isEmpty() && own.size() == QSize(cardWidth, cardHeight)) {
        try {
            const QImage decoded = decodeSharpPicture(sharp, pixels);
            if (decoded.size() == pixels)
                return decoded;
            return decoded.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } catch (const EZdkError &) {
            // Damaged: the card still shows, from the picture every set has.
        }
    }
    const QSize size = scaledSize(own.size(), pixels);
    if (size.width() <= own.width() && size.height() <= own.height())
        return reducePicture(own, size);
    return own.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace zelki
