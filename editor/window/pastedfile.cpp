/*
 * Works out which single local file the clipboard offers, or a French sentence saying why there is
 * none. Sources are tried in a fixed order: the list of addresses, then a bare picture, which is
 * refused, then plain text read as an address or an absolute path. Whatever names a local file
 * passes through the same look at the disk before its path is returned.
 */
#include "pastedfile.h"

#include "errors.h"
#include "inputfile.h"

#include <QFileInfo>
#include <QMimeData>

#include <sys/stat.h>

namespace deckwright {

namespace {

const QString nothingPasted = QStringLiteral("Rien n'a été collé : %1");

PastedFile refused(const QString &why)
{
    return {{}, nothingPasted.arg(why)};
}

// "file://localhost/…" is a file of this computer, as "file:///…" is.
QString localFile(QUrl url)
{
    if (url.scheme() == QLatin1String("file") && url.host() == QLatin1String("localhost"))
        url.setHost(QString());
    // A file address with any other host names another computer and gives an empty path.
    return url.isLocalFile() && url.host().isEmpty() ? url.toLocalFile() : QString();
}

// Looked at by the bytes the name stands for, which need not be UTF-8.
PastedFile oneFile(const QString &path)
{
    const QByteArray native = nativeFileName(path);
    // Both arguments go in at once, so a path that itself holds "%2" is not filled in.
    if (native.isEmpty())
        return refused(QStringLiteral("« %1 » ne peut être lu : %2.").arg(path, ambiguousFileNameText()));
    struct stat status {};
    // lstat() does not follow a link, so a broken link still counts as existing; stat() then
    // follows it, so a link to a folder is refused as a folder.
    if (::lstat(native.constData(), &status) != 0)
        return refused(QStringLiteral("le fichier « %1 » n'existe pas.").arg(path));
    if (::stat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return refused(QStringLiteral("« %1 » est un dossier, pas une image.").arg(path));
    return {path, {}};
}

PastedFile fromAddress(const QUrl &url)
{
    const QString path = localFile(url);
    if (path.isEmpty())
        return refused(QStringLiteral("« %1 » n'est pas un fichier de cet ordinateur.").arg(url.toDisplayString()));
    return oneFile(path);
}

} // namespace

QList<QUrl> offeredAddresses(const QMimeData *data)
{
    static const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList))
        return data && data->hasUrls() ? data->urls() : QList<QUrl>();
    QList<QUrl> urls;
    for (const QByteArray &line : data->data(uriList).split('\n')) {
        // The list's lines end in CR LF; trimming takes off the CR.
        const QByteArray address = line.trimmed();
        if (!address.isEmpty() && !address.startsWith('#'))
            urls << QUrl::fromEncoded(address);
    }
    return urls;
}

PastedFile pastedFile(const QMimeData *data)
{
    if (!data || data->formats().isEmpty())
        return refused(QStringLiteral("le presse-papiers est vide."));
    const QList<QUrl> urls = offeredAddresses(data);
    if (urls.size() > 1)
        return refused(QStringLiteral("le presse-papiers contient %1 fichiers, et une case ne reçoit qu'une image.")
                           .arg(urls.size()));
    if (urls.size() == 1)
        return fromAddress(urls.constFirst());
    if (data->hasImage())
        return refused(QStringLiteral("le presse-papiers contient une image, mais pas son fichier. Enregistrez-la "
                                      "en BMP, JPEG ou PNG, puis copiez le fichier."));
    const QString text = data->text().trimmed();
    // A browser copies a link as text.
    const QUrl address(text, QUrl::StrictMode);
    // A path such as "/photos/chat.png" has no scheme and falls through to the next test. The
    // length test keeps "C:/chat.png" from passing as an address of scheme "c".
    if (!text.contains(QLatin1Char('\n')) && address.isValid() && address.scheme().size() > 1)
        return fromAddress(address);
    if (!text.isEmpty() && !text.contains(QLatin1Char('\n')) && QFileInfo(text).isAbsolute())
        return oneFile(text);
    if (!text.isEmpty())
        return refused(QStringLiteral("le texte du presse-papiers n'est pas le chemin d'un fichier."));
    return refused(QStringLiteral("le presse-papiers ne contient pas de fichier."));
}

} // namespace deckwright
