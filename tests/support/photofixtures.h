#pragma once

// Photos made in the test: smooth scenes with edges, fine stripes, pictures
// stored sideways behind an EXIF orientation tag, colour-tagged pictures;
// and a double-precision Lanczos-3 reference to measure cards against.

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace photofixtures {

// A fixture that cannot be made ends the test run: every test after it
// would check nothing.
inline QByteArray encode(const QImage &image, const char *format, int quality = 92)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        qFatal("cannot encode a %s photo: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// A scene of smooth gradients, soft discs and a few sharp bars, unlike
// itself under any turn or mirror, so a misplaced frame shows.
inline QImage scene(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double fy = y / h;
        for (int x = 0; x < size.width(); ++x) {
            const double fx = x / w;
            line[x] = qRgb(int(120 + 100 * std::sin(5.0 * fx + 1.5 * fy * fy)),
                           int(130 + 90 * std::cos(4.0 * fy - 2.0 * fx * fy)),
                           int(110 + 80 * fx * fy + 40 * std::sin(7.0 * (fx - fy))));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 240, 40));
    painter.drawEllipse(QRectF(0.10 * w, 0.15 * h, 0.22 * w, 0.18 * h));
    painter.setBrush(QColor(20, 30, 120));
    painter.drawEllipse(QRectF(0.62 * w, 0.58 * h, 0.25 * w, 0.30 * h));
    painter.setBrush(QColor(200, 20, 40));
    painter.drawRect(QRectF(0.70 * w, 0.08 * h, 0.05 * w, 0.40 * h));
    painter.setBrush(QColor(10, 10, 10));
    painter.drawRect(QRectF(0.05 * w, 0.70 * h, 0.45 * w, 0.03 * h));
    return image;
}

// One-pixel black and white stripes, vertical or horizontal.
inline QImage stripes(QSize size, Qt::Orientation orientation)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int phase = orientation == Qt::Vertical ? x : y;
            line[x] = phase % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return image;
}

// The picture as a viewer shows a stored picture with EXIF `orientation`
// (1 to 8), by the EXIF definitions: 2 mirrors, 3 turns a half, 4 flips,
// 5 transposes, 6 turns a quarter clockwise, 7 transverses, 8 turns a
// quarter counter-clockwise.
inline QImage asShown(const QImage &stored, int orientation)
{
    const QTransform quarter = QTransform().rotate(90);
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return stored.transformed(quarter).mirrored(true, false);
    case 6: return stored.transformed(quarter);
    case 7: return stored.transformed(quarter).mirrored(false, true);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

// What a camera stores so that `shown` appears under `orientation`.
inline QImage storedFor(const QImage &shown, int orientation)
{
    static const int inverse[] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    return asShown(shown, inverse[orientation]);
}

// The JPEG with an EXIF block holding only an Orientation tag, right after
// its start marker, as cameras write it.
inline QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8); // big-endian, first directory at 8
    const auto be16 = [&](int v) { tiff.append(char(v >> 8)).append(char(v & 0xFF)); };
    be16(1);                              // one entry
    be16(0x0112);                         // Orientation
    be16(3);                              // SHORT
    be16(0), be16(1);                     // count 1
    be16(orientation), be16(0);           // value, padded to 4 bytes
    be16(0), be16(0);                     // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// A GIF of `frames`, each a picture in at most four colours of `palette`
// (every pixel must be one of them), none compressed: a clear code before
// every two pixels keeps the codes three bits wide.
inline QByteArray gif(const QList<QImage> &frames, const std::array<QRgb, 4> &palette)
{
    const QSize size = frames.first().size();
    QByteArray bytes("GIF89a", 6);
    const auto le16 = [&](int v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(size.width());
    le16(size.height());
    bytes.append(char(0x81)).append('\0').append('\0'); // global table of 4 colours
    for (QRgb c : palette)
        bytes.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    for (const QImage &frame : frames) {
        bytes.append(char(0x2C));
        le16(0), le16(0), le16(size.width()), le16(size.height());
        bytes.append('\0').append(char(2)); // no local table; LZW code size 2
        QByteArray codes;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            for (count += 3; count >= 8; count -= 8, bits >>= 8)
                codes.append(char(bits & 0xFF));
        };
        int written = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x, ++written) {
                if (written % 2 == 0)
                    put(4); // clear
                put(int(std::find(palette.begin(), palette.end(), frame.pixel(x, y) | 0xFF000000u) - palette.begin()));
            }
        }
        put(5); // end of information
        if (count > 0)
            codes.append(char(bits & 0xFF));
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            bytes.append(char(block.size())).append(block);
        }
        bytes.append('\0');
    }
    return bytes.append(char(0x3B));
}

// The picture's pixels tagged with `space` (they keep their values: the
// same numbers now mean other colours).
inline QImage tagged(QImage image, const QColorSpace &space)
{
    image.setColorSpace(space);
    return image;
}

// A reference card: the frame `frame` (in `picture`'s pixels) reduced to
// `size` by a Lanczos-3 filter in double precision, stretched to the
// reduction, on the sRGB values, edges repeated. Plain on purpose: no reduced read, no preview,
// doubles throughout.
inline QImage lanczosReference(const QImage &picture, const QRectF &frame, QSize size)
{
    const auto kernel = [](double x) {
        x = std::abs(x);
        if (x < 1e-12)
            return 1.0;
        if (x >= 3)
            return 0.0;
        const double px = std::numbers::pi * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    };
    struct Tap { int index; double weight; };
    const auto taps = [&](int outputs, double start, double span, int length) {
        auto all = std::vector<std::vector<Tap>>(size_t(outputs));
        const double scale = span / outputs;
        const double stretch = std::max(scale, 1.0);
        for (int i = 0; i < outputs; ++i) {
            const double centre = start + scale * (i + 0.5);
            double sum = 0;
            for (int s = int(std::floor(centre - 3 * stretch)); s <= int(std::ceil(centre + 3 * stretch)); ++s) {
                const double w = kernel((s + 0.5 - centre) / stretch);
                all[size_t(i)].push_back({std::clamp(s, 0, length - 1), w});
                sum += w;
            }
            for (Tap &t : all[size_t(i)])
                t.weight /= sum;
        }
        return all;
    };
    const auto across = taps(size.width(), frame.left(), frame.width(), picture.width());
    const auto down = taps(size.height(), frame.top(), frame.height(), picture.height());
    // Across first, for each source row that some output row reads.
    std::vector<std::vector<double>> rows(size_t(picture.height()));
    for (const auto &column : down) {
        for (const Tap &ty : column) {
            std::vector<double> &row = rows[size_t(ty.index)];
            if (!row.empty())
                continue;
            row.assign(size_t(size.width()) * 3, 0.0);
            const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(ty.index));
            for (int i = 0; i < size.width(); ++i) {
                for (const Tap &tx : across[size_t(i)]) {
                    const QRgb p = line[tx.index];
                    row[3 * size_t(i)] += tx.weight * qRed(p);
                    row[3 * size_t(i) + 1] += tx.weight * qGreen(p);
                    row[3 * size_t(i) + 2] += tx.weight * qBlue(p);
                }
            }
        }
    }
    QImage result(size, QImage::Format_RGB32);
    const auto v = [](double x) { return int(std::clamp(std::lround(x), 0L, 255L)); };
    for (int j = 0; j < size.height(); ++j) {
        for (int i = 0; i < size.width(); ++i) {
            double c[3] = {0, 0, 0};
            for (const Tap &ty : down[size_t(j)]) {
                for (int k = 0; k < 3; ++k)
                    c[k] += ty.weight * rows[size_t(ty.index)][3 * size_t(i) + size_t(k)];
            }
            result.setPixel(i, j, qRgb(v(c[0]), v(c[1]), v(c[2])));
        }
    }
    return result;
}

// Peak signal-to-noise ratio of `a` against `b`, in dB, over R, G and B.
inline double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            squares += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = squares / (3.0 * a.width() * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace photofixtures
