#pragma once

#include "setentries.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class Dialogs;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace zelki {

// The text of a set's menu item. Qt reads "&" as the access-letter marker and
// a tab as the start of a shortcut: a set's name shows the one and a space
// for the other, and for any other control character.
QString menuText(const QString &caption);

// The items under "Ensembles". The names of the sets are read off the
// window's thread, from the first showing of the window or the first opening
// of "Options", whichever comes first; the menu shows at most `maxItems` sets
// and, when there are more, an item that opens the chooser, so it never grows
// past the screen whatever the number of sets.
class SetMenu final : public QObject {
    Q_OBJECT

public:
    static constexpr int maxItems = 15;

    // `window` is the chooser's parent; the chooser runs through `dialogs`,
    // which must outlive the menu.
    SetMenu(QMenu *menu, QWidget *window, Dialogs &dialogs);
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
    Dialogs &m_dialogs;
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
