// The helper process of the crash tests. Two modes:
//   savechild serve TARGET A.zdk B.zdk
//       loads both sets once; then for every byte read on stdin forks a
//       saver that saves A, B, A, ... over TARGET until it is killed, writing
//       "S" after each completed save. The server writes "P<pid>;" when a
//       saver starts and "K" once it has died of SIGKILL ("E" of anything
//       else). Forking spares each of the many kills a process start-up.
//   savechild limit TARGET SOURCE.zdk BYTES
//       saves SOURCE over TARGET once, under a file-size limit of BYTES.
//   savechild fulldisk FOLDER OLD.zdk NEW.zdk
//       mounts over FOLDER, in a mount namespace of its own, a file system
//       with room for OLD and half of NEW; saves OLD there as "Jeu.zdk",
//       then NEW over it, and checks that OLD is still whole and alone.
//   savechild save TARGET SOURCE.zdk
//       saves SOURCE over TARGET once; the test starts it as another user.
//   savechild repeat TARGET SOURCE.zdk COUNT
//       saves SOURCE over TARGET COUNT times, stopping at the first failure;
//       two of them race each other.
// Every failed save writes its message on stderr.

#include "savesets.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <sched.h>
#include <sys/mount.h>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct NamedSet {
    TCardImages images;
    QString name;
};

NamedSet load(const char *path)
{
    NamedSet set;
    if (!LoadCardsSet(QString::fromLocal8Bit(path), set.images, set.name)) {
        std::fprintf(stderr, "%s is not a card set\n", path);
        std::exit(savesets::usageExit);
    }
    return set;
}

// Unbuffered and in one write, so that the test sees each event the moment
// it happens and never half of one.
void tell(const QByteArray &event)
{
    if (::write(STDOUT_FILENO, event.constData(), size_t(event.size())) != event.size())
        _exit(savesets::usageExit);
}

[[noreturn]] void saveUntilKilled(const QString &target, const NamedSet (&sets)[2])
{
    try {
        for (unsigned j = 0;; ++j) {
            SaveCardsSet(target, sets[j % 2].images, sets[j % 2].name);
            tell("S");
        }
    } catch (const EZdkError &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    _exit(savesets::otherErrorExit);
}

int serve(const QString &target, const char *first, const char *second)
{
    const NamedSet sets[2] = {load(first), load(second)};
    char command;
    while (::read(STDIN_FILENO, &command, 1) == 1) {
        const pid_t saver = ::fork();
        if (saver < 0)
            return savesets::usageExit;
        if (saver == 0)
            saveUntilKilled(target, sets);
        tell("P" + QByteArray::number(saver) + ";");
        int status = 0;
        if (::waitpid(saver, &status, 0) != saver)
            return savesets::usageExit;
        tell(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "K" : "E");
    }
    return savesets::savedExit;
}

int saveOnce(const QString &target, const NamedSet &set)
{
    try {
        SaveCardsSet(target, set.images, set.name);
        return savesets::savedExit;
    } catch (const EWriteError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return savesets::writeErrorExit;
    } catch (const EFCreateError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return savesets::createErrorExit;
    } catch (const EZdkError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return savesets::otherErrorExit;
    }
}

int saveRepeatedly(const QString &target, const NamedSet &set, int count)
{
    for (int i = 0; i < count; ++i) {
        if (const int result = saveOnce(target, set); result != savesets::savedExit)
            return result;
    }
    return savesets::savedExit;
}

int saveUnderLimit(const QString &target, const char *source, rlim_t bytes)
{
    const NamedSet set = load(source);
    // Without this the kernel would end the process instead of failing the write.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return savesets::usageExit;
    return saveOnce(target, set);
}

int saveOnFullDisk(const char *folder, const char *oldSource, const char *newSource)
{
    const NamedSet old = load(oldSource);
    const NamedSet fresh = load(newSource);
    const qint64 room = QFileInfo(QString::fromLocal8Bit(oldSource)).size()
        + QFileInfo(QString::fromLocal8Bit(newSource)).size() / 2;
    const QByteArray options = "size=" + QByteArray::number(room);
    // The mount vanishes with the process, and nobody else ever sees it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("zelki-full", folder, "tmpfs", 0, options.constData()) != 0)
        return savesets::cannotMountExit;
    const QString target = QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("Jeu.zdk"));
    if (saveOnce(target, old) != savesets::savedExit)
        return savesets::usageExit;
    const int result = saveOnce(target, fresh);
    NamedSet kept;
    if (!LoadCardsSet(target, kept.images, kept.name) || kept.name != old.name)
        return savesets::lostExit;
    if (QDir(QString::fromLocal8Bit(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        != QStringList{QStringLiteral("Jeu.zdk")})
        return savesets::leftoverExit;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "serve" && argc == 5)
        return serve(QString::fromLocal8Bit(argv[2]), argv[3], argv[4]);
    if (mode == "limit" && argc == 5) {
        return saveUnderLimit(QString::fromLocal8Bit(argv[2]), argv[3],
                              rlim_t(QByteArray(argv[4]).toULongLong()));
    }
    if (mode == "fulldisk" && argc == 5)
        return saveOnFullDisk(argv[2], argv[3], argv[4]);
    if (mode == "save" && argc == 4)
        return saveOnce(QString::fromLocal8Bit(argv[2]), load(argv[3]));
    if (mode == "repeat" && argc == 5)
        return saveRepeatedly(QString::fromLocal8Bit(argv[2]), load(argv[3]), QByteArray(argv[4]).toInt());
    std::fprintf(stderr, "usage: savechild serve TARGET A B | limit TARGET SOURCE BYTES | fulldisk FOLDER OLD NEW"
                         " | save TARGET SOURCE | repeat TARGET SOURCE COUNT\n");
    return savesets::usageExit;
}
