#include "cardfaces.h"

#include <QImage>

#include <map>

namespace deckwright {

QString faceCaption(int slot, CardSide side)
{
    const QString caption = cardSlotCaption(slot);
    return side == CardSide::First ? caption : QStringLiteral("%1, seconde face").arg(caption);
}

namespace {

// Two pictures are the same face when a player sees the same pixels,
// whatever the PNG streams hold besides.
bool samePicture(const TPNGObject &a, const TPNGObject &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a.image().convertToFormat(QImage::Format_RGB32) == b.image().convertToFormat(QImage::Format_RGB32);
}

// Words compare as a reader hears them: "Chat" and "chat" are one word.
QString heardAs(const QString &word)
{
    return word.normalized(QString::NormalizationForm_C).toCaseFolded();
}

} // namespace

QStringList pairRemarks(const TCardImages &Images, const TCardSetExtras &extras)
{
    QStringList remarks;
    for (int slot = 1; slot < CARD_IMAGE_COUNT; ++slot) {
        if (extras.hasSecondFace(slot) && samePicture(Images[slot], extras.SecondFaces[slot]))
            remarks << QStringLiteral("La seconde face de %1 est la même image que sa première face.")
                           .arg(cardSlotCaption(slot));
    }
    // Each word once, with the first card that carries it and the values
    // already told, so that a word on three values makes one remark a value.
    struct Holder {
        int slot;
        CardSide side;
        QList<int> told;
    };
    std::map<QString, Holder> holders;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            const QString &word = extras.word(slot, side);
            if (word.isEmpty())
                continue;
            auto [holder, first] = holders.try_emplace(heardAs(word), Holder{slot, side, {slot}});
            if (first || holder->second.told.contains(slot))
                continue;
            holder->second.told.append(slot);
            remarks << QStringLiteral("%1 et %2 portent le même mot, « %3 » : un joueur qui se fie aux mots ne "
                                      "les distinguerait pas.")
                           .arg(faceCaption(holder->second.slot, holder->second.side), faceCaption(slot, side), word);
        }
    }
    return remarks;
}

} // namespace deckwright
