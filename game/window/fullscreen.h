#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QAction;
class QMainWindow;
class QShortcut;
class QWidget;

namespace zelki {

// "Plein écran": the window's board fills the screen under its menu bar,
// which stays, so that a player who knows no key can still start a game or
// come back; in the classic window the board has its fixed size again. `toggle`
// is the checkable menu item that asks for it: the window connects its
// toggled() to setOn(), and Escape, or a window manager that ends full screen
// of its own, clears it, so that one path switches either way.
class FullScreen final : public QObject {
    Q_OBJECT

public:
    // `board` is `window`'s central widget, `frame` large in the classic
    // window; all three must outlive this object, which `window` owns.
    FullScreen(QMainWindow *window, QWidget *board, QSize frame, QAction *toggle);

    bool isOn() const { return m_on; }
    void setOn(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter();
    void leave();

    QMainWindow *m_window;
    QWidget *m_board;
    QSize m_frame;
    QRect m_classic;
    QAction *m_toggle;
    QShortcut *m_escape;
    bool m_on = false;
};

} // namespace zelki
