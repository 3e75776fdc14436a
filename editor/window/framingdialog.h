#pragma once

#include "framegeometry.h"
#include "photosource.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QWidget>

class Dialogs;
class QAbstractButton;
class QLabel;
class QPushButton;
class QSlider;

namespace deckwright {

// The photo as the framing dialog shows it: the card's frame stands still in
// the middle, the photo moves under it. A drag or the arrow keys move the
// photo, the wheel or + and − zoom. Everything is drawn from the photo's
// cached preview, so a step redraws in a few milliseconds.
class FramingView : public QWidget {
    Q_OBJECT
public:
    // The frame is shown this many times the card's size.
    static constexpr double frameScale = 2.5;

    FramingView(FrameGeometry &geometry, const QImage &rotatedPreview, const QColor &border, QWidget *parent);

    // The frame's place in the view.
    QRectF cardRect() const;
    QSize sizeHint() const override;

signals:
    void geometryChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void changedIf(bool changed);

    FrameGeometry &m_geometry;
    const QImage &m_rotatedPreview;
    const QColor &m_border;
    QPointF m_dragFrom;
    bool m_dragging = false;
    // A wheel that sends eighths of a notch adds them up to whole steps.
    int m_wheelEighths = 0;
};

// The card at its real size, as the game will show it.
class CardPreview : public QWidget {
    Q_OBJECT
public:
    CardPreview(const FrameGeometry &geometry, const QImage &rotatedPreview, const QColor &border, QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const FrameGeometry &m_geometry;
    const QImage &m_rotatedPreview;
    const QColor &m_border;
};

// "Cadrer une photo": one photo framed into a card. The frame starts as
// given (a new one fills the card, on the subject the finder guesses);
// "Remplir" goes back to that frame, "Centrer" puts the frame in the middle
// of the photo. OK leaves the framing in geometry() and border(), and
// card() renders the card at full quality, with its sharper version when
// the frame gives one, which the dialog tells as the frame changes. The
// colour dialog runs through `dialogs`.
class FramingDialog : public QDialog {
    Q_OBJECT
public:
    FramingDialog(const PhotoSource &photo, const FrameGeometry &start, const QColor &border,
                  const QString &slotCaption, Dialogs &dialogs, QWidget *parent);
    // A fresh framing: fill, on the subject, with the photo's edge colour as
    // border.
    FramingDialog(const PhotoSource &photo, const QString &slotCaption, Dialogs &dialogs, QWidget *parent);

    const FrameGeometry &geometry() const { return m_geometry; }
    QColor border() const { return m_border; }
    // The sharper version is stored as a JPEG unless set otherwise.
    void setSharpFormat(SharpFormat format) { m_sharpFormat = format; }
    MadeCard card() const;

    // What the frame gives beside the card, as the dialog tells it.
    static QString describeSharp(const FrameGeometry &geometry);

    // What the framing is, as the dialog shows it and a screen reader hears
    // it: how much of the photo the card shows, and where the frame stands
    // on the photo.
    static QString describe(const FrameGeometry &geometry);

private:
    void createControls(const QString &slotCaption);
    void connectControls();
    void rotate(int quarterTurns);
    void fillOnSubject();
    void chooseBorder();
    void setZoomFromSlider(int position);
    // Brings every control in step with the geometry after any change.
    void updateControls();

    Dialogs &m_dialogs;
    PhotoSource m_photo;
    FrameGeometry m_geometry;
    QColor m_border;
    QImage m_rotatedPreview;
    SharpFormat m_sharpFormat = SharpFormat::Jpeg;

    FramingView *m_view = nullptr;
    CardPreview *m_card = nullptr;
    QLabel *m_enlarged = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_sharp = nullptr;
    QSlider *m_zoom = nullptr;
    QPushButton *m_turnLeft = nullptr;
    QPushButton *m_turnRight = nullptr;
    QPushButton *m_fill = nullptr;
    QPushButton *m_fit = nullptr;
    QPushButton *m_centre = nullptr;
    QPushButton *m_borderButton = nullptr;
    bool m_updating = false;
};

} // namespace deckwright
