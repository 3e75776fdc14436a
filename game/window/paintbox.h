#pragma once

#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

namespace zelki {

// A surface that leaves its painting and its mouse to the window that owns
// it: the owner fills in the handlers. It paints every pixel itself, so Qt
// is told not to clear it first.
class PaintBox final : public QWidget {
public:
    explicit PaintBox(QWidget *parent);

    std::function<void(QPainter &canvas)> onPaint;
    std::function<void(QMouseEvent *event)> onMouseDown;
    std::function<void(QMouseEvent *event)> onMouseMove;
    std::function<void(QMouseEvent *event)> onMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace zelki
