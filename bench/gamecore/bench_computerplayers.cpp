// A thousand seeded games between computer players at each strength: how
// many turns a game takes and how long a computer takes over one card (its
// choice, the rules, and every computer looking at the card). Then who wins
// when strengths meet. Arguments are ignored, so that ./bench.sh can pass
// Google Benchmark's flags to every benchmark.

#include "computerplayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int games = 1000;
// Every call of playGames starts a fresh engine from this number, so each pairing begins from the
// same random sequence.
constexpr unsigned seed = 20240611;

struct Figures {
    int turns = 0;
    int shortest = 0;
    int longest = 0;
    int cards = 0;
    double seconds = 0;           // in playCard only
    std::vector<int> wins;        // games won outright, per seat
    int shared = 0;               // games whose win was shared
};

// One state and one set of seats serve all the games. A strength's place in the list is its seat,
// which is also its index in wins.
Figures playGames(const std::vector<TStrength> &strengths)
{
    std::mt19937 engine(seed);
    const RandomInt random = randomFrom(engine);
    TTogetherState state;
    LayoutBoard(state.Board, 10, 12);
    for (TStrength strength : strengths)
        state.Players.push_back({strengthCaption(strength), TPlayerKind::Computer, strength, 0});
    TComputerSeats seats;
    Figures figures;
    figures.wins.assign(strengths.size(), 0);
    // Far above any real count (1073741824), so that the first finished game replaces it.
    figures.shortest = 1 << 30;
    using Clock = std::chrono::steady_clock;
    for (int game = 0; game < games; ++game) {
        NewGame(state, random);
        // Seated anew after each NewGame and before that game's first playCard.
        seats.seat(state);
        int turns = 0;
        while (state.GameRunning) {
            // Pauses are ticked away here, before the clock starts, so that none of them enters
            // the time per card.
            while (state.Pausing)
                PauseTick(state);
            const Clock::time_point start = Clock::now();
            const TTogetherResult result = seats.playCard(state, random);
            figures.seconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++figures.cards;
            // Turned leaves the turn open; any other outcome closes it and counts one. A turn of
            // Turned and then another outcome adds 0 + 1 here and 2 to cards.
            turns += result.Outcome != TTogetherOutcome::Turned;
            if (result.Outcome == TTogetherOutcome::Nothing) {
                std::fprintf(stderr, "a computer turned no card on its turn\n");
                return figures;
            }
        }
        figures.turns += turns;
        figures.shortest = std::min(figures.shortest, turns);
        figures.longest = std::max(figures.longest, turns);
        // Each finished game adds one to a single seat's wins or to shared, so after a full run
        // they add up to games.
        if (state.Winners.size() == 1)
            ++figures.wins[state.Winners.front()];
        else
            ++figures.shared;
    }
    return figures;
}

const char *caption(TStrength strength)
{
    switch (strength) {
    case TStrength::Easy:
        return "Facile";
    case TStrength::Medium:
        return "Moyen";
    case TStrength::Strong:
        break;
    }
    return "Fort";
}

} // namespace

int main()
{
    const TStrength all[] = {TStrength::Easy, TStrength::Medium, TStrength::Strong};

    std::printf("%d seeded games, two computers of one strength (turn = two cards):\n", games);
    std::printf("  %-8s %8s %6s %6s %14s %12s %12s\n", "strength", "noticed", "span", "turns", "shortest-longest",
                "us per card", "us per game");
    for (TStrength strength : all) {
        const Figures f = playGames({strength, strength});
        const TMemoryTraits traits = memoryTraits(strength);
        // Time per card divides by the cards played, time per game by the number of games: 0.5 s
        // over 50000 cards in 1000 games prints 10.00 and 500.0.
        std::printf("  %-8s %7d%% %6d %6.1f %9d-%-6d %12.2f %12.1f\n", caption(strength), traits.NoticePercent,
                    traits.Span, double(f.turns) / games, f.shortest, f.longest, 1e6 * f.seconds / f.cards,
                    1e6 * f.seconds / games);
    }

    std::printf("\n%d seeded games between two strengths, the first listed turning first:\n", games);
    std::printf("  %-16s %8s %8s %8s %6s\n", "players", "first", "second", "shared", "turns");
    // Easy and Strong meet in both orders, which shows how much turning first matters.
    for (const auto &[a, b] : {std::pair{TStrength::Easy, TStrength::Medium}, std::pair{TStrength::Medium, TStrength::Strong},
                               std::pair{TStrength::Easy, TStrength::Strong}, std::pair{TStrength::Strong, TStrength::Easy}}) {
        const Figures f = playGames({a, b});
        std::printf("  %-7s - %-6s %7.1f%% %7.1f%% %7.1f%% %6.1f\n", caption(a), caption(b), 100.0 * f.wins[0] / games,
                    100.0 * f.wins[1] / games, 100.0 * f.shared / games, double(f.turns) / games);
    }
    return 0;
}
