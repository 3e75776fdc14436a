#pragma once

#include "cardslots.h"
#include "sharppicture.h"

#include <QString>
#include <QtGlobal>
#include <array>

// What a card set may hold beyond its ten pictures and its name: a second
// face for each card value, a word (the card's name) for every picture, and
// a sharper version of every picture.
// They live in the set file's extension (cardsetlayout.h, and
// docs/format.md with a worked example).

enum class CardSide : quint8 { First = 0, Second = 1 };

// A card's word holds 1 to 40 Unicode code points, in any script.
inline constexpr int CARD_WORD_MAX = 40;

// 1..CARD_WORD_MAX code points, no control characters (nor line or
// paragraph separators), no leading or trailing space.
bool isValidCardWord(const QString &word);

struct TCardSetExtras {
    std::array<TPNGObject, CARD_IMAGE_COUNT> SecondFaces; // element 0 stays empty
    std::array<QString, CARD_IMAGE_COUNT> Words;          // 0 the back, v the first face of value v
    std::array<QString, CARD_IMAGE_COUNT> SecondWords;    // element 0 stays empty
    std::array<TSharpPicture, CARD_IMAGE_COUNT> Sharp;       // 0 the back, v the first face of value v
    std::array<TSharpPicture, CARD_IMAGE_COUNT> SecondSharp; // v the second face of value v; 0 stays empty

    // Nothing beyond the classic set: such a set is written as a classic set.
    bool isEmpty() const;
    bool hasSecondFaces() const;
    bool hasSecondFace(int value) const; // 0 <= value < CARD_IMAGE_COUNT
    const QString &word(int slot, CardSide side) const; // 0 <= slot < CARD_IMAGE_COUNT
    const TSharpPicture &sharp(int slot, CardSide side) const; // 0 <= slot < CARD_IMAGE_COUNT
    bool hasSharp() const;

    // Pictures compare by their encoded streams, what a save writes.
    friend bool operator==(const TCardSetExtras &, const TCardSetExtras &);
};
