/*
 * Drives a running editor through its file menu, slots and dialogs, then compares the window
 * state, the messages shown and the bytes on disk with what each command should leave. The fixture
 * starts an editor before a test and ends it after; the tests share its m_editor and the folder
 * m_dir. A typical test writes a set with the fixtures, opens it through the menu, takes a
 * WindowState, runs the command under test and compares. Pictures are drawn from a numeric seed,
 * base plus slot, so two sets with distant bases cannot be taken for each other. The table
 * functions supply the rows for the tests whose names they extend.
 */
#include "cardsetbytes.h"
#include "harness.h"
#include "savecopies.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// The editor's file commands: open, new, save, and what each leaves in the
// window and on disk when it succeeds, is refused, fails or is cancelled.
class TestEditorFiles : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogsRememberAndCancelChangesNothing_data();
    void dialogsRememberAndCancelChangesNothing();
    void openedSetFillsEverySlot();
    void newSetAfterOpenBlanksButKeepsName();
    void refusedOpenChangesNothing_data();
    void refusedOpenChangesNothing();
    void savedSetLoadsBack_data();
    void savedSetLoadsBack();
    void saveReplacesWithoutQuestion();
    void failedSaveKeepsWindowAndOldFile();
    void interruptedSaveOffered_data();
    void interruptedSaveOffered();

private:
    void openSet(const QString &path);
    QString writeOddSizedSet(const QString &fileName, const QString &name, int base);
};

namespace {

enum class Command { Picture, Open, Save };

const Message saved{Message::Information, QStringLiteral("Sauvegarde reussie.")};
const Message notACardSet{Message::Warning, QStringLiteral("Erreur fichier ZDK, format inconnus ou fichier corrompus.")};

// A failed write only logs a warning: the test goes on with whatever the disk holds.
void overwrite(const QString &path, const QByteArray &bytes)
{
    if (!fixtures::writeFile(path, bytes))
        qWarning("could not write %s", qPrintable(path));
}

// Spoils a set file in place, in one way chosen by name, and returns the same path. A name that
// matches no branch writes the bytes back unchanged, so the set stays readable.
QString damaged(const QString &path, const QString &damage)
{
    QByteArray file = fixtures::fileBytes(path);
    if (damage == QLatin1String("trailer magic")) {
        // The position is counted back from the end, so it does not depend on how long the
        // pictures are.
        file[file.size() - 160] = 'X';
    } else if (damage == QLatin1String("slot above 9")) {
        // Slots run from 0 to 9, so 10 is the first value out of range. Entries count from 0:
        // entries 0 to 4 stay good, and a reader that filled the window as it went would have
        // replaced five slots before meeting this one.
        file[crafted::entryPos(file, 5)] = char(10);
    } else if (damage == QLatin1String("undecodable picture")) {
        // The field read here is the place where the picture of entry 3 starts. Eight bytes are
        // replaced by eight, so the file keeps its length and the other entries still point at
        // their pictures.
        const quint32 offset = crafted::entryField(file, 3, 8);
        file.replace(offset, 8, QByteArray(8, '\0'));
    } else if (damage == QLatin1String("picture past the end")) {
        // Entry 7 keeps its slot and its start but claims the length of the whole file; from any
        // start after byte 0 that runs past the end.
        file = crafted::withEntry(file, 7, 7, quint32(file.size()), crafted::entryField(file, 7, 8));
    }
    overwrite(path, file);
    return path;
}

// True when slot 0 holds the picture of seed base, slot 1 that of base + 1, and so on. The
// comparison is pixel for pixel, so it suits only pictures of the fixtures' default size that went
// through lossless formats.
bool holdsPictures(const TCardImages &images, int base)
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        const QImage expected = fixtures::cardPicture(base + slot);
        // QImage treats images of different formats as unequal even when their pixels agree, so
        // both sides must be in the same one.
        if (images[slot].image().convertToFormat(QImage::Format_RGB32) != expected)
            return false;
    }
    return true;
}

// Caps the size of any file this process writes, so that a save fails
// part-way as on a full disk; the signal would otherwise end the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // With the signal ignored, a write beyond the limit returns an error that the save can
        // handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from a copy keeps the hard limit as it was. Only the soft limit goes down, and
        // a process may raise that again up to the hard one; a lowered hard limit could not be
        // undone without privileges.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so the default action cannot strike while
        // the cap is still in force.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the limit a second time, perhaps in the middle of another cap.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

// Qt Test calls this before each test function and again for each data row, so no row sees the
// window or messages of another.
void TestEditorFiles::init()
{
    startEditor();
}

void TestEditorFiles::cleanup()
{
    finishEditor();
}

void TestEditorFiles::openSet(const QString &path)
{
    m_editor->chooseFromMenu(m_editor->form().openSetAction(), path);
}

// Writes a set directly with the library, without the editor. Even slots get 120 x 200 pictures
// and odd slots 50 x 80, so a slot's width tells which kind it received.
QString TestEditorFiles::writeOddSizedSet(const QString &fileName, const QString &name, int base)
{
    TCardImages images;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        images[slot].assignPixels(fixtures::cardPicture(base + slot, slot % 2 ? QSize(50, 80) : QSize(120, 200)));
    const QString path = m_dir->filePath(fileName);
    SaveCardsSet(path, images, name);
    return path;
}

void TestEditorFiles::dialogsRememberAndCancelChangesNothing_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<FileDialogState::Mode>("mode");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("preview");

    const QString cardsSets = QStringLiteral("Fichier Zelki Cards Set (*.zdk)");
    // Only this row expects a preview and no default suffix. In a Qt filter string, two semicolons
    // separate the choices.
    QTest::newRow("picture") << Command::Picture << FileDialogState::Mode::Open
                             << "Tous (*.png *.jpg *.jpeg *.bmp);;Portable Network Graphics (*.png) (*.png);;"
                                "Fichier image JPEG (*.jpg) (*.jpg);;Fichier image JPEG (*.jpeg) (*.jpeg);;"
                                "Bitmaps (*.bmp) (*.bmp)"
                             << QString() << true;
    QTest::newRow("open") << Command::Open << FileDialogState::Mode::Open << cardsSets << "zdk" << false;
    QTest::newRow("save") << Command::Save << FileDialogState::Mode::Save << cardsSets << "zdk" << false;
}

// Each dialog is run a first time to choose a file, then again and
// cancelled: the second run starts from the file chosen in the first, and
// the cancel neither changes the window nor shows anything.
void TestEditorFiles::dialogsRememberAndCancelChangesNothing()
{
    QFETCH(Command, command);
    QFETCH(FileDialogState::Mode, mode);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(bool, preview);
    deckwright::TForm1 &form = m_editor->form();
    // A full set is opened first because the file menu then offers Save, which the save row needs.
    openSet(fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("Défaut")));

    const auto run = [&](const QString &file) {
        switch (command) {
        case Command::Picture:
            m_editor->clickSlot(2, file);
            break;
        case Command::Open:
            openSet(file);
            break;
        case Command::Save:
            m_editor->chooseFromMenu(form.saveSetAction(), file);
            break;
        }
    };
    // The picture and the set to open must exist beforehand; for a save the path is only a name,
    // and the first run creates the file.
    const QString first = command == Command::Picture ? writePicture(m_dir->path(), QStringLiteral("p.png"), 70)
        : command == Command::Open ? fixtures::writeSet(m_dir->path(), QStringLiteral("b.zdk"), QStringLiteral("B"), 30)
                                   : m_dir->filePath(QStringLiteral("out.zdk"));
    run(first);
    // Taken after the first run, which may itself change the window and add a message, so that
    // only the effect of the cancel is compared.
    const WindowState before = m_editor->state();
    // A copy, not a reference: a reference would grow with the list and the last check could not
    // fail.
    const auto messages = m_editor->dialogs.messages;

    run(QStringLiteral(""));

    // Earlier entries belong to opening a.zdk and to the first run; the last one is the dialog
    // that was cancelled.
    const FileDialogState asked = m_editor->dialogs.asked.constLast();
    QCOMPARE(asked.mode, mode);
    QCOMPARE(asked.filter, filter);
    QCOMPARE(asked.defaultSuffix, suffix);
    QCOMPARE(asked.picturePreview, preview);
    QCOMPARE(asked.lastFile, first);
    QVERIFY(m_editor->state() == before);
    QCOMPARE(m_editor->dialogs.messages, messages);
}

void TestEditorFiles::openedSetFillsEverySlot()
{
    deckwright::TForm1 &form = m_editor->form();
    openSet(writeOddSizedSet(QStringLiteral("odd.zdk"), QStringLiteral("Défaut"), 30));

    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Défaut"));
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        QVERIFY(form.slotFilled()[slot]);
        // The stored picture keeps the size it had in the file, 50 wide in slot 3 and 120 in slot
        // 4; only the one shown is stretched.
        QCOMPARE(form.slotImages()[slot].width(), slot % 2 ? 50 : 120);
        QVERIFY2(showsColour(m_editor->shown(slot), fixtures::seedColour(30 + slot)), "stretched to the control");
    }
    QVERIFY(m_editor->fileMenuOffersSave());
}

void TestEditorFiles::newSetAfterOpenBlanksButKeepsName()
{
    deckwright::TForm1 &form = m_editor->form();
    openSet(fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("Défaut")));
    m_editor->chooseFromMenu(form.newSetAction());

    const QColor background = form.palette().color(QPalette::Window);
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        QVERIFY(!form.slotFilled()[slot]);
        QVERIFY(form.slotImages()[slot].isEmpty());
        QVERIFY(showsColour(m_editor->shown(slot), background));
    }
    QVERIFY(!m_editor->fileMenuOffersSave());
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Défaut"));
    // The one dialog is the one that opened a.zdk, so New asked for nothing.
    QCOMPARE(m_editor->dialogs.asked.size(), 1);
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

void TestEditorFiles::refusedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    // The first four rows expect the fixed warning; the last four expect an error, whose wording
    // the table leaves out.
    const int warning = Message::Warning;
    const int error = Message::Error;
    QTest::newRow("not a card set") << "text file" << warning << notACardSet.text;
    QTest::newRow("missing file") << "missing" << warning << notACardSet.text;
    QTest::newRow("a folder") << "folder" << warning << notACardSet.text;
    QTest::newRow("trailer magic broken") << "trailer magic" << warning << notACardSet.text;
    QTest::newRow("five bytes") << "five bytes" << error << QString();
    QTest::newRow("slot above 9 after five applied") << "slot above 9" << error << QString();
    QTest::newRow("undecodable picture") << "undecodable picture" << error << QString();
    QTest::newRow("picture past the end") << "picture past the end" << error << QString();
}

// The file read is another set with another name, so any part of it that
// reached the window would show.
void TestEditorFiles::refusedOpenChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, text);
    openSet(fixtures::writeSet(m_dir->path(), QStringLiteral("avant.zdk"), QStringLiteral("Défaut")));
    const WindowState before = m_editor->state();

    const QString path = m_dir->filePath(QStringLiteral("autre.zdk"));
    // The row's word decides what lies at the path. "missing" creates nothing, and a word not
    // named here goes to damaged, which must know it or the set would open normally. The five
    // bytes need an explicit length because they contain zeros.
    if (file == QLatin1String("text file"))
        overwrite(path, QByteArray("Ceci n'est pas un set de cartes.\n").repeated(10));
    else if (file == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("autre.zdk")));
    else if (file == QLatin1String("five bytes"))
        overwrite(path, QByteArray("ZDK\0\0", 5));
    else if (file != QLatin1String("missing"))
        damaged(fixtures::writeSet(m_dir->path(), QStringLiteral("autre.zdk"), QStringLiteral("Autre"), 20), file);

    openSet(path);

    QCOMPARE(m_editor->dialogs.messages.size(), 1);
    compareMessage(m_editor->dialogs.messages.constFirst(), kind, text);
    // A failed check inside a called function returns only from that function, so the test has to
    // stop itself here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_editor->state() == before);
    QVERIFY(m_editor->fileMenuOffersSave());
}

void TestEditorFiles::savedSetLoadsBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    // A null text means that nothing is typed and the name the editor starts with is saved; the
    // empty text of the next row is not null, so the box is really cleared.
    QTest::newRow("box untouched") << QString() << "(Nouveau)";
    QTest::newRow("box emptied") << "" << "";
    QTest::newRow("accents") << "Été à la mer" << "Été à la mer";
    // The text has 31 characters but takes 38 bytes in UTF-8, so a limit counted in the wrong unit
    // could cut it.
    QTest::newRow("31 characters") << "Été à la mer, à Noël — 31 cars." << "Été à la mer, à Noël — 31 cars.";
}

// The whole road of a set: ten pictures clicked in, a name typed, saved,
// and read back by the library into a fresh array.
void TestEditorFiles::savedSetLoadsBack()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    deckwright::TForm1 &form = m_editor->form();
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        // Slot 3 reads 3.bmp and slot 4 reads 4.png. Both formats are lossless, which the exact
        // comparison in holdsPictures depends on; a JPEG would come back with altered pixels.
        const QString file = QStringLiteral("%1.%2").arg(slot).arg(slot % 2 ? QStringLiteral("bmp") : QStringLiteral("png"));
        m_editor->clickSlot(slot, writePicture(m_dir->path(), file, 60 + slot));
    }
    if (!typed.isNull())
        m_editor->typeName(typed);
    const WindowState before = m_editor->state();

    const QString path = m_dir->filePath(QStringLiteral("fait.zdk"));
    m_editor->chooseFromMenu(form.saveSetAction(), path);

    QCOMPARE(m_editor->dialogs.messages, QList<Message>{saved});
    QVERIFY(m_editor->state() == before);
    TCardImages loaded;
    QString loadedName;
    QVERIFY(LoadCardsSet(path, loaded, loadedName));
    QCOMPARE(loadedName, name);
    QVERIFY(holdsPictures(loaded, 60));
}

void TestEditorFiles::saveReplacesWithoutQuestion()
{
    deckwright::TForm1 &form = m_editor->form();
    const QString old = fixtures::writeSet(m_dir->path(), QStringLiteral("b.zdk"), QStringLiteral("Ancien"), 50);
    openSet(fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("Nouveau")));

    m_editor->chooseFromMenu(form.saveSetAction(), old);

    // The success message must be the only one, which rules out a question about replacing the
    // file.
    QCOMPARE(m_editor->dialogs.messages, QList<Message>{saved});
    TCardImages loaded;
    QString name;
    QVERIFY(LoadCardsSet(old, loaded, name));
    QCOMPARE(name, QStringLiteral("Nouveau"));
    // Seeds 0 to 9 are those of a.zdk; the replaced set held 50 to 59.
    QVERIFY(holdsPictures(loaded, 0));
}

void TestEditorFiles::failedSaveKeepsWindowAndOldFile()
{
    deckwright::TForm1 &form = m_editor->form();
    const QString old = fixtures::writeSet(m_dir->path(), QStringLiteral("b.zdk"), QStringLiteral("Ancien"), 50);
    const QByteArray oldBytes = fixtures::fileBytes(old);
    openSet(fixtures::writeSet(m_dir->path(), QStringLiteral("a.zdk"), QStringLiteral("Nouveau")));
    const WindowState before = m_editor->state();
    // Hidden files are listed too, so a temporary file left by the failed save would show up in
    // the second listing.
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);

    {
        // 256 bytes is less than a set of ten pictures needs, so the save cannot finish. The
        // object needs a name to live until the end of the block, and the block ends the cap
        // before the checks, whose own output may go to a file.
        const FileSizeLimit limit(256);
        m_editor->chooseFromMenu(form.saveSetAction(), old);
    }

    QCOMPARE(m_editor->dialogs.messages.size(), 1);
    const Message message = m_editor->dialogs.messages.constFirst();
    QCOMPARE(message.kind, Message::Error);
    QVERIFY(!message.text.isEmpty());
    QVERIFY(m_editor->state() == before);
    QCOMPARE(fixtures::fileBytes(old), oldBytes);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), files);
}

// A save that died while overwriting a set in place left a copy of the set
// the file held; at its next start the editor offers to put it back.
void TestEditorFiles::interruptedSaveOffered_data()
{
    QTest::addColumn<bool>("putBack");
    QTest::newRow("put back") << true;
    QTest::newRow("declined") << false;
}

void TestEditorFiles::interruptedSaveOffered()
{
    QFETCH(bool, putBack);

    const QString path = fixtures::writeSet(m_dir->path(), QStringLiteral("Jeu.zdk"), QStringLiteral("Ancien"), 0);
    const QByteArray old = fixtures::fileBytes(path);
    const QByteArray fresh = fixtures::fileBytes(
        fixtures::writeSet(m_dir->path(), QStringLiteral("Nouveau.zdk"), QStringLiteral("Nouveau"), 30));
    // Half of the shorter file leaves bytes of both sets in the mix. With 1000 old bytes and 800
    // fresh ones the cut is 400: 400 fresh bytes, then 600 old ones. The result is as long as the
    // old file, so writing it over the old one needs no truncation.
    const qsizetype cut = qMin(old.size(), fresh.size()) / 2;
    const QByteArray torn = fresh.left(cut) + old.mid(cut);
    {
        // What a save in place does before its first byte, then what it
        // leaves when it dies in the middle of the set.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        // Must come before the write below, while the file still holds the old set. Nothing here
        // tells the object that the save ended well, so its copy stays for the editor to find.
        const RecoveryCopy copy(fd, QFile::encodeName(path), fresh, path);
        QCOMPARE(::pwrite(fd, torn.constData(), size_t(torn.size()), 0), ssize_t(torn.size()));
        ::close(fd);
    }

    // Queued before the call because the question is answered while the call runs.
    m_editor->dialogs.replies << putBack;
    m_editor->form().offerInterruptedSaves();
    // A reference on purpose: the last check relies on it showing messages added by the second
    // call.
    const QList<Message> &told = m_editor->dialogs.messages;
    QCOMPARE(told.size(), 2);
    const QString folder = recoveryFolderPath().chopped(1);
    // Both arguments go into one arg call, which fills the places in a single pass, so a percent
    // sign in the path is not taken for a place to fill.
    compareMessage(told[0], Message::Question,
                   QStringLiteral("L'enregistrement de « %1 » a été interrompu avant sa fin : ce fichier ne "
                                  "contient sans doute plus un set de cartes entier.\n\nUne copie du set qu'il "
                                  "contenait avant est gardée dans le dossier « %2 ».\n\nRemettre cette copie à "
                                  "la place de « %1 » ?").arg(path, folder));
    const QStringList kept = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Putting back restores the old bytes and empties the recovery folder. Declining leaves the
    // torn file as it is and keeps the copy under a readable name, whose middle part is not
    // checked.
    if (putBack) {
        compareMessage(told[1], Message::Information, QStringLiteral("Le set d'avant est remis dans « %1 ».").arg(path));
        QCOMPARE(fixtures::fileBytes(path), old);
        QCOMPARE(kept, QStringList());
    } else {
        QCOMPARE(fixtures::fileBytes(path), torn);
        // Checked before kept[0] is used, since indexing an empty list is not allowed.
        QCOMPARE(kept.size(), 1);
        const QString copy = QDir(folder).filePath(kept[0]);
        QVERIFY2(kept[0].startsWith(QStringLiteral("Jeu (copie du ")) && kept[0].endsWith(QStringLiteral(".zdk")),
                 qPrintable(kept[0]));
        compareMessage(told[1], Message::Information,
                       QStringLiteral("La copie du set d'avant reste dans « %1 ». Vous pouvez l'ouvrir par "
                                      "« Ouvrir un set de cartes ».").arg(copy));
        QCOMPARE(fixtures::fileBytes(copy), old);
    }

    // Answered once: the next start asks nothing.
    m_editor->form().offerInterruptedSaves();
    QCOMPARE(told.size(), 2);
}

// The class is declared in a source file, so the code moc generates for it has to be included
// here, after the declaration.
QTEST_MAIN(TestEditorFiles)
#include "tst_editorfiles.moc"
