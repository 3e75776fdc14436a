#pragma once

#include "board.h"

#include <QString>
#include <array>

struct TCardSetExtras;

namespace zelki {

// The words of the set in use, which a screen reader says in place of a
// card's number and which the board may write on the turned cards.
class CardWords {
public:
    // The set's words; a set without any leaves every card to its number.
    void setFrom(const TCardSetExtras &extras);

    // The word of `cell`'s face (its value and side); empty when it has none.
    QString wordOf(const TBoardCell &cell) const;

    // What a card shows, in words: "pomme", or "carte 6" without a word.
    QString shown(const TBoardCell &cell) const;
    // A found card: "pomme, trouvée"; with a second face whose word
    // differs, both of the pair's words, this card's first: "chat, cat,
    // trouvée"; "carte 6, trouvée" without a word.
    QString found(const TBoardCell &cell) const;

private:
    // [value][side]: the back's word at [0][0] is never said.
    std::array<std::array<QString, 2>, 10> m_words;
};

} // namespace zelki
