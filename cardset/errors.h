#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// The failures that travel out of the card-set library. Each carries a
// message a person can act on: it names the file and what was wrong.
// The text is held as a std::string (UTF-8) so what() stays valid.
class EZdkError : public std::runtime_error {
public:
    explicit EZdkError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A file that exists but cannot be opened for reading.
class EFOpenError : public EZdkError { using EZdkError::EZdkError; };
// A file that cannot be created (or the temporary file a save writes first).
class EFCreateError : public EZdkError { using EZdkError::EZdkError; };
// A file that ends before a read is complete.
class EReadError : public EZdkError { using EZdkError::EZdkError; };
// A write that cannot be completed (disk full, file-size limit, rename failed).
class EWriteError : public EZdkError { using EZdkError::EZdkError; };
// A value outside the range its field or array admits.
class ERangeError : public EZdkError { using EZdkError::EZdkError; };
// Picture data that cannot be decoded (or encoded) as the expected format.
class EDecodeError : public EZdkError { using EZdkError::EZdkError; };
