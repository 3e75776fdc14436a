#include "inputfile.h"

#include "cardsetlimits.h"
#include "errors.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads are this long at most, so that progress is told and a stop heard
// often enough on a slow disk.
constexpr qint64 readChunk = 1024 * 1024;

// Reads until the end of the file. The size the file system reports is only
// a first guess: a file can grow while it is read, and some (in /proc) say
// 0 and hold more.
std::optional<QByteArray> readUpTo(int fd, qint64 reportedSize, qint64 limit, const QString &tooLarge,
                                   const QString &shownName, const ReadProgress &progress)
{
    if (reportedSize > limit)
        failRead(shownName, tooLarge);
    // One byte more than expected, so that the end is seen without a read
    // that grows the buffer.
    QByteArray bytes(qsizetype(reportedSize) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (progress && !progress(total, reportedSize))
            return std::nullopt;
        if (total == bytes.size()) {
            if (total > limit)
                failRead(shownName, tooLarge);
            bytes.resize(qsizetype(qMin<qint64>(qint64(total) * 2 + 4096, limit + 1)));
        }
        const size_t wanted = size_t(qMin<qint64>(bytes.size() - total, readChunk));
        const ssize_t got = ::read(fd, bytes.data() + total, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failRead(shownName, systemErrorText(errno));
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    return bytes;
}

// The names in `folder` that read as `part`.
QList<QByteArray> namesReadingAs(const QByteArray &folder, const QString &part)
{
    QList<QByteArray> found;
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return found;
    while (const dirent *entry = ::readdir(listing)) {
        if (QFile::decodeName(entry->d_name) == part)
            found.append(QByteArray(entry->d_name));
    }
    ::closedir(listing);
    return found;
}

} // namespace

InputStatus openInputFile(QFile &file, const QByteArray &nativePath, const QString &shownName)
{
    // Looked at before opening: opening a device can act (a tape rewinds, a
    // watchdog starts), and a card set or a picture is never one.
    struct stat status {};
    if (::stat(nativePath.constData(), &status) != 0) {
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR)
            return InputStatus::Missing;
        failOpen(shownName, systemErrorText(cause));
    }
    if (!S_ISREG(status.st_mode))
        return InputStatus::NotRegular;

    // The name may be replaced by a FIFO between the look and the open:
    // O_NONBLOCK so that opening one without a writer returns at once,
    // O_NOCTTY so that a terminal never becomes ours, and the check again
    // on what was opened.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR)
            return InputStatus::Missing;
        if (cause == ENXIO) // a socket, or a device without its driver
            return InputStatus::NotRegular;
        failOpen(shownName, systemErrorText(cause));
    }
    // Unbuffered: the readers make a few exact reads or one whole read, and
    // a buffer would only copy each byte once more. O_NONBLOCK stays: it
    // changes nothing for a regular file, and the name reader goes through
    // every set in the folder, two calls each.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        failOpen(shownName, file.errorString());
    }
    // Qt has looked at what was opened (fstat) already: anything but a
    // regular file is sequential to it.
    if (file.isSequential()) {
        file.close();
        return InputStatus::NotRegular;
    }
    return InputStatus::Opened;
}

QByteArray nativeFileName(const QString &fileName)
{
    static const QChar unknown(0xFFFD);
    const QByteArray encoded = QFile::encodeName(fileName);
    struct stat status {};
    if (!fileName.contains(unknown) || ::lstat(encoded.constData(), &status) == 0)
        return encoded;
    QByteArray path = fileName.startsWith(QLatin1Char('/')) ? QByteArrayLiteral("/") : QByteArray();
    for (const QString &part : fileName.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QByteArray name = QFile::encodeName(part);
        if (part.contains(unknown)) {
            const QList<QByteArray> found = namesReadingAs(path.isEmpty() ? QByteArrayLiteral(".") : path, part);
            if (found.size() > 1)
                return {};
            if (found.size() == 1)
                name = found.constFirst();
        }
        path += (path.isEmpty() || path.endsWith('/') ? QByteArray() : QByteArrayLiteral("/")) + name;
    }
    return path;
}

int namesNotInUtf8(const QString &folder)
{
    const QByteArray native = nativeFileName(folder);
    DIR *listing = native.isEmpty() ? nullptr : ::opendir(native.constData());
    if (!listing)
        return 0;
    int count = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (QFile::encodeName(QFile::decodeName(name)) != name)
            ++count;
    }
    ::closedir(listing);
    return count;
}

std::optional<QByteArray> readInputFile(const QByteArray &nativePath, const QString &shownName, qint64 limit,
                                        const QString &tooLarge, const ReadProgress &progress)
{
    QFile file;
    switch (openInputFile(file, nativePath, shownName)) {
    case InputStatus::Opened:
        break;
    case InputStatus::Missing:
        failOpen(shownName, systemErrorText(ENOENT));
    case InputStatus::NotRegular:
        failOpen(shownName, notRegularFileText());
    }
    try {
        return readUpTo(file.handle(), file.size(), limit, tooLarge, shownName, progress);
    } catch (const std::bad_alloc &) {
        failRead(shownName, systemErrorText(ENOMEM));
    }
}

QByteArray readWholeFile(const QString &fileName)
{
    const QByteArray native = nativeFileName(fileName);
    if (native.isEmpty())
        failOpen(fileName, ambiguousFileNameText());
    return *readInputFile(native, fileName, maxPictureFileSize,
                          QStringLiteral("le fichier est trop grand pour une image (plus de %1 Mo)")
                              .arg(maxPictureFileSize / (1024 * 1024)));
}
