#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A set that cannot be replaced by a new file (its folder may not be
// written) is overwritten in place, and a program killed in the middle of
// that would leave a file that is neither the old set nor the new. So a
// copy of the old set, with a record of the file it belongs to, is put on
// disk first, in the user's own data folder, and dropped once the new set
// is on disk. The editor finds what a killed save left at its next start.

// "~/.local/share/zelki/Copies de secours/" on a usual desktop, beside the
// user's "CardsSets/". Ends with "/". Not created here.
QString recoveryFolderPath();

// A save that died while overwriting `target` in place and left it holding
// neither the set it had nor the one being saved.
struct InterruptedSave {
    QString target;
    QString copy;   // the set `target` held before, whole
    QString record; // names `target`
};

// The interrupted saves whose copy is whole. What other saves left (a copy
// made before the target changed, or after it was complete) is removed on
// the way; the copies of saves still running are not looked at.
QList<InterruptedSave> findInterruptedSaves();

// Keeps the copy under a name the user can recognise, in the same folder,
// and forgets which file it belonged to. Returns the copy's new path.
// Throws EFCreateError when it cannot be renamed.
QString keepInterruptedSaveCopy(const InterruptedSave &save);

// What writeFileAtomically makes before overwriting a file in place: a
// copy of all that `target` holds, synced to disk with its record. Kept
// when the object goes unless dropped, so a process that dies leaves it.
class RecoveryCopy {
public:
    // `target` is open for reading and writing; `targetPath` is absolute.
    // Throws EFCreateError naming `fileName` when no copy can be kept: the
    // target must not be touched then.
    RecoveryCopy(int target, const QByteArray &targetPath, const QByteArray &newBytes, const QString &fileName);
    RecoveryCopy(const RecoveryCopy &) = delete;
    RecoveryCopy &operator=(const RecoveryCopy &) = delete;
    ~RecoveryCopy();

    // After a failed write: the old set back into `target`, synced. False
    // when that failed too, and the copy must stay.
    bool putBack(int target) const noexcept;
    // The new set is on disk: the copy is of no more use.
    void drop() noexcept;
    QString path() const;

private:
    int m_copy = -1;
    QByteArray m_copyPath;
    QByteArray m_recordPath;
};
