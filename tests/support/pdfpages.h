#pragma once

// Reads back what Qt's PDF writer writes, far enough for a test to measure
// a printed page in the PDF's own coordinates: its objects through the
// cross-reference table, each page's media box, and from its content
// stream the pictures drawn (where, and which image object), the stroked
// lines and the text shown. Nothing else of PDF is understood.

#include <QByteArray>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

namespace pdf {

// Rectangles and lines in points, y upwards from the page's bottom-left
// corner, as the PDF states them.
struct ImageDraw {
    int object; // the image XObject drawn
    QRectF rect;
};

struct Page {
    QSizeF mediaBox;
    QList<ImageDraw> images;
    QList<QLineF> strokes;
    QString text; // every string shown, in order, through the fonts' ToUnicode maps
};

struct Document {
    QList<Page> pages;
    QHash<int, QSize> images; // every image XObject in the file, with its size in pixels
    QString title;
};

// Empty, with a failed test's message in `why`, when the bytes are not
// what the reader understands.
std::optional<Document> read(const QByteArray &bytes, QString *why);

// A PDF rectangle or line as millimetres from the page's top-left corner.
QRectF millimetresFromTop(const QRectF &points, const QSizeF &mediaBox);
QLineF millimetresFromTop(const QLineF &points, const QSizeF &mediaBox);

} // namespace pdf
