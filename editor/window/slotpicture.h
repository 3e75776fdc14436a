#pragma once

#include <QLabel>

class QImage;

namespace deckwright {

// The image control of one card slot: shows its picture stretched to its own
// size, or nothing, and reports a click. The slot number it stands for is
// its tag, so one handler serves all ten.
class SlotPicture : public QLabel {
    Q_OBJECT
public:
    SlotPicture(int tag, QWidget *parent);

    int tag() const { return m_tag; }

    void showPicture(const QImage &picture);
    void showNothing();
    bool isBlank() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag;
    bool m_pressed = false;
};

} // namespace deckwright
