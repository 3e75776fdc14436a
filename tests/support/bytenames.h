#pragma once

// Files whose names are not valid UTF-8 ("caf\xe9.zdk"): QString cannot name
// them, nor can QTemporaryDir remove them, so they are made and removed
// through their bytes. Declare this after the QTemporaryDir that holds them.

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class ByteNamedFiles {
public:
    // `folder` is a QTemporaryDir's path or another folder of the test.
    explicit ByteNamedFiles(const QString &folder)
        : m_root(QFile::encodeName(folder) + '/')
    {
    }
    ~ByteNamedFiles()
    {
        for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
            if (::unlink((m_root + *it).constData()) != 0)
                ::rmdir((m_root + *it).constData());
        }
    }
    ByteNamedFiles(const ByteNamedFiles &) = delete;
    ByteNamedFiles &operator=(const ByteNamedFiles &) = delete;

    QByteArray root() const { return m_root; }

    // Makes root/name holding `content`, and the folders on its way.
    bool make(const QByteArray &name, const QByteArray &content)
    {
        for (qsizetype slash = name.indexOf('/'); slash >= 0; slash = name.indexOf('/', slash + 1)) {
            if (::mkdir((m_root + name.left(slash)).constData(), 0700) == 0)
                m_made.append(name.left(slash));
        }
        const int fd = ::open((m_root + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        m_made.append(name);
        const bool written = ::write(fd, content.constData(), content.size()) == content.size();
        ::close(fd);
        return written;
    }

    // Gives the file at `path` the name root/name.
    bool moveHere(const QString &path, const QByteArray &name)
    {
        if (std::rename(QFile::encodeName(path).constData(), (m_root + name).constData()) != 0)
            return false;
        m_made.append(name);
        return true;
    }

private:
    QByteArray m_root;
    QByteArrayList m_made;
};
