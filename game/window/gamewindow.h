#pragma once

#include "rules.h"
#include "zdkapi.h"

#include <QFont>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <random>

class Dialogs;
class QAction;
class QActionGroup;
class QMenu;
class QMouseEvent;
class QPainter;
class QTimer;

namespace zelki {

class PaintBox;

// The game's one window. It owns the pictures of the set in use, the game's
// state and the list of set files for the whole run, and turns mouse, timer
// and menu events into calls of the rules.
class TForm1 final : public QMainWindow {
    Q_OBJECT

public:
    // "CardsSets/" beside the executable.
    static QString defaultSetsPath();

    // Runs the start-up at once; the set menu's names are read when
    // "Options" first opens. `setsPath` ends with "/". The dialogs must outlive the window.
    // On failure the user has been told, started() is false and the window
    // must not be shown.
    TForm1(Dialogs &dialogs, std::mt19937::result_type seed,
           const QString &setsPath = defaultSetsPath(), QWidget *parent = nullptr);
    ~TForm1() override;

    bool started() const { return m_started; }
    const TGameState &gameState() const { return GameState; }
    const QStringList &setFiles() const { return SetFiles; }

    // The components, owned by the window.
    QMenu *Partie1 = nullptr;
    QAction *Nouvelle1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Quitter1 = nullptr;
    PaintBox *PaintBox1 = nullptr;
    QMenu *Options1 = nullptr;
    QMenu *Ensembles1 = nullptr;
    QTimer *Timer1 = nullptr;

    // The handlers; each runs inside the guard when Qt calls it.
    void PaintBox1Paint(QPainter &canvas);
    void PaintBox1MouseDown(QMouseEvent *event);
    void PaintBox1MouseMove(QMouseEvent *event);
    void PaintBox1MouseUp(QMouseEvent *event);
    void Timer1Timer();
    void Nouvelle1Click();
    void Quitter1Click();
    void CardsSetsClick(QAction *item);
    void Options1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void createComponents();
    void addSetItems();
    void failStartUp(const QString &details = {});
    void updatePointer();
    template <typename Body> void handle(Body &&body);

    Dialogs &m_dialogs;
    std::mt19937 m_engine;
    RandomInt m_random;

    TGameState GameState;
    TCardImages CardImages;
    QString SetsPath;
    QStringList SetFiles;

    QActionGroup *m_setGroup = nullptr;
    QFont m_chancesFont;
    int m_chancesAscent = 0;
    QPoint m_pointerAt{-1, -1};
    bool m_started = false;
    bool m_setItemsAdded = false;
    bool m_centred = false;
};

} // namespace zelki
