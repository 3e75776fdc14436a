#pragma once

#include <QByteArray>
#include <QString>

// Replaces `fileName` with `bytes` so that a reader (or a crash) only ever
// sees the old file whole or the new one whole: the bytes go to a hidden
// temporary file beside the target, are forced to disk, and the temporary
// is renamed over the target, as an editor's atomic save does.
//
// The file system's rules hold as for a plain write:
// - an existing target that this process may not open for writing (a
//   read-only file, a read-only disk) is refused, as are a folder and
//   anything else that is no regular file;
// - a symbolic link is saved through: the file it names is replaced and the
//   link stays;
// - the new file keeps the old one's mode, owner, group and extended
//   attributes, as far as the process may set them;
// - when the folder may not be written, or the new file could not carry the
//   old one's owner, group or mode, the file is overwritten in place instead
//   (less safe, see atomicfile.cpp).
//
// Throws EFCreateError when the target is refused or the temporary file
// cannot be made, EWriteError when writing, syncing or renaming fails; the
// target is untouched then (but for a failure while overwriting in place).
// Messages name the file and give the cause in French.
void writeFileAtomically(const QString &fileName, const QByteArray &bytes);
