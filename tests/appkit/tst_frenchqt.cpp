// Qt's own texts, the ones our code never writes, read in French once the
// translation is installed: a file dialog's buttons and labels, a text box's
// context menu.
#include "frenchqt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

namespace {

// "&Copier\tCtrl+C" reads "Copier".
QString plain(QString text)
{
    // A text without a tab passes whole, since section 0 is then all of it.
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Widget is named by the caller and Text deduced from the lambda, because buttons and labels share
// no base class that offers text().
template <typename Widget, typename Text>
QStringList textsOf(const QWidget &parent, Text text)
{
    QStringList texts;
    // The search goes through every level of children and takes hidden widgets too, so a text
    // found here need not be visible on the screen.
    for (const Widget *widget : parent.findChildren<Widget *>())
        texts << plain(text(widget));
    return texts;
}

} // namespace

class TestFrenchQt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileDialog_data();
    void fileDialog();
    void contextMenu();
    void detailsInEveryLocale_data();
    void detailsInEveryLocale();
};

void TestFrenchQt::initTestCase()
{
    // A failure here keeps Qt Test from running the other functions, so a missing translation
    // gives this one message instead of a mismatch in each test.
    QVERIFY2(installFrenchQt(*qApp), "Qt's French translation (qt6-translations-l10n) is not installed");
}

void TestFrenchQt::fileDialog_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("open") << int(QFileDialog::AcceptOpen) << QStringList{"Ouvrir", "Annuler"}
                          << QStringList{"Voir dans :", "Nom de fichier :", "Fichiers de type :"};
    // Only listed texts are checked, so this row says nothing either way about "Fichiers de type
    // :".
    QTest::newRow("save") << int(QFileDialog::AcceptSave) << QStringList{"Enregistrer", "Annuler"}
                          << QStringList{"Voir dans :", "Nom de fichier :"};
}

// The programs' dialogs are Qt's own widgets, not the desktop's, so Qt's
// translation is all that makes them French.
void TestFrenchQt::fileDialog()
{
    QFETCH(int, mode);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, labels);

    QFileDialog dialog(nullptr, QStringLiteral("Ouvrir un set de cartes"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const QStringList shownButtons =
        textsOf<QAbstractButton>(dialog, [](const QAbstractButton *b) { return b->text(); });
    const QStringList shownLabels = textsOf<QLabel>(dialog, [](const QLabel *l) { return l->text(); });
    // Checks presence only: order and extra texts do not matter. On failure the message lists all
    // that was found, which shows whether a text was left in English or merely worded differently.
    for (const QString &button : buttons)
        QVERIFY2(shownButtons.contains(button), qPrintable(shownButtons.join(QStringLiteral(" | "))));
    for (const QString &label : labels)
        QVERIFY2(shownLabels.contains(label), qPrintable(shownLabels.join(QStringLiteral(" | "))));
}

void TestFrenchQt::contextMenu()
{
    QLineEdit edit(QStringLiteral("Formes (defaut)"));
    edit.selectAll();
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            items << plain(action->text());
    for (const char *item : {"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"})
        QVERIFY2(items.contains(QString::fromUtf8(item)), qPrintable(items.join(QStringLiteral(" | "))));
}

void TestFrenchQt::detailsInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");

    // A locale need not be generated on the machine: Qt reads its name.
    for (const char *locale : {"C", "C.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// The file dialog's list, shown by another process under the desktop's
// locale: sizes, dates and types read French whatever it is.
void TestFrenchQt::detailsInEveryLocale()
{
    QFETCH(QString, locale);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sous-dossier")));
    QFile data(folder.filePath(QStringLiteral("notes")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    // The size is chosen to need decimals and a unit, so that the decimal comma shows in the list.
    data.write(QByteArray(75540, '\0'));
    const QDateTime modified(QDate(2026, 3, 5), QTime(14, 7));
    // setFileTime needs an open file, so it comes before close(), and after the write, which would
    // itself change the modification time.
    QVERIFY(data.setFileTime(modified, QFileDevice::FileModificationTime));
    data.close();
    // The subfolder keeps the date it was created with, so the expected text is read back from the
    // disk rather than fixed.
    const QDateTime folderModified = QFileInfo(folder.filePath(QStringLiteral("sous-dossier"))).lastModified();

    QProcess shown;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other variables, but each is set so that nothing from the tester's own
    // session remains among them.
    for (const char *name : {"LC_ALL", "LANG", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES"})
        environment.insert(QString::fromLatin1(name), locale);
    // LANGUAGE can put other languages ahead of the locale, so an inherited value would blur what
    // each row tests.
    environment.remove(QStringLiteral("LANGUAGE"));
    // The child process then needs no display, even though it shows a dialog.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    shown.setProcessEnvironment(environment);
    // DIALOGTEXTS has to be defined as a string literal at compile time, since QStringLiteral
    // wraps it; it names the helper program, which takes the folder as its single argument.
    shown.start(QStringLiteral(DIALOGTEXTS), {folder.path()});
    // Longer than the 10 seconds the helper itself waits for its rows, so a slow listing ends as a
    // mismatch in the output below rather than as a timeout here.
    QVERIFY(shown.waitForFinished(30000));
    // The helper returns 2 for a wrong number of arguments and 3 when the dialog has no detailed
    // list.
    QCOMPARE(shown.exitCode(), 0);

    const QLocale french(QLocale::French, QLocale::France);
    // The rows stand in the order the helper prints them, sorted as text, with cells as name,
    // size, type and date. The folder has no size, so its line holds two tabs in a row. The file
    // has no extension to tell its type by, hence "inconnu".
    const QStringList expected{
        QStringList{"notes", french.formattedDataSize(75540), "inconnu", french.toString(modified, QLocale::ShortFormat)}
            .join(QLatin1Char('\t')),
        QStringList{"sous-dossier", QString(), "Dossier", french.toString(folderModified, QLocale::ShortFormat)}
            .join(QLatin1Char('\t'))};
    QCOMPARE(QString::fromUtf8(shown.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    // 75540 / 1024 is 73.769..., shown as 73,77. The comparison above takes its size from the same
    // Qt function on both sides, so this literal is what pins the French form itself.
    QCOMPARE(french.formattedDataSize(75540), QStringLiteral("73,77 Kio"));
}

QTEST_MAIN(TestFrenchQt)
#include "tst_frenchqt.moc"
