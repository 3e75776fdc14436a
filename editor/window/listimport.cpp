/*
 * Turns a parsed list of pairs into a batch of cards, both faces of a pair at a time. Each side is
 * either drawn from its word or read and framed as a photo, and the two are held back until both
 * exist, so a failing line leaves nothing among the cards. Progress is counted in pictures only,
 * and a stop from the caller drops the whole batch.
 */
#include "listimport.h"

#include "madewordcard.h"
#include "subjectfinder.h"

#include <QFileInfo>

#include <exception>

namespace deckwright {

namespace {

// The word each side brings, as listimport.h says.
QString sideWord(const PairListSide &side, const PairListSide &other)
{
    if (!side.isPicture())
        return side.word;
    if (!other.isPicture())
        return other.word;
    return wordFromFileName(side.picture);
}

} // namespace

QString wordFromFileName(const QString &path)
{
    QString name = QFileInfo(path).completeBaseName();
    // Underscores become spaces before simplified() runs, so doubled and outer ones vanish too:
    // "_chat__noir.jpg" gives "chat noir".
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name = name.simplified();
    return isValidCardWord(name) ? name : QString();
}

std::optional<PhotoBatch> makeListCards(const std::vector<PairListEntry> &pairs, WordCardStyle style,
                                        const std::array<bool, CARD_IMAGE_COUNT> &filled,
                                        const StepReport &progress)
{
    // Each picture read counts a hundred steps; a word card takes no time
    // worth showing.
    constexpr int stepsPerPicture = 100;
    int total = 0;
    for (const PairListEntry &pair : pairs)
        total += stepsPerPicture * (int(pair.first.isPicture()) + int(pair.second.isPicture()));
    int done = 0;
    const auto advance = [&](int steps) { return !progress || progress(done + steps, total); };

    PhotoBatch batch;
    batch.fromList = true;
    // Slot 0 is the back, so pairs start at slot 1 and those past the last slot are not read. The
    // slot follows the pair's place: if the second line fails, the third still fills slot 3.
    for (std::size_t index = 0; index < pairs.size() && index + 1 < std::size_t(CARD_IMAGE_COUNT); ++index) {
        const PairListEntry &pair = pairs[index];
        const int slot = int(index) + 1;
        QList<PhotoCard> made;
        try {
            for (CardSide side : {CardSide::First, CardSide::Second}) {
                const PairListSide &card = side == CardSide::First ? pair.first : pair.second;
                const PairListSide &other = side == CardSide::First ? pair.second : pair.first;
                if (!card.isPicture()) {
                    // A word card has no path and no photo; the geometry, at the card's own size,
                    // only fills the field.
                    PhotoCard word{slot, {}, {}, FrameGeometry(QSize(cardWidth, cardHeight)), {}, {}};
                    word.side = side;
                    const MadeCard words = makeWordCard(card.word, style);
                    word.card = words.picture;
                    word.sharp = words.sharp;
                    word.text = card.word;
                    word.word = card.word;
                    made.append(std::move(word));
                    continue;
                }
                // Reading takes 90 of a picture's 100 steps: the second picture of two, half read,
                // reports 100 + 45 of 200.
                std::optional<PhotoSource> photo = PhotoSource::open(
                    card.picture, [&](int percent) { return advance(percent * 9 / 10); });
                if (!photo)
                    return std::nullopt;
                const SubjectFrame first = frameOnSubject(photo->preview(), photo->size());
                PhotoCard picture{slot, card.picture, *photo, first.geometry, defaultBorder(*photo), {}};
                picture.side = side;
                picture.subjectSure = first.guess.sure;
                const MadeCard framed = photo->makeCard(picture.geometry, picture.border);
                picture.card = framed.picture;
                picture.sharp = framed.sharp;
                picture.word = sideWord(card, other);
                made.append(std::move(picture));
                done += stepsPerPicture;
                if (!advance(0))
                    return std::nullopt;
            }
        } catch (const std::exception &e) {
            // One line that cannot be made must not cost the teacher the others.
            batch.unreadable.append(
                QStringLiteral("Ligne %1 laissée de côté : %2").arg(pair.line).arg(QString::fromUtf8(e.what())));
            continue;
        }
        // Reached only when both faces were made, so a line left aside never counts as replacing
        // its slot.
        if (filled[slot])
            batch.replaced.append(slot);
        batch.cards.append(made);
    }
    return batch;
}

} // namespace deckwright
