#pragma once

// How the tests name what a call of the library did: "true" or "false" as
// it answered, else the class of the library's error it raised, e.g.
// "EReadError". Anything else thrown travels on to the test, which fails.

#include "errors.h"

#include <QString>

namespace outcomes {

QString errorClass(const EZdkError &error);

struct Outcome {
    QString kind;
    QString message; // the error's, empty when the call returned
};

template <typename Call>
Outcome of(Call &&call)
{
    try {
        return {call() ? QStringLiteral("true") : QStringLiteral("false"), {}};
    } catch (const EZdkError &error) {
        return {errorClass(error), error.message()};
    }
}

} // namespace outcomes
