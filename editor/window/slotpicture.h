#pragma once

#include <QLabel>

class QImage;
class QMimeData;

namespace deckwright {

// The image control of one card slot: shows its picture stretched to its own
// size, or nothing, and reports a click. The slot number it stands for is
// its tag, so one handler serves all ten.
//
// A keyboard user reaches it with Tab and chooses it with Space or Enter, as
// a click would; a picture file dropped on it, or pasted while it has the
// focus, is offered by its path. It takes the focus from Tab alone, so a
// mouse user never meets its focus frame.
class SlotPicture : public QLabel {
    Q_OBJECT
public:
    SlotPicture(int tag, const QString &caption, QWidget *parent);

    int tag() const { return m_tag; }

    void showPicture(const QImage &picture);
    void showNothing();
    // What a screen reader hears after what the slot holds, such as its
    // word; empty for nothing more.
    void setRemark(const QString &remark);
    // Chooses the slot's picture as a click does.
    void choose();

signals:
    void clicked();
    void pictureOffered(const QString &path);
    // A paste that offered no file; `why` says so to the user.
    void pasteRefused(const QString &why);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void describe(bool holdsPicture);
    // Emits `signal` with `arguments`; once the command behind it and its
    // dialogs are over, the keyboard is back where it was (this slot, when
    // the command came from the keyboard), or on this slot when a window
    // manager left the window without a focused widget meanwhile.
    template <typename... Parameters, typename... Arguments>
    void runKeepingFocus(void (SlotPicture::*signal)(Parameters...), const Arguments &...arguments);

    int m_tag;
    bool m_pressed = false;
    bool m_holdsPicture = false;
    QString m_remark;
};

// What a slot tells a screen reader about its content.
QString slotDescription(bool holdsPicture);

// The one local file that `data` carries (a drop, the clipboard), or an
// empty string when it carries none or several.
QString offeredFile(const QMimeData *data);
// Whether `path` names a card-set file, by its extension.
bool namesCardsSet(const QString &path);

} // namespace deckwright
