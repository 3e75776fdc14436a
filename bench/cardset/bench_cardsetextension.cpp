// What a set's extension costs to load: an extended set (nine second faces,
// nineteen words) against the classic set inside it loaded alone plus the
// nine second faces decoded by the same picture class. The difference is
// the extension's own work: finding it, its checksums, its words.

#include "drawncards.h"
#include "zdkapi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sets {
    QTemporaryDir dir;
    QString extendedPath = dir.filePath(QStringLiteral("extended.zdk"));
    QString classicPath = dir.filePath(QStringLiteral("classic.zdk"));
    std::vector<QByteArray> secondFaceStreams;

    Sets()
    {
        TCardImages images;
        for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
            images[s].assignPixels(drawnCard(s));
        TCardSetExtras extras;
        for (int v = 0; v < CARD_IMAGE_COUNT; ++v) {
            extras.Words[v] = QStringLiteral("Carte n° %1, côté pile").arg(v);
            if (v == 0)
                continue;
            extras.SecondFaces[v].assignPixels(drawnCard(10 + v));
            extras.SecondWords[v] = QString::fromUtf8("第%1張 · revers").arg(v);
            secondFaceStreams.push_back(extras.SecondFaces[v].encoded());
        }
        SaveCardsSet(extendedPath, images, QStringLiteral("Banc d'essai"), extras);
        SaveCardsSet(classicPath, images, QStringLiteral("Banc d'essai"));
    }
};

Sets &sets()
{
    static Sets s;
    return s;
}

using Load = void (*)();

void loadExtendedSet()
{
    static TCardImages images;
    static QString name;
    static TCardSetExtras extras;
    static QStringList dropped;
    if (!LoadCardsSet(sets().extendedPath, images, name, extras, dropped) || !dropped.isEmpty()
        || !extras.hasSecondFace(9)) {
        std::fprintf(stderr, "the extended set did not load whole\n");
        std::exit(1);
    }
}

void loadClassicSetAndDecodeFaces()
{
    static TCardImages images;
    static QString name;
    static std::array<TPNGObject, CARD_IMAGE_COUNT> faces;
    if (!LoadCardsSet(sets().classicPath, images, name)) {
        std::fprintf(stderr, "the classic set did not load\n");
        std::exit(1);
    }
    for (size_t v = 0; v < sets().secondFaceStreams.size(); ++v)
        faces[v + 1].loadFromBytes(sets().secondFaceStreams[v], QStringLiteral("banc"));
}

// What a reader of the classic set pays for an extension it does not read.
void loadExtendedSetClassically()
{
    static TCardImages images;
    static QString name;
    if (!LoadCardsSet(sets().extendedPath, images, name))
        std::exit(1);
}

void loadClassicSet()
{
    static TCardImages images;
    static QString name;
    if (!LoadCardsSet(sets().classicPath, images, name))
        std::exit(1);
}

struct Timed {
    const char *name;
    Load load;
    std::vector<double> seconds;
};

double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void printRatio(const char *what, const Timed &ours, const Timed &plain, double target)
{
    const double ratio = fastest(ours.seconds) / fastest(plain.seconds);
    std::printf("%-72s %8.3f  (target <= %.2f) %s   medians %.3f\n", what, ratio, target,
                ratio <= target ? "ok" : "MISSED", median(ours.seconds) / median(plain.seconds));
}

} // namespace

// The loads take turns, one of each per round, so that whatever else the
// machine does falls on all of them alike; the ratios use the fastest of
// each, the one least disturbed, with the medians' ratio beside.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    sets();
    std::printf("extended set: %lld bytes, its classic set: %lld bytes; %d rounds\n",
                static_cast<long long>(QFileInfo(sets().extendedPath).size()),
                static_cast<long long>(QFileInfo(sets().classicPath).size()), rounds);
    std::array<Timed, 4> loads = {{
        {"LoadCardsSet(extended set, with extras)", loadExtendedSet, {}},
        {"LoadCardsSet(classic set) + decoding the nine faces", loadClassicSetAndDecodeFaces, {}},
        {"LoadCardsSet(extended set, classic reader)", loadExtendedSetClassically, {}},
        {"LoadCardsSet(classic set)", loadClassicSet, {}},
    }};
    for (Timed &timed : loads)
        timed.load(); // first touches: plugins, caches
    for (int round = 0; round < rounds; ++round) {
        for (Timed &timed : loads) {
            const auto start = std::chrono::steady_clock::now();
            timed.load();
            timed.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    for (const Timed &timed : loads) {
        std::printf("%-56s fastest %8.1f us, median %8.1f us\n", timed.name, fastest(timed.seconds) * 1e6,
                    median(timed.seconds) * 1e6);
    }
    std::printf("\nRatios, same data, one run:\n");
    printRatio("LoadCardsSet(extended set) / classic set + decoding the nine faces", loads[0], loads[1], 1.10);
    printRatio("LoadCardsSet without extras: extended set / its classic set", loads[2], loads[3], 1.05);
    return 0;
}
