#pragma once

class QCoreApplication;

// Loads Qt's own French texts (file dialogs, a text box's context menu,
// --help) whatever the desktop's language, because every text of ours is
// French. Call it once, right after the application object exists.
// False when the translation is not installed: Qt then speaks English.
bool installFrenchQt(QCoreApplication &app);
