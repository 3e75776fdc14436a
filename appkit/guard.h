#pragma once

#include "dialogs.h"

#include <QString>
#include <exception>
#include <utility>

class QWidget;

// Every event handler body runs through this: Qt must never see an
// exception, and an error that escapes a command is shown to the user as its
// text, after which the program carries on.
template <typename Body>
void guarded(Dialogs &dialogs, QWidget *parent, Body &&body) noexcept
{
    QString message;
    try {
        std::forward<Body>(body)();
        return;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erreur inconnue.");
    }
    try {
        dialogs.error(parent, message);
    } catch (...) {
        // Nothing sensible remains to be done if even the report fails.
    }
}
