#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

// A PNG picture held two ways: the encoded PNG data stream, written out
// unchanged when a set is saved (so a set re-saved as it was loaded comes
// out byte for byte the same), and the decoded pixels, already in a format
// that QPainter draws without converting (RGB32, or premultiplied ARGB when
// the picture has alpha). A stream that carries more than the picture is
// not kept: chunks other than IHDR, PLTE, tRNS, pHYs, IDAT and IEND (texts,
// colour profiles, EXIF), compressed data after its last row, a bad CRC.
// Its pixels are encoded afresh whenever the stream is asked for.
//
// A default-constructed object is empty: it has no picture, width and
// height 0, and writes only the 8-byte PNG signature.
//
// Copying is cheap (both members are implicitly shared) and makes an
// independent picture.
class TPNGObject {
public:
    TPNGObject() = default;

    bool isEmpty() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    // Pixels ready to draw; a null image when empty.
    const QImage &image() const { return m_image; }

    // Loads a ".png" file. Throws EFOpenError when the file cannot be
    // opened, EDecodeError when it holds no decodable PNG. Unchanged on error.
    void loadFromFile(const QString &fileName);

    // Loads one PNG data stream. `origin` names where the bytes came from,
    // for the error message. Throws EDecodeError; unchanged on error.
    void loadFromBytes(const QByteArray &png, const QString &origin);

    // Rebuilds the picture from pixels, with no transparency: any alpha is
    // dropped. The pixels are taken unscaled.
    void assignPixels(const QImage &pixels);

    // The complete PNG data stream (signature up to IEND), holding only the
    // chunks that make the picture; the signature alone when empty.
    QByteArray encoded() const;

    // Writes encoded() to the device. Throws EWriteError.
    void saveToDevice(QIODevice &device) const;

private:
    QByteArray m_encoded;
    QImage m_image;
};
