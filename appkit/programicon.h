#pragma once

#include <QIcon>

// The icon drawn for a program, from the pictures compiled into it, so its
// windows carry it even when it runs from its build folder. `appId` is the
// program's desktop id, "io.github.zelki.Zelki" or "io.github.zelki.Deckwright".
QIcon programIcon(const QString &appId);

// Gives the application's windows programIcon(appId) once the first of them
// has painted its first frame: decoding eight pictures and sending each of
// them to the display would otherwise come before that frame.
void setProgramIconAfterFirstFrame(const QString &appId);
