/*
 * Feeds given bytes to the card-set readers and to the picture import, and judges whether what
 * comes out is something they may give. Each call goes through run(), which starts from known
 * pictures, name and extras and records the result or the error; the check functions compare that
 * record with the starting values and return the first fault as a sentence, or an empty string. A
 * card set is read in three ways over a buffer, whose results must agree, then through a file as
 * well if a folder is given. Sets that were accepted are also written and read again. The two
 * public functions wrap all of this in guarded(), so that an escaping exception becomes a verdict
 * too.
 */
#include "outcomecheck.h"

#include "craftedpictures.h"
#include "fixtures.h"
#include "outcomes.h"
#include "cardimport.h"
#include "sharppicture.h"
#include "zdkapi.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <array>
#include <exception>
#include <typeinfo>

namespace reliability {
namespace {

// The name every Outcome starts with. A reader that refuses a file must leave it alone, so any
// other text afterwards shows that it was written to.
const QString nameBefore = QString::fromUtf8("Nom d'avant, é");
// Has to match the warning of ImportCardImage letter for letter: checkImport compares the whole
// list of warnings with this one sentence.
const QString sizeWarning = QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.");

// The pictures every read and import starts from: all ten slots filled, so
// that any change to a slot shows.
const TCardImages &filledImages()
{
    // Built once and then used both as the starting value and as the reference to compare with.
    // Seeds 40 to 49 give ten different hues: slot 3 has seed 43 and hue 43 * 37 % 360 = 151, so
    // pictures that swap slots show as well.
    static const TCardImages images = fixtures::distinctCardImages(40);
    return images;
}

// What the extension's outputs hold before a read, so that a change shows.
TCardSetExtras extrasBefore()
{
    // One word is set because empty extras could not reveal a reader that clears its output before
    // it fails.
    TCardSetExtras extras;
    extras.Words[4] = QStringLiteral("Mot d'avant");
    return extras;
}
const QStringList droppedBefore = {QStringLiteral("rien d'avant")};

// The outputs of one call together with its result. The defaults are the state before the call; a
// call is handed only the fields it works on, and the others keep their starting values.
struct Outcome {
    QString kind;  // as Verdict::outcome
    QString message;
    QString name = nameBefore;
    TCardImages images = filledImages();
    QStringList warnings;
    TCardSetExtras extras = extrasBefore();
    QStringList dropped = droppedBefore;

    // Any kind other than the two return values counts as the name of an error; checkAllowed then
    // decides which names are acceptable.
    bool threw() const { return kind != QLatin1String("true") && kind != QLatin1String("false"); }
};

// Runs one call; the library's own errors become an outcome, anything else
// thrown travels on to the caller of the check.
template <typename Call>
Outcome run(Call call)
{
    // The call writes straight into `o`, and kind and message are added afterwards. Whatever a
    // failing call had already changed therefore stays visible to the checks.
    Outcome o;
    const outcomes::Outcome result = outcomes::of([&] { return call(o); });
    o.kind = result.kind;
    o.message = result.message;
    return o;
}

// -1 when every slot holds the same picture, else the first slot that differs.
int firstChangedSlot(const TCardImages &a, const TCardImages &b)
{
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        // Bytes and pixels are both compared, since two different streams can decode to the same
        // picture.
        if (a[s].encoded() != b[s].encoded() || a[s].image() != b[s].image())
            return s;
    }
    return -1;
}

// With the kind EReadError and the message "short", a call to readCardsSet is described as:
// readCardsSet gave EReadError (short).
QString describe(const QString &call, const Outcome &o)
{
    QString text = call + QStringLiteral(" gave ") + o.kind;
    if (!o.message.isEmpty())
        text += QStringLiteral(" (") + o.message + QLatin1Char(')');
    return text;
}

QString checkUntouchedImages(const QString &call, const Outcome &o)
{
    const int slot = firstChangedSlot(o.images, filledImages());
    return slot < 0 ? QString() : describe(call, o) + QStringLiteral(" but changed slot %1").arg(slot);
}

// Reading and importing never create or write a file.
QString checkAllowed(const QString &call, const Outcome &o)
{
    // Compared by name, so a new kind of error in the readers has to be added here, or each file
    // that raises it is reported as a fault.
    static const QStringList readingErrors = {"EFOpenError", "EReadError", "ERangeError", "EDecodeError"};
    if (o.threw() && !readingErrors.contains(o.kind))
        return describe(call, o) + QStringLiteral(", an error that reading cannot raise");
    if (o.threw() && o.message.isEmpty())
        return describe(call, o) + QStringLiteral(" with an empty message");
    return {};
}

// A set that was read in full must survive being written and read again
// unchanged: that is what the editor does with a set it opened. What it
// writes holds the pictures and nothing else.
QString checkRoundTrip(const Outcome &o)
{
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        // The slots were filled before the read, so an empty one was emptied by the reader itself.
        if (o.images[s].isEmpty())
            return QStringLiteral("readCardsSet gave true but left slot %1 empty").arg(s);
        if (!crafted::holdsOnlyPictureChunks(o.images[s].encoded()))
            return QStringLiteral("slot %1 would be written with chunks that are no part of its picture").arg(s);
    }
    // Writing and reading again happen outside run(). An exception from either is therefore not
    // recorded as an outcome but travels up to guarded() and becomes a fault.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeCardsSet(out, o.images, o.name, QStringLiteral("round trip"));
    QBuffer in;
    // A second buffer, because the first one stands at its end after writing; this one starts at
    // position 0.
    in.setData(out.data());
    in.open(QIODevice::ReadOnly);
    TCardImages again;
    QString name;
    if (!readCardsSet(in, again, name, QStringLiteral("round trip")))
        return QStringLiteral("a set read in full, written again, is no longer a card-set file");
    const int slot = firstChangedSlot(again, o.images);
    if (slot >= 0)
        return QStringLiteral("a set read in full, written and read again, differs in slot %1").arg(slot);
    if (name != o.name)
        return QStringLiteral("a name read as \"%1\" reads back as \"%2\"").arg(o.name, name);
    return {};
}

// Memory stays bounded by what a card needs: no picture beyond the entry
// limit, and slots whose entries name the same bytes hold one picture
// between them, not a copy each.
QString checkSharing(const QByteArray &file, const Outcome &o)
{
    // For each slot, the number of the last entry that names it, or -1 for none. If entries 1 and
    // 6 both name slot 2, lastEntry[2] is 6: the later entry decides what the slot holds, and the
    // earlier one is not compared.
    std::array<int, CARD_IMAGE_COUNT> lastEntry;
    lastEntry.fill(-1);
    // The entries lie in the trailer, the last CARDS_SET_TRAILER_SIZE bytes of the file, behind
    // its header and name field. The pointer is valid only if the file is at least that long,
    // which is why the caller runs this check only on files that the reader accepted.
    const auto entry = [&file](int e) {
        return decodeCardsSetEntry(file.constData() + file.size() - CARDS_SET_TRAILER_SIZE
                                   + CARDS_SET_HEADER_SIZE + CARDS_SET_NAME_FIELD_SIZE + e * CARDS_SET_ENTRY_SIZE);
    };
    // Going upwards lets later entries overwrite earlier ones. Index is used as a subscript, so
    // this too relies on an accepted file, whose entries name existing slots.
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        lastEntry[entry(e).Index] = e;
    for (int a = 0; a < CARD_IMAGE_COUNT; ++a) {
        if (o.images[a].encoded().size() > qsizetype(maxCardsSetEntrySize))
            return QStringLiteral("readCardsSet gave true with %1 bytes in slot %2").arg(o.images[a].encoded().size()).arg(a);
        // A slot that no entry names keeps the picture it held.
        for (int b = a + 1; b < CARD_IMAGE_COUNT && lastEntry[a] >= 0; ++b) {
            if (lastEntry[b] < 0)
                continue;
            const TCardsSetEntry ea = entry(lastEntry[a]);
            const TCardsSetEntry eb = entry(lastEntry[b]);
            // constBits() compares addresses, not pixels. Two separate decodings of the same bytes
            // would look alike but lie in different memory, and that is the copy this test is
            // meant to catch.
            if (ea.Offset == eb.Offset && ea.Size == eb.Size
                && (o.images[a].image().constBits() != o.images[b].image().constBits()
                    || o.images[a].encoded() != o.images[b].encoded()))
                return QStringLiteral("slots %1 and %2 come from the same bytes but hold two pictures").arg(a).arg(b);
        }
    }
    return {};
}

// A sharper version that a reader kept is one a writer takes, and decoding
// it gives the size asked or the error its callers fall back on.
QString checkSharpVersionsSound(const TCardSetExtras &extras)
{
    if (!extras.SecondSharp[0].isEmpty())
        return QStringLiteral("the extras give the back's second side a sharper version");
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (!extras.SecondSharp[slot].isEmpty() && !extras.hasSecondFace(slot))
            return QStringLiteral("the extras hold a sharper version of the missing second face of %1").arg(slot);
        // Both sides are examined in each slot; a side without a sharper version has nothing to
        // check and is skipped.
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            const TSharpPicture &sharp = extras.sharp(slot, side);
            if (sharp.isEmpty())
                continue;
            if (const QString fault = sharpPictureFault(sharp); !fault.isEmpty())
                return QStringLiteral("a sharper version kept with a fault: ") + fault;
            // Asks for a size other than the stored one, so that decoding has to scale, in the 5
            // to 8 shape of a card: a stored width of 200 gives 101 x 161, the height rounded
            // down. Adding 1 keeps the size from reaching zero, as a stored width of 1 gives 1 x
            // 1.
            const QSize asked(sharp.Size.width() / 2 + 1, (sharp.Size.width() / 2 + 1) * 8 / 5);
            // Only EDecodeError is accepted, and the loop then goes on with the next side. Any
            // other exception leaves this function and ends in guarded().
            try {
                const QImage image = decodeSharpPicture(sharp, asked);
                if (image.size() != asked || image.format() != QImage::Format_RGB32)
                    return QStringLiteral("a sharper version decoded at %1 x %2 gives %3 x %4")
                        .arg(asked.width())
                        .arg(asked.height())
                        .arg(image.width())
                        .arg(image.height());
            } catch (const EDecodeError &) {
            }
        }
    }
    return {};
}

// What a reader hands over from an extension is what a writer may write.
QString checkExtrasSound(const TCardSetExtras &extras)
{
    if (extras.hasSecondFace(0) || !extras.SecondWords[0].isEmpty())
        return QStringLiteral("the extras give the back a second face or its word");
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            // An empty word stands for no word and passes; only words that are present have to be
            // valid.
            const QString &word = extras.word(slot, side);
            if (!word.isEmpty() && !isValidCardWord(word))
                return QStringLiteral("the extras hold a word no writer takes: \"%1\"").arg(word);
        }
        if (!extras.SecondWords[slot].isEmpty() && !extras.hasSecondFace(slot))
            return QStringLiteral("the extras hold a word for the missing second face of %1").arg(slot);
        // What follows reads the second face's bytes, so slots without one stop here, after their
        // words have been checked.
        if (!extras.hasSecondFace(slot))
            continue;
        const QByteArray face = extras.SecondFaces[slot].encoded();
        if (face.size() > qsizetype(maxCardsSetEntrySize))
            return QStringLiteral("the second face of %1 holds %2 bytes").arg(slot).arg(face.size());
        if (!crafted::holdsOnlyPictureChunks(face))
            return QStringLiteral("the second face of %1 would be written with chunks that are no part of it").arg(slot);
    }
    return checkSharpVersionsSound(extras);
}

// The editor writes again what it read: the same set, extras and all, and
// then the same bytes each time.
QString checkExtendedRoundTrip(const Outcome &o)
{
    // Each call writes into a new buffer, so the results of two calls can be compared byte by
    // byte. The lambda returns the bytes by value, which matters because the buffer is gone when
    // it ends.
    const auto write = [](const TCardImages &images, const QString &name, const TCardSetExtras &extras) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writeCardsSet(out, images, name, extras, QStringLiteral("round trip"));
        return out.data();
    };
    const QByteArray bytes = write(o.images, o.name, o.extras);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TCardImages again;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    if (!readCardsSet(in, again, name, extras, dropped, QStringLiteral("round trip")))
        return QStringLiteral("a set read with its extension, written again, is no longer a card-set file");
    // The list was empty before this read, so a sentence in it means that the writer produced
    // something its own reader does not take.
    if (!dropped.isEmpty())
        return QStringLiteral("a set written from what was read drops: ") + dropped.join(QLatin1String(" | "));
    if (!(extras == o.extras))
        return QStringLiteral("a set's extras, written and read again, differ");
    if (firstChangedSlot(again, o.images) >= 0 || name != o.name)
        return QStringLiteral("a set written with its extras reads back with other pictures or name");
    // Writes what the second read gave, not what `o` holds. As the values were found equal above,
    // different bytes would mean that the writer's output depends on something else.
    if (write(again, name, extras) != bytes)
        return QStringLiteral("a set with extras, read and written unchanged, gives other bytes");
    return {};
}

// The extension's reader gives the classic set exactly as the classic
// reader does, whatever the extension holds.
QString checkExtensionReader(const Outcome &classic, const Outcome &o, const QString &origin)
{
    const QString call = QStringLiteral("readCardsSet with extras");
    if (QString v = checkAllowed(call, o); !v.isEmpty())
        return v;
    // The classic outcome is the reference. checkSetReader judges that one on its own, so being
    // equal to it is enough here for the name and the pictures.
    if (o.kind != classic.kind || o.name != classic.name || firstChangedSlot(o.images, classic.images) >= 0)
        return describe(call, o) + QStringLiteral(" but without extras ") + classic.kind
            + QStringLiteral(", or other pictures or name");
    // After a refusal or an error, the extras and the dropped list must still hold their starting
    // values, as nothing may be handed over from a set that was not read.
    if (o.kind != QLatin1String("true")) {
        if (!(o.extras == extrasBefore()) || o.dropped != droppedBefore)
            return describe(call, o) + QStringLiteral(" but changed the extras or the dropped list");
        return {};
    }
    // The starting entry does not begin this way either, so a reader that succeeds has to replace
    // the list; appending to it is reported as a fault. For hostile.zdk a sentence must begin with
    // "Dans « hostile.zdk », ".
    for (const QString &sentence : o.dropped) {
        if (!sentence.startsWith(QStringLiteral("Dans « %1 », ").arg(origin)) || !sentence.endsWith(u'.'))
            return QStringLiteral("a dropped sentence that does not name the file: ") + sentence;
    }
    if (QString v = checkExtrasSound(o.extras); !v.isEmpty())
        return v;
    return checkExtendedRoundTrip(o);
}

QString checkNameReader(const Outcome &o)
{
    const QString call = QStringLiteral("readCardsSetName");
    if (QString v = checkAllowed(call, o); !v.isEmpty())
        return v;
    // size() counts UTF-16 units, so a character outside the basic plane counts as two towards the
    // limit.
    if (o.kind == QLatin1String("true") && o.name.size() > CARDS_SET_NAME_MAX)
        return describe(call, o) + QStringLiteral(" with a name of %1 characters").arg(o.name.size());
    // Holds for errors as well as for refusals: this reader may set the name only when it
    // succeeds.
    if (o.kind != QLatin1String("true") && o.name != nameBefore)
        return describe(call, o) + QStringLiteral(" but changed the name");
    return {};
}

QString checkSetReader(const Outcome &o)
{
    const QString call = QStringLiteral("readCardsSet");
    if (QString v = checkAllowed(call, o); !v.isEmpty())
        return v;
    if (o.kind == QLatin1String("true")) {
        if (o.name.size() > CARDS_SET_NAME_MAX)
            return describe(call, o) + QStringLiteral(" with a name of %1 characters").arg(o.name.size());
        return checkRoundTrip(o);
    }
    // Only a refusal must keep the old name. After an error the name may be new, because the set
    // reader can take it before it fails on the pictures; checkAgreement even requires that when
    // the name reader succeeds.
    if (o.kind == QLatin1String("false") && o.name != nameBefore)
        return describe(call, o) + QStringLiteral(" but changed the name");
    // The pictures are all or nothing: neither a refusal nor an error may leave some slots
    // replaced.
    return checkUntouchedImages(call, o);
}

// The name reader does the first steps of the set reader, so both must see
// the same file: the same refusal, the same error, the same name.
QString checkAgreement(const Outcome &nameOnly, const Outcome &full)
{
    // Where the name reader succeeds, the set reader may still fail further on, so an error agrees
    // as long as the same name was read; a refusal does not. Otherwise both kinds must be equal.
    // For example, "true" agrees with EDecodeError, but EReadError does not agree with "true".
    const bool agree = nameOnly.kind == QLatin1String("true")
        ? !full.kind.isEmpty() && full.kind != QLatin1String("false") && full.name == nameOnly.name
        : full.kind == nameOnly.kind;
    if (agree)
        return {};
    return describe(QStringLiteral("readCardsSetName"), nameOnly) + QStringLiteral(" (name \"")
        + nameOnly.name + QStringLiteral("\") but ") + describe(QStringLiteral("readCardsSet"), full)
        + QStringLiteral(" (name \"") + full.name + QStringLiteral("\")");
}

// Compares the whole record, including the fields that a call was not given; those are equal
// because both records start from the same defaults. That lets one function serve all three ways
// of reading.
QString checkSameOutcome(const QString &call, const Outcome &viaFile, const Outcome &viaBuffer)
{
    // The file's sentences name the file's path, the buffer's its origin.
    if (viaFile.kind == viaBuffer.kind && viaFile.name == viaBuffer.name
        && firstChangedSlot(viaFile.images, viaBuffer.images) < 0 && viaFile.extras == viaBuffer.extras
        && viaFile.dropped.size() == viaBuffer.dropped.size())
        return {};
    return describe(call, viaFile) + QStringLiteral(" but over a buffer ") + viaBuffer.kind;
}

// Ends the test run on failure, because a file cut short would be judged in place of the bytes
// that were asked for. The file is closed on return, before the library opens the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

Verdict checkCardsSetFileUnguarded(const QByteArray &file, const QString &folder)
{
    const QString origin = QStringLiteral("hostile.zdk");
    // Makes a call for run() out of a reader. Every call gets its own buffer at position 0, so no
    // read depends on where another one stopped.
    const auto overBuffer = [&](auto read) {
        return [&file, read](Outcome &o) {
            QBuffer buffer;
            buffer.setData(file);
            buffer.open(QIODevice::ReadOnly);
            return read(buffer, o);
        };
    };
    const Outcome nameOnly = run(overBuffer([&](QBuffer &b, Outcome &o) {
        return readCardsSetName(b, o.name, origin);
    }));
    const Outcome full = run(overBuffer([&](QBuffer &b, Outcome &o) {
        return readCardsSet(b, o.images, o.name, origin);
    }));
    const Outcome extended = run(overBuffer([&](QBuffer &b, Outcome &o) {
        return readCardsSet(b, o.images, o.name, o.extras, o.dropped, origin);
    }));

    Verdict verdict{{}, full.kind};
    const QString sharing = full.kind == QLatin1String("true") ? checkSharing(file, full) : QString();
    // The list is complete before the loop starts, so these checks all run even if the first finds
    // a fault; their order decides which fault is reported.
    for (const QString &v : {checkNameReader(nameOnly), checkSetReader(full), checkAgreement(nameOnly, full), sharing,
                             checkExtensionReader(full, extended, origin)}) {
        if (!v.isEmpty())
            return {v, full.kind};
    }
    if (folder.isEmpty())
        return verdict;

    const QString path = QDir(folder).filePath(origin);
    writeFile(path, file);
    const Outcome nameFromFile = run([&](Outcome &o) { return ReadCardsSetName(path, o.name); });
    const Outcome setFromFile = run([&](Outcome &o) { return LoadCardsSet(path, o.images, o.name); });
    const Outcome extendedFromFile = run([&](Outcome &o) {
        return LoadCardsSet(path, o.images, o.name, o.extras, o.dropped);
    });
    // Removed before the results are compared, so that returning early with a fault leaves no file
    // behind.
    QFile::remove(path);
    for (const QString &v : {checkSameOutcome(QStringLiteral("ReadCardsSetName"), nameFromFile, nameOnly),
                             checkSameOutcome(QStringLiteral("LoadCardsSet"), setFromFile, full),
                             checkSameOutcome(QStringLiteral("LoadCardsSet with extras"), extendedFromFile, extended)}) {
        if (!v.isEmpty())
            return {v, full.kind};
    }
    return verdict;
}

QString checkImport(const QString &call, const Outcome &o, int slot, bool opaque)
{
    if (QString v = checkAllowed(call, o); !v.isEmpty())
        return v;
    // Returning false has one accepted meaning, a picture of the wrong dimensions: it needs
    // exactly that one warning. Success and errors must come without any.
    if (o.kind == QLatin1String("false")) {
        if (o.warnings != QStringList{sizeWarning})
            return describe(call, o) + QStringLiteral(" after the warnings ") + o.warnings.join(QLatin1String(" | "));
        return checkUntouchedImages(call, o);
    }
    if (!o.warnings.isEmpty())
        return describe(call, o) + QStringLiteral(" but also warned ") + o.warnings.join(QLatin1String(" | "));
    if (o.threw())
        return checkUntouchedImages(call, o);

    // From here on the import returned true, which only an existing slot allows. The test also
    // keeps the subscripts below within the array.
    if (slot < 0 || slot >= CARD_IMAGE_COUNT)
        return describe(call, o) + QStringLiteral(" for a slot that does not exist");
    // In a copy, the imported slot gets its old picture back; whatever still differs is then a
    // slot the import should have left alone.
    TCardImages others = o.images;
    others[slot] = filledImages()[slot];
    if (int changed = firstChangedSlot(others, filledImages()); changed >= 0)
        return describe(call, o) + QStringLiteral(" but also changed slot %1").arg(changed);
    const TPNGObject &picture = o.images[slot];
    if (picture.width() != cardWidth || picture.height() != cardHeight)
        return describe(call, o) + QStringLiteral(" with a picture of %1 x %2").arg(picture.width()).arg(picture.height());
    // hasAlphaChannel() looks at the image's format, not its pixels, so a picture without a single
    // transparent pixel is reported too if its format can hold alpha.
    if (opaque && picture.image().hasAlphaChannel())
        return describe(call, o) + QStringLiteral(" and brought transparency in");
    // A slot's stream is one complete PNG, ending with IEND, within the size
    // a picture may take.
    const QByteArray stream = picture.encoded();
    // The length must be given: the literal begins with zero bytes, so without it the array would
    // be empty, and every stream ends with an empty array.
    static const QByteArray iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    if (!stream.endsWith(iend))
        return describe(call, o) + QStringLiteral(" but its stream does not end with IEND");
    if (!crafted::holdsOnlyPictureChunks(stream))
        return describe(call, o) + QStringLiteral(" but its stream holds chunks that are no part of the picture");
    if (stream.size() > qsizetype(maxCardsSetEntrySize))
        return describe(call, o) + QStringLiteral(" with a stream of %1 bytes").arg(stream.size());
    // What the slot shows must be what a save writes.
    TPNGObject reloaded;
    reloaded.loadFromBytes(picture.encoded(), QStringLiteral("slot"));
    if (reloaded.image() != picture.image())
        return describe(call, o) + QStringLiteral(" but its encoded picture decodes to other pixels");
    return {};
}

Verdict checkPictureFileUnguarded(const QByteArray &file, const QString &extension, const QString &folder)
{
    // The extension has to bring its own dot, as in ".png". The folder must exist, since the
    // import is always made from a file and there is no way round it through a buffer.
    const QString path = QDir(folder).filePath(QStringLiteral("hostile") + extension);
    writeFile(path, file);
    // Each import begins with a fresh Outcome, so the second one sees nothing of what the first
    // did to the pictures or the warnings.
    const auto importInto = [&](int slot) {
        return run([&](Outcome &o) {
            return ImportCardImage(path, o.images, slot, [&o](const QString &text) { o.warnings << text; });
        });
    };
    const Outcome inRange = importInto(3);
    const Outcome outOfRange = importInto(CARD_IMAGE_COUNT);
    QFile::remove(path);

    const bool opaque = extension != QLatin1String(".png");
    const QString call = QStringLiteral("ImportCardImage of a \"%1\" file").arg(extension);
    for (const QString &v : {checkImport(call + QStringLiteral(" into slot 3"), inRange, 3, opaque),
                             checkImport(call + QStringLiteral(" into slot 10"), outOfRange, CARD_IMAGE_COUNT, opaque)}) {
        if (!v.isEmpty())
            return {v, inRange.kind};
    }
    // The size is judged before the slot number: a picture that slot 3
    // takes is refused only for slot 10's sake, anything else the same way.
    const QString expected = inRange.kind == QLatin1String("true") ? QStringLiteral("ERangeError") : inRange.kind;
    // A picture of the wrong size gives "false" for slot 3 and must give "false" for slot 10 as
    // well; ERangeError there would mean that the slot was judged first.
    if (outOfRange.kind != expected) {
        return {describe(call + QStringLiteral(" into slot 3"), inRange) + QStringLiteral(" but into slot 10 ")
                    + outOfRange.kind,
                inRange.kind};
    }
    return {{}, inRange.kind};
}

// Turns whatever a check throws into a verdict, so that one bad input does not end the run.
// Catching by reference lets typeid see the class that was really thrown; its name is spelled as
// the compiler spells it.
template <typename Check>
Verdict guarded(Check check)
{
    try {
        return check();
    } catch (const std::exception &error) {
        return {QStringLiteral("an exception of type %1 escaped: %2").arg(QString::fromLatin1(typeid(error).name()),
                                                                        QString::fromLocal8Bit(error.what())),
                QStringLiteral("exception")};
    } catch (...) {
        return {QStringLiteral("something that is not an exception class was thrown"), QStringLiteral("exception")};
    }
}

} // namespace

// An empty folder limits the check to reading over buffers; otherwise hostile.zdk is written there
// and removed again, so two checks must not share a folder at the same time.
Verdict checkCardsSetFile(const QByteArray &file, const QString &folder)
{
    return guarded([&] { return checkCardsSetFileUnguarded(file, folder); });
}

Verdict checkPictureFile(const QByteArray &file, const QString &extension, const QString &folder)
{
    return guarded([&] { return checkPictureFileUnguarded(file, extension, folder); });
}

} // namespace reliability
