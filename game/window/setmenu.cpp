#include "setmenu.h"

#include "zdkapi.h"

#include <QAction>
#include <QActionGroup>
#include <QCollator>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <sys/stat.h>

namespace zelki {

namespace {

// How long the first opening of "Options" waits for the names before it
// shows that they are still being read.
constexpr int namesWaitMilliseconds = 50;

QString fileNameOf(const QByteArray &nativePath)
{
    return QFile::decodeName(nativePath.mid(nativePath.lastIndexOf('/') + 1));
}

// Folded for a search as a person types it: no case, no accents.
QString folded(const QString &text)
{
    QString result;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result.toCaseFolded();
}

class FoldedFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setSearch(const QString &search)
    {
        m_search = folded(search.simplified());
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_search.isEmpty())
            return true;
        const QString text = sourceModel()->index(row, 0, parent).data().toString();
        return folded(text).contains(m_search);
    }

private:
    QString m_search;
};

} // namespace

bool loadSetFile(const QByteArray &nativePath, const QString &shownPath, TCardImages &images)
{
    QString name;
    return LoadCardsSet(nativePath, shownPath, images, name);
}

bool isRegularFile(const QByteArray &nativePath)
{
    struct stat info {};
    return stat(nativePath.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString setCaption(const QByteArray &nativePath, const QString &shownPath)
{
    QString name;
    try {
        if (ReadCardsSetName(nativePath, shownPath, name))
            return name;
    } catch (const EZdkError &) {
        // Not the guard's to report: one unreadable set must not cost the
        // menu its other items. Its caption tells it apart, and choosing it
        // shows the error.
    }
    return QFileInfo(shownPath).fileName();
}

QString shownText(const QString &caption)
{
    QString text = caption;
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

QString menuText(const QString &caption)
{
    QString text = shownText(caption);
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

bool isDefaultSetName(const QString &caption)
{
    return caption.contains(QLatin1String("(defaut)"));
}

QList<SetEntry> sortedSetEntries(const QByteArrayList &files, qsizetype shippedCount)
{
    const qsizetype count = files.size();
    QList<SetEntry> read(count);
    QStringList fileNames(count);
    for (qsizetype i = 0; i < count; ++i) {
        read[i].index = i;
        read[i].caption = setCaption(files[i], QFile::decodeName(files[i]));
        fileNames[i] = fileNameOf(files[i]);
    }

    QCollator collator(QLocale(QLocale::French, QLocale::France));
    // "Cartes 2" before "Cartes 10", as a person counts.
    collator.setNumericMode(true);
    std::vector<QCollatorSortKey> captionKeys;
    std::vector<QCollatorSortKey> nameKeys;
    captionKeys.reserve(size_t(count));
    nameKeys.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        captionKeys.push_back(collator.sortKey(read[i].caption));
        nameKeys.push_back(collator.sortKey(fileNames[i]));
    }
    std::vector<qsizetype> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const bool aShipped = a < shippedCount;
        const bool bShipped = b < shippedCount;
        if (aShipped != bShipped)
            return aShipped;
        if (const int byCaption = captionKeys[size_t(a)].compare(captionKeys[size_t(b)]))
            return byCaption < 0;
        if (const int byName = nameKeys[size_t(a)].compare(nameKeys[size_t(b)]))
            return byName < 0;
        return files[a] < files[b];
    });

    // Sets that share a caption show their file names; a shipped set and one
    // of the user's that also share the file name tell the folder.
    QHash<QString, int> sameCaption;
    QHash<QString, int> sameCaptionAndName;
    for (qsizetype i = 0; i < count; ++i) {
        ++sameCaption[read[i].caption];
        ++sameCaptionAndName[read[i].caption + QLatin1Char('/') + fileNames[i]];
    }
    QList<SetEntry> entries;
    entries.reserve(count);
    for (const qsizetype i : order) {
        SetEntry entry = read[i];
        entry.text = shownText(entry.caption);
        if (sameCaption.value(entry.caption) > 1) {
            const bool sameName = sameCaptionAndName.value(entry.caption + QLatin1Char('/') + fileNames[i]) > 1;
            entry.text += (sameName && i >= shippedCount)
                ? QStringLiteral(" (%1, vos ensembles)").arg(fileNames[i])
                : QStringLiteral(" (%1)").arg(fileNames[i]);
        }
        entries.append(entry);
    }
    return entries;
}

qsizetype defaultEntry(const QList<SetEntry> &entries, const QByteArrayList &files,
                       const QByteArray &defaultFile)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!isDefaultSetName(entries[i].caption))
            continue;
        if (files.value(entries[i].index) == defaultFile)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

SetChooser::SetChooser(const QList<SetEntry> &entries, qsizetype current, QWidget *parent)
    : QDialog(parent)
    , m_entries(entries)
{
    setWindowTitle(QStringLiteral("Ensembles de cartes"));
    QStringList texts;
    texts.reserve(entries.size());
    for (const SetEntry &entry : entries)
        texts << entry.text;
    auto *model = new QStringListModel(texts, this);
    auto *filter = new FoldedFilter(this);
    filter->setSourceModel(model);
    m_proxy = filter;

    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(QStringLiteral("Une partie du nom, sans accents s'il le faut"));
    auto *label = new QLabel(QStringLiteral("&Chercher :"), this);
    label->setBuddy(m_filter);
    m_list = new QListView(this);
    m_list->setModel(m_proxy);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(QStringLiteral("Ensembles"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(420, 480);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListView::activated, this, &QDialog::accept);
    connect(m_filter, &QLineEdit::textChanged, this, [this, filter](const QString &text) {
        filter->setSearch(text);
        if (!m_list->currentIndex().isValid() && m_proxy->rowCount() > 0)
            m_list->setCurrentIndex(m_proxy->index(0, 0));
    });
    // The arrows move through the list while the filter keeps the focus.
    m_filter->installEventFilter(this);

    if (current >= 0 && current < model->rowCount())
        m_list->setCurrentIndex(m_proxy->mapFromSource(model->index(int(current), 0)));
    else if (m_proxy->rowCount() > 0)
        m_list->setCurrentIndex(m_proxy->index(0, 0));
    m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtCenter);
    m_filter->setFocus();
}

qsizetype SetChooser::chosenIndex() const
{
    const QModelIndex row = m_proxy->mapToSource(m_list->currentIndex());
    if (!row.isValid())
        return -1;
    return m_entries.at(row.row()).index;
}

bool SetChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(m_list, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The names read in their thread, kept by the menu until it takes them.
struct SetMenu::Reading {
    QThread *thread = nullptr;
    QList<SetEntry> entries;
    bool failed = false;
    bool taken = false;
};

SetMenu::SetMenu(QMenu *menu, QWidget *window)
    : QObject(menu)
    , m_menu(menu)
    , m_window(window)
    , m_group(new QActionGroup(this))
{
    // Radio marks, yet the checked item can be chosen again to clear its mark.
    m_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
}

SetMenu::~SetMenu()
{
    if (m_reading) {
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
    m_filled = true;
    startReading();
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
    const qsizetype marked = defaultEntry(m_entries, m_files, m_defaultFile);
    for (qsizetype i = 0; i < shown; ++i) {
        auto *item = new QAction(menuText(m_entries[i].text), m_menu);
        item->setData(int(m_entries[i].index));
        item->setCheckable(true);
        item->setChecked(i == marked);
        m_group->addAction(item);
        m_menu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] {
            if (item->isChecked())
                m_inUse = item->data().toInt();
            emit itemTriggered(item);
        });
    }
    if (m_entries.size() > shown) {
        m_menu->addSeparator();
        m_chooserItem = m_menu->addAction(QStringLiteral("&Tous les ensembles (%1)…").arg(m_entries.size()));
        connect(m_chooserItem, &QAction::triggered, this, &SetMenu::openChooser);
    }
}

void SetMenu::markInUse(qsizetype index)
{
    m_inUse = index;
    for (QAction *item : m_group->actions())
        item->setChecked(item->data().toInt() == index);
}

void SetMenu::openChooser()
{
    qsizetype current = -1;
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].index == m_inUse)
            current = row;
    }
    auto *chooser = new SetChooser(m_entries, current, m_window);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        const qsizetype index = chooser->chosenIndex();
        if (index < 0)
            return;
        markInUse(index);
        emit chosen(index);
    });
    chooser->open();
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
