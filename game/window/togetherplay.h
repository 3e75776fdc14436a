#pragma once

#include "boardgame.h"
#include "computerpacer.h"
#include "computerplayer.h"
#include "scoreboard.h"
#include "together.h"

#include <vector>

namespace zelki {

class BoardAnnouncer;
class CardWords;

// A game together as the window drives it: the people at the board play
// with the mouse and the keys, the computers at the table on the window's
// ticks, one card every ticksPerComputerCard ticks; the scores are written
// at the board's right. A person's input during a computer's turn turns
// nothing.
class TogetherPlay final : public BoardGame {
public:
    // `random` deals and feeds the computers; it, `announcer` and `words`
    // must outlive this game.
    TogetherPlay(const RandomInt &random, BoardAnnouncer &announcer, const CardWords &words);

    const TTogetherState &state() const { return m_state; }
    // The board laid out as the game alone lays out its own.
    void layOut(int x0, int y0);
    // A fresh deal for `players` (minPlayers to maxPlayers), the first listed
    // to play.
    void newGame(const std::vector<TPlayer> &players);
    // As SinglePlay::useSecondFaces.
    void useSecondFaces(const std::array<bool, 10> &values);

    const TPlayState &play() const override { return m_state; }
    QString status() const override;
    void pressAt(int x, int y, bool leftHeld) override;
    bool canTurnAt(int x, int y) const override;
    bool release() override;
    bool turn(TBoardPos cell) override;
    bool tick() override;
    bool needsTicks() const override;
    void paintStatus(QPainter &canvas, const QRect &box) override;

private:
    bool shown(const TTogetherResult &result);
    QString placedCard(TBoardPos cell) const;
    QString pairless(TBoardPos partner) const;

    const RandomInt &m_random;
    BoardAnnouncer &m_announcer;
    const CardWords &m_words;
    TTogetherState m_state;
    TComputerSeats m_seats;
    ComputerPacer m_pacer;
    ScoreBoard m_scoreBoard;
};

} // namespace zelki
