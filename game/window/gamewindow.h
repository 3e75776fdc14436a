#pragma once

#include "boardannouncer.h"
#include "boardview.h"
#include "cardpictures.h"
#include "cardwords.h"
#include "framescale.h"
#include "rules.h"
#include "together.h"
#include "zdkapi.h"

#include <QByteArrayList>
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <memory>
#include <random>

class Dialogs;
class QAction;
class QMenu;
class QMouseEvent;
class QPainter;

namespace zelki {

class BoardAccessibility;
class BoardFocus;
class BoardGame;
class FullScreen;
class PaintBox;
class SetMenu;
class SinglePlay;
class Ticker;
class TogetherPlay;

// The game's one window. It owns the pictures of the set in use, the games
// (alone and together) and the list of set files for the whole run, and
// hands mouse, key, timer and menu events to the game in play.
class TForm1 final : public QMainWindow, private BoardView {
    Q_OBJECT

public:
    // "CardsSets/" beside the executable.
    static QString defaultSetsPath();

    // Runs the start-up at once; the set menu's names are read off the
    // window's thread once it is shown. `setsPath` ends with "/"; the user's own sets
    // (userSetsPath()) are listed after its sets. The dialogs must outlive
    // the window. On failure the user has been told, started() is false and
    // the window must not be shown.
    TForm1(Dialogs &dialogs, std::mt19937::result_type seed,
           const QString &setsPath = defaultSetsPath(), QWidget *parent = nullptr);
    ~TForm1() override;

    bool started() const { return m_started; }
    // The game alone, and the game together.
    const TGameState &gameState() const;
    const TTogetherState &togetherState() const;
    // A game together is in play, or was the last one played.
    bool isTogether() const;
    // The set files in menu order, as full paths in the file system's bytes.
    const QByteArrayList &setFiles() const { return SetFiles; }

    QMenu *gameMenu() const { return Partie1; }
    QAction *newGameAction() const { return Nouvelle1; }
    QAction *togetherAction() const { return Plusieurs1; }
    QAction *quitAction() const { return Quitter1; }
    QMenu *optionsMenu() const { return Options1; }
    QMenu *setsMenu() const { return Ensembles1; }
    // "Afficher les mots": each turned card's word written on it.
    QAction *showWordsAction() const { return Mots1; }
    // "Plein écran": the board, scaled as one picture, fills the screen.
    QAction *fullScreenAction() const { return PleinEcran1; }
    // What the set in use holds beyond its ten pictures.
    const TCardSetExtras &cardExtras() const { return CardExtras; }
    // The card pictures as the board draws them.
    const CardPictures &cardPictures() const { return m_pictures; }
    SetMenu *setMenu() const { return m_setMenu; }
    PaintBox *paintBox() const { return PaintBox1; }
    // The board's keyboard, which screen readers follow.
    BoardFocus *boardFocus() const { return m_boardFocus; }
    // The 45 ms tick, which runs only while something is due.
    Ticker *timer() const { return Timer1; }

    static constexpr QSize paintSize{794, 525};
    // How the classic 794 x 525 lies on the paint box: the identity in the
    // classic window, scaled and centred in full screen.
    FrameScale frameScale() const;

    // Something a player could see has changed: the next timer tick paints
    // it. Nothing else repaints on a tick.
    void scheduleRepaint();

    // The handlers, public so that a test can run one without an event.
    void PaintBox1Paint(QPainter &canvas);
    void PaintBox1MouseDown(QMouseEvent *event);
    void PaintBox1MouseMove(QMouseEvent *event);
    void PaintBox1MouseUp(QMouseEvent *event);
    void Timer1Timer();
    void Nouvelle1Click();
    void Plusieurs1Click();
    void Quitter1Click();
    void CardsSetsClick(QAction *item);
    void Options1Click();
    void Mots1Click(bool checked);
    void PleinEcran1Click(bool checked);
    void TurnFocusedCard();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void createComponents();
    void listSets(const QString &folder);
    void loadSet(qsizetype index);
    // Hands the games what the set just loaded holds beyond its pictures.
    void useExtras();
    void failStartUp(const QString &error = {});
    void updatePointer();
    // The one way from a point of the paint box to the board's layout.
    QPoint onBoard(const QMouseEvent *event) const;
    void paintCards(QPainter &canvas);
    void announce();
    // The one way from the keys and a screen reader to the rules.
    void turnCard(TBoardPos cell);

    void openFirstMenu();

    // What the board's screen-reader side and its keys read: the game in
    // play and the keys' card.
    const TPlayState &play() const override;
    const CardWords &words() const override { return m_words; }
    QString status() const override;
    TBoardPos focusedCell() const override;
    QRect shownRect(const QRect &layoutRect) const override;

    Dialogs &m_dialogs;
    std::mt19937 m_engine;
    RandomInt m_random;

    BoardAnnouncer m_announcer;
    CardWords m_words;
    std::unique_ptr<SinglePlay> m_single;
    std::unique_ptr<TogetherPlay> m_together;
    BoardGame *m_game = nullptr;
    TCardImages CardImages;
    TCardSetExtras CardExtras;
    CardPictures m_pictures{CardImages, CardExtras};
    QString SetsPath;
    QByteArrayList SetFiles;

    QMenu *Partie1 = nullptr;
    QAction *Nouvelle1 = nullptr;
    QAction *Plusieurs1 = nullptr;
    QAction *Quitter1 = nullptr;
    PaintBox *PaintBox1 = nullptr;
    QMenu *Options1 = nullptr;
    QMenu *Ensembles1 = nullptr;
    QAction *Mots1 = nullptr;
    QAction *PleinEcran1 = nullptr;
    Ticker *Timer1 = nullptr;

    SetMenu *m_setMenu = nullptr;
    FullScreen *m_fullScreen = nullptr;
    BoardFocus *m_boardFocus = nullptr;
    std::unique_ptr<BoardAccessibility> m_boardAccessibility;
    QPoint m_pointerAt{-1, -1};
    bool m_repaintDue = false;
    bool m_started = false;
    bool m_centred = false;
};

} // namespace zelki
