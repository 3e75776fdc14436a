#pragma once

#include "zdkapi.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QActionGroup;
class QLineEdit;
class QListView;
class QMenu;
class QSortFilterProxyModel;

namespace zelki {

// A set file is named by the bytes its folder listing gave, which open it;
// their decoded text only ever shows it, since a name that is not valid in
// the user's encoding would decode into another file's name.

// Loads the set at `nativePath` into `images`. False, `images` untouched,
// when there is no such file, it is not a regular file, or it is not a
// card-set file. Throws the library's errors, naming `shownPath`.
bool loadSetFile(const QByteArray &nativePath, const QString &shownPath, TCardImages &images);

// Whether `nativePath` is a regular file, or a link to one: only those can be
// sets, whatever their name says.
bool isRegularFile(const QByteArray &nativePath);

// The caption of a set's menu item: the set's name, or its file name when
// the name cannot be read (not a card-set file, unreadable), so that one bad
// file neither hides behind another set's name nor stops the start-up.
QString setCaption(const QByteArray &nativePath, const QString &shownPath);

// A caption as a line of text: a tab or any other control character shows
// as a space.
QString shownText(const QString &caption);

// The text of a set's menu item. Qt reads "&" as the access-letter marker and
// a tab as the start of a shortcut: a set's name shows the one and a space
// for the other, and for any other control character.
QString menuText(const QString &caption);

// Sets whose name carries this mark are the default set's candidates.
bool isDefaultSetName(const QString &caption);

// One set as the menu and the chooser show it.
struct SetEntry {
    qsizetype index = 0; // in the window's list of set files
    QString caption;     // the set's name, or its file name
    QString text;        // the caption, with its file name when another set shares it
};

// The sets of `files` in the order a person looks for them: the shipped ones
// (the first `shippedCount`) before the user's, each part by caption in
// French collation, equal captions by file name. Reads every set's name, so
// it runs off the window's thread.
QList<SetEntry> sortedSetEntries(const QByteArrayList &files, qsizetype shippedCount);

// Of `entries` in menu order, the one item that starts with the radio mark:
// the first whose caption carries the default mark, the set in use at start
// (`defaultFile`) before any other. -1 when no caption carries the mark.
qsizetype defaultEntry(const QList<SetEntry> &entries, const QByteArrayList &files,
                       const QByteArray &defaultFile);

// The window asking which set to use, for folders with more sets than the
// menu shows: a filter and the list of every set.
class SetChooser final : public QDialog {
    Q_OBJECT

public:
    // `current` is the row of the set in use, or -1.
    SetChooser(const QList<SetEntry> &entries, qsizetype current, QWidget *parent);

    QLineEdit *filter() const { return m_filter; }
    QListView *list() const { return m_list; }
    // The set file index of the chosen row, -1 when none is.
    qsizetype chosenIndex() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QList<SetEntry> m_entries;
    QLineEdit *m_filter = nullptr;
    QListView *m_list = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
};

// The items under "Ensembles". The names of the sets are read off the
// window's thread, from the first showing of the window or the first opening
// of "Options", whichever comes first; the menu shows at most `maxItems` sets
// and, when there are more, an item that opens the chooser, so it never grows
// past the screen whatever the number of sets.
class SetMenu final : public QObject {
    Q_OBJECT

public:
    static constexpr int maxItems = 15;

    // `window` is the chooser's parent.
    SetMenu(QMenu *menu, QWidget *window);
    ~SetMenu() override;

    // The set files in the window's order, the first `shippedCount` of them
    // shipped; `defaultFile` is the set in use at start.
    void setFiles(const QByteArrayList &files, qsizetype shippedCount, const QByteArray &defaultFile);
    void startReading();
    // Fills the menu once, when "Options" first opens, waiting a moment for
    // the names; a folder whose names take longer shows an item saying they
    // are being read, and the sets follow when they are.
    void fill();

    QActionGroup *group() const { return m_group; }
    // The chooser's item, when the menu has one.
    QAction *chooserItem() const { return m_chooserItem; }
    // Marks the item of set file `index`, when the menu shows it, as the set
    // in use, and only it.
    void markInUse(qsizetype index);
    // How set file `index` reads in the menu and the chooser, for telling a
    // screen reader which set is now in use; empty before the names are read.
    QString textOf(qsizetype index) const;

signals:
    void itemTriggered(QAction *item);
    // A set chosen in the chooser: its index in the set files.
    void chosen(qsizetype index);

private:
    struct Reading;

    void addItems();
    void openChooser();

    QMenu *m_menu;
    QWidget *m_window;
    QActionGroup *m_group;
    QAction *m_chooserItem = nullptr;
    QAction *m_readingItem = nullptr;
    QByteArrayList m_files;
    qsizetype m_shippedCount = 0;
    QByteArray m_defaultFile;
    std::unique_ptr<Reading> m_reading;
    QList<SetEntry> m_entries;
    qsizetype m_inUse = -1;
    bool m_filled = false;
};

} // namespace zelki
