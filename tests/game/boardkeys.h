#pragma once

// What the keyboard and accessibility tests of the game window share: a
// window that has the focus, keys pressed on the board, and what the screen
// shows of it.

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
    window.timer()->stop();
}

inline void press(zelki::TForm1 &window, QKeyCombination key, bool autoRepeat = false)
{
    if (!autoRepeat) {
        QTest::keyClick(window.paintBox(), key.key(), key.keyboardModifiers());
        return;
    }
    QKeyEvent repeat(QEvent::KeyPress, key.key(), key.keyboardModifiers(), QString(), true);
    QApplication::sendEvent(window.paintBox(), &repeat);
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
    const QPoint at = window.paintBox()->mapTo(&window, QPoint(0, 0));
    const QSize size = window.paintBox()->size();
    return window.screen()->grabWindow(window.winId(), at.x(), at.y(), size.width(), size.height()).toImage();
}

// Two cells of different values.
inline std::pair<TBoardPos, TBoardPos> aMiss(const TGameState &state)
{
    return {gamewindowtest::cellsOf(state, 1).first, gamewindowtest::cellsOf(state, 2).first};
}

} // namespace boardkeys
