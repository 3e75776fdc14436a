/*
 * Fills a menu with sets whose names are read in a worker thread, and keeps track of the set in
 * use. setFiles has to come before startReading, which runs once and copies the list. Either fill
 * finds the names ready within its short wait, or it shows a placeholder and the thread's finished
 * signal adds the items later. m_filled and Reading::taken see to it that addItems runs once, and
 * after the menu was opened.
 */
#include "setmenu.h"

#include "guard.h"
#include "setchooser.h"

#include <QAction>
#include <QActionGroup>
#include <QDeadlineTimer>
#include <QMenu>
#include <QThread>

#include <algorithm>

namespace zelki {

namespace {

// How long the first opening of "Options" waits for the names before it
// shows that they are still being read.
constexpr int namesWaitMilliseconds = 50;

} // namespace

QString menuText(const QString &caption)
{
    QString text = shownText(caption);
    // Doubled after the control characters are replaced: "Chats & chiens" is stored as "Chats &&
    // chiens" and shows a single "&".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

// The names read in their thread, kept by the menu until it takes them.
struct SetMenu::Reading {
    // Has no parent, so SetMenu's destructor deletes it. The worker writes `entries` and `failed`,
    // which the menu reads after the thread has ended; `taken` belongs to the menu's side alone.
    QThread *thread = nullptr;
    QList<SetEntry> entries;
    bool failed = false;
    bool taken = false;
};

SetMenu::SetMenu(QMenu *menu, QWidget *window, Dialogs &dialogs)
    : QObject(menu)
    , m_menu(menu)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_group(new QActionGroup(this))
{
    // Radio marks, yet the checked item can be chosen again to clear its mark.
    m_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
}

SetMenu::~SetMenu()
{
    if (m_reading) {
        // The worker writes through a plain pointer into Reading, and a QThread must not be
        // deleted while it runs, so the end has to be awaited first.
        m_reading->thread->wait();
        delete m_reading->thread;
    }
}

void SetMenu::setFiles(const QByteArrayList &files, qsizetype shippedCount, const QByteArray &defaultFile)
{
    m_files = files;
    m_shippedCount = shippedCount;
    m_defaultFile = defaultFile;
    m_inUse = files.indexOf(defaultFile);
}

void SetMenu::startReading()
{
    if (m_reading)
        return;
    m_reading = std::make_unique<Reading>();
    Reading *reading = m_reading.get();
    reading->thread = QThread::create([reading, files = m_files, shipped = m_shippedCount] {
        // Nothing may escape a thread; an unreadable name is already no
        // error, so what is left is a shortage of memory, which the menu
        // then shows.
        try {
            reading->entries = sortedSetEntries(files, shipped);
        } catch (...) {
            reading->entries.clear();
            reading->failed = true;
        }
    });
    // Connected before the start so that a quick end is not missed. With `this` as context the
    // call arrives in the menu's thread. If the menu was not opened yet, the names wait for fill;
    // if fill already took them, this late signal does nothing.
    connect(reading->thread, &QThread::finished, this, [this] {
        if (m_filled && !m_reading->taken)
            addItems();
    });
    reading->thread->start(QThread::LowPriority);
}

void SetMenu::fill()
{
    if (m_filled)
        return;
    // Set before the wait, so that the finished handler knows it must add the items if the wait
    // runs out.
    m_filled = true;
    startReading();
    // Returns at once when the names were read before the menu opened.
    if (m_reading->thread->wait(QDeadlineTimer(namesWaitMilliseconds))) {
        addItems();
        return;
    }
    m_readingItem = m_menu->addAction(QStringLiteral("Lecture des ensembles…"));
    m_readingItem->setEnabled(false);
}

void SetMenu::addItems()
{
    m_reading->taken = true;
    m_entries = std::move(m_reading->entries);
    if (m_readingItem) {
        m_menu->removeAction(m_readingItem);
        delete m_readingItem;
        m_readingItem = nullptr;
    }
    if (m_reading->failed) {
        m_menu->addAction(QStringLiteral("Les ensembles n'ont pas pu être lus"))->setEnabled(false);
        return;
    }
    const qsizetype shown = std::min<qsizetype>(m_entries.size(), maxItems);
    // A row in m_entries, not a file index. If it is -1 or lies past the shown items, no item
    // starts checked.
    const qsizetype marked = defaultEntry(m_entries, m_files, m_defaultFile);
    for (qsizetype i = 0; i < shown; ++i) {
        auto *item = new QAction(menuText(m_entries[i].text), m_menu);
        // The item carries the index in the set files, which markInUse compares, and not its row
        // in the menu.
        item->setData(int(m_entries[i].index));
        item->setCheckable(true);
        item->setChecked(i == marked);
        m_group->addAction(item);
        m_menu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] {
            // Choosing the checked item again unchecks it; m_inUse then keeps its value, but the
            // signal is sent all the same.
            if (item->isChecked())
                m_inUse = item->data().toInt();
            emit itemTriggered(item);
        });
    }
    if (m_entries.size() > shown) {
        m_menu->addSeparator();
        m_chooserItem = m_menu->addAction(QStringLiteral("&Tous les ensembles (%1)…").arg(m_entries.size()));
        connectGuarded(m_chooserItem, &QAction::triggered, m_window, m_dialogs, [this] { openChooser(); });
    }
}

void SetMenu::markInUse(qsizetype index)
{
    m_inUse = index;
    // setChecked does not send triggered, so marking an item here does not count as choosing it.
    // If the set has no item in the menu, all of them end up unchecked.
    for (QAction *item : m_group->actions())
        item->setChecked(item->data().toInt() == index);
}

void SetMenu::openChooser()
{
    qsizetype current = -1;
    // The chooser wants a row of the sorted entries, while m_inUse is an index in the set files.
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].index == m_inUse)
            current = row;
    }
    SetChooser chooser(m_entries, current, m_window);
    if (!m_dialogs.runDialog(chooser))
        return;
    const qsizetype index = chooser.chosenIndex();
    if (index < 0)
        return;
    // Marked before the signal, so that whoever receives it finds the menu up to date.
    markInUse(index);
    emit chosen(index);
}

QString SetMenu::textOf(qsizetype index) const
{
    for (const SetEntry &entry : m_entries) {
        if (entry.index == index)
            return entry.text;
    }
    return {};
}

} // namespace zelki
