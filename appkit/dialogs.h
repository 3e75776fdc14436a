#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QDialogButtonBox;
class QFileDialog;
class QWidget;

// What one file dialog remembers between its runs: it starts with its first
// filter entry and no file, and later from the file (and so the folder) and
// the filter entry last chosen in it. A cancelled run keeps the earlier ones.
struct FileDialogState {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString filter;           // entries separated by ";;" in Qt's form
    QString defaultSuffix;    // without the dot, added to a bare name
    bool picturePreview = false;
    QString startFolder;      // where a run starts while no file was chosen yet
    QString startName;        // the file name it offers then, if any
    QString lastFile;
    QString lastFilter;
};

// A long task as the user follows it: a bar that appears once the task has
// lasted longer than a blink, with a button that stops it.
class Progress {
public:
    virtual ~Progress() = default;
    // 0 <= done <= total. False once the user has asked to stop; the task
    // then ends without a trace.
    virtual bool advance(int done, int total) = 0;
    // Between the steps of a task that runs on another thread: lets the
    // windows paint and the bar take the user's click, while the user's
    // input to any other window is ignored. False once the user has asked
    // to stop.
    virtual bool poll();
};

// The one seam between the windows and everything modal, so that a test can
// answer dialogs and record messages without a person.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal box with the warning icon, title "Avertissement" and one "OK".
    // `details` goes beneath the text when not empty.
    virtual void warning(QWidget *parent, const QString &text, const QString &details = {}) = 0;
    // Modal box with the information icon, title "Information" and one "OK".
    virtual void information(QWidget *parent, const QString &text) = 0;
    // Modal box with the question icon, title "Confirmation" and the buttons
    // "Oui" (the default) and "Non"; true for "Oui".
    virtual bool question(QWidget *parent, const QString &text) = 0;
    // The report of an error that escaped a command.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // Runs a file dialog; an empty string when the user cancels. Updates
    // `state` only when a file was chosen.
    virtual QString chooseFile(QWidget *parent, FileDialogState &state) = 0;

    // The calls below answer as a cancel here, so that a window that never
    // asks them needs nothing more of its seam.

    // Runs a file dialog in which several files are chosen at once; an
    // empty list when the user cancels. Updates `state` as chooseFile does.
    virtual QStringList chooseFiles(QWidget *parent, FileDialogState &state);
    // Runs a colour dialog starting from `initial`; an invalid colour when
    // the user cancels.
    virtual QColor chooseColour(QWidget *parent, const QColor &initial, const QString &title);
    // Runs one of the program's own dialogs modally; true when the user accepted it.
    virtual bool runDialog(QDialog &dialog);
    // The progress of a task started from `parent`, described by `label`.
    virtual std::unique_ptr<Progress> progress(QWidget *parent, const QString &label);
};

// The real modal Qt dialogs.
class QtDialogs final : public Dialogs {
public:
    void warning(QWidget *parent, const QString &text, const QString &details = {}) override;
    void information(QWidget *parent, const QString &text) override;
    bool question(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    QString chooseFile(QWidget *parent, FileDialogState &state) override;
    QStringList chooseFiles(QWidget *parent, FileDialogState &state) override;
    QColor chooseColour(QWidget *parent, const QColor &initial, const QString &title) override;
    bool runDialog(QDialog &dialog) override;
    std::unique_ptr<Progress> progress(QWidget *parent, const QString &label) override;
};

// Sets `dialog` up as `state` asks, before it runs: the filter entries show
// their captions alone, their patterns still apply; sizes, dates and
// folders read in the default locale.
void prepareFileDialog(QFileDialog &dialog, const FileDialogState &state);
// The filter entry chosen in `dialog`, with its patterns, as `lastFilter` keeps it.
QString chosenNameFilter(const QFileDialog &dialog);

// Qt reads a filter as "Name (*.a *.b);;…"; card-set tools write it as
// "Name|*.a;*.b|…". This turns the second form into the first, each
// caption kept whole.
QString qtFilterFromPairs(const QString &pairs);

// The "OK" and "Annuler" buttons of one of the programs' own dialogs, in
// French whatever Qt's translation, wired to accept and reject it.
QDialogButtonBox *okCancelButtons(QDialog &dialog);
