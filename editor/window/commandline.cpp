#include "commandline.h"

#include "cardsetconstants.h"
#include "editorwindow.h"
#include "guard.h"

#include <QCommandLineParser>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace deckwright {

namespace {

// The bytes of the argument that the parser read as `decoded`: the parser
// works on text, and a name in another encoding than the user's does not
// come back from it intact.
QByteArray argumentBytes(const QByteArrayList &arguments, const QString &decoded)
{
    for (qsizetype i = arguments.size() - 1; i > 0; --i) {
        if (QFile::decodeName(arguments.at(i)) == decoded)
            return arguments.at(i);
    }
    return QFile::encodeName(decoded);
}

// A desktop may hand over a "file:" address rather than a path; an address
// of another kind names no file here. A name that is there as it stands is
// a file, even when it looks like an address ("notes:jeu.zdk").
QByteArray localPath(const QByteArray &argument)
{
    struct stat status {};
    if (::lstat(argument.constData(), &status) == 0)
        return argument;
    // Bytes beyond ASCII are escaped first, so that the address keeps them
    // as they are rather than as characters of some encoding.
    QByteArray escaped;
    for (const char byte : argument) {
        if (static_cast<unsigned char>(byte) < 0x80)
            escaped += byte;
        else
            escaped += '%' + QByteArray(1, byte).toHex().toUpper();
    }
    const QUrl url(QString::fromLatin1(escaped), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().size() < 2)
        return argument;
    if (url.scheme() != QLatin1String("file"))
        return {};
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return {};
    // The path's bytes as the address encodes them: toLocalFile() would
    // read them as UTF-8 and lose a name in another encoding.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

} // namespace

CommandLine readCommandLine(const QByteArrayList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Deckwright, l'éditeur des sets de cartes de Zelki."));
    parser.addPositionalArgument(QStringLiteral("fichier"),
                                 QStringLiteral("Le set de cartes (%1) à ouvrir au démarrage.").arg(QLatin1String(cardsSetExtension)),
                                 QStringLiteral("[fichier]"));

    CommandLine line;
    line.answer = parseCommandLine(parser, arguments);
    if (line.answer.given)
        return line;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        line.answer = {true, 1, QStringLiteral("Un seul set de cartes peut être ouvert à la fois.")};
        return line;
    }
    if (!files.isEmpty()) {
        line.given = files.constFirst();
        line.nativePath = localPath(argumentBytes(arguments, line.given));
    }
    return line;
}

void openGivenSet(TForm1 &window, Dialogs &dialogs, const CommandLine &line)
{
    if (line.given.isEmpty())
        return;
    guarded(dialogs, &window, [&] {
        if (line.nativePath.isEmpty()) {
            dialogs.warning(&window, QStringLiteral("« %1 » n'est pas un fichier de cet ordinateur : Deckwright "
                                                    "n'ouvre que des fichiers.")
                                         .arg(line.given));
            return;
        }
        const QString shownName = QFile::decodeName(line.nativePath);
        struct stat status {};
        if (::stat(line.nativePath.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            dialogs.warning(&window, QStringLiteral("Le fichier « %1 » n'existe pas.").arg(shownName));
            return;
        }
        if (S_ISDIR(status.st_mode)) {
            dialogs.warning(&window, QStringLiteral("« %1 » est un dossier, pas un set de cartes.").arg(shownName));
            return;
        }
        // Any other failure to reach the file is the library's to name.
        window.openSet(line.nativePath, shownName);
    });
}

} // namespace deckwright
