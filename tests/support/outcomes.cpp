/*
 * Turns a caught library error into its class name by trying one dynamic_cast after another; the
 * first match wins, and an error that matches none of the six is reported as the base class
 * "EZdkError".
 */
#include "outcomes.h"

namespace outcomes {

QString errorClass(const EZdkError &error)
{
    if (dynamic_cast<const EFOpenError *>(&error))
        return QStringLiteral("EFOpenError");
    if (dynamic_cast<const EFCreateError *>(&error))
        return QStringLiteral("EFCreateError");
    if (dynamic_cast<const EReadError *>(&error))
        return QStringLiteral("EReadError");
    if (dynamic_cast<const EWriteError *>(&error))
        return QStringLiteral("EWriteError");
    if (dynamic_cast<const ERangeError *>(&error))
        return QStringLiteral("ERangeError");
    if (dynamic_cast<const EDecodeError *>(&error))
        return QStringLiteral("EDecodeError");
    return QStringLiteral("EZdkError");
}

} // namespace outcomes
