#include "fullscreen.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace zelki {

FullScreen::FullScreen(QMainWindow *window, QWidget *board, QSize frame, QAction *toggle)
    : QObject(window)
    , m_window(window)
    , m_board(board)
    , m_frame(frame)
    , m_toggle(toggle)
    , m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), window))
{
    // Escape means nothing in the classic window, and must not start to.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, m_toggle, [this] { m_toggle->setChecked(false); });
    window->installEventFilter(this);
}

void FullScreen::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    m_escape->setEnabled(on);
    if (on)
        enter();
    else
        leave();
}

// The fixed size goes before the window asks for the screen: a window
// manager leaves a window that cannot be resized at its size.
void FullScreen::enter()
{
    m_classic = m_window->geometry();
    m_window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    m_board->setMinimumSize(0, 0);
    m_board->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
}

void FullScreen::leave()
{
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
    m_board->setFixedSize(m_frame);
    m_window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed size is set before the window manager has given the window
    // back its place, and Qt sends it with the place the window still has,
    // the screen's corner: the window's own place is asked for again.
    m_window->setGeometry(m_classic);
}

// A window manager may end full screen of its own. What the window system
// reports may also be its answer to an older request, with the answer to
// the newer one still to come: the state is looked at once all that came
// has been handled.
bool FullScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange && event->spontaneous() && m_on) {
        QTimer::singleShot(0, this, [this] {
            if (m_on && !m_window->windowState().testFlag(Qt::WindowFullScreen))
                m_toggle->setChecked(false);
        });
    }
    return false;
}

} // namespace zelki
