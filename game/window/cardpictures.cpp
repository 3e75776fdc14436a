#include "cardpictures.h"

#include "cardsetconstants.h"

#include <algorithm>
#include <cmath>

namespace zelki {

namespace {

std::size_t indexOf(int slot, CardSide side)
{
    return std::size_t(slot) * 2 + (side == CardSide::Second ? 1 : 0);
}

QSize scaledSize(QSize natural, QSize pixels)
{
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

bool CardPictures::holdsMade() const
{
    return std::any_of(m_made.begin(), m_made.end(), [](const QImage &image) { return !image.isNull(); });
}

const QImage &CardPictures::natural(int slot, CardSide side) const
{
    return side == CardSide::Second ? m_extras.SecondFaces.at(std::size_t(slot)).image()
                                    : m_images.at(slot).image();
}

const QImage &CardPictures::picture(int slot, CardSide side, QSize pixels)
{
    const QImage &own = natural(slot, side);
    if (pixels == QSize(cardWidth, cardHeight) || own.isNull())
        return own;
    if (pixels != m_pixels) {
        clear();
        m_pixels = pixels;
    }
    QImage &made = m_made[indexOf(slot, side)];
    if (made.isNull())
        made = make(slot, side, pixels);
    return made;
}

QImage CardPictures::make(int slot, CardSide side, QSize pixels) const
{
    const QImage &own = natural(slot, side);
    return own.scaled(scaledSize(own.size(), pixels), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace zelki
