/*
 * Looks up four inner widgets of a file dialog once, at construction, and keeps plain pointers to
 * them, null for whatever was not found.
 */
#include "filedialoginsides.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QListView>
#include <QTreeView>

// The dialog owns these widgets, so the pointers are good only while it lives. A widget with the
// right name but another class also gives null.
FileDialogInsides::FileDialogInsides(const QFileDialog &dialog)
    : m_layout(qobject_cast<QGridLayout *>(dialog.layout()))
    , m_filterEntries(dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
    , m_details(dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
    , m_places(dialog.findChild<QListView *>(QStringLiteral("sidebar")))
{
}

QStringList FileDialogInsides::missing() const
{
    QStringList names;
    if (!m_layout)
        names << QStringLiteral("the grid layout");
    if (!m_filterEntries)
        names << QStringLiteral("fileTypeCombo");
    if (!m_details)
        names << QStringLiteral("treeView");
    if (!m_places)
        names << QStringLiteral("sidebar");
    return names;
}
