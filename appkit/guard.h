#pragma once

#include "dialogs.h"

#include <QObject>
#include <QString>
#include <concepts>
#include <exception>
#include <new>
#include <utility>

class QWidget;

// Every event handler body runs through this: Qt must never see an
// exception, and an error that escapes a command is shown to the user as its
// text, after which the program carries on.

// Runs `body`; an error that escapes it is handed as its text to `report`.
// True when the body finished. The start-up uses this form, because there
// the failure decides whether the window is shown at all.
template <typename Body, typename Report>
bool guardedReporting(Body &&body, Report &&report) noexcept
{
    QString message;
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::bad_alloc &) {
        // The library names the file when its own allocations fail; this is
        // what remains, and "std::bad_alloc" tells a user nothing.
        message = QStringLiteral("La mémoire est insuffisante pour terminer cette opération.");
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erreur inconnue.");
    }
    try {
        std::forward<Report>(report)(message);
    } catch (...) {
        // Nothing sensible remains to be done if even the report fails.
    }
    return false;
}

// Runs `body`; an escaping error is shown as the error report of `dialogs`.
template <typename Body>
bool guarded(Dialogs &dialogs, QWidget *parent, Body &&body) noexcept
{
    return guardedReporting(std::forward<Body>(body),
                            [&](const QString &message) { dialogs.error(parent, message); });
}

// The one way a window connects a signal to its handler: the handler runs
// inside the guard, with the signal's arguments, whoever emits the signal
// (a click, a shortcut, a test).
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QWidget *window,
                                       Dialogs &dialogs, Handler handler)
{
    return QObject::connect(sender, signal, window,
                            [&dialogs, window, handler = std::move(handler)](auto &&...args)
                                requires std::invocable<const Handler &, decltype(args)...>
                            { guarded(dialogs, window, [&] { handler(args...); }); });
}
