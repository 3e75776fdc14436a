/*
 * Draws a deck's cards, cut marks and footers on the pages of a printer or a PDF. printCards()
 * does the drawing for both: it takes a layout in millimetres from layOutCards() and maps it to
 * the device's pixels. cardsPdf() runs it on a PDF writer in memory, and exportCardsPdf() writes
 * the file only once those bytes are complete, so a drawing failure never reaches the file.
 */
#include "cardprinting.h"

#include "atomicfile.h"
#include "errors.h"

#include <QBuffer>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double millimetresPerInch = 25.4;
constexpr double cutMarkWidth = 0.2; // mm
constexpr double footerPoints = 7;
const QColor footerColour(80, 80, 80);

// What each picture is drawn from: the picture itself, or a soft one
// enlarged once for all the cards that show it.
QList<QImage> drawnPictures(const PrintDeck &deck, const PrintCardSize &card, int deviceDpi)
{
    // The cap keeps a fine printer from asking for huge images. At 300 dpi, a card 50.8 mm wide
    // would be enlarged to 600 pixels.
    const double dpi = std::min(deviceDpi, softPictureDpi);
    const QSize enlarged(int(std::lround(card.width / millimetresPerInch * dpi)),
                         int(std::lround(card.height / millimetresPerInch * dpi)));
    // One entry for each of the deck's pictures, null ones included, in the same order:
    // printCards() looks them up by the deck's own indexes.
    QList<QImage> drawn;
    for (const PrintPicture &picture : deck.pictures) {
        if (picture.soft && !picture.image.isNull() && picture.image.width() < enlarged.width())
            drawn.append(picture.image.scaled(enlarged, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        else
            drawn.append(picture.image);
    }
    return drawn;
}

} // namespace

PaperSheet paperSheetOf(const QPageLayout &layout)
{
    QPageLayout millimetres = layout;
    millimetres.setUnits(QPageLayout::Millimeter);
    const QMarginsF minimum = millimetres.minimumMargins();
    const QMarginsF chosen = millimetres.margins();
    // One margin serves all four sides, so the largest of the eight wins: minimums of 3, 3, 3 and
    // 12 mm with chosen margins of 5 mm give 12.
    const double unprintable = std::max({minimum.left(), minimum.top(), minimum.right(), minimum.bottom(),
                                         chosen.left(), chosen.top(), chosen.right(), chosen.bottom()});
    return {millimetres.fullRect(QPageLayout::Millimeter).size(), unprintable};
}

void printCards(QPagedPaintDevice &device, const PrintDeck &deck, const PrintOptions &options)
{
    const QPageLayout pageLayout = device.pageLayout();
    const PrintLayout layout = layOutCards(int(deck.cards.size()), paperSheetOf(pageLayout), options);
    const int dpi = device.logicalDpiX();
    const QList<QImage> pictures = drawnPictures(deck, printCardSizes[size_t(options.cardSize)], dpi);

    QPainter painter;
    if (!painter.begin(&device))
        throw EWriteError(QStringLiteral("L'impression n'a pas pu commencer."));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter starts at the corner of the area the layout lets it
    // paint, which is the paper's corner only in full-page mode.
    const QPointF origin = pageLayout.paintRectPixels(dpi).topLeft();
    const double devicePerMillimetre = dpi / millimetresPerInch;
    // A point is scaled first and shifted after. At 254 dpi, 10 pixels a millimetre, a card 20 mm
    // from the paper's edge with an origin of 30 pixels lands at pixel 170.
    QTransform millimetres = QTransform::fromTranslate(-origin.x(), -origin.y());
    millimetres.scale(devicePerMillimetre, devicePerMillimetre);
    QFont footerFont = painter.font();
    footerFont.setPointSizeF(footerPoints);

    for (qsizetype p = 0; p < layout.pages.size(); ++p) {
        // Beginning the painter has already opened the first page; asking for one there would
        // leave a blank sheet in front.
        if (p > 0 && !device.newPage())
            throw EWriteError(QStringLiteral("L'impression n'a pas pu passer à la page %1.").arg(p + 1));
        const PrintPage &page = layout.pages[p];
        // Set again for each page, because the footer leaves a transform without the scale.
        painter.setTransform(millimetres);
        for (const PlacedCard &card : page.cards) {
            // Either way this is an index into deck.pictures, which must hold it: nothing here
            // checks the range.
            const int picture = page.side == PrintPage::Side::Faces ? deck.cards[card.card] : deck.back;
            painter.drawImage(card.rect, pictures[picture]);
        }
        // The width is in millimetres only while the scaled transform is set, so the marks come
        // before the footer.
        painter.setPen(QPen(Qt::black, cutMarkWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(page.cutMarks);
        // Text is set in device units: a font's points are the device's, and
        // the millimetre scale would enlarge them again.
        painter.setTransform(QTransform::fromTranslate(-origin.x(), -origin.y()));
        painter.setFont(footerFont);
        painter.setPen(footerColour);
        // With the scale gone, the footer's box has to be converted by hand.
        const QRectF footer(layout.footer.topLeft() * devicePerMillimetre, layout.footer.size() * devicePerMillimetre);
        painter.drawText(footer, Qt::AlignCenter, footerText(deck.name, layout, int(p)));
    }
    if (!painter.end())
        throw EWriteError(QStringLiteral("L'impression n'a pas pu se terminer."));
}

QByteArray cardsPdf(const PrintDeck &deck, const PrintOptions &options, const QPageSize &paper)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(deck.name);
        writer.setCreator(QStringLiteral("Deckwright"));
        // Layout and resolution must be set before printCards(), which reads both to place the
        // cards. The resolution equals the cap in drawnPictures(), so an enlarged picture gets
        // about one pixel for each of the PDF's.
        writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(softPictureDpi);
        printCards(writer, deck, options);
    }
    return bytes;
}

void exportCardsPdf(const QString &fileName, const PrintDeck &deck, const PrintOptions &options,
                    const QPageSize &paper)
{
    writeFileAtomically(fileName, cardsPdf(deck, options, paper));
}

QPageSize defaultPaper()
{
    // Only the US system gets Letter; a British locale, which Qt reports as another imperial
    // system, gets A4.
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                               : QPageSize::A4);
}
