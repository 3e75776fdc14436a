/*
 * Judges text one UTF-16 unit at a time, keeping no state.
 */
#include "cp1252validator.h"

#include "cp1252.h"

#include <algorithm>

namespace deckwright {

QValidator::State Cp1252Validator::validate(QString &input, int &) const
{
    // Empty text is Acceptable, as all_of holds over nothing.
    return std::all_of(input.cbegin(), input.cend(), isCp1252) ? Acceptable : Invalid;
}

} // namespace deckwright
