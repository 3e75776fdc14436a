#pragma once

// Whether a BMP or JPEG file holds all of the picture its header announces.
// Qt's readers make up what a truncated file lacks (whatever a fresh BMP
// held, grey JPEG rows), so the structure is walked before they see it.
// These only answer; each caller names the file and the fault itself.

#include <QByteArray>

enum class BmpCoverage {
    Whole,         // also for a header that Qt's reader refuses itself
    RowsMissing,   // the file ends before the last row of an uncompressed picture
    RunsLeaveGaps, // the run-length codes leave pixels unwritten
};
BmpCoverage bmpCoverage(const QByteArray &bytes);

// A JPEG runs from its start marker through its segments and scans to the
// end marker (EOI); bytes after EOI are no part of it. The walk stops at
// the first fault, so that it stays one pass over the bytes.
struct JpegWalk {
    enum class Outcome {
        Whole,
        NotJpeg,          // no start marker
        EndsEarly,        // the bytes end before EOI
        TooManySegments,  // more than maxJpegMetadataSegments of APPn and COM
        MetadataTooLarge, // their data passes maxJpegMetadataBytes
    };
    Outcome outcome = Outcome::NotJpeg;
    int scans = 0;             // start-of-scan markers on the way
    qint64 profileBytes = 0;   // the colour profile's data in its APP2 segments
};
JpegWalk walkJpeg(const QByteArray &bytes);
