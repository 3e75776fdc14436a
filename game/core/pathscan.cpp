#include "pathscan.h"

#include <QCoreApplication>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle openSubfolder(DIR *parent, const char *name)
{
    const int fd = openat(dirfd(parent), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    DIR *dir = fdopendir(fd);
    if (!dir)
        close(fd);
    return DirHandle(dir);
}

struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FolderId &, const FolderId &) = default;
};

FolderId identify(DIR *dir)
{
    struct stat info {};
    if (fstat(dirfd(dir), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

bool isDotEntry(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// From the last dot to the end, the dot included; empty without a dot.
std::string_view extensionOf(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    return dot ? std::string_view(dot) : std::string_view();
}

// Links are followed, so a link to a folder is a folder.
bool isFolder(DIR *parent, const dirent &entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return fstatat(dirfd(parent), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// A folder's own size is a detail of the file system, not content: it counts
// as 0, and so does a link that leads nowhere.
int64_t sizeOf(DIR *parent, const char *name)
{
    struct stat info {};
    if (fstatat(dirfd(parent), name, &info, 0) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return info.st_size;
}

// Written on the system calls rather than QDirIterator, which hands out names
// already decoded (so a Latin-1 name no longer opens its file), hides "." and
// "..", which count in the rhythm of letting events through, and cannot tell
// a link that loops back to a folder being read.
class FolderWalk {
public:
    explicit FolderWalk(TPathScanner &scanner)
        : m_scanner(scanner)
        , m_extension(QFile::encodeName(scanner.Extension))
        , m_processEvents(scanner.ProcessEvents)
    {
        if (!m_processEvents) {
            m_processEvents = [] {
                if (QCoreApplication::instance())
                    QCoreApplication::processEvents();
            };
        }
    }

    void walk(DIR *folder, const QByteArray &prefix)
    {
        m_descent.push_back(identify(folder));
        // "." and ".." count here too: the rhythm is one of entries read,
        // whatever becomes of them.
        unsigned seen = 0;
        while (const dirent *entry = readdir(folder)) {
            ++seen;
            if (!isDotEntry(entry->d_name))
                visit(folder, *entry, prefix);
            // A big folder must not freeze the application while it is read.
            if (seen % 10 == 0)
                m_processEvents();
        }
        m_descent.pop_back();
    }

    QByteArrayList found;

private:
    void visit(DIR *folder, const dirent &entry, const QByteArray &prefix)
    {
        const char *name = entry.d_name;
        if (m_scanner.Recursive && isFolder(folder, entry)) {
            DirHandle sub = openSubfolder(folder, name);
            // A link back to a folder being read would make the walk endless.
            if (sub && isOnDescent(identify(sub.get())))
                return;
            ++m_scanner.DirCount;
            if (sub)
                walk(sub.get(), prefix + name + '/');
            return;
        }
        if (m_scanner.FilterByExtension
            && extensionOf(name) != std::string_view(m_extension.constData(), m_extension.size()))
            return;
        ++m_scanner.FileCount;
        m_scanner.TotalSize += sizeOf(folder, name);
        found.append(prefix + name);
    }

    bool isOnDescent(FolderId id) const
    {
        for (const FolderId &onPath : m_descent)
            if (onPath == id)
                return true;
        return false;
    }

    TPathScanner &m_scanner;
    const QByteArray m_extension;
    std::function<void()> m_processEvents;
    std::vector<FolderId> m_descent;
};

} // namespace

void TPathScanner::Scan(QByteArrayList &list)
{
    DirCount = 0;
    FileCount = 0;
    TotalSize = 0;
    ScanDirectory(list, RootPath);
}

void TPathScanner::ScanDirectory(QByteArrayList &list, const QString &directory)
{
    // A missing folder, a file, or one that cannot be read simply holds no sets.
    DirHandle folder(opendir(QFile::encodeName(directory).constData()));
    if (!folder)
        return;
    FolderWalk walk(*this);
    walk.walk(folder.get(), QFile::encodeName(directory.mid(RootPath.size())));
    // Entries reach the caller's list in one step, and only from a scan that
    // completed.
    list.append(walk.found);
}
