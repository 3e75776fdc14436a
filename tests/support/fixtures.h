#pragma once

// Small fixtures shared by the test executables: card pictures made in the
// test from QImage, and card-set files written with the library itself.

#include "zdkapi.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

namespace fixtures {

// A picture of `size` filled with one colour that differs for every seed, so
// a test can tell slots apart by reading one pixel.
inline QColor seedColour(int seed)
{
    return QColor::fromHsv((seed * 37) % 360, 200, 100 + (seed * 53) % 150);
}

inline QImage cardPicture(int seed, QSize size = QSize(cardWidth, cardHeight),
                          QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(seedColour(seed));
    return image;
}

// Ten distinct pictures; slot s filled with seedColour(base + s).
inline TCardImages distinctCardImages(int base = 0)
{
    TCardImages images;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        images[s].assignPixels(cardPicture(base + s));
    return images;
}

// Writes a complete set of distinct pictures to dir/fileName; returns its path.
inline QString writeSet(const QDir &dir, const QString &fileName, const QString &name, int base = 0)
{
    const QString path = dir.filePath(fileName);
    SaveCardsSet(path, distinctCardImages(base), name);
    return path;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's contents; false when they could not all be written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool sameColour(QRgb a, QColor b, int tolerance = 0)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// The mean difference of two pictures of one size, in levels per channel.
inline double meanDifference(const QImage &a, const QImage &b)
{
    Q_ASSERT(a.size() == b.size());
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace fixtures
