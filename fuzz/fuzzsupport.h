#pragma once

#include "outcomecheck.h"
#include "seedfiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// What both fuzz targets share: the application object, a scratch folder,
// the `--make-corpus=DIR` mode and the abort on a broken rule.
namespace fuzzsupport {

// libFuzzer leaves flags that start with "--" to the target. Writes the
// seeds into `DIR` (emptied first) and ends the process when asked to.
inline void makeCorpusIfAsked(int argc, char **argv, const QList<reliability::SeedFile> &seeds)
{
    static const char flag[] = "--make-corpus=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) != 0)
            continue;
        QDir dir(QString::fromLocal8Bit(argv[i] + sizeof flag - 1));
        dir.removeRecursively();
        if (!dir.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.path()));
            std::exit(2);
        }
        for (const reliability::SeedFile &seed : seeds) {
            QFile file(dir.filePath(seed.name));
            if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                std::exit(2);
            }
        }
        std::printf("%d seeds written to %s\n", int(seeds.size()), qPrintable(dir.path()));
        std::exit(0);
    }
}

// Decoders complain through Qt's warnings about every broken input; at
// thousands of inputs a second that is noise, and slow.
inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::abort();
}

// Image plugins (JPEG) are found through the application's library paths.
inline void startApplication(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quietMessages);
}

// Files that the targets write go to memory when it can.
inline QString scratchFolder()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/zelki-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/zelki-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    return dir.path();
}

inline void abortOn(const reliability::Verdict &verdict)
{
    if (verdict.violation.isEmpty())
        return;
    std::fprintf(stderr, "\n*** %s\n", verdict.violation.toLocal8Bit().constData());
    std::abort();
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzzsupport
