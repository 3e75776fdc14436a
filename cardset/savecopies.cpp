#include "savecopies.h"

#include "cardsetconstants.h"
#include "descriptor.h"
#include "errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype chunkSize = 1 << 20;
// A kept copy is named after its file, cut so that the name stays well
// inside the 255 bytes a name may hold.
constexpr qsizetype longestStemKept = 80;

const QByteArray recordHeading = QByteArrayLiteral("zelki copie de secours");
const QString copyPattern = QStringLiteral(".copie-??????") + QLatin1String(cardsSetExtension);
const QString recordPattern = QStringLiteral(".copie-??????.cible");

struct Fingerprint {
    qint64 size = -1;
    QByteArray sha256;
    bool operator==(const Fingerprint &) const = default;
};

// The file's name, the set it held and the set being saved over it, so
// that the editor can tell a save that died half way from one that died
// before changing anything or after it was done.
struct Record {
    QByteArray target;
    Fingerprint before;
    Fingerprint after;
};

QByteArray recordText(const Record &record)
{
    const auto line = [](const char *key, const Fingerprint &print) {
        return key + (' ' + QByteArray::number(print.size)) + ' ' + print.sha256.toHex() + '\n';
    };
    return recordHeading + '\n' + "cible " + record.target.toPercentEncoding() + '\n'
        + line("avant", record.before) + line("apres", record.after);
}

bool readFingerprint(const QByteArray &line, const char *key, Fingerprint &print)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0] != key)
        return false;
    bool number = false;
    print.size = parts[1].toLongLong(&number);
    print.sha256 = QByteArray::fromHex(parts[2]);
    return number && print.size >= 0 && print.sha256.size() == 32;
}

// A record cut short by a kill while it was written does not read: its
// save had not touched the target yet.
bool readRecord(const QString &path, Record &record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    if (lines.size() != 5 || lines[0] != recordHeading || !lines[1].startsWith("cible ") || !lines[4].isEmpty())
        return false;
    record.target = QByteArray::fromPercentEncoding(lines[1].mid(6));
    return record.target.startsWith('/') && readFingerprint(lines[2], "avant", record.before)
        && readFingerprint(lines[3], "apres", record.after);
}

Fingerprint fingerprintOf(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

// Of what is open as `fd`, from its start; size -1 when it cannot be read.
Fingerprint fingerprintOfOpen(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), size_t(chunk.size()), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            return {at, hash.result()};
        hash.addData(QByteArrayView(chunk.constData(), got));
        at += got;
    }
}

// Copies all of `from` into `to` from their starts, and gives its print.
bool copyOpenFile(int from, int to, Fingerprint &print)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const ssize_t got = ::pread(from, chunk.data(), size_t(chunk.size()), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (writeAllAt(to, chunk.constData(), got, off_t(at)) != 0)
            return false;
        hash.addData(QByteArrayView(chunk.constData(), got));
        at += got;
    }
    print = {at, hash.result()};
    return true;
}

// Made private to the user: it holds copies of their sets.
bool makeRecoveryFolder(QByteArray &folder)
{
    const QString path = recoveryFolderPath();
    const QString parent = QFileInfo(path.chopped(1)).path();
    if (!path.startsWith(QLatin1Char('/')) || !QDir().mkpath(parent))
        return false;
    folder = QFile::encodeName(path.chopped(1));
    if (::mkdir(folder.constData(), 0700) == 0)
        syncFolder(QFile::encodeName(parent));
    else if (errno != EEXIST)
        return false;
    return true;
}

QString recordPathOf(const QString &copy)
{
    return copy.chopped(4) + QStringLiteral(".cible");
}

// Whether `path` still names what is open as `fd`.
bool stillNames(const QString &path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(fd, &open) == 0
        && isSameFile(named, open);
}

void forget(const QString &copy)
{
    QFile::remove(recordPathOf(copy));
    QFile::remove(copy);
}

} // namespace

QString recoveryFolderPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/zelki/Copies de secours/");
}

RecoveryCopy::RecoveryCopy(int target, const QByteArray &targetPath, const QByteArray &newBytes,
                           const QString &fileName)
{
    QByteArray folder;
    const auto fail = [&](int cause) {
        drop();
        if (m_copy >= 0)
            ::close(m_copy);
        failCreate(fileName, QStringLiteral("le fichier ne peut qu'être réécrit sur place, et aucune copie du set "
                                            "qu'il contient ne peut d'abord être gardée dans « %1 » (%2)")
                                 .arg(recoveryFolderPath().chopped(1), systemErrorText(cause)));
    };
    // A file the user may write but not read cannot be copied.
    if ((::fcntl(target, F_GETFL) & O_ACCMODE) != O_RDWR)
        fail(EACCES);
    if (!makeRecoveryFolder(folder))
        fail(errno ? errno : ENOENT);

    // Locked before anything is written, and made again if the editor
    // took it for abandoned in between and removed it.
    for (int attempt = 0;; ++attempt) {
        const QByteArray stem = folder + "/.copie-" + randomLetters(6);
        m_copyPath = stem + cardsSetExtension;
        m_copy = ::open(m_copyPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_copy < 0) {
            m_copyPath.clear();
            if (errno == EEXIST && attempt < 100)
                continue;
            fail(errno);
        }
        m_recordPath = stem + ".cible";
        lockFile(m_copy, true);
        if (stillNames(QFile::decodeName(m_copyPath), m_copy))
            break;
        ::close(m_copy);
        m_copy = -1;
        m_recordPath.clear();
    }

    Record record{targetPath, {}, fingerprintOf(newBytes)};
    if (!copyOpenFile(target, m_copy, record.before) || ::fsync(m_copy) != 0)
        fail(errno);
    const QByteArray text = recordText(record);
    const Descriptor recordFile(::open(m_recordPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!recordFile.isOpen())
        fail(errno);
    if (writeAllAt(recordFile.get(), text.constData(), text.size(), 0) != 0 || ::fsync(recordFile.get()) != 0)
        fail(errno);
    syncFolder(folder);
}

RecoveryCopy::~RecoveryCopy()
{
    if (m_copy >= 0)
        ::close(m_copy);
}

bool RecoveryCopy::putBack(int target) const noexcept
{
    Fingerprint print;
    return m_copy >= 0 && copyOpenFile(m_copy, target, print) && ::ftruncate(target, off_t(print.size)) == 0
        && ::fsync(target) == 0;
}

// The record goes first: a copy without one is known to be of no use.
void RecoveryCopy::drop() noexcept
{
    if (!m_recordPath.isEmpty())
        ::unlink(m_recordPath.constData());
    if (!m_copyPath.isEmpty())
        ::unlink(m_copyPath.constData());
    m_recordPath.clear();
    m_copyPath.clear();
}

QString RecoveryCopy::path() const
{
    return QFile::decodeName(m_copyPath);
}

QList<InterruptedSave> findInterruptedSaves()
{
    const QString folderPath = recoveryFolderPath();
    if (folderPath.isEmpty())
        return {};
    const QDir folder(folderPath);
    QList<InterruptedSave> found;
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString &name : folder.entryList({copyPattern}, filters, QDir::Name)) {
        const QString copy = folder.filePath(name);
        const Descriptor fd(::open(QFile::encodeName(copy).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // A save that still runs holds the lock.
        if (!fd.isOpen() || !lockFile(fd.get(), false) || !stillNames(copy, fd.get()))
            continue;
        Record record;
        if (!readRecord(recordPathOf(copy), record)) {
            forget(copy);
            continue;
        }
        // A copy that is not what its save wrote is left to the user.
        if (!(fingerprintOfOpen(fd.get()) == record.before))
            continue;
        const Descriptor target(::open(record.target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (target.isOpen() && ::fstat(target.get(), &status) == 0 && S_ISREG(status.st_mode)
            && (status.st_size == record.before.size || status.st_size == record.after.size)) {
            const Fingerprint now = fingerprintOfOpen(target.get());
            if (now == record.before || now == record.after) {
                forget(copy);
                continue;
            }
        }
        found.append({QFile::decodeName(record.target), copy, recordPathOf(copy)});
    }
    for (const QString &name : folder.entryList({recordPattern}, filters)) {
        const QString record = folder.filePath(name);
        if (!QFileInfo::exists(record.chopped(6) + QLatin1String(cardsSetExtension)))
            QFile::remove(record);
    }
    return found;
}

QString keepInterruptedSaveCopy(const InterruptedSave &save)
{
    const QFileInfo copy(save.copy);
    const QString when = copy.lastModified().toString(QStringLiteral("dd-MM-yyyy HH'h'mm"));
    const QString stem = QFileInfo(save.target).completeBaseName().left(longestStemKept);
    const QString name = QStringLiteral("%1 (copie du %2)").arg(stem, when);
    QFile file(save.copy);
    for (int n = 1;; ++n) {
        const QString kept = copy.dir().filePath(n == 1 ? name + QLatin1String(cardsSetExtension)
                                                        : QStringLiteral("%1 (%2)%3").arg(name, QString::number(n),
                                                                                          QLatin1String(cardsSetExtension)));
        // Qt's rename never replaces a file of that name.
        if (file.rename(kept)) {
            QFile::remove(save.record);
            return kept;
        }
        if (!QFileInfo::exists(kept) || n == 100)
            failCreate(kept, file.errorString());
    }
}
