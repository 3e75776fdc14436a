// Peak memory of framing an 8000 x 6000 JPEG into a card and its sharper
// version: each run in a child process of its own, the figure how far its
// peak resident size rose above that of a child that frames nothing. For
// scale, the same for a plain full-size decode, what the framing must
// never do.

#include "photofiles.h"
#include "photosource.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Peak resident size, in KB, of a child that runs `work`.
template <typename Work>
long peakOfChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jpg");
    if (!benchphotos::writeJpeg(path, QSize(8000, 6000), 2)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // The plugins are loaded once here, so no child counts them.
    QImageReader::supportedImageFormats();

    const long idle = peakOfChild([] { return true; });
    const long framed = peakOfChild([&] {
        const std::optional<PhotoSource> photo = PhotoSource::open(path);
        return photo && !photo->makeCard(FrameGeometry(photo->size()), Qt::white).isNull();
    });
    const long zoomed = peakOfChild([&] {
        const std::optional<PhotoSource> photo = PhotoSource::open(path);
        FrameGeometry g(photo->size());
        g.setZoom(0.5);
        return !photo->makeCard(g, Qt::white).isNull();
    });
    const long whole = peakOfChild([&] {
        QImageReader::setAllocationLimit(1024);
        QImageReader reader(path, "jpeg");
        return !reader.read().isNull();
    });
    const auto added = [idle](long kb) { return double(kb - idle) / 1024; };
    std::printf("peak memory added, 8000 x 6000 JPEG of %lld bytes:\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("  %-50s %7.1f MB  (target <= 64) %s\n", "framed into a card (fill)", added(framed),
                added(framed) <= 64 ? "ok" : "MISSED");
    std::printf("  %-50s %7.1f MB  (target <= 64) %s\n", "framed at half its size, in its centre", added(zoomed),
                added(zoomed) <= 64 ? "ok" : "MISSED");
    std::printf("  %-50s %7.1f MB  (for scale)\n", "decoded whole at full size", added(whole));
    return 0;
}
