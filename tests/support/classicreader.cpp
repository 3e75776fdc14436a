#include "classicreader.h"

#include <QtEndian>

namespace classic {
namespace {

// The numbers of the classic layout, written out here on purpose: this
// reader must not follow the library if the library's constants drift.
const QByteArray magic("ZDK\0\0\0\0\0", 8);
constexpr qsizetype trailerSize = 160;
constexpr qsizetype nameFieldAt = 8;  // within the trailer
constexpr qsizetype entriesAt = 40;   // within the trailer
constexpr qsizetype entrySize = 12;

} // namespace

std::optional<ClassicSet> readClassicSet(const QByteArray &file)
{
    if (file.size() < 8 + trailerSize || file.left(8) != magic)
        return std::nullopt;
    const qsizetype trailer = file.size() - trailerSize;
    if (file.mid(trailer, 8) != magic)
        return std::nullopt;
    ClassicSet set;
    const int length = qMin(31, int(quint8(file[trailer + nameFieldAt])));
    set.name = file.mid(trailer + nameFieldAt + 1, length);
    for (int e = 0; e < 10; ++e) {
        const char *entry = file.constData() + trailer + entriesAt + e * entrySize;
        const int index = quint8(entry[0]);
        const quint64 size = qFromLittleEndian<quint32>(entry + 4);
        const quint64 offset = qFromLittleEndian<quint32>(entry + 8);
        if (index > 9 || offset + size > quint64(file.size()))
            return std::nullopt;
        set.streams[index] = file.mid(qsizetype(offset), qsizetype(size));
        set.pictures[index] = QImage::fromData(set.streams[index], "PNG");
    }
    return set;
}

} // namespace classic
