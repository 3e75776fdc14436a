// What sharper versions cost: the size of a set of ten photos with JPEG
// sharper versions (target under 2 MB) beside the same with PNG ones, the
// time to decode a sharper version at the sizes a program draws, and what
// reading them costs a set's load (the shipped "Default.zdk" among them,
// read at the game's start).

#include "photofixtures.h"
#include "zdkapi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Two kinds of figures come out of one run of main: file sizes, and times in milliseconds.
// PhotoSets first builds ten synthetic frames and saves them as three sets that differ only in
// their sharper versions, so sizes and load times can be compared directly. Each timed job is a
// Timed whose closure calls decodeAt or load, and timeInTurns runs the jobs and fills in their
// samples. Both helpers check their result and end the process with status 1 when it is wrong, so
// a failed job never shows up as a fast one.
constexpr int photoCount = CARD_IMAGE_COUNT;
const QSize cardSize(cardWidth, cardHeight);

// A frame of a photo as the framing gives it: a part of a larger scene,
// another for each seed, with a camera's grain, reduced to 600 x 960 as a
// photo several times larger is.
QImage photoFrame(int seed)
{
    const QSize taken(1800, 2880);
    static const QImage scene = photofixtures::scene(QSize(2400, 3600));
    // The remainders keep the crop inside the scene: 2400 - 1800 leaves 600 columns of play and
    // 3600 - 2880 leaves 720 rows. Seed 9 gives 603 % 600 = 3 and 801 % 720 = 81.
    QImage photo = scene.copy((seed * 67) % (scene.width() - taken.width()), (seed * 89) % (scene.height() - taken.height()),
                              taken.width(), taken.height());
    // The + 1 matters for seed 0: the xorshift steps below would stay at zero for good if they
    // started there. The grain depends on the seed alone, so every run measures the same photos.
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The remainder is 0 to 24, so the grain runs from -12 to 12. One value shifts all
            // three channels, which changes brightness rather than hue, and qBound stops a channel
            // from wrapping past 0 or 255.
            const int grain = int(state % 25) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    // The grain is added before this reduction by three a side, so it is averaged along with the
    // picture instead of lying on it at full strength.
    return reducePicture(photo, sharpPictureMaxSize);
}

// dir has to stay the first member: the three paths are initialised from it, in order of
// declaration. Its destructor removes the folder, so the object must live as long as anything
// loads the files.
struct PhotoSets {
    QTemporaryDir dir;
    QString jpegPath = dir.filePath(QStringLiteral("photos-jpeg.zdk"));
    QString pngPath = dir.filePath(QStringLiteral("photos-png.zdk"));
    QString classicPath = dir.filePath(QStringLiteral("photos.zdk"));
    TSharpPicture jpeg; // of the first photo
    TSharpPicture png;

    PhotoSets()
    {
        TCardImages images;
        TCardSetExtras jpegExtras;
        TCardSetExtras pngExtras;
        for (int slot = 0; slot < photoCount; ++slot) {
            const QImage frame = photoFrame(slot);
            // The card's own picture is the same in all three sets, which leaves the sharper
            // versions as the only cause of a difference in size.
            images[slot].assignPixels(reducePicture(frame, cardSize));
            jpegExtras.Sharp[slot] = encodeSharpPicture(frame, SharpFormat::Jpeg);
            pngExtras.Sharp[slot] = encodeSharpPicture(frame, SharpFormat::Png);
        }
        jpeg = jpegExtras.Sharp[0];
        png = pngExtras.Sharp[0];
        const QString name = QStringLiteral("Vacances");
        SaveCardsSet(jpegPath, images, name, jpegExtras);
        SaveCardsSet(pngPath, images, name, pngExtras);
        SaveCardsSet(classicPath, images, name);
    }
};

// A job and its samples, one per timed round; the untimed first run leaves none.
struct Timed {
    const char *name;
    std::function<void()> run;
    std::vector<double> seconds;
};

// The list must not be empty, since the end iterator would be dereferenced; main sees to that by
// asking for at least one round.
double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

// Takes a copy because nth_element reorders it. With an even count this is the upper of the two
// middle values: for 30 samples, index 15, the 16th smallest.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void decodeAt(const TSharpPicture &picture, QSize size)
{
    if (decodeSharpPicture(picture, size).size() != size) {
        std::fprintf(stderr, "a sharper version did not decode at %d x %d\n", size.width(), size.height());
        std::exit(1);
    }
}

// The classic reader is not handed extras or dropped, so they keep their initial state and
// expectSharp has to be false with it, even for a file that holds sharper versions. A dropped
// entry counts as a failure, as the time would then be that of a partial load.
void load(const QString &path, bool withExtras, bool expectSharp)
{
    TCardImages images;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    const bool read = withExtras ? LoadCardsSet(path, images, name, extras, dropped) : LoadCardsSet(path, images, name);
    if (!read || !dropped.isEmpty() || extras.hasSharp() != expectSharp) {
        std::fprintf(stderr, "%s did not load whole\n", qPrintable(path));
        std::exit(1);
    }
}

// The runs take turns, one of each per round, so that whatever else the
// machine does falls on all of them alike.
void timeInTurns(std::vector<Timed> &timed, int rounds)
{
    for (Timed &t : timed)
        t.run(); // first touches: plugins, caches
    for (int round = 0; round < rounds; ++round) {
        for (Timed &t : timed) {
            const auto start = std::chrono::steady_clock::now();
            t.run();
            // The elapsed time is computed before push_back is entered, so growth of the vector is
            // not part of the sample.
            t.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    for (const Timed &t : timed)
        std::printf("  %-60s fastest %9.2f ms, median %9.2f ms\n", t.name, fastest(t.seconds) * 1e3,
                    median(t.seconds) * 1e3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max raises that, like a negative count, to one
    // round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    PhotoSets sets;
    const qint64 jpegSet = QFileInfo(sets.jpegPath).size();
    const qint64 pngSet = QFileInfo(sets.pngPath).size();
    const qint64 classicSet = QFileInfo(sets.classicPath).size();
    std::printf("A set of ten photos (100 x 160 PNG pictures, sharper versions of 600 x 960):\n");
    std::printf("  without sharper versions      %9lld bytes\n", static_cast<long long>(classicSet));
    std::printf("  JPEG sharper versions (q %d)  %9lld bytes  (target < 2 MB: %s)\n", sharpJpegQuality,
                static_cast<long long>(jpegSet), jpegSet < 2'000'000 ? "ok" : "MISSED");
    // Taking the classic set's size from both leaves just the bytes the sharper versions add. With
    // sets of 300,000, 1,500,000 and 6,300,000 bytes the ratio would be 1.2 / 6.0 = 0.20.
    std::printf("  PNG sharper versions          %9lld bytes  (JPEG / PNG: %.2f)\n", static_cast<long long>(pngSet),
                double(jpegSet - classicSet) / double(pngSet - classicSet));
    std::printf("  one sharper version: JPEG %lld bytes, PNG %lld bytes\n\n", static_cast<long long>(sets.jpeg.Data.size()),
                static_cast<long long>(sets.png.Data.size()));

    // The game's own case: the drawn cards of the set it starts with.
    TCardImages shippedImages;
    QString shippedName;
    TCardSetExtras shipped;
    QStringList shippedDropped;
    // Loaded once, outside the timing, so that the decoding runs below work from memory.
    if (!LoadCardsSet(QStringLiteral(SHIPPED_DEFAULT_SET), shippedImages, shippedName, shipped, shippedDropped)
        || !shipped.hasSharp()) {
        std::fprintf(stderr, "the shipped set holds no sharper version\n");
        return 1;
    }

    std::printf("Decoding one sharper version, %d rounds:\n", rounds);
    // The closures hold references to shipped and sets, so both must outlive this list.
    std::vector<Timed> decodes = {
        {"shipped Default.zdk, the back (PNG) at 200 x 320", [&] { decodeAt(shipped.Sharp[0], {200, 320}); }, {}},
        {"shipped Default.zdk, card 5 (PNG) at 200 x 320", [&] { decodeAt(shipped.Sharp[5], {200, 320}); }, {}},
        {"shipped Default.zdk, card 5 (PNG) at 600 x 960", [&] { decodeAt(shipped.Sharp[5], sharpPictureMaxSize); }, {}},
        {"JPEG at 200 x 320", [&] { decodeAt(sets.jpeg, {200, 320}); }, {}},
        {"JPEG at 600 x 960", [&] { decodeAt(sets.jpeg, sharpPictureMaxSize); }, {}},
        {"PNG at 200 x 320", [&] { decodeAt(sets.png, {200, 320}); }, {}},
        {"PNG at 600 x 960", [&] { decodeAt(sets.png, sharpPictureMaxSize); }, {}},
        {"JPEG at 100 x 160 (the card's size)", [&] { decodeAt(sets.jpeg, cardSize); }, {}},
    };
    timeInTurns(decodes, rounds);

    std::printf("\nLoading a set, %d rounds (sharper versions read, never decoded):\n", rounds);
    // The last argument says whether sharper versions should come back. The first two jobs read
    // the same file, so the gap between them is the cost of reading the extras.
    std::vector<Timed> loads = {
        {"ten photos, JPEG sharper versions, with extras", [&] { load(sets.jpegPath, true, true); }, {}},
        {"ten photos, JPEG sharper versions, classic reader", [&] { load(sets.jpegPath, false, false); }, {}},
        {"ten photos, PNG sharper versions, with extras", [&] { load(sets.pngPath, true, true); }, {}},
        {"ten photos, no sharper version, with extras", [&] { load(sets.classicPath, true, false); }, {}},
        {"shipped Default.zdk, with extras (as the game)",
         [] { load(QStringLiteral(SHIPPED_DEFAULT_SET), true, true); }, {}},
        {"shipped Default.zdk, classic reader", [] { load(QStringLiteral(SHIPPED_DEFAULT_SET), false, false); }, {}},
    };
    timeInTurns(loads, rounds);
    std::printf("  shipped Default.zdk: %lld bytes\n",
                static_cast<long long>(QFileInfo(QStringLiteral(SHIPPED_DEFAULT_SET)).size()));
    return 0;
}
