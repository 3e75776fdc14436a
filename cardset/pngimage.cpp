#include "pngimage.h"

#include "errors.h"
#include "imagereading.h"
#include "inputfile.h"
#include "pngdecoding.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageWriter>

namespace {

const QByteArray &pngSignature()
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return signature;
}

QByteArray encodePng(const QImage &pixels)
{
    // Qt's writer would add the picture's texts (a JPEG's comments) and its
    // colour profile as chunks: the pixels alone go, with their size.
    QImage bare(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format());
    bare.setDotsPerMeterX(pixels.dotsPerMeterX());
    bare.setDotsPerMeterY(pixels.dotsPerMeterY());
    if (pixels.format() == QImage::Format_Indexed8 || pixels.format() == QImage::Format_Mono
        || pixels.format() == QImage::Format_MonoLSB)
        bare.setColorTable(pixels.colorTable());
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(bare)) {
        throw EDecodeError(QStringLiteral("Impossible de coder l'image en PNG : %1")
                               .arg(writer.errorString()));
    }
    return encoded;
}

} // namespace

void TPNGObject::loadFromFile(const QString &fileName)
{
    loadFromBytes(readWholeFile(fileName), fileName);
}

void TPNGObject::loadFromBytes(const QByteArray &png, const QString &origin)
{
    DecodedPng decoded = decodePngStream(png, origin);
    // Bytes after IEND are no part of the picture and would go into every
    // set saved from it. A clean stream is kept as it came, shared with the
    // caller, so that a set re-saved unchanged comes out the same. Any other
    // is written again from its pixels when it is saved, not here: loading
    // a set must stay as quick as decoding it.
    if (!decoded.isClean)
        m_encoded.clear();
    else if (decoded.streamLength == png.size())
        m_encoded = png;
    else
        m_encoded = png.left(decoded.streamLength);
    m_image = std::move(decoded.image);
}

void TPNGObject::assignPixels(const QImage &pixels)
{
    if (pixels.isNull()) {
        *this = TPNGObject();
        return;
    }
    QImage opaque = withoutTransparency(pixels);
    m_encoded = encodePng(opaque);
    m_image = std::move(opaque);
}

QByteArray TPNGObject::encoded() const
{
    if (isEmpty())
        return pngSignature();
    // Premultiplied pixels written straight come back as the same
    // premultiplied pixels; only the colour under full transparency, which
    // nothing shows, is lost.
    return m_encoded.isEmpty() ? encodePng(m_image) : m_encoded;
}

void TPNGObject::saveToDevice(QIODevice &device) const
{
    const QByteArray bytes = encoded();
    if (device.write(bytes) != bytes.size()) {
        throw EWriteError(QStringLiteral("Écriture impossible de l'image : %1")
                              .arg(device.errorString()));
    }
}
