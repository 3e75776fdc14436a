#pragma once

#include "setentries.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;

namespace zelki {

// The window asking which set to use, for folders with more sets than the
// menu shows: a filter and the list of every set. It runs through the
// dialogs seam.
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

} // namespace zelki
