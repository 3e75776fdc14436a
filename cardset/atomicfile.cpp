#include "atomicfile.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString partialPrefix(const QFileInfo &target)
{
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".partial-");
}

[[noreturn]] void failWrite(const QString &fileName, const QString &why)
{
    throw EWriteError(QStringLiteral("Écriture impossible de « %1 » : %2").arg(fileName, why));
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The temporary file of a save of `fileName` still being written, or left
// by a save that was killed: ".<name>.partial-" and six characters.
bool isPartialSaveOf(const QString &fileName, const QString &entryName)
{
    const QString prefix = partialPrefix(QFileInfo(fileName));
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    return entryName.startsWith(prefix) && suffix.match(QStringView(entryName).mid(prefix.size())).hasMatch();
}

// A save that was killed leaves its temporary file behind; the next save of
// the same target clears it. Only names of our own making are touched, so a
// user's "Jeu.zdk.ancien" is never at risk.
void removePartialSaves(const QFileInfo &target)
{
    const QDir folder = target.dir();
    const QStringList entries = folder.entryList({partialPrefix(target) + QLatin1Char('*')},
                                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (isPartialSaveOf(target.filePath(), entry))
            QFile::remove(folder.filePath(entry));
    }
}

// The new file keeps the permissions of the one it replaces; a new file gets
// what the user's umask gives an ordinary file.
void setFinalPermissions(int fd, const QFileInfo &target)
{
    struct stat old {};
    mode_t mode;
    if (::stat(QFile::encodeName(target.filePath()).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}

} // namespace

void writeFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    const QFileInfo target(fileName);
    if (target.isDir())
        throw EFCreateError(QStringLiteral("Impossible de créer « %1 » : c'est un dossier.").arg(fileName));

    removePartialSaves(target);

    QTemporaryFile temporary(target.dir().filePath(partialPrefix(target) + QStringLiteral("XXXXXX")));
    if (!temporary.open()) {
        throw EFCreateError(QStringLiteral("Impossible de créer « %1 » : %2")
                                .arg(fileName, temporary.errorString()));
    }
    // Written and flushed by hand, each result checked: a short write (disk
    // full, file-size limit) must fail the save, never rename a cut file.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        failWrite(fileName, temporary.errorString());
    const int fd = temporary.handle();
    setFinalPermissions(fd, target);
    if (::fsync(fd) != 0)
        failWrite(fileName, systemError());

    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0)
        failWrite(fileName, systemError());
    temporary.setAutoRemove(false);
}
