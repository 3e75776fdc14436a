#pragma once

// Drives a real Deckwright window headless: dialogs are answered from a
// queue and messages recorded, clicks and menu choices are QTest events, and
// what a control shows is read from its grabbed pixels.

#include "dialogs.h"
#include "editorwindow.h"
#include "fixtures.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>

struct Message {
    enum Kind { Warning, Information, Error, Question };
    Kind kind;
    QString text;
    bool operator==(const Message &) const = default;
};
char *toString(const Message &message);
// Compares the message's kind and text; an empty `text` asks only that it
// says something. The caller returns when the test has failed.
void compareMessage(const Message &message, int kind, const QString &text);

class FakeDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &text, const QString &) override { messages.append({Message::Warning, text}); }
    void information(QWidget *, const QString &text) override { messages.append({Message::Information, text}); }
    void error(QWidget *, const QString &text) override { messages.append({Message::Error, text}); }
    // Answers from `replies`, "Non" when the test gave none.
    bool question(QWidget *, const QString &text) override;
    // Answers from the queue (an empty answer is a cancel) and remembers the
    // file as the real dialog does, so a test sees what the window keeps.
    QString chooseFile(QWidget *, FileDialogState &state) override;
    // Answers from `fileLists` as chooseFile does from `answers`.
    QStringList chooseFiles(QWidget *, FileDialogState &state) override;
    // Answers from `colours`; an invalid colour is a cancel.
    QColor chooseColour(QWidget *, const QColor &initial, const QString &) override;
    // Shows the dialog and hands it to the next of `drivers`, which works
    // it as a user would and closes it with its buttons; the dialog's own
    // result is the answer.
    bool runDialog(QDialog &dialog) override;
    // Counts the steps; the step numbered `cancelAtStep` (from 1) is
    // answered as a press on "Annuler".
    std::unique_ptr<Progress> progress(QWidget *, const QString &label) override;

    QStringList answers;
    QList<bool> replies;
    // Runs while a file dialog is open, as a window manager would act then.
    std::function<void()> whileOpen;
    QList<FileDialogState> asked;
    QList<Message> messages;
    QList<QStringList> fileLists;
    QList<QColor> colours;
    QList<std::function<void(QDialog &)>> drivers;
    QStringList dialogsRun;      // their window titles
    QStringList progressLabels;
    int progressSteps = 0;
    int cancelAtStep = 0;
};

// What the window shows and holds, to compare before and after a command.
struct WindowState {
    QString name;
    std::array<bool, CARD_IMAGE_COUNT> filled{};
    std::array<QImage, CARD_IMAGE_COUNT> pictures;
    std::array<QImage, CARD_IMAGE_COUNT> shown;
    bool operator==(const WindowState &) const = default;
};

class EditorHarness {
public:
    EditorHarness();
    ~EditorHarness();

    deckwright::TForm1 &form() { return *m_form; }

    // Clicks the slot's control and answers the picture dialog with `file`.
    void clickSlot(int slot, const QString &file);
    // Opens "Fichiers" with the mouse and tells whether saving is offered.
    bool fileMenuOffersSave();
    // Opens "Fichiers" and clicks `action`; `file` answers its dialog.
    void chooseFromMenu(QAction *action, const QString &file = {});
    void typeName(const QString &text);

    // The widget of the window that has the keyboard focus.
    QWidget *focused() { return m_form->focusWidget(); }
    // A key pressed where the focus is, as a keyboard sends it (shortcuts
    // included).
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QImage shown(int slot);
    WindowState state();

    FakeDialogs dialogs;

private:
    std::unique_ptr<deckwright::TForm1> m_form;
};

// What every editor test runs in: a scratch folder, which also holds the
// user's data folder (XDG_DATA_HOME), and a fresh window, made in init()
// and dropped in cleanup(), where every dialog answer the test queued must
// have been asked for.
class EditorFixture {
protected:
    // `beforeWindow` runs once the folder exists, before the window is made.
    void startEditor(const std::function<void()> &beforeWindow = {});
    void finishEditor();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EditorHarness> m_editor;
};

// A photo of four coloured quarters around a white square in the middle,
// written as `fileName`; returns its path.
QString writePhoto(const QDir &dir, const QString &fileName, QSize size = QSize(320, 200),
                   const char *format = nullptr);
inline const QColor photoTopLeft{220, 30, 30};
inline const QColor photoTopRight{30, 30, 220};
inline const QColor photoBottomLeft{30, 180, 30};
inline const QColor photoBottomRight{230, 210, 20};

// Writes a picture of one colour; returns its path.
QString writePicture(const QDir &dir, const QString &fileName, int seed,
                     QSize size = QSize(cardWidth, cardHeight), const char *format = nullptr);

// Whether the whole of `image` is `colour`, sampled at the corners and the centre.
bool showsColour(const QImage &image, const QColor &colour, int tolerance = 0);
