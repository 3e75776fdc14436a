/*
 * Turns failures into French messages and throws them. Each throwing function pairs an exception
 * type with an opening phrase, and one shared template adds the file and the reason. That template
 * supplies the final full stop, so a reason, whether from systemErrorText or written by a caller,
 * is a clause without one.
 */
#include "errors.h"

#include <cerrno>
#include <cstring>

namespace {

QString sentence(const QString &what, const QString &file, const QString &why)
{
    // One arg() call fills the three places in a single pass, so a file whose name holds "%3" is
    // shown as it is; chained calls would replace that part of the name.
    return QStringLiteral("%1 « %2 » : %3.").arg(what, file, why);
}

} // namespace

void failOpen(const QString &file, const QString &why)
{
    throw EFOpenError(sentence(QStringLiteral("Impossible d'ouvrir"), file, why));
}

void failCreate(const QString &file, const QString &why)
{
    throw EFCreateError(sentence(QStringLiteral("Impossible de créer"), file, why));
}

void failRead(const QString &file, const QString &why)
{
    throw EReadError(sentence(QStringLiteral("Lecture impossible de"), file, why));
}

void failWrite(const QString &file, const QString &why)
{
    throw EWriteError(sentence(QStringLiteral("Écriture impossible de"), file, why));
}

void failDecode(const QString &origin, const QString &format, const QString &why)
{
    // The format is filled in before the origin joins the text, giving for instance "Image PNG
    // illisible dans « a.png » : ...".
    throw EDecodeError(sentence(QStringLiteral("Image %1 illisible dans").arg(format), origin, why));
}

QString notRegularFileText()
{
    return QStringLiteral("ce n'est pas un fichier ordinaire");
}

QString ambiguousFileNameText()
{
    return QStringLiteral("son nom n'est pas écrit en UTF-8 et d'autres fichiers du même dossier s'affichent sous le "
                          "même nom ; renommez-le (par exemple avec « convmv -f latin1 -t utf-8 --notest »)");
}

QString systemErrorText(int errnum)
{
    // Codes that mean the same to the user share one text, as EACCES and EPERM do.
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
    // Opening a socket or a device node with no driver behind it gives these codes, hence the
    // wording for special files.
    case ENXIO:
    case ENODEV:
        return notRegularFileText();
    default:
        // strerror answers in the locale's encoding, not necessarily UTF-8. The number is kept
        // beside it because it does not depend on the language.
        return QStringLiteral("erreur système %1 (%2)")
            .arg(errnum)
            .arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}
