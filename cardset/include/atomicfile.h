#pragma once

#include "savecopies.h"

#include <QByteArray>
#include <QString>

// Replaces `fileName` with `bytes` so that a reader (or a crash) only ever
// sees the old file whole or the new one whole: the bytes go to a hidden
// temporary file beside the target, are forced to disk, and the temporary
// is renamed over the target, as an editor's atomic save does.
// Not Qt's QSaveFile: it keeps no owner, group or extended attribute, and in
// a folder that may not be written it refuses or overwrites with no copy.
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
//   old one's owner, group or mode, the file is overwritten in place instead,
//   once a copy of the old one is on disk in the user's own folder
//   (savecopies.h); without that copy the save is refused;
// - two saves of one file at once both succeed, the last one's set remains.
//
// Throws EFCreateError when the target is refused or the temporary file
// cannot be made, EWriteError when writing, syncing or renaming fails; the
// target is untouched then, or holds the old set again after a failure while
// overwriting in place (the message says where its copy is kept if not).
// Messages name the file and give the cause in French.
void writeFileAtomically(const QString &fileName, const QByteArray &bytes);

// Puts the copy an interrupted save kept (savecopies.h) back over its file,
// as a save does, then drops the copy. Throws as writeFileAtomically does;
// the copy stays then.
void restoreInterruptedSave(const InterruptedSave &save);
