/*
 * Decides which words a card may carry and tells what a set's extras hold. An empty entry means
 * that the slot has no such extra, so the presence tests just look for one that is not empty.
 * Words and sharper pictures lie in two arrays, one for each side, and the accessors choose
 * between them.
 */
#include "cardsetextras.h"

#include <QStringView>

namespace {

// A line or paragraph break would split the word wherever it is drawn.
bool isForbiddenInWord(char32_t c)
{
    // Tabs and newlines are control characters; U+2028 and U+2029 are the two separators.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

bool isValidCardWord(const QString &word)
{
    // The limit counts code points, so a character outside the basic plane counts once although it
    // takes two UTF-16 units.
    const QList<uint> codePoints = word.toUcs4();
    if (codePoints.isEmpty() || codePoints.size() > CARD_WORD_MAX)
        return false;
    // toUcs4 turns a lone surrogate into U+FFFD, so look at the UTF-16 too.
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        // The position is tested first, so a surrogate at either end of the word never reads past
        // it.
        if (c.isHighSurrogate() && (i + 1 == word.size() || !word.at(i + 1).isLowSurrogate()))
            return false;
        if (c.isLowSurrogate() && (i == 0 || !word.at(i - 1).isHighSurrogate()))
            return false;
    }
    for (uint c : codePoints) {
        if (isForbiddenInWord(char32_t(c)))
            return false;
    }
    // Spaces inside the word are allowed. The list is not empty here, as first() and last()
    // require.
    return !QChar::isSpace(char32_t(codePoints.first())) && !QChar::isSpace(char32_t(codePoints.last()));
}

bool TCardSetExtras::isEmpty() const
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (hasSecondFace(slot) || !Words[slot].isEmpty() || !SecondWords[slot].isEmpty())
            return false;
    }
    return !hasSharp();
}

bool TCardSetExtras::hasSecondFaces() const
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (hasSecondFace(slot))
            return true;
    }
    return false;
}

bool TCardSetExtras::hasSecondFace(int value) const
{
    // Checked in debug builds only; callers must keep to the range.
    Q_ASSERT(value >= 0 && value < CARD_IMAGE_COUNT);
    return !SecondFaces[size_t(value)].isEmpty();
}

const QString &TCardSetExtras::word(int slot, CardSide side) const
{
    Q_ASSERT(slot >= 0 && slot < CARD_IMAGE_COUNT);
    return side == CardSide::First ? Words[size_t(slot)] : SecondWords[size_t(slot)];
}

const TSharpPicture &TCardSetExtras::sharp(int slot, CardSide side) const
{
    Q_ASSERT(slot >= 0 && slot < CARD_IMAGE_COUNT);
    return side == CardSide::First ? Sharp[size_t(slot)] : SecondSharp[size_t(slot)];
}

bool TCardSetExtras::hasSharp() const
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (!Sharp[size_t(slot)].isEmpty() || !SecondSharp[size_t(slot)].isEmpty())
            return true;
    }
    return false;
}

// Faces are compared by their encoded bytes, so the same pixels compressed differently count as
// different.
bool operator==(const TCardSetExtras &a, const TCardSetExtras &b)
{
    if (a.Words != b.Words || a.SecondWords != b.SecondWords || a.Sharp != b.Sharp
        || a.SecondSharp != b.SecondSharp)
        return false;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (a.SecondFaces[size_t(slot)].isEmpty() != b.SecondFaces[size_t(slot)].isEmpty()
            || a.SecondFaces[size_t(slot)].encoded() != b.SecondFaces[size_t(slot)].encoded())
            return false;
    }
    return true;
}
