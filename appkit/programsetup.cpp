#include "programsetup.h"

#include "frenchqt.h"
#include "programicon.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>

#include <csignal>
#include <cstdio>

int printAnswer(const CommandLineAnswer &answer)
{
    std::FILE *stream = answer.exitCode == 0 ? stdout : stderr;
    QByteArray text = answer.text.toLocal8Bit();
    if (!text.endsWith('\n'))
        text += '\n';
    std::fputs(text.constData(), stream);
    std::fflush(stream);
    return answer.exitCode;
}

QByteArrayList rawArguments(int argc, char **argv)
{
    QByteArrayList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

void acceptQtOptions(QCommandLineParser &parser)
{
    // Qt's options are words after a single dash; ours have one letter or two dashes.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto hidden = [&parser](const char *name, const char *valueName = nullptr) {
        QCommandLineOption option(QString::fromLatin1(name));
        if (valueName)
            option.setValueName(QString::fromLatin1(valueName));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "session", "style",
                             "stylesheet", "qmljsdebugger", "name", "title"})
        hidden(name, "valeur");
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        hidden(name);
}

CommandLineAnswer parseCommandLine(QCommandLineParser &parser, const QByteArrayList &arguments)
{
    const QCommandLineOption help = addFrenchHelpOption(parser);
    const QCommandLineOption version = parser.addVersionOption();
    acceptQtOptions(parser);
    QStringList decoded;
    for (const QByteArray &argument : arguments)
        decoded << QFile::decodeName(argument);
    if (!parser.parse(decoded))
        return {true, 1, parser.errorText()};
    if (parser.isSet(help))
        return {true, 0, parser.helpText()};
    if (parser.isSet(version)) {
        return {true, 0, QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion())};
    }
    return {};
}

void setUpProgram(QCoreApplication &app, const ProgramIdentity &program)
{
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(program.version);
    // Before the first widget and the first formatted number: Qt's dialogs
    // write sizes, dates and file types with the default locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    installFrenchQt(app);
    // A save that crosses the file-size limit must fail as an error the user
    // reads ("le fichier est trop grand"), not kill the program: with SIGXFSZ
    // ignored the write returns EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    if (qobject_cast<QGuiApplication *>(&app)) {
        QGuiApplication::setDesktopFileName(program.desktopId);
        setProgramIconAfterFirstFrame(program.desktopId);
    }
}
