#pragma once

#include <QValidator>

namespace deckwright {

// Admits only text that Windows-1252 holds, so a set's name is never saved
// with characters silently turned into "?".
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};

} // namespace deckwright
