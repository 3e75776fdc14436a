/*
 * Builds the dialog that narrows a list of sets while the user types and reports the set picked.
 * Rows pass through three numberings: the view's row in the proxy, the source model's row, which
 * is also the position in m_entries, and the entry's own index in the set files. Typed text goes
 * to the proxy, which compares folded texts, and the list shows what it lets through. chosenIndex
 * follows the numberings back from the current row.
 */
#include "setchooser.h"

#include "dialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

namespace zelki {

namespace {

// Folded for a search as a person types it: no case, no accents.
QString folded(const QString &text)
{
    QString result;
    // Decomposition splits an accented letter into its base and a combining mark, and the loop
    // drops the mark: "Été" becomes "Ete", then "ete" by case folding.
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
        // The search is folded once here, so that filterAcceptsRow folds just the row's own text.
        // It has to be stored before the rows are filtered again.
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

SetChooser::SetChooser(const QList<SetEntry> &entries, qsizetype current, QWidget *parent)
    : QDialog(parent)
    , m_entries(entries)
{
    setWindowTitle(QStringLiteral("Ensembles de cartes"));
    QStringList texts;
    texts.reserve(entries.size());
    // The texts keep the order of the entries; chosenIndex relies on a source row being a position
    // in m_entries.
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
    // Lets the view measure one row for all of them, which matters in a long list.
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(QStringLiteral("Ensembles"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(okCancelButtons(*this));
    resize(420, 480);

    connect(m_list, &QListView::activated, this, &QDialog::accept);
    connect(m_filter, &QLineEdit::textChanged, this, [this, filter](const QString &text) {
        filter->setSearch(text);
        // After a search without any match no row is current. As soon as rows come back the first
        // is made current, so that OK has a set to return.
        if (!m_list->currentIndex().isValid() && m_proxy->rowCount() > 0)
            m_list->setCurrentIndex(m_proxy->index(0, 0));
    });
    // The arrows move through the list while the filter keeps the focus.
    m_filter->installEventFilter(this);

    // The filter is still empty here, so each source row has a proxy row. A current of -1 falls to
    // the first row, and an empty list gets none.
    if (current >= 0 && current < model->rowCount())
        m_list->setCurrentIndex(m_proxy->mapFromSource(model->index(int(current), 0)));
    else if (m_proxy->rowCount() > 0)
        m_list->setCurrentIndex(m_proxy->index(0, 0));
    m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtCenter);
    m_filter->setFocus();
}

qsizetype SetChooser::chosenIndex() const
{
    // With a filter on, the view's row 0 may be source row 7, so it must be mapped before
    // m_entries is read. No current row maps to an invalid index, which gives -1.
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
            // The list handles the key at once, and returning true keeps it from the line edit.
            // Other keys, Home and End among them, still edit the text.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zelki
