#pragma once

#include <QByteArrayList>
#include <QList>
#include <QString>

namespace zelki {

// One set as the menu and the chooser show it.
struct SetEntry {
    qsizetype index = 0; // in the window's list of set files
    QString caption;     // the set's name, or its file name
    QString text;        // the caption, with its file name when another set shares it
};

// A caption as a line of text: a tab or any other control character shows
// as a space.
QString shownText(const QString &caption);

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

} // namespace zelki
