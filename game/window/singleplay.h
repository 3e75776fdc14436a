#pragma once

#include "boardgame.h"
#include "rules.h"

#include <QFont>

namespace zelki {

class BoardAnnouncer;

// The line of status of the game alone: "Chances : 7" while a game runs,
// "Partie gagnée" or "Partie perdue" once it is over, nothing before the
// first game.
QString boardStatus(const TGameState &state);

// The game of pairs played alone, with its chances.
class SinglePlay final : public BoardGame {
public:
    // `random` deals; it and `announcer` must outlive this game.
    SinglePlay(const RandomInt &random, BoardAnnouncer &announcer);

    const TGameState &state() const { return m_state; }
    // At start-up: the board laid out and dealt, with no game running, so
    // that every face shows.
    void layOut(int x0, int y0);
    void newGame();

    const TPlayState &play() const override { return m_state; }
    QString status() const override;
    void pressAt(int x, int y, bool leftHeld) override;
    bool canTurnAt(int x, int y) const override;
    bool release() override;
    bool turn(TBoardPos cell) override;
    bool tick() override;
    bool needsTicks() const override { return m_state.Pausing; }
    void paintStatus(QPainter &canvas, const QRect &box) override;

private:
    bool shown(const TTurnResult &result);

    const RandomInt &m_random;
    BoardAnnouncer &m_announcer;
    TGameState m_state;
    QFont m_chancesFont;
    int m_chancesAscent = 0;
};

} // namespace zelki
