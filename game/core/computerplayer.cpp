/*
 * Lets computer players choose cards from a filtered view of the board. tableView reduces the game
 * state to what is visible, look folds newly shown cards into a player's memory, and chooseCard
 * picks from that memory or at random. TComputerSeats keeps one slot per player in the order of
 * State.Players, so seat has to run before a computer can move. playCard then sends the choice
 * through TurnCard and lets the computers look at the outcome.
 */
#include "computerplayer.h"

namespace {

bool showsBack(const TCardSight &sight)
{
    return sight.Value == 0;
}

// A found card keeps its value in the view, so without the Found test it would count as a card of
// the current turn.
bool inTurn(const TCardSight &sight)
{
    return sight.Value != 0 && !sight.Found;
}

} // namespace

TMemoryTraits memoryTraits(TStrength strength)
{
    switch (strength) {
    case TStrength::Easy:
        return {40, 4};
    case TStrength::Medium:
        return {65, 6};
    case TStrength::Strong:
        break;
    }
    return {100, cardCount};
}

TTableView tableView(const TPlayState &State)
{
    TTableView table;
    for (int card = 0; card < cardCount; ++card) {
        const TBoardPos pos = cardAt(card);
        const TBoardCell &cell = State.Board[pos.Row][pos.Column];
        // The one place that reads a card's value for a computer, and only
        // where every player sees it.
        if (isFaceShown(State, cell))
            table[card] = {cell.CardValue, cell.Found};
    }
    return table;
}

TComputerPlayer::TComputerPlayer(TStrength strength)
    : m_strength(strength)
{
}

void TComputerPlayer::look(const TTableView &table, const RandomInt &random)
{
    // Found cards leave before new ones are noticed, so they take up no room in the span.
    std::erase_if(m_memory, [&](const Memory &memory) { return table[memory.Card].Found; });
    for (int card = 0; card < cardCount; ++card) {
        const bool shown = inTurn(table[card]);
        // Only the change from hidden to shown gives a chance, so a card that stays up over
        // several looks is drawn for once. One that is already found by the time of the look is
        // not noticed.
        if (shown && !m_shown[card])
            notice(card, table[card].Value, random);
        m_shown[card] = shown;
    }
}

// random(100) gives 0 to 99, so at 40 percent a draw of 39 is noticed and a draw of 40 is not.
void TComputerPlayer::notice(int card, uint8_t value, const RandomInt &random)
{
    const TMemoryTraits traits = memoryTraits(m_strength);
    // A sure memory draws nothing, so that a strong player's choices depend
    // on the deal and the other players alone.
    if (traits.NoticePercent < 100 && random(100) >= traits.NoticePercent)
        return;
    // Removing the old entry first keeps one entry per card and moves the card to the newest end;
    // a duplicate would use up the span.
    std::erase_if(m_memory, [card](const Memory &memory) { return memory.Card == card; });
    m_memory.push_back({card, value});
    if (int(m_memory.size()) > traits.Span)
        m_memory.erase(m_memory.begin());
}

// A value lies on two cards, so leaving out `besides` leaves one candidate at most. It must also
// show its back, since a card already face up cannot be turned.
std::optional<int> TComputerPlayer::rememberedCard(uint8_t value, int besides, const TTableView &table) const
{
    for (const Memory &memory : m_memory)
        if (memory.Value == value && memory.Card != besides && showsBack(table[memory.Card]))
            return memory.Card;
    return std::nullopt;
}

// A card showing its back that it does not remember, or, when it remembers
// them all, any card showing its back; -1 when there is none.
int TComputerPlayer::unknownCard(const TTableView &table, const RandomInt &random) const
{
    std::vector<int> unknown;
    std::vector<int> faceDown;
    for (int card = 0; card < cardCount; ++card) {
        if (!showsBack(table[card]))
            continue;
        faceDown.push_back(card);
        if (remembered(cardAt(card)) == 0)
            unknown.push_back(card);
    }
    const std::vector<int> &choices = unknown.empty() ? faceDown : unknown;
    if (choices.empty())
        return -1;
    return choices.at(random(int(choices.size())));
}

TBoardPos TComputerPlayer::chooseCard(const TTableView &table, const RandomInt &random)
{
    // Looking first brings the memory up to date; if the table was already looked at, this draws
    // nothing.
    look(table, random);
    std::vector<int> turned;
    for (int card = 0; card < cardCount; ++card)
        if (inTurn(table[card]))
            turned.push_back(card);
    if (turned.size() >= 2)
        return {};

    // With one card up and its partner not remembered, control falls through to unknownCard.
    if (turned.size() == 1) {
        if (const std::optional<int> partner = rememberedCard(table[turned[0]].Value, turned[0], table))
            return cardAt(*partner);
    } else {
        // The first in reading order of each pair whose both halves it remembers.
        std::vector<int> knownPairs;
        for (const Memory &memory : m_memory) {
            const std::optional<int> other = rememberedCard(memory.Value, memory.Card, table);
            // Each remembered pair comes up twice in this loop, once from each half. Cards 3 and
            // 11 are listed only as 3, so every pair has the same chance.
            if (other && showsBack(table[memory.Card]) && memory.Card < *other)
                knownPairs.push_back(memory.Card);
        }
        if (!knownPairs.empty())
            return cardAt(knownPairs.at(random(int(knownPairs.size()))));
    }
    const int card = unknownCard(table, random);
    return card < 0 ? TBoardPos{} : cardAt(card);
}

void TComputerPlayer::forget()
{
    m_memory.clear();
    // Without this, a card showing at the same place in the next game would pass for one already
    // seen.
    m_shown.fill(false);
}

uint8_t TComputerPlayer::remembered(TBoardPos cell) const
{
    const int card = cardIndex(cell);
    for (const Memory &memory : m_memory)
        if (memory.Card == card)
            return memory.Value;
    return 0;
}

void TComputerSeats::seat(const TTogetherState &State)
{
    m_computers.clear();
    for (const TPlayer &player : State.Players) {
        if (player.Kind == TPlayerKind::Computer)
            m_computers.emplace_back(TComputerPlayer(player.Strength));
        else
            m_computers.emplace_back();
    }
}

void TComputerSeats::look(const TTogetherState &State, const RandomInt &random)
{
    const TTableView table = tableView(State);
    for (std::optional<TComputerPlayer> &computer : m_computers)
        if (computer)
            computer->look(table, random);
}

TBoardPos TComputerSeats::nextCard(const TTogetherState &State, const RandomInt &random)
{
    // The size test also covers a table that has not been seated yet.
    if (!awaits(State, TPlayerKind::Computer) || State.CurrentPlayer >= int(m_computers.size()))
        return {};
    std::optional<TComputerPlayer> &computer = m_computers[State.CurrentPlayer];
    return computer ? computer->chooseCard(tableView(State), random) : TBoardPos{};
}

TTogetherResult TComputerSeats::playCard(TTogetherState &State, const RandomInt &random)
{
    const TBoardPos cell = nextCard(State, random);
    const TTogetherResult result = TurnCard(State, cell, TPlayerKind::Computer);
    if (result.Outcome != TTogetherOutcome::Nothing)
        look(State, random);
    return result;
}

const TComputerPlayer *TComputerSeats::computer(int player) const
{
    if (player < 0 || player >= int(m_computers.size()) || !m_computers[player])
        return nullptr;
    // The pointer leads into m_computers and is valid only until the next call to seat.
    return &*m_computers[player];
}
