#pragma once

#include <QWidget>

class QMouseEvent;
class QPainter;

namespace zelki {

// A surface that leaves its painting and its mouse to the window that owns
// it, which connects its handlers to these signals. It paints every pixel
// itself, so Qt is told not to clear it first.
class PaintBox final : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget *parent);

signals:
    void painting(QPainter &canvas);
    void mousePressed(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace zelki
