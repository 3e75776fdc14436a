#pragma once

#include "framegeometry.h"
#include "madecard.h"
#include "photolimits.h"
#include "photoprogress.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// A photo read from an untrusted file, for framing into a card: JPEG, PNG,
// BMP, WebP or the first frame of a GIF, the reader chosen by the name's
// extension and never by the content. Its orientation tag is applied and its
// colours converted to sRGB. JPEG and WebP photos are never decoded at full
// size: the preview and the card are read at the smallest scale that
// serves them, and only over the part the frame needs.
//
// A plain value, cheap to copy (the bytes and the preview are shared).
// open() and the renderings hold no state outside the object, so they may run
// on a worker thread while the window stays responsive.

class PhotoSource {
public:
    // Reads and decodes the file `path` (found and opened as cardset's
    // inputfile.h says: by its bytes when they are not UTF-8, regular files
    // only). nullopt when `progress` cancelled, which is asked between rows
    // and slices of data while the picture decodes. Throws EFOpenError,
    // EReadError (too large, unreadable) and EDecodeError (an extension it
    // does not read, HEIC/HEIF with how to convert it, a file of another
    // format, truncated or malformed data, sides beyond the limits), each
    // with a French message naming the file.
    static std::optional<PhotoSource> open(const QString &path, const PhotoProgress &progress = {});
    // The same over bytes already read; `fileName` chooses the reader by
    // its extension and names the photo in messages.
    static PhotoSource fromBytes(const QByteArray &bytes, const QString &fileName);

    QString name() const { return m_name; }
    // Whether the file is a JPEG, read as one: its pixels have had a
    // JPEG's loss already.
    bool readsJpeg() const;
    // Oriented full-resolution size.
    QSize size() const { return m_size; }
    // Oriented, sRGB, RGB32, at most previewSide a side (smaller photos at
    // their own size): what the dialog draws.
    const QImage &preview() const { return m_preview; }
    // The preview turned by `quarterTurns` clockwise, for drawing a rotated
    // frame without rotating at each paint.
    QImage rotatedPreview(int quarterTurns) const;
    // The mean colour of the photo's outer rows and columns: the default
    // border of a card in Fit mode.
    QColor edgeColour() const { return m_edgeColour; }

    // The size of the frame's sharper version: the largest 5:8 size, at
    // most sharpPictureMaxSize, that takes no more than one photo pixel a
    // pixel. Empty when that is no wider than the card: the frame holds too
    // few photo pixels for a sharper picture.
    static QSize sharpSize(const FrameGeometry &g);

    // The frame at sharpSize(g), RGB32 sRGB, at full quality: the photo read
    // again at the smallest scale that gives at least one and a half photo
    // pixels per pixel over the frame (only the frame's part of a JPEG is
    // kept), then reduced with a Lanczos-3 filter. `border` fills what the frame passes
    // beyond the photo. Null when the frame gives no sharper version.
    // `g.photoSize()` must be size(). Throws EDecodeError if the bytes no
    // longer decode (they cannot change).
    QImage renderSharp(const FrameGeometry &g, QColor border) const;
    // The 100 x 160 card the frame shows: renderSharp() reduced by
    // reducePicture(), or, when the frame gives no sharper version, rendered
    // as renderSharp() renders it, at the card's size.
    QImage renderCard(const FrameGeometry &g, QColor border) const;
    // Both, the sharper version stored in `format`: what a slot receives.
    MadeCard makeCard(const FrameGeometry &g, QColor border, SharpFormat format = SharpFormat::Jpeg) const;

    // File-dialog filters: every format read, together first, then each.
    static QStringList nameFilters();
    // Whether open() has a reader for a file of this name, by its extension
    // alone.
    static bool readsName(const QString &fileName);
    // Why open() refuses a file of this name, in French for the user: for
    // HEIC and HEIF how to convert the photo, otherwise the formats read.
    // Empty for a name it reads.
    static QString nameRefusal(const QString &fileName);

private:
    struct Source;
    QImage render(const FrameGeometry &g, QColor border, QSize size) const;
    Source sourceFor(const QRectF &needed, double wantedScale) const;
    static std::optional<PhotoSource> read(const QByteArray &bytes, const QString &fileName,
                                           const PhotoProgress &progress);

    QString m_name;
    QByteArray m_bytes;   // what of the file its picture needs
    const char *m_format = nullptr; // the reader of m_bytes: "jpeg", "png", ...
    QSize m_stored;       // as the file stores it, before its orientation
    int m_orientation = 0; // QImageIOHandler::Transformations of the file
    bool m_readProfile = true; // false when its colour profile is left out
    QSize m_size;
    QImage m_preview;
    QColor m_edgeColour;
};

// Whether `fileName` names a photo by its extension: one that
// PhotoSource::open() reads, or a HEIC/HEIF photo, which it refuses saying
// how to convert it. Every picture the editor imports is among them.
bool isPhotoFileName(const QString &fileName);

