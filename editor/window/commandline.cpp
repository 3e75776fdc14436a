#include "commandline.h"

#include "editorwindow.h"
#include "frenchqt.h"
#include "guard.h"

#include <QCommandLineParser>
#include <QUrl>

#include <cstdio>

namespace deckwright {

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Deckwright, l'éditeur des sets de cartes de Zelki."));
    const QCommandLineOption help = addFrenchHelpOption(parser);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("fichier"),
                                 QStringLiteral("Le set de cartes (.zdk) à ouvrir au démarrage."),
                                 QStringLiteral("[fichier]"));

    CommandLine line;
    const auto answer = [&line](int exitCode, const QString &text) {
        line.answered = true;
        line.exitCode = exitCode;
        line.answer = text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
        return line;
    };
    if (!parser.parse(arguments))
        return answer(1, parser.errorText());
    if (parser.isSet(help))
        return answer(0, parser.helpText());
    if (parser.isSet(version))
        return answer(0, QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion()));
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return answer(1, QStringLiteral("Un seul set de cartes peut être ouvert à la fois."));
    if (!files.isEmpty()) {
        // A desktop may hand over a "file:" address rather than a path.
        const QUrl url(files.constFirst());
        line.setPath = url.isLocalFile() ? url.toLocalFile() : files.constFirst();
    }
    return line;
}

int printAnswer(const CommandLine &line)
{
    std::FILE *stream = line.exitCode == 0 ? stdout : stderr;
    std::fputs(line.answer.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return line.exitCode;
}

void openGivenSet(TForm1 &window, Dialogs &dialogs, const CommandLine &line)
{
    if (!line.setPath.isEmpty())
        guarded(dialogs, &window, [&] { window.openSet(line.setPath); });
}

} // namespace deckwright
