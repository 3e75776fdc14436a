#include "numbers.h"

#include "cardpainter.h"
#include "ink.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cassert>

namespace {

// A colour of its own for each value, the same on both faces of its pair:
// the youngest match by colour first and learn to count on the way.
constexpr std::array<QRgb, 9> valueColours{
    Palette::Vermillion, Palette::Orange,        Palette::Yellow,
    Palette::BluishGreen, Palette::SkyBlue,      Palette::Blue,
    Palette::ReddishPurple, Palette::Grey,       Palette::Black,
};

QRgb colourOf(int value)
{
    assert(value >= 1 && value <= 9);
    return valueColours[value - 1];
}

QFont boldFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

// `text` as an outline, its ink centred on `centre`.
QPainterPath centredText(const QString &text, const QFont &font, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    path.translate(centre - path.boundingRect().center());
    return path;
}

// `text` as an outline on the baseline `baseline`, centred across: words
// with and without descenders ("quatre", "deux") stand on the same line.
QPainterPath textOnBaseline(const QString &text, const QFont &font, qreal baseline)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    path.translate(50 - path.boundingRect().center().x(), baseline);
    return path;
}

// Which of the nine places of a 3 x 3 grid hold a dot, row by row, as on
// a die; 7 to 9 fill the middle column in turn.
std::array<bool, 9> dotPlaces(int value)
{
    constexpr bool o = true, _ = false;
    switch (value) {
    case 1: return {_, _, _,  _, o, _,  _, _, _};
    case 2: return {o, _, _,  _, _, _,  _, _, o};
    case 3: return {o, _, _,  _, o, _,  _, _, o};
    case 4: return {o, _, o,  _, _, _,  o, _, o};
    case 5: return {o, _, o,  _, o, _,  o, _, o};
    case 6: return {o, _, o,  o, _, o,  o, _, o};
    case 7: return {o, _, o,  o, o, o,  o, _, o};
    case 8: return {o, o, o,  o, _, o,  o, o, o};
    case 9: return {o, o, o,  o, o, o,  o, o, o};
    }
    assert(false && "a face value lies between 1 and 9");
    return {};
}

} // namespace

namespace Numbers {

QString word(int value)
{
    static const std::array<QString, 9> words{
        QStringLiteral("un"),   QStringLiteral("deux"), QStringLiteral("trois"),
        QStringLiteral("quatre"), QStringLiteral("cinq"), QStringLiteral("six"),
        QStringLiteral("sept"), QStringLiteral("huit"), QStringLiteral("neuf"),
    };
    assert(value >= 1 && value <= 9);
    return words[value - 1];
}

QImage digitFace(int value, int scale)
{
    return paintPlainFace(colourOf(value), [value](QPainter &painter, const Ink &ink) {
        const QPainterPath digit = centredText(QString::number(value), boldFont(96), {50, 66});
        paintSilhouette(painter, digit, ink, 2.5);

        const QPainterPath name = textOnBaseline(word(value), boldFont(17), 138);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink.deep());
        painter.drawPath(name);
    }, scale);
}

QImage dotsFace(int value, int scale)
{
    return paintPlainFace(colourOf(value), [value](QPainter &painter, const Ink &ink) {
        constexpr std::array<qreal, 3> columns{22, 50, 78};
        constexpr std::array<qreal, 3> rows{42, 80, 118};
        constexpr qreal radius = 10;
        const std::array<bool, 9> places = dotPlaces(value);
        for (int place = 0; place < 9; ++place) {
            if (!places[place])
                continue;
            const QPointF centre(columns[place % 3], rows[place / 3]);
            paintSilhouette(painter, circlePath(centre, radius), ink, 2.0);
        }
    }, scale);
}

} // namespace Numbers
