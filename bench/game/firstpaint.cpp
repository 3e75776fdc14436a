// Preloaded into a program under measurement: when its first window has been
// painted and handed to the display, writes the moment (CLOCK_MONOTONIC, in
// nanoseconds), the resident memory and the processor time used so far to the descriptor named by
// FIRST_PAINT_FD, then ends the process at once. Being outside the program,
// it times a program exactly as a person starts it, with no hook of its own.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType()
            || (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest))
            return false;
        // The window paints and flushes inside its own handling of the
        // event; the moment taken after it is the first frame's.
        watched->event(event);
        if (!static_cast<QWindow *>(watched)->isExposed())
            return true;
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nanoseconds = now.tv_sec * 1000000000LL + now.tv_nsec;
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpuMicroseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL
            + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
        const int fd = std::atoi(qgetenv("FIRST_PAINT_FD").constData());
        char line[96];
        const int size = std::snprintf(line, sizeof line, "%lld %ld %lld\n", nanoseconds, residentKiB(),
                                       cpuMicroseconds);
        if (fd > 0 && size > 0 && write(fd, line, size_t(size)) < 0)
            _exit(2);
        _exit(0);
    }
};

void install()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

// Runs when the preloaded library is mapped; Qt calls install() as soon as
// the program's application object exists.
[[maybe_unused]] const bool registered = [] {
    qAddPreRoutine(install);
    return true;
}();

} // namespace
