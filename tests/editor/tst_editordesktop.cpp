/*
 * Drives the card-set editor the way a desktop user would and checks what the window shows and
 * says. The fixture starts an editor before each data row and ends it after; m_editor and m_dir
 * carry the window and its scratch folder through the row. Tests act by keys, clicks, menu
 * commands, drops or a parsed command line. They then read back the slots, the name box and the
 * dialogs' record of file requests and messages. Refusals are judged by comparing a window state
 * taken before the action with the one after it. The last two tests build real QFileDialog objects
 * from a recorded request.
 */
#include "cardsetbytes.h"
#include "commandline.h"
#include "filedialoginsides.h"
#include "frenchqt.h"
#include "harness.h"
#include "setfolders.h"
#include "slotpicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <cstdio>
#include <unistd.h>

// Where the editor meets the desktop: files dropped or pasted, a set named
// on the command line, the file dialogs as Qt shows them, and the folder a
// first save starts in.
class TestEditorDesktop : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, then init and cleanup around each data row, and runs cleanup
    // even when a row has failed. Rows can therefore leave the window in any state.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs these by name: the _data slot fills a table once, then its partner runs once
    // per row, fetching columns by the names they were added under. The table is filled before
    // init, so it can't hold paths in the row's scratch folder.
    void pictureDroppedOrPastedOnSlot_data();
    void pictureDroppedOrPastedOnSlot();
    void pasteOffersOneFile_data();
    void pasteOffersOneFile();
    void cardsSetDroppedOnWindow_data();
    void cardsSetDroppedOnWindow();
    void commandLineAnswers_data();
    void commandLineAnswers();
    void commandLineOpensAsOuvrir_data();
    void commandLineOpensAsOuvrir();
    void commandLineSaysWhatIsWrong_data();
    void commandLineSaysWhatIsWrong();
    void commandLineOpensExactBytes_data();
    void commandLineOpensExactBytes();
    void setLeavingSlotsEmptyIsNotSaveable_data();
    void setLeavingSlotsEmptyIsNotSaveable();
    void focusReturnsToSlotAfterItsDialog_data();
    void focusReturnsToSlotAfterItsDialog();
    void firstSaveStartsInUserFolder();
    void firstSaveOffersSetName_data();
    void firstSaveOffersSetName();
    void firstSaveSaysWhyUserFolderIsMissing_data();
    void firstSaveSaysWhyUserFolderIsMissing();
    void fileDialogsShowCaptionsInFrench_data();
    void fileDialogsShowCaptionsInFrench();
    void fileDialogRestoresFilterOfSameCaption();

private:
    // Declared outside the private slots, so Qt Test doesn't take it for a test of its own.
    FileDialogState askedBy(const QString &command);
};

namespace {

const QString sizeWarning = QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.");
// Compared with the window's message as a whole, so it has to match the program's text letter for
// letter, spelling included.
const QString notACardSet = QStringLiteral("Erreur fichier ZDK, format inconnus ou fichier corrompus.");

// The data is allocated without a parent, so the caller must give it an owner: the clipboard takes
// it over in setMimeData, while dropOn keeps it in a unique_ptr.
QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A drag that enters `target` and is dropped there, as a file manager sends
// it; whether the target took the drag and the drop. The work a drop starts
// runs once the drop is over, from the event queue.
struct DropResult {
    // Both start false, and no drop is sent when the drag is refused, so dropped can't be true
    // unless entered is.
    bool entered = false;
    bool dropped = false;
};

// Sends the two events directly instead of starting a drag, which would need a pointer. The drag
// enter has to come first, since Qt hands a drop to the widget that accepted the drag.
DropResult dropOn(QWidget *target, const QString &path)
{
    // The events only borrow this pointer. It stays alive to the end of the function, so it is
    // still there while the posted work runs.
    const std::unique_ptr<QMimeData> data(filesData({path}));
    // The point is in the target's own coordinates, as a widget receives it, so the window itself
    // gets the drag when it is the target.
    const QPoint at = target->rect().center();
    DropResult result;
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // sendEvent returns once the event has been handled, so the answer can be read straight away.
    result.entered = enter.isAccepted();
    if (result.entered) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        result.dropped = drop.isAccepted();
        // Runs the queued work before returning, so that callers can compare the window and its
        // messages at once. Without it they would look at the window as it was before the file was
        // read.
        QCoreApplication::sendPostedEvents();
    }
    return result;
}

// A set whose last entry names the slot before it again, so that slot 9
// receives no picture of its own.
QString writeSetWithoutLastSlot(const QDir &dir, const QString &fileName, int base)
{
    // Starts from a complete, valid set and alters one entry, so the duplicate is the only thing
    // unusual about the file.
    const QString path = fixtures::writeSet(dir, fileName, QStringLiteral("Neuf"), base);
    QByteArray bytes = fixtures::fileBytes(path);
    const qsizetype lastEntry = crafted::entryPos(bytes, CARD_IMAGE_COUNT - 1);
    const qsizetype entryBefore = crafted::entryPos(bytes, CARD_IMAGE_COUNT - 2);
    // One entry is replaced by another of the same length: the file keeps its size, and the bytes
    // after the entry keep their positions.
    bytes.replace(lastEntry, CARDS_SET_ENTRY_SIZE, bytes.mid(entryBefore, CARDS_SET_ENTRY_SIZE));
    fixtures::writeFile(path, bytes);
    return path;
}

} // namespace

// A failure here stops the whole run, which is wanted: the expected button labels and command-line
// texts are French, and without the translation many rows would fail for a reason unrelated to the
// editor.
void TestEditorDesktop::initTestCase()
{
    QVERIFY2(installFrenchQt(*qApp), "Qt's French translation is not installed");
    // The --version row expects "Deckwright 1.0", which is this name and the version below joined
    // by a space. Changing either means changing that row and the help text's first line.
    QCoreApplication::setApplicationName(QStringLiteral("Deckwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
}

void TestEditorDesktop::init()
{
    // The user's own folders lie in the test's folder, never in the real home.
    startEditor();
}

// The clipboard belongs to the application and outlives the window, so a file copied in one row
// would otherwise still be there for the next.
void TestEditorDesktop::cleanup()
{
    finishEditor();
    QGuiApplication::clipboard()->clear();
}

// Runs one command, cancels its file dialog and returns what the window asked for. A name other
// than "picture" or "open" means save, which needs a complete set in the window first because the
// save action is disabled until then.
FileDialogState TestEditorDesktop::askedBy(const QString &command)
{
    deckwright::TForm1 &form = m_editor->form();
    if (command == QLatin1String("picture"))
        m_editor->clickSlot(0, QString());
    else if (command == QLatin1String("open"))
        m_editor->chooseFromMenu(form.openSetAction(), QString(""));
    else
        m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    // Gives a default state when no dialog was asked for, since constLast must not be called on an
    // empty list.
    return m_editor->dialogs.asked.isEmpty() ? FileDialogState() : m_editor->dialogs.asked.constLast();
}

void TestEditorDesktop::pictureDroppedOrPastedOnSlot_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    // Names the expected outcome. Empty means the picture is taken, "framed" that the framing
    // dialog opens, "error" that an error message is shown. "refused: X" means a warning that
    // contains X.
    QTest::addColumn<QString>("warning");

    const QSize card(cardWidth, cardHeight);
    // Gives both gestures the same six cases, twelve rows in all, so that a drop and a paste can't
    // drift apart.
    for (const bool paste : {false, true}) {
        const char *way = paste ? "pasted" : "dropped";
        QTest::addRow("%s png", way) << paste << "card.png" << card << QString();
        QTest::addRow("%s JPG in capitals", way) << paste << "CARD.JPG" << card << QString();
        // A photo of another size goes to the framing dialog instead of the warning.
        QTest::addRow("%s wrong size", way) << paste << "wide.bmp" << QSize(101, 160) << QStringLiteral("framed");
        // Told in the framing's words, which name every kind either reads.
        QTest::addRow("%s wrong extension", way) << paste << "card.tif" << card << QStringLiteral("refused: WebP");
        QTest::addRow("%s HEIC photo", way) << paste << "IMG_0042.HEIC" << card
                                            << QStringLiteral("refused: heif-convert IMG_0042.HEIC IMG_0042.jpg");
        // Reported by the guard as the error's text.
        QTest::addRow("%s JPEG data named png", way) << paste << "fake.png" << card << QStringLiteral("error");
    }
}

// Into a slot that already holds a picture, which a refusal leaves in place.
void TestEditorDesktop::pictureDroppedOrPastedOnSlot()
{
    QFETCH(bool, paste);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(QString, warning);
    deckwright::TForm1 &form = m_editor->form();
    constexpr int slot = 4;
    // Seed 7 here and seed 33 for the new picture give the two different colours, so a replaced
    // picture can be told from a kept one. This click also accounts for the single file dialog
    // counted further down.
    m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("earlier.png"), 7));
    if (paste) {
        // Ctrl+V goes to whatever has the keyboard focus. The slot is reached by Tab and then
        // confirmed, or the paste could land in another slot.
        for (int tab = 0; tab <= slot; ++tab)
            m_editor->press(Qt::Key_Tab);
        QCOMPARE(m_editor->focused(), form.slotViews()[slot]);
    }
    // Taken after the earlier picture is in place and before the gesture, so an equal state later
    // means that picture is still there.
    const WindowState before = m_editor->state();
    // Asks for PNG data under the .tif and .HEIC names, and for JPEG data under CARD.JPG and
    // fake.png. The other two names, card.png and wide.bmp, pass null and so force no format.
    const char *format = fileName.endsWith(QLatin1String(".tif")) || fileName.endsWith(QLatin1String(".HEIC")) ? "png"
        : fileName.endsWith(QLatin1String(".JPG")) || fileName.startsWith(QLatin1String("fake")) ? "jpeg"
                                                                                                   : nullptr;
    const QString path = writePicture(m_dir->path(), fileName, 33, size, format);

    // Queued before the gesture because the framing dialog opens while the drop or paste is being
    // handled, and something must answer it then. Rejecting it should leave the slot as it was.
    if (warning == QLatin1String("framed"))
        m_editor->dialogs.drivers << [](QDialog &dialog) { dialog.reject(); };
    if (paste) {
        // The clipboard becomes the owner of the data, so nothing deletes it here.
        QGuiApplication::clipboard()->setMimeData(filesData({path}));
        m_editor->press(Qt::Key_V, Qt::ControlModifier);
    } else {
        const DropResult result = dropOn(form.slotViews()[slot], path);
        // Holds for the refused files too: the slot accepts the gesture whatever the picture, and
        // the refusal comes afterwards as a message.
        QVERIFY(result.entered);
        QVERIFY(result.dropped);
    }

    // The one request is from the click that placed the earlier picture. A second would mean that
    // the drop or paste had opened a file dialog.
    QCOMPARE(m_editor->dialogs.asked.size(), 1);
    if (warning.isEmpty()) {
        QVERIFY(m_editor->dialogs.messages.isEmpty());
        QVERIFY(showsColour(form.slotImages()[slot].image(), fixtures::seedColour(33), 6));
        // The line above checks the picture the slot stores, this one what the slot paints. The
        // copied area starts ten pixels in from the left and the top, which leaves the edges there
        // out of the comparison.
        QVERIFY(showsColour(m_editor->shown(slot).copy(10, 10, 80, 140), fixtures::seedColour(33), 6));
    } else if (warning == QLatin1String("framed")) {
        // The title carries the slot's index as it stands, counted from zero: slot 4 is "Carte 4",
        // though it is the fifth.
        QCOMPARE(m_editor->dialogs.dialogsRun, QStringList(QStringLiteral("Cadrer une photo - Carte 4")));
        QVERIFY(m_editor->dialogs.messages.isEmpty());
        QVERIFY(m_editor->state() == before);
    } else if (warning == QLatin1String("error")) {
        QCOMPARE(m_editor->dialogs.messages.size(), 1);
        QCOMPARE(m_editor->dialogs.messages.constFirst().kind, Message::Error);
        // Only the file's name is required here, not the exact wording of the error.
        QVERIFY(m_editor->dialogs.messages.constFirst().text.contains(QLatin1String("fake.png")));
        QVERIFY(m_editor->state() == before);
    } else {
        QCOMPARE(m_editor->dialogs.messages.size(), 1);
        const Message told = m_editor->dialogs.messages.constFirst();
        QCOMPARE(told.kind, Message::Warning);
        // Cuts off the nine characters of "refused: " and looks for the rest in the message, so
        // "refused: WebP" searches for "WebP".
        QVERIFY2(told.text.contains(warning.mid(QStringLiteral("refused: ").size())), qPrintable(told.text));
        QVERIFY(told.text.contains(path));
        QVERIFY(!told.text.contains(QLatin1String("Seulement")));
        QVERIFY(m_editor->dialogs.dialogsRun.isEmpty());
        QVERIFY(m_editor->state() == before);
    }
    // True for each outcome: a taken picture fills the slot, and a refused or cancelled one leaves
    // the earlier picture in it.
    QVERIFY(form.slotFilled()[slot]);
}

void TestEditorDesktop::pasteOffersOneFile_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("refusal"); // empty when the picture is taken; %1 stands for the test's folder

    // A typed null string, so that the rows of accepted contents fit the QString column. The first
    // six rows are taken; the other eight are refused with exactly the message given.
    const QString none;
    QTest::newRow("a file") << "file" << none;
    QTest::newRow("a file list with a comment line") << "commented list" << none;
    QTest::newRow("a path as text") << "path" << none;
    QTest::newRow("a path as text, with its line's end") << "path and newline" << none;
    QTest::newRow("a file's address as text") << "address as text" << none;
    QTest::newRow("a file's address on localhost") << "localhost" << none;
    QTest::newRow("two files") << "two files"
                               << "Rien n'a été collé : le presse-papiers contient 2 fichiers, et une case ne reçoit "
                                  "qu'une image.";
    QTest::newRow("a web address") << "web"
                                   << "Rien n'a été collé : « https://example.org/card.png » n'est pas un fichier de "
                                      "cet ordinateur.";
    QTest::newRow("a web address as text") << "web as text"
                                           << "Rien n'a été collé : « https://example.org/card.png » n'est pas un "
                                              "fichier de cet ordinateur.";
    QTest::newRow("picture data without a file")
        << "image"
        << "Rien n'a été collé : le presse-papiers contient une image, mais pas son fichier. Enregistrez-la en BMP, "
           "JPEG ou PNG, puis copiez le fichier.";
    QTest::newRow("a relative path as text") << "relative path"
                                             << "Rien n'a été collé : le texte du presse-papiers n'est pas le chemin "
                                                "d'un fichier.";
    QTest::newRow("a missing file's path") << "missing"
                                           << "Rien n'a été collé : le fichier « %1/absent.png » n'existe pas.";
    QTest::newRow("a folder") << "folder" << "Rien n'a été collé : « %1 » est un dossier, pas une image.";
    QTest::newRow("nothing") << "nothing" << "Rien n'a été collé : le presse-papiers est vide.";
}

// Ctrl+V on a slot takes the one file the clipboard names, however a
// program copied it, and says why when it names none.
void TestEditorDesktop::pasteOffersOneFile()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, refusal);
    // Written for each row, even those that don't name it, so a refusal can't be due to the
    // picture being absent. The "missing" row names another file for that purpose.
    const QString path = writePicture(m_dir->path(), QStringLiteral("card.png"), 5);
    const QUrl address = QUrl::fromLocalFile(path);
    // Stays empty for the "nothing" row, which matches no branch below. "two files" lists the same
    // address twice and still expects a count of 2, so duplicates aren't merged. "commented list"
    // is written as raw bytes because setUrls has no way to add a comment line.
    auto *data = new QMimeData;
    if (clipboard == QLatin1String("file"))
        data->setUrls({address});
    else if (clipboard == QLatin1String("commented list"))
        data->setData(QStringLiteral("text/uri-list"), "# copié par un gestionnaire de fichiers\r\n" + address.toEncoded() + "\r\n");
    else if (clipboard == QLatin1String("path"))
        data->setText(path);
    else if (clipboard == QLatin1String("path and newline"))
        data->setText(path + QLatin1Char('\n'));
    else if (clipboard == QLatin1String("address as text"))
        data->setText(address.toString());
    else if (clipboard == QLatin1String("localhost"))
        data->setUrls({QUrl(QStringLiteral("file://localhost") + path)});
    else if (clipboard == QLatin1String("two files"))
        data->setUrls({address, address});
    else if (clipboard == QLatin1String("web"))
        data->setUrls({QUrl(QStringLiteral("https://example.org/card.png"))});
    else if (clipboard == QLatin1String("web as text"))
        data->setText(QStringLiteral("https://example.org/card.png"));
    else if (clipboard == QLatin1String("image"))
        data->setImageData(fixtures::cardPicture(5));
    else if (clipboard == QLatin1String("relative path"))
        data->setText(QStringLiteral("card.png"));
    else if (clipboard == QLatin1String("missing"))
        data->setText(m_dir->filePath(QStringLiteral("absent.png")));
    else if (clipboard == QLatin1String("folder"))
        data->setUrls({QUrl::fromLocalFile(m_dir->path())});
    QGuiApplication::clipboard()->setMimeData(data);
    // A single Tab in a new window puts the focus on slot 0, the slot the paste is then checked
    // on.
    m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), m_editor->form().slotViews()[0]);
    const WindowState before = m_editor->state();

    m_editor->press(Qt::Key_V, Qt::ControlModifier);

    // A paste takes the file or says why not; it doesn't fall back on asking for one.
    QVERIFY(m_editor->dialogs.asked.isEmpty());
    if (refusal.isEmpty()) {
        QVERIFY(m_editor->dialogs.messages.isEmpty());
        QVERIFY(showsColour(m_editor->form().slotImages()[0].image(), fixtures::seedColour(5), 6));
        QVERIFY(m_editor->form().slotFilled()[0]);
    } else {
        // The scratch folder isn't known when the table is filled, so the rows carry %1 and its
        // path is put in here.
        refusal.replace(QLatin1String("%1"), m_dir->path());
        // Comparing the whole list also proves that there was just one message and that it was a
        // warning.
        QCOMPARE(m_editor->dialogs.messages, QList<Message>({{Message::Warning, refusal}}));
        QVERIFY(m_editor->state() == before);
    }
}

void TestEditorDesktop::cardsSetDroppedOnWindow_data()
{
    QTest::addColumn<QString>("file");
    // Chooses the target of the drop: slot 2, or the window itself.
    QTest::addColumn<bool>("overSlot");

    QTest::newRow("a set") << "set" << false;
    QTest::newRow("a set over a slot") << "set" << true;
    QTest::newRow("not a card set") << "text" << false;
    QTest::newRow("a set in capitals") << "SET" << false;
    QTest::newRow("five bytes") << "five bytes" << false;
}

// The slot leaves a card-set file to the window, which opens it as
// "Ouvrir un set de cartes" would; a picture is left to the slots. A drag
// goes to the slot under the pointer first and on to the window.
void TestEditorDesktop::cardsSetDroppedOnWindow()
{
    QFETCH(QString, file);
    QFETCH(bool, overSlot);
    deckwright::TForm1 &form = m_editor->form();
    QString path;
    if (file == QLatin1String("text") || file == QLatin1String("five bytes")) {
        path = m_dir->filePath(QStringLiteral("texte.zdk"));
        // Closed at the end of this block, which writes out its buffer, so the drop below finds
        // the complete file.
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The length is given because the bytes contain zeros: without it the array would stop at
        // the first one and hold three bytes instead of five.
        text.write(file == QLatin1String("text") ? QByteArray("Pas un set de cartes.\n").repeated(20)
                                                 : QByteArray("ZDK\0\0", 5));
    } else {
        // Base 50 gives slot n the colour of seed 50 + n, so slot 3 must show seed 53. A picture
        // in the wrong slot is therefore noticed.
        path = fixtures::writeSet(m_dir->path(), file == QLatin1String("SET") ? "JEU.ZDK" : "jeu.zdk",
                                  QStringLiteral("Déposé"), 50);
    }
    const WindowState before = m_editor->state();

    // The cast gives both branches a common type, since a slot and the form are different widget
    // classes.
    const DropResult result = dropOn(overSlot ? static_cast<QWidget *>(form.slotViews()[2]) : &form, path);
    // The damaged files are accepted as well: they are named texte.zdk, and their contents are
    // only judged after the drop.
    QVERIFY(result.entered);
    QVERIFY(result.dropped);

    // The two damaged files end differently. Plain text gets the warning about an unknown format,
    // while the five-byte file gets an error; both leave the window as it was.
    if (file == QLatin1String("text")) {
        QCOMPARE(m_editor->dialogs.messages, QList<Message>({{Message::Warning, notACardSet}}));
        QVERIFY(m_editor->state() == before);
    } else if (file == QLatin1String("five bytes")) {
        QCOMPARE(m_editor->dialogs.messages.size(), 1);
        QCOMPARE(m_editor->dialogs.messages.constFirst().kind, Message::Error);
        QVERIFY(m_editor->state() == before);
    } else {
        QVERIFY(m_editor->dialogs.messages.isEmpty());
        QCOMPARE(form.nameBox()->text(), QStringLiteral("Déposé"));
        for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
            QVERIFY(showsColour(m_editor->shown(slot), fixtures::seedColour(50 + slot)));
        // Saving becomes possible because the set has filled all the slots.
        QVERIFY(form.saveSetAction()->isEnabled());
    }
    QVERIFY(m_editor->dialogs.asked.isEmpty());
    // Checked after each kind of file: a picture over the window itself is turned away at the drag
    // enter, so no drop is ever sent.
    QVERIFY(!dropOn(&form, writePicture(m_dir->path(), QStringLiteral("card.png"), 1)).entered);
}

void TestEditorDesktop::commandLineAnswers_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("answerHolds");
    // The argument as text, kept as it was typed, addresses included.
    QTest::addColumn<QString>("given");
    // The file's name as the bytes the system uses. It is empty when no file was given, and when
    // an address names another computer or isn't a file address.
    QTest::addColumn<QByteArray>("nativePath");

    const QStringList none;
    QTest::newRow("nothing") << QByteArrayList{} << false << 0 << none << QString() << QByteArray();
    QTest::newRow("a set") << QByteArrayList{"Jeu.zdk"} << false << 0 << none << "Jeu.zdk" << QByteArray("Jeu.zdk");
    QTest::newRow("a set's address") << QByteArrayList{"file:///tmp/Mon%20jeu.zdk"} << false << 0 << none
                                     << "file:///tmp/Mon%20jeu.zdk" << QByteArray("/tmp/Mon jeu.zdk");
    QTest::newRow("a set's address on localhost") << QByteArrayList{"file://localhost/tmp/jeu.zdk"} << false << 0
                                                  << none << "file://localhost/tmp/jeu.zdk" << QByteArray("/tmp/jeu.zdk");
    QTest::newRow("a set's address on another computer")
        << QByteArrayList{"file://serveur/tmp/jeu.zdk"} << false << 0 << none << "file://serveur/tmp/jeu.zdk"
        << QByteArray();
    QTest::newRow("a web address") << QByteArrayList{"http://example.org/jeu.zdk"} << false << 0 << none
                                   << "http://example.org/jeu.zdk" << QByteArray();
    // The byte 0xE9 alone isn't valid UTF-8, so the name can't be counted on to survive a trip
    // through QString. That is why the bytes are expected next to the text.
    QTest::newRow("a Latin-1 name") << QByteArrayList{"/tmp/\xe9t\xe9.zdk"} << false << 0 << none
                                    << QFile::decodeName("/tmp/\xe9t\xe9.zdk") << QByteArray("/tmp/\xe9t\xe9.zdk");
    // Percent signs are decoded to raw bytes: %E9 must become the single byte 0xE9, not the two
    // bytes that é takes in UTF-8, which the next row covers.
    QTest::newRow("a Latin-1 name's address") << QByteArrayList{"file:///tmp/%E9t%E9.zdk"} << false << 0 << none
                                              << "file:///tmp/%E9t%E9.zdk" << QByteArray("/tmp/\xe9t\xe9.zdk");
    QTest::newRow("a UTF-8 name's address") << QByteArrayList{"file:///tmp/%C3%A9t%C3%A9.zdk"} << false << 0 << none
                                            << "file:///tmp/%C3%A9t%C3%A9.zdk" << QByteArray("/tmp/\xc3\xa9t\xc3\xa9.zdk");
    // What the QApplication takes for itself once it exists.
    QTest::newRow("Qt's own options") << QByteArrayList{"-platform", "offscreen", "-style=fusion", "-reverse", "Jeu.zdk"}
                                      << false << 0 << none << "Jeu.zdk" << QByteArray("Jeu.zdk");
    // Fragments to be found in the help, not the whole text, so its layout can change without
    // breaking the row.
    const QStringList help{"Deckwright, l'éditeur des sets de cartes de Zelki.", "--version", "fichier",
                           "Le set de cartes (.zdk) à ouvrir au démarrage.", "Afficher cette aide.",
                           "Afficher les informations de version.", "Utilisation"};
    QTest::newRow("--help") << QByteArrayList{"--help"} << true << 0 << help << QString() << QByteArray();
    QTest::newRow("-h") << QByteArrayList{"-h"} << true << 0 << help << QString() << QByteArray();
    QTest::newRow("--version") << QByteArrayList{"--version"} << true << 0 << QStringList{"Deckwright 1.0"}
                               << QString() << QByteArray();
    // Mistakes on the command line are answered with exit code 1, whereas help and version end
    // with 0.
    QTest::newRow("an unknown option") << QByteArrayList{"--couleur"} << true << 1 << QStringList{"couleur"}
                                       << QString() << QByteArray();
    QTest::newRow("two sets") << QByteArrayList{"a.zdk", "b.zdk"} << true << 1
                              << QStringList{"Un seul set de cartes peut être ouvert à la fois."} << QString()
                              << QByteArray();
}

void TestEditorDesktop::commandLineAnswers()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, answered);
    QFETCH(int, exitCode);
    QFETCH(QStringList, answerHolds);
    QFETCH(QString, given);
    QFETCH(QByteArray, nativePath);

    // The program's own name goes first, as in argv. A list without it would lose its first real
    // argument.
    const deckwright::CommandLine line = deckwright::readCommandLine(QByteArrayList{"deckwright"} + arguments);

    QCOMPARE(line.answer.given, answered);
    QCOMPARE(line.answer.exitCode, exitCode);
    QCOMPARE(line.given, given);
    QCOMPARE(line.nativePath, nativePath);
    // Rows without an answer have an empty list here and rest on the comparisons above.
    for (const QString &part : answerHolds)
        QVERIFY2(line.answer.text.contains(part), qPrintable(line.answer.text));
    // Qt's own texts are French too.
    QVERIFY2(!line.answer.text.contains(QLatin1String("Usage")), qPrintable(line.answer.text));
    QVERIFY2(!line.answer.text.contains(QLatin1String("Displays")), qPrintable(line.answer.text));
    QVERIFY2(!line.answer.text.contains(QLatin1String("Unknown")), qPrintable(line.answer.text));
}

void TestEditorDesktop::commandLineOpensAsOuvrir_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("a set") << "set";
    // Both damaged files are included because the menu answers them with messages, and the command
    // line must give the same ones.
    QTest::newRow("not a card set") << "text";
    QTest::newRow("five bytes") << "five bytes";
}

// The same file through the menu in one window and from the command line
// in another: the same window, the same messages.
void TestEditorDesktop::commandLineOpensAsOuvrir()
{
    QFETCH(QString, file);
    const QString path = m_dir->filePath(QStringLiteral("jeu.zdk"));
    if (file == QLatin1String("set")) {
        fixtures::writeSet(m_dir->path(), QStringLiteral("jeu.zdk"), QStringLiteral("Ligne"), 60);
    } else {
        QFile bytes(path);
        QVERIFY(bytes.open(QIODevice::WriteOnly));
        bytes.write(file == QLatin1String("text") ? QByteArray("texte\n").repeated(50) : QByteArray("ZDK\0\0", 5));
    }

    // The menu's result is the reference: the second window, opened from the command line, is
    // compared with this one and not with fixed texts.
    m_editor->chooseFromMenu(m_editor->form().openSetAction(), path);
    EditorHarness fromLine;
    const deckwright::CommandLine line = deckwright::readCommandLine({"deckwright", QFile::encodeName(path)});
    // An answered command line would mean that the program prints something and ends, without a
    // set to open.
    QVERIFY(!line.answer.given);
    deckwright::openGivenSet(fromLine.form(), fromLine.dialogs, line);

    QCOMPARE(fromLine.dialogs.messages, m_editor->dialogs.messages);
    QVERIFY(fromLine.state() == m_editor->state());
    // The file is already named, so opening it must not ask for one.
    QVERIFY(fromLine.dialogs.asked.isEmpty());
    // Keeps the comparison of messages from passing on two empty lists: the damaged files must
    // have produced at least one message, the good set none.
    QCOMPARE(m_editor->dialogs.messages.isEmpty(), file == QLatin1String("set"));
    if (file == QLatin1String("set"))
        QCOMPARE(fromLine.form().nameBox()->text(), QStringLiteral("Ligne"));
}

void TestEditorDesktop::commandLineSaysWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QString>("message");

    QTest::newRow("a missing file") << QByteArray("absent.zdk") << "Le fichier « %1/absent.zdk » n'existe pas.";
    QTest::newRow("a missing folder on the way") << QByteArray("rien/jeu.zdk")
                                                  << "Le fichier « %1/rien/jeu.zdk » n'existe pas.";
    // Ends in .zdk like a set, so the name alone doesn't give it away as a folder.
    QTest::newRow("a folder") << QByteArray("dossier.zdk") << "« %1/dossier.zdk » est un dossier, pas un set de cartes.";
    QTest::newRow("a web address") << QByteArray("http://example.org/jeu.zdk")
                                   << "« http://example.org/jeu.zdk » n'est pas un fichier de cet ordinateur : "
                                      "Deckwright n'ouvre que des fichiers.";
}

// A name that leads nowhere is told as such, by its name, and changes nothing.
void TestEditorDesktop::commandLineSaysWhatIsWrong()
{
    QFETCH(QByteArray, argument);
    QFETCH(QString, message);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dossier.zdk")));
    // Names without a colon are placed in the scratch folder. The web address has one and is
    // passed on untouched.
    if (!argument.contains(':'))
        argument = QFile::encodeName(m_dir->path()) + '/' + argument;
    const WindowState before = m_editor->state();

    deckwright::openGivenSet(m_editor->form(), m_editor->dialogs,
                             deckwright::readCommandLine({"deckwright", argument}));

    // Puts the real folder into the expected text, which can only be done once the row is running.
    message.replace(QLatin1String("%1"), m_dir->path());
    QCOMPARE(m_editor->dialogs.messages, QList<Message>({{Message::Warning, message}}));
    QVERIFY(m_editor->state() == before);
}

void TestEditorDesktop::commandLineOpensExactBytes_data()
{
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<bool>("asAddress");

    QTest::newRow("Latin-1 name") << QByteArray("\xe9t\xe9.zdk") << false;
    QTest::newRow("Latin-1 name's address") << QByteArray("\xe9t\xe9.zdk") << true;
    QTest::newRow("UTF-8 name's address") << QByteArray("\xc3\xa9t\xc3\xa9.zdk") << true;
    // The part before the colon could be read as an address's scheme, yet the argument has to open
    // the file of that name in the working folder.
    QTest::newRow("name like an address") << QByteArray("notes:jeu.zdk") << false;
}

// The name as the folder holds it, whatever its encoding, as the game's scan
// reads such names; a name given as it stands is relative to the working folder.
void TestEditorDesktop::commandLineOpensExactBytes()
{
    QFETCH(QByteArray, fileName);
    QFETCH(bool, asAddress);
    // Written under a plain ASCII name first, as the fixture takes a QString, which can't be
    // relied on to carry the Latin-1 bytes.
    const QString set = fixtures::writeSet(m_dir->path(), QStringLiteral("plain.zdk"), QStringLiteral("Octets"), 30);
    const QByteArray path = QFile::encodeName(m_dir->path()) + '/' + fileName;
    // The system call takes the bytes as they are, without Qt's conversion of file names.
    QVERIFY(::rename(QFile::encodeName(set).constData(), path.constData()) == 0);
    // The slashes are left as they are so that the path keeps its parts; a name of bytes E9 74 E9
    // becomes %E9t%E9. Without an address the bare name is given, which tests the working folder
    // as well.
    const QByteArray argument = asAddress ? "file://" + path.toPercentEncoding("/") : fileName;
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the checks, where a failure would leave the function early.
    const QDir working = QDir::current();
    QDir::setCurrent(m_dir->path());

    const deckwright::CommandLine line = deckwright::readCommandLine({"deckwright", argument});
    deckwright::openGivenSet(m_editor->form(), m_editor->dialogs, line);
    QDir::setCurrent(working.path());
    // The scratch folder is removed by names read as UTF-8, which this one may not be.
    ::unlink(path.constData());

    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QCOMPARE(m_editor->form().nameBox()->text(), QStringLiteral("Octets"));
    QVERIFY(m_editor->form().saveSetAction()->isEnabled());
}

void TestEditorDesktop::setLeavingSlotsEmptyIsNotSaveable_data()
{
    QTest::addColumn<bool>("fullSetBefore");

    // In an empty window the last slot has nothing to fall back on, so the set stays incomplete;
    // over a full set the earlier picture completes it.
    QTest::newRow("into a new set") << false;
    QTest::newRow("over a full set") << true;
}

// A slot counts as filled only when it holds a picture: one that the file
// leaves empty stays empty, one that held a picture keeps it.
void TestEditorDesktop::setLeavingSlotsEmptyIsNotSaveable()
{
    QFETCH(bool, fullSetBefore);
    deckwright::TForm1 &form = m_editor->form();
    if (fullSetBefore)
        m_editor->chooseFromMenu(form.openSetAction(),
                                 fixtures::writeSet(m_dir->path(), QStringLiteral("plein.zdk"), QStringLiteral("Plein"), 10));

    // Opened without a message in both rows: a file that leaves a slot empty is still a valid set.
    m_editor->chooseFromMenu(form.openSetAction(), writeSetWithoutLastSlot(m_dir->path(), QStringLiteral("neuf.zdk"), 70));

    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Neuf"));
    // Stops before the last slot. Slots 0 to 8 must show seeds 70 to 78, whatever was there
    // before.
    for (int slot = 0; slot < CARD_IMAGE_COUNT - 1; ++slot)
        QVERIFY(showsColour(m_editor->shown(slot), fixtures::seedColour(70 + slot)));
    const int last = CARD_IMAGE_COUNT - 1;
    // With a full set before, slot 9 keeps seed 19 from plein.zdk (10 + 9). Otherwise it holds no
    // picture and shows the window's background colour.
    QCOMPARE(form.slotFilled()[last], fullSetBefore);
    QCOMPARE(form.slotImages()[last].isEmpty(), !fullSetBefore);
    if (fullSetBefore)
        QVERIFY(showsColour(m_editor->shown(last), fixtures::seedColour(10 + last)));
    else
        QVERIFY(showsColour(m_editor->shown(last), form.palette().color(QPalette::Window)));
    QCOMPARE(form.saveSetAction()->isEnabled(), fullSetBefore);
    // Looks at the File menu as well as at the action, so the user is offered just what the action
    // allows.
    QCOMPARE(m_editor->fileMenuOffersSave(), fullSetBefore);
}

void TestEditorDesktop::focusReturnsToSlotAfterItsDialog_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("answer");

    // Crosses three ways of opening the dialog with three ways of ending it, nine rows in all.
    for (const char *opener : {"keyboard", "click", "click, nothing focused"}) {
        QTest::addRow("%s, picture taken", opener) << opener << "card.png";
        QTest::addRow("%s, picture refused", opener) << opener << "wide.png";
        QTest::addRow("%s, dialog cancelled", opener) << opener << "";
    }
}

// Even when the window manager left the window without a focused widget
// while the dialog was open: the keyboard is back on the slot that opened
// it from the keyboard; a click leaves the focus where it was, on the slot
// when it was nowhere.
void TestEditorDesktop::focusReturnsToSlotAfterItsDialog()
{
    QFETCH(QString, opener);
    QFETCH(QString, answer);
    constexpr int slot = 3;
    deckwright::SlotPicture *view = m_editor->form().slotViews()[slot];
    writePicture(m_dir->path(), QStringLiteral("card.png"), 8);
    // 120 pixels wide, so it is refused with one message when it is chosen in the file dialog.
    writePicture(m_dir->path(), QStringLiteral("wide.png"), 8, QSize(120, 160));
    QLineEdit *nameBox = m_editor->form().nameBox();
    // Gives the focus a known starting place: the Tab count below is taken from here, and it is
    // where a plain click must leave the focus.
    nameBox->setFocus();
    // Plays the part of the window manager by clearing the focus while the dialog is open. The
    // test for null matters in the row where nothing had the focus to begin with.
    m_editor->dialogs.whileOpen = [] {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    };
    // An empty answer stays empty and cancels the dialog; joined to the folder it would have named
    // the folder itself.
    const QString file = answer.isEmpty() ? answer : m_dir->filePath(answer);

    if (opener == QLatin1String("keyboard")) {
        // Four presses for slot 3, because the first Tab from the name box lands on slot 0.
        for (int tab = 0; tab <= slot; ++tab)
            m_editor->press(Qt::Key_Tab);
        QCOMPARE(m_editor->focused(), view);
        // Queued before the key press, since the dialog takes its answer as soon as Space opens
        // it.
        m_editor->dialogs.answers << file;
        m_editor->press(Qt::Key_Space);
    } else {
        // Applies to "click, nothing focused" only; the plain click keeps the focus on the name
        // box.
        if (opener != QLatin1String("click"))
            nameBox->clearFocus();
        m_editor->clickSlot(slot, file);
    }

    QCOMPARE(m_editor->dialogs.asked.size(), 1);
    QCOMPARE(m_editor->dialogs.messages.size(), answer == QLatin1String("wide.png") ? 1 : 0);
    // The name box is expected for the plain click alone. The keyboard and the click without a
    // focus both end on the slot.
    QCOMPARE(m_editor->focused(), opener == QLatin1String("click") ? static_cast<QWidget *>(nameBox) : view);
}

void TestEditorDesktop::firstSaveStartsInUserFolder()
{
    deckwright::TForm1 &form = m_editor->form();
    const QString folder = userSetsPath();
    // Checked before anything is saved: the test creates this folder and writes a set in it, which
    // must not happen in the real home.
    QVERIFY2(folder.startsWith(m_dir->path()), qPrintable(folder));
    // The folder has to be absent at first, or its presence later would not show that the save
    // command made it.
    QVERIFY(!QDir(folder).exists());
    m_editor->chooseFromMenu(form.openSetAction(),
                             fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));

    // Cancelling is enough: the folder is made before the dialog opens so that the dialog can
    // start in it, not when the file is written.
    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    QCOMPARE(m_editor->dialogs.asked.constLast().startFolder, folder);
    QVERIFY(QDir(folder).exists());

    const QString saved = QDir(folder).filePath(QStringLiteral("Mon jeu.zdk"));
    m_editor->chooseFromMenu(form.saveSetAction(), saved);
    // A third request, after a real save, shows that the chosen file is now the one offered.
    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    QCOMPARE(m_editor->dialogs.asked.constLast().lastFile, saved);
    QVERIFY(QFile::exists(saved));
}

void TestEditorDesktop::firstSaveOffersSetName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offered");

    QTest::newRow("a plain name") << "Animaux de la ferme" << "Animaux de la ferme.zdk";
    // The null name marks the untouched box; the test types the default text for it.
    QTest::newRow("the box untouched") << QString() << "(Nouveau).zdk";
    // Each of / : * ? becomes an underscore while spaces stay, so "Chats/Chiens: 2*3?" gives
    // "Chats_Chiens_ 2_3_" before the suffix is added.
    QTest::newRow("separators and forbidden characters") << "Chats/Chiens: 2*3?" << "Chats_Chiens_ 2_3_.zdk";
    // Leading dots go, and so do the dot and the space at the end: "..Secret. " is offered as
    // "Secret.zdk".
    QTest::newRow("no hidden file, no trailing dot") << "..Secret. " << "Secret.zdk";
    // The suffix is recognised whatever its case, so no second one is added.
    QTest::newRow("already named as a file") << "Jeu.ZDK" << "Jeu.ZDK";
    // Once dots and spaces are stripped nothing remains, and the dialog is given no name instead
    // of a bare ".zdk".
    QTest::newRow("nothing left to offer") << " . " << "";
    QTest::newRow("an empty name") << "" << "";
}

// The first save offers the set's name as the file's, in the user's sets
// folder; a later save starts from the file chosen last, whatever the name.
void TestEditorDesktop::firstSaveOffersSetName()
{
    QFETCH(QString, typed);
    QFETCH(QString, offered);
    deckwright::TForm1 &form = m_editor->form();
    m_editor->chooseFromMenu(form.openSetAction(),
                             fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));
    // Opening the set has put "A" in the box, so the default text must be typed back to stand for
    // a box left alone.
    m_editor->typeName(typed.isNull() ? QStringLiteral("(Nouveau)") : typed);

    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    const FileDialogState first = m_editor->dialogs.asked.constLast();
    QCOMPARE(first.startName, offered);
    QCOMPARE(first.startFolder, userSetsPath());
    // Nothing has been saved yet, so the offered name is what the dialog starts from.
    QVERIFY(first.lastFile.isEmpty());

    const QString saved = QDir(userSetsPath()).filePath(QStringLiteral("Mon jeu.zdk"));
    m_editor->chooseFromMenu(form.saveSetAction(), saved);
    // A different name is typed after the save to show that it no longer counts: the next dialog
    // still starts from "Mon jeu.zdk".
    m_editor->typeName(QStringLiteral("Autre nom"));
    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    QCOMPARE(m_editor->dialogs.asked.constLast().lastFile, saved);
    m_editor->dialogs.messages.clear();
}

void TestEditorDesktop::firstSaveSaysWhyUserFolderIsMissing_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("cause");

    // The cause is the system's reason in French, and it ends up in the middle of the expected
    // sentence.
    QTest::newRow("a file where a folder goes") << "file" << "un élément du chemin n'est pas un dossier";
    QTest::newRow("a read-only home") << "read-only" << "permission refusée";
}

// Told before the dialog opens, with the cause; the dialog still opens.
void TestEditorDesktop::firstSaveSaysWhyUserFolderIsMissing()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, cause);
    // The user's sets folder lies below this one, so spoiling it is enough to keep the sets folder
    // from being created.
    const QString data = m_dir->filePath(QStringLiteral("data"));
    if (obstacle == QLatin1String("file")) {
        fixtures::writeFile(data, "pas un dossier");
    } else {
        // Permissions don't stop root, so the folder would be created and the row would fail for
        // no fault of the editor.
        if (::geteuid() == 0)
            QSKIP("root writes in a read-only folder");
        QVERIFY(QDir().mkpath(data));
        // Reading and entering are allowed but not writing, so a folder can't be made inside. It
        // must come after mkpath, which creates the folder itself.
        QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
    }
    deckwright::TForm1 &form = m_editor->form();
    m_editor->chooseFromMenu(form.openSetAction(),
                             fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));

    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    // Write access is given back before the first check that could leave the function, as the
    // scratch folder's contents can't be deleted without it.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Both values go into one arg call, which fills the places in a single pass: a path containing
    // "%2" would not be taken for the cause's place.
    QCOMPARE(m_editor->dialogs.messages,
             QList<Message>({{Message::Warning, QStringLiteral("Le dossier de vos sets de cartes, « %1 », n'a pas pu "
                                                               "être créé : %2. Enregistré ailleurs, le set "
                                                               "n'apparaîtra pas dans le jeu.")
                                                    .arg(userSetsPath(), cause)}}));
    // One request for opening the set and one for the save, which shows that the warning didn't
    // stop the save dialog.
    QCOMPARE(m_editor->dialogs.asked.size(), 2);
    QVERIFY(m_editor->dialogs.asked.constLast().startFolder.isEmpty());
}

void TestEditorDesktop::fileDialogsShowCaptionsInFrench_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("captions");

    // Each caption as the card-set tools write it, so the two JPEG entries
    // are told apart.
    QTest::newRow("picture") << "picture"
                             << QStringList{"Tous", "Portable Network Graphics (*.png)", "Fichier image JPEG (*.jpg)",
                                            "Fichier image JPEG (*.jpeg)", "Bitmaps (*.bmp)"};
    QTest::newRow("open") << "open" << QStringList{"Fichier Zelki Cards Set"};
    QTest::newRow("save") << "save" << QStringList{"Fichier Zelki Cards Set"};
}

// The real dialog, set up as the window asks, without running it: the
// entries show their captions while their patterns still filter.
void TestEditorDesktop::fileDialogsShowCaptionsInFrench()
{
    QFETCH(QString, command);
    QFETCH(QStringList, captions);
    // Saving is disabled until the slots are filled, so a complete set is opened first. The
    // request that askedBy returns is still the save's, as it takes the last one.
    if (command == QLatin1String("save"))
        m_editor->chooseFromMenu(m_editor->form().openSetAction(),
                                 fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));
    const FileDialogState state = askedBy(command);

    QFileDialog dialog;
    // Applies the recorded request to a dialog that is built here but never run, so its widgets
    // can be read without a user.
    prepareFileDialog(dialog, state);
    const QComboBox *types = FileDialogInsides(dialog).filterEntries();
    QVERIFY(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    QCOMPARE(shown, captions);
    // The captions shown above may leave out patterns, but the dialog must still hold the full
    // filters, which the request keeps in one string separated by ";;".
    QCOMPARE(dialog.nameFilters(), state.filter.split(QStringLiteral(";;")));

    QStringList buttons;
    for (const QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons())
        buttons << button->text();
    // The mnemonic's ampersand may or may not be in the label, so both spellings are accepted.
    QVERIFY2(buttons.contains(QStringLiteral("&Annuler")) || buttons.contains(QStringLiteral("Annuler")),
             qPrintable(buttons.join(QLatin1Char('|'))));
}

// The entry the user chose last, from the keyboard, is the one the next run
// starts with, and it filters by its own patterns.
void TestEditorDesktop::fileDialogRestoresFilterOfSameCaption()
{
    // Kept for the whole loop: each round starts with the filter chosen in the round before, as a
    // user's next dialog would.
    FileDialogState state = askedBy(QStringLiteral("picture"));
    const QStringList filters = state.filter.split(QStringLiteral(";;"));
    // Entries 3 and 2 are the two JPEG ones, .jpeg and .jpg, tried one after the other so that a
    // mix-up between them is noticed. Returning to 0 shows that the first entry can be restored
    // too.
    for (int chosen : {3, 2, 4, 0}) {
        QFileDialog first;
        prepareFileDialog(first, state);
        QComboBox *entries = FileDialogInsides(first).filterEntries();
        QVERIFY(entries);
        // The dialog opens on the previous round's entry, so Home goes back to the first before
        // counting. For 3, three Down presses follow.
        QTest::keyClick(entries, Qt::Key_Home);
        for (int step = 0; step < chosen; ++step)
            QTest::keyClick(entries, Qt::Key_Down);
        // Stores the full filter, patterns included, not merely the caption the list shows.
        state.lastFilter = chosenNameFilter(first);
        QCOMPARE(state.lastFilter, filters.at(chosen));

        // A second dialog, prepared from the stored state alone, stands for the next run.
        QFileDialog next;
        prepareFileDialog(next, state);
        QCOMPARE(FileDialogInsides(next).filterEntries()->currentIndex(), chosen);
        const auto *model = next.findChild<QFileSystemModel *>();
        QVERIFY(model);
        // Takes what follows the last opening bracket and drops the closing one: "(*.jpeg)" gives
        // "*.jpeg". Several patterns are separated by spaces, hence the split below.
        const QString patterns = filters.at(chosen).section(QLatin1Char('('), -1).chopped(1);
        // The file model does the filtering, so its patterns show that the restored entry is in
        // force and not just displayed.
        QCOMPARE(model->nameFilters(), patterns.split(QLatin1Char(' ')));
    }
}

// Creates the application object before the tests run, which initTestCase relies on through qApp.
// The moc file is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestEditorDesktop)
#include "tst_editordesktop.moc"
