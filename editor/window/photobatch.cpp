#include "photobatch.h"

#include "subjectfinder.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace deckwright {

// Compared at a tenth of the card's side: small enough that noise and a
// frame moved by a pixel or two average out, large enough that two
// different faces on the same background still differ.
static constexpr QSize likenessSize{cardWidth / 10, cardHeight / 10};
// The mean difference of a channel, out of 255, below which two cards look
// alike. A JPEG copy of a card stays under 3; different photos lie far above.
static constexpr int likenessThreshold = 8;

QColor defaultBorder(const PhotoSource &photo)
{
    return photo.edgeColour().isValid() ? photo.edgeColour() : QColor(Qt::white);
}

std::optional<PhotoBatch> makePhotoCards(const std::array<bool, CARD_IMAGE_COUNT> &filled, const QStringList &photos,
                                         const StepReport &progress)
{
    QList<int> empty;
    for (int slot : photoFillOrder) {
        if (!filled[slot])
            empty.append(slot);
    }
    // Each photo read counts a hundred steps. No more photos are read than
    // there are slots to fill, unless some cannot be read: the total then grows.
    constexpr int stepsPerPhoto = 100;
    PhotoBatch batch;
    qsizetype next = 0;
    for (; next < photos.size() && batch.cards.size() < empty.size(); ++next) {
        const auto toRead = std::min(empty.size() - batch.cards.size(), photos.size() - next);
        const int base = int(next) * stepsPerPhoto;
        const int total = base + int(toRead) * stepsPerPhoto;
        const auto advance = [&](int done) { return !progress || progress(done, total); };
        const QString &path = photos[next];
        try {
            // The reading takes most of a photo's time, the card the rest.
            std::optional<PhotoSource> photo =
                PhotoSource::open(path, [&](int percent) { return advance(base + percent * 9 / 10); });
            if (!photo)
                return std::nullopt;
            const SubjectFrame first = frameOnSubject(photo->preview(), photo->size());
            PhotoCard made{int(empty[batch.cards.size()]), path, *photo, first.geometry, defaultBorder(*photo), {}};
            made.subjectSure = first.guess.sure;
            const MadeCard card = photo->makeCard(made.geometry, made.border);
            made.card = card.picture;
            made.sharp = card.sharp;
            batch.cards.append(std::move(made));
        } catch (const std::exception &e) {
            // One photo that cannot be read must not cost the user the others:
            // the review names it with the reason.
            batch.unreadable.append(QString::fromUtf8(e.what()));
        }
        if (!advance(base + stepsPerPhoto))
            return std::nullopt;
    }
    batch.stillEmpty = empty.mid(batch.cards.size());
    batch.unused = photos.mid(next);
    return batch;
}

namespace {

QImage likeness(const QImage &card)
{
    return card.convertToFormat(QImage::Format_RGB32)
        .scaled(likenessSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool likenessesMatch(const QImage &a, const QImage &b)
{
    long long difference = 0;
    for (int y = 0; y < likenessSize.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < likenessSize.width(); ++x) {
            difference += std::abs(qRed(rowA[x]) - qRed(rowB[x])) + std::abs(qGreen(rowA[x]) - qGreen(rowB[x]))
                + std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
        }
    }
    const long long samples = 3LL * likenessSize.width() * likenessSize.height();
    return difference < likenessThreshold * samples;
}

} // namespace

bool cardsLookAlike(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return false;
    return likenessesMatch(likeness(a), likeness(b));
}

QList<std::pair<int, int>> lookAlikeCards(const QList<QImage> &cards)
{
    QList<QImage> likenesses;
    for (const QImage &card : cards)
        likenesses.append(card.isNull() ? QImage() : likeness(card));
    QList<std::pair<int, int>> pairs;
    for (int i = 0; i < likenesses.size(); ++i) {
        for (int j = i + 1; j < likenesses.size(); ++j) {
            if (!likenesses[i].isNull() && !likenesses[j].isNull() && likenessesMatch(likenesses[i], likenesses[j]))
                pairs.append({i, j});
        }
    }
    return pairs;
}

} // namespace deckwright
