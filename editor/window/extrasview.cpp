/*
 * Presents a slot's extras in three forms: a small painted picture of its second face, a label
 * carrying the words of both faces, and a sentence for a screen reader. The badge keeps the last
 * image it was given; the two functions keep nothing and work from their arguments alone, so they
 * have to be called again after a change.
 */
#include "extrasview.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

namespace deckwright {

static constexpr int badgeFrame = 1;

SecondFaceBadge::SecondFaceBadge(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    hide();
}

QSize SecondFaceBadge::sizeHint() const
{
    // Two lines on each side, black then white, add four line widths to each dimension.
    return pictureSize + QSize(4 * badgeFrame, 4 * badgeFrame);
}

void SecondFaceBadge::showFace(const QImage &face)
{
    m_face = face;
    setVisible(!face.isNull());
    update();
}

// A dark line and a light one around the picture, so that it stands apart
// from a first face of any colour.
void SecondFaceBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Qt::black));
    painter.fillRect(rect().adjusted(badgeFrame, badgeFrame, -badgeFrame, -badgeFrame), QColor(Qt::white));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(2 * badgeFrame, 2 * badgeFrame), pictureSize), m_face);
}

void showSlotWords(QLabel &label, const QString &caption, const QString &word, const QString &secondWord, int width)
{
    // A pair whose two faces share their word shows it once.
    QStringList words;
    for (const QString &each : {word, secondWord}) {
        if (!each.isEmpty() && !words.contains(each, Qt::CaseInsensitive))
            words << each;
    }
    // The two-argument arg fills both places in one pass, so a word containing "%1" stays as
    // typed.
    const QString text = words.isEmpty() ? caption
                                         : QStringLiteral("%1 : %2").arg(caption, words.join(QStringLiteral(" / ")));
    const QString shown = QFontMetrics(label.font()).elidedText(text, Qt::ElideRight, width);
    label.setText(shown);
    label.setToolTip(words.isEmpty() ? QString() : text);
    // The width follows the text just set, so this comes after setText; the height is left as it
    // was.
    label.resize(label.sizeHint().width(), label.height());
}

QString extrasDescription(const TCardSetExtras &extras, int slot)
{
    QStringList parts;
    if (!extras.Sharp[slot].isEmpty())
        parts << QStringLiteral("grand format");
    if (!extras.Words[slot].isEmpty())
        parts << QStringLiteral("mot « %1 »").arg(extras.Words[slot]);
    if (extras.hasSecondFace(slot)) {
        const QString &word = extras.SecondWords[slot];
        parts << (word.isEmpty() ? QStringLiteral("seconde face sans mot")
                                 : QStringLiteral("seconde face « %1 »").arg(word));
        // Extends the part just added instead of adding one, as in "seconde face « cat » en grand
        // format".
        if (!extras.SecondSharp[slot].isEmpty())
            parts.last() += QStringLiteral(" en grand format");
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace deckwright
