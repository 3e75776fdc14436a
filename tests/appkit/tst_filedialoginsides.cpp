// The parts of Qt's file dialog that the programs reach for, where the
// adapter looks for them. A Qt upgrade that moves one fails here, by name,
// rather than leaving a dialog without its preview or its fitted columns.
#include "dialogs.h"
#include "filedialoginsides.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <unistd.h>

class TestFileDialogInsides : public QObject {
    Q_OBJECT

private slots:
    void partsAreWhereTheAdapterLooks_data();
    void partsAreWhereTheAdapterLooks();
    void tellsOfNamesItCannotShow();
    void startsWhereTheStateSays_data();
    void startsWhereTheStateSays();
};

void TestFileDialogInsides::partsAreWhereTheAdapterLooks_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("preview");

    QTest::newRow("open") << false << false;
    QTest::newRow("open with a preview") << false << true;
    QTest::newRow("save") << true << false;
}

void TestFileDialogInsides::partsAreWhereTheAdapterLooks()
{
    QFETCH(bool, save);
    QFETCH(bool, preview);
    FileDialogState state;
    state.mode = save ? FileDialogState::Mode::Save : FileDialogState::Mode::Open;
    state.filter = qtFilterFromPairs(QStringLiteral("Tous |*.png;*.jpg|Fichier image JPEG (*.jpg)|*.jpg|Bitmaps|*.bmp"));
    state.picturePreview = preview;
    QFileDialog dialog;
    prepareFileDialog(dialog, state);

    const FileDialogInsides insides(dialog);
    QVERIFY2(insides.missing().isEmpty(),
             qPrintable(QStringLiteral("Qt's file dialog has moved: ") + insides.missing().join(QStringLiteral(", "))));

    // One item per name filter, in their order.
    QCOMPARE(insides.filterEntries()->count(), dialog.nameFilters().size());
    // The places list shows places.
    QVERIFY(insides.places()->model()->rowCount() > 0);
    // The preview, when there is one, stands in the dialog's grid.
    bool previewInGrid = false;
    for (QLabel *label : dialog.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        previewInGrid = previewInGrid || (label->minimumSize() == QSize(120, 180) && insides.layout()->indexOf(label) >= 0);
    QCOMPARE(previewInGrid, preview);
    // The detailed list shows the file system's columns where the adapter
    // numbers them.
    const QAbstractItemModel *shown = insides.details()->model();
    const auto *files = dialog.findChild<QFileSystemModel *>();
    QVERIFY(files);
    for (const auto &[column, title] : {std::pair{FileDialogInsides::nameColumn, "Name"},
                                        std::pair{FileDialogInsides::sizeColumn, "Size"},
                                        std::pair{FileDialogInsides::typeColumn, "Type"},
                                        std::pair{FileDialogInsides::dateColumn, "Date Modified"}}) {
        QCOMPARE(files->headerData(column, Qt::Horizontal).toString(),
                 QCoreApplication::translate("QFileSystemModel", title, column == 2 ? "All other platforms" : nullptr));
        QCOMPARE(shown->headerData(column, Qt::Horizontal), files->headerData(column, Qt::Horizontal));
    }
}

// Qt's listing leaves out a name that is not UTF-8: the dialog says, under
// the list, that the folder holds such files and how to reach them.
void TestFileDialogInsides::tellsOfNamesItCannotShow()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("propre"));
    const QByteArray latin1 = folder + "/caf\xE9.jpg";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    FileDialogState state;
    state.filter = QStringLiteral("Photos (*.jpg)");
    state.startFolder = dir.path();
    QFileDialog dialog;
    prepareFileDialog(dialog, state);
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("hiddenNames"));
    QVERIFY(note);
    QVERIFY(!note->isHidden());
    QVERIFY2(note->text().startsWith(QStringLiteral("Un fichier de ce dossier n'apparaît pas ici")), qPrintable(note->text()));
    dialog.setDirectory(dir.filePath(QStringLiteral("propre")));
    emit dialog.directoryEntered(dir.filePath(QStringLiteral("propre")));
    QVERIFY(note->isHidden());
    ::unlink(latin1.constData()); // Qt cannot remove a name it cannot write back
}

void TestFileDialogInsides::startsWhereTheStateSays_data()
{
    QTest::addColumn<QString>("lastFile");
    QTest::addColumn<QString>("startName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("offered");

    QTest::newRow("first run: the start folder and name") << "" << "Animaux.zdk" << "start" << "Animaux.zdk";
    QTest::newRow("first run, no name") << "" << "" << "start" << "";
    QTest::newRow("later: the last file, not the start name") << "last/Mon jeu.zdk" << "Animaux.zdk" << "last"
                                                             << "Mon jeu.zdk";
}

// A save dialog offers its start name in its start folder until a file was
// chosen in it; then the file chosen last.
void TestFileDialogInsides::startsWhereTheStateSays()
{
    QFETCH(QString, lastFile);
    QFETCH(QString, startName);
    QFETCH(QString, folder);
    QFETCH(QString, offered);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("start")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("last")));
    FileDialogState state;
    state.mode = FileDialogState::Mode::Save;
    state.filter = qtFilterFromPairs(QStringLiteral("Fichier Zelki Cards Set|*.zdk"));
    state.startFolder = dir.filePath(QStringLiteral("start"));
    state.startName = startName;
    if (!lastFile.isEmpty())
        state.lastFile = dir.filePath(lastFile);
    QFileDialog dialog;
    prepareFileDialog(dialog, state);
    QCOMPARE(dialog.directory().absolutePath(), QDir(dir.filePath(folder)).absolutePath());
    const QStringList selected = dialog.selectedFiles();
    QCOMPARE(selected.size(), 1);
    // With no name offered, the dialog's own: its folder.
    QCOMPARE(selected.constFirst(), offered.isEmpty() ? dialog.directory().absolutePath()
                                                      : dialog.directory().absoluteFilePath(offered));
}

QTEST_MAIN(TestFileDialogInsides)
#include "tst_filedialoginsides.moc"
