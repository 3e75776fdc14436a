#pragma once

class QCommandLineOption;
class QCommandLineParser;
class QCoreApplication;

// Loads Qt's own French texts (file dialogs, a text box's context menu,
// --help) whatever the desktop's language, because every text of ours is
// French. Call it once, right after the application object exists.
// False when the translation is not installed: Qt then speaks English.
bool installFrenchQt(QCoreApplication &app);

// Adds "-h, --help" with a French text: Qt's own help option keeps its
// English text even with the French translation installed. The caller
// prints parser.helpText() when it is set.
QCommandLineOption addFrenchHelpOption(QCommandLineParser &parser);
