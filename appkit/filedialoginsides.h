#pragma once

#include <QStringList>

class QComboBox;
class QFileDialog;
class QGridLayout;
class QListView;
class QTreeView;

// Every reach into the widgets that QFileDialog builds for itself, which Qt
// documents nowhere and may rename or rebuild in any release. Nothing else
// looks inside the dialog: a part that has moved is missing here, the
// dialog then works without what we add to it, and tst_filedialoginsides
// fails loudly, naming the part.
class FileDialogInsides {
public:
    // The dialog must be Qt's own (QFileDialog::DontUseNativeDialog).
    explicit FileDialogInsides(const QFileDialog &dialog);

    QGridLayout *layout() const { return m_layout; }          // room for the picture preview
    QComboBox *filterEntries() const { return m_filterEntries; } // "Fichiers de type :", one item per name filter
    QTreeView *details() const { return m_details; }          // the list in its detailed view
    QListView *places() const { return m_places; }            // the places beside it

    // The columns of the detailed view, as QFileSystemModel lays them out.
    static constexpr int nameColumn = 0;
    static constexpr int sizeColumn = 1;
    static constexpr int typeColumn = 2;
    static constexpr int dateColumn = 3;

    // The names of the parts that could not be found; empty while Qt builds
    // the dialog as this adapter knows it.
    QStringList missing() const;

private:
    QGridLayout *m_layout = nullptr;
    QComboBox *m_filterEntries = nullptr;
    QTreeView *m_details = nullptr;
    QListView *m_places = nullptr;
};
