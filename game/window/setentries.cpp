/*
 * Turns a list of set files into the sorted, labelled entries that a menu can show, and picks the
 * one to mark as default. Captions and file names are read first, then an array of positions is
 * sorted rather than the entries, so that captions, keys and file names stay aligned by position
 * in the files. Labels come last, since whether a caption needs its file name depends on all the
 * others.
 */
#include "setentries.h"

#include "setfiles.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace zelki {

namespace {

QString fileNameOf(const QByteArray &nativePath)
{
    // The path is cut as bytes and decoded afterwards. Without a slash lastIndexOf gives -1, so
    // the cut starts at 0 and keeps the whole path.
    return QFile::decodeName(nativePath.mid(nativePath.lastIndexOf('/') + 1));
}

} // namespace

QString shownText(const QString &caption)
{
    QString text = caption;
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

QList<SetEntry> sortedSetEntries(const QByteArrayList &files, qsizetype shippedCount)
{
    const qsizetype count = files.size();
    QList<SetEntry> read(count);
    QStringList fileNames(count);
    for (qsizetype i = 0; i < count; ++i) {
        // The position in `files` travels with the entry, since sorting changes its row.
        read[i].index = i;
        read[i].caption = setCaption(files[i], QFile::decodeName(files[i]));
        fileNames[i] = fileNameOf(files[i]);
    }

    QCollator collator(QLocale(QLocale::French, QLocale::France));
    // "Cartes 2" before "Cartes 10", as a person counts.
    collator.setNumericMode(true);
    // A sort compares each caption many times; making the collation keys once spares the collator
    // that repeated work.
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
    // Shipped sets come first, then caption, file name and finally the raw path decide. The bytes
    // settle names that collate as equal or decode alike, and identical paths keep their given
    // order.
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
    // Keyed by caption, a slash and the file name. The file name holds no slash, so two different
    // pairs cannot give the same key.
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
        // If a shipped set and a user's set are both called "Fleurs" in files named "f", they read
        // "Fleurs (f)" and "Fleurs (f, vos ensembles)". With different file names both show just
        // the name. The counts go by the caption as read, before shownText.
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
        // The default file wins wherever it stands, provided its caption has the mark; otherwise
        // the first marked entry is returned. value() gives an empty path for an index outside
        // `files`.
        if (files.value(entries[i].index) == defaultFile)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

} // namespace zelki
