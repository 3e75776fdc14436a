#include "inputfile.h"

#include "errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

InputStatus openInputFile(QFile &file, const QByteArray &nativePath, const QString &shownName)
{
    // O_NONBLOCK so that opening a FIFO without a writer returns at once;
    // O_NOCTTY so that a terminal named as a card set never becomes ours.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR)
            return InputStatus::Missing;
        if (cause == ENXIO) // a socket, or a device without its driver
            return InputStatus::NotRegular;
        throw EFOpenError(QStringLiteral("Impossible d'ouvrir « %1 » : %2.")
                              .arg(shownName, systemErrorText(cause)));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return InputStatus::NotRegular;
    }
    // Reads of a regular file never block, but the flag must not surprise
    // anyone who is handed the descriptor.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(QStringLiteral("Impossible d'ouvrir « %1 » : %2.")
                              .arg(shownName, file.errorString()));
    }
    return InputStatus::Opened;
}

QString systemErrorText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("il n'y a plus de place sur le disque");
    case EDQUOT:
        return QStringLiteral("le quota de disque est dépassé");
    case ENAMETOOLONG:
        return QStringLiteral("le nom du fichier est trop long");
    case EFBIG:
        return QStringLiteral("le fichier est trop grand");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission refusée");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENOENT:
        return QStringLiteral("le fichier ou le dossier n'existe pas");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    case ENOMEM:
        return QStringLiteral("la mémoire est insuffisante");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie du disque");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("le fichier est occupé");
    case EXDEV:
        return QStringLiteral("le fichier est sur un autre disque");
    default:
        return QStringLiteral("erreur système %1 (%2)")
            .arg(errnum)
            .arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}
