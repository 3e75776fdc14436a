/*
 * Checks that larger versions of card pictures are made, kept, dropped and saved along with the
 * cards they belong to. The tests act on the editor's form and answer its dialogs through queued
 * lambdas, then look at the form's extras, which hold the larger versions for both faces of each
 * slot. Most go on to fill the remaining slots, save the set and load it again, so that what the
 * editor holds is compared with what the file holds. Lambdas and file answers must be queued
 * before the call that opens the dialog.
 */
#include "fixtures.h"
#include "harness.h"
#include "photofixtures.h"
#include "sharppicture.h"
#include "slotpicture.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using deckwright::SlotPicture;

// The data tables carry these types through addColumn and QFETCH, which rely on Qt's meta-type
// system.
Q_DECLARE_METATYPE(CardSide)
Q_DECLARE_METATYPE(SharpFormat)

// The sharper versions the editor makes: every way a framed photo or a word
// card reaches a slot keeps one, read back from the saved set through the
// library; whatever replaces a picture without one drops it; and "Images"
// frames a picture larger than a card for its sharper version alone.
class TestEditorSharp : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWayKeepsTheSharpVersion_data();
    void everyWayKeepsTheSharpVersion();
    void replacedPictureDropsItsSharpVersion_data();
    void replacedPictureDropsItsSharpVersion();
    void reopenedSetResavesTheSameBytes();
    void largePicture_data();
    void largePicture();

private:
    // The empty slots filled with card-sized pictures, so that the set saves.
    void fillTheRest();
    // Saves the set and reads it back through the library.
    TCardSetExtras savedExtras(const QString &fileName);
    void makeWordCard(int slot, CardSide side, const QString &text);
    // The default size is large enough for the largest sharper version. Tests pass a smaller one
    // when none should be made.
    QString photo(const QString &name, QSize size = QSize(1600, 1000))
    {
        return writePhoto(m_dir->path(), name, size);
    }
};

namespace {

// Clicks the dialog's own OK button instead of calling accept(), so whatever the dialog ties to
// that button runs too.
void accept(QDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttons"))->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

// A file that cannot be opened gives empty bytes.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text a screen reader gets for the widget; the tests look in it for "grand format".
QString description(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// The sharper version, decoded whole and reduced as every program reduces
// it, against the card the slot shows.
double agreement(const TSharpPicture &sharp, const QImage &card)
{
    // Both pictures must have the same size and pixel format to be compared, hence the reduction
    // to the card's size and the conversion to RGB32.
    const QImage reduced = reducePicture(decodeSharpPicture(sharp, sharp.Size), card.size());
    return photofixtures::psnr(reduced, card.convertToFormat(QImage::Format_RGB32));
}

} // namespace

void TestEditorSharp::init()
{
    startEditor();
}

void TestEditorSharp::cleanup()
{
    finishEditor();
}

void TestEditorSharp::fillTheRest()
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        // Filled slots must be left alone: clicking a card-sized picture into one would drop the
        // very sharper version a test is about to look for.
        if (!m_editor->form().slotFilled()[slot])
            m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("p%1.png").arg(slot), slot));
    }
}

// The loading is done by the library and not by the editor, so the result shows what the file
// holds, whatever the form still has in memory. A failed or partial load prints a warning here,
// and the caller's comparisons work on whatever was read.
TCardSetExtras TestEditorSharp::savedExtras(const QString &fileName)
{
    const QString path = m_dir->filePath(fileName);
    m_editor->form().saveSet(path);
    TCardImages images;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    if (!LoadCardsSet(path, images, name, extras, dropped) || !dropped.isEmpty())
        qWarning("the saved set did not read back whole: %s", qPrintable(dropped.join(QLatin1Char(' '))));
    return extras;
}

void TestEditorSharp::makeWordCard(int slot, CardSide side, const QString &text)
{
    // Queued before the call below, which opens the dialog. The text is captured by value, so the
    // lambda does not depend on the caller's string.
    m_editor->dialogs.drivers << [text](QDialog &dialog) {
        auto *box = dialog.findChild<QPlainTextEdit *>(QStringLiteral("text"));
        // The typed text then replaces whatever the box already holds instead of being added to
        // it.
        box->selectAll();
        QTest::keyClicks(box, text);
        accept(dialog);
    };
    m_editor->form().makeWordCard(slot, side);
}

void TestEditorSharp::everyWayKeepsTheSharpVersion_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("slot");
    QTest::addColumn<CardSide>("side");
    QTest::addColumn<SharpFormat>("format");

    QTest::newRow("framed photo") << "framed" << 3 << CardSide::First << SharpFormat::Jpeg;
    QTest::newRow("framed photo, second face") << "framed" << 3 << CardSide::Second << SharpFormat::Jpeg;
    // This photo is written as scene.png, yet a JPEG is expected: a framed photo is kept as JPEG
    // whatever its file's name says. Word cards are kept as PNG.
    QTest::newRow("dropped photo") << "dropped" << 4 << CardSide::First << SharpFormat::Jpeg;
    QTest::newRow("batch of photos") << "batch" << 1 << CardSide::First << SharpFormat::Jpeg;
    QTest::newRow("word card") << "words" << 0 << CardSide::First << SharpFormat::Png;
    QTest::newRow("word card, second face") << "words" << 2 << CardSide::Second << SharpFormat::Png;
    // Both list rows use the same one-line list. It fills both faces of slot 1, the word on the
    // first and its photo on the second, so only the face and format looked at differ.
    QTest::newRow("list, its word") << "list" << 1 << CardSide::First << SharpFormat::Png;
    QTest::newRow("list, its photo") << "list" << 1 << CardSide::Second << SharpFormat::Jpeg;
}

// A photo of 1600 x 1000 filled into a card gives the largest sharper
// version, 600 x 960; so does a word card, drawn at that size.
void TestEditorSharp::everyWayKeepsTheSharpVersion()
{
    // Filling a 5:8 card from 1600 × 1000 takes a part of 625 × 1000 pixels, which is more than
    // 600 × 960, so the version reaches the largest size.
    QFETCH(QString, way);
    QFETCH(int, slot);
    QFETCH(CardSide, side);
    QFETCH(SharpFormat, format);
    deckwright::TForm1 &form = m_editor->form();
    FakeDialogs &dialogs = m_editor->dialogs;
    // A second face needs a first one, so the slot gets a plain card-sized picture beforehand.
    if (side == CardSide::Second)
        m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("first.png"), 7));

    if (way == QLatin1String("framed")) {
        dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
        form.framePhotoFile(slot, photo(QStringLiteral("scene.jpg")), side);
    } else if (way == QLatin1String("dropped")) {
        dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
        form.offerPicture(slot, photo(QStringLiteral("scene.png")));
    } else if (way == QLatin1String("batch")) {
        dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
        form.fillWithPhotos({photo(QStringLiteral("scene.jpg"))});
    } else if (way == QLatin1String("words")) {
        makeWordCard(slot, side, QStringLiteral("chat"));
    } else {
        const QString list = m_dir->filePath(QStringLiteral("liste.txt"));
        // One line of the list is the word, a semicolon and the path of its photo. encodeName
        // gives the path as bytes, so it can be joined to the rest of the line.
        QVERIFY(fixtures::writeFile(list, "chat;" + QFile::encodeName(photo(QStringLiteral("chat.jpg"))) + "\n"));
        dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
        form.fillFromList(list);
    }
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.value(0).text));

    // A copy, because the set is reopened further down and the form's extras are then read afresh
    // for comparison.
    const TSharpPicture kept = form.slotExtras().sharp(slot, side);
    QCOMPARE(kept.Format, format);
    QCOMPARE(kept.Size, sharpPictureMaxSize);
    const QImage card = side == CardSide::First ? form.slotImages()[slot].image()
                                                : form.slotExtras().SecondFaces[slot].image();
    // A word card is its sharper version reduced, to the pixel; a photo's
    // JPEG loses a little, far below what a player sees.
    const double db = agreement(kept, card);
    // 99 is the value for two pictures that match to the pixel, which a PNG must reach. A JPEG is
    // allowed to lose some detail, down to 40 dB.
    QVERIFY2(format == SharpFormat::Png ? db == 99 : db >= 40, qPrintable(QString::number(db)));
    if (side == CardSide::First) {
        QVERIFY2(description(form.slotViews()[slot]).contains(QLatin1String("grand format")),
                 qPrintable(description(form.slotViews()[slot])));
    }

    // The set saves only with every slot filled, and the test has filled just one so far.
    fillTheRest();
    const TCardSetExtras saved = savedExtras(QStringLiteral("set.zdk"));
    QCOMPARE(saved.sharp(slot, side), kept);
    // Checks the editor's own way of opening as well: the version must come back into the form
    // equal to the one first made.
    m_editor->form().openSet(m_dir->filePath(QStringLiteral("set.zdk")));
    QCOMPARE(form.slotExtras().sharp(slot, side), kept);
}

void TestEditorSharp::replacedPictureDropsItsSharpVersion_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("firstKept");
    QTest::addColumn<bool>("secondKept");

    // The two flags say which face still has its sharper version afterwards. Replacing one face
    // must leave the other's alone; only a new set clears both.
    QTest::newRow("a card-sized picture clicked in") << "click" << false << true;
    QTest::newRow("a card-sized picture dropped") << "drop" << false << true;
    // At 160 × 120, filling the card takes a part of just 75 × 120 pixels, less than the card's
    // own 100 × 160, so there is nothing sharper to keep.
    QTest::newRow("a photo too small for a sharper version") << "small photo" << false << true;
    QTest::newRow("a second face from a file") << "second file" << true << false;
    QTest::newRow("the second face taken away") << "remove second" << true << false;
    QTest::newRow("Nouveau set de cartes") << "new" << false << false;
}

// Slot 2 holds a word card on each face, each with its sharper version.
void TestEditorSharp::replacedPictureDropsItsSharpVersion()
{
    QFETCH(QString, way);
    QFETCH(bool, firstKept);
    QFETCH(bool, secondKept);
    constexpr int slot = 2;
    deckwright::TForm1 &form = m_editor->form();
    // First face, then second, so the second is added to a slot that is already filled. Each call
    // runs its own dialog.
    makeWordCard(slot, CardSide::First, QStringLiteral("chat"));
    makeWordCard(slot, CardSide::Second, QStringLiteral("cat"));
    const QString card = writePicture(m_dir->path(), QStringLiteral("card.png"), 5);

    if (way == QLatin1String("click")) {
        m_editor->clickSlot(slot, card);
    } else if (way == QLatin1String("drop")) {
        form.offerPicture(slot, card);
    } else if (way == QLatin1String("small photo")) {
        m_editor->dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
        form.framePhotoFile(slot, photo(QStringLiteral("small.png"), QSize(160, 120)));
    } else if (way == QLatin1String("second file")) {
        form.setSecondPicture(slot, card);
    } else if (way == QLatin1String("remove second")) {
        form.removeSecondFace(slot);
    } else {
        m_editor->chooseFromMenu(form.newSetAction());
    }
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QCOMPARE(!form.slotExtras().Sharp[slot].isEmpty(), firstKept);
    QCOMPARE(!form.slotExtras().SecondSharp[slot].isEmpty(), secondKept);
    // One sharper face is enough for the slot's description to mention it; the words go away only
    // when neither face has one.
    QCOMPARE(description(form.slotViews()[slot]).contains(QLatin1String("grand format")), firstKept || secondKept);

    fillTheRest();
    const TCardSetExtras saved = savedExtras(QStringLiteral("set.zdk"));
    // Compares the lists for all slots, not just slot 2, so a version dropped in the editor cannot
    // linger in the file, nor one turn up in a slot filled since.
    QCOMPARE(saved.Sharp, form.slotExtras().Sharp);
    QCOMPARE(saved.SecondSharp, form.slotExtras().SecondSharp);
}

// Opened, a set keeps every sharper version it holds, and saved again
// unchanged it is the same file.
void TestEditorSharp::reopenedSetResavesTheSameBytes()
{
    deckwright::TForm1 &form = m_editor->form();
    // Serves the framing dialog of the next line only; makeWordCard queues its own.
    m_editor->dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
    form.framePhotoFile(1, photo(QStringLiteral("scene.jpg")));
    makeWordCard(1, CardSide::Second, QStringLiteral("soleil"));
    makeWordCard(0, CardSide::First, QStringLiteral("dos"));
    fillTheRest();
    // A copy, since the new set below empties the form's extras.
    const TCardSetExtras made = form.slotExtras();
    QVERIFY(!made.Sharp[1].isEmpty() && !made.SecondSharp[1].isEmpty() && !made.Sharp[0].isEmpty());
    const QString first = m_dir->filePath(QStringLiteral("first.zdk"));
    form.saveSet(first);

    // Clears the form first, so that what is compared after opening can only have come from the
    // file.
    m_editor->chooseFromMenu(form.newSetAction());
    form.openSet(first);
    QVERIFY(form.slotExtras() == made);
    const QString second = m_dir->filePath(QStringLiteral("second.zdk"));
    form.saveSet(second);
    // Byte equality is stricter than equal pictures: re-encoding a JPEG on opening or saving, for
    // instance, would show up here.
    QCOMPARE(contents(second), contents(first));
}

void TestEditorSharp::largePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<SharpFormat>("stored");
    QTest::addColumn<bool>("refused");

    // The accepted sizes all have the card's shape: 600 / 960, 1200 / 1920 and 900 / 1440 are each
    // 0.625, like 100 / 160. So framing crops nothing, and the larger ones are brought down to 600
    // × 960.
    QTest::newRow("a drawing at the largest size") << QSize(600, 960) << QByteArray("png") << SharpFormat::Png << false;
    QTest::newRow("a larger drawing") << QSize(1200, 1920) << QByteArray("png") << SharpFormat::Png << false;
    QTest::newRow("a JPEG stays a JPEG") << QSize(900, 1440) << QByteArray("jpg") << SharpFormat::Jpeg << false;
    // No version is stored for this row, so its format column is not looked at.
    QTest::newRow("a card-sized picture") << QSize(100, 160) << QByteArray("png") << SharpFormat::Png << true;
}

// Chosen from "Images" for the slot the keyboard is on, the picture is
// framed in the framing dialog; a drawing of the card's shape fills it
// whole, and a PNG keeps every pixel of it.
void TestEditorSharp::largePicture()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(SharpFormat, stored);
    QFETCH(bool, refused);
    deckwright::TForm1 &form = m_editor->form();
    FakeDialogs &dialogs = m_editor->dialogs;
    constexpr int slot = 4;
    QImage drawing(size, QImage::Format_RGB32);
    drawing.fill(QColor(250, 240, 200));
    {
        // The block ends the painter before the picture is saved; an active painter would still be
        // drawing on it.
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 40, 120), size.width() / 60.0));
        painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(size.width() / 10.0, size.width() / 10.0,
                                                                          -size.width() / 10.0, -size.width() / 10.0));
    }
    const QString path = m_dir->filePath(QStringLiteral("dessin.") + format);
    // With no format given, Qt picks it from the file's extension. Quality 100 keeps the JPEG
    // row's loss small.
    QVERIFY(drawing.save(path, nullptr, 100));

    // Five presses, for tabs 0 to 4: the first lands on slot 0 and the fifth on slot 4. The
    // command acts on the focused slot, so this comes before the menu is opened.
    for (int tab = 0; tab <= slot; ++tab)
        m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), form.slotViews()[slot]);
    dialogs.answers << path;
    QString said;
    // The refused picture gets no lambda because no dialog may open for it. Otherwise the label is
    // read while the dialog is up, and its text is kept for the check after it has closed.
    if (!refused) {
        dialogs.drivers << [&](QDialog &dialog) {
            said = dialog.findChild<QLabel *>(QStringLiteral("sharp"))->text();
            accept(dialog);
        };
    }
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.imagesMenu()->menuAction()).center());
    QCOMPARE(form.largePictureAction()->text(), QStringLiteral("&Image grand format dans la case…"));
    QTest::mouseClick(form.imagesMenu(), Qt::LeftButton, {},
                      form.imagesMenu()->actionGeometry(form.largePictureAction()).center());

    if (refused) {
        QCOMPARE(dialogs.messages.size(), 1);
        compareMessage(dialogs.messages.constFirst(), Message::Warning,
                       QStringLiteral("L'image « dessin.png » mesure 100 × 160 pixels : elle n'est pas assez grande "
                                      "pour une image grand format, qui demande plus que les 100 × 160 pixels "
                                      "d'une carte."));
        // The refusal comes before any framing, and the slot stays empty.
        QVERIFY(dialogs.dialogsRun.isEmpty());
        QVERIFY(!form.slotFilled()[slot]);
        return;
    }
    QCOMPARE(dialogs.dialogsRun, QStringList(QStringLiteral("Cadrer une image grand format - Carte 4")));
    QCOMPARE(said, QStringLiteral("Grand format : 600 × 960 pixels."));
    QVERIFY(dialogs.messages.isEmpty());
    const TSharpPicture &sharp = form.slotExtras().Sharp[slot];
    QCOMPARE(sharp.Format, stored);
    QCOMPARE(sharp.Size, sharpPictureMaxSize);
    const QImage decoded = decodeSharpPicture(sharp, sharp.Size);
    // Only at exactly 600 × 960 is there no scaling, so the stored PNG must equal the drawing
    // itself. The other rows are scaled first and are held to the agreement check alone.
    if (size == sharpPictureMaxSize)
        QCOMPARE(decoded, drawing);
    const double db = agreement(sharp, form.slotImages()[slot].image());
    QVERIFY2(stored == SharpFormat::Png ? db == 99 : db >= 40, qPrintable(QString::number(db)));
    QCOMPARE(form.slotViews()[slot]->toolTip(), QStringLiteral("Image grand format : 600 × 960 pixels"));
    // Neither the menu nor the dialog may cost keyboard users their place: the focus is back on
    // the slot they started from.
    QCOMPARE(m_editor->focused(), form.slotViews()[slot]);
}

QTEST_MAIN(TestEditorSharp)
#include "tst_editorsharp.moc"
