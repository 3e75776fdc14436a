#pragma once

#include <QByteArray>
#include <QString>

// Replaces `fileName` with `bytes` so that a reader (or a crash) only ever
// sees the old file whole or the new one whole. The bytes go to a hidden
// temporary file beside the target, are forced to disk, and the temporary
// is renamed over the target. Throws EFCreateError when the temporary file
// cannot be made (or the target is a folder), EWriteError when writing,
// syncing or renaming fails; the target is untouched then.
void writeFileAtomically(const QString &fileName, const QByteArray &bytes);
