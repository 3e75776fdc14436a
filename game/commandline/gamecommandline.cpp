/*
 * Builds the French help text around the two set folders, hands the arguments to parseCommandLine,
 * and turns a leftover positional argument into an answer of its own.
 */
#include "gamecommandline.h"

#include <QCommandLineParser>

namespace zelki {

CommandLine readCommandLine(const QByteArrayList &arguments, const QString &setsPath, const QString &userPath)
{
    QCommandLineParser parser;
    // Both paths go into one arg() call, so a "%2" inside the first path is not taken for a
    // placeholder.
    parser.setApplicationDescription(
        QStringLiteral("Zelki, un jeu de paires : retournez les cartes deux par deux et trouvez "
                       "les neuf paires avant d'avoir épuisé vos chances.\n\n"
                       "Sets de cartes lus au démarrage :\n"
                       "  %1 (ceux du jeu, dont Default.zdk)\n"
                       "  %2 (les vôtres, faits avec Deckwright)")
            .arg(setsPath, userPath));

    CommandLine line;
    line.answer = parseCommandLine(parser, arguments);
    // An answer already given stands; the check below cannot replace it.
    if (line.answer.given)
        return line;
    if (!parser.positionalArguments().isEmpty()) {
        line.answer = {true, 1,
                       QStringLiteral("%1 : Zelki n'ouvre aucun fichier : « %2 ».")
                           .arg(QCoreApplication::applicationName(), parser.positionalArguments().constFirst())};
    }
    return line;
}

} // namespace zelki
