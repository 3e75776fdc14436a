#pragma once

#include <QString>
#include <QStringList>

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
    QString lastFile;
    QString lastFilter;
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
};

// The real modal Qt dialogs.
class QtDialogs final : public Dialogs {
public:
    void warning(QWidget *parent, const QString &text, const QString &details = {}) override;
    void information(QWidget *parent, const QString &text) override;
    bool question(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    QString chooseFile(QWidget *parent, FileDialogState &state) override;
};

// Sets `dialog` up as `state` asks, before it runs: the filter entries show
// their captions alone, their patterns still apply.
void prepareFileDialog(QFileDialog &dialog, const FileDialogState &state);
// The filter entry chosen in `dialog`, with its patterns, as `lastFilter` keeps it.
QString chosenNameFilter(const QFileDialog &dialog);

// Qt reads a filter as "Name (*.a *.b);;…"; card-set tools write it as
// "Name|*.a;*.b|…". This turns the second form into the first.
QString qtFilterFromPairs(const QString &pairs);
