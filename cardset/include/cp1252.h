#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Set names are Windows-1252 bytes in card-set files. These are the only
// conversions between those bytes and QString.

QString fromCp1252(const QByteArray &bytes);

// Characters that the code page cannot hold become '?'.
QByteArray toCp1252(const QString &text);

// Whether the code page holds this character (so it survives a round trip).
bool isCp1252(QChar c);
