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

// The messages of the library's failures, in one form: what failed, the
// file in « », then the cause, a French phrase with no full stop of its
// own: the helpers end the sentence.
//   failOpen    EFOpenError    "Impossible d'ouvrir « file » : why."
//   failCreate  EFCreateError  "Impossible de créer « file » : why."
//   failRead    EReadError     "Lecture impossible de « file » : why."
//   failWrite   EWriteError    "Écriture impossible de « file » : why."
//   failDecode  EDecodeError   "Image PNG illisible dans « origin » : why."
[[noreturn]] void failOpen(const QString &file, const QString &why);
[[noreturn]] void failCreate(const QString &file, const QString &why);
[[noreturn]] void failRead(const QString &file, const QString &why);
[[noreturn]] void failWrite(const QString &file, const QString &why);
// `format` as the user knows it: "BMP", "JPEG", "PNG".
[[noreturn]] void failDecode(const QString &origin, const QString &format, const QString &why);

// The cause of a failed system call in French, as a message's second half
// ("il n'y a plus de place sur le disque"); the system's own text, with
// its number, for a cause that no French text covers.
QString systemErrorText(int errnum);

// The message's second half for a file that is not a regular one.
QString notRegularFileText();

// The message's second half for a name that nativeFileName() cannot tell
// from others of its folder.
QString ambiguousFileNameText();
