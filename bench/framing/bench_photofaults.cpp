// What each class of crafted photo files costs the framing, against a real
// photo of the same format and pixel count: the CPU time and the peak
// memory of reading it as the editor does (open, then the default card),
// each in a child process of its own, the memory as how far the child's
// peak resident size rose above that of a child that reads nothing. Then
// how long "Annuler" takes to stop the reading of a real photo of each
// format: asked from another thread 30 ms into the decoding, as the
// progress box asks it, until the reading returns.
//
// The bar: at most 1 s of CPU and 64 MB beyond the real photo, and a stop
// within 100 ms.

#include "craftedphotos.h"
#include "errors.h"
#include "photofiles.h"
#include "photofixtures.h"
#include "photosource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child that takes longer than this is stopped: the figure is then
// "more than".
constexpr int childSeconds = 120;

// When finished is false the other figures are partial, since the child was killed or exited with
// an error. peakMb still includes what the child inherited at the fork, so it means something only
// as a difference between two children.
struct Cost {
    bool finished = false;
    double cpuSeconds = 0;
    double peakMb = 0; // resident, in all
    QString outcome;   // "lue" or the start of the refusal
};

// Joins the two parts of a timeval: 1 s and 250000 µs give 1.25.
double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Runs `work` in a child; what it prints to its pipe comes back as text.
Cost inChild(const std::function<QByteArray()> &work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    // The child leaves through _exit, so it does not run the exit handlers or flush the stdio
    // buffers it copied from the parent. The alarm's default action kills it after childSeconds,
    // even in the middle of a decode.
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(childSeconds);
        // The child's whole CPU time and memory peak are counted, so work() should do nothing but
        // what is being measured.
        const QByteArray said = work();
        const bool written = ::write(fds[1], said.constData(), size_t(said.size())) == said.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent has closed its own copy of the write end, without which read would not return 0
    // when the child goes and this loop would hang. Reading comes before waiting, so a child with
    // more to say than the pipe holds cannot block for good.
    QByteArray said;
    char buffer[1024];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    // wait4 gives the usage of this one child, where getrusage with RUSAGE_CHILDREN would add up
    // all the children waited for so far and keep the largest peak among them.
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    Cost cost;
    // A child killed by the alarm did not exit by itself, so WIFEXITED is false and the run counts
    // as unfinished.
    cost.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // System time counts too: reading a large file and mapping fresh memory are partly paid in the
    // kernel.
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Linux gives ru_maxrss in kilobytes, so 65536 becomes 64.
    cost.peakMb = double(usage.ru_maxrss) / 1024;
    cost.outcome = QString::fromUtf8(said);
    return cost;
}

// Writes a file in a child, so that making it never weighs on the memory
// of the process that measures.
bool writeInChild(const QString &path, const std::function<QByteArray()> &make)
{
    // The bytes are built after the fork, so the picture and its encoded form go away with the
    // child, and later forks do not inherit them in their own peak.
    const pid_t child = ::fork();
    if (child == 0) {
        QFile file(path);
        const QByteArray bytes = make();
        ::_exit(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs inside a child of inChild and returns the text for the "issue" column. A refusal is an
// expected result here, so the exception becomes text and the child still exits with 0, its cost
// being judged like that of a file that was read.
QByteArray readAsTheEditorDoes(const QString &path)
{
    try {
        const std::optional<PhotoSource> photo = PhotoSource::open(path);
        const QImage card = photo->renderCard(FrameGeometry(photo->size()), photo->edgeColour());
        return card.isNull() ? QByteArray("pas de carte") : QByteArray("lue");
    } catch (const EZdkError &error) {
        // Keeps at most 60 characters of what follows the first " : ", so that the reason fits at
        // the end of a table row. With the separator at index 10, the text starts at 13.
        const QString message = error.message();
        return message.mid(message.indexOf(QStringLiteral(" : ")) + 3).left(60).toUtf8();
    }
}

// Formats one file's cell of the table. With 1.5 s of CPU, a peak of 180 and an idle child at 60,
// it gives 1.50 s and 120.0 Mo, padded so that the columns line up.
QString figure(const Cost &cost, double idleMb)
{
    if (!cost.finished)
        return QStringLiteral("> %1 s, arrêtée").arg(childSeconds);
    return QStringLiteral("%1 s %2 Mo").arg(cost.cpuSeconds, 6, 'f', 2).arg(cost.peakMb - idleMb, 7, 'f', 1);
}

// The fixed seed gives the same grain on each call, so a crafted file and its real counterpart
// hold the same pixels and their costs differ by the file's structure alone.
QImage grainy(QSize size)
{
    return benchphotos::grainy(size, 7);
}

QByteArray encoded(const QImage &image, const char *format, int quality = 90)
{
    return photofixtures::encode(image, format, quality);
}

// One row of the table. The two functions run later, in writeInChild, so building the list encodes
// nothing. Cases that give the same file name share one file on disk and must therefore make it
// with the same recipe.
struct Case {
    const char *what;
    QString craftedName;
    std::function<QByteArray()> crafted;
    QString realName;
    std::function<QByteArray()> real;
    bool judged = true; // false: a figure for comparison, both files real
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QImageReader::supportedImageFormats(); // the plugins, loaded once for every child
    QTemporaryDir dir;
    const QSize photo(4000, 3000);
    const QSize large(8000, 6000);
    const QSize full(6000, 5000); // 30 megapixels, the most a PNG, BMP or WebP may hold
    // The functions capture the sizes above by reference, so those must outlive the list.
    // "photo.jpg" serves four cases, and "lossless.webp" is the crafted file of one case, then the
    // real photo of the next.
    const QList<Case> cases = {
        {"1. JPEG progressive, une passe, 8000 x 6000", "dc.jpg",
         [&] { return craftedphotos::jpegWithScans(grainy(large), craftedphotos::Scans::ProgressiveDcOnly); },
         "large.jpg", [&] { return encoded(grainy(large), "jpeg"); }},
        {"1. JPEG, une passe par couleur, 8000 x 6000", "apart.jpg",
         [&] { return craftedphotos::jpegWithScans(grainy(large), craftedphotos::Scans::OnePerComponent); },
         "large.jpg", [&] { return encoded(grainy(large), "jpeg"); }},
        {"2. JPEG, 100 000 commentaires vides, 4000 x 3000", "storm.jpg",
         [&] { return crafted::jpegWithSegments(encoded(grainy(photo), "jpeg"), crafted::emptyComments(100000)); },
         "photo.jpg", [&] { return encoded(grainy(photo), "jpeg"); }},
        {"2. JPEG, 990 segments APP1 de 16 Ko, 4000 x 3000", "app1.jpg",
         [&] {
             // 990 segments of 16000 bytes carry 15,840,000 bytes in all, each one well under the
             // 65535 a JPEG segment's length field can express.
             return crafted::jpegWithSegments(encoded(grainy(photo), "jpeg"),
                                              crafted::jpegSegment(0xE1, QByteArray(16000, 'x')).repeated(990));
         },
         "photo.jpg", [&] { return encoded(grainy(photo), "jpeg"); }},
        {"3. GIF, 4 Mo de codes après l'image, 1000 x 750", "long.gif",
         [&] { return craftedphotos::gifGoingOnAfterItsPicture(QSize(1000, 750), qRgb(60, 110, 200), 4 << 20); },
         "short.gif", [&] { return craftedphotos::gifGoingOnAfterItsPicture(QSize(1000, 750), qRgb(60, 110, 200), 0); }},
        {"4. PNG, 1 Mo tenant 1 Go de zéros, 2000 x 1500", "stall.png",
         [&] { return crafted::pngStallingAfterRows(2000, 1500, 1 << 20); },
         "grey.png", [&] { return crafted::pngStallingAfterRows(2000, 1500, 0); }},
        {"5. JPEG, profil de 15 Mo, 4000 x 3000", "profile.jpg",
         [&] {
             return crafted::jpegWithSegments(encoded(grainy(photo), "jpeg"), crafted::profileSegments(15 << 20));
         },
         "photo.jpg", [&] { return encoded(grainy(photo), "jpeg"); }},
        {"5. JPEG, profil de 60 Mo, 1000 x 750", "profile60.jpg",
         [&] {
             // The picture is kept small so that the profile dominates: 750,000 pixels take about
             // 3 MB at 4 bytes each, against 62,914,560 bytes of profile.
             return crafted::jpegWithSegments(encoded(grainy(QSize(1000, 750)), "jpeg"),
                                              crafted::profileSegments(60 << 20));
         },
         "small.jpg", [&] { return encoded(grainy(QSize(1000, 750)), "jpeg"); }},
        {"5. WebP, profil de 60 Mo, 1000 x 750", "profile.webp",
         [&] {
             return craftedphotos::webpWithProfile(encoded(grainy(QSize(1000, 750)), "webp"), QSize(1000, 750),
                                                   60 << 20);
         },
         "small.webp", [&] { return encoded(grainy(QSize(1000, 750)), "webp"); }},
        // libwebp holds a lossless picture whole, 4 bytes a pixel, however
        // small it is read: what a real lossless photo costs too.
        {"6. WebP sans perte, 6000 x 5000 (contre : avec perte)", "lossless.webp",
         [&] { return encoded(photofixtures::scene(full), "webp", 100); },
         "lossy.webp", [&] { return encoded(photofixtures::scene(full), "webp", 90); }, false},
        {"6. WebP animée sans perte, 6000 x 5000", "anim.webp",
         [&] {
             // The frame is encoded once and used twice, each time over the whole canvas, and the
             // real photo is that same frame as a still. One decoded picture of this size takes
             // 120,000,000 bytes at 4 bytes a pixel, so holding just one more than the still needs
             // would already break the 64 MB bar.
             const QByteArray frame = encoded(photofixtures::scene(full), "webp", 100);
             return craftedphotos::animatedWebp(full, {{frame, full, QPoint(0, 0)}, {frame, full, QPoint(0, 0)}});
         },
         "lossless.webp", [&] { return encoded(photofixtures::scene(full), "webp", 100); }},
        {"6. WebP animée avec perte, 6000 x 5000", "animlossy.webp",
         [&] {
             const QByteArray frame = encoded(photofixtures::scene(full), "webp", 90);
             return craftedphotos::animatedWebp(full, {{frame, full, QPoint(0, 0)}, {frame, full, QPoint(0, 0)}});
         },
         "lossy.webp", [&] { return encoded(photofixtures::scene(full), "webp", 90); }},
        {"7. JPEG coupé, marque de fin remise, 4000 x 3000", "grey.jpg",
         [&] { return craftedphotos::jpegEndingEarly(encoded(grainy(photo), "jpeg"), 0.5); },
         "photo.jpg", [&] { return encoded(grainy(photo), "jpeg"); }},
        {"10. PNG RGBA 16 bits, 6000 x 5000", "deep.png",
         [&] { return craftedphotos::png16Rgba(full, 0x3C3C, 0x6E6E, 0xC8C8, 0xFFFF); },
         "flat.png", [&] {
             // The same opaque colour as the 16-bit file, where 0x3C3C is 60 with its byte
             // doubled, 0x6E6E is 110 and 0xC8C8 is 200. What differs is the depth: 8 bytes a
             // pixel against 4, or 240 MB against 120 MB for the whole picture.
             QImage flat(full, QImage::Format_ARGB32);
             flat.fill(qRgba(60, 110, 200, 255));
             // -1 is Qt's value for a format's default setting; without it encoded() would pass
             // 90.
             return encoded(flat, "png", -1);
         }},
    };

    std::printf("Lecture comme dans l'éditeur (ouverture, puis la carte par défaut), chaque fois dans un "
                "processus à part.\nMémoire : pic au-dessus d'un processus qui ne lit rien.\n\n");
    // This baseline matters to the two per-file columns only; in the difference between the two
    // files it cancels out.
    const double idle = inChild([] { return QByteArray("rien"); }).peakMb;
    std::printf("%-52s %-26s %-26s %-22s %s\n", "classe", "fichier fabriqué", "vraie photo", "en plus", "issue");
    for (const Case &c : cases) {
        const QString crafted = dir.filePath(c.craftedName);
        const QString real = dir.filePath(c.realName);
        // The crafted file is written afresh for each case, while a real one left by an earlier
        // case is reused, which spares encoding the large pictures again.
        if (!writeInChild(crafted, c.crafted) || (!QFile::exists(real) && !writeInChild(real, c.real))) {
            std::printf("%-52s impossible de fabriquer les fichiers\n", c.what);
            continue;
        }
        const Cost ofCrafted = inChild([&] { return readAsTheEditorDoes(crafted); });
        const Cost ofReal = inChild([&] { return readAsTheEditorDoes(real); });
        const double extraCpu = ofCrafted.cpuSeconds - ofReal.cpuSeconds;
        const double extraMb = ofCrafted.peakMb - ofReal.peakMb;
        // A crafted file that costs less than the real one gives a negative difference and passes.
        // At 1.8 s against 1.1 s the extra 0.7 s is within the bar, but 100 MB against 30 MB is 70
        // too many and prints MISSED.
        const bool ok = ofCrafted.finished && extraCpu <= 1 && extraMb <= 64;
        std::printf("%-52s %-26s %-26s %+6.2f s %+7.1f Mo  %s  (%s)\n", c.what,
                    qPrintable(figure(ofCrafted, idle)), qPrintable(figure(ofReal, idle)), extraCpu, extraMb,
                    !c.judged ? "pour mémoire" : ok ? "ok" : "MISSED", qPrintable(ofCrafted.outcome));
    }

    std::printf("\nArrêt demandé 30 ms après le début du décodage d'une vraie photo (cible <= 100 ms) :\n");
    // "large.jpg" is still there from the first cases of the table; the other files are written
    // just below, before the loop reads them.
    const QList<std::pair<const char *, QString>> stops = {
        {"JPEG 8000 x 6000", dir.filePath("large.jpg")},
        {"JPEG progressive 4000 x 4000", dir.filePath("web.jpg")},
        {"PNG 6000 x 5000", dir.filePath("scene.png")},
        {"WebP avec perte 4000 x 3000", dir.filePath("photo.webp")},
        {"WebP sans perte 4000 x 3000", dir.filePath("photo-lossless.webp")},
        {"BMP 4000 x 3000", dir.filePath("photo.bmp")},
        {"GIF 3000 x 2000", dir.filePath("large.gif")},
    };
    // Goes through QImageWriter directly because encoded() has no progressive setting, which must
    // be set before write().
    writeInChild(dir.filePath("web.jpg"), [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.write(grainy(QSize(4000, 4000)));
        return bytes;
    });
    writeInChild(dir.filePath("photo.bmp"), [&] { return encoded(grainy(photo), "bmp"); });
    writeInChild(dir.filePath("photo.webp"), [&] { return encoded(grainy(photo), "webp"); });
    writeInChild(dir.filePath("large.gif"), [] {
        return craftedphotos::gifGoingOnAfterItsPicture(QSize(3000, 2000), qRgb(60, 110, 200), 0);
    });
    writeInChild(dir.filePath("photo-lossless.webp"), [&] { return encoded(grainy(photo), "webp", 100); });
    writeInChild(dir.filePath("scene.png"), [&] { return encoded(photofixtures::scene(full), "png", -1); });
    for (const auto &[what, path] : stops) {
        // All of this, the thread included, is made inside the child, because fork copies only the
        // calling thread.
        const Cost cost = inChild([&] {
            using Clock = std::chrono::steady_clock;
            std::atomic<bool> stop = false;
            // Ticks of the steady clock, with 0 meaning that no stop was asked. Both values are
            // atomic because the box thread writes them while this one reads.
            std::atomic<Clock::rep> askedAt = 0;
            // Declared outside the try so that each way out can join it: destroying a thread that
            // is still joinable ends the program.
            std::thread box;
            std::optional<PhotoSource> read;
            try {
                read = PhotoSource::open(path, [&](int percent) {
                    // The thread starts at the first call above 50 percent. It stays joinable
                    // until it is joined, so later calls do not start a second one.
                    if (percent > 50 && !box.joinable()) {
                        box = std::thread([&] {
                            std::this_thread::sleep_for(std::chrono::milliseconds(30));
                            // Noted before stop is set, so once the callback has seen the stop,
                            // the time of asking is already there.
                            askedAt = Clock::now().time_since_epoch().count();
                            stop = true;
                        });
                    }
                    return !stop;
                });
            } catch (const EZdkError &error) {
                if (box.joinable())
                    box.join();
                return error.message().toUtf8();
            }
            // Taken before the join, which may wait for the thread to finish its sleep and would
            // lengthen the figure.
            const Clock::rep returnedAt = Clock::now().time_since_epoch().count();
            if (box.joinable())
                box.join();
            // Tested after the join, when askedAt can no longer change. If the reading ends 10 ms
            // after the thread starts, the join waits some 20 ms more and askedAt is set, but read
            // holds the photo and there is no stop to time.
            if (read || askedAt == 0)
                return QByteArray("fini");
            const double ms = std::chrono::duration<double, std::milli>(Clock::duration(returnedAt - askedAt)).count();
            return QByteArray::number(ms, 'f', 1);
        });
        bool number = false;
        // The child answers with "fini", an error message or a number, and a failed conversion
        // tells the message from the number. The figure was rounded to one decimal on the way, so
        // 100.04 ms comes back as 100.0 and is still ok.
        const double ms = cost.outcome.toDouble(&number);
        if (cost.outcome == QLatin1String("fini"))
            std::printf("  %-40s lue en moins de 30 ms\n", what);
        else if (!number)
            std::printf("  %-40s %s\n", what, qPrintable(cost.outcome));
        else
            std::printf("  %-40s %8.1f ms  %s\n", what, ms, cost.finished && ms <= 100 ? "ok" : "MISSED");
    }
    return 0;
}
