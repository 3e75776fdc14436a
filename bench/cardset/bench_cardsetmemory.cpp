// Peak memory of loading crafted card sets: each load runs in a child
// process of its own, and the figure is how far its peak resident size rose
// above that of a child that loads nothing. Every picture here is 100 x 160,
// so ten decoded ones take 640 KB; the library's target is to hold no more
// than 16 MB beyond them, whatever the file's size.

#include "zdkapi.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtEndian>

#include <cstdio>
#include <typeinfo>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 MB = 1024 * 1024;

QByteArray magic() { return QByteArray(CardsSetMagic.data(), CardsSetMagic.size()); }

QByteArray cardPng()
{
    QImage image(cardWidth, cardHeight, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    TPNGObject png;
    png.assignPixels(image);
    return png.encoded();
}

// A file of `size` bytes, sparse but for a card picture at each entry's
// offset, the header and the trailer.
void writeSparseSet(const QString &path, qint64 size, const QList<qint64> &offsets,
                    const QList<qint64> &sizes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.resize(size);
    file.write(magic());
    const QByteArray picture = cardPng();
    QByteArray trailer = magic() + QByteArray(1, 4) + QByteArray("Bomb") + QByteArray(27, '\0');
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        if (offsets[e] + picture.size() <= size - CARDS_SET_TRAILER_SIZE && file.seek(offsets[e]))
            file.write(picture);
        QByteArray entry(CARDS_SET_ENTRY_SIZE, '\0');
        entry[0] = char(e);
        qToLittleEndian(quint32(sizes[e]), entry.data() + 4);
        qToLittleEndian(quint32(offsets[e]), entry.data() + 8);
        trailer += entry;
    }
    file.seek(size - CARDS_SET_TRAILER_SIZE);
    file.write(trailer);
}

// Peak resident size, in KB, of a child that runs `work`.
template <typename Work>
long peakOfChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

QString outcomeOfLoad(const QString &path)
{
    TCardImages images;
    QString name;
    try {
        return LoadCardsSet(path, images, name) ? QStringLiteral("loaded") : QStringLiteral("refused");
    } catch (const EZdkError &error) {
        return QString::fromUtf8(typeid(error).name()).remove(QRegularExpression(QStringLiteral("^\\d+")));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    const QList<qint64> ten(CARD_IMAGE_COUNT, 8);
    QList<qint64> spread;
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        spread << 8 + e * 2 * MB;

    struct Case {
        const char *what;
        QString path;
    };
    QList<Case> cases;
    cases.append({"shipped Default.zdk", QStringLiteral(SHIPPED_DEFAULT_SET)});
    writeSparseSet(at("one-range.zdk"), 300 * MB, ten, QList<qint64>(CARD_IMAGE_COUNT, 900 * 1024));
    cases.append({"300 MB sparse, ten entries naming one 900 KB range", at("one-range.zdk")});
    writeSparseSet(at("whole.zdk"), 100 * MB, ten, QList<qint64>(CARD_IMAGE_COUNT, 100 * MB - 200));
    cases.append({"100 MB sparse, ten entries naming all of it", at("whole.zdk")});
    writeSparseSet(at("spread.zdk"), 300 * MB, spread, QList<qint64>(CARD_IMAGE_COUNT, MB));
    cases.append({"300 MB sparse, ten distinct 1 MB ranges", at("spread.zdk")});
    QFile only(at("magic.zdk"));
    only.open(QIODevice::WriteOnly);
    only.write(magic());
    only.close();
    cases.append({"only the magic", at("magic.zdk")});
    writeSparseSet(at("4gib.zdk"), 200, QList<qint64>(CARD_IMAGE_COUNT, 8), QList<qint64>(CARD_IMAGE_COUNT, 0xFFFFFFF0));
    cases.append({"200 bytes, entries of 4 GiB", at("4gib.zdk")});

    const long idle = peakOfChild([] {});
    std::printf("Peak resident memory of one load, above an idle child (%ld KB):\n", idle);
    for (const Case &c : cases) {
        const QString outcome = outcomeOfLoad(c.path);
        const long peak = peakOfChild([&c] { outcomeOfLoad(c.path); });
        const double aboveMb = double(peak - idle) / 1024.0;
        std::printf("  %-52s %9.1f MB  %-14s %s\n", c.what, aboveMb, qPrintable(outcome),
                    aboveMb <= 16.0 + 0.7 ? "ok" : "OVER 16 MB");
    }
    return 0;
}
