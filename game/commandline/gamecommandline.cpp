#include "gamecommandline.h"

#include "frenchqt.h"

#include <QCommandLineParser>
#include <QFile>

namespace zelki {

CommandLine readCommandLine(const QByteArrayList &arguments, const QString &setsPath, const QString &userPath)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zelki, un jeu de paires : retournez les cartes deux par deux et trouvez "
                       "les neuf paires avant d'avoir épuisé vos chances.\n\n"
                       "Sets de cartes lus au démarrage :\n"
                       "  %1 (ceux du jeu, dont Default.zdk)\n"
                       "  %2 (les vôtres, faits avec Deckwright)")
            .arg(setsPath, userPath));
    const QCommandLineOption help = addFrenchHelpOption(parser);
    const QCommandLineOption version = parser.addVersionOption();
    acceptQtOptions(parser);

    CommandLine line;
    const auto answer = [&line](int exitCode, const QString &text) {
        line.answer = {true, exitCode, text};
        return line;
    };
    QStringList decoded;
    for (const QByteArray &argument : arguments)
        decoded << QFile::decodeName(argument);
    if (!parser.parse(decoded))
        return answer(1, parser.errorText());
    if (parser.isSet(help))
        return answer(0, parser.helpText());
    if (parser.isSet(version))
        return answer(0, QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion()));
    if (!parser.positionalArguments().isEmpty())
        return answer(1, QStringLiteral("%1 : Zelki n'ouvre aucun fichier : « %2 ».")
                             .arg(QCoreApplication::applicationName(), parser.positionalArguments().constFirst()));
    return line;
}

} // namespace zelki
