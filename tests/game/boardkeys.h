#pragma once

// What the keyboard and accessibility tests of the game window share: a
// window that has the focus, keys pressed on the board, and a game state
// written out whole so that two can be compared with a readable difference.

#include "boardfocus.h"
#include "gamewindowtest.h"

#include <QApplication>
#include <QKeyCombination>
#include <QScreen>

namespace boardkeys {

// Shown, active and with its timer stopped: the board can have the focus,
// and ticks are given by hand.
inline void showActive(zelki::TForm1 &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Timer1->stop();
}

inline void press(zelki::TForm1 &window, QKeyCombination key, bool autoRepeat = false)
{
    if (!autoRepeat) {
        QTest::keyClick(window.PaintBox1, key.key(), key.keyboardModifiers());
        return;
    }
    QKeyEvent repeat(QEvent::KeyPress, key.key(), key.keyboardModifiers(), QString(), true);
    QApplication::sendEvent(window.PaintBox1, &repeat);
}

inline void pressAll(zelki::TForm1 &window, const QList<int> &keys)
{
    for (int key : keys)
        press(window, QKeyCombination::fromCombined(key));
}

// The frame walks there with the arrow keys alone.
inline void walkTo(zelki::TForm1 &window, TBoardPos target)
{
    while (window.boardFocus()->cell().Column < target.Column)
        press(window, Qt::Key_Right);
    while (window.boardFocus()->cell().Column > target.Column)
        press(window, Qt::Key_Left);
    while (window.boardFocus()->cell().Row < target.Row)
        press(window, Qt::Key_Down);
    while (window.boardFocus()->cell().Row > target.Row)
        press(window, Qt::Key_Up);
}

inline void turnByKeys(zelki::TForm1 &window, TBoardPos target)
{
    walkTo(window, target);
    press(window, Qt::Key_Space);
}

// What the screen shows of the board, as last painted: unlike a grab, which
// paints afresh, this misses a change that the window forgot to paint.
inline QImage onScreen(zelki::TForm1 &window)
{
    QCoreApplication::processEvents();
    const QPoint at = window.PaintBox1->mapTo(&window, QPoint(0, 0));
    const QSize size = window.PaintBox1->size();
    return window.screen()->grabWindow(window.winId(), at.x(), at.y(), size.width(), size.height()).toImage();
}

// Every field of the game, so that a difference shows where it lies.
inline QString describe(const TGameState &state)
{
    QString text;
    for (const auto &row : state.Board) {
        for (const TBoardCell &cell : row) {
            text += QStringLiteral("%1%2%3 ")
                        .arg(cell.CardValue)
                        .arg(cell.FaceUp ? QLatin1Char('u') : QLatin1Char('-'))
                        .arg(cell.Found ? QLatin1Char('f') : QLatin1Char('-'));
        }
    }
    const auto pos = [](TBoardPos p) { return QStringLiteral("(%1,%2)").arg(p.Column).arg(p.Row); };
    text += QStringLiteral("chances %1 running %2 won %3 lost %4 pausing %5 ticks %6 ")
                .arg(state.Chances)
                .arg(state.GameRunning)
                .arg(state.GameWon)
                .arg(state.GameLost)
                .arg(state.Pausing)
                .arg(state.PauseTicks);
    text += QStringLiteral("pressed %1 turned %2 %3 %4")
                .arg(pos(state.PressedCell))
                .arg(state.TurnedCount)
                .arg(pos(state.TurnedCells[0]), pos(state.TurnedCells[1]));
    return text;
}

// Two cells of different values.
inline std::pair<TBoardPos, TBoardPos> aMiss(const TGameState &state)
{
    return {gamewindowtest::cellsOf(state, 1).first(), gamewindowtest::cellsOf(state, 2).first()};
}

} // namespace boardkeys
