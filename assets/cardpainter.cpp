#include "cardpainter.h"

#include "zdkapi.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cassert>
#include <vector>

namespace {

constexpr qreal cornerRadius = 8.0;
constexpr QRgb cardEdge = qRgb(0x4A, 0x3A, 0x5E);

struct Pip {
    QPointF centre;
    qreal size;
};

// Two columns and a middle one, as on playing cards; a motif grows as its
// copies get fewer.
std::vector<Pip> pipLayout(int value)
{
    constexpr qreal left = 32, middle = 50, right = 68;
    switch (value) {
    case 1:
        return {{{middle, 80}, 66}};
    case 2:
        return {{{middle, 44}, 42}, {{middle, 116}, 42}};
    case 3:
        return {{{middle, 36}, 34}, {{middle, 80}, 34}, {{middle, 124}, 34}};
    case 4:
    case 5: {
        std::vector<Pip> pips{{{left, 48}, 30}, {{right, 48}, 30},
                              {{left, 112}, 30}, {{right, 112}, 30}};
        if (value == 5)
            pips.push_back({{middle, 80}, 30});
        return pips;
    }
    case 6:
    case 7:
    case 8: {
        const qreal size = value == 6 ? 28 : 26;
        std::vector<Pip> pips;
        for (qreal y : {36.0, 80.0, 124.0}) {
            pips.push_back({{left, y}, size});
            pips.push_back({{right, y}, size});
        }
        if (value >= 7)
            pips.push_back({{middle, 58}, size});
        if (value == 8)
            pips.push_back({{middle, 102}, size});
        return pips;
    }
    case 9: {
        std::vector<Pip> pips;
        for (qreal y : {30.0, 63.3, 96.7, 130.0}) {
            pips.push_back({{left, y}, 24});
            pips.push_back({{right, y}, 24});
        }
        pips.push_back({{middle, 80}, 24});
        return pips;
    }
    }
    assert(false && "a face value lies between 1 and 9");
    return {};
}

QRectF cardRect()
{
    return QRectF(0.5, 0.5, cardWidth - 1.0, cardHeight - 1.0);
}

QPainterPath cardShape()
{
    QPainterPath path;
    path.addRoundedRect(cardRect(), cornerRadius, cornerRadius);
    return path;
}

// Starts every card on the board's colour, so that the antialiased rounded
// corners blend into the game's background rather than into black.
QImage blankCard(int scale)
{
    QImage image(cardWidth * scale, cardHeight * scale, QImage::Format_RGB32);
    image.fill(QColor(Palette::Board));
    return image;
}

void prepare(QPainter &painter, int scale)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // Only where there is a scale: the card pictures stay as they were drawn.
    if (scale != 1)
        painter.scale(scale, scale);
}

void paintEdge(QPainter &painter)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(cardEdge), 1.0));
    painter.drawPath(cardShape());
    painter.restore();
}

QFont indexFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

// The digit and a small motif beside it, as in the corner of a playing card.
void paintIndex(QPainter &painter, const FaceDesign &face, const Ink &ink, int value,
                QPointF digitCentre, QPointF motifCentre)
{
    const QString digit = QString::number(value);
    const QFont font = indexFont();
    const QRectF bounds = QFontMetricsF(font).tightBoundingRect(digit);

    QPainterPath text;
    text.addText(digitCentre - bounds.center(), font, digit);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.deep());
    painter.drawPath(text);
    painter.restore();

    paintMotif(painter, face.motif, ink, motifCentre, 12);
}

void paintFaceBackground(QPainter &painter, const Ink &ink)
{
    QLinearGradient paper(0, 0, 0, cardHeight);
    paper.setColorAt(0.0, QColor(0xFF, 0xFD, 0xF8));
    paper.setColorAt(1.0, QColor(0xF1, 0xEC, 0xE2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(paper);
    painter.drawPath(cardShape());

    // A faint frame in the face's own colour, a hint seen before the motifs.
    QPainterPath frame;
    frame.addRoundedRect(cardRect().adjusted(3.5, 3.5, -3.5, -3.5), cornerRadius - 3,
                         cornerRadius - 3);
    QColor tint = ink.base();
    tint.setAlpha(150);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(tint, 1.5));
    painter.drawPath(frame);
}

} // namespace

void paintMotif(QPainter &painter, MotifPainter motif, const Ink &ink, QPointF centre, qreal size)
{
    painter.save();
    painter.translate(centre);
    painter.scale(size / 100.0, size / 100.0);
    motif(painter, ink);
    painter.restore();
}

QImage paintFace(const FaceDesign &face, int value, int scale)
{
    QImage image = blankCard(scale);
    QPainter painter(&image);
    prepare(painter, scale);
    const Ink ink(face.colour);

    paintFaceBackground(painter, ink);
    for (const Pip &pip : pipLayout(value))
        paintMotif(painter, face.motif, ink, pip.centre, pip.size);

    // Both corners stay upright, unlike a playing card's: cards on the board
    // never turn round, and a 9 upside down would read as a 6.
    paintIndex(painter, face, ink, value, {10.5, 14}, {10.5, 31});
    paintIndex(painter, face, ink, value, {89.5, 146}, {89.5, 129});

    paintEdge(painter);
    return image;
}

QImage paintPlainFace(QRgb colour, const FaceContent &content, int scale)
{
    QImage image = blankCard(scale);
    QPainter painter(&image);
    prepare(painter, scale);
    const Ink ink(colour);
    paintFaceBackground(painter, ink);
    content(painter, ink);
    paintEdge(painter);
    return image;
}

QImage paintBack(BackPainter pattern, int scale)
{
    QImage image = blankCard(scale);
    QPainter painter(&image);
    prepare(painter, scale);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFB, 0xF8, 0xF2));
    painter.drawPath(cardShape());

    const QRectF field = cardRect().adjusted(5, 5, -5, -5);
    QPainterPath panel;
    panel.addRoundedRect(field, cornerRadius - 4, cornerRadius - 4);
    painter.save();
    painter.setClipPath(panel);
    pattern(painter, field);
    painter.restore();

    // A shade just inside the panel's rim gives it some depth.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    painter.drawPath(panel);
    painter.restore();

    paintEdge(painter);
    return image;
}
