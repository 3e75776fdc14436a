#include "cardsetbytes.h"
#include "commandline.h"
#include "frenchqt.h"
#include "harness.h"
#include "setfolders.h"
#include "slotpicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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

// Where the editor meets the desktop: files dropped or pasted, a set named
// on the command line, the file dialogs as Qt shows them, and the folder a
// first save starts in.
class TestEditorDesktop : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureDroppedOrPastedOnSlot_data();
    void pictureDroppedOrPastedOnSlot();
    void pasteTakesOnlyOneFile_data();
    void pasteTakesOnlyOneFile();
    void cardsSetDroppedOnWindow_data();
    void cardsSetDroppedOnWindow();
    void commandLineAnswers_data();
    void commandLineAnswers();
    void commandLineOpensAsOuvrir_data();
    void commandLineOpensAsOuvrir();
    void setLeavingSlotsEmptyIsNotSaveable_data();
    void setLeavingSlotsEmptyIsNotSaveable();
    void firstSaveStartsInUserFolder();
    void fileDialogsShowCaptionsInFrench_data();
    void fileDialogsShowCaptionsInFrench();
    void fileDialogRestoresFilterOfSameCaption();

private:
    FileDialogState askedBy(const QString &command);
};

namespace {

const QString extensionWarning = QStringLiteral("Extention d'image non supporté. Seulement .bmp, .jpg, .jpeg et .png");
const QString sizeWarning = QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.");
const QString notACardSet = QStringLiteral("Erreur fichier ZDK, format inconnus ou fichier corrompus.");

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
    bool entered = false;
    bool dropped = false;
};

DropResult dropOn(QWidget *target, const QString &path)
{
    const std::unique_ptr<QMimeData> data(filesData({path}));
    const QPoint at = target->rect().center();
    DropResult result;
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    if (result.entered) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        result.dropped = drop.isAccepted();
        QCoreApplication::sendPostedEvents();
    }
    return result;
}

// A set whose last entry names the slot before it again, so that slot 9
// receives no picture of its own.
QString writeSetWithoutLastSlot(const QDir &dir, const QString &fileName, int base)
{
    const QString path = fixtures::writeSet(dir, fileName, QStringLiteral("Neuf"), base);
    QByteArray bytes = fixtures::fileBytes(path);
    const qsizetype lastEntry = crafted::entryPos(bytes, CARD_IMAGE_COUNT - 1);
    const qsizetype entryBefore = crafted::entryPos(bytes, CARD_IMAGE_COUNT - 2);
    bytes.replace(lastEntry, CARDS_SET_ENTRY_SIZE, bytes.mid(entryBefore, CARDS_SET_ENTRY_SIZE));
    fixtures::writeFile(path, bytes);
    return path;
}

} // namespace

void TestEditorDesktop::initTestCase()
{
    QVERIFY2(installFrenchQt(*qApp), "Qt's French translation is not installed");
    QCoreApplication::setApplicationName(QStringLiteral("Deckwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
}

void TestEditorDesktop::init()
{
    // The user's own folders lie in the test's folder, never in the real home.
    startEditor();
}

void TestEditorDesktop::cleanup()
{
    finishEditor();
    QGuiApplication::clipboard()->clear();
}

FileDialogState TestEditorDesktop::askedBy(const QString &command)
{
    deckwright::TForm1 &form = m_editor->form();
    if (command == QLatin1String("picture"))
        m_editor->clickSlot(0, QString());
    else if (command == QLatin1String("open"))
        m_editor->chooseFromMenu(form.openSetAction(), QString(""));
    else
        m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    return m_editor->dialogs.asked.isEmpty() ? FileDialogState() : m_editor->dialogs.asked.constLast();
}

void TestEditorDesktop::pictureDroppedOrPastedOnSlot_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("warning");

    const QSize card(cardWidth, cardHeight);
    for (const bool paste : {false, true}) {
        const char *way = paste ? "pasted" : "dropped";
        QTest::addRow("%s png", way) << paste << "card.png" << card << QString();
        QTest::addRow("%s JPG in capitals", way) << paste << "CARD.JPG" << card << QString();
        QTest::addRow("%s wrong size", way) << paste << "wide.bmp" << QSize(101, 160) << sizeWarning;
        QTest::addRow("%s wrong extension", way) << paste << "card.gif" << card << extensionWarning;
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
    m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("earlier.png"), 7));
    if (paste) {
        for (int tab = 0; tab <= slot; ++tab)
            m_editor->press(Qt::Key_Tab);
        QCOMPARE(m_editor->focused(), form.slotViews()[slot]);
    }
    const WindowState before = m_editor->state();
    const char *format = fileName.endsWith(QLatin1String(".gif")) ? "png"
        : fileName.endsWith(QLatin1String(".JPG")) || fileName.startsWith(QLatin1String("fake")) ? "jpeg"
                                                                                                   : nullptr;
    const QString path = writePicture(m_dir->path(), fileName, 33, size, format);

    if (paste) {
        QGuiApplication::clipboard()->setMimeData(filesData({path}));
        m_editor->press(Qt::Key_V, Qt::ControlModifier);
    } else {
        const DropResult result = dropOn(form.slotViews()[slot], path);
        QVERIFY(result.entered);
        QVERIFY(result.dropped);
    }

    QCOMPARE(m_editor->dialogs.asked.size(), 1);
    if (warning.isEmpty()) {
        QVERIFY(m_editor->dialogs.messages.isEmpty());
        QVERIFY(showsColour(form.slotImages()[slot].image(), fixtures::seedColour(33), 6));
        QVERIFY(showsColour(m_editor->shown(slot).copy(10, 10, 80, 140), fixtures::seedColour(33), 6));
    } else if (warning == QLatin1String("error")) {
        QCOMPARE(m_editor->dialogs.messages.size(), 1);
        QCOMPARE(m_editor->dialogs.messages.constFirst().kind, Message::Error);
        QVERIFY(m_editor->dialogs.messages.constFirst().text.contains(QLatin1String("fake.png")));
        QVERIFY(m_editor->state() == before);
    } else {
        QCOMPARE(m_editor->dialogs.messages, QList<Message>({{Message::Warning, warning}}));
        QVERIFY(m_editor->state() == before);
    }
    QVERIFY(form.slotFilled()[slot]);
}

void TestEditorDesktop::pasteTakesOnlyOneFile_data()
{
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("picture data without a file") << "image";
    QTest::newRow("a path as text") << "text";
    QTest::newRow("two files") << "two files";
    QTest::newRow("a web address") << "web";
    QTest::newRow("nothing") << "nothing";
}

// Only a file goes through the import's rules, so nothing else is taken.
void TestEditorDesktop::pasteTakesOnlyOneFile()
{
    QFETCH(QString, clipboard);
    const QString path = writePicture(m_dir->path(), QStringLiteral("card.png"), 5);
    auto *data = new QMimeData;
    if (clipboard == QLatin1String("image"))
        data->setImageData(fixtures::cardPicture(5));
    else if (clipboard == QLatin1String("text"))
        data->setText(path);
    else if (clipboard == QLatin1String("two files"))
        data->setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    else if (clipboard == QLatin1String("web"))
        data->setUrls({QUrl(QStringLiteral("https://example.org/card.png"))});
    QGuiApplication::clipboard()->setMimeData(data);
    m_editor->press(Qt::Key_Tab);
    const WindowState before = m_editor->state();

    m_editor->press(Qt::Key_V, Qt::ControlModifier);

    QVERIFY(m_editor->state() == before);
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QVERIFY(m_editor->dialogs.asked.isEmpty());
}

void TestEditorDesktop::cardsSetDroppedOnWindow_data()
{
    QTest::addColumn<QString>("file");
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
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(file == QLatin1String("text") ? QByteArray("Pas un set de cartes.\n").repeated(20)
                                                 : QByteArray("ZDK\0\0", 5));
    } else {
        path = fixtures::writeSet(m_dir->path(), file == QLatin1String("SET") ? "JEU.ZDK" : "jeu.zdk",
                                  QStringLiteral("Déposé"), 50);
    }
    const WindowState before = m_editor->state();

    const DropResult result = dropOn(overSlot ? static_cast<QWidget *>(form.slotViews()[2]) : &form, path);
    QVERIFY(result.entered);
    QVERIFY(result.dropped);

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
        QVERIFY(form.saveSetAction()->isEnabled());
    }
    QVERIFY(m_editor->dialogs.asked.isEmpty());
    QVERIFY(!dropOn(&form, writePicture(m_dir->path(), QStringLiteral("card.png"), 1)).entered);
}

void TestEditorDesktop::commandLineAnswers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("answerHolds");
    QTest::addColumn<QString>("setPath");

    const QStringList none;
    QTest::newRow("nothing") << none << false << 0 << none << QString();
    QTest::newRow("a set") << QStringList{"Jeu.zdk"} << false << 0 << none << "Jeu.zdk";
    QTest::newRow("a set's address") << QStringList{"file:///tmp/Mon%20jeu.zdk"} << false << 0 << none
                                     << "/tmp/Mon jeu.zdk";
    const QStringList help{"Deckwright, l'éditeur des sets de cartes de Zelki.", "--version", "fichier",
                           "Le set de cartes (.zdk) à ouvrir au démarrage.", "Afficher cette aide.",
                           "Afficher les informations de version.", "Utilisation"};
    QTest::newRow("--help") << QStringList{"--help"} << true << 0 << help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << true << 0 << help << QString();
    QTest::newRow("--version") << QStringList{"--version"} << true << 0 << QStringList{"Deckwright 1.0"} << QString();
    QTest::newRow("an unknown option") << QStringList{"--couleur"} << true << 1 << QStringList{"couleur"} << QString();
    QTest::newRow("two sets") << QStringList{"a.zdk", "b.zdk"} << true << 1
                              << QStringList{"Un seul set de cartes peut être ouvert à la fois."} << QString();
}

void TestEditorDesktop::commandLineAnswers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, answered);
    QFETCH(int, exitCode);
    QFETCH(QStringList, answerHolds);
    QFETCH(QString, setPath);

    const deckwright::CommandLine line = deckwright::readCommandLine(QStringList{"deckwright"} + arguments);

    QCOMPARE(line.answered, answered);
    QCOMPARE(line.exitCode, exitCode);
    QCOMPARE(line.setPath, setPath);
    for (const QString &part : answerHolds)
        QVERIFY2(line.answer.contains(part), qPrintable(line.answer));
    // Qt's own texts are French too.
    QVERIFY2(!line.answer.contains(QLatin1String("Usage")), qPrintable(line.answer));
    QVERIFY2(!line.answer.contains(QLatin1String("Displays")), qPrintable(line.answer));
    QVERIFY2(!line.answer.contains(QLatin1String("Unknown")), qPrintable(line.answer));
}

void TestEditorDesktop::commandLineOpensAsOuvrir_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("a set") << "set";
    QTest::newRow("not a card set") << "text";
    QTest::newRow("missing") << "missing";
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
    } else if (file != QLatin1String("missing")) {
        QFile bytes(path);
        QVERIFY(bytes.open(QIODevice::WriteOnly));
        bytes.write(file == QLatin1String("text") ? QByteArray("texte\n").repeated(50) : QByteArray("ZDK\0\0", 5));
    }

    m_editor->chooseFromMenu(m_editor->form().openSetAction(), path);
    EditorHarness fromLine;
    const deckwright::CommandLine line = deckwright::readCommandLine({QStringLiteral("deckwright"), path});
    QVERIFY(!line.answered);
    deckwright::openGivenSet(fromLine.form(), fromLine.dialogs, line);

    QCOMPARE(fromLine.dialogs.messages, m_editor->dialogs.messages);
    QVERIFY(fromLine.state() == m_editor->state());
    QVERIFY(fromLine.dialogs.asked.isEmpty());
    QCOMPARE(m_editor->dialogs.messages.isEmpty(), file == QLatin1String("set"));
    if (file == QLatin1String("set"))
        QCOMPARE(fromLine.form().nameBox()->text(), QStringLiteral("Ligne"));
}

void TestEditorDesktop::setLeavingSlotsEmptyIsNotSaveable_data()
{
    QTest::addColumn<bool>("fullSetBefore");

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

    m_editor->chooseFromMenu(form.openSetAction(), writeSetWithoutLastSlot(m_dir->path(), QStringLiteral("neuf.zdk"), 70));

    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Neuf"));
    for (int slot = 0; slot < CARD_IMAGE_COUNT - 1; ++slot)
        QVERIFY(showsColour(m_editor->shown(slot), fixtures::seedColour(70 + slot)));
    const int last = CARD_IMAGE_COUNT - 1;
    QCOMPARE(form.slotFilled()[last], fullSetBefore);
    QCOMPARE(form.slotImages()[last].isEmpty(), !fullSetBefore);
    if (fullSetBefore)
        QVERIFY(showsColour(m_editor->shown(last), fixtures::seedColour(10 + last)));
    else
        QVERIFY(showsColour(m_editor->shown(last), form.palette().color(QPalette::Window)));
    QCOMPARE(form.saveSetAction()->isEnabled(), fullSetBefore);
    QCOMPARE(m_editor->fileMenuOffersSave(), fullSetBefore);
}

void TestEditorDesktop::firstSaveStartsInUserFolder()
{
    deckwright::TForm1 &form = m_editor->form();
    const QString folder = userSetsPath();
    QVERIFY2(folder.startsWith(m_dir->path()), qPrintable(folder));
    QVERIFY(!QDir(folder).exists());
    m_editor->chooseFromMenu(form.openSetAction(),
                             fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));

    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    QCOMPARE(m_editor->dialogs.asked.constLast().startFolder, folder);
    QVERIFY(QDir(folder).exists());

    const QString saved = QDir(folder).filePath(QStringLiteral("Mon jeu.zdk"));
    m_editor->chooseFromMenu(form.saveSetAction(), saved);
    m_editor->chooseFromMenu(form.saveSetAction(), QString(""));
    QCOMPARE(m_editor->dialogs.asked.constLast().lastFile, saved);
    QVERIFY(QFile::exists(saved));
}

void TestEditorDesktop::fileDialogsShowCaptionsInFrench_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("picture") << "picture"
                             << QStringList{"Tous", "Portable Network Graphics", "Fichier image JPEG",
                                            "Fichier image JPEG", "Bitmaps"};
    QTest::newRow("open") << "open" << QStringList{"Fichier Zelki Cards Set"};
    QTest::newRow("save") << "save" << QStringList{"Fichier Zelki Cards Set"};
}

// The real dialog, set up as the window asks, without running it: the
// entries show their captions while their patterns still filter.
void TestEditorDesktop::fileDialogsShowCaptionsInFrench()
{
    QFETCH(QString, command);
    QFETCH(QStringList, captions);
    if (command == QLatin1String("save"))
        m_editor->chooseFromMenu(m_editor->form().openSetAction(),
                                 fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("A")));
    const FileDialogState state = askedBy(command);

    QFileDialog dialog;
    prepareFileDialog(dialog, state);
    const auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    QCOMPARE(shown, captions);
    QCOMPARE(dialog.nameFilters(), state.filter.split(QStringLiteral(";;")));

    QStringList buttons;
    for (const QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons())
        buttons << button->text();
    QVERIFY2(buttons.contains(QStringLiteral("&Annuler")) || buttons.contains(QStringLiteral("Annuler")),
             qPrintable(buttons.join(QLatin1Char('|'))));
}

// Two entries share "Fichier image JPEG"; the one chosen last is the one
// the next run starts with.
void TestEditorDesktop::fileDialogRestoresFilterOfSameCaption()
{
    FileDialogState state = askedBy(QStringLiteral("picture"));
    const QStringList filters = state.filter.split(QStringLiteral(";;"));
    for (int chosen : {3, 2, 4, 0}) {
        QFileDialog first;
        prepareFileDialog(first, state);
        auto *entries = first.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(entries);
        entries->setCurrentIndex(chosen);
        emit entries->activated(chosen);
        state.lastFilter = chosenNameFilter(first);
        QCOMPARE(state.lastFilter, filters.at(chosen));

        QFileDialog next;
        prepareFileDialog(next, state);
        QCOMPARE(next.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentIndex(), chosen);
        const auto *model = next.findChild<QFileSystemModel *>();
        QVERIFY(model);
        const QString patterns = filters.at(chosen).section(QLatin1Char('('), 1).chopped(1);
        QCOMPARE(model->nameFilters(), patterns.split(QLatin1Char(' ')));
    }
}

QTEST_MAIN(TestEditorDesktop)
#include "tst_editordesktop.moc"
