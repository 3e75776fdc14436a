#pragma once

#include <QByteArrayList>
#include <QCoreApplication>
#include <QString>

#include <utility>

class QCommandLineParser;

// What tells the two programs apart at start-up.
struct ProgramIdentity {
    QString name;      // "Zelki", as --version prints it
    QString version;
    QString desktopId; // "io.github.zelki.Zelki": the desktop entry and the icon's name
};

// What a command line answers on the terminal instead of opening a window:
// the help, the version, or a mistake (exitCode not 0, for the error output).
struct CommandLineAnswer {
    bool given = false;
    int exitCode = 0;
    QString text;
};

// Prints the answer where it belongs and gives the exit code.
int printAnswer(const CommandLineAnswer &answer);

// The arguments exactly as the system handed them over: a file name is
// bytes, which need not be valid in the user's encoding.
QByteArrayList rawArguments(int argc, char **argv);

// Qt's own options (-platform, -style, -display…), which the QApplication
// takes out of the command line only once it exists; declared hidden, so a
// parser that runs before it accepts them, values and all.
void acceptQtOptions(QCommandLineParser &parser);

// Adds the help, the version and Qt's own options to `parser`, which holds
// the program's description and its own arguments, and parses `arguments`
// (the program's name first, as the system handed them over). Answers the
// help, the version or a mistake; otherwise `given` is false and the parser
// holds the rest for the caller.
CommandLineAnswer parseCommandLine(QCommandLineParser &parser, const QByteArrayList &arguments);

// Everything both programs set up before their first widget: their names,
// Qt's locale and texts in French whatever the desktop's language (every
// text of ours is French, so sizes, dates and Qt's own words must be too),
// and a save past the file-size limit failing as an error instead of
// killing the program. On a QGuiApplication also the desktop entry and the
// windows' icon. Call it once the application object exists.
void setUpProgram(QCoreApplication &app, const ProgramIdentity &program);

// Reads the command line under a plain QCoreApplication, set up as above:
// the help, the version and a mistake are answered without anything that
// needs a display, so they work over ssh, in a plain terminal and for tools
// that build manual pages from the help. That application is gone when
// this returns; the caller makes its QApplication only when it shows a
// window. `read` takes the raw arguments and returns a value with an
// `answer` (CommandLineAnswer).
template <typename Read>
auto readCommandLineWithoutDisplay(int &argc, char **argv, const ProgramIdentity &program, Read &&read)
{
    // A start from a menu or a launcher gives no argument at all: there is
    // nothing to answer, and making an application only to find that out
    // would delay the window's first frame.
    using Result = decltype(std::forward<Read>(read)(QByteArrayList{}));
    if (argc <= 1)
        return Result{};
    QCoreApplication app(argc, argv);
    setUpProgram(app, program);
    return std::forward<Read>(read)(rawArguments(argc, argv));
}
