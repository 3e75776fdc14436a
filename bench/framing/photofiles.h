#pragma once

// The photos the framing benchmarks read: a scene with the fine grain of a
// real photo (a camera's noise and texture make a JPEG several times larger,
// and slower to decode, than a smooth picture), written as a baseline JPEG
// of the quality phones use.

#include "photofixtures.h"

#include <QFile>
#include <QImage>

#include <sys/wait.h>
#include <unistd.h>

namespace benchphotos {

inline QImage grainy(QSize size, quint32 seed)
{
    QImage image = photofixtures::scene(size);
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state % 25) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return image;
}

// Writes the photo in a child process, so that the full-size picture never
// weighs on the memory of the process that measures.
inline bool writeJpeg(const QString &path, QSize size, quint32 seed)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QFile file(path);
        const bool written = file.open(QIODevice::WriteOnly)
            && file.write(photofixtures::encode(grainy(size, seed), "jpeg", 90)) > 0;
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace benchphotos
