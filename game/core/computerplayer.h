#pragma once

#include "together.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A computer at the table plays like a person: it sees what the window
// shows and nothing else, forgets as a person would, and turns its two cards
// one after the other.
//
// What it sees. A card's value while its face shows (tableView: turned in
// this turn, shown in a pause, or found) and nothing of a card showing its
// back. It is never handed the board itself.
//
// What it remembers. Each time a card turns face up, whoever turned it, the
// computer notices it with its strength's chance; a noticed card is
// remembered by place and value. Its memory holds at most `Span` cards:
// noticing one more forgets the one noticed longest ago, and noticing a
// remembered card again makes it the newest. A found pair leaves the memory.
// Nothing is misremembered, and nothing else is forgotten.
//
//   strength        noticed     span
//   Easy   Facile   40 %        4 cards
//   Medium Moyen    65 %        6 cards
//   Strong Fort     every card  all 18
//
// So Fort never misses a pair once it has seen both halves, Moyen finds most
// of what it watched in the last few turns, and Facile forgets most of it.
// Between two computers of one strength a game takes about 21 turns at
// Facile, 17 at Moyen and 14 at Fort, and the weaker of two neighbouring
// strengths wins about one game in six (bench_computerplayers).
//
// How it plays. First card: a pair it remembers both halves of, chosen at
// random among those it knows; else a card it does not remember, at random,
// since turning a known card would teach it nothing. Second card: the other
// half of the first if it remembers where it lies; else a card it does not
// remember, at random. Where it remembers every card still face down, any of
// them.
struct TMemoryTraits {
    int NoticePercent; // the chance, in percent, that a card turned face up is remembered
    int Span;          // the most cards remembered at once
};
TMemoryTraits memoryTraits(TStrength strength);

// A computer turns its cards this many timer ticks apart (16 x 45 ms, about
// 0.7 s), so that a person can follow them. The window counts the ticks.
inline constexpr uint32_t ticksPerComputerCard = 16;

// One card as every player at the table sees it.
struct TCardSight {
    uint8_t Value = 0; // while its face shows; 0 while it shows its back
    bool Found = false;
    friend bool operator==(const TCardSight &, const TCardSight &) = default;
};
// The cards in reading order (cardIndex).
using TTableView = std::array<TCardSight, cardCount>;
TTableView tableView(const TPlayState &State);

class TComputerPlayer {
public:
    explicit TComputerPlayer(TStrength strength = TStrength::Medium);

    TStrength strength() const { return m_strength; }

    // Notices the cards turned face up since its last look, each with the
    // strength's chance, and lets found pairs go. A second look at the same
    // table notices nothing more: call it after every card turned, by anyone.
    void look(const TTableView &table, const RandomInt &random);
    // The card it turns next; it looks first. (-1, -1) when no card shows
    // its back or a turn already has its two cards.
    TBoardPos chooseCard(const TTableView &table, const RandomInt &random);
    // Forgets everything, for a new game.
    void forget();

    // The value it remembers at `cell`, 0 when none.
    uint8_t remembered(TBoardPos cell) const;
    int rememberedCount() const { return int(m_memory.size()); }

private:
    struct Memory {
        int Card; // cardIndex
        uint8_t Value;
    };

    void notice(int card, uint8_t value, const RandomInt &random);
    std::optional<int> rememberedCard(uint8_t value, int besides, const TTableView &table) const;
    int unknownCard(const TTableView &table, const RandomInt &random) const;

    TStrength m_strength;
    std::vector<Memory> m_memory;           // the oldest first
    std::array<bool, cardCount> m_shown{};  // showing its face, not found, at the last look
};

// The computers at one table, one memory each, all watching every card.
class TComputerSeats {
public:
    // A fresh memory for each computer among the players: at every new game.
    void seat(const TTogetherState &State);
    // Every computer looks at the table: after each card turned, by anyone.
    void look(const TTogetherState &State, const RandomInt &random);
    // On a computer's turn, while a card may be turned: the card it chooses.
    // (-1, -1) otherwise.
    TBoardPos nextCard(const TTogetherState &State, const RandomInt &random);
    // The current computer turns its next card through the rules, and every
    // computer looks at it. Nothing on a person's turn or in a pause.
    TTogetherResult playCard(TTogetherState &State, const RandomInt &random);

    // The computer in seat `player`; nullptr for a person.
    const TComputerPlayer *computer(int player) const;

private:
    std::vector<std::optional<TComputerPlayer>> m_computers;
};
