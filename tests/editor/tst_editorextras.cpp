/*
 * Drives the editor's main window with simulated keys, clicks and scripted dialogs, then checks
 * what the window shows, holds in its extras and writes to disk. A test first queues file answers
 * and dialog drivers on the fake dialogs, because a dialog runs inside the action that opens it,
 * then performs the action and reads back the recorded messages and dialog titles. Expected
 * results come from calling the library's own save, load, drawing and list functions directly, so
 * the window is compared with them pixel for pixel or byte for byte. Qt Test calls init and
 * cleanup around each data row, so rows share no editor state.
 */
#include "cardsetbytes.h"
#include "classicreader.h"
#include "errors.h"
#include "extrasview.h"
#include "harness.h"
#include "pairlist.h"
#include "photoreview.h"
#include "slotpicture.h"
#include "wordcard.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using deckwright::PhotoReview;
using deckwright::SecondFaceBadge;
using deckwright::SlotPicture;

// Pairs that teach, as the editor makes them: a second face and a word for
// each card, a card made from words, a list of pairs that fills the set at
// once, and what opening and saving such a set tells and writes.
class TestEditorExtras : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void waysToSlotCommands_data();
    void waysToSlotCommands();
    void slotsShowTheirExtras();
    void wordCardDialog_data();
    void wordCardDialog();
    void namingTakesOnlyWords();
    void secondFaceFromFiles();
    void dialogsReachableAndNamed_data();
    void dialogsReachableAndNamed();
    void listFillsPairs();
    void listRefused_data();
    void listRefused();
    void listReviewRemarks();
    void extendedSetReopensAndResavesSameBytes();
    void damagedExtensionTold_data();
    void damagedExtensionTold();
    void saveRemarks_data();
    void saveRemarks();
    void newSetClearsExtras();
    void classicReaderReadsEditorsSet();

private:
    // The seed names the file and decides the colour looked for later: picture(77) writes p77.png,
    // and a test then expects fixtures::seedColour(77) in the slot. Seeds must differ wherever two
    // pictures have to be told apart.
    QString picture(int seed) { return writePicture(m_dir->path(), QStringLiteral("p%1.png").arg(seed), seed); }
    // Slot n gets the picture of seed base + n, so with the default base the back has seed 0 and
    // Carte 9 has seed 9.
    void fillSlots(int base = 0);
    void openSet(const QString &path);
    void saveSet(const QString &path);
    QString writeList(const QByteArray &text, const QString &fileName = QStringLiteral("liste.txt"));
};

namespace {

// Type and object name must both match, so a control that keeps its name but changes its class
// counts as missing. The warning puts the object name in the test log, and the caller gets a null
// pointer.
template <typename T>
T *child(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("the dialog has no %s", name);
    return found;
}

// A disabled button takes no click and would leave the dialog open, so a driver that may meet a
// disabled OK has to choose Cancel instead, as wordCardDialog does.
void clickButton(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttons")->button(which), Qt::LeftButton);
}

// Has the signature of a dialog driver, so a test that only needs OK pressed can queue the
// function itself with "drivers << accept".
void accept(QDialog &dialog)
{
    clickButton(dialog, QDialogButtonBox::Ok);
}

// Through the window, as the window system delivers it, so that Qt turns
// the right button into a context-menu request as it does for a user.
void rightClick(QWidget *target)
{
    // The event goes to the window and not to the widget, so the centre of the target has to be
    // turned into window coordinates first.
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, target->mapTo(window, target->rect().center()));
}

// QImage equality takes the pixel format into account, so two pictures of the same colours in
// different formats would compare as different. Bringing them to RGB32 leaves only size and colour
// to compare.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A word card as the editor stores it: drawn at its sharper size, reduced.
QImage storedWordCard(const QString &text, WordCardStyle style)
{
    // Tests compare this directly with the result of rgb(), so it serves as the expected picture
    // only as long as reducePicture returns RGB32 at the card's size.
    return reducePicture(renderWordCard(text, style, sharpPictureMaxSize), QSize(cardWidth, cardHeight));
}

QString accessibleDescription(QObject *object)
{
    // The placeholder equals none of the expected descriptions, so an object without an accessible
    // interface fails the comparison with a readable text instead of a crash.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Description) : QStringLiteral("<no interface>");
}

// A set of ten distinct pictures with second faces and words on a few values.
TCardSetExtras someExtras(int base = 50)
{
    // The slots cover the combinations that labels and descriptions must tell apart: 2 has a
    // second face and both words, 5 a second face without words, 7 a word without a second face, 9
    // a word on its second face only, and 0 is the back with a word. With the default base the
    // second faces have seeds 52, 55 and 59, away from the seeds 0 to 9 of the first faces.
    TCardSetExtras extras;
    for (int slot : {2, 5, 9})
        extras.SecondFaces[slot].assignPixels(fixtures::cardPicture(base + slot));
    extras.Words[0] = QStringLiteral("dos étoilé");
    extras.Words[2] = QStringLiteral("chat");
    extras.SecondWords[2] = QStringLiteral("cat");
    extras.Words[7] = QStringLiteral("ours");
    extras.SecondWords[9] = QStringLiteral("樹");
    return extras;
}

} // namespace

void TestEditorExtras::init()
{
    startEditor();
}

void TestEditorExtras::cleanup()
{
    finishEditor();
}

void TestEditorExtras::fillSlots(int base)
{
    // Goes through a click and a file choice for each slot, so the pictures take the same path
    // into the window as a user's.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        m_editor->clickSlot(slot, picture(base + slot));
}

void TestEditorExtras::openSet(const QString &path)
{
    m_editor->chooseFromMenu(m_editor->form().openSetAction(), path);
}

void TestEditorExtras::saveSet(const QString &path)
{
    m_editor->chooseFromMenu(m_editor->form().saveSetAction(), path);
}

QString TestEditorExtras::writeList(const QByteArray &text, const QString &fileName)
{
    // Lists share one default file name, so a second call in the same test replaces the first
    // list. The path is returned even when writing fails, with a warning in the log to explain the
    // failure that follows.
    const QString path = m_dir->filePath(fileName);
    if (!fixtures::writeFile(path, text))
        qWarning("could not write the list %s", qPrintable(path));
    return path;
}

void TestEditorExtras::waysToSlotCommands_data()
{
    // The keys are menu access letters, typed one at a time: "m" picks the word card in the slot's
    // own menu, while "sm" opens the second face submenu with s and picks its word card with m.
    // The dialog column is the title that must come up, which also proves that the right slot and
    // side were reached.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("right click, word card") << "right click" << "m" << "Carte de mots - Carte 4";
    QTest::newRow("menu key, second face from words") << "menu key" << "sm" << "Carte de mots - Carte 4, seconde face";
    QTest::newRow("shift F10, naming") << "shift F10" << "n" << "Nommer la carte - Carte 4";
    QTest::newRow("right click, second face photo") << "right click" << "sp"
                                                    << "Cadrer une photo - Carte 4, seconde face";
    QTest::newRow("Images, word card") << "Images" << "m" << "Carte de mots - Carte 4";
    QTest::newRow("Images, second face from words") << "Images" << "sm" << "Carte de mots - Carte 4, seconde face";
    QTest::newRow("Images, naming") << "Images" << "n" << "Nommer la carte - Carte 4";
}

// Each way to a slot's commands reaches the same command for the slot the
// keyboard is on; the access letters choose it in the menu and its submenu.
void TestEditorExtras::waysToSlotCommands()
{
    QFETCH(QString, way);
    QFETCH(QString, keys);
    QFETCH(QString, dialog);
    deckwright::TForm1 &form = m_editor->form();
    constexpr int slot = 4;
    FakeDialogs &dialogs = m_editor->dialogs;
    // Framing a photo asks for a file before its dialog opens, so this row alone needs an answer
    // queued.
    if (keys == QLatin1String("sp"))
        dialogs.answers << writePhoto(m_dir->path(), QStringLiteral("scene.png"));
    // Cancelling leaves the card as it was, which is what lets the last check demand that the
    // extras are still empty.
    dialogs.drivers << [](QDialog &shown) { clickButton(shown, QDialogButtonBox::Cancel); };
    SlotPicture *view = form.slotViews()[slot];
    // The first Tab lands on slot 0, so slot 4 takes five of them. The keyboard ways depend on
    // this focus, since a key press carries no position that could say which slot is meant.
    for (int tab = 0; tab <= slot; ++tab)
        m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), view);

    QMenu *menu = form.slotMenu();
    if (way == QLatin1String("right click"))
        rightClick(view);
    else if (way == QLatin1String("menu key"))
        m_editor->press(Qt::Key_Menu);
    else if (way == QLatin1String("shift F10"))
        m_editor->press(Qt::Key_F10, Qt::ShiftModifier);
    else {
        // The Images menu is opened from the menu bar, so nothing in the click names a slot; the
        // command has to take it from the keyboard focus. actionGeometry is in the bar's own
        // coordinates, which is why the click is sent to the bar.
        menu = form.imagesMenu();
        QMenuBar *bar = form.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    }
    QVERIFY(menu->isVisible());
    // The open popup is looked up again for each letter: after s the submenu is the active popup,
    // and m must go there, because m in the parent menu would choose the first face's word card.
    for (const QChar key : keys) {
        QMenu *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(open);
        QTest::keyClick(open, key.toLatin1());
    }

    // Comparing the whole list also proves that one dialog ran and no second one. The checks after
    // it make sure that the menus are closed and that focus is back on the slot, so that a
    // keyboard user can go on from there.
    QCOMPARE(dialogs.dialogsRun, QStringList(dialog));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m_editor->focused(), view);
    QVERIFY(form.slotExtras().isEmpty());
}

// The window shows which values have a second face and what it shows, and
// the words of every card, in the labels and to a screen reader; a click on
// the small second face still chooses the slot's picture.
void TestEditorExtras::slotsShowTheirExtras()
{
    deckwright::TForm1 &form = m_editor->form();
    const QString path = m_dir->filePath(QStringLiteral("paires.zdk"));
    SaveCardsSet(path, fixtures::distinctCardImages(), QStringLiteral("Paires"), someExtras());
    openSet(path);
    QVERIFY(m_editor->dialogs.messages.isEmpty());

    // A label joins the words that exist with a slash: slot 2 has both and reads "chat / cat",
    // slot 9 has only the second and shows it alone. Slot 5 has a second face but no word, so its
    // label stays the bare caption.
    const QStringList labels{"Dos : dos étoilé", "Carte 1", "Carte 2 : chat / cat", "Carte 3", "Carte 4",
                             "Carte 5", "Carte 6", "Carte 7 : ours", "Carte 8", "Carte 9 : 樹"};
    // The descriptions must say what the labels leave out: slot 5 looks plain in its label, yet is
    // announced as having a second face without a word.
    const QStringList descriptions{"contient une image, mot « dos étoilé »",
                                   "contient une image",
                                   "contient une image, mot « chat », seconde face « cat »",
                                   "contient une image",
                                   "contient une image",
                                   "contient une image, seconde face sans mot",
                                   "contient une image",
                                   "contient une image, mot « ours »",
                                   "contient une image",
                                   "contient une image, seconde face « 樹 »"};
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        QCOMPARE(form.slotLabel(slot)->text(), labels[slot]);
        QCOMPARE(accessibleDescription(form.slotViews()[slot]), descriptions[slot]);
        SecondFaceBadge *badge = form.secondFaceBadges()[slot];
        const bool second = slot == 2 || slot == 5 || slot == 9;
        QCOMPARE(badge->isVisible(), second);
        // The badge shows the second face and not the first: its centre has the colour of seed 50
        // + slot, for instance 52 on Carte 2, whose first face has seed 2. The tolerance of 2
        // allows for small changes when the picture is drawn at badge size.
        if (second) {
            const QImage shown = badge->grab().toImage();
            QVERIFY(fixtures::sameColour(shown.pixel(shown.rect().center()), fixtures::seedColour(50 + slot), 2));
            // Drawn over the first face, inside the slot.
            QVERIFY(form.slotViews()[slot]->geometry().contains(badge->geometry()));
        }
    }

    // The back is no value: its menu has no second face; a value's has one
    // to remove only when it holds one.
    const auto menuFor = [&](int slot) {
        // The commands are shared by all slots, so their state is read while the menu is open for
        // this slot. The menu is hidden again before returning, so that the next right click does
        // not meet an open popup.
        rightClick(form.slotViews()[slot]);
        const bool secondFace = form.slotMenuCommands().secondFace->isEnabled();
        const bool removable = form.slotMenuCommands().removeSecond->isEnabled();
        form.slotMenu()->hide();
        return std::pair(secondFace, removable);
    };
    QCOMPARE(menuFor(0), std::pair(false, false));
    QCOMPARE(menuFor(1), std::pair(true, false));
    QCOMPARE(menuFor(5), std::pair(true, true));

    // A click on the small second face is a click on the slot.
    const QPoint onBadge = form.secondFaceBadges()[5]->geometry().center();
    // The badge's geometry is relative to its parent, so the parent maps the point to the form.
    // The click goes through the window, which lets Qt decide which widget lies under it, and the
    // queued answer is the picture that the slot then asks for.
    m_editor->dialogs.answers << picture(77);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      form.secondFaceBadges()[5]->parentWidget()->mapTo(&form, onBadge));
    QVERIFY(showsColour(form.slotImages()[5].image(), fixtures::seedColour(77)));

    // Removed, a second face takes its word with it.
    rightClick(form.slotViews()[2]);
    // The second key goes to the submenu itself, where R is the command that removes the second
    // face. Afterwards the first face's word must still be there: "Carte 2 : chat / cat" becomes
    // "Carte 2 : chat".
    QTest::keyClick(form.slotMenu(), Qt::Key_S);
    QTest::keyClick(form.slotMenuCommands().secondFace, Qt::Key_R);
    QVERIFY(!form.slotExtras().hasSecondFace(2));
    QVERIFY(form.slotExtras().SecondWords[2].isEmpty());
    QCOMPARE(form.slotLabel(2)->text(), QStringLiteral("Carte 2 : chat"));
    QVERIFY(!form.secondFaceBadges()[2]->isVisible());
    QCOMPARE(accessibleDescription(form.slotViews()[2]), QStringLiteral("contient une image, mot « chat »"));
}

void TestEditorExtras::wordCardDialog_data()
{
    // The word column is a name given to the card beforehand, text is what gets typed in the
    // dialog, and styleSteps counts presses of Down from the first style. An empty problem means
    // that OK must be enabled.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("styleSteps");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("wordAfter");

    QTest::newRow("a word, the first style") << 3 << "m" << "" << "chat" << 0 << "" << "chat";
    // The line breaks shape the drawing only; as the card's word the lines are joined with spaces,
    // "le petit chat".
    QTest::newRow("three lines, another style") << 6 << "m" << "" << "le\npetit\nchat" << 3 << "" << "le petit chat";
    QTest::newRow("the back") << 0 << "m" << "" << "Zelki" << 4 << "" << "Zelki";
    QTest::newRow("a second face") << 8 << "sm" << "" << "dog" << 1 << "" << "dog";
    // Text typed on the card does not replace a word given earlier: the card is drawn with "le
    // chat" while its word stays "chat".
    QTest::newRow("a named card keeps its word") << 2 << "m" << "chat" << "le chat" << 0 << "" << "chat";
    // Together with the accepted row of three lines this fixes the limit: three lines make a card,
    // four do not.
    QTest::newRow("four lines") << 5 << "m" << "" << "un\ndeux\ntrois\nquatre" << 0
                                << wordCardProblemText(WordCardProblem::TooManyLines) << "";
    QTest::newRow("only spaces") << 5 << "m" << "" << "   " << 0 << wordCardProblemText(WordCardProblem::Empty)
                                 << "";
}

// The dialog starts from the card's word, redraws the card at every key and
// style, and OK stores what it showed; a text that makes no card says why
// and cannot be taken.
void TestEditorExtras::wordCardDialog()
{
    QFETCH(int, slot);
    QFETCH(QString, keys);
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(int, styleSteps);
    QFETCH(QString, problem);
    QFETCH(QString, wordAfter);
    deckwright::TForm1 &form = m_editor->form();
    const CardSide side = keys == QLatin1String("sm") ? CardSide::Second : CardSide::First;
    // The naming driver has to be queued and used up before the word card's driver is added, since
    // naming is the first dialog to open.
    if (!word.isEmpty()) {
        m_editor->dialogs.drivers << [&](QDialog &dialog) {
            child<QLineEdit>(dialog, "word")->setText(word);
            accept(dialog);
        };
        form.nameCard(slot);
    }

    // Most values are carried out of the driver and compared afterwards, because a failing
    // QCOMPARE returns from the function it stands in, and inside the lambda that is the lambda
    // and not the test.
    QString startText;
    QImage shown;
    WordCardStyle style{};
    bool okEnabled = false;
    QString told;
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        auto *box = child<QPlainTextEdit>(dialog, "text");
        QCOMPARE(dialog.focusWidget(), box);
        startText = box->toPlainText();
        // The box already holds the card's word when it has one; with everything selected, the
        // first key replaces it instead of adding to it.
        box->selectAll();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines[i]);
        }
        // Tab must leave the text box and not write a tab character into it, or the keyboard could
        // not get from there to the styles.
        QTest::keyClick(box, Qt::Key_Tab);
        auto *styles = child<QComboBox>(dialog, "style");
        QCOMPARE(dialog.focusWidget(), styles);
        for (int step = 0; step < styleSteps; ++step)
            QTest::keyClick(styles, Qt::Key_Down);
        style = WordCardStyle(styles->currentData().toInt());
        // The label is grabbed before the dialog closes and later compared pixel for pixel with
        // the expected card, which holds only if it shows the card unscaled and without
        // decoration.
        shown = child<QLabel>(dialog, "card")->grab().toImage();
        told = child<QLabel>(dialog, "problem")->text();
        okEnabled = child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->isEnabled();
        clickButton(dialog, okEnabled ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    };
    // Taken after any naming, so that a refused text is measured against the state just before the
    // dialog, with the earlier word already in it.
    const TCardSetExtras extrasBefore = form.slotExtras();
    const WindowState before = m_editor->state();
    rightClick(form.slotViews()[slot]);
    for (const QChar key : keys)
        QTest::keyClick(QApplication::activePopupWidget(), key.toLatin1());

    QCOMPARE(startText, word);
    QCOMPARE(style, wordCardStyles[styleSteps]);
    QCOMPARE(told, problem);
    QCOMPARE(okEnabled, problem.isEmpty());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    // Nothing was stored for a refused text, so there is no picture to compare and the row ends
    // here.
    if (!problem.isEmpty()) {
        QVERIFY(m_editor->state() == before);
        QVERIFY(form.slotExtras() == extrasBefore);
        return;
    }
    const QImage expected = storedWordCard(text, style);
    QCOMPARE(rgb(shown), expected);
    // The two sides are kept in different places: first faces with the window's pictures, second
    // faces in the extras beside the words. Both must give the card that the dialog showed.
    const QImage stored = side == CardSide::First ? form.slotImages()[slot].image()
                                                  : form.slotExtras().SecondFaces[slot].image();
    QCOMPARE(rgb(stored), expected);
    QCOMPARE(form.slotExtras().word(slot, side), wordAfter);
    if (side == CardSide::First)
        QCOMPARE(rgb(m_editor->shown(slot)), expected);
    else
        QVERIFY(form.secondFaceBadges()[slot]->isVisible());
}

// Each box takes a word or nothing; the second only when the value has a
// second face.
void TestEditorExtras::namingTakesOnlyWords()
{
    deckwright::TForm1 &form = m_editor->form();
    // Starts as true so that a driver that never ran fails the check below; refused starts as
    // false for the same reason.
    bool secondOffered = true;
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        secondOffered = dialog.findChild<QLineEdit *>(QStringLiteral("secondWord")) != nullptr;
        // The spaces around the word are dropped when it is stored: "  chat " becomes "chat".
        QTest::keyClicks(child<QLineEdit>(dialog, "word"), QStringLiteral("  chat "));
        accept(dialog);
    };
    form.nameCard(3);
    QVERIFY(!secondOffered);
    QCOMPARE(form.slotExtras().Words[3], QStringLiteral("chat"));

    // The card gets a second face, so the next naming dialog has to offer the second box. No first
    // picture was chosen for this slot, and that must not stand in the way.
    m_editor->dialogs.answers << picture(40);
    form.chooseSecondPicture(3);
    QVERIFY(form.slotExtras().hasSecondFace(3));
    bool refused = false;
    QString told;
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        auto *second = child<QLineEdit>(dialog, "secondWord");
        QCOMPARE(child<QLineEdit>(dialog, "word")->text(), QStringLiteral("chat"));
        // As a paste would bring it.
        second->insert(QStringLiteral("c\tat"));
        // OK and the problem text are read while the tab character is still in the box. It was
        // inserted from code because a typed Tab would move the focus. The box is then cleared and
        // given a real word, so that the same dialog can be accepted.
        auto *ok = child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
        refused = !ok->isEnabled();
        told = child<QLabel>(dialog, "problem")->text();
        second->clear();
        QTest::keyClicks(second, QStringLiteral("cat"));
        child<QLineEdit>(dialog, "word")->clear();
        accept(dialog);
    };
    form.nameCard(3);
    QVERIFY(refused);
    QVERIFY(!told.isEmpty());
    // An emptied box removes the word instead of being refused, and the label falls back to the
    // second face's word alone.
    QCOMPARE(form.slotExtras().Words[3], QString());
    QCOMPARE(form.slotExtras().SecondWords[3], QStringLiteral("cat"));
    QCOMPARE(form.slotLabel(3)->text(), QStringLiteral("Carte 3 : cat"));
}

// A picture file takes the import's rules, a photo the framing; neither
// touches the first picture.
void TestEditorExtras::secondFaceFromFiles()
{
    deckwright::TForm1 &form = m_editor->form();
    m_editor->clickSlot(4, picture(4));
    // At 50x80 the picture is not the 100x160 that an import demands, so a warning is shown and no
    // second face is made.
    m_editor->dialogs.answers << writePicture(m_dir->path(), QStringLiteral("petite.png"), 9, QSize(50, 80));
    form.chooseSecondPicture(4);
    QCOMPARE(m_editor->dialogs.messages,
             QList<Message>({{Message::Warning, QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.")}}));
    QVERIFY(form.slotExtras().isEmpty());

    m_editor->dialogs.answers << writePhoto(m_dir->path(), QStringLiteral("scene.png"));
    m_editor->dialogs.drivers << accept;
    form.framePhoto(4, CardSide::Second);
    QCOMPARE(m_editor->dialogs.dialogsRun, QStringList(QStringLiteral("Cadrer une photo - Carte 4, seconde face")));
    const QImage second = form.slotExtras().SecondFaces[4].image();
    // On a 100x160 card the two points lie 15 pixels in from opposite corners: 100 - 15 = 85 and
    // 160 - 15 = 145. Finding the photo's two corner colours there shows that it was placed the
    // right way round and fills the card. The wide tolerance leaves room for scaling.
    QVERIFY(fixtures::sameColour(second.pixel(15, 15), photoTopLeft, 40));
    QVERIFY(fixtures::sameColour(second.pixel(85, 145), photoBottomRight, 40));
    QVERIFY(showsColour(form.slotImages()[4].image(), fixtures::seedColour(4)));
    QVERIFY(form.secondFaceBadges()[4]->isVisible());
    // The framed photo is also announced as being in large format, unlike the second face of plain
    // card pixels in slotsShowTheirExtras.
    QCOMPARE(accessibleDescription(form.slotViews()[4]),
             QStringLiteral("contient une image, seconde face sans mot en grand format"));
}

void TestEditorExtras::dialogsReachableAndNamed_data()
{
    // The names are listed in Tab order, and their number is also the number of Tab presses, so a
    // control added to a dialog has to be added here too.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("names");

    // A combo box is named by its label on this platform, and reads out its choice.
    QTest::newRow("word card") << "word card"
                               << QStringList({"Texte de la carte", wordCardStyleName(wordCardStyles.front()), "OK",
                                               "Annuler"});
    QTest::newRow("naming") << "naming"
                            << QStringList({"Mot de Carte 2", "Mot de Carte 2, seconde face", "OK", "Annuler"});
}

// Tab goes round every control of the dialog, each named for a screen reader.
void TestEditorExtras::dialogsReachableAndNamed()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, names);
    deckwright::TForm1 &form = m_editor->form();
    // Without a second face the naming dialog would have a single box, and the second name in its
    // row could not be reached.
    m_editor->dialogs.answers << picture(30);
    form.chooseSecondPicture(2);
    QStringList reached;
    m_editor->dialogs.drivers << [&](QDialog &shown) {
        // Remembered before anything is typed: after one Tab per expected name the focus must be
        // back here, so an extra control fails the test as surely as a missing one. The word card
        // needs its text because Tab skips a disabled OK; the naming dialog has no such box and
        // its OK is enabled from the start.
        QWidget *first = shown.focusWidget();
        // OK takes the focus once there is a text to take.
        if (auto *text = shown.findChild<QPlainTextEdit *>(QStringLiteral("text")))
            QTest::keyClicks(text, QStringLiteral("chat"));
        for (qsizetype tab = 0; tab < names.size(); ++tab) {
            QWidget *focus = shown.focusWidget();
            QAccessibleInterface *access = QAccessible::queryAccessibleInterface(focus);
            // The ampersand that marks an access key in a label is not part of what is compared,
            // so it is removed from the name.
            reached << (access ? access->text(QAccessible::Name).remove(QLatin1Char('&')) : QString());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(shown.focusWidget(), first);
        clickButton(shown, QDialogButtonBox::Cancel);
    };
    if (dialog == QLatin1String("word card"))
        form.makeWordCard(2, CardSide::First);
    else
        form.nameCard(2);
    QCOMPARE(reached, names);
}

// Nine pairs of words, pictures and a photo fill Carte 1 to Carte 9, their
// second faces and their words, through the review of a batch of photos.
void TestEditorExtras::listFillsPairs()
{
    deckwright::TForm1 &form = m_editor->form();
    // Two cards are filled beforehand to see what the list does to them: Carte 2 is replaced and
    // must be reported, while the back belongs to no pair and must survive untouched.
    m_editor->clickSlot(0, picture(75));
    m_editor->clickSlot(2, picture(72));
    // One picture is put in a subfolder, since file names in a list are resolved from the folder
    // the list is in.
    QDir(m_dir->path()).mkdir(QStringLiteral("images"));
    writePicture(m_dir->path(), QStringLiteral("chien.png"), 2);
    writePhoto(m_dir->path(), QStringLiteral("images/cheval.jpg"), QSize(640, 400), "jpeg");
    writePicture(m_dir->path(), QStringLiteral("lapin_blanc.png"), 4);
    writePicture(m_dir->path(), QStringLiteral("rabbit.png"), 14);
    // The byte order mark and the CRLF line ends must be skipped: left in, they would become part
    // of the first word and of the last side of each line.
    const QString list = writeList("\xEF\xBB\xBF"
                                   "chat;cat\r\n"
                                   "chien.png;chien\r\n"
                                   "cheval;images/cheval.jpg\r\n"
                                   "lapin_blanc.png;rabbit.png\r\n"
                                   "un;one\r\ndeux;two\r\ntrois;three\r\nquatre;four\r\ncinq;five\r\n");

    QString title;
    QStringList remarks;
    QStringList entries;
    QList<bool> reframable;
    m_editor->dialogs.answers << list;
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        title = dialog.windowTitle();
        // The driver receives a plain QDialog; the cast holds because filling from a list opens
        // the review and no other dialog.
        remarks = static_cast<PhotoReview &>(dialog).remarks();
        // Gathers both sides card by card, first face before second, so nine pairs give 18
        // entries. A missing entry is passed over here and shows up in the count afterwards.
        for (int slot = 1; slot < CARD_IMAGE_COUNT; ++slot) {
            for (const QString &name : {QStringLiteral("entry%1"), QStringLiteral("second%1")}) {
                QWidget *entry = dialog.findChild<QWidget *>(name.arg(slot));
                if (!entry)
                    continue;
                entries << entry->objectName();
                reframable << entry->findChild<QPushButton *>(QStringLiteral("reframe"))->isVisibleTo(&dialog);
            }
        }
        // The third row lies below what the screen has room for: scrolled to, as a user would.
        auto *keep = child<QWidget>(dialog, "second9")->findChild<QCheckBox *>(QStringLiteral("keep"));
        child<QScrollArea>(dialog, "cards")->ensureWidgetVisible(keep);
        QTest::mouseClick(keep, Qt::LeftButton);
        accept(dialog);
    };
    QMenuBar *bar = form.menuBar();
    // Opens the list command as a user would, through the Images menu and its access letter, so
    // the queued file answer is used by the real command.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.imagesMenu()->menuAction()).center());
    QTest::keyClick(form.imagesMenu(), Qt::Key_L);

    QCOMPARE(m_editor->dialogs.asked.constLast().filter,
             QStringLiteral("Listes de mots (*.txt *.csv);;Tous les fichiers (*)"));
    QCOMPARE(title, QStringLiteral("Remplir depuis une liste"));
    QCOMPARE(remarks, QStringList("Carte remplacée dans le set : Carte 2."));
    QCOMPARE(entries.size(), 18);
    QCOMPARE(entries.mid(0, 4), QStringList({"entry1", "second1", "entry2", "second2"}));
    // Sides that come from files can be framed again, word cards cannot. Carte 1 is two words
    // (false, false), Carte 2 a picture and a word (true, false), Carte 3 a word and a photo
    // (false, true), Carte 4 two pictures (true, true).
    QCOMPARE(reframable.mid(0, 8), QList<bool>({false, false, true, false, false, true, true, true}));
    QVERIFY(m_editor->dialogs.messages.isEmpty());

    const WordCardStyle style = wordCardStyles.front();
    const TCardSetExtras &extras = form.slotExtras();
    QCOMPARE(rgb(form.slotImages()[1].image()), storedWordCard(QStringLiteral("chat"), style));
    QCOMPARE(rgb(extras.SecondFaces[1].image()), storedWordCard(QStringLiteral("cat"), style));
    // Seed 2 and no longer 72 proves the replacement. The tolerance of 3 is there because pictures
    // from the list pass through the review's framing and not through the plain import.
    QVERIFY(showsColour(form.slotImages()[2].image(), fixtures::seedColour(2), 3));
    QCOMPARE(rgb(extras.SecondFaces[2].image()), storedWordCard(QStringLiteral("chien"), style));
    QVERIFY(fixtures::sameColour(extras.SecondFaces[3].image().pixel(15, 15), photoTopLeft, 40));
    QVERIFY(showsColour(form.slotImages()[4].image(), fixtures::seedColour(4), 3));
    QVERIFY(showsColour(extras.SecondFaces[4].image(), fixtures::seedColour(14), 3));
    QCOMPARE(rgb(form.slotImages()[9].image()), storedWordCard(QStringLiteral("cinq"), style));
    // The second face of Carte 9 was unticked in the review, so neither the picture nor its word
    // "five" may arrive, while the first face and "cinq" do.
    QVERIFY(!extras.hasSecondFace(9));
    QVERIFY(showsColour(form.slotImages()[0].image(), fixtures::seedColour(75)));

    // A word side brings its word; a picture the other side's; two pictures
    // their files' names.
    const QStringList words{"", "chat", "chien", "cheval", "lapin blanc", "un", "deux", "trois", "quatre", "cinq"};
    // "lapin_blanc.png" gives "lapin blanc" with the underscore turned into a space. Carte 2 has
    // "chien" on both sides, because its picture borrows the word beside it, and Carte 9 has no
    // second word because that side was unticked.
    const QStringList secondWords{"", "cat", "chien", "cheval", "rabbit", "one", "two", "three", "four", ""};
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        QCOMPARE(extras.Words[slot], words[slot]);
        QCOMPARE(extras.SecondWords[slot], secondWords[slot]);
    }
    QCOMPARE(form.slotLabel(1)->text(), QStringLiteral("Carte 1 : chat / cat"));
    QVERIFY(m_editor->fileMenuOffersSave());
}

void TestEditorExtras::listRefused_data()
{
    // A line of 0 stands for a refusal that belongs to no line in particular.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("line");

    // One pair more than the nine values can take, so the tenth line is the one refused.
    QByteArray ten;
    for (int i = 1; i <= 10; ++i)
        ten += "mot" + QByteArray::number(i) + ";word" + QByteArray::number(i) + "\n";
    QTest::newRow("ten pairs") << ten << 10;
    QTest::newRow("a side missing") << QByteArray("chat;cat\nchien\n") << 2;
    QTest::newRow("an empty side") << QByteArray("chat;cat\n\ncheval;\n") << 3;
    // In UTF-8 the byte E8 opens a three-byte sequence, and the v after it cannot continue one, so
    // the second line cannot be decoded.
    QTest::newRow("not UTF-8") << QByteArray("chat;cat\nch\xE8vre;goat\n") << 2;
    QTest::newRow("no pair") << QByteArray("\n\n") << 0;
}

// A list that is not one is refused with the reason, naming its line, and
// nothing changes.
void TestEditorExtras::listRefused()
{
    QFETCH(QByteArray, list);
    QFETCH(int, line);
    deckwright::TForm1 &form = m_editor->form();
    m_editor->clickSlot(1, picture(1));
    const QString path = writeList(list);
    // The parser itself supplies the wording, so the test asks that the window passes the reason
    // on unchanged. If the parser accepted the list, expected would stay empty and match no
    // message. The line number is checked apart, through the prefix.
    QString expected;
    try {
        parsePairList(list, path);
    } catch (const EDecodeError &e) {
        expected = QString::fromUtf8(e.what());
    }
    if (line > 0)
        QVERIFY2(expected.startsWith(QStringLiteral("Ligne %1 : ").arg(line)), qPrintable(expected));
    const WindowState before = m_editor->state();
    const TCardSetExtras extrasBefore = form.slotExtras();

    m_editor->dialogs.answers << path;
    form.FillList1Click();
    QCOMPARE(m_editor->dialogs.messages, QList<Message>({{Message::Warning, expected}}));
    // The refusal comes before any review, so no dialog may have run, and the picture chosen for
    // Carte 1 is still part of the unchanged state.
    QVERIFY(m_editor->dialogs.dialogsRun.isEmpty());
    QVERIFY(m_editor->state() == before);
    QVERIFY(form.slotExtras() == extrasBefore);
}

// A picture that cannot be read leaves its whole line out, named in the
// review; the other lines fill their cards. Word cards look alike when
// their words do.
void TestEditorExtras::listReviewRemarks()
{
    deckwright::TForm1 &form = m_editor->form();
    m_editor->clickSlot(2, picture(2));
    // A line that is left out keeps its card: "ours;bear" still goes to Carte 3 and does not move
    // up to Carte 2, which keeps the picture it had. "chat" and "Chat" put two cards that look
    // alike on Carte 1 and Carte 4.
    const QString list = writeList("chat;cat\nabsent.png;chien\nours;bear\nChat;kitten\n");
    QStringList remarks;
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        remarks = static_cast<PhotoReview &>(dialog).remarks();
        accept(dialog);
    };
    form.fillFromList(list);
    QCOMPARE(remarks.size(), 2);
    // The first faces alone are enough for this remark; the second faces "cat" and "kitten" differ
    // and do not silence it.
    QCOMPARE(remarks[0], QStringLiteral("Carte 1 et Carte 4 se ressemblent trop : la partie aurait quatre cartes "
                                        "pareilles."));
    // Only the start and the file name are fixed, as the reason for the failed reading may be
    // worded in other ways.
    QVERIFY2(remarks[1].startsWith(QStringLiteral("Ligne 2 laissée de côté : ")), qPrintable(remarks[1]));
    QVERIFY2(remarks[1].contains(QStringLiteral("absent.png")), qPrintable(remarks[1]));
    QVERIFY(showsColour(form.slotImages()[2].image(), fixtures::seedColour(2)));
    QVERIFY(!form.slotExtras().hasSecondFace(2));
    QCOMPARE(form.slotExtras().Words[3], QStringLiteral("ours"));
    QCOMPARE(form.slotExtras().SecondWords[3], QStringLiteral("bear"));
    QCOMPARE(form.slotExtras().Words[1], QStringLiteral("chat"));
}

// What the library wrote comes back whole, and saving it again unchanged
// writes the very same bytes.
void TestEditorExtras::extendedSetReopensAndResavesSameBytes()
{
    deckwright::TForm1 &form = m_editor->form();
    const TCardSetExtras extras = someExtras();
    const QString original = m_dir->filePath(QStringLiteral("paires.zdk"));
    SaveCardsSet(original, fixtures::distinctCardImages(), QStringLiteral("Paires"), extras);
    openSet(original);
    // Checked before saving, so that a loss while opening is told apart from a loss while writing.
    QVERIFY(form.slotExtras() == extras);
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Paires"));

    const QString again = m_dir->filePath(QStringLiteral("encore.zdk"));
    saveSet(again);
    // The one message is the success: these words and second faces give no remark before saving.
    // Equal bytes then mean that order, pictures, words and name all come out as the library wrote
    // them.
    QCOMPARE(m_editor->dialogs.messages, QList<Message>({{Message::Information, QStringLiteral("Sauvegarde reussie.")}}));
    QCOMPARE(fixtures::fileBytes(again), fixtures::fileBytes(original));
}

void TestEditorExtras::damagedExtensionTold_data()
{
    // wordsKept says whether the word of Carte 2 outlives the damage: a broken record costs what
    // that record held, a broken footer costs the words as well.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("wordsKept");

    QTest::newRow("a record's checksum") << "record" << true;
    QTest::newRow("the footer's checksum") << "footer" << false;
}

// A damaged extension costs only itself: the ten pictures and the name
// load as a classic set's, what could be read of the rest is kept, and the
// user is told what was lost.
void TestEditorExtras::damagedExtensionTold()
{
    QFETCH(QString, damage);
    QFETCH(bool, wordsKept);
    deckwright::TForm1 &form = m_editor->form();
    const QString path = m_dir->filePath(QStringLiteral("abîmé.zdk"));
    SaveCardsSet(path, fixtures::distinctCardImages(), QStringLiteral("Abîmé"), someExtras());
    QByteArray bytes = fixtures::fileBytes(path);
    // Footer and trailer have fixed sizes and end the file, so the footer's start is found by
    // counting back from the end, however long the records are.
    const qsizetype footer = bytes.size() - CARDS_SET_TRAILER_SIZE - CARDS_SET_FOOTER_SIZE;
    // XOR with 0x55 flips four bits, so the byte changes whatever its value was and the damage
    // cannot come out as no damage.
    if (damage == QLatin1String("footer"))
        bytes[footer + 16] = char(bytes[footer + 16] ^ 0x55);
    else
        bytes[footer - 5] = char(bytes[footer - 5] ^ 0x55); // in the last record's data
    QVERIFY(fixtures::writeFile(path, bytes));
    // The library reads the damaged file first, and its result is the measure for the window: the
    // same extras kept, and each of its sentences about a loss repeated in one warning. The check
    // that dropped is not empty keeps the loop over the sentences from passing without comparing
    // anything.
    TCardImages images;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    QVERIFY(LoadCardsSet(path, images, name, extras, dropped));
    QVERIFY(!dropped.isEmpty());

    openSet(path);
    QCOMPARE(m_editor->dialogs.messages.size(), 1);
    const Message told = m_editor->dialogs.messages.constFirst();
    QCOMPARE(told.kind, Message::Warning);
    for (const QString &sentence : dropped)
        QVERIFY2(told.text.contains(sentence), qPrintable(told.text));
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Abîmé"));
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        QCOMPARE(rgb(form.slotImages()[slot].image()), fixtures::cardPicture(slot));
    QVERIFY(form.slotExtras() == extras);
    // Works in both directions: the word must be there when a record was hit and must be gone when
    // the footer was.
    QCOMPARE(form.slotExtras().Words[2] == QStringLiteral("chat"), wordsKept);
    QVERIFY(m_editor->fileMenuOffersSave());
}

void TestEditorExtras::saveRemarks_data()
{
    // An empty list of remarks means that saving goes straight to the success message.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("remarks");

    QTest::newRow("no extras") << "" << QStringList();
    QTest::newRow("a second face like its first face")
        << "same face" << QStringList("La seconde face de Carte 3 est la même image que sa première face.");
    // Words are compared without regard to case: "chat" on Carte 2 and "Chat" on Carte 6 count as
    // the same, and the remark quotes the later card's spelling.
    QTest::newRow("one word on two values")
        << "same word"
        << QStringList("Carte 2 et Carte 6 portent le même mot, « Chat » : un joueur qui se fie aux mots ne les "
                       "distinguerait pas.");
    QTest::newRow("a second face's word on another value")
        << "second word"
        << QStringList("Carte 2, seconde face et Carte 7 portent le même mot, « cat » : un joueur qui se fie aux "
                       "mots ne les distinguerait pas.");
    // "chat" and "Chat" on the two faces of Carte 2 belong to one value, so no player could
    // confuse two values by them.
    QTest::newRow("the two faces of a value share their word") << "pair word" << QStringList();
}

// Told before the file is chosen, and saved all the same.
void TestEditorExtras::saveRemarks()
{
    QFETCH(QString, change);
    QFETCH(QStringList, remarks);
    const TCardImages images = fixtures::distinctCardImages();
    TCardSetExtras extras;
    if (change == QLatin1String("same face")) {
        extras.SecondFaces[3] = images[3];
    } else if (change == QLatin1String("same word")) {
        extras.Words[2] = QStringLiteral("chat");
        extras.Words[6] = QStringLiteral("Chat");
    } else if (change == QLatin1String("second word")) {
        // Seed 60 lies outside the seeds 0 to 9 of the first faces, so the second face resembles
        // none of them and the words alone can cause a remark.
        extras.SecondFaces[2].assignPixels(fixtures::cardPicture(60));
        extras.SecondWords[2] = QStringLiteral("cat");
        extras.Words[7] = QStringLiteral("cat");
    } else if (change == QLatin1String("pair word")) {
        extras.SecondFaces[2].assignPixels(fixtures::cardPicture(60));
        extras.Words[2] = QStringLiteral("chat");
        extras.SecondWords[2] = QStringLiteral("Chat");
    }
    const QString original = m_dir->filePath(QStringLiteral("set.zdk"));
    // The library writes the set without going through the window's checks, which gives both the
    // file to open and the bytes that the window's own save must reproduce.
    SaveCardsSet(original, images, QStringLiteral("Set"), extras);
    openSet(original);

    const QString saved = m_dir->filePath(QStringLiteral("saved.zdk"));
    saveSet(saved);
    // The list keeps the order in which messages appeared, so the warning has to come before the
    // success. It is built once for all remarks, one to a line, and is absent when there are none.
    QList<Message> expected;
    if (!remarks.isEmpty())
        expected << Message{Message::Warning,
                            QStringLiteral("À vérifier avant d'enregistrer :\n\n%1\n\nVous pouvez enregistrer le set tel "
                                           "quel, ou annuler pour le corriger.")
                                .arg(remarks.join(QLatin1Char('\n')))};
    expected << Message{Message::Information, QStringLiteral("Sauvegarde reussie.")};
    QCOMPARE(m_editor->dialogs.messages, expected);
    QCOMPARE(fixtures::fileBytes(saved), fixtures::fileBytes(original));
}

// "Nouveau" forgets the extras with the pictures: a set made afterwards is
// a classic set again, byte for byte.
void TestEditorExtras::newSetClearsExtras()
{
    deckwright::TForm1 &form = m_editor->form();
    const QString path = m_dir->filePath(QStringLiteral("paires.zdk"));
    SaveCardsSet(path, fixtures::distinctCardImages(), QStringLiteral("Paires"), someExtras());
    openSet(path);
    m_editor->chooseFromMenu(form.newSetAction());
    QVERIFY(form.slotExtras().isEmpty());
    // Labels, tooltips, badges and descriptions are each checked, because extras could be gone
    // from the data and still linger in one of the places that show them.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        QCOMPARE(form.slotLabel(slot)->text(), cardSlotCaption(slot));
        QVERIFY(form.slotLabel(slot)->toolTip().isEmpty());
        QVERIFY(!form.secondFaceBadges()[slot]->isVisible());
        QCOMPARE(accessibleDescription(form.slotViews()[slot]), QStringLiteral("vide"));
    }

    // No name is typed after "Nouveau", yet the expected file below carries "Paires": the name box
    // keeps its text when the pictures and extras are cleared.
    fillSlots();
    const QString saved = m_dir->filePath(QStringLiteral("classique.zdk"));
    saveSet(saved);
    const QString classic = m_dir->filePath(QStringLiteral("attendu.zdk"));
    // Called without extras, the library writes the classic layout, so equal bytes mean that the
    // window adds no extension for a set that has none.
    SaveCardsSet(classic, form.slotImages(), QStringLiteral("Paires"));
    QCOMPARE(fixtures::fileBytes(saved), fixtures::fileBytes(classic));
}

// A set made with second faces and words is still, to a reader that knows
// only the classic layout, the back, the nine faces and the name.
void TestEditorExtras::classicReaderReadsEditorsSet()
{
    deckwright::TForm1 &form = m_editor->form();
    m_editor->clickSlot(0, picture(75));
    writePicture(m_dir->path(), QStringLiteral("chien.png"), 2);
    m_editor->dialogs.drivers << accept;
    // Nine pairs fill all nine values with second faces and words, and together with the back
    // picture this makes a complete set with as much added to it as the list can bring.
    form.fillFromList(writeList("chat;cat\nchien.png;chien\ncheval;horse\nun;one\ndeux;two\ntrois;three\n"
                                "quatre;four\ncinq;five\nsix;six\n"));
    m_editor->dialogs.drivers << [](QDialog &dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, "word"), QStringLiteral("dos"));
        accept(dialog);
    };
    form.nameCard(0);
    m_editor->typeName(QStringLiteral("Vocabulaire"));
    const QString path = m_dir->filePath(QStringLiteral("vocabulaire.zdk"));
    saveSet(path);
    // Only the last message is compared, so a remark before saving would not matter here. The
    // parentheses around the Message keep its comma from splitting the macro's arguments.
    QCOMPARE(m_editor->dialogs.messages.constLast(), (Message{Message::Information, QStringLiteral("Sauvegarde reussie.")}));

    // This reader gets nothing but the file's bytes, so it cannot lean on what the editor still
    // has in memory.
    const std::optional<classic::ClassicSet> read = classic::readClassicSet(fixtures::fileBytes(path));
    QVERIFY(read);
    QCOMPARE(read->name, QByteArray("Vocabulaire"));
    // The classic part must hold the pictures as the window shows them. The seed colours checked
    // next tie two of them to their files, so two equally wrong sets of pictures would not pass.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        QCOMPARE(rgb(read->pictures[slot]), rgb(form.slotImages()[slot].image()));
    QVERIFY(showsColour(read->pictures[0], fixtures::seedColour(75)));
    QVERIFY(showsColour(read->pictures[2], fixtures::seedColour(2), 3));

    TCardImages images;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    // The same file is read once more with the extended loader, to show that the second faces and
    // words really are in it and that the classic reader passed over them rather than finding them
    // absent.
    QVERIFY(LoadCardsSet(path, images, name, extras, dropped));
    QVERIFY(dropped.isEmpty());
    QVERIFY(extras == form.slotExtras());
    QVERIFY(extras.hasSecondFaces());
    QCOMPARE(extras.Words[0], QStringLiteral("dos"));
}

// Since the widgets headers are included, this main creates a QApplication, which the window and
// its menus need. The moc file is included last because the class is declared in this source file
// and must be known before its generated code.
QTEST_MAIN(TestEditorExtras)
#include "tst_editorextras.moc"
