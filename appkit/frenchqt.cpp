/*
 * Puts Qt's own words into French by a translator on the application and, for the help option, by
 * a text written here.
 */
#include "frenchqt.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installFrenchQt(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // Without a file for fr_FR, load tries shorter names, such as qtbase_fr.qm.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installing takes no ownership: the parent `app` keeps the translator alive.
    return QCoreApplication::installTranslator(translator);
}

QCommandLineOption addFrenchHelpOption(QCommandLineParser &parser)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Afficher cette aide."));
    parser.addOption(help);
    return help;
}
