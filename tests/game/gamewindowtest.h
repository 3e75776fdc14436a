#pragma once

// What the game window's tests share: a dialogs seam that records, a sets
// folder written on the spot, and small readers of the painted board.

#include "dialogs.h"
#include "fixtures.h"
#include "gamestate.h"
#include "gamewindow.h"
#include "paintbox.h"
#include "playersdialog.h"
#include "ticker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace gamewindowtest {

using namespace gamestate;

// Points the user's own sets folder (under XDG_DATA_HOME) into an empty
// temporary folder for the whole run, so that no set of the person running
// the tests reaches them; returns that sets folder, not yet made.
inline QString isolateUserSets()
{
    static QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    return dataHome.path() + QStringLiteral("/zelki/CardsSets/");
}

// Points the settings (under XDG_CONFIG_HOME) into an empty temporary folder
// for the whole run, so that the players remembered there are the tests' own.
inline void isolateSettings()
{
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
}

// The game's settings, as the window reads and writes them.
inline void clearSettings()
{
    QSettings(QStringLiteral("zelki"), QStringLiteral("Zelki")).clear();
}

// The set files' names without their folders, in menu order.
inline QStringList setFileNames(const zelki::TForm1 &window)
{
    QStringList names;
    for (const QByteArray &path : window.setFiles())
        names << QFileInfo(QFile::decodeName(path)).fileName();
    return names;
}

// The menu item of the set file at `index` in setFiles(); the menu must have
// been filled. Null when the menu does not show that set.
inline QAction *setItemAt(zelki::TForm1 &window, qsizetype index)
{
    for (QAction *item : window.setsMenu()->actions()) {
        if (item->isCheckable() && item->data().toInt() == index)
            return item;
    }
    return nullptr;
}

// The menu item of the set file `name`.
inline QAction *setItem(zelki::TForm1 &window, const QString &name)
{
    return setItemAt(window, setFileNames(window).indexOf(name));
}

// The set items of the menu, in menu order: its other items are left out.
inline QList<QAction *> setItems(zelki::TForm1 &window)
{
    QList<QAction *> items;
    for (QAction *item : window.setsMenu()->actions()) {
        if (item->isCheckable())
            items << item;
    }
    return items;
}

class RecordingDialogs final : public Dialogs {
public:
    struct Warning {
        QString text;
        QString details;
    };
    QList<Warning> warnings;
    QStringList informations;
    QStringList errors;

    void warning(QWidget *, const QString &text, const QString &details) override
    {
        warnings.append({text, details});
    }
    void information(QWidget *, const QString &text) override { informations.append(text); }
    void error(QWidget *, const QString &text) override { errors.append(text); }
    bool question(QWidget *, const QString &text) override
    {
        questions.append(text);
        return false;
    }
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
    QStringList questions;

    // Each of the program's own dialogs is shown and handed to the next
    // driver, which answers it as a person would; true when it was accepted.
    QList<std::function<void(QDialog &)>> drivers;
    QStringList dialogsRun;
    // False: the window the dialog came from is left without the focus, as
    // for the moment a window system takes to give it back.
    bool reactivateOwner = true;
    bool runDialog(QDialog &dialog) override
    {
        dialogsRun.append(dialog.windowTitle());
        if (drivers.isEmpty()) {
            qWarning("a dialog ran that the test did not expect: %s", qPrintable(dialog.windowTitle()));
            return false;
        }
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            qWarning("the dialog was never exposed");
        drivers.takeFirst()(dialog);
        dialog.hide();
        // As the window system does when a modal dialog closes.
        if (QWidget *owner = dialog.parentWidget(); owner && reactivateOwner) {
            owner->window()->activateWindow();
            if (!QTest::qWaitForWindowActive(owner->window()))
                qWarning("the dialog's window was never activated again");
        }
        return dialog.result() == QDialog::Accepted;
    }
};

// Pictures of the default set are seedColour(defaultBase + slot), those of
// the other set seedColour(otherBase + slot).
inline constexpr int defaultBase = 0;
inline constexpr int otherBase = 20;

inline QColor backColour(int base) { return fixtures::seedColour(base); }
inline QColor faceColour(int base, int value) { return fixtures::seedColour(base + value); }

// Bytes that carry no card-set magic at either end.
inline void writeJunk(const QString &path, qsizetype size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// Shown so that the pointer moves as a person's would; the ticker is stopped
// and ticks are given by hand.
inline void showStill(zelki::TForm1 &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.timer()->stop();
}

// Qt sends no move when the pointer already rests at the point, as it may
// from an earlier test: come from a corner of the background.
inline void moveTo(zelki::TForm1 &window, QPoint at)
{
    QTest::mouseMove(window.paintBox(), QPoint(785, 515));
    QTest::mouseMove(window.paintBox(), at);
}

// Opens "Options" as a person does, from the menu bar.
inline void openOptions(zelki::TForm1 &window)
{
    QMenuBar *bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window.optionsMenu()->menuAction()).center());
    window.optionsMenu()->hide();
}

// A window over a fresh folder holding "Default.zdk" and "autre.zdk".
struct Game {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    std::unique_ptr<zelki::TForm1> window;

    Game()
    {
        fixtures::writeSet(QDir(dir.path()), QStringLiteral("Default.zdk"),
                           QStringLiteral("Classique (defaut)"), defaultBase);
        fixtures::writeSet(QDir(dir.path()), QStringLiteral("autre.zdk"), QStringLiteral("Autre"),
                           otherBase);
        window = std::make_unique<zelki::TForm1>(dialogs, 1u, dir.path() + QLatin1Char('/'));
    }

    // The set menu is filled when "Options" first opens.
    void openSetMenu()
    {
        showStill(*window);
        openOptions(*window);
    }

    zelki::TForm1 &operator*() { return *window; }
    zelki::TForm1 *operator->() { return window.get(); }
    const TGameState &state() const { return window->gameState(); }
};

inline void clickOk(QDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttons"));
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

inline void clickCancel(QDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttons"));
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// One row of "Partie à plusieurs".
struct Seat {
    QString name;
    TPlayerKind kind = TPlayerKind::Person;
    TStrength strength = TStrength::Medium;
};

inline Seat computerSeat(const QString &name, TStrength strength)
{
    return {name, TPlayerKind::Computer, strength};
}

// Starts a game together from the menu, its dialog filled in as a person
// does: the number, then each row's kind, strength and typed name.
inline void startTogether(Game &game, const QList<Seat> &seats)
{
    game.dialogs.drivers.append([seats](QDialog &dialog) {
        auto *players = qobject_cast<zelki::PlayersDialog *>(&dialog);
        QVERIFY(players);
        players->countBox()->setValue(int(seats.size()));
        for (int row = 0; row < seats.size(); ++row) {
            players->kindBox(row)->setCurrentIndex(seats[row].kind == TPlayerKind::Computer ? 1 : 0);
            players->strengthBox(row)->setCurrentIndex(int(seats[row].strength));
            QLineEdit *name = players->nameEdit(row);
            name->selectAll();
            // As typed; QTest types no accented letter.
            name->insert(seats[row].name);
        }
        clickOk(dialog);
    });
    game->togetherAction()->trigger();
}

inline QImage painted(zelki::TForm1 &window)
{
    return window.paintBox()->grab().toImage();
}

inline QRgb shownOn(const QImage &image, const TBoardCell &cell)
{
    return image.pixel(centreOf(cell));
}

// Where the chances are written: right of the board, at the top.
inline constexpr QRect chancesArea{664, 0, 130, 45};

inline QRect whiteBounds(const QImage &image, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (fixtures::sameColour(image.pixel(x, y), Qt::white, 8))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline void click(zelki::TForm1 &window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(window.paintBox(), button, {}, at);
    QTest::mouseRelease(window.paintBox(), button, {}, at);
}

inline void turn(zelki::TForm1 &window, TBoardPos pos)
{
    click(window, centreOf(cellAt(window.gameState(), pos)));
}

inline void tick(zelki::TForm1 &window, int times = 1)
{
    for (int i = 0; i < times; ++i)
        window.Timer1Timer();
}

inline void winGame(zelki::TForm1 &window)
{
    for (int value = 1; value <= pairCount; ++value) {
        const auto [first, second] = cellsOf(window.gameState(), value);
        turn(window, first);
        turn(window, second);
        tick(window, int(ticksPerPause));
    }
}

inline void loseGame(zelki::TForm1 &window)
{
    const TBoardPos one = cellsOf(window.gameState(), 1).first;
    const TBoardPos two = cellsOf(window.gameState(), 2).first;
    for (int miss = 0; miss < startChances; ++miss) {
        turn(window, one);
        turn(window, two);
        tick(window, int(ticksPerPause));
    }
}

} // namespace gamewindowtest
