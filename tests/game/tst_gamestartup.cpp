/*
 * Starts the game's main window on folders of card sets made in temporary directories and checks
 * what it reports, lists and draws. The data functions describe a folder as a list of entries;
 * writeFolder() turns it into files, giving successive sets their own colours, so that a painted
 * card's colour tells which set is in use. RecordingDialogs collects the warnings and errors,
 * which the tests compare after acting on the window. The sets menu is opened before its items are
 * looked up, and broken files are spoilt only after that. The first test slot must stay first, and
 * the user's sets folder must be absent between tests.
 */
#include "bytenames.h"
#include "cardsetbytes.h"
#include "craftedpictures.h"
#include "gamewindowtest.h"

#include "setchooser.h"
#include "setmenu.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTimer>

using namespace gamewindowtest;

namespace {

// Compared whole with the warning's text in failures(), so a change to a single letter on either
// side makes every row there fail.
const QString startUpFailure = QStringLiteral("Imposible de charger le jeux.");

// One file of a sets folder: a set with its name, or something that only
// looks like one by its extension.
struct FolderEntry {
    // Set and LinkToSet are written as real sets and use name; the other kinds ignore it. Junk is
    // a file of 400 bytes, Stub one of 3, and the two differ in what start-up reports: only the
    // Stub is expected to bring an error text of its own.
    enum Kind { Set, Junk, Stub, Folder, LinkToFolder, LinkToSet };
    QString file;
    Kind kind = Set;
    QString name;
};
using Folder = QList<FolderEntry>;

// One expected line of the sets menu: the file its item must open, the action's raw text, in which
// a literal ampersand is doubled, and whether it carries the mark.
struct MenuItem {
    QString file;
    QString text;
    bool checked = false;
};
using Menu = QList<MenuItem>;

// The ways choosingABrokenSet() harms a set file after the menu has already listed it.
enum class Breakage { Removed, NotASet, Undecodable };

// The sets of a folder take the colours of base, base + 10, base + 20 and so on.
void writeFolder(const QDir &dir, const Folder &entries, int base = 0)
{
    // Only the two cases that write a set advance base, so other entries use up no colours: set,
    // set, junk, set from base 50 gives 50, 60, none, 70. A QVERIFY that fails in here leaves this
    // helper only; the calling test goes on, though it is recorded as failed.
    for (const FolderEntry &entry : entries) {
        const QString path = dir.filePath(entry.file);
        switch (entry.kind) {
        case FolderEntry::Set:
            fixtures::writeSet(dir, entry.file, entry.name, base);
            base += 10;
            break;
        case FolderEntry::Junk:
            writeJunk(path, 400);
            break;
        case FolderEntry::Stub:
            writeJunk(path, 3);
            break;
        case FolderEntry::Folder:
            QVERIFY(dir.mkdir(entry.file));
            break;
        // The link's target is named after it, without the extension.
        case FolderEntry::LinkToFolder:
            // The target is given as a bare name, which a symbolic link resolves from the folder
            // it lies in, not from the working directory. The folder itself ends in ".zdk.d", so
            // the link is the only entry with the extension looked for.
            QVERIFY(dir.mkdir(entry.file + ".d"));
            QVERIFY(QFile::link(entry.file + ".d", path));
            break;
        case FolderEntry::LinkToSet:
            // The real file ends in ".zdk.set" and is not listed by itself; a menu showing this
            // set must therefore have followed the link.
            fixtures::writeSet(dir, entry.file + ".set", entry.name, base);
            base += 10;
            QVERIFY(QFile::link(entry.file + ".set", path));
            break;
        }
    }
}

// A good set whose first picture can no longer be decoded.
void spoilPictures(const QString &path)
{
    // ReadWrite keeps the rest of the file, where WriteOnly would empty it first. Sixteen bytes
    // from offset 8 are overwritten in place, so the file's length does not change. The file
    // closes when the function returns, so the damage is on disk before a window reads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(8);
    file.write(QByteArray(16, '\0'));
}

// Whether two items of one menu share an access letter, or one has none.
bool accessLettersClash(const QList<QAction *> &items)
{
    // Holds the letters met so far in lower case, so "&P" and "&p" clash. "&Nouvelle", "à
    // &plusieurs…" and "&Quitter" leave "npq" and no clash. An ampersand at the very end has no
    // letter after it and counts as none; separators have no caption to check.
    QString letters;
    for (const QAction *item : items) {
        if (item->isSeparator())
            continue;
        const QString text = item->text();
        const qsizetype amp = text.indexOf('&');
        if (amp < 0 || amp + 1 >= text.size() || letters.contains(text[amp + 1].toLower()))
            return true;
        letters += text[amp + 1].toLower();
    }
    return false;
}

} // namespace

// The data tables store these types in QVariants through addColumn() and QFETCH, which needs them
// known to Qt's meta-type system. The macro works only at global scope, hence its place after the
// unnamed namespace.
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Menu)
Q_DECLARE_METATYPE(Breakage)

class TestGameStartUp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Several tests hide or quit their only window. Qt would then ask the application to quit
        // while later tests still need its event loop.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        m_userSets = isolateUserSets();
    }
    // First, while no other test has read a picture through Qt.
    void firstFrameWithoutImagePlugins();
    void failures_data();
    void failures();
    void setMenu_data();
    void setMenu();
    void userSetsAfterShippedOnes_data();
    void userSetsAfterShippedOnes();
    void namesThatAreNotText_data();
    void namesThatAreNotText();
    void window();
    void shortcuts_data();
    void shortcuts();
    void accessLetters();
    void f10OpensTheFirstMenu();
    void timerRunsWhileMinimised();
    void choosingASet();
    void choosingTheCheckedSetLoadsItAgain();
    void choosingABrokenSet_data();
    void choosingABrokenSet();
    void manySetsThroughTheChooser();

private:
    // The folder the window takes the user's own sets from. It ends in a separator, since file
    // names are appended to it directly. A test that creates it must remove it again, or every
    // later window would list its sets too.
    QString m_userSets;
};

// Loading a plugin for every picture format installed costs the start-up
// more than a third of what the window itself does; the game reads only PNG,
// which Qt reads without them.
void TestGameStartUp::firstFrameWithoutImagePlugins()
{
    // Linux lists the files mapped into the process here, and Qt keeps its picture plugins in a
    // directory named imageformats, so a loaded one shows up by its path. A list that cannot be
    // opened counts as no plugin.
    auto imagePluginLoaded = [] {
        QFile maps("/proc/self/maps");
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    };
    // Checked before as well as after, so that a plugin some earlier step brought in is not blamed
    // on the window.
    QVERIFY(!imagePluginLoaded());
    // Pictures made by hand: Qt's writer would load the plugins itself.
    QTemporaryDir root;
    QFile set(root.filePath("Default.zdk"));
    QVERIFY(set.open(QIODevice::WriteOnly));
    set.write(crafted::assembleSet(QList<QByteArray>(CARD_IMAGE_COUNT, crafted::blankPng(cardWidth, cardHeight)),
                                   "Blanc (defaut)"));
    set.close();
    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, root.path() + "/");
    QVERIFY(window.started());
    window.show();
    // Showing only asks for a frame; the wait lets the window system expose the window, so that
    // the last check covers painting as well as loading.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!imagePluginLoaded());
}

// The error's own text is expected in two rows only: the 3-byte stub and the set with a spoilt
// picture. A missing file, a folder of that name or 400 bytes of junk give just the place that was
// searched. A good "b.zdk" beside a bad "Default.zdk" does not save the start.
void TestGameStartUp::failures_data()
{
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<bool>("spoilDefault");
    QTest::addColumn<bool>("withDetails");

    const Folder none;
    QTest::newRow("no folder") << false << none << false << false;
    QTest::newRow("empty folder") << true << none << false << false;
    QTest::newRow("only A.ZDK") << true << Folder{{"A.ZDK", FolderEntry::Set, "Majuscules (defaut)"}}
                                << false << false;
    QTest::newRow("no Default.zdk")
        << true << Folder{{"a.zdk", FolderEntry::Set, "A (defaut)"}, {"b.zdk", FolderEntry::Set, "B"}}
        << false << false;
    QTest::newRow("Default.zdk not a set")
        << true << Folder{{"Default.zdk", FolderEntry::Junk, {}}, {"b.zdk", FolderEntry::Set, "B"}}
        << false << false;
    QTest::newRow("Default.zdk is a folder")
        << true << Folder{{"Default.zdk", FolderEntry::Folder, {}}, {"b.zdk", FolderEntry::Set, "B"}}
        << false << false;
    QTest::newRow("Default.zdk too short to read")
        << true << Folder{{"Default.zdk", FolderEntry::Stub, {}}} << false << true;
    QTest::newRow("Default.zdk with a corrupt picture")
        << true << Folder{{"Default.zdk", FolderEntry::Set, "Classique (defaut)"}} << true << true;
}

void TestGameStartUp::failures()
{
    QFETCH(bool, makeFolder);
    QFETCH(Folder, folder);
    QFETCH(bool, spoilDefault);
    QFETCH(bool, withDetails);

    QTemporaryDir root;
    QDir dir(root.path());
    // Without this step the path handed to the window below names a folder that does not exist,
    // which is the first row's case. After cd(), dir means the sets folder, and the spoiling below
    // relies on that.
    if (makeFolder) {
        QVERIFY(dir.mkdir("CardsSets"));
        QVERIFY(dir.cd("CardsSets"));
        writeFolder(dir, folder);
    }
    if (spoilDefault)
        spoilPictures(dir.filePath("Default.zdk"));

    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, root.path() + "/CardsSets/");

    // A failed start still leaves a window object that can be asked about its state; it must stay
    // hidden and have warned exactly once.
    QVERIFY(!window.started());
    QVERIFY(!window.isVisible());
    QCOMPARE(dialogs.warnings.size(), 1);
    QCOMPARE(dialogs.warnings[0].text, startUpFailure);
    // Where the sets were looked for, then the error's own text when there is one.
    const QString searched = QStringLiteral("Les ensembles de cartes sont cherchés dans « %1/CardsSets/ ».")
                                 .arg(root.path());
    const QString details = dialogs.warnings[0].details;
    if (withDetails) {
        // The error's text follows the searched folder after an empty line. The file name is
        // looked for only past the first sentence, so it has to come from the error itself.
        QVERIFY2(details.startsWith(searched + "\n\n"), qPrintable(details));
        QVERIFY2(details.mid(searched.size()).contains("Default.zdk"), qPrintable(details));
    } else {
        QCOMPARE(details, searched);
    }
    QCOMPARE(dialogs.errors, QStringList());
}

// The rows together fix which item is checked. "Default.zdk" wins when its own name carries
// "(defaut)", even if others do too; otherwise the first marked set in menu order gets it; with no
// marked name nothing is checked. Each menu is written in the order expected on screen, not in
// that of the files.
void TestGameStartUp::setMenu_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<Menu>("menu");

    QTest::newRow("names, not file names")
        << Folder{{"Default.zdk", FolderEntry::Set, "Classique (defaut)"}, {"fruits.zdk", FolderEntry::Set, "Fruits"}}
        << Menu{{"Default.zdk", "Classique (defaut)", true}, {"fruits.zdk", "Fruits", false}};
    // Only the item of the set in use carries the mark.
    QTest::newRow("several default marks, one radio mark")
        << Folder{{"Default.zdk", FolderEntry::Set, "Cartes (defaut)"},
                  {"b.zdk", FolderEntry::Set, "Autre (defaut)"},
                  {"c.zdk", FolderEntry::Set, "Simple"}}
        << Menu{{"b.zdk", "Autre (defaut)", false}, {"Default.zdk", "Cartes (defaut)", true}, {"c.zdk", "Simple", false}};
    // The folder names Bleu before Azur, yet Azur is checked: the first one is counted after
    // sorting by name.
    QTest::newRow("default mark only on other sets, the first one carries it")
        << Folder{{"Default.zdk", FolderEntry::Set, "Cartes"},
                  {"b.zdk", FolderEntry::Set, "Bleu (defaut)"},
                  {"a.zdk", FolderEntry::Set, "Azur (defaut)"}}
        << Menu{{"a.zdk", "Azur (defaut)", true}, {"b.zdk", "Bleu (defaut)", false}, {"Default.zdk", "Cartes", false}};
    // Comparing character codes would put "Cerise 10" before "Cerise 2", since '1' is below '2',
    // and the accented names after "zèbre". Here 2 comes before 10, and écureuil and Éléphant
    // stand between the cherries and the zebra.
    QTest::newRow("French order: case and accents do not come first, numbers counted")
        << Folder{{"Default.zdk", FolderEntry::Set, QString::fromUtf8("zèbre (defaut)")},
                  {"a.zdk", FolderEntry::Set, "Abeille"},
                  {"b.zdk", FolderEntry::Set, QString::fromUtf8("Éléphant")},
                  {"c.zdk", FolderEntry::Set, QString::fromUtf8("écureuil")},
                  {"d.zdk", FolderEntry::Set, "cerise"},
                  {"f.zdk", FolderEntry::Set, "Cerise 10"},
                  {"e.zdk", FolderEntry::Set, "Cerise 2"}}
        << Menu{{"a.zdk", "Abeille", false},
                {"d.zdk", "cerise", false},
                {"e.zdk", "Cerise 2", false},
                {"f.zdk", "Cerise 10", false},
                {"c.zdk", QString::fromUtf8("écureuil"), false},
                {"b.zdk", QString::fromUtf8("Éléphant"), false},
                {"Default.zdk", QString::fromUtf8("zèbre (defaut)"), true}};
    // Names are compared with their mark, so these four form two pairs, and each member of a pair
    // gets its file name. Within the second pair "c.zdk" comes before "Default.zdk"; by character
    // code the capital D would come first.
    QTest::newRow("equal names show their file names")
        << Folder{{"Default.zdk", FolderEntry::Set, "Jumeau (defaut)"},
                  {"b.zdk", FolderEntry::Set, "Jumeau"},
                  {"a.zdk", FolderEntry::Set, "Jumeau"},
                  {"c.zdk", FolderEntry::Set, "Jumeau (defaut)"}}
        << Menu{{"a.zdk", "Jumeau (a.zdk)", false},
                {"b.zdk", "Jumeau (b.zdk)", false},
                {"c.zdk", "Jumeau (defaut) (c.zdk)", false},
                {"Default.zdk", "Jumeau (defaut) (Default.zdk)", true}};
    QTest::newRow("folders and links to folders are not sets, links to sets are")
        << Folder{{"Default.zdk", FolderEntry::Set, "Base (defaut)"},
                  {"dossier.zdk", FolderEntry::Folder, {}},
                  {"lien.zdk", FolderEntry::LinkToFolder, {}},
                  {"raccourci.zdk", FolderEntry::LinkToSet, "Raccourci"}}
        << Menu{{"Default.zdk", "Base (defaut)", true}, {"raccourci.zdk", "Raccourci", false}};
    // The capital D keeps the name from counting as marked. The window has still started on
    // "Default.zdk"; it is only the menu that shows no choice.
    QTest::newRow("mark is case-sensitive, none checked")
        << Folder{{"Default.zdk", FolderEntry::Set, "Classique (Defaut)"}, {"b.zdk", FolderEntry::Set, "Fleurs"}}
        << Menu{{"Default.zdk", "Classique (Defaut)", false}, {"b.zdk", "Fleurs", false}};
    // Qt takes a single ampersand in a caption for an access letter, so the name's own one must
    // arrive doubled to be drawn as one. Œ and € exist in Windows-1252 but not in Latin-1, so
    // reading the name as Latin-1 would fail here. Œ sorts as "oe", between Été and Rouge.
    QTest::newRow("ampersand and Windows-1252 accents")
        << Folder{{"Default.zdk", FolderEntry::Set, "Rouge & Noir (defaut)"},
                  {"ete.zdk", FolderEntry::Set, QString::fromUtf8("Été")},
                  {"oeuvre.zdk", FolderEntry::Set, QString::fromUtf8("Œuvre € 2")}}
        << Menu{{"ete.zdk", QString::fromUtf8("Été"), false},
                {"oeuvre.zdk", QString::fromUtf8("Œuvre € 2"), false},
                {"Default.zdk", "Rouge && Noir (defaut)", true}};
    // A file with the right extension keeps its item even when no name can be read from it; the
    // file name stands in.
    QTest::newRow("unreadable names show the file name")
        << Folder{{"Default.zdk", FolderEntry::Set, "Base (defaut)"},
                  {"junk.zdk", FolderEntry::Junk, {}},
                  {"stub.zdk", FolderEntry::Stub, {}}}
        << Menu{{"Default.zdk", "Base (defaut)", true},
                {"junk.zdk", "junk.zdk", false},
                {"stub.zdk", "stub.zdk", false}};
    QTest::newRow("other extensions are not sets")
        << Folder{{"Default.zdk", FolderEntry::Set, "Base (defaut)"},
                  {"B.ZDK", FolderEntry::Set, "Majuscules"},
                  {"c.zdk.bak", FolderEntry::Set, "Copie"}}
        << Menu{{"Default.zdk", "Base (defaut)", true}};
    // A name that was read and is empty stays empty, unlike an unreadable one, and sorts before
    // all others.
    QTest::newRow("empty name")
        << Folder{{"Default.zdk", FolderEntry::Set, "Base"}, {"vide.zdk", FolderEntry::Set, ""}}
        << Menu{{"vide.zdk", "", false}, {"Default.zdk", "Base", false}};
    // Qt would read the tab as the start of a shortcut and cut the caption.
    QTest::newRow("tab and control characters")
        << Folder{{"Default.zdk", FolderEntry::Set, "Base"},
                  {"t.zdk", FolderEntry::Set, QString::fromUtf8("Un\tdeux\x01trois\u0081 (defaut)")}}
        << Menu{{"Default.zdk", "Base", false}, {"t.zdk", "Un deux trois  (defaut)", true}};
}

// Items come in the expected order, whatever order the folder's scan gives;
// each opens the file at its own index in setFiles(). The menu is opened
// twice: the folder is read once.
void TestGameStartUp::setMenu()
{
    QFETCH(Folder, folder);
    QFETCH(Menu, menu);

    QTemporaryDir root;
    writeFolder(QDir(root.path()), folder);
    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, root.path() + "/");
    QVERIFY(window.started());
    showStill(window);
    openOptions(window);
    openOptions(window);
    QCOMPARE(dialogs.warnings.size(), 0);
    QCOMPARE(dialogs.errors, QStringList());

    const QList<QAction *> items = window.setsMenu()->actions();
    // Counted after the second opening, so a menu filled again instead of kept would show its
    // items twice here.
    QCOMPARE(items.size(), menu.size());
    QCOMPARE(window.setFiles().size(), menu.size());
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(setFileNames(window).value(items[i]->data().toInt()), menu[i].file);
        QCOMPARE(items[i]->text(), menu[i].text);
        QVERIFY(items[i]->isCheckable());
        QCOMPARE(items[i]->isChecked(), menu[i].checked);
        // The exclusive group gives the items their radio behaviour: at most one checked. None
        // checked is allowed too, as the row with "(Defaut)" expects.
        QVERIFY(items[i]->actionGroup() && items[i]->actionGroup()->isExclusive());
        QVERIFY(items[i]->shortcut().isEmpty());
    }
}

void TestGameStartUp::userSetsAfterShippedOnes_data()
{
    QTest::addColumn<Folder>("shipped");
    QTest::addColumn<bool>("makeUserFolder");
    QTest::addColumn<Folder>("user");
    QTest::addColumn<bool>("userFolderIsShipped");
    QTest::addColumn<QStringList>("menu"); // only "Classique (defaut)" checked

    const Folder shipped{{"Default.zdk", FolderEntry::Set, "Classique (defaut)"},
                         {"a.zdk", FolderEntry::Set, "Zoo"}};
    const QStringList shippedMenu{"Classique (defaut)", "Zoo"};
    QTest::newRow("no folder of the user's") << shipped << false << Folder{} << false << shippedMenu;
    // The user's "Default.zdk" is one more set, never the one in use at
    // start, and a "(defaut)" in a name of the user's marks nothing.
    QTest::newRow("the user's sets after the shipped ones")
        << shipped << true
        << Folder{{"mien.zdk", FolderEntry::Set, "Mien (defaut)"},
                  {"Default.zdk", FolderEntry::Set, "Autre"},
                  {"notes.txt", FolderEntry::Junk, {}},
                  {"MAJ.ZDK", FolderEntry::Set, "Majuscules"}}
        << false << (shippedMenu + QStringList{"Autre", "Mien (defaut)"});
    // Both copies have the same name and the same file name, so the file name alone cannot tell
    // them apart and the user's gets a further note. Abc after Zoo shows that the folders are
    // sorted apart. The two files called "a.zdk" need no note, because their names differ.
    QTest::newRow("the user's copy of a shipped set")
        << shipped << true
        << Folder{{"Default.zdk", FolderEntry::Set, "Classique (defaut)"}, {"a.zdk", FolderEntry::Set, "Abc"}}
        << false
        << QStringList{"Classique (defaut) (Default.zdk)", "Zoo", "Abc",
                       "Classique (defaut) (Default.zdk, vos ensembles)"};
    // Both paths lead to one folder, and its sets must be listed once, as shipped ones.
    QTest::newRow("the user's folder is the shipped one") << shipped << true << Folder{} << true << shippedMenu;
}

// The user's sets come from XDG_DATA_HOME, as on a desktop; setFiles() keeps
// each folder's scan order, which the folder does not fix, and the menu is
// sorted within each folder.
void TestGameStartUp::userSetsAfterShippedOnes()
{
    QFETCH(Folder, shipped);
    QFETCH(bool, makeUserFolder);
    QFETCH(Folder, user);
    QFETCH(bool, userFolderIsShipped);
    QFETCH(QStringList, menu);

    // The shipped sets take the colours of 0 and 10 and the user's those from 50 on, so a colour
    // also tells which folder a picture came from.
    constexpr int userBase = 50;
    QDir userDir(m_userSets);
    // A row that fails part-way returns before the removal at the end, and its leftover folder
    // would add sets to the next row; this stops there instead.
    QVERIFY(!userDir.exists());
    QTemporaryDir root;
    QString shippedPath = root.path() + "/";
    if (makeUserFolder) {
        QVERIFY(userDir.mkpath("."));
        writeFolder(userDir, user, userBase);
    }
    // This relies on the row also asking for the user's folder, which was made just above. Its
    // user list is empty, so the folder receives the shipped sets alone.
    if (userFolderIsShipped)
        shippedPath = m_userSets;
    writeFolder(QDir(shippedPath), shipped);

    RecordingDialogs dialogs;
    {
        // The inner block destroys the window before its folder of sets is deleted below.
        zelki::TForm1 window(dialogs, 1u, shippedPath);
        QVERIFY(window.started());

        QByteArrayList expected;
        for (const FolderEntry &entry : shipped)
            expected << QFile::encodeName(shippedPath + entry.file);
        const qsizetype shippedCount = expected.size();
        // endsWith() is case-sensitive, so "MAJ.ZDK" and "notes.txt" are not expected. The paths
        // are compared as encoded bytes, the form setFiles() gives them in.
        for (const FolderEntry &entry : user)
            if (entry.file.endsWith(".zdk"))
                expected << QFile::encodeName(m_userSets + entry.file);
        QByteArrayList files = window.setFiles();
        QCOMPARE(files.size(), expected.size());
        // Sorts one folder's stretch of the list, from inclusive and to exclusive. With 2 shipped
        // sets and 2 of the user's, places 0 and 1 may be swapped, and so may 2 and 3, but a
        // user's file in place 1 fails the comparison.
        auto sortedPart = [](QByteArrayList list, qsizetype from, qsizetype to) {
            list = list.mid(from, to - from);
            std::sort(list.begin(), list.end());
            return list;
        };
        QCOMPARE(sortedPart(files, 0, shippedCount), sortedPart(expected, 0, shippedCount));
        QCOMPARE(sortedPart(files, shippedCount, files.size()),
                 sortedPart(expected, shippedCount, expected.size()));

        // The pictures in use are the shipped "Default.zdk"'s; every set is offered.
        const TBoardCell &cell = window.gameState().Board[0][0];
        // The shipped "Default.zdk" is written first, from base 0. The user's file of the same
        // name has the colours of 50 or 60, depending on the row, so taking the wrong one would
        // show.
        QVERIFY(fixtures::sameColour(shownOn(painted(window), cell), faceColour(0, cell.CardValue)));
        showStill(window);
        openOptions(window);
        QStringList texts;
        for (const QAction *item : window.setsMenu()->actions()) {
            texts << item->text();
            // The user's copy starts with "Classique" as well, so the caption does not settle it;
            // the checked item's file must also lie in the shipped folder.
            QCOMPARE(item->isChecked(), item->text().startsWith("Classique") && files.value(item->data().toInt()).startsWith(QFile::encodeName(shippedPath)));
        }
        QCOMPARE(texts, menu);
        // The rows that pass this condition have at least one set of the user's, which first()
        // needs. The item is found by its full path, because "Default.zdk" may exist in both
        // folders.
        if (makeUserFolder && !userFolderIsShipped) {
            // The first of the user's sets has the user's colours.
            QAction *mine = setItemAt(window, files.indexOf(QFile::encodeName(m_userSets + user.first().file)));
            QVERIFY(mine);
            mine->trigger();
            QVERIFY(fixtures::sameColour(shownOn(painted(window), cell), faceColour(userBase, cell.CardValue)));
        }
        QCOMPARE(dialogs.errors, QStringList());
        QCOMPARE(dialogs.warnings.size(), 0);
    }
    // Later rows and tests count on this folder being gone.
    QVERIFY(userDir.removeRecursively());
}

void TestGameStartUp::namesThatAreNotText_data()
{
    QTest::addColumn<QByteArrayList>("files"); // beside "Default.zdk"; a name ending in "!" holds junk
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("base"); // the colours shown after the choice

    // The lone byte E9 is not valid UTF-8. Decoding turns it into U+FFFD, which encodes to the
    // bytes EF BF BD, so a path that passes through a QString no longer names this file.
    QTest::newRow("Latin-1 name") << QByteArrayList{"caf\xe9.zdk"} << QByteArray("caf\xe9.zdk")
                                  << QString::fromUtf8("Café 1") << 10;
    // "caf\xe9" decoded and encoded again names the twin: each item must open its own file.
    QTest::newRow("Latin-1 name beside its decoded twin, the Latin-1 one chosen")
        << QByteArrayList{"caf\xe9.zdk", "caf\xef\xbf\xbd.zdk"} << QByteArray("caf\xe9.zdk")
        << QString::fromUtf8("Café 1") << 10;
    // The twin is second in the list, at index 1, so it is called "Café 2" and has the colours of
    // 10 * (1 + 1) = 20. Opening the other file would show 10.
    QTest::newRow("Latin-1 name beside its decoded twin, the twin chosen")
        << QByteArrayList{"caf\xe9.zdk", "caf\xef\xbf\xbd.zdk"} << QByteArray("caf\xef\xbf\xbd.zdk")
        << QString::fromUtf8("Café 2") << 20;
    QTest::newRow("twin alone") << QByteArrayList{"caf\xef\xbf\xbd.zdk"}
                                << QByteArray("caf\xef\xbf\xbd.zdk") << QString::fromUtf8("Café 1") << 10;
    // Its caption is the decoded name; choosing it changes nothing.
    QTest::newRow("Latin-1 name of no set") << QByteArrayList{"caf\xe9.zdk!"} << QByteArray("caf\xe9.zdk")
                                            << QString::fromUtf8("caf\uFFFD.zdk") << 0;
}

void TestGameStartUp::namesThatAreNotText()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, chosen);
    QFETCH(QString, caption);
    QFETCH(int, base);

    QTemporaryDir root;
    const QDir dir(root.path());
    ByteNamedFiles named(root.path());
    fixtures::writeSet(dir, "Default.zdk", "Base (defaut)", 0);
    for (int i = 0; i < files.size(); ++i) {
        QByteArray name = files[i];
        // The exclamation mark is only a sign in the table and is cut off before the file is made
        // with 400 bytes that are no set.
        if (name.endsWith('!')) {
            name.chop(1);
            QVERIFY(named.make(name, QByteArray(400, 'x')));
            continue;
        }
        // A QString path cannot carry the raw byte, so the set is first written under a plain name
        // such as "made0" and then moved to its byte name.
        const QString made = fixtures::writeSet(dir, QStringLiteral("made%1").arg(i),
                                                QString::fromUtf8("Café %1").arg(i + 1), 10 * (i + 1));
        QVERIFY(named.moveHere(made, name));
    }

    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, root.path() + "/");
    QVERIFY(window.started());
    // The one more is "Default.zdk". The junk file counts as well, since its extension is enough
    // to be listed.
    QCOMPARE(window.setFiles().size(), files.size() + 1);
    showStill(window);
    openOptions(window);

    // Looked up by bytes, as the twins' decoded names are equal and could not tell the two items
    // apart.
    const qsizetype index = window.setFiles().indexOf(named.root() + chosen);
    QVERIFY(index >= 0);
    QAction *item = setItemAt(window, index);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    item->trigger();
    const TBoardCell &cell = window.gameState().Board[1][1];
    // In the junk row base is 0, the colours of "Default.zdk": choosing a file that is no set
    // leaves the pictures as they were, without a word to the player.
    QVERIFY(fixtures::sameColour(shownOn(painted(window), cell), faceColour(base, cell.CardValue)));
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(dialogs.warnings.size(), 0);
}

void TestGameStartUp::window()
{
    Game game;
    QVERIFY(game->started());
    QCOMPARE(game->windowTitle(), QString("Zelki"));
    QCOMPARE(game->paintBox()->size(), QSize(794, 525));
    QCOMPARE(game->centralWidget(), game->paintBox());
    // A card is 100 x 160, and the next one starts 110 to the right or 170 further down. Row 2,
    // column 5 thus begins at 10 + 5 * 110 = 560 and 12 + 2 * 170 = 352.
    QCOMPARE(game.state().Board[0][0].CardRect, (TRect{10, 12, 110, 172}));
    QCOMPARE(game.state().Board[2][5].CardRect, (TRect{560, 352, 660, 512}));
    QVERIFY(!game.state().GameRunning);

    const QList<QAction *> bar = game->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QString("&Partie"));
    QCOMPARE(bar[1]->text(), QString("&Options"));
    const QList<QAction *> partie = game->gameMenu()->actions();
    QCOMPARE(partie.size(), 4);
    QCOMPARE(partie[0]->text(), QString("&Nouvelle"));
    QCOMPARE(partie[0]->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(partie[1]->text(), QString::fromUtf8("Nouvelle partie à &plusieurs…"));
    QCOMPARE(partie[1]->shortcut(), QKeySequence("Ctrl+Shift+N"));
    QVERIFY(partie[2]->isSeparator());
    QCOMPARE(partie[3]->text(), QString("&Quitter"));
    QCOMPARE(partie[3]->shortcut(), QKeySequence("Ctrl+Q"));
    const QList<QAction *> options = game->optionsMenu()->actions();
    QCOMPARE(options.size(), 3);
    QCOMPARE(options[0]->text(), QString("&Ensembles"));
    QCOMPARE(options[0]->menu(), game->setsMenu());
    QVERIFY(options[0]->shortcut().isEmpty());
    QCOMPARE(options[1], game->showWordsAction());
    QCOMPARE(options[1]->text(), QString("Afficher les &mots"));
    QVERIFY(options[1]->isCheckable());
    QCOMPARE(options[2], game->fullScreenAction());
    QCOMPARE(options[2]->text(), QString::fromUtf8("&Plein écran"));
    QCOMPARE(options[2]->shortcut(), QKeySequence(Qt::Key_F11));
    QVERIFY(options[2]->isCheckable() && !options[2]->isChecked());
    // Each list is checked by itself, because only items of one menu compete for a letter: P
    // serves in the bar and in both menus.
    for (const QList<QAction *> &menu : {bar, partie, options})
        QVERIFY2(!accessLettersClash(menu), qPrintable(menu.first()->text()));

    // The timer follows the window: not started before it is shown, started once it is, and
    // stopped again when quitting hides it.
    QVERIFY(!game->timer()->isStarted());
    QCOMPARE(zelki::Ticker::interval, 45);
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game.window.get()));
    QVERIFY(game->timer()->isStarted());

    QVERIFY(!(game->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal limits fix the size, which is the board plus the menu bar's height and nothing else.
    QCOMPARE(game->minimumSize(), game->maximumSize());
    QCOMPARE(game->paintBox()->geometry(), QRect(QPoint(0, game->menuBar()->height()), QSize(794, 525)));
    QCOMPARE(game->size(), QSize(794, game->menuBar()->height() + 525));
    const QRect screen = game->screen()->availableGeometry();
    // One pixel is allowed for rounding. A window 794 wide on a screen of 801 has 7 to spare;
    // placed at 3 its centre is 399, while the screen's is 400.
    QVERIFY(qAbs(game->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(game->geometry().center().y() - screen.center().y()) <= 1);

    game->quitAction()->trigger();
    QVERIFY(!game->isVisible());
    QVERIFY(!game->timer()->isStarted());
}

void TestGameStartUp::shortcuts_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << true;
    QTest::newRow("Ctrl+N, Nouvelle disabled") << (Qt::CTRL | Qt::Key_N) << false;
    QTest::newRow("Ctrl+Q") << (Qt::CTRL | Qt::Key_Q) << true;
    QTest::newRow("Ctrl+Q, Quitter disabled") << (Qt::CTRL | Qt::Key_Q) << false;
}

// A shortcut does what its item does, and nothing while the item is disabled.
void TestGameStartUp::shortcuts()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(bool, enabled);

    Game game;
    showStill(*game);
    game->activateWindow();
    // Shortcuts reach only the active window, so a key sent too early would do nothing and the
    // disabled rows would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));
    const bool quitting = keys.key() == Qt::Key_Q;
    QAction *item = quitting ? game->quitAction() : game->newGameAction();
    item->setEnabled(enabled);

    QTest::keyClick(game.window.get(), keys.key(), keys.keyboardModifiers());
    // With the item enabled, Ctrl+N starts a game and keeps the window, and Ctrl+Q hides it
    // without starting one. With it disabled, both keys leave a visible window and no game.
    QCOMPARE(game.state().GameRunning, !quitting && enabled);
    QCOMPARE(game->isVisible(), !(quitting && enabled));
}

// Alt and the letter open a menu; the letter alone then chooses its item.
void TestGameStartUp::accessLetters()
{
    Game game;
    showStill(*game);
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));

    QTest::keyClick(game.window.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(game->gameMenu()->isVisible());
    // An open menu takes the keyboard, so the second key goes to the menu and not to the window.
    // Waiting for it to be visible first keeps the letter from being lost.
    QTest::keyClick(game->gameMenu(), Qt::Key_N);
    QVERIFY(!game->gameMenu()->isVisible());
    QVERIFY(game.state().GameRunning);

    QTest::keyClick(game.window.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(game->optionsMenu()->isVisible());
    // The set menu is disabled during a game, so it was filled and greyed.
    QVERIFY(!game->setsMenu()->menuAction()->isEnabled());
    QCOMPARE(game->setsMenu()->actions().size(), 2);
    // An open popup would go on taking input, so it is closed before the test ends.
    game->optionsMenu()->hide();
}

// F10, the desktop's key for the menu bar, opens the first menu on its first
// item, as Alt and its letter do.
void TestGameStartUp::f10OpensTheFirstMenu()
{
    Game game;
    showStill(*game);
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));

    QTest::keyClick(game.window.get(), Qt::Key_F10);
    QTRY_VERIFY(game->gameMenu()->isVisible());
    QCOMPARE(game->menuBar()->activeAction(), game->gameMenu()->menuAction());
    // The item must be active as soon as the menu opens, as the Return below is sent without any
    // arrow key and chooses whatever is active.
    QCOMPARE(game->gameMenu()->activeAction(), game->newGameAction());
    QTest::keyClick(game->gameMenu(), Qt::Key_Return);
    QVERIFY(!game->gameMenu()->isVisible());
    QVERIFY(game.state().GameRunning);
}

// Minimising sends a hide event too: a reveal pause must not freeze then.
void TestGameStartUp::timerRunsWhileMinimised()
{
    Game game;
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game.window.get()));
    QVERIFY(game->timer()->isStarted());
    // A new game is to be painted: a tick is coming.
    game->newGameAction()->trigger();
    game->setWindowState(Qt::WindowMinimized);
    // Active is asked only now that the new game has given the timer something to do; before that
    // the test asks just whether it is started. Hiding the window for real must end both.
    QVERIFY(game->timer()->isActive());
    game->setWindowState(Qt::WindowNoState);
    QVERIFY(game->timer()->isStarted());
    game->hide();
    QVERIFY(!game->timer()->isStarted());
    QVERIFY(!game->timer()->isActive());
}

void TestGameStartUp::choosingASet()
{
    QTemporaryDir root;
    const QDir dir(root.path());
    fixtures::writeSet(dir, "Default.zdk", "Cartes (defaut)", defaultBase);
    fixtures::writeSet(dir, "b.zdk", "Autre (defaut)", 10);
    fixtures::writeSet(dir, "c.zdk", "Simple", otherBase);
    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, root.path() + "/");
    QVERIFY(window.started());
    showStill(window);
    openOptions(window);

    QAction *simple = setItem(window, "c.zdk");
    simple->trigger();
    // The mark has to leave "Default.zdk", and the "(defaut)" in the name of "b.zdk" must not draw
    // it there.
    for (QAction *item : setItems(window))
        QCOMPARE(item->isChecked(), item == simple);

    const QImage image = painted(window);
    const TBoardCell &cell = window.gameState().Board[1][2];
    QVERIFY(fixtures::sameColour(shownOn(image, cell), faceColour(otherBase, cell.CardValue)));
    QCOMPARE(dialogs.errors, QStringList());
}

void TestGameStartUp::choosingTheCheckedSetLoadsItAgain()
{
    Game game;
    game.openSetMenu();
    QAction *item = setItem(*game, "autre.zdk");
    item->trigger();
    QVERIFY(item->isChecked());

    // The file changes on disk: choosing its checked item reads it anew.
    constexpr int newBase = 40;
    fixtures::writeSet(QDir(game.dir.path()), "autre.zdk", "Autre", newBase);
    item->trigger();
    // An exclusive group by itself keeps its checked item checked when that is triggered again, so
    // losing the mark is the game's own doing, and the test holds it to that. The pictures are
    // loaded all the same.
    QVERIFY(!item->isChecked());

    const TBoardCell &cell = game.state().Board[0][0];
    QVERIFY(fixtures::sameColour(shownOn(painted(*game), cell), faceColour(newBase, cell.CardValue)));
}

// Only a file that still reads as a set but whose pictures cannot be decoded is reported; one that
// is gone or no longer a set is passed over in silence.
void TestGameStartUp::choosingABrokenSet_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<bool>("reported");

    QTest::newRow("file gone") << Breakage::Removed << false;
    QTest::newRow("no longer a set") << Breakage::NotASet << false;
    QTest::newRow("pictures cannot be decoded") << Breakage::Undecodable << true;
}

// The pictures in use stay whole whatever went wrong with the chosen file.
void TestGameStartUp::choosingABrokenSet()
{
    QFETCH(Breakage, breakage);
    QFETCH(bool, reported);

    Game game;
    // The menu must be filled while the file is still good. Broken earlier, the set would have no
    // item or one without its name, and this would test the listing instead of the choice.
    game.openSetMenu();
    const QString path = game.dir.filePath("autre.zdk");
    switch (breakage) {
    case Breakage::Removed: QVERIFY(QFile::remove(path)); break;
    case Breakage::NotASet: writeJunk(path, 400); break;
    case Breakage::Undecodable: spoilPictures(path); break;
    }
    setItem(*game, "autre.zdk")->trigger();

    QCOMPARE(game.dialogs.errors.size(), reported ? 1 : 0);
    QCOMPARE(game.dialogs.warnings.size(), 0);
    const QImage image = painted(*game);
    // Every card is compared, so a load that replaced some pictures before failing would be
    // noticed.
    for (const auto &row : game.state().Board)
        for (const TBoardCell &cell : row)
            QVERIFY(fixtures::sameColour(shownOn(image, cell), faceColour(defaultBase, cell.CardValue)));
}

// More sets than the menu shows: the first ones in order, then an item that
// opens a chooser, which a keyboard finds a set in by part of its name.
void TestGameStartUp::manySetsThroughTheChooser()
{
    // Static, so that the lambda below can use it without capturing it: QCOMPARE takes its
    // arguments by reference, which a plain local constant would need a capture for.
    static constexpr int count = 40;
    QTemporaryDir root;
    const QDir dir(root.path());
    fixtures::writeSet(dir, "Default.zdk", "Base (defaut)", defaultBase);
    // Writes "Écrin 01" to "Écrin 39", with "Default.zdk" making 40. The leading zero matters to
    // the filter counts below. Number 37 alone has the other colours, so they prove that the
    // chooser loaded that very set.
    for (int i = 1; i < count; ++i)
        fixtures::writeSet(dir, QStringLiteral("s%1.zdk").arg(i), QString::fromUtf8("Écrin %1").arg(i, 2, 10, QChar('0')),
                           i == 37 ? otherBase : defaultBase);
    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, root.path() + "/");
    QVERIFY(window.started());
    showStill(window);
    openOptions(window);

    const QList<QAction *> items = setItems(window);
    QCOMPARE(items.size(), zelki::SetMenu::maxItems);
    QCOMPARE(items.first()->text(), QString("Base (defaut)"));
    QVERIFY(items.first()->isChecked());
    // "Base (defaut)" and Écrin 01 to 14 make 15 items, so this line must change together with
    // SetMenu::maxItems.
    QCOMPARE(items.last()->text(), QString::fromUtf8("Écrin 14"));
    QAction *chooserItem = window.setMenu()->chooserItem();
    QVERIFY(chooserItem);
    QCOMPARE(window.setsMenu()->actions().last(), chooserItem);
    // The number counts all the sets, those already in the menu included.
    QCOMPARE(chooserItem->text(), QString::fromUtf8("&Tous les ensembles (40)…"));
    // However many sets there are, the open menu fits on the screen.
    QVERIFY(window.setsMenu()->sizeHint().height() <= window.screen()->availableGeometry().height());

    // Queued before the item is triggered, because the dialog is run and finished within that
    // call. A check that fails in here leaves only the lambda, not the test.
    dialogs.drivers.append([](QDialog &dialog) {
        auto *chooser = qobject_cast<zelki::SetChooser *>(&dialog);
        QVERIFY(chooser);
        QCOMPARE(chooser->list()->model()->rowCount(), count);
        QCOMPARE(chooser->list()->currentIndex().data().toString(), QString("Base (defaut)"));
        // Typed without its accent and in capitals, the name still matches.
        QTest::keyClicks(chooser->filter(), "ECRIN 3");
        // Matches Écrin 30 to 39. "Écrin 03" is left out because its zero stands between the space
        // and the 3; without that padding an "Écrin 3" would make it 11. The 7 typed next leaves
        // only 37.
        QCOMPARE(chooser->list()->model()->rowCount(), 10);
        QTest::keyClicks(chooser->filter(), "7");
        QCOMPARE(chooser->list()->model()->rowCount(), 1);
        // Both keys go to the filter field, so a player can pick and accept a set without moving
        // the focus to the list.
        QTest::keyClick(chooser->filter(), Qt::Key_Down);
        QTest::keyClick(chooser->filter(), Qt::Key_Return);
        QCOMPARE(chooser->result(), int(QDialog::Accepted));
    });
    chooserItem->trigger();
    QCOMPARE(dialogs.dialogsRun, QStringList{"Ensembles de cartes"});

    const TBoardCell &cell = window.gameState().Board[1][3];
    QVERIFY(fixtures::sameColour(shownOn(painted(window), cell), faceColour(otherBase, cell.CardValue)));
    // Not in the menu, so no item is marked there.
    for (QAction *item : setItems(window))
        QVERIFY(!item->isChecked());
    QCOMPARE(dialogs.errors, QStringList());
}

// The test class is defined in this source file, so the code moc generates for it is included
// here, after the definition it depends on.
QTEST_MAIN(TestGameStartUp)
#include "tst_gamestartup.moc"
