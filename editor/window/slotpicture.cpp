#include "slotpicture.h"

#include "cardsetconstants.h"
#include "pastedfile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

namespace deckwright {

static constexpr int focusFrameWidth = 2;

namespace {

// A screen reader meets a slot as a button named by its caption, which a
// press action chooses as a click would; QLabel's own interface would make
// it static text that nothing can activate.
class SlotAccessible : public QAccessibleWidget {
public:
    explicit SlotAccessible(SlotPicture *slot)
        : QAccessibleWidget(slot, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // Queued, so that the picture dialog does not run inside the
        // assistive tool's request, which would wait for it.
        auto *slot = static_cast<SlotPicture *>(widget());
        QMetaObject::invokeMethod(slot, &SlotPicture::choose, Qt::QueuedConnection);
    }
};

QAccessibleInterface *slotAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(SlotPicture::staticMetaObject.className()))
        return new SlotAccessible(static_cast<SlotPicture *>(object));
    return nullptr;
}

} // namespace

template <typename... Parameters, typename... Arguments>
void SlotPicture::runKeepingFocus(void (SlotPicture::*signal)(Parameters...), const Arguments &...arguments)
{
    const QPointer<QWidget> before = window()->focusWidget();
    (this->*signal)(arguments...);
    QWidget *back = before ? before.data() : this;
    back->setFocus(Qt::OtherFocusReason);
}

void SlotPicture::choose()
{
    runKeepingFocus(&SlotPicture::clicked);
}

SlotPicture::SlotPicture(int tag, const QString &caption, QWidget *parent)
    : QLabel(parent)
    , m_tag(tag)
{
    static const bool factoryInstalled = (QAccessible::installFactory(slotAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);

    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAcceptDrops(true);
    setAccessibleName(caption);
    setAccessibleDescription(slotDescription(false));
}

void SlotPicture::showPicture(const QImage &picture)
{
    setPixmap(QPixmap::fromImage(picture));
    describe(!picture.isNull());
}

void SlotPicture::showNothing()
{
    clear();
    describe(false);
}

// Qt tells an assistive tool of the change, so a screen reader reading the
// slot hears its new content.
void SlotPicture::describe(bool holdsPicture)
{
    m_holdsPicture = holdsPicture;
    const QString content = slotDescription(holdsPicture);
    setAccessibleDescription(m_remark.isEmpty() ? content : QStringLiteral("%1, %2").arg(content, m_remark));
}

void SlotPicture::setRemark(const QString &remark)
{
    m_remark = remark;
    describe(m_holdsPicture);
}

void SlotPicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a left press and release over the control, as a button has it:
// letting go elsewhere takes the click back.
void SlotPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        choose();
}

void SlotPicture::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        const PastedFile pasted = pastedFile(QGuiApplication::clipboard()->mimeData());
        if (pasted.path.isEmpty())
            runKeepingFocus(&SlotPicture::pasteRefused, pasted.refusal);
        else
            runKeepingFocus(&SlotPicture::pictureOffered, pasted.path);
        return;
    }
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        choose();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

// A card-set file is left to the window, which opens it.
void SlotPicture::dragEnterEvent(QDragEnterEvent *event)
{
    const QString path = offeredFile(event->mimeData());
    if (!path.isEmpty() && !namesCardsSet(path))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SlotPicture::dropEvent(QDropEvent *event)
{
    const QString path = offeredFile(event->mimeData());
    if (path.isEmpty() || namesCardsSet(path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Queued, so that the program the file came from is released before a
    // warning about the picture waits for the user.
    QMetaObject::invokeMethod(
        this, [this, path] { runKeepingFocus(&SlotPicture::pictureOffered, path); }, Qt::QueuedConnection);
}

// The frame is drawn over the picture's edge, inside the control, so the
// window keeps its size and layout; the style's own focus frame would tint
// the whole picture. A light inner line keeps it visible on dark pictures.
void SlotPicture::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), focusFrameWidth, Qt::SolidLine, Qt::SquareCap,
                        Qt::MiterJoin));
    const qreal half = focusFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
    painter.drawRect(rect().adjusted(focusFrameWidth, focusFrameWidth, -focusFrameWidth - 1, -focusFrameWidth - 1));
}

QString slotDescription(bool holdsPicture)
{
    return holdsPicture ? QStringLiteral("contient une image") : QStringLiteral("vide");
}

QString offeredFile(const QMimeData *data)
{
    const QList<QUrl> urls = offeredAddresses(data);
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    return urls.constFirst().toLocalFile();
}

bool namesCardsSet(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String(cardsSetSuffix), Qt::CaseInsensitive) == 0;
}

} // namespace deckwright
