#pragma once

// What the library's saves do with files beside the set: descriptors,
// locks, writes, temporary names.

#include <QByteArray>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// The files a save works on beside the set (its temporary file, the copy
// of the set it overwrites) are locked while it lives, and the lock goes
// with the process however it ends: one whose lock can be taken was
// abandoned. Without `wait`, false when another process holds it.
inline bool lockFile(int fd, bool wait)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Writes all `size` bytes at `at`. 0 when every byte is written, else the
// cause (errno is set to it too).
int writeAllAt(int fd, const char *data, qsizetype size, off_t at);

// After a rename or a new file the folder holds the new name; syncing it
// makes that last through a power cut. Some file systems refuse to sync a
// folder, and what was written is on disk then, so nothing is reported.
void syncFolder(const QByteArray &folder);

// `count` letters and digits, for names that no other file has yet.
QByteArray randomLetters(int count);

// Whether two looks at a file found the same one (not a file put in its
// place between them).
inline bool isSameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
