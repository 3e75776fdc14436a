/*
 * Drives the editor's print and export commands and checks what comes out: menu state, dialogs,
 * messages, and the PDF read back from disk. Qt Test runs the setup and cleanup around each test
 * function and data row, so the editor is started anew for each. A test puts a set in place,
 * queues a lambda to work the coming dialog, triggers the command, then reads what the fake
 * dialogs recorded. Queueing comes first because the dialog is worked and closed while the command
 * runs. The last test opens Qt's own preview dialog directly instead.
 */
#include "harness.h"
#include "pdfpages.h"
#include "printcommands.h"
#include "printoptionspanel.h"
#include "printpreviewinsides.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using deckwright::PrintOptionsPanel;

// Printing the set's cards from the editor: the two commands of "Fichiers",
// their options and their dialogs, answered through the seam.
class TestEditorPrint : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offeredOnceAllSlotsFilled();
    void exportWithChosenOptions();
    void exportCancelled_data();
    void exportCancelled();
    void previewWithOptions_data();
    void previewWithOptions();
    void previewInsidesStillThere();

private:
    // Whether "Fichiers" shows both print commands enabled.
    bool fileMenuOffersPrinting();
    void openSet(const TCardImages &images, const QString &name);
};

namespace {

const QString allSoft = QStringLiteral(
    "Toutes les cartes seront floues sur le papier : le set n'a d'elles que des images de 100 × 160 pixels.");

// The result can be null, and callers check it. QVERIFY cannot be used here because it expands to
// a bare return, while this function returns a pointer.
PrintOptionsPanel *panelOf(QDialog &dialog)
{
    auto *panel = dialog.findChild<PrintOptionsPanel *>();
    if (!panel)
        qWarning("the dialog has no print options");
    return panel;
}

// Being void, this helper can use QVERIFY, but a failed check ends only the helper and not the
// test that called it.
void clickButton(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttons"));
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

} // namespace

void TestEditorPrint::init()
{
    startEditor();
}

void TestEditorPrint::cleanup()
{
    finishEditor();
}

// Opens the menu with a click on its title, as a user would, so the answer covers the menu showing
// as well as the state of its two actions.
bool TestEditorPrint::fileMenuOffersPrinting()
{
    deckwright::TForm1 &form = m_editor->form();
    QMenuBar *bar = form.menuBar();
    QMenu *menu = form.fileMenu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    const deckwright::PrintCommands &print = form.printCommands();
    const bool offered = menu->isVisible() && menu->actions().contains(print.printAction())
        && menu->actions().contains(print.exportAction()) && print.printAction()->isEnabled()
        && print.exportAction()->isEnabled();
    // The answer is already taken, since hiding the menu makes isVisible() false. Left open, the
    // popup would be in the way of the test's next clicks.
    menu->hide();
    return offered;
}

// Goes through a real file, so the editor gets the pictures and the name the way it does for a
// user's set. The name matters later: it becomes the PDF's title and its proposed file name.
void TestEditorPrint::openSet(const TCardImages &images, const QString &name)
{
    const QString path = m_dir->filePath(QStringLiteral("set.zdk"));
    SaveCardsSet(path, images, name);
    m_editor->form().openSet(path);
}

// As saving: nothing to print until every slot holds its picture.
void TestEditorPrint::offeredOnceAllSlotsFilled()
{
    const QDir dir(m_dir->path());
    // Stops one short, so that exactly one slot is empty when the menu is first looked at.
    for (int slot = 0; slot < CARD_IMAGE_COUNT - 1; ++slot)
        m_editor->clickSlot(slot, writePicture(dir, QStringLiteral("p%1.png").arg(slot), slot));
    QVERIFY(!fileMenuOffersPrinting());
    // The shortcut must be as dead as the menu entry: with a slot empty, Ctrl+P opens no dialog.
    m_editor->press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(m_editor->dialogs.dialogsRun.isEmpty());

    m_editor->clickSlot(CARD_IMAGE_COUNT - 1, writePicture(dir, QStringLiteral("p9.png"), 9));
    QVERIFY(fileMenuOffersPrinting());
    // A new set empties the slots again, so the commands must go back to disabled and not stay on
    // once enabled.
    m_editor->form().NewSet1Click();
    QVERIFY(!fileMenuOffersPrinting());
}

// The options chosen with the keyboard and the mouse, then the file: the PDF
// holds the faces alone, small, on Letter paper, and the choices are kept.
void TestEditorPrint::exportWithChosenOptions()
{
    openSet(fixtures::distinctCardImages(), QStringLiteral("Animaux"));
    const QString path = m_dir->filePath(QStringLiteral("cartes.pdf"));
    m_editor->dialogs.drivers << [](QDialog &dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Exporter les cartes en PDF"));
        PrintOptionsPanel *panel = panelOf(dialog);
        QVERIFY(panel);
        QCOMPARE(panel->sizeBox()->currentText(), QStringLiteral("5 × 8 cm"));
        QCOMPARE(panel->softLabel()->text(), allSoft);
        // One step up from the default 5 × 8 cm lands on the first entry, 4 × 6,4 cm, which is why
        // the kept cardSize is 0 at the end.
        QTest::keyClick(panel->sizeBox(), Qt::Key_Up);
        panel->paperBox()->setCurrentIndex(int(PrintOptionsPanel::papers().indexOf(QPageSize::Letter)));
        QTest::mouseClick(panel->facesOnlyBox(), Qt::LeftButton);
        QVERIFY(!panel->flipBox()->isEnabled());
        clickButton(dialog, QDialogButtonBox::Ok);
    };
    m_editor->chooseFromMenu(m_editor->form().printCommands().exportAction(), path);

    const FakeDialogs &dialogs = m_editor->dialogs;
    QCOMPARE(dialogs.dialogsRun, QStringList{QStringLiteral("Exporter les cartes en PDF")});
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].filter, QStringLiteral("Document PDF (*.pdf)"));
    QCOMPARE(dialogs.asked[0].defaultSuffix, QStringLiteral("pdf"));
    // The proposed file name comes from the set's name, not from the set.zdk it was opened from.
    QVERIFY(dialogs.asked[0].lastFile.endsWith(QStringLiteral("/Animaux.pdf")));
    QCOMPARE(dialogs.messages.size(), 1);
    compareMessage(dialogs.messages[0], Message::Information,
                   QStringLiteral("Les cartes sont exportées dans « %1 ».\n\nPour qu'elles gardent leur taille, "
                                  "imprimez-les en taille réelle (100 %), non ajustées à la page.").arg(path));

    // Reading the file back proves what was written, and the reason for a failed read ends up in
    // the test's output.
    QString why;
    const std::optional<pdf::Document> document = pdf::read(fixtures::fileBytes(path), &why);
    QVERIFY2(document, qPrintable(why));
    QCOMPARE(document->title, QStringLiteral("Animaux"));
    QCOMPARE(document->pages.size(), 2); // twelve cards of 4 × 6,4 cm on a page
    // Letter is 8.5 × 11 inches, and a PDF counts 72 points to the inch: 612 × 792.
    QCOMPARE(document->pages[0].mediaBox, QSizeF(612, 792));
    QCOMPARE(document->pages[0].images.size(), 12);
    // The first page alone places twelve pictures, yet the document holds only the nine faces: a
    // picture printed several times is stored once.
    QCOMPARE(document->images.size(), CARD_IMAGE_COUNT - 1); // no back
    const PrintOptions kept = m_editor->form().printCommands().options();
    QVERIFY(kept.facesOnly);
    QCOMPARE(kept.cardSize, 0);
}

void TestEditorPrint::exportCancelled_data()
{
    QTest::addColumn<bool>("atOptions");
    QTest::newRow("options cancelled") << true;
    QTest::newRow("file dialog cancelled") << false;
}

void TestEditorPrint::exportCancelled()
{
    QFETCH(bool, atOptions);
    openSet(fixtures::distinctCardImages(), QStringLiteral("Animaux"));
    m_editor->dialogs.drivers << [atOptions](QDialog &dialog) {
        clickButton(dialog, atOptions ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
    };
    m_editor->chooseFromMenu(m_editor->form().printCommands().exportAction(), atOptions ? QString() : QString(""));
    // The options come before the file dialog, so cancelling them means no file name is ever asked
    // for; accepting them leads to exactly one question.
    QCOMPARE(m_editor->dialogs.asked.size(), atOptions ? 0 : 1);
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    // Cancelled at either step, the export leaves no PDF behind in the test's directory.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
}

void TestEditorPrint::previewWithOptions_data()
{
    QTest::addColumn<int>("sharpSlot");
    QTest::addColumn<QString>("note");
    // -1 leaves the whole set at card size. In the other row slot 3 gets a larger picture, so
    // "Carte 3" is the one name absent from the note; slot 0 is "Dos".
    QTest::newRow("classic set") << -1 << allSoft;
    QTest::newRow("one sharper picture")
        << 3
        << QStringLiteral("Ces cartes seront floues sur le papier, le set n'ayant d'elles qu'une image de 100 × 160 "
                          "pixels : Dos, Carte 1, Carte 2, Carte 4, Carte 5, Carte 6, Carte 7, Carte 8, Carte 9.");
}

// Qt's print preview shows the set's cards, the options beneath them say
// which cards print soft, and a changed option redraws the pages.
void TestEditorPrint::previewWithOptions()
{
    QFETCH(int, sharpSlot);
    QFETCH(QString, note);
    TCardImages images = fixtures::distinctCardImages();
    if (sharpSlot >= 0)
        images[size_t(sharpSlot)].assignPixels(fixtures::cardPicture(sharpSlot, QSize(600, 960)));
    openSet(images, QStringLiteral("Animaux"));

    // Capturing by reference is fine because the lambda runs during the key press below, while the
    // row's values are still in scope.
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
        QVERIFY(preview);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Imprimer les cartes"));
        PrintOptionsPanel *panel = panelOf(dialog);
        QVERIFY(panel && panel->isVisible());
        // Unlike the export dialog, the preview's panel has no paper choice, so paperBox() is null
        // here.
        QVERIFY(!panel->paperBox());
        QCOMPARE(panel->softLabel()->text(), note);
        QPrintPreviewWidget *pages = deckwright::previewPagesOf(*preview);
        QVERIFY(pages);
        // Faces and backs at 5 × 8 cm. Dropping the backs below halves the count to two.
        QCOMPARE(pages->pageCount(), 4);

        QTest::mouseClick(panel->facesOnlyBox(), Qt::LeftButton);
        QCOMPARE(pages->pageCount(), 2);
        // The back is no longer printed, so it must leave the warning. Only the "one sharper
        // picture" row had "Dos" in its note to begin with.
        QVERIFY(!panel->softLabel()->text().contains(QStringLiteral("Dos")));
        panel->sizeBox()->setFocus();
        QTest::keyClick(panel->sizeBox(), Qt::Key_Down);
        // Three pages at six a page means 13 to 18 cards, which also fits the two pages at twelve
        // a page in the export test.
        QCOMPARE(pages->pageCount(), 3); // six cards of 6 × 9,6 cm on a page
        dialog.reject();
    };
    m_editor->press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_editor->dialogs.dialogsRun, QStringList{QStringLiteral("Imprimer les cartes")});
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    // The dialog was closed with reject(), yet the choices are kept: they do not depend on
    // anything being printed.
    const PrintOptions kept = m_editor->form().printCommands().options();
    QVERIFY(kept.facesOnly);
    QCOMPARE(kept.cardSize, 2);
}

// The two reaches into Qt's print preview dialog find what they need.
void TestEditorPrint::previewInsidesStillThere()
{
    // Declared before the dialog, which uses it, so that it is destroyed after it.
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer);
    QPrintPreviewWidget *pages = deckwright::previewPagesOf(dialog);
    QVERIFY2(pages, "Qt's print preview has no QPrintPreviewWidget any more");
    auto *below = new QLabel(QStringLiteral("options"));
    // The label is created without a parent; a successful call puts it under the dialog, which
    // then owns and deletes it.
    QVERIFY2(deckwright::addBeneathPreview(dialog, below), "Qt's print preview is not laid out as a column any more");
    QCOMPARE(below->parentWidget(), &dialog);
    dialog.show();
    // Positions and sizes mean something only once the window is shown and laid out, so the
    // geometry checks wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(below->isVisible());
    QVERIFY(below->geometry().top() >= pages->geometry().bottom());
    QVERIFY(below->width() >= pages->width());
}

QTEST_MAIN(TestEditorPrint)
#include "tst_editorprint.moc"
