#include "atomicfile.h"

#include "descriptor.h"
#include "errors.h"
#include "savecopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// As the kernel's own bound on the links met in one path.
constexpr int maxLinkDepth = 40;
// Longer target names are shortened in their temporaries' names, which must
// fit wherever the target's name did (255 bytes on most file systems).
constexpr qsizetype longestNameKept = 40;
constexpr int randomLength = 6;

// The file a save replaces, with every symbolic link on the way followed.
struct Target {
    QByteArray path;
    QByteArray folder;
    QByteArray name;
};

Target splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {path, QByteArrayLiteral("."), path};
    return {path, slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// A save through a link replaces the file that the link names and leaves the
// link in place, as editors do; a link that names no file yet creates it.
Target resolveLinks(const QString &fileName)
{
    QByteArray path = QFile::encodeName(fileName);
    // Absolute, so that the record beside a copy of the set names this file
    // wherever the editor starts next.
    if (!path.startsWith('/'))
        path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    for (int depth = 0;; ++depth) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return splitPath(path);
        if (depth == maxLinkDepth)
            failCreate(fileName, systemErrorText(ELOOP));
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (length < 0)
            failCreate(fileName, systemErrorText(errno));
        link.truncate(length);
        path = link.startsWith('/') ? link : splitPath(path).folder + '/' + link;
    }
}

// The temporaries of a save of `name` are ".<name>.partial-" and six
// letters or digits. A long name is cut (at a character boundary) and
// marked with a hash of the whole, so two long names never share them.
QByteArray partialPrefix(const QByteArray &name)
{
    QByteArray stem = name;
    if (stem.size() > longestNameKept) {
        qsizetype cut = longestNameKept - 9;
        while (cut > 0 && (quint8(name[cut]) & 0xC0) == 0x80)
            --cut;
        const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha256).left(4).toHex();
        stem = name.left(cut) + '~' + hash;
    }
    return '.' + stem + QByteArrayLiteral(".partial-");
}

bool isPartialSaveOf(const QByteArray &prefix, const char *entryName)
{
    const QByteArray entry(entryName);
    if (entry.size() != prefix.size() + randomLength || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A save that was killed leaves its temporary file behind; the next save of
// the same target clears it. Only names of our own making are touched, so a
// user's "Jeu.zdk.ancien" is never at risk, and only those whose lock can
// be taken: the temporary of another save of the same set, running now,
// stays.
void removePartialSaves(const Target &target)
{
    DIR *folder = ::opendir(target.folder.constData());
    if (!folder)
        return;
    const QByteArray prefix = partialPrefix(target.name);
    while (const dirent *entry = ::readdir(folder)) {
        if (!isPartialSaveOf(prefix, entry->d_name))
            continue;
        const Descriptor partial(::openat(::dirfd(folder), entry->d_name,
                                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        struct stat named {};
        if (partial.isOpen() && lockFile(partial.get(), false) && ::fstat(partial.get(), &opened) == 0
            && ::fstatat(::dirfd(folder), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0
            && isSameFile(opened, named))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// Made by hand rather than with mkstemp so that the system applies the
// umask (or the folder's default ACL) to `mode` itself: a new set gets what
// any new file of the user's would, with no need to read the umask. Locked
// for as long as the save runs; made again if another save took it for
// abandoned before the lock was in place.
int createTemporary(const Target &target, mode_t mode, QByteArray &path)
{
    const QByteArray prefix = target.folder + '/' + partialPrefix(target.name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = prefix + randomLetters(randomLength);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fd;
        // Where the file system knows no locks, no other save removes it either.
        lockFile(fd, true);
        struct stat status {};
        if (::fstat(fd, &status) == 0 && status.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary file on every way out but a successful rename.
class TemporaryRemover {
public:
    explicit TemporaryRemover(const QByteArray &path) : m_path(path) {}
    TemporaryRemover(const TemporaryRemover &) = delete;
    TemporaryRemover &operator=(const TemporaryRemover &) = delete;
    ~TemporaryRemover() { removeNow(); }
    void removeNow()
    {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
        m_path.clear();
    }
    void keep() { m_path.clear(); }

private:
    QByteArray m_path;
};

void writeAll(int fd, const QByteArray &bytes, off_t at, const QString &fileName)
{
    if (const int cause = writeAllAt(fd, bytes.constData(), bytes.size(), at))
        failWrite(fileName, systemErrorText(cause));
}

void syncData(int fd, const QString &fileName)
{
    if (::fsync(fd) != 0)
        failWrite(fileName, systemErrorText(errno));
}

// The new file gets the old one's owner and group. False when the process
// may not give them (only root gives a file away; others may choose among
// their own groups).
bool keepOwner(int fd, const struct stat &old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    const uid_t owner = now.st_uid == old.st_uid ? uid_t(-1) : old.st_uid;
    const gid_t group = now.st_gid == old.st_gid ? gid_t(-1) : old.st_gid;
    return (owner == uid_t(-1) && group == gid_t(-1)) || ::fchown(fd, owner, group) == 0;
}

// Set after the data and the owner, which both clear the set-user and
// set-group bits. False when the file system refuses the mode.
bool keepMode(int fd, const struct stat &old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    return (now.st_mode & 07777) == (old.st_mode & 07777) || ::fchmod(fd, old.st_mode & 07777) == 0;
}

// As `cp --preserve=xattr`: what the process may not set (a "trusted."
// attribute without privilege, a name the file system does not know) is
// left behind without failing the save.
void copyExtendedAttributes(int from, int to)
{
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize <= 0)
        return;
    std::vector<char> names(static_cast<size_t>(listSize));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got <= 0)
        return;
    std::vector<char> value;
    for (const char *name = names.data(); name < names.data() + got; name += std::strlen(name) + 1) {
        const ssize_t valueSize = ::fgetxattr(from, name, nullptr, 0);
        if (valueSize < 0)
            continue;
        value.resize(size_t(valueSize));
        const ssize_t read = ::fgetxattr(from, name, value.data(), value.size());
        if (read >= 0)
            ::fsetxattr(to, name, value.data(), size_t(read), 0);
    }
}

// The fallback when the file cannot be replaced: the folder may not be
// written, or a new file could not keep the old one's owner, group or mode.
// Overwriting the file itself, as cp does, leaves a file that is neither
// the old set nor the new if the program dies in the middle, so a copy of
// the old set is on disk, in the user's own folder, before the first byte
// changes; the editor offers it back at its next start. Saves of this file
// by our own programs wait for one another, so that no copy is taken of a
// set half written.
//
// Room is reserved only once the copy exists: lengthening the file moves
// its end away from the old trailer, which breaks the old set before a
// byte of the new one is written. A full disk is then met before that
// byte; any failure from there on puts the old set back from the copy.
void writeInPlace(int fd, const QByteArray &path, const QByteArray &bytes, const QString &fileName)
{
    lockFile(fd, true);
    RecoveryCopy copy(fd, path, bytes, fileName);
    const auto fail = [&](int cause) {
        if (copy.putBack(fd)) {
            copy.drop();
            failWrite(fileName, systemErrorText(cause));
        }
        failWrite(fileName, QStringLiteral("%1 ; une copie du set d'avant est gardée dans « %2 »")
                                .arg(systemErrorText(cause), copy.path()));
    };
    const int reserved = ::posix_fallocate(fd, 0, off_t(bytes.size()));
    if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT)
        fail(reserved);
    if (const int cause = writeAllAt(fd, bytes.constData(), bytes.size(), 0))
        fail(cause);
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        fail(errno);
    copy.drop();
}

bool mayOnlyWriteInPlace(int cause)
{
    return cause == EACCES || cause == EPERM;
}

} // namespace

void writeFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    const Target target = resolveLinks(fileName);

    // The file being replaced, opened for writing without truncating it:
    // that changes nothing, and asks the system just what a plain save
    // would (a read-only file, a read-only disk, an ACL all refuse here).
    struct stat old {};
    Descriptor existing;
    if (::stat(target.path.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            failCreate(fileName, systemErrorText(EISDIR));
        if (!S_ISREG(old.st_mode))
            failCreate(fileName, notRegularFileText());
        // For reading too, when allowed: a save in place copies the old set first.
        existing.reset(::open(target.path.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!existing.isOpen() && errno == EACCES)
            existing.reset(::open(target.path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!existing.isOpen())
            failCreate(fileName, systemErrorText(errno));
        if (::fstat(existing.get(), &old) != 0 || !S_ISREG(old.st_mode))
            failCreate(fileName, notRegularFileText());
    } else if (errno != ENOENT) {
        failCreate(fileName, systemErrorText(errno));
    }

    removePartialSaves(target);

    QByteArray temporaryPath;
    const Descriptor temporary(createTemporary(target, existing.isOpen() ? old.st_mode & 0777 : 0666,
                                               temporaryPath));
    if (!temporary.isOpen()) {
        const int cause = errno;
        if (existing.isOpen() && mayOnlyWriteInPlace(cause))
            return writeInPlace(existing.get(), target.path, bytes, fileName);
        failCreate(fileName, systemErrorText(cause));
    }
    TemporaryRemover remover(temporaryPath);

    if (existing.isOpen() && !keepOwner(temporary.get(), old)) {
        remover.removeNow();
        return writeInPlace(existing.get(), target.path, bytes, fileName);
    }
    writeAll(temporary.get(), bytes, 0, fileName);
    if (existing.isOpen()) {
        copyExtendedAttributes(existing.get(), temporary.get());
        if (!keepMode(temporary.get(), old)) {
            remover.removeNow();
            return writeInPlace(existing.get(), target.path, bytes, fileName);
        }
    }
    syncData(temporary.get(), fileName);

    if (::rename(temporaryPath.constData(), target.path.constData()) != 0) {
        const int cause = errno;
        // A folder with the sticky bit lets us create files but not replace
        // another user's; a file mounted on its own (as containers do)
        // cannot be renamed over.
        if (existing.isOpen() && (mayOnlyWriteInPlace(cause) || cause == EBUSY)) {
            remover.removeNow();
            return writeInPlace(existing.get(), target.path, bytes, fileName);
        }
        failWrite(fileName, systemErrorText(cause));
    }
    remover.keep();
    syncFolder(target.folder);
}

void restoreInterruptedSave(const InterruptedSave &save)
{
    QFile copy(save.copy);
    if (!copy.open(QIODevice::ReadOnly))
        failOpen(save.copy, copy.errorString());
    const QByteArray bytes = copy.readAll();
    copy.close();
    writeFileAtomically(save.target, bytes);
    QFile::remove(save.record);
    QFile::remove(save.copy);
}
