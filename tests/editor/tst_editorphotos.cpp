/*
 * Drives a started editor as a user would and compares what its slots then hold. A test first
 * queues file answers, colours and dialog drivers in m_editor->dialogs, then sends the click or
 * key that opens a dialog; that event returns once the dialogs it opened have closed, so the
 * queues must be filled before it. A driver runs while its dialog is open and hands what it saw to
 * the test through captured locals. The last tests need no window: they compare card images
 * directly and call runAside with a progress box of their own.
 */
#include "framingdialog.h"
#include "harness.h"
#include "photobatch.h"
#include "photoreview.h"
#include "slotpicture.h"
#include "workaside.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

using deckwright::FramingDialog;
using deckwright::FramingView;
using deckwright::PhotoReview;
using deckwright::SlotPicture;

// Photos made into cards: the framing dialog driven with the mouse and the
// keys, the ways to it, and a batch of photos with its review. What the
// slot stores is read from its pixels.
class TestEditorPhotos : public QObject, private EditorFixture {
    Q_OBJECT

private slots:
    // QTest calls these two around each test function and, where there is a _data function, around
    // each of its rows. No row therefore sees slots, messages or queued answers left by the one
    // before.
    void init();
    void cleanup();

    // QTest pairs a test with its rows by name alone: X_data() is run for X(). Renaming one
    // without the other leaves the test with no rows to fetch.
    void framingStoresWhatItShows_data();
    void framingStoresWhatItShows();
    void cancelledFramingLeavesSlot();
    void smallPhotoIsEnlarged();
    void framingControlsReachableAndNamed();
    void framingSaysHowMuchIsShown_data();
    void framingSaysHowMuchIsShown();
    void framingStartsOnSubject_data();
    void framingStartsOnSubject();
    void photoDialogStartsInPictures_data();
    void photoDialogStartsInPictures();
    void waysToFraming_data();
    void waysToFraming();
    void clickKeepsItsWarning();
    void batchFillsEmptySlots_data();
    void batchFillsEmptySlots();
    void batchCancelledStoresNothing();
    void batchReframed();
    void reviewMarksUnsureFrames();
    void cardsLookAlike_data();
    void cardsLookAlike();
    void workAsideKeepsWindowsGoing();
    void stopReachesWorkBetweenSteps();

private:
    // The framing dialog opened on `slot` from its context menu, with
    // `photo` answering the file dialog and `driver` working the dialog.
    void frameFromSlotMenu(int slot, const QString &photo, const std::function<void(QDialog &)> &driver);
    // The default size matters: the expected colours in the rows below are worked out for 640 x
    // 400.
    QString photo(const QString &name, QSize size = QSize(640, 400));
    // A 640 x 400 photo whose subject, a red disc, lies at the left
    // (`shift` -1) or in the middle (0); or two blue discs, one at each end (2).
    QString subjectPhoto(const QString &name, int shift);
    void fillFromImagesMenu();
};

namespace {

// 100 x 160 pixels, the size spelled out by the warning in clickKeepsItsWarning. The pixel
// positions used in the tests all lie within it.
const QSize card(cardWidth, cardHeight);

// Finds a control by object name and type together, so a control renamed or turned into another
// class counts as missing. The result is then null, and the warning printed first tells which name
// was looked for.
template <typename T>
T *child(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("the dialog has no %s", name);
    return found;
}

// Through the window, as the window system delivers it, so that Qt turns
// the right button into a context-menu request as it does for a user.
void rightClick(QWidget *target)
{
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, target->mapTo(window, target->rect().center()));
}

// Picks the button by its standard role and not by its label, so the translated text may change
// freely.
void clickButton(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttons")->button(which), Qt::LeftButton);
}

void accept(QDialog &dialog)
{
    clickButton(dialog, QDialogButtonBox::Ok);
}

// Presses at the view's centre and moves in two steps: a drag by 300 passes +150 and ends at +300.
// A view that added up distances from the press point, rather than from the last move, would end
// at 450 and not at 300.
void drag(QWidget *view, QPoint by)
{
    const QPoint from = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + by / 2);
    QTest::mouseMove(view, from + by);
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
}

// One notch of a common wheel is 120 in Qt's angle units, so ten notches travel as a single event
// of 1200. A positive count turns the wheel away from the user, which the "wheel in" row expects
// to zoom in.
void wheel(QWidget *view, int notches)
{
    const QPointF at = view->rect().center();
    QWheelEvent event(at, view->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
}

// Sends separate presses and releases, not auto-repeat, directly to the target widget.
void pressKeys(QWidget *target, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(target, key, modifiers);
}

// The colour a slot stores at a card pixel.
QColor stored(const deckwright::TForm1 &form, int slot, QPoint at)
{
    return form.slotImages()[slot].image().pixelColor(at);
}

// The tolerance of 40 absorbs what scaling, smoothing and lossy formats such as JPEG do to a
// colour. Two colours that a test must tell apart have to differ by more than this, or the check
// passes for either.
bool near(const QColor &a, const QColor &b)
{
    return fixtures::sameColour(a.rgb(), b, 40);
}

} // namespace

void TestEditorPhotos::init()
{
    startEditor();
}

// QTest runs this after a failed check too, when the test function has returned early. A test that
// restarts the editor itself, as photoDialogStartsInPictures does, has its second editor closed
// here.
void TestEditorPhotos::cleanup()
{
    finishEditor();
}

QString TestEditorPhotos::photo(const QString &name, QSize size)
{
    return writePhoto(m_dir->path(), name, size);
}

namespace {

// The ground is a dull grey-green so that the discs stand out from it and near() cannot take one
// for the other.
const QColor subjectGround(120, 130, 120);
const QColor subjectColour(210, 30, 30);
const QColor secondColour(30, 60, 200);

} // namespace

// Any shift other than 2 gives one red disc. Each disc has a radius of 60, so with -1 it covers 40
// to 160 across, with 0 it covers 260 to 380, and with 2 the pair covers 10 to 130 and 510 to 630.
// A filled card frames only 250 of the 640 pixels across, so it can hold one disc of the pair but
// not both.
QString TestEditorPhotos::subjectPhoto(const QString &name, int shift)
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(subjectGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shift == 2 ? secondColour : subjectColour);
    const QList<int> centres = shift == 2 ? QList<int>{70, 570} : QList<int>{shift < 0 ? 100 : 320};
    for (const int x : centres)
        painter.drawEllipse(QPointF(x, 200), 60, 60);
    // Painting is ended explicitly, so that the image is complete and no longer in use by the
    // painter when it is saved.
    painter.end();
    const QString path = m_dir->filePath(name);
    if (!image.save(path))
        qWarning("could not write the photo %s", qPrintable(path));
    return path;
}

// A check that fails in here returns from this helper only, and a check that fails in a driver
// returns from that driver only. QTest still records the failure, but the calling test goes on to
// its next line.
void TestEditorPhotos::frameFromSlotMenu(int slot, const QString &photo, const std::function<void(QDialog &)> &driver)
{
    deckwright::TForm1 &form = m_editor->form();
    rightClick(form.slotViews()[slot]);
    QMenu *menu = form.slotMenu();
    QVERIFY(menu->isVisible());
    // Queued while the menu is open but before its entry is clicked: that click asks for the file
    // and runs the framing dialog before it returns.
    m_editor->dialogs.answers << photo;
    m_editor->dialogs.drivers << driver;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form.frameSlotAction()).center());
}

// The photo (640 x 400) has four coloured quarters and a white square of 80
// in the middle. Filled, the card shows its middle 250 x 400, 0.4 card
// pixels a photo pixel: the quarters meet at the card's centre and the
// square covers card pixels 34 to 66 across and 64 to 96 down.
void TestEditorPhotos::framingStoresWhatItShows_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");

    // Untouched, the frame covers photo columns 195 to 445. Card pixel (15, 15) is photo pixel
    // (232, 37), left of the middle at 320 and above the one at 200, hence the top-left quarter.
    // Card pixel 85 across is photo column 407, in the right half.
    QTest::newRow("untouched, top left") << "" << QPoint(15, 15) << photoTopLeft;
    QTest::newRow("untouched, top right") << "" << QPoint(85, 15) << photoTopRight;
    QTest::newRow("untouched, bottom left") << "" << QPoint(15, 145) << photoBottomLeft;
    QTest::newRow("untouched, bottom right") << "" << QPoint(85, 145) << photoBottomRight;
    QTest::newRow("untouched, middle") << "" << QPoint(50, 80) << QColor(Qt::white);
    QTest::newRow("untouched, beside the middle") << "" << QPoint(20, 50) << photoTopLeft;
    // The photo follows the pointer, so the card shows more of its left.
    QTest::newRow("dragged right") << "drag" << QPoint(85, 15) << photoTopLeft;
    // The arrow moves the photo, not the frame, just as the pointer does. Forty presses are meant
    // to overshoot, so the frame comes to rest on the photo's right edge, columns 390 to 640. Card
    // pixel 15 across is then column 427, in the right half.
    QTest::newRow("left arrow to the end") << "left" << QPoint(15, 15) << photoTopRight;
    // Card pixel (20, 50) lies 30 left of and 30 above the card's centre. Untouched, the white
    // square reaches only 16 from the centre, so the pixel shows the quarter. The square reaches
    // it once 40 photo pixels cover at least 30 card pixels, a scale of 0.75 instead of 0.4, so
    // the steps must zoom in by nearly 1.9 times.
    QTest::newRow("wheel in") << "wheel" << QPoint(20, 50) << QColor(Qt::white);
    QTest::newRow("plus key") << "plus" << QPoint(20, 50) << QColor(Qt::white);
    // As many steps out as in must bring the frame back to where the square no longer covers this
    // pixel.
    QTest::newRow("plus then minus") << "plus minus" << QPoint(20, 50) << photoTopLeft;
    QTest::newRow("slider to its end") << "slider" << QPoint(20, 50) << QColor(Qt::white);
    // Fitted, 640 photo pixels span the card's 100, so the photo is 62.5 high and lies between
    // card rows 48.75 and 111.25. Row 20 falls in the border above it and row 60 inside the photo,
    // near photo row 72.
    QTest::newRow("fit, border above") << "fit" << QPoint(50, 20) << QColor(Qt::magenta);
    QTest::newRow("fit, photo inside") << "fit" << QPoint(15, 60) << photoTopLeft;
    QTest::newRow("fit then fill") << "fit fill" << QPoint(15, 15) << photoTopLeft;
    // Turned, the photo is 400 x 640, exactly the card's 5 to 8 shape, and the card shows all of
    // it. A right turn brings the bottom-left quarter to the top left and the top-left one to the
    // top right; a left turn brings the top-right one to the top left.
    QTest::newRow("turned right") << "right" << QPoint(15, 15) << photoBottomLeft;
    QTest::newRow("turned right, top right") << "right" << QPoint(85, 15) << photoTopLeft;
    QTest::newRow("turned left") << "turnleft" << QPoint(15, 15) << photoTopRight;
}

void TestEditorPhotos::framingStoresWhatItShows()
{
    QFETCH(QString, steps);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    deckwright::TForm1 &form = m_editor->form();
    constexpr int slot = 3;
    QString seen;
    // The dialog is gone once this call returns, so whatever is checked afterwards has to be
    // copied out of it in the driver.
    frameFromSlotMenu(slot, photo(QStringLiteral("scene.png")), [&](QDialog &dialog) {
        seen = dialog.windowTitle();
        auto *view = child<FramingView>(dialog, "view");
        // The view has the focus from the start, so the arrow and plus keys work without a click
        // or a Tab first.
        QCOMPARE(dialog.focusWidget(), view);
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("drag"))
                drag(view, QPoint(300, 0));
            else if (step == QLatin1String("left"))
                pressKeys(view, Qt::Key_Left, 40);
            else if (step == QLatin1String("wheel"))
                wheel(view, 10);
            else if (step == QLatin1String("plus"))
                pressKeys(view, Qt::Key_Plus, 10);
            else if (step == QLatin1String("minus"))
                pressKeys(view, Qt::Key_Minus, 10);
            else if (step == QLatin1String("slider"))
                QTest::keyClick(child<QSlider>(dialog, "zoom"), Qt::Key_End);
            else if (step == QLatin1String("fit")) {
                QTest::mouseClick(child<QPushButton>(dialog, "fit"), Qt::LeftButton);
                // The border button asks for a colour as soon as it is clicked, so the answer has
                // to be waiting. Magenta appears nowhere in the photo, which tells the border from
                // the picture.
                m_editor->dialogs.colours << QColor(Qt::magenta);
                QTest::mouseClick(child<QPushButton>(dialog, "border"), Qt::LeftButton);
            } else if (step == QLatin1String("fill"))
                QTest::mouseClick(child<QPushButton>(dialog, "fill"), Qt::LeftButton);
            else if (step == QLatin1String("right"))
                QTest::mouseClick(child<QPushButton>(dialog, "turnRight"), Qt::LeftButton);
            else if (step == QLatin1String("turnleft"))
                QTest::mouseClick(child<QPushButton>(dialog, "turnLeft"), Qt::LeftButton);
        }
        // What the dialog shows beside the photo is what the slot receives.
        const QImage shown = child<QWidget>(dialog, "card")->grab().toImage();
        QVERIFY2(near(shown.pixelColor(at), colour), qPrintable(shown.pixelColor(at).name()));
        accept(dialog);
    });

    QCOMPARE(seen, QStringLiteral("Cadrer une photo - Carte 3"));
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QVERIFY(form.slotFilled()[slot]);
    // These eight bytes are the PNG signature: the slot holds the card encoded as PNG, besides the
    // image decoded from it.
    QVERIFY(form.slotImages()[slot].encoded().startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(form.slotImages()[slot].image().size(), card);
    QVERIFY2(near(stored(form, slot, at), colour), qPrintable(stored(form, slot, at).name()));
    // Compared three times in all: in the dialog's card before OK, in the stored image, and here
    // in what the window shows for the slot.
    QVERIFY(near(m_editor->shown(slot).pixelColor(at), colour));
}

void TestEditorPhotos::cancelledFramingLeavesSlot()
{
    m_editor->clickSlot(3, writePicture(m_dir->path(), QStringLiteral("earlier.png"), 9));
    // Taken with the slot already filled, so the comparison below would notice both a replaced
    // picture and an emptied slot.
    const WindowState before = m_editor->state();
    frameFromSlotMenu(3, photo(QStringLiteral("scene.png")), [](QDialog &dialog) {
        drag(child<QWidget>(dialog, "view"), QPoint(100, 40));
        clickButton(dialog, QDialogButtonBox::Cancel);
    });
    QVERIFY(m_editor->state() == before);
    QVERIFY(m_editor->dialogs.messages.isEmpty());
}

// A photo smaller than the card fills it enlarged, and the dialog says so;
// a large one never shows the remark.
void TestEditorPhotos::smallPhotoIsEnlarged()
{
    for (const QSize size : {QSize(50, 80), QSize(640, 400)}) {
        const bool small = size.width() < cardWidth;
        // Starts as the opposite of what is expected, so that a driver that never ran makes the
        // comparison fail instead of passing by chance.
        bool told = !small;
        frameFromSlotMenu(1, photo(QStringLiteral("photo.png"), size), [&](QDialog &dialog) {
            told = child<QLabel>(dialog, "enlarged")->isVisible();
            accept(dialog);
        });
        QCOMPARE(told, small);
        // The 50 x 80 photo has the card's shape and is doubled, so card pixel (10, 10) comes from
        // photo pixel (5, 5). In the 640 x 400 one it comes from (220, 25). Both lie in the
        // top-left quarter.
        QVERIFY(near(stored(m_editor->form(), 1, {10, 10}), photoTopLeft));
    }
}

void TestEditorPhotos::framingControlsReachableAndNamed()
{
    frameFromSlotMenu(0, photo(QStringLiteral("scene.png")), [](QDialog &dialog) {
        QWidget *view = child<QWidget>(dialog, "view");
        QSet<QWidget *> reached;
        // Twelve presses are more than the seven controls looked for below, which leaves room for
        // the border button and the dialog's own buttons. Going round twice does no harm, since
        // the set keeps each widget once.
        for (int tab = 0; tab < 12; ++tab) {
            QWidget *focus = dialog.focusWidget();
            reached.insert(focus);
            // Every widget that takes the focus is checked, not only the seven listed. A name made
            // of nothing but the mnemonic sign counts as empty.
            QAccessibleInterface *access = QAccessible::queryAccessibleInterface(focus);
            QVERIFY2(access && !access->text(QAccessible::Name).remove(QLatin1Char('&')).isEmpty(),
                     focus->metaObject()->className());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        for (const char *name : {"view", "zoom", "turnLeft", "turnRight", "fill", "fit", "centre"})
            QVERIFY2(reached.contains(child<QWidget>(dialog, name)), name);

        // The zoom and the position are read out as they change.
        // The card shows 250 x 400 of the 640 x 400 photo at first, then a
        // tenth less each way.
        const QString start = view->accessibleDescription();
        QVERIFY2(start.startsWith(QStringLiteral("La carte montre 39 % de la photo, centre du cadre à 50 % de la "
                                                 "largeur et 50 % de la hauteur")),
                 qPrintable(start));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Plus);
        const QString zoomed = view->accessibleDescription();
        QVERIFY2(zoomed.startsWith(QLatin1String("La carte montre 32 % de la photo")), qPrintable(zoomed));
        // Moving sideways leaves the share shown unchanged, so a different text here proves that
        // the position is read out as well.
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY(view->accessibleDescription() != zoomed);
        // The slider and the status line must follow changes made in the view, not only those made
        // through themselves.
        QCOMPARE(child<QSlider>(dialog, "zoom")->accessibleDescription(), view->accessibleDescription());
        QCOMPARE(child<QLabel>(dialog, "status")->text(), view->accessibleDescription() + QLatin1Char('.'));
        clickButton(dialog, QDialogButtonBox::Cancel);
    });
}

void TestEditorPhotos::framingSaysHowMuchIsShown_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("said");

    // The frame takes the full height and 5/8 of it in width. For 2000 high that is 1250 of 8000
    // columns, 15.6 %, said as 16 %.
    QTest::newRow("a panorama's first frame") << QSize(8000, 2000) << "" << "La carte montre 16 % de la photo";
    QTest::newRow("the whole photo, fitted") << QSize(4000, 3000) << "fit" << "La carte montre 100 % de la photo";
    QTest::newRow("a card-shaped photo") << QSize(500, 800) << "" << "La carte montre 100 % de la photo";
    // The frame is 1000 of 1001 columns, about 99.9 %. Ordinary rounding would say 100 %, though a
    // column is cut off.
    QTest::newRow("nearly all: never rounded to all") << QSize(1001, 1600) << "" << "La carte montre 99 % de la photo";
    // At the closest zoom one card pixel is one photo pixel: 100 x 160 of 4000 x 3000 is 16,000 of
    // 12,000,000, or 0.133 %. Whole figures would say 0 %, hence the two decimals, with the French
    // comma.
    QTest::newRow("zoomed to the pixel: two figures") << QSize(4000, 3000) << "in" << "La carte montre 0,13 % de la photo";
}

// Said as a person reads it, in French, the same on the screen and to the
// screen reader.
void TestEditorPhotos::framingSaysHowMuchIsShown()
{
    QFETCH(QSize, photo);
    QFETCH(QString, steps);
    QFETCH(QString, said);
    // Works on the geometry alone, so photos as large as 8000 x 2000 need neither be written nor
    // decoded. The frame starts in the middle here, as there are no pixels in which to look for a
    // subject.
    FrameGeometry g(photo);
    if (steps == QLatin1String("fit"))
        g.fit();
    if (steps == QLatin1String("in"))
        g.setZoom(1);
    const QString description = FramingDialog::describe(g);
    QVERIFY2(description.startsWith(said + QStringLiteral(", centre du cadre à 50 % de la largeur et 50 % de la "
                                                          "hauteur de la photo")),
             qPrintable(description));
}

void TestEditorPhotos::framingStartsOnSubject_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QColor>("atCentre");

    // The disc's centre is at column 100, but a frame 250 wide cannot be centred there without
    // leaving the photo. It stops at the left edge with its centre at column 125, which is still
    // on the disc and is said as 20 % of 640.
    QTest::newRow("off-centre: the card holds the subject") << -1 << "" << subjectColour;
    // In the middle the card's centre is photo column 320, well right of the disc's edge at 160,
    // so it shows the ground.
    QTest::newRow("Centrer: back to the middle") << -1 << "centre" << subjectGround;
    QTest::newRow("Remplir: back to the subject") << -1 << "centre fit fill" << subjectColour;
    QTest::newRow("centred: stays centred") << 0 << "" << subjectColour;
}

// The card's centre tells where the frame stands: on the disc or beside it.
void TestEditorPhotos::framingStartsOnSubject()
{
    QFETCH(int, shift);
    QFETCH(QString, steps);
    QFETCH(QColor, atCentre);
    constexpr int slot = 5;
    const QPoint middle(cardWidth / 2, cardHeight / 2);
    QString start;
    frameFromSlotMenu(slot, subjectPhoto(QStringLiteral("subject.png"), shift), [&](QDialog &dialog) {
        start = child<QWidget>(dialog, "view")->accessibleDescription();
        // Each step is the object name of the button to press. The space bar is used, so these
        // buttons are proved to work from the keyboard.
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            auto *button = child<QPushButton>(dialog, qPrintable(step));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        }
        const QImage shown = child<QWidget>(dialog, "card")->grab().toImage();
        QVERIFY2(near(shown.pixelColor(middle), atCentre), qPrintable(shown.pixelColor(middle).name()));
        accept(dialog);
    });
    QVERIFY(near(stored(m_editor->form(), slot, middle), atCentre));
    // The first frame of the disc at the left stands against the photo's left edge.
    QVERIFY2(start.contains(shift < 0 ? QStringLiteral("cadre à 20 % de la largeur")
                                      : QStringLiteral("cadre à 50 % de la largeur")),
             qPrintable(start));
}

void TestEditorPhotos::photoDialogStartsInPictures_data()
{
    QTest::addColumn<bool>("picturesFolder");

    QTest::newRow("the user's pictures folder") << true;
    QTest::newRow("no pictures folder: the home folder") << false;
}

// The photo dialog first opens in the pictures folder, later where the last
// photo came from, whether it came through the dialog or was dropped.
void TestEditorPhotos::photoDialogStartsInPictures()
{
    QFETCH(bool, picturesFolder);
    // init() has already started an editor with the ordinary environment. It is closed so that the
    // next one starts with the folders prepared below.
    finishEditor();
    QString pictures;
    // The function passed in runs when the temporary folder already exists but before the editor
    // looks for the pictures folder, so the environment has to be changed in here and not after
    // the call.
    startEditor([&] {
        pictures = m_dir->filePath(QStringLiteral("Mes images"));
        if (picturesFolder)
            QVERIFY(QDir().mkpath(pictures));
        const QString config = m_dir->filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config));
        // Qt reads the user's pictures folder from this file. It names the folder in both rows; in
        // the second the folder does not exist, and the dialog is expected to fall back to the
        // home folder.
        fixtures::writeFile(config + QStringLiteral("/user-dirs.dirs"),
                            QByteArray("XDG_PICTURES_DIR=\"") + QFile::encodeName(pictures) + "\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    });
    deckwright::TForm1 &form = m_editor->form();
    FakeDialogs &dialogs = m_editor->dialogs;
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("vacances")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("famille")));
    const QString chosen = photo(QStringLiteral("vacances/plage.png"));
    const QString dropped = photo(QStringLiteral("famille/chat.png"));
    const auto frameSlot = [&](const QString &answer) {
        dialogs.answers << answer;
        // An empty answer is a file dialog that was cancelled, so no framing dialog follows. A
        // driver queued all the same would be left over for the next dialog.
        if (!answer.isEmpty())
            dialogs.drivers << [](QDialog &dialog) { clickButton(dialog, QDialogButtonBox::Cancel); };
        form.framePhoto(1);
    };

    frameSlot(chosen);
    QCOMPARE(dialogs.asked.constLast().startFolder, picturesFolder ? pictures : QDir::homePath());
    QVERIFY(dialogs.asked.constLast().lastFile.isEmpty());
    // Asked again only to see where the dialog would open. The framing before it was cancelled, so
    // choosing a photo is enough for its folder to be remembered.
    frameSlot(QString());
    QCOMPARE(QFileInfo(dialogs.asked.constLast().lastFile).path(), QFileInfo(chosen).path());

    // The dropped photo is not of the card's size, so offering it opens the framing dialog, which
    // needs a driver of its own.
    dialogs.drivers << [](QDialog &dialog) { clickButton(dialog, QDialogButtonBox::Cancel); };
    form.offerPicture(2, dropped);
    frameSlot(QString());
    QCOMPARE(QFileInfo(dialogs.asked.constLast().lastFile).path(), QFileInfo(dropped).path());
    // The variable belongs to the whole process and would otherwise reach the editors of the tests
    // that follow.
    qunsetenv("XDG_CONFIG_HOME");
}

void TestEditorPhotos::waysToFraming_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("nativeName"); // the name's bytes when they are not UTF-8

    QTest::newRow("right click") << "right click" << "scene.png" << QByteArray();
    QTest::newRow("menu key") << "menu key" << "scene.png" << QByteArray();
    QTest::newRow("shift F10") << "shift F10" << "scene.png" << QByteArray();
    QTest::newRow("Images menu, focused slot") << "Images" << "scene.png" << QByteArray();
    QTest::newRow("dropped photo of another size") << "drop" << "scene.png" << QByteArray();
    QTest::newRow("dropped photo of another kind") << "drop" << "scene.webp" << QByteArray();
    QTest::newRow("pasted photo of another size") << "paste" << "scene.jpg" << QByteArray();
    // An old "café.jpg" in Latin-1: the dialog shows U+FFFD for its "é",
    // an address carries the byte as "%E9".
    const QByteArray latin1("caf\xE9.jpg");
    QTest::newRow("Images menu, name in Latin-1") << "Images" << "scene.jpg" << latin1;
    QTest::newRow("dropped, name in Latin-1") << "drop" << "scene.jpg" << latin1;
    QTest::newRow("pasted, name in Latin-1") << "paste" << "scene.jpg" << latin1;
}

// Every way ends in the framing dialog for the same slot; OK stores the card.
void TestEditorPhotos::waysToFraming()
{
    QFETCH(QString, way);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, nativeName);
    deckwright::TForm1 &form = m_editor->form();
    constexpr int slot = 6;
    QString path = photo(fileName);
    QUrl address = QUrl::fromLocalFile(path);
    if (!nativeName.isEmpty()) {
        // The photo is written under a plain name and then renamed with the system call, because
        // Qt encodes file names itself and could not produce the lone byte E9. From here on the
        // path is what Qt decodes from those bytes, and the address is built from the bytes
        // themselves.
        const QByteArray native = QFile::encodeName(m_dir->path()) + '/' + nativeName;
        QCOMPARE(::rename(QFile::encodeName(path).constData(), native.constData()), 0);
        path = QFile::decodeName(native);
        address = QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
    }
    FakeDialogs &dialogs = m_editor->dialogs;
    dialogs.drivers << [](QDialog &dialog) { accept(dialog); };
    // Only the menus ask for a file. A drop or a paste brings its own, so no answer is queued and
    // none is expected to be asked for.
    const bool fromFile = way != QLatin1String("drop") && way != QLatin1String("paste");
    if (fromFile)
        dialogs.answers << path;
    // As a window manager may do while a dialog is open.
    dialogs.whileOpen = [] {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    };
    SlotPicture *view = form.slotViews()[slot];
    // Seven presses for slot 6, since slot 0 takes the first one. The keyboard ways act on the
    // focused slot, so the focus must be right before any of them is tried.
    for (int tab = 0; tab <= slot; ++tab)
        m_editor->press(Qt::Key_Tab);
    QCOMPARE(m_editor->focused(), view);

    if (way == QLatin1String("right click") || way == QLatin1String("menu key")
        || way == QLatin1String("shift F10")) {
        if (way == QLatin1String("right click"))
            rightClick(view);
        else if (way == QLatin1String("menu key"))
            m_editor->press(Qt::Key_Menu);
        else
            m_editor->press(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(form.slotMenu()->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), form.slotMenu());
        // Down marks the first entry and Return runs it, so framing has to stay first in the
        // slot's menu.
        QTest::keyClick(form.slotMenu(), Qt::Key_Down);
        QTest::keyClick(form.slotMenu(), Qt::Key_Return);
    } else if (way == QLatin1String("Images")) {
        QMenuBar *bar = form.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.imagesMenu()->menuAction()).center());
        QCOMPARE(form.imagesMenu()->title(), QStringLiteral("&Images"));
        QCOMPARE(form.framePhotoAction()->text(), QStringLiteral("&Cadrer une photo dans la case…"));
        QTest::mouseClick(form.imagesMenu(), Qt::LeftButton, {},
                          form.imagesMenu()->actionGeometry(form.framePhotoAction()).center());
    } else if (way == QLatin1String("drop")) {
        // The drag events only borrow the data, so it is kept here until the drop has been dealt
        // with.
        auto data = std::make_unique<QMimeData>();
        data->setUrls({address});
        QDragEnterEvent enter(view->rect().center(), Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(view->rect().center()), Qt::CopyAction, data.get(), Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        // The framing may be put off until the drop event has returned, so that a dialog does not
        // run inside it. Posted events are delivered here so that it is over before the checks.
        QCoreApplication::sendPostedEvents();
    } else {
        // The clipboard takes ownership of the data, so it must be neither deleted here nor held
        // by a smart pointer.
        auto *data = new QMimeData;
        data->setUrls({address});
        QGuiApplication::clipboard()->setMimeData(data);
        m_editor->press(Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
    }

    QCOMPARE(dialogs.dialogsRun, QStringList(QStringLiteral("Cadrer une photo - Carte 6")));
    if (fromFile) {
        QCOMPARE(dialogs.asked.size(), 1);
        const QString filter = dialogs.asked.constFirst().filter;
        for (const char *pattern : {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.webp", "*.gif"})
            QVERIFY2(filter.contains(QLatin1String(pattern)), pattern);
    }
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(form.slotFilled()[slot]);
    QVERIFY(near(stored(form, slot, {15, 15}), photoTopLeft));
    QVERIFY(near(stored(form, slot, {85, 145}), photoBottomRight));
    // The focus was cleared while the dialog was open, so finding it on the slot again shows that
    // the editor puts it back itself.
    QCOMPARE(m_editor->focused(), view);
    // Qt cannot remove names it cannot write back.
    if (!nativeName.isEmpty())
        ::unlink((QFile::encodeName(m_dir->path()) + '/' + nativeName).constData());
}

// The click keeps the picture dialog's rules: a photo of another size is
// refused with the same words, and nothing is framed.
void TestEditorPhotos::clickKeepsItsWarning()
{
    m_editor->clickSlot(2, photo(QStringLiteral("scene.png")));
    // The whole list is compared, so a second message would fail as well as a different wording.
    QCOMPARE(m_editor->dialogs.messages,
             QList<Message>({{Message::Warning, QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.")}}));
    QVERIFY(m_editor->dialogs.dialogsRun.isEmpty());
    QVERIFY(!m_editor->form().slotFilled()[2]);
}

void TestEditorPhotos::batchFillsEmptySlots_data()
{
    QTest::addColumn<QList<int>>("filledBefore");
    QTest::addColumn<int>("photos");
    QTest::addColumn<QString>("review");
    QTest::addColumn<QList<int>>("storedSlots");
    QTest::addColumn<QStringList>("remarks");

    // Slot 0 is the back, "Dos", and the other numbers match their cards. The storedSlots column
    // lists the slots in filling order, which is why 0 stands last.
    QTest::newRow("three into an empty set") << QList<int>() << 3 << "ok" << QList<int>({1, 2, 3})
                                             << QStringList("Cases encore vides : Carte 4, Carte 5, Carte 6, "
                                                            "Carte 7, Carte 8, Carte 9 et Dos.");
    QTest::newRow("around filled slots, back last")
        << QList<int>({1, 2, 4, 5, 6, 7, 8}) << 3 << "ok" << QList<int>({3, 9, 0}) << QStringList();
    QTest::newRow("one too few") << QList<int>({1, 2, 3, 4, 5, 6, 7, 8}) << 1 << "ok" << QList<int>({9})
                                 << QStringList("Case encore vide : Dos.");
    QTest::newRow("too many") << QList<int>({1, 2, 3, 4, 5, 6, 7, 8}) << 4 << "ok" << QList<int>({9, 0})
                              << QStringList("Photos non utilisées, faute de case vide : photo2.png, photo3.png.");
    // Ten photos fill ten empty slots. Leaving out Carte 2 must keep its slot empty, not move the
    // later photos up by one.
    QTest::newRow("one left out") << QList<int>() << 10 << "leave out 2" << QList<int>({1, 3, 4, 5, 6, 7, 8, 9, 0})
                                  << QStringList();
    QTest::newRow("Annuler stores none") << QList<int>() << 10 << "cancel" << QList<int>() << QStringList();
    // Photo 0 goes to Carte 9 and photo 1 to Dos. Photo 1 is a JPEG made from seed 103, the seed
    // that the test gave Carte 3, so the match has to survive another size and format.
    QTest::newRow("like a card of the set") << QList<int>({1, 2, 3, 4, 5, 6, 7, 8}) << 2 << "like set" << QList<int>({9, 0})
                                            << QStringList("Dos ressemble trop à Carte 3, déjà dans le set : la "
                                                           "partie aurait quatre cartes pareilles.");
    // The empty slots are 8, 9 and 0, and photos 1 and 2 are the same file, so the pair falls on
    // Carte 9 and Dos.
    QTest::newRow("same photo twice") << QList<int>({1, 2, 3, 4, 5, 6, 7}) << 3 << "same" << QList<int>({8, 9, 0})
                                      << QStringList("Carte 9 et Dos se ressemblent trop : la partie aurait "
                                                     "quatre cartes pareilles.");
}

// Photos go to the empty slots in order, Carte 1 to Carte 9 then Dos; the
// review says what is left over, and only its OK stores anything.
void TestEditorPhotos::batchFillsEmptySlots()
{
    QFETCH(QList<int>, filledBefore);
    QFETCH(int, photos);
    QFETCH(QString, review);
    QFETCH(QList<int>, storedSlots);
    QFETCH(QStringList, remarks);
    // Seeds start at 100 for the cards already there and at 0 for the photos, so a slot
    // overwritten by mistake shows a colour that does not belong to it.
    for (int slot : filledBefore)
        m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("card%1.png").arg(slot), 100 + slot));
    // Photo i is all seedColour(i), so each card tells which photo made it.
    QStringList paths;
    for (int i = 0; i < photos; ++i)
        paths << writePicture(m_dir->path(), QStringLiteral("photo%1.png").arg(i), i, QSize(300, 200));
    if (review == QLatin1String("same"))
        paths[2] = paths[1];
    if (review == QLatin1String("like set"))
        paths[1] = writePicture(m_dir->path(), QStringLiteral("again.jpg"), 103, QSize(300, 200), "jpeg");
    // Taken after the cards above are in place and before the batch, so it also tells below which
    // slots were empty.
    const WindowState before = m_editor->state();

    QStringList told;
    m_editor->dialogs.fileLists << paths;
    m_editor->dialogs.drivers << [&](QDialog &dialog) {
        // Read before any box is unticked, so these are the remarks as the review opens. The cast
        // holds because this is the only driver queued and the review the only dialog expected.
        told = static_cast<PhotoReview &>(dialog).remarks();
        if (review == QLatin1String("leave out 2"))
            QTest::mouseClick(child<QWidget>(dialog, "entry2")->findChild<QCheckBox *>(QStringLiteral("keep")),
                              Qt::LeftButton);
        clickButton(dialog, review == QLatin1String("cancel") ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
    };
    fillFromImagesMenu();

    QCOMPARE(m_editor->dialogs.dialogsRun, QStringList(QStringLiteral("Remplir avec des photos")));
    QCOMPARE(told, remarks);
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    const WindowState after = m_editor->state();
    // "Sauver" follows its usual rule: offered once all ten slots hold a picture.
    QCOMPARE(m_editor->form().saveSetAction()->isEnabled(), std::ranges::count(after.filled, false) == 0);
    // The place of a slot in this list is the number of the photo it should receive. With 1, 2, 4,
    // 5, 6, 7 and 8 filled the list is 3, 9, 0, so Dos must hold photo 2.
    QList<int> emptyInOrder;
    for (int slot : deckwright::photoFillOrder) {
        if (!before.filled[slot])
            emptyInOrder.append(slot);
    }
    // Every slot is checked, not only those meant to change: one that is not in the row's list
    // must keep its filled state and its picture.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (!storedSlots.contains(slot)) {
            QCOMPARE(after.filled[slot], before.filled[slot]);
            QCOMPARE(after.pictures[slot], before.pictures[slot]);
            continue;
        }
        QVERIFY(after.filled[slot]);
        QCOMPARE(after.pictures[slot].size(), card);
        const int photoIndex = int(emptyInOrder.indexOf(slot));
        // The two special rows replaced a path after the files were written, so the colour
        // expected there is that of the replacement: seed 1 for the repeated photo, seed 103 for
        // the copy of Carte 3.
        const int seed = review == QLatin1String("same") && photoIndex == 2 ? 1
            : review == QLatin1String("like set") && photoIndex == 1      ? 103
                                                                          : photoIndex;
        QVERIFY(showsColour(after.pictures[slot], fixtures::seedColour(seed), 3));
    }
}

// The whole batch, reading, review and any reframing, runs inside the second click, so the list of
// files and the drivers must be queued before this is called.
void TestEditorPhotos::fillFromImagesMenu()
{
    deckwright::TForm1 &form = m_editor->form();
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.imagesMenu()->menuAction()).center());
    QTest::mouseClick(form.imagesMenu(), Qt::LeftButton, {},
                      form.imagesMenu()->actionGeometry(form.fillPhotosAction()).center());
    // Leaves the menu closed, because a click on the menu bar while it is open would close it
    // instead of opening it for the next call.
    form.imagesMenu()->hide();
}

// Stopped in the middle of reading, the batch shows no review and stores
// nothing; a full set is told so before any file is asked for.
void TestEditorPhotos::batchCancelledStoresNothing()
{
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths << writePicture(m_dir->path(), QStringLiteral("photo%1.png").arg(i), i, QSize(300, 200));
    const WindowState before = m_editor->state();
    m_editor->dialogs.fileLists << paths;
    // Stops at the second of four photos, so one has already been read when the stop comes and
    // there is something that could wrongly be stored.
    m_editor->dialogs.cancelAtStep = 2;
    fillFromImagesMenu();
    QCOMPARE(m_editor->dialogs.progressSteps, 2);
    QVERIFY(m_editor->dialogs.dialogsRun.isEmpty());
    QVERIFY(m_editor->dialogs.messages.isEmpty());
    QVERIFY(m_editor->state() == before);

    // The same file is rewritten for each slot with a new seed, so the ten cards differ. No list
    // of files is queued for the second batch, since the warning has to come before any is asked
    // for.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        m_editor->clickSlot(slot, writePicture(m_dir->path(), QStringLiteral("card.png"), slot));
    fillFromImagesMenu();
    QCOMPARE(m_editor->dialogs.messages.size(), 1);
    QCOMPARE(m_editor->dialogs.messages.constFirst().kind, Message::Warning);
    QVERIFY(m_editor->dialogs.dialogsRun.isEmpty());
}

// A card of the review framed again goes into its slot as framed then.
void TestEditorPhotos::batchReframed()
{
    m_editor->dialogs.fileLists << QStringList({photo(QStringLiteral("a.png")), photo(QStringLiteral("b.png"))});
    m_editor->dialogs.drivers << [this](QDialog &review) {
        // Queued from inside the review's driver, because the framing dialog opens on top of the
        // review. The click on "reframe" returns only when the framing is closed, so the card
        // grabbed next is already the new one.
        m_editor->dialogs.drivers << [](QDialog &framing) {
            QTest::mouseClick(child<QPushButton>(framing, "turnRight"), Qt::LeftButton);
            accept(framing);
        };
        QTest::mouseClick(child<QWidget>(review, "entry2")->findChild<QPushButton *>(QStringLiteral("reframe")),
                          Qt::LeftButton);
        const QImage shown = child<QWidget>(review, "entry2")->findChild<QLabel *>(QStringLiteral("card"))->grab().toImage();
        QVERIFY(near(shown.pixelColor(15, 15), photoBottomLeft));
        accept(review);
    };
    fillFromImagesMenu();
    QCOMPARE(m_editor->dialogs.dialogsRun,
             QStringList({QStringLiteral("Remplir avec des photos"), QStringLiteral("Cadrer une photo - Carte 2")}));
    deckwright::TForm1 &form = m_editor->form();
    // Carte 1 was not touched and keeps its first frame, which shows that the turn stayed with the
    // card it was made on.
    QVERIFY(near(stored(form, 1, {15, 15}), photoTopLeft));
    QVERIFY(near(stored(form, 2, {15, 15}), photoBottomLeft));
}

// A card whose subject the finder was unsure of is marked, on screen and on
// its "Recadrer…" button; framed again, it is taken as seen.
void TestEditorPhotos::reviewMarksUnsureFrames()
{
    // The first photo has a single disc and a clear subject. The second has two equal discs too
    // far apart for one card, so either choice leaves a subject out.
    m_editor->dialogs.fileLists << QStringList({subjectPhoto(QStringLiteral("one.png"), -1),
                                                subjectPhoto(QStringLiteral("two.png"), 2)});
    QStringList before;
    QStringList after;
    m_editor->dialogs.drivers << [&](QDialog &review) {
        // These look the widgets up again at each call, so a check after the reframing does not
        // depend on a pointer taken before it.
        const auto entry = [&](int slot) { return child<QWidget>(review, qPrintable(QStringLiteral("entry%1").arg(slot))); };
        const auto doubt = [&](int slot) { return entry(slot)->findChild<QLabel *>(QStringLiteral("doubt")); };
        const auto reframe = [&](int slot) { return entry(slot)->findChild<QPushButton *>(QStringLiteral("reframe")); };
        QVERIFY(!doubt(1)->isVisible());
        QVERIFY(doubt(2)->isVisible());
        QCOMPARE(doubt(2)->text(), QStringLiteral("Cadrage à vérifier"));
        QCOMPARE(QAccessible::queryAccessibleInterface(reframe(1))->text(QAccessible::Name),
                 QStringLiteral("Recadrer Carte 1"));
        QCOMPARE(QAccessible::queryAccessibleInterface(reframe(2))->text(QAccessible::Name),
                 QStringLiteral("Recadrer Carte 2, cadrage à vérifier"));
        // Reached from the keyboard.
        QVERIFY(reframe(2)->focusPolicy() & Qt::TabFocus);
        before = static_cast<PhotoReview &>(review).remarks();

        // The framing is accepted without any change: having looked at the card is enough to
        // remove the mark.
        m_editor->dialogs.drivers << [](QDialog &framing) { accept(framing); };
        reframe(2)->setFocus();
        QTest::keyClick(reframe(2), Qt::Key_Space);
        QVERIFY(!doubt(2)->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(reframe(2))->text(QAccessible::Name),
                 QStringLiteral("Recadrer Carte 2"));
        after = static_cast<PhotoReview &>(review).remarks();
        accept(review);
    };
    fillFromImagesMenu();
    QCOMPARE(before.constFirst(), QStringLiteral("Cadrage à vérifier : Carte 2 (le sujet de la photo n'est "
                                                 "peut-être pas dans la carte)."));
    // Only two of the ten slots are filled, so the remark on empty slots remains and the list
    // still has a first entry to read.
    QVERIFY(!after.constFirst().startsWith(QLatin1String("Cadrage")));
}

void TestEditorPhotos::cardsLookAlike_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("alike");

    QTest::newRow("the same card") << "same" << true;
    QTest::newRow("a JPEG copy") << "jpeg" << true;
    QTest::newRow("moved by two pixels") << "moved" << true;
    QTest::newRow("another photo of the same colours") << "mirrored" << false;
    QTest::newRow("another colour") << "other" << false;
}

void TestEditorPhotos::cardsLookAlike()
{
    QFETCH(QString, second);
    QFETCH(bool, alike);
    // The scene is 10 pixels larger than a card each way, which leaves room to cut a second card
    // from it, shifted, without running past its edge.
    const QImage scene(writePhoto(m_dir->path(), QStringLiteral("scene.png"), card + QSize(10, 10)));
    const QImage photo = scene.copy(QRect(QPoint(4, 4), card));
    QImage other;
    if (second == QLatin1String("same")) {
        other = photo;
    } else if (second == QLatin1String("jpeg")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Quality 80 changes the pixel values slightly, so an exact comparison would not find this
        // pair.
        photo.save(&buffer, "JPEG", 80);
        other = QImage::fromData(bytes, "JPEG");
    } else if (second == QLatin1String("moved")) {
        // Cut from (6, 6) instead of (4, 4), so the picture is shifted by two pixels both ways and
        // still lies within the scene.
        other = scene.copy(QRect(QPoint(6, 6), card));
    } else if (second == QLatin1String("mirrored")) {
        // Swaps left and right: the amounts of each colour stay the same but their places change.
        // A comparison of colours alone would wrongly call this pair alike.
        other = photo.mirrored(true, false);
    } else {
        other = fixtures::cardPicture(4);
    }
    QCOMPARE(deckwright::cardsLookAlike(photo, other), alike);
    // The pair is given as positions in the list, counted from 0. An unrelated card stands first,
    // so a result numbered from 1 would not match.
    QCOMPARE(deckwright::lookAlikeCards({fixtures::cardPicture(1), photo, other}).contains({1, 2}), alike);
}

// A photo is read on a worker thread: the windows' timers and paints go on
// meanwhile, every step reaches the progress box in order on this thread,
// and the work's result or error comes back.
void TestEditorPhotos::workAsideKeepsWindowsGoing()
{
    struct Steps final : Progress {
        bool advance(int done, int total) override
        {
            seen.append({done, total});
            // Once false it stays false, so a single call from the worker thread is enough to fail
            // the check at the end.
            onThread = onThread && QThread::currentThread() == qApp->thread();
            return done < 2;
        }
        QList<std::pair<int, int>> seen;
        bool onThread = true;
    } progress;
    // Set on this thread and read on the worker, hence atomic. The timer can fire only if events
    // are handled while runAside waits, so the work itself waits for it before reporting any step.
    std::atomic<bool> ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    const int result = deckwright::runAside(progress, [&](const deckwright::StepReport &report) {
        // Bounded, so that a window that no longer went on fails instead of hanging.
        QDeadlineTimer deadline(5000);
        while (!ticked && !deadline.hasExpired())
            QThread::msleep(1);
        // The box agrees to step 1 and refuses step 2, which ends the loop with one step counted.
        // Step 3 is not reported, and the result is 1, or -1 if the timer did not fire in time.
        int steps = 0;
        for (int done = 1; done <= 3 && report(done, 3); ++done)
            ++steps;
        return ticked ? steps : -1;
    });
    QCOMPARE(result, 1);
    QCOMPARE(progress.seen, (QList<std::pair<int, int>>{{1, 3}, {2, 3}}));
    QVERIFY(progress.onThread);

    // The error is thrown on the worker and has to arrive here with its own type. The return type
    // is written out because a body that only throws would be deduced as void.
    QVERIFY_THROWS_EXCEPTION(EDecodeError, deckwright::runAside(progress, [](const deckwright::StepReport &) -> int {
        throw EDecodeError(QStringLiteral("illisible"));
    }));
}

// A decoder asks between rows, far more often than the bar moves: a step
// already answered is answered again at once, without the windows, and a
// stop asked through the box reaches the work without a new step.
void TestEditorPhotos::stopReachesWorkBetweenSteps()
{
    struct Box final : Progress {
        bool advance(int done, int total) override
        {
            steps.append({done, total});
            return true;
        }
        // Looked at while a step already answered is being asked for again. The first four looks
        // let the work go on and the fifth stops it.
        bool poll() override { return ++polls < 5; } // "Annuler" at the fifth look
        QList<std::pair<int, int>> steps;
        int polls = 0;
    } box;
    // Asks for the same step until told to stop. The deadline turns a stop that does not arrive
    // into -1 instead of an endless loop.
    const int asked = deckwright::runAside(box, [](const deckwright::StepReport &report) {
        int calls = 0;
        QDeadlineTimer deadline(5000);
        while (report(1, 2) && !deadline.hasExpired())
            ++calls;
        return deadline.hasExpired() ? -1 : calls;
    });
    // How often the work asks before the fifth look depends on the machine's timing, so only the
    // lower bound is fixed: the first answer, from advance(), is yes.
    QVERIFY(asked >= 1);
    // However many times step 1 was asked for, the box was told of it once. The inner parentheses
    // keep the macro from splitting the list at its commas.
    QCOMPARE(box.steps, (QList<std::pair<int, int>>{{1, 2}}));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestEditorPhotos)
#include "tst_editorphotos.moc"
