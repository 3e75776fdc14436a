/*
 * Drives the editor window by key events and through Qt's accessibility interfaces, then checks
 * focus, slots, dialogs asked for and pixels shown. Each test starts in init() with a new window
 * whose focus is on the name box, and counts its Tab presses from there. Pictures are written on
 * the spot in a colour derived from a seed, so a slot's pixels tell which file it received.
 * Answers go into the dialog queue before the key that needs them, and cleanup() fails a test that
 * leaves one unused. The recorded messages are compared too, so an unexpected warning or question
 * does not pass unnoticed.
 */
#include "harness.h"
#include "slotpicture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using deckwright::SlotPicture;

// The editor without a mouse: Tab reaches the name box and the ten slots in
// reading order, Space or Enter chooses a slot, the menu has access letters
// and shortcuts that follow their items, and a screen reader can tell what
// each slot is and whether it holds a picture.
class TestEditorAccess : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each plain test, so no
    // row sees the slots filled by another.
    void init();
    void cleanup();

    void tabVisitsNameThenSlotsInOrder();
    void keyChoosesFocusedSlot_data();
    void keyChoosesFocusedSlot();
    void setMadeFromKeyboardAlone();
    void shortcutsFollowTheirItems_data();
    void shortcutsFollowTheirItems();
    void accessLettersChooseItems_data();
    void accessLettersChooseItems();
    void focusFrameShownOnlyFromKeyboard();
    void screenReaderNamesSlotsAndNameBox();
    void screenReaderPressChoosesSlot();

private:
    QString picture(int seed, const QString &suffix = QStringLiteral("png"));
    void fillSlots(int count, int base = 0);
};

namespace {

// Returns a marker when the object has no interface, so that the comparison fails with readable
// text instead of following a null pointer.
QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(kind) : QStringLiteral("<no interface>");
}

} // namespace

void TestEditorAccess::init()
{
    startEditor();
    // A failure inside startEditor does not stop this function, so the pointer is checked before
    // it is used.
    QVERIFY(m_editor);
    QCOMPARE(m_editor->focused(), m_editor->form().nameBox());
}

void TestEditorAccess::cleanup()
{
    finishEditor();
}

QString TestEditorAccess::picture(int seed, const QString &suffix)
{
    // Seed 41 with suffix bmp gives 41.bmp. The same seed and suffix write the same file again, so
    // a test that needs distinct pictures must use distinct seeds.
    return writePicture(m_dir->path(), QStringLiteral("%1.%2").arg(seed).arg(suffix), seed);
}

void TestEditorAccess::fillSlots(int count, int base)
{
    // Slot n gets the picture of seed base + n, chosen by a click; each one adds an entry to
    // `dialogs.asked`.
    for (int slot = 0; slot < count; ++slot)
        m_editor->clickSlot(slot, picture(base + slot));
}

void TestEditorAccess::tabVisitsNameThenSlotsInOrder()
{
    deckwright::TForm1 &form = m_editor->form();
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        m_editor->press(Qt::Key_Tab);
        QCOMPARE(m_editor->focused(), form.slotViews()[slot]);
        QCOMPARE(accessibleText(m_editor->focused(), QAccessible::Name), cardSlotCaption(slot));
    }
    // One Tab past the last slot wraps round to the name box, and Backtab wraps the other way.
    m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), form.nameBox());
    m_editor->press(Qt::Key_Backtab);
    QCOMPARE(m_editor->focused(), form.slotViews()[9]);

    // A click chooses a slot without taking the focus from where it was.
    m_editor->press(Qt::Key_Tab);
    // The Tab above has brought the focus back to the name box, so a click that took the focus
    // would show here.
    m_editor->clickSlot(6, picture(6));
    QCOMPARE(m_editor->focused(), form.nameBox());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

void TestEditorAccess::keyChoosesFocusedSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("chooses");

    QTest::newRow("Space on Dos") << 0 << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Return on Carte 4") << 4 << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    // Enter on the keypad arrives with KeypadModifier set, so the slot cannot simply refuse every
    // modifier, though it must refuse Ctrl.
    QTest::newRow("keypad Enter on Carte 9") << 9 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                             << true;
    QTest::newRow("a letter on Carte 2") << 2 << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl+Space on Carte 1") << 1 << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                           << false;
}

void TestEditorAccess::keyChoosesFocusedSlot()
{
    QFETCH(int, slot);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, chooses);
    deckwright::TForm1 &form = m_editor->form();
    // The focus starts on the name box, so slot n takes n + 1 presses: one for Dos, five for Carte
    // 4.
    for (int tab = 0; tab <= slot; ++tab)
        m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), form.slotViews()[slot]);

    // An answer is queued only where a dialog is expected, since an unused one would fail
    // cleanup(). A dialog that opened wrongly is caught by the count of `asked`.
    if (chooses)
        m_editor->dialogs.answers << picture(20 + slot);
    m_editor->press(key, modifiers);

    QCOMPARE(m_editor->dialogs.asked.size(), chooses ? 1 : 0);
    // Checks the other slots too: the key must fill the focused one and leave the rest empty.
    for (int other = 0; other < CARD_IMAGE_COUNT; ++other)
        QCOMPARE(form.slotFilled()[other], chooses && other == slot);
    if (chooses) {
        QVERIFY(m_editor->dialogs.asked.constFirst().picturePreview);
        // Inside the focus frame, which stays on the slot.
        QVERIFY(showsColour(m_editor->shown(slot).copy(10, 10, 80, 140), fixtures::seedColour(20 + slot)));
        QCOMPARE(m_editor->focused(), form.slotViews()[slot]);
    }
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

// The menu is never opened: Ctrl+S must obey the rule that the menu shows.
void TestEditorAccess::setMadeFromKeyboardAlone()
{
    deckwright::TForm1 &form = m_editor->form();
    // Counts each opening of the menu, to show below that the save did not depend on it.
    QSignalSpy menuOpened(form.fileMenu(), &QMenu::aboutToShow);

    // Selects the name the box starts with, so that the typed text replaces it instead of being
    // added to it.
    m_editor->press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(m_editor->focused(), QStringLiteral("Clavier"));
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        m_editor->press(Qt::Key_Tab);
        // Even slots get a PNG and Space, odd slots a BMP and Return, so one pass covers both keys
        // and both formats. Neither format loses pixels, which the exact comparison at the end
        // relies on.
        m_editor->dialogs.answers << picture(40 + slot, slot % 2 ? QStringLiteral("bmp") : QStringLiteral("png"));
        m_editor->press(slot % 2 ? Qt::Key_Return : Qt::Key_Space);
    }
    const QString path = m_dir->filePath(QStringLiteral("clavier.zdk"));
    // The save dialog takes its path from the same queue as the pictures, which is empty again by
    // now.
    m_editor->dialogs.answers << path;
    m_editor->press(Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(menuOpened.count(), 0);
    const Message saved{Message::Information, QStringLiteral("Sauvegarde reussie.")};
    QCOMPARE(m_editor->dialogs.messages, QList<Message>{saved});
    // Reads the saved file back from disk, so the test covers what was written and not just the
    // success message.
    TCardImages loaded;
    QString name;
    QVERIFY(LoadCardsSet(path, loaded, name));
    QCOMPARE(name, QStringLiteral("Clavier"));
    // QImage equality also compares the format, so the loaded picture is converted to RGB32 before
    // it is compared.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        QCOMPARE(loaded[slot].image().convertToFormat(QImage::Format_RGB32), fixtures::cardPicture(40 + slot));
}

void TestEditorAccess::shortcutsFollowTheirItems_data()
{
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<bool>("windowOpen");

    QTest::newRow("Ctrl+S at start") << 0 << "Ctrl+S" << 0 << false << true;
    // Nine of ten slots is the closest case in which saving must still be refused.
    QTest::newRow("Ctrl+S with nine slots") << 9 << "Ctrl+S" << 0 << false << true;
    QTest::newRow("Ctrl+S with ten slots") << 10 << "Ctrl+S" << 1 << true << true;
    // Ctrl+N empties the ten slots, so saving is already disabled when Ctrl+S arrives and no
    // dialog opens.
    QTest::newRow("Ctrl+N then Ctrl+S") << 10 << "Ctrl+N,Ctrl+S" << 0 << false << true;
    QTest::newRow("Ctrl+O") << 0 << "Ctrl+O" << 1 << false << true;
    // Three slots are filled and unsaved, yet the window closes without a question; one would
    // appear in `messages`, which must stay empty.
    QTest::newRow("Ctrl+Q") << 3 << "Ctrl+Q" << 0 << false << false;
}

// Each cancelled dialog counts; a disabled item's shortcut runs nothing.
void TestEditorAccess::shortcutsFollowTheirItems()
{
    QFETCH(int, filled);
    QFETCH(QString, keys);
    QFETCH(int, dialogs);
    QFETCH(bool, saveEnabled);
    QFETCH(bool, windowOpen);
    deckwright::TForm1 &form = m_editor->form();
    fillSlots(filled);
    // Filling the slots has already opened a dialog for each, so only later ones count: with ten
    // slots and one save, 11 - 10 = 1.
    const qsizetype askedBefore = m_editor->dialogs.asked.size();

    // A null string is a cancel. One is queued for each dialog the row expects, so a missing
    // dialog also shows in cleanup().
    for (int i = 0; i < dialogs; ++i)
        m_editor->dialogs.answers << QString();
    // Each part becomes a key sequence of its own, pressed in turn; the pair is not one two-step
    // shortcut.
    for (const QString &key : keys.split(QLatin1Char(','))) {
        const QKeySequence sequence(key);
        m_editor->press(sequence[0].key(), sequence[0].keyboardModifiers());
    }

    QCOMPARE(m_editor->dialogs.asked.size() - askedBefore, dialogs);
    QCOMPARE(form.saveSetAction()->isEnabled(), saveEnabled);
    QCOMPARE(form.isVisible(), windowOpen);
    // These three stay available whatever the slots hold; only saving depends on them.
    for (QAction *always : {form.newSetAction(), form.openSetAction(), form.exitAction()})
        QVERIFY(always->isEnabled());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

void TestEditorAccess::accessLettersChooseItems_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("item");

    // The text includes the ampersand, so a row also fixes which letter is underlined.
    QTest::newRow("N") << int(Qt::Key_N) << "&Nouveau set de cartes";
    QTest::newRow("O") << int(Qt::Key_O) << "&Ouvrir un set de cartes";
    QTest::newRow("S") << int(Qt::Key_S) << "&Sauver le set de cartes";
    QTest::newRow("Q") << int(Qt::Key_Q) << "&Quitter";
}

// Alt+F opens "Fichiers"; the item's letter chooses it.
void TestEditorAccess::accessLettersChooseItems()
{
    QFETCH(int, letter);
    QFETCH(QString, item);
    deckwright::TForm1 &form = m_editor->form();
    // Loads a complete set first, because the S row can choose its item only while saving is
    // enabled.
    m_editor->chooseFromMenu(form.openSetAction(),
                             fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));

    QList<QChar> letters;
    QAction *chosen = nullptr;
    for (QAction *action : form.fileMenu()->actions()) {
        if (action->isSeparator())
            continue;
        // The access letter is the character after the ampersand: "&Quitter" has it at 0 and gives
        // Q.
        const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0, qPrintable(action->text()));
        letters << action->text().at(amp + 1).toUpper();
        if (action->text() == item)
            chosen = action;
    }
    QVERIFY(chosen);
    // A set drops duplicates, so equal sizes mean that no two items share a letter. With a shared
    // one, a key press would not choose an item directly.
    QCOMPARE(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size());
    QSignalSpy triggered(chosen, &QAction::triggered);

    m_editor->press(Qt::Key_F, Qt::AltModifier);
    QVERIFY(form.fileMenu()->isVisible());
    // New and Quit ask for no file, so a cancel is queued only for the other two.
    if (chosen != form.newSetAction() && chosen != form.exitAction())
        m_editor->dialogs.answers << QString();
    // Sent to the open menu directly: press() would send it to the window's focus widget instead.
    QTest::keyClick(form.fileMenu(), Qt::Key(letter));

    // Exactly one: the letter must trigger the item, not merely highlight it, and must not trigger
    // it twice.
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!form.fileMenu()->isVisible());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

// A mouse user sees exactly the window of old; a keyboard user sees which
// slot the focus is on, and the frame goes with the focus.
void TestEditorAccess::focusFrameShownOnlyFromKeyboard()
{
    deckwright::TForm1 &form = m_editor->form();
    QWidget *client = form.centralWidget();
    // Taken before any key is pressed, as the picture that a mouse user must go on seeing.
    const QImage atStart = client->grab().toImage();
    const QImage blankSlot = m_editor->shown(0);

    // The dialog is cancelled, so the slot stays empty and a difference could come only from the
    // click itself.
    m_editor->clickSlot(0, QString());
    QCOMPARE(client->grab().toImage(), atStart);

    m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), form.slotViews()[0]);
    const QImage focusedSlot = m_editor->shown(0);
    QVERIFY2(focusedSlot != blankSlot, "the focused slot looks like any other");
    // Looks at x 20 to 79 and y 40 to 119, inside the frame: an empty slot must keep the window's
    // colour there, so the focus is marked round the edge only.
    QVERIFY(showsColour(focusedSlot.copy(20, 40, 60, 80), form.palette().color(QPalette::Window)));

    m_editor->press(Qt::Key_Tab);
    // The slot left behind must match its first picture exactly, with no trace of the frame.
    QCOMPARE(m_editor->shown(0), blankSlot);
    QVERIFY(m_editor->shown(1) != blankSlot);
}

void TestEditorAccess::screenReaderNamesSlotsAndNameBox()
{
    deckwright::TForm1 &form = m_editor->form();
    const auto *label = form.findChild<QLabel *>(QStringLiteral("Label11"));
    QVERIFY(label);
    // Qt takes the box's accessible name from the label whose buddy it is, so losing the buddy
    // would also lose the name "Nom".
    QCOMPARE(label->buddy(), form.nameBox());
    QCOMPARE(accessibleText(form.nameBox(), QAccessible::Name), QStringLiteral("Nom"));
    QCOMPARE(accessibleText(form.nameBox(), QAccessible::Value), QStringLiteral("(Nouveau)"));

    // Queries the slots afresh at each call, so a description that is not updated after a command
    // is noticed. Comparing the whole list also catches a change in the wrong slot.
    const auto descriptions = [&] {
        QStringList all;
        for (SlotPicture *view : form.slotViews())
            all << accessibleText(view, QAccessible::Description);
        return all;
    };
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        SlotPicture *view = form.slotViews()[slot];
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), cardSlotCaption(slot));
        // The role tells a screen reader that the slot can be pressed, not just looked at.
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(iface->state().focusable);
    }
    QCOMPARE(descriptions(), QStringList(CARD_IMAGE_COUNT, QStringLiteral("vide")));

    m_editor->clickSlot(3, picture(3));
    QStringList expected(CARD_IMAGE_COUNT, QStringLiteral("vide"));
    expected[3] = QStringLiteral("contient une image");
    QCOMPARE(descriptions(), expected);

    // Opening a set fills slots without a click on them, and their descriptions must follow all
    // the same.
    m_editor->chooseFromMenu(form.openSetAction(),
                             fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));
    QCOMPARE(descriptions(), QStringList(CARD_IMAGE_COUNT, QStringLiteral("contient une image")));

    // Called without a file, so nothing is queued: a new set opens no dialog.
    m_editor->chooseFromMenu(form.newSetAction());
    QCOMPARE(descriptions(), QStringList(CARD_IMAGE_COUNT, QStringLiteral("vide")));
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

// What an assistive tool does for its user reaches the same handler as a click.
void TestEditorAccess::screenReaderPressChoosesSlot()
{
    deckwright::TForm1 &form = m_editor->form();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form.slotViews()[7]);
    QVERIFY(iface);
    // Null when the widget offers no actions, so it is checked before the list of names is read.
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    m_editor->dialogs.answers << picture(77);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Delivers events still waiting in the queue, so the checks below also hold if the press is
    // posted rather than run at once.
    QCoreApplication::sendPostedEvents();

    QVERIFY(form.slotFilled()[7]);
    // The colour of seed 77 shows that the queued file reached slot 7, beyond the slot merely
    // being marked as filled.
    QVERIFY(showsColour(m_editor->shown(7), fixtures::seedColour(77)));
    QCOMPARE(accessibleText(form.slotViews()[7], QAccessible::Description), QStringLiteral("contient une image"));
}

// Widgets, focus and accessibility need a full QApplication, which this macro creates.
QTEST_MAIN(TestEditorAccess)
#include "tst_editoraccess.moc"
