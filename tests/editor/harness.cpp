/*
 * Plays the user for the editor tests: it answers the window's dialogs from queues, sends mouse
 * and key events, and reads back what the window holds and paints. A test queues an answer in
 * FakeDialogs first and then sends the event, because the dialog asks for its answer while that
 * event is being handled. An answer missing from a queue gives a warning and counts as a refusal;
 * one left over fails the test in finishEditor. The picture writers at the end make input files
 * whose colours showsColour can recognise.
 */
#include "harness.h"

#include "slotpicture.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

// QCOMPARE finds this overload through the argument's type and prints its text when two messages
// differ. QTest frees the returned string.
char *toString(const Message &message)
{
    // Indexed by Message::Kind, so the order must follow the enum.
    static const char *const kinds[] = {"warning", "information", "error", "question"};
    return QTest::toString(QStringLiteral("%1: %2").arg(QLatin1String(kinds[message.kind]), message.text));
}

void compareMessage(const Message &message, int kind, const QString &text)
{
    QCOMPARE(int(message.kind), kind);
    if (!text.isEmpty())
        QCOMPARE(message.text, text);
    else
        QVERIFY(!message.text.isEmpty());
}

QString FakeDialogs::chooseFile(QWidget *, FileDialogState &state)
{
    // Copied before lastFile is changed below, so the record shows the state the window passed in.
    asked.append(state);
    // Runs before the queue is looked at, so the hook may itself still add the answer.
    if (whileOpen)
        whileOpen();
    if (answers.isEmpty()) {
        qWarning("a file dialog ran that the test did not expect");
        return {};
    }
    const QString file = answers.takeFirst();
    // A cancel leaves the last file as it was.
    if (!file.isEmpty())
        state.lastFile = file;
    return file;
}

bool FakeDialogs::question(QWidget *, const QString &text)
{
    messages.append({Message::Question, text});
    if (replies.isEmpty()) {
        qWarning("a question came that the test did not expect");
        return false;
    }
    return replies.takeFirst();
}

QStringList FakeDialogs::chooseFiles(QWidget *, FileDialogState &state)
{
    asked.append(state);
    if (fileLists.isEmpty()) {
        qWarning("a file dialog ran that the test did not expect");
        return {};
    }
    const QStringList files = fileLists.takeFirst();
    // Of several files, the first is the one remembered.
    if (!files.isEmpty())
        state.lastFile = files.constFirst();
    return files;
}

QColor FakeDialogs::chooseColour(QWidget *, const QColor &, const QString &)
{
    if (colours.isEmpty()) {
        qWarning("a colour dialog ran that the test did not expect");
        return {};
    }
    return colours.takeFirst();
}

bool FakeDialogs::runDialog(QDialog &dialog)
{
    dialogsRun.append(dialog.windowTitle());
    if (drivers.isEmpty()) {
        qWarning("a dialog ran that the test did not expect: %s", qPrintable(dialog.windowTitle()));
        return false;
    }
    const std::function<void(QDialog &)> driver = drivers.takeFirst();
    // Starting from Rejected means that a driver which never accepts the dialog counts as a
    // cancel.
    dialog.setResult(QDialog::Rejected);
    // show() returns at once, unlike exec(), so the driver can work the dialog from here. It needs
    // an exposed and active window for its key events and focus.
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        qWarning("the dialog was never exposed");
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        qWarning("the dialog was never activated");
    driver(dialog);
    dialog.hide();
    // As the window system does when a modal dialog closes.
    if (QWidget *owner = dialog.parentWidget()) {
        owner->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(owner->window()))
            qWarning("the dialog's window was never activated again");
    }
    return dialog.result() == QDialog::Accepted;
}

std::unique_ptr<Progress> FakeDialogs::progress(QWidget *, const QString &label)
{
    struct Counting final : Progress {
        explicit Counting(FakeDialogs &owner)
            : dialogs(owner)
        {
        }
        // Returns false at one step only: with cancelAtStep 3 the answers are true, true, false.
        // The count starts at 1, so the default 0 cancels nothing. It is kept in FakeDialogs and
        // runs on from one progress object to the next.
        bool advance(int, int) override { return ++dialogs.progressSteps != dialogs.cancelAtStep; }
        FakeDialogs &dialogs;
    };
    progressLabels.append(label);
    return std::make_unique<Counting>(*this);
}

// The form is given `dialogs`, which the class declares before m_form, so it is built first and
// destroyed last.
EditorHarness::EditorHarness()
    : m_form(std::make_unique<deckwright::TForm1>(dialogs))
{
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("the editor window was never exposed");
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("the editor window was never activated");
}

EditorHarness::~EditorHarness() = default;

void EditorHarness::clickSlot(int slot, const QString &file)
{
    // Queued before the click, which opens the dialog and returns only when that has been
    // answered.
    dialogs.answers << file;
    QTest::mouseClick(m_form->slotViews()[slot], Qt::LeftButton);
}

bool EditorHarness::fileMenuOffersSave()
{
    QMenuBar *bar = m_form->menuBar();
    QMenu *menu = m_form->fileMenu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    const bool offered = menu->isVisible() && m_form->saveSetAction()->isEnabled();
    menu->hide();
    return offered;
}

void EditorHarness::chooseFromMenu(QAction *action, const QString &file)
{
    QMenuBar *bar = m_form->menuBar();
    QMenu *menu = m_form->fileMenu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // A null `file` queues nothing, for items that ask for no file. To cancel a dialog, pass a
    // string that is empty but not null.
    if (!file.isNull())
        dialogs.answers << file;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    menu->hide();
}

void EditorHarness::typeName(const QString &text)
{
    QLineEdit *box = m_form->nameBox();
    box->setFocus();
    // Clears the old name first, so an empty `text` leaves the box empty.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // One key event per character as a keyboard sends it, a pair of
    // surrogates together.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For a letter followed by U+1F600 the size is 3: the first event sends one unit, the
        // second sends two, and i skips the low surrogate.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

void EditorHarness::press(int key, Qt::KeyboardModifiers modifiers)
{
    // With no focus widget the key goes to the window itself.
    QWidget *target = focused() ? focused() : m_form.get();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

QImage EditorHarness::shown(int slot)
{
    return m_form->slotViews()[slot]->grab().toImage();
}

WindowState EditorHarness::state()
{
    WindowState s;
    s.name = m_form->nameBox()->text();
    s.filled = m_form->slotFilled();
    // Keeps both the stored picture and the painted pixels, so a change in either makes two states
    // differ.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        s.pictures[slot] = m_form->slotImages()[slot].image();
        s.shown[slot] = shown(slot);
    }
    return s;
}

QString writePicture(const QDir &dir, const QString &fileName, int seed, QSize size, const char *format)
{
    const QString path = dir.filePath(fileName);
    // A null `format` lets Qt choose by the file's suffix. A failed write only warns, and the path
    // is returned all the same.
    if (!fixtures::cardPicture(seed, size).save(path, format, 100))
        qWarning("could not write the picture %s", qPrintable(path));
    return path;
}

QString writePhoto(const QDir &dir, const QString &fileName, QSize size, const char *format)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    // The right and lower quarters take the remainder, so odd sizes are fully covered: a width of
    // 321 splits into 160 and 161.
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, photoTopLeft);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, photoTopRight);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, photoBottomLeft);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, photoBottomRight);
    // At 320 x 200 the side is 40, and the square covers x 140 to 179 and y 80 to 119.
    const int side = std::min(size.width(), size.height()) / 5;
    painter.fillRect(halfWidth - side / 2, halfHeight - side / 2, side, side, Qt::white);
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = dir.filePath(fileName);
    if (!photo.save(path, format, 95))
        qWarning("could not write the photo %s", qPrintable(path));
    return path;
}

bool showsColour(const QImage &image, const QColor &colour, int tolerance)
{
    if (image.isNull())
        return false;
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const QPoint points[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}, {right / 2, bottom / 2}};
    for (QPoint p : points) {
        if (!fixtures::sameColour(image.pixel(p), colour, tolerance))
            return false;
    }
    return true;
}

// The data folder is set before the window exists, so the window starts with it. A failed QVERIFY
// returns from this function only and leaves m_editor null, which the caller has to check.
void EditorFixture::startEditor(const std::function<void()> &beforeWindow)
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    if (beforeWindow)
        beforeWindow();
    m_editor = std::make_unique<EditorHarness>();
}

void EditorFixture::finishEditor()
{
    // There is no window to examine when startEditor failed.
    if (m_editor) {
        const FakeDialogs &d = m_editor->dialogs;
        QVERIFY2(d.answers.isEmpty() && d.fileLists.isEmpty() && d.colours.isEmpty() && d.drivers.isEmpty(),
                 "a dialog answer was never asked for");
        QVERIFY2(d.replies.isEmpty(), "a question's reply was never asked for");
    }
    // The window goes before the folder that holds its data.
    m_editor.reset();
    m_dir.reset();
}
