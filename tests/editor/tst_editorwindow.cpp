/*
 * Drives the editor window by clicks, typing and menu choices, then compares what it shows and
 * what the form holds with expected values. Qt Test calls init before and cleanup after each test
 * and each data row, so every row gets its own startEditor and finishEditor. Pictures are written
 * into the fixture's temporary directory and handed to clickSlot, and the dialogs record tells
 * afterwards which questions and messages came up. Colours derived from a seed show which picture
 * ended up in which slot.
 */
#include "harness.h"
#include "slotpicture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using deckwright::SlotPicture;

// The window as the user meets it: its layout, the slots filled by clicking,
// the save command offered only for a full set, and the name box.
class TestEditorWindow : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void slotLayout_data();
    void slotLayout();
    void startsBlank();
    void saveOfferedOnlyWhenAllTenFilled();
    void clickImportsIntoThatSlot_data();
    void clickImportsIntoThatSlot();
    void refusedImportKeepsEarlierPicture_data();
    void refusedImportKeepsEarlierPicture();
    void nameBoxTakesOnlyCp1252_data();
    void nameBoxTakesOnlyCp1252();
    void quitAsksNothing();

private:
    // The colour an empty slot shows on screen, used to tell blank slots from filled ones. It is
    // read from the form's palette rather than written as a constant, since the palette varies
    // with platform and style.
    QColor background() const { return m_editor->form().palette().color(QPalette::Window); }
};

void TestEditorWindow::init()
{
    startEditor();
}

void TestEditorWindow::cleanup()
{
    finishEditor();
}

void TestEditorWindow::windowFrame()
{
    deckwright::TForm1 &form = m_editor->form();
    QCOMPARE(form.windowTitle(), QStringLiteral("Zelki - Deckwright"));
    QCOMPARE(form.centralWidget()->size(), QSize(569, 413));
    QCOMPARE(form.centralWidget()->y(), form.menuBar()->height());
    // Equal minimum and maximum sizes are what keep the user from resizing the window. The
    // expected height adds the menu bar's actual height, which depends on font and style, to the
    // fixed 413 of the central widget.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.size(), QSize(569, 413 + form.menuBar()->height()));

    QStringList items;
    QStringList shortcuts;
    // A separator adds "-" to one list and its empty shortcut to the other, so both keep one entry
    // per action and can be read side by side. PortableText gives "Ctrl+N" whatever the platform's
    // own notation or language.
    for (const QAction *action : form.fileMenu()->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        shortcuts << action->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(form.fileMenu()->title(), QStringLiteral("&Fichiers"));
    QCOMPARE(items, QStringList({"&Nouveau set de cartes", "-", "&Ouvrir un set de cartes", "&Sauver le set de cartes",
                                 "-", "&Imprimer les cartes…", "&Exporter les cartes en PDF…", "-", "&Quitter"}));
    // The blanks at positions 1, 4 and 7 are the separators; the one at position 6 is the PDF
    // export, which has no shortcut.
    QCOMPARE(shortcuts, QStringList({"Ctrl+N", "", "Ctrl+O", "Ctrl+S", "", "Ctrl+P", "", "", "Ctrl+Q"}));

    const auto *label = form.findChild<QLabel *>(QStringLiteral("Label11"));
    // QVERIFY leaves the test when it fails, so a label that was not found is not dereferenced on
    // the next line.
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Nom"));
    QCOMPARE(label->pos(), QPoint(8, 8));
    QCOMPARE(form.nameBox()->geometry(), QRect(40, 4, 189, 21));
}

void TestEditorWindow::slotLayout_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("labelAt");
    QTest::addColumn<QPoint>("panelAt");

    QTest::newRow("Dos") << 0 << "Dos" << QPoint(8, 36) << QPoint(8, 52);
    // Two rows of five columns, 112 pixels apart, with the back in the first cell. Slot 7 gives 7
    // % 5 = 2, so left is 8 + 224 = 232 and top is 224, and its panel starts 16 pixels lower, at
    // 240.
    for (int slot = 1; slot < CARD_IMAGE_COUNT; ++slot) {
        const int left = 8 + 112 * (slot % 5);
        const int top = slot < 5 ? 36 : 224;
        const QString caption = QStringLiteral("Carte %1").arg(slot);
        QTest::newRow(qPrintable(caption)) << slot << caption << QPoint(left, top) << QPoint(left, top + 16);
    }
}

void TestEditorWindow::slotLayout()
{
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(QPoint, labelAt);
    QFETCH(QPoint, panelAt);
    deckwright::TForm1 &form = m_editor->form();
    // Object names count from one while slots count from zero: slot 0 has Label1, Panel1 and
    // Image1, slot 9 has Label10. The caption of the name box therefore comes next, as Label11.
    const QString number = QString::number(slot + 1);

    const auto *label = form.findChild<QLabel *>(QStringLiteral("Label") + number);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->pos(), labelAt);

    const auto *panel = form.findChild<QFrame *>(QStringLiteral("Panel") + number);
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), QRect(panelAt, QSize(106, 166)));
    QCOMPARE(panel->frameStyle(), QFrame::Panel | QFrame::Sunken);
    QCOMPARE(panel->lineWidth(), 2);

    SlotPicture *image = form.slotViews()[slot];
    QCOMPARE(image->objectName(), QStringLiteral("Image") + number);
    QCOMPARE(image->parentWidget(), panel);
    // The 100x160 picture sits 3 pixels in on every side of its 106x166 panel: the sunken frame
    // takes 2 and one pixel stays free. Changing the line width or the panel size upsets this sum.
    QCOMPARE(image->geometry(), QRect(3, 3, 100, 160));
    QCOMPARE(image->tag(), slot);
    QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
}

void TestEditorWindow::startsBlank()
{
    deckwright::TForm1 &form = m_editor->form();
    // One grab serves all slots. Each view's rectangle has to be mapped to the central widget
    // first, because its own position is relative to its panel.
    const QImage window = form.centralWidget()->grab().toImage();
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        SlotPicture *view = form.slotViews()[slot];
        const QRect area(view->mapTo(form.centralWidget(), QPoint(0, 0)), view->size());
        QVERIFY2(showsColour(window.copy(area), background()), qPrintable(view->objectName()));
        QVERIFY(form.slotImages()[slot].isEmpty());
        QVERIFY(!form.slotFilled()[slot]);
    }
    QCOMPARE(form.nameBox()->text(), QStringLiteral("(Nouveau)"));
    QVERIFY(!m_editor->fileMenuOffersSave());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

void TestEditorWindow::saveOfferedOnlyWhenAllTenFilled()
{
    deckwright::TForm1 &form = m_editor->form();
    // Fills slots 0 to 8 and leaves slot 9 empty, the closest a set can come to being complete
    // without save being offered.
    for (int slot = 0; slot < CARD_IMAGE_COUNT - 1; ++slot)
        m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("%1.png").arg(slot), slot));
    QVERIFY(!form.AllSlotsFilled());
    QVERIFY(!m_editor->fileMenuOffersSave());

    // A disabled command cannot be chosen: its dialog never runs.
    m_editor->chooseFromMenu(form.saveSetAction());
    // Each of the nine clicks asked for one file, so the count is nine; a tenth entry would mean
    // that the save dialog had run.
    QVERIFY(m_editor->dialogs.asked.size() == CARD_IMAGE_COUNT - 1);

    m_editor->clickSlot(9, writePicture(m_dir->path(), QStringLiteral("9.bmp"), 9));
    QVERIFY(m_editor->fileMenuOffersSave());
    // Replacing a picture in a full set must not withdraw the save command, not even for a moment
    // that outlasts the click.
    m_editor->clickSlot(4, writePicture(m_dir->path(), QStringLiteral("again.jpg"), 40));
    QVERIFY(m_editor->fileMenuOffersSave());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

void TestEditorWindow::clickImportsIntoThatSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("tolerance");

    // The tolerance is 0 for PNG and BMP, which store pixels exactly, and 6 for JPEG, whose lossy
    // coding may shift even a plain colour a little.
    QTest::newRow("png into Dos") << 0 << "card.png" << 0;
    QTest::newRow("bmp into Carte 5") << 5 << "card.bmp" << 0;
    QTest::newRow("jpg into Carte 4") << 4 << "card.jpg" << 6;
    QTest::newRow("JPEG in capitals into Carte 9") << 9 << "CARD.JPEG" << 6;
}

// A second import into the same slot replaces the first, in the slot and on
// screen, and no other slot changes.
void TestEditorWindow::clickImportsIntoThatSlot()
{
    QFETCH(int, slot);
    QFETCH(QString, fileName);
    QFETCH(int, tolerance);
    deckwright::TForm1 &form = m_editor->form();
    // The comparison is case-sensitive, so only CARD.JPEG names its format outright; the other
    // rows pass nullptr and leave the choice to writePicture.
    const char *format = fileName.endsWith(QLatin1String("JPEG")) ? "jpeg" : nullptr;

    // Each seed gets its own directory, such as 11/card.png and then 12/card.png, so both imports
    // use the same file name but different paths. The second pass can succeed only if the new
    // colour has replaced the old one.
    for (int seed : {11, 12}) {
        QDir dir(m_dir->path());
        dir.mkdir(QString::number(seed));
        dir.cd(QString::number(seed));
        m_editor->clickSlot(slot, writePicture(dir, fileName, seed, QSize(cardWidth, cardHeight), format));

        const QColor colour = fixtures::seedColour(seed);
        QVERIFY(showsColour(form.slotImages()[slot].image(), colour, tolerance));
        QVERIFY(showsColour(m_editor->shown(slot), colour, tolerance));
        QVERIFY(form.slotFilled()[slot]);
    }
    QCOMPARE(m_editor->dialogs.asked.size(), 2);
    QVERIFY(m_editor->dialogs.asked.constFirst().picturePreview);
    for (int other = 0; other < CARD_IMAGE_COUNT; ++other) {
        if (other == slot)
            continue;
        QVERIFY(form.slotImages()[other].isEmpty());
        QVERIFY(!form.slotFilled()[other]);
        QVERIFY(showsColour(m_editor->shown(other), background()));
    }
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

void TestEditorWindow::refusedImportKeepsEarlierPicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    const QString extension = QStringLiteral("Extention d'image non supporté. Seulement .bmp, .jpg, .jpeg et .png");
    const QString dimensions = QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.");
    const QSize card(cardWidth, cardHeight);
    // Each refusal is isolated. Here the content is a valid PNG of card size, so only the name can
    // be at fault; the size rows have an accepted extension and matching data, and 160x100 even
    // has the right number of pixels.
    QTest::newRow("gif extension") << "card.gif" << card << "png" << int(Message::Warning) << extension;
    QTest::newRow("no extension") << "card" << card << "png" << int(Message::Warning) << extension;
    QTest::newRow("101 wide png") << "wide.png" << QSize(101, 160) << "png" << int(Message::Warning) << dimensions;
    QTest::newRow("landscape bmp") << "flat.bmp" << QSize(160, 100) << "bmp" << int(Message::Warning) << dimensions;
    QTest::newRow("161 high jpeg") << "tall.jpeg" << QSize(100, 161) << "jpeg" << int(Message::Warning) << dimensions;
    // Name and dimensions both pass here, so the mismatch between the extension and the data is
    // what remains to be refused, as an error rather than a warning.
    QTest::newRow("jpeg data named png") << "fake.png" << card << "jpeg" << int(Message::Error) << QString();
    // The null format tells the test to write no file at all, so the path leads nowhere.
    QTest::newRow("missing file") << "missing.png" << card << QString() << int(Message::Error) << QString();
}

// Into a filled slot and into an empty one alike.
void TestEditorWindow::refusedImportKeepsEarlierPicture()
{
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(int, kind);
    QFETCH(QString, text);
    deckwright::TForm1 &form = m_editor->form();
    constexpr int slot = 3;
    constexpr int emptySlot = 6;
    m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("earlier.png"), 7));
    // Taken after the first import, so the state to be preserved already includes the picture in
    // slot 3 and the empty slot 6.
    const WindowState before = m_editor->state();

    const QString path = format.isEmpty()
        ? m_dir->filePath(fileName)
        : writePicture(m_dir->path(), fileName, 8, size, qPrintable(format));
    m_editor->clickSlot(slot, path);
    m_editor->clickSlot(emptySlot, path);

    QCOMPARE(m_editor->dialogs.messages.size(), 2);
    for (const Message &message : m_editor->dialogs.messages) {
        compareMessage(message, kind, text);
        // A check that fails inside a helper returns only from that helper. Without this test the
        // loop and the checks below would run on after a failure.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(m_editor->state() == before);
    QVERIFY(showsColour(m_editor->shown(slot), fixtures::seedColour(7)));
    QVERIFY(form.slotFilled()[slot]);
}

void TestEditorWindow::nameBoxTakesOnlyCp1252_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("French accents") << "Été à la mer" << "Été à la mer";
    // These signs are in Windows-1252 but not in Latin-1, so a filter that merely accepted codes
    // up to 0xFF would wrongly drop them.
    QTest::newRow("signs only the code page has") << "€uvre Œ „ok“" << "€uvre Œ „ok“";
    QTest::newRow("Cyrillic refused") << "aЖb" << "ab";
    QTest::newRow("double acute refused") << "aőb" << "ab";
    QTest::newRow("CJK refused") << "a中b" << "ab";
    // The emoji is two UTF-16 units, a surrogate pair; both halves have to go for "ab" to remain.
    QTest::newRow("emoji refused") << "a\U0001F600b" << "ab";
    QTest::newRow("31 characters at most") << QString(40, QLatin1Char('x')) << QString(31, QLatin1Char('x'));
    // The limit counts characters as the code page stores them, one byte for each é. Counted in
    // UTF-8, at two bytes each, 31 would leave room for only 15.
    QTest::newRow("accented 31 at most") << QString(35, QChar(0xE9)) << QString(31, QChar(0xE9));
}

void TestEditorWindow::nameBoxTakesOnlyCp1252()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_editor->typeName(typed);
    QCOMPARE(m_editor->form().nameBox()->text(), kept);
}

void TestEditorWindow::quitAsksNothing()
{
    deckwright::TForm1 &form = m_editor->form();
    m_editor->clickSlot(2, writePicture(m_dir->path(), QStringLiteral("unsaved.png"), 2));
    m_editor->chooseFromMenu(form.exitAction());
    QVERIFY(!form.isVisible());
    // The single question recorded is the file choice of the import above, so quitting added none
    // although the picture was unsaved.
    QCOMPARE(m_editor->dialogs.asked.size(), 1);
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

// QTEST_MAIN sets up a QApplication, which widgets require. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
