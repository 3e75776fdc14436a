/*
 * Lets the user place a photo on a card by dragging, zooming, turning, filling or fitting it, then
 * makes the card from the result. The dialog holds one geometry, one turned preview and one border
 * colour, and both painted widgets refer to these, so a change reaches them without being handed
 * over. A control alters that shared state, then updateControls brings the slider, buttons, texts
 * and pictures back in step. The large view changes the geometry itself and reports it by a
 * signal; the small card only paints.
 */
#include "framingdialog.h"

#include "dialogs.h"
#include "framepainting.h"
#include "photobatch.h"
#include "subjectfinder.h"
#include "zdkapi.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace deckwright {

// Room for the photo around the card: the size hint gives twice this on the left and on the right,
// and half of it above and below.
static constexpr int viewMargin = 60;
// One arrow press moves what the card shows by this many card pixels; with
// Shift by a pixel, for the last touch.
static constexpr double arrowStep = 8;
static constexpr double fineArrowStep = 1;
// A ratio, not an amount: two steps in enlarge by 1.1 × 1.1 = 1.21, and as many steps out divide
// by the same.
static constexpr double zoomStep = 1.1;
static constexpr int zoomSliderSteps = 100;
// Qt counts wheel movement in eighths of a degree, and a usual wheel turns 15 degrees a notch: 15
// × 8 = 120.
static constexpr int wheelNotch = 120;
static constexpr int noteWidth = 190;
static constexpr QSize swatchSize{16, 16};
// The photo around the frame is dimmed to this much, so the card stands out
// while the rest still shows where a move would lead.
static constexpr int dimAlpha = 150;

// The geometry comes as a non-const reference because the mouse, wheel and keys change it here
// directly. The preview and the border belong to the dialog, which assigns new values to the same
// objects and then asks for a repaint.
FramingView::FramingView(FrameGeometry &geometry, const QImage &rotatedPreview, const QColor &border,
                         QWidget *parent)
    : QWidget(parent)
    , m_geometry(geometry)
    , m_rotatedPreview(rotatedPreview)
    , m_border(border)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Photo à cadrer"));
    setMinimumSize(sizeHint());
}

QSize FramingView::sizeHint() const
{
    return QSize(int(cardWidth * frameScale) + 4 * viewMargin, int(cardHeight * frameScale) + viewMargin);
}

// The card stays centred at a fixed scale whatever the size of the widget, so enlarging the window
// shows more of the photo around it, not a larger card.
QRectF FramingView::cardRect() const
{
    const QSizeF size(cardWidth * frameScale, cardHeight * frameScale);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void FramingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF card = cardRect();
    paintFrame(painter, card, m_geometry, m_rotatedPreview, m_border, true);

    // With the path's default odd-even rule, the card's rectangle inside the widget's is a hole:
    // the fill darkens the surroundings and leaves the card bright.
    QPainterPath around;
    around.addRect(rect());
    around.addRect(card);
    painter.fillPath(around, QColor(0, 0, 0, dimAlpha));

    painter.setPen(QPen(Qt::white, 1));
    // Moved out by a pixel at the top and left so that the line surrounds the card and does not
    // cover its edge.
    painter.drawRect(card.adjusted(-1, -1, 0, 0));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The pen is two pixels wide, so its centre is drawn one pixel in to keep the whole line
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// Every gesture ends here with the geometry's own answer. When a limit stopped the move nothing is
// repainted or announced; otherwise the signal makes the dialog refresh its controls.
void FramingView::changedIf(bool changed)
{
    if (!changed)
        return;
    update();
    emit geometryChanged();
}

void FramingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void FramingView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Pointer distances are in widget pixels and panBy takes card pixels, hence the division. Each
    // event gives only the movement since the last one.
    const QPointF moved = (event->position() - m_dragFrom) / frameScale;
    // The start point follows the pointer even when the photo can go no further, so dragging back
    // moves it at once instead of first making up the lost distance.
    m_dragFrom = event->position();
    changedIf(m_geometry.panBy(moved));
    event->accept();
}

void FramingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The release may lie beyond the last move event, so it is treated as one more move; this has
    // to happen while m_dragging is still true.
    mouseMoveEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void FramingView::wheelEvent(QWheelEvent *event)
{
    // Fine wheels and touchpads send parts of a notch, which are added up until a whole one is
    // reached. Two events of 80 give 80, no notch, then 160, one notch with 40 kept. Division
    // truncates towards zero, so turning the other way works alike: -160 gives -1 and keeps -40.
    m_wheelEighths += event->angleDelta().y();
    const int notches = m_wheelEighths / wheelNotch;
    m_wheelEighths -= notches * wheelNotch;
    if (notches != 0)
        changedIf(m_geometry.zoomBy(std::pow(zoomStep, notches)));
    event->accept();
}

// The arrows move by the same signs as a drag: Right does what dragging eight card pixels to the
// right does.
void FramingView::keyPressEvent(QKeyEvent *event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? fineArrowStep : arrowStep;
    switch (event->key()) {
    case Qt::Key_Left:
        changedIf(m_geometry.panBy({-step, 0}));
        break;
    case Qt::Key_Right:
        changedIf(m_geometry.panBy({step, 0}));
        break;
    case Qt::Key_Up:
        changedIf(m_geometry.panBy({0, -step}));
        break;
    case Qt::Key_Down:
        changedIf(m_geometry.panBy({0, step}));
        break;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so the bare key zooms in too.
    case Qt::Key_Equal:
        changedIf(m_geometry.zoomBy(zoomStep));
        break;
    case Qt::Key_Minus:
        changedIf(m_geometry.zoomBy(1 / zoomStep));
        break;
    default:
        // The base class leaves the event unaccepted, so it goes on to the dialog, where Enter and
        // Escape do their work.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

CardPreview::CardPreview(const FrameGeometry &geometry, const QImage &rotatedPreview, const QColor &border,
                         QWidget *parent)
    : QWidget(parent)
    , m_geometry(geometry)
    , m_rotatedPreview(rotatedPreview)
    , m_border(border)
{
    // Fixed at the card's own size, so the user judges the result at one widget pixel for each
    // card pixel.
    setFixedSize(cardWidth, cardHeight);
    setAccessibleName(QStringLiteral("Aperçu de la carte"));
}

QSize CardPreview::sizeHint() const
{
    return QSize(cardWidth, cardHeight);
}

void CardPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter, QRectF(0, 0, cardWidth, cardHeight), m_geometry, m_rotatedPreview, m_border, false);
}

// The preview is turned to the starting geometry's rotation, and the two must agree from then on.
// The controls are made before they are connected, and the last call gives them their first
// values.
FramingDialog::FramingDialog(const PhotoSource &photo, const FrameGeometry &start, const QColor &border,
                             const QString &slotCaption, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_photo(photo)
    , m_geometry(start)
    , m_border(border)
    , m_rotatedPreview(photo.rotatedPreview(start.rotation()))
{
    createControls(slotCaption);
    connectControls();
    updateControls();
}

// Starts from the frame that the subject search proposes and the photo's default border; the other
// constructor does the rest.
FramingDialog::FramingDialog(const PhotoSource &photo, const QString &slotCaption, Dialogs &dialogs,
                             QWidget *parent)
    : FramingDialog(photo, frameOnSubject(photo.preview(), photo.size()).geometry, defaultBorder(photo),
                    slotCaption, dialogs, parent)
{
}

// The share of the photo's area the card shows says what a zoom factor
// cannot: at the first frame of a panorama the card shows a sixth of it,
// which "100 %" hid. Small shares keep two figures, so that every zoom
// step reads differently; a share short of the whole never reads "100".
QString FramingDialog::describe(const FrameGeometry &geometry)
{
    const QPointF centre = geometry.cardToRotated().map(QPointF(cardWidth / 2.0, cardHeight / 2.0));
    const QSize rotated = geometry.rotatedSize();
    // A fitted frame can reach past the photo's edges, so only the part of it that lies on the
    // photo is counted.
    const QRectF shown = geometry.frame().intersected(QRectF(QPointF(0, 0), QSizeF(rotated)));
    const double share = 100 * shown.width() * shown.height() / (double(rotated.width()) * rotated.height());
    const QLocale french(QLocale::French);
    QString shareText;
    // The tolerance absorbs rounding in the products, so a photo shown whole reads "100". A share
    // of 99.7 is held at 99 by the next case, one of 16.7 reads "17", and one of 4.23 reads "4,2"
    // with the French comma.
    if (share >= 100 * (1 - 1e-9))
        shareText = QStringLiteral("100");
    else if (share >= 10)
        shareText = QString::number(std::min(99, qRound(share)));
    else
        shareText = french.toString(share, 'g', 2);
    return QStringLiteral("La carte montre %1 % de la photo, centre du cadre à %2 % de la largeur et %3 % de la "
                          "hauteur de la photo")
        .arg(shareText)
        .arg(qRound(100 * centre.x() / rotated.width()))
        .arg(qRound(100 * centre.y() / rotated.height()));
}

// Makes the card from the geometry and border as they are at the moment of the call, so a caller
// wants it after the dialog has been accepted.
MadeCard FramingDialog::card() const
{
    return m_photo.makeCard(m_geometry, m_border, m_sharpFormat);
}

// An empty size is how sharpSize says that the frame holds too little of the photo for a sharper
// version.
QString FramingDialog::describeSharp(const FrameGeometry &geometry)
{
    const QSize sharp = PhotoSource::sharpSize(geometry);
    if (sharp.isEmpty())
        return QStringLiteral("Pas de grand format : le cadre montre trop peu de pixels de la photo.");
    return QStringLiteral("Grand format : %1 × %2 pixels.").arg(sharp.width()).arg(sharp.height());
}

void FramingDialog::createControls(const QString &slotCaption)
{
    setWindowTitle(QStringLiteral("Cadrer une photo - %1").arg(slotCaption));

    // The view and the card get the dialog's own members, not copies, so these must be assigned to
    // and never swapped for other objects.
    m_view = new FramingView(m_geometry, m_rotatedPreview, m_border, this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setToolTip(QStringLiteral("Glissez la photo, ou utilisez les flèches ; la molette, + et − zooment."));

    auto *cardLabel = new QLabel(QStringLiteral("La carte :"), this);
    auto *cardFrame = new QFrame(this);
    cardFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cardFrame->setLineWidth(2);
    auto *cardLayout = new QVBoxLayout(cardFrame);
    cardLayout->setContentsMargins(3, 3, 3, 3);
    m_card = new CardPreview(m_geometry, m_rotatedPreview, m_border, cardFrame);
    m_card->setObjectName(QStringLiteral("card"));
    cardLayout->addWidget(m_card);

    m_enlarged = new QLabel(QStringLiteral("Cette photo est plus petite que la carte : elle est agrandie et "
                                           "peut paraître floue."),
                            this);
    m_enlarged->setObjectName(QStringLiteral("enlarged"));
    m_enlarged->setWordWrap(true);
    // A fixed width makes the changing notes wrap, so the side column does not widen or narrow as
    // their text changes.
    m_enlarged->setFixedWidth(noteWidth);

    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom"), this);
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setRange(0, zoomSliderSteps);
    m_zoom->setPageStep(zoomSliderSteps / 10);
    zoomLabel->setBuddy(m_zoom);
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));

    m_turnLeft = new QPushButton(QStringLiteral("Tourner à &gauche"), this);
    m_turnLeft->setObjectName(QStringLiteral("turnLeft"));
    m_turnRight = new QPushButton(QStringLiteral("Tourner à &droite"), this);
    m_turnRight->setObjectName(QStringLiteral("turnRight"));

    m_fill = new QPushButton(QStringLiteral("&Remplir"), this);
    m_fill->setObjectName(QStringLiteral("fill"));
    m_fill->setToolTip(QStringLiteral("La photo couvre toute la carte."));
    m_fit = new QPushButton(QStringLiteral("A&juster"), this);
    m_fit->setObjectName(QStringLiteral("fit"));
    m_fit->setToolTip(QStringLiteral("Toute la photo dans la carte, avec un bord de couleur."));
    // Checked by updateControls alone, and both reached with Tab, which a
    // button group would take from the one not checked.
    for (QPushButton *button : {m_fill, m_fit})
        button->setCheckable(true);
    m_centre = new QPushButton(QStringLiteral("&Centrer"), this);
    m_centre->setObjectName(QStringLiteral("centre"));
    m_centre->setToolTip(QStringLiteral("Le cadre au milieu de la photo."));

    m_borderButton = new QPushButton(QStringLiteral("Couleur du &bord…"), this);
    m_borderButton->setObjectName(QStringLiteral("border"));
    // Enter accepts the card wherever the focus is; Space presses a button.
    for (QPushButton *button : {m_turnLeft, m_turnRight, m_fill, m_fit, m_centre, m_borderButton})
        button->setAutoDefault(false);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setFixedWidth(noteWidth);
    m_sharp = new QLabel(this);
    m_sharp->setObjectName(QStringLiteral("sharp"));
    m_sharp->setWordWrap(true);
    m_sharp->setFixedWidth(noteWidth);

    QDialogButtonBox *buttons = okCancelButtons(*this);

    auto *turns = new QHBoxLayout;
    turns->addWidget(m_turnLeft);
    turns->addWidget(m_turnRight);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(m_fill);
    modeRow->addWidget(m_fit);

    auto *placeRow = new QHBoxLayout;
    placeRow->addWidget(m_centre);
    placeRow->addWidget(m_borderButton);

    auto *side = new QVBoxLayout;
    side->addWidget(cardLabel);
    side->addWidget(cardFrame, 0, Qt::AlignLeft);
    side->addWidget(m_enlarged);
    side->addSpacing(8);
    side->addWidget(zoomLabel);
    side->addWidget(m_zoom);
    side->addLayout(turns);
    side->addLayout(modeRow);
    side->addLayout(placeRow);
    side->addWidget(m_status);
    side->addWidget(m_sharp);
    side->addStretch();

    auto *top = new QHBoxLayout;
    // Only the view has a stretch factor, so the width gained by enlarging the window goes to it.
    top->addWidget(m_view, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // Tab follows the order of the column, from the view to the dialog's buttons. The view takes
    // the focus at the end so that the arrows and zoom keys work as soon as the dialog opens.
    setTabOrder(m_view, m_zoom);
    setTabOrder(m_zoom, m_turnLeft);
    setTabOrder(m_turnLeft, m_turnRight);
    setTabOrder(m_turnRight, m_fill);
    setTabOrder(m_fill, m_fit);
    setTabOrder(m_fit, m_centre);
    setTabOrder(m_centre, m_borderButton);
    setTabOrder(m_borderButton, buttons);
    m_view->setFocus();
}

void FramingDialog::connectControls()
{
    connect(m_view, &FramingView::geometryChanged, this, &FramingDialog::updateControls);
    connect(m_zoom, &QSlider::valueChanged, this, &FramingDialog::setZoomFromSlider);
    connect(m_turnLeft, &QPushButton::clicked, this, [this] { rotate(-1); });
    connect(m_turnRight, &QPushButton::clicked, this, [this] { rotate(1); });
    // These buttons listen to clicked, which setChecked does not emit, so updateControls can set
    // their state without starting a command. A click also toggles a checkable button, even the
    // one already checked; the refresh after it restores the right state.
    connect(m_fill, &QPushButton::clicked, this, &FramingDialog::fillOnSubject);
    connect(m_fit, &QPushButton::clicked, this, [this] {
        m_geometry.fit();
        updateControls();
    });
    connect(m_centre, &QPushButton::clicked, this, [this] {
        m_geometry.moveToMiddle();
        updateControls();
    });
    connect(m_borderButton, &QPushButton::clicked, this, &FramingDialog::chooseBorder);
}

// Negative turns go left, positive ones right. The geometry turns first, since the new preview is
// asked for at its resulting rotation; without that step the views would paint the old picture
// under the new geometry.
void FramingDialog::rotate(int quarterTurns)
{
    m_geometry.rotate(quarterTurns);
    m_rotatedPreview = m_photo.rotatedPreview(m_geometry.rotation());
    updateControls();
}

// The first frame again, the user's turns kept: the subject's point goes
// back to the middle of the card as far as the photo allows.
void FramingDialog::fillOnSubject()
{
    m_geometry.fill();
    // The search runs again on the photo, and only its centre is taken: copying the whole geometry
    // would lose the user's turns. When the search did not move the frame, the position that fill
    // left is kept.
    const SubjectFrame first = frameOnSubject(m_photo.preview(), m_photo.size());
    if (first.guess.moved)
        m_geometry.moveCentreTo(first.geometry.centre());
    updateControls();
}

void FramingDialog::chooseBorder()
{
    const QColor chosen = m_dialogs.chooseColour(this, m_border, QStringLiteral("Couleur du bord"));
    // An invalid colour means that none was chosen, and the present border stays.
    if (!chosen.isValid())
        return;
    m_border = chosen;
    updateControls();
}

// The slider runs evenly over the zoom's ratios, so each step enlarges alike.
void FramingDialog::setZoomFromSlider(int position)
{
    // The slider also signals when updateControls moves it. Acting on that would replace the exact
    // zoom by the nearest slider step: between 1 and 4, a zoom of 1.1 sits at 6.9, is shown at 7,
    // and would come back as 1.102.
    if (m_updating)
        return;
    const double low = m_geometry.minZoom();
    const double high = m_geometry.maxZoom();
    // With limits of 1 and 4, position 0 gives 1, position 50 gives 1 × 4^0.5 = 2, and position
    // 100 gives 4.
    if (m_geometry.setZoom(low * std::pow(high / low, double(position) / zoomSliderSteps)))
        updateControls();
}

// The one place where the controls are derived from the shared state, called after every change to
// it. It is safe to repeat, as it changes neither the geometry nor the border.
void FramingDialog::updateControls()
{
    m_updating = true;
    const double low = m_geometry.minZoom();
    const double high = m_geometry.maxZoom();
    // Equal limits would make the logarithm below zero and the division meaningless, so the slider
    // is then disabled and rests at 0.
    const bool canZoom = high > low;
    m_zoom->setEnabled(canZoom);
    // The inverse of the formula in setZoomFromSlider: with limits of 1 and 4, a zoom of 2 gives
    // 100 × log 2 / log 4 = 50.
    m_zoom->setValue(canZoom ? qRound(zoomSliderSteps * std::log(m_geometry.zoom() / low) / std::log(high / low))
                             : 0);
    const QString description = describe(m_geometry);
    m_zoom->setAccessibleDescription(description);
    m_view->setAccessibleDescription(description);
    m_status->setText(description + QLatin1Char('.'));
    m_sharp->setText(describeSharp(m_geometry));

    const bool fitting = m_geometry.mode() == FrameGeometry::Mode::Fit;
    m_fill->setChecked(!fitting);
    m_fit->setChecked(fitting);
    // A filled card is covered by the photo, so the border colour matters only when fitting.
    m_borderButton->setEnabled(fitting);
    QPixmap swatch(swatchSize);
    swatch.fill(m_border);
    {
        // Outlined, so that a white border shows on a light button.
        QPainter outline(&swatch);
        outline.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the
        // -1. The painter's block ends before the pixmap becomes an icon, so that painting on it
        // is over by then.
        outline.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    m_borderButton->setIcon(QIcon(swatch));
    m_borderButton->setAccessibleDescription(QStringLiteral("couleur actuelle %1").arg(m_border.name()));
    m_enlarged->setVisible(m_geometry.enlarges());

    m_view->update();
    m_card->update();
    // Cleared last, once the slider has its value, so that the user's next move of it is acted on.
    m_updating = false;
}

} // namespace deckwright
