#pragma once

#include "pairlist.h"
#include "photobatch.h"
#include "wordcard.h"

#include <QString>
#include <optional>
#include <vector>

namespace deckwright {

// The cards of a list of pairs: the n-th pair fills Carte n, its first side
// the card's picture and its second side the second face. A word side
// becomes a word card in `style`; a picture side is framed as a photo of a
// batch is (fill, centred). Nothing is stored anywhere.
//
// The words: a word side brings its own word. A picture side takes the word
// of the other side, which says what the pair teaches (a photo of a cat
// beside "chat" is the card "chat"); when both sides are pictures, each
// takes its file's name ("chat_noir.jpg" gives "chat noir"), and none when
// that cannot be a word.
//
// A line whose picture cannot be read, or whose word makes no card, is left
// out whole, its reason in `unreadable` naming the line. `filled` tells
// which slots the batch replaces. nullopt when `progress` stopped it.
std::optional<PhotoBatch> makeListCards(const std::vector<PairListEntry> &pairs, WordCardStyle style,
                                        const std::array<bool, CARD_IMAGE_COUNT> &filled,
                                        const StepReport &progress);

// The word a picture's file name gives, empty when it gives none.
QString wordFromFileName(const QString &path);

} // namespace deckwright
