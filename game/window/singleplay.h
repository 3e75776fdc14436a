#pragma once

#include "boardgame.h"
#include "rules.h"

#include <QFont>

namespace zelki {

class BoardAnnouncer;
class CardWords;

// The line of status of the game alone: "Chances : 7" while a game runs,
// "Partie gagnée" or "Partie perdue" once it is over, nothing before the
// first game.
QString boardStatus(const TGameState &state);

// The game of pairs played alone, with its chances.
class SinglePlay final : public BoardGame {
public:
    // `random` deals; it, `announcer` and `words` must outlive this game.
    SinglePlay(const RandomInt &random, BoardAnnouncer &announcer, const CardWords &words);

    const TGameState &state() const { return m_state; }
    // At start-up: the board laid out and dealt, with no game running, so
    // that every face shows.
    void layOut(int x0, int y0);
    void newGame();
    // The values whose set in use has a second face, for every deal to come;
    // a board that shows its faces between games shows the new set's at once.
    void useSecondFaces(const std::array<bool, 10> &values);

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
    const CardWords &m_words;
    TGameState m_state;
    QFont m_chancesFont;
    int m_chancesAscent = 0;
};

} // namespace zelki
