#pragma once

// Facts about card sets that code without the card-set library needs too:
// the game's board gives each cell a card's size, and the windows name set
// files by their extension. Plain C++ with no include, so that the game's
// rules can ask it while linking Qt Core at most.

// Every card picture is this size. The import refuses any other; the file
// format and its readers do not check it.
inline constexpr int cardWidth = 100;
inline constexpr int cardHeight = 160;

// What the name of a card-set file ends with.
inline constexpr char cardsSetExtension[] = ".zdk";
// The same without its dot, as file dialogs and QFileInfo::suffix() give it.
inline constexpr const char *cardsSetSuffix = cardsSetExtension + 1;
