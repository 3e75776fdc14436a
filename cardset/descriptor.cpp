/*
 * Low-level steps a save is built from: a write that runs to the end, a best-effort folder sync,
 * and random name characters.
 */
#include "descriptor.h"

#include <QRandomGenerator>

#include <fcntl.h>

int writeAllAt(int fd, const char *data, qsizetype size, off_t at)
{
    // A write may be partial: if 4 of 10 bytes at offset 100 go out, the next turn writes 6 at
    // 104.
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), at);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of nothing on a regular file means no room left.
        if (written <= 0) {
            // A return of zero sets no errno, so ENOSPC stands in.
            const int cause = written < 0 ? errno : ENOSPC;
            errno = cause;
            return cause;
        }
        data += written;
        size -= written;
        at += written;
    }
    return 0;
}

void syncFolder(const QByteArray &folder)
{
    const Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::fsync(fd.get());
}

QByteArray randomLetters(int count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random;
    // sizeof counts the closing NUL: 63 - 1 gives indexes 0 to 61.
    for (int i = 0; i < count; ++i)
        random += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return random;
}
