/*
 * Turns a laid-out text into a picture in one of a fixed set of colour pairs. The text overload of
 * the renderer makes the layout, throws if it has a problem, and otherwise hands it to the layout
 * overload, which does the painting. Both colour getters read one table, so ink and background
 * stay paired.
 */
#include "wordcard.h"

#include "errors.h"

#include <QPainter>

#include <cassert>

namespace {

struct Colours {
    QRgb ink;
    QRgb background;
};

// Each pair keeps a contrast ratio above 7:1 (WCAG's AAA for small text),
// so a word stays readable on a worn projector or a grey printout.
Colours coloursOf(WordCardStyle style)
{
    // No default case, so a compiler that checks enum switches can point out a style added without
    // its colours.
    switch (style) {
    case WordCardStyle::EncreSurBlanc:
        return {qRgb(0x1C, 0x1C, 0x24), qRgb(0xFF, 0xFF, 0xFF)};
    case WordCardStyle::BleuSurCreme:
        return {qRgb(0x0B, 0x3C, 0x7A), qRgb(0xFB, 0xF4, 0xE2)};
    case WordCardStyle::RougeSurBlanc:
        return {qRgb(0x9E, 0x12, 0x12), qRgb(0xFF, 0xFF, 0xFF)};
    case WordCardStyle::VertSurJaune:
        return {qRgb(0x0E, 0x4D, 0x2A), qRgb(0xFD, 0xF6, 0xC3)};
    case WordCardStyle::CraieSurArdoise:
        return {qRgb(0xF7, 0xF7, 0xF2), qRgb(0x2E, 0x3B, 0x3A)};
    }
    assert(false && "a word card style is one of wordCardStyles");
    return {};
}

} // namespace

QString wordCardStyleName(WordCardStyle style)
{
    switch (style) {
    case WordCardStyle::EncreSurBlanc:
        return QStringLiteral("Encre sur blanc");
    case WordCardStyle::BleuSurCreme:
        return QStringLiteral("Bleu sur crème");
    case WordCardStyle::RougeSurBlanc:
        return QStringLiteral("Rouge sur blanc");
    case WordCardStyle::VertSurJaune:
        return QStringLiteral("Vert sur jaune pâle");
    case WordCardStyle::CraieSurArdoise:
        return QStringLiteral("Craie sur ardoise");
    }
    assert(false && "a word card style is one of wordCardStyles");
    return {};
}

QColor wordCardInk(WordCardStyle style)
{
    return QColor(coloursOf(style).ink);
}

QColor wordCardBackground(WordCardStyle style)
{
    return QColor(coloursOf(style).background);
}

QImage renderWordCard(const WordCardLayout &layout, WordCardStyle style, QSize size)
{
    // A refused layout has no outlines to draw, so callers check for a problem first.
    assert(layout.isValid());
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the fill also covers the bands left when the
    // proportions differ from the card's.
    image.fill(wordCardBackground(style));

    const qreal scale = std::min(size.width() / qreal(cardWidth), size.height() / qreal(cardHeight));
    QTransform toImage;
    // Points are scaled first and then shifted, so the offset is in image pixels. At 300 x 320 the
    // scale is min(3, 2) = 2 and the shift (50, 0).
    toImage.translate((size.width() - cardWidth * scale) / 2, (size.height() - cardHeight * scale) / 2);
    toImage.scale(scale, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline stroke would thicken the letters beyond the ink the layout measured.
    painter.setPen(Qt::NoPen);
    painter.setBrush(wordCardInk(style));
    // Scaled beforehand: under a scaling painter Qt flattens the curves far
    // finer than the pixels need, ten times slower at 600 x 960.
    painter.drawPath(toImage.map(layout.glyphs));
    return image;
}

QImage renderWordCard(const QString &text, WordCardStyle style, QSize size)
{
    const WordCardLayout layout = layoutWordCard(text);
    if (!layout.isValid())
        throw ERangeError(wordCardProblemText(layout.problem));
    return renderWordCard(layout, style, size);
}
