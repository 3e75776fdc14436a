#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

// A card picture may carry a sharper version beside its 100 x 160 picture,
// for screens that draw cards larger and for paper. It stays encoded as the
// set file stores it: each program decodes it once, at the size it draws,
// and keeps only that.

enum class SharpFormat : quint8 { Png = 1, Jpeg = 2 };

// A sharper version of one card picture, kept as stored (never decoded on load).
struct TSharpPicture {
    SharpFormat Format = SharpFormat::Png;
    QSize Size;        // 5:8, wider than 100 and at most 600 x 960 (sharpPictureMaxSize)
    QByteArray Data;   // the PNG or JPEG stream as stored in the set file
    bool isEmpty() const { return Data.isEmpty(); }
    friend bool operator==(const TSharpPicture &, const TSharpPicture &) = default;
};
inline constexpr QSize sharpPictureMaxSize{600, 960};

// Photos are stored as JPEG at this quality: a tenth of their PNG, with no
// loss that shows on a card.
inline constexpr int sharpJpegQuality = 85;

// Whether a sharper version may have this size: the card's 5:8, wider than
// the card and no larger than sharpPictureMaxSize.
bool isSharpPictureSize(QSize size);

// Why `picture` cannot be stored or read as it stands, as a French phrase
// with no full stop ("son image PNG ne mesure pas 300 x 480"); empty when
// its format and Size are sound, its stream within maxSharpPictureSize and
// the stream's own header agrees with them. Decodes no pixel: a set is read
// at the cost of its 100 x 160 pictures.
QString sharpPictureFault(const TSharpPicture &picture);

// The one reduction every program uses (Lanczos-3, resample.h): `image`
// reduced to `size`, as RGB32. It never enlarges: where `size` is not
// smaller than the image on both sides, the image comes back at its own
// size. The 100 x 160 picture of a card is reducePicture(sharp, {100, 160}),
// so that the two never disagree.
QImage reducePicture(const QImage &image, QSize size);

// Encodes `image` (5:8, wider than 100; reduced to 600 x 960 first if
// larger): JPEG at sharpJpegQuality (photos) or PNG (drawn pictures, word
// cards), with no transparency and no metadata. Throws ERangeError for
// another shape or a picture no wider than a card, EDecodeError when the
// encoder fails.
TSharpPicture encodeSharpPicture(const QImage &image, SharpFormat format);

// Decodes `picture` at `size` (5:8; never more than its own Size, which it
// gives where `size` is larger): a JPEG read reduced by the decoder first,
// then reducePicture, under the library's limits. RGB32. Throws EDecodeError
// naming `origin` when the stream is damaged or its header disagrees with
// Size; callers then fall back to the 100 x 160 picture.
QImage decodeSharpPicture(const TSharpPicture &picture, QSize size, const QString &origin = {});
