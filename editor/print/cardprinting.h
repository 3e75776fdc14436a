#pragma once

#include "printdeck.h"
#include "printlayout.h"

#include <QByteArray>
#include <QPageSize>

class QPageLayout;
class QPagedPaintDevice;

// A soft picture is enlarged smoothly once, to this many dots an inch at the
// card's size (591 × 945 for 5 × 8 cm), or the printer's own resolution if
// lower, rather than left to the printer: printers and PDF viewers enlarge a
// small picture by repeating its pixels, which prints them as blocks. More
// dots would add nothing that 100 × 160 pixels hold. Sharper pictures are
// drawn as they are and the printer scales them, so a PDF holds every pixel
// the set has.
inline constexpr int softPictureDpi = 300;

// The paper of a page layout, as it is printed (its orientation applied);
// the printer's unprintable band is its widest minimum margin, or the
// layout's own margins if wider.
PaperSheet paperSheetOf(const QPageLayout &layout);

// Draws the deck on `device` (a QPdfWriter, a QPrinter), on the paper its
// page layout gives, from its current page on: faces with their cut marks
// and the footer, and the backs' pages unless `options.facesOnly`.
// Throws ERangeError when not one card fits on the paper, before drawing
// anything; EWriteError when the device refuses to be painted on or to start
// a new page.
void printCards(QPagedPaintDevice &device, const PrintDeck &deck, const PrintOptions &options);

// The deck as a PDF document on `paper`, upright, titled with the set's name.
QByteArray cardsPdf(const PrintDeck &deck, const PrintOptions &options, const QPageSize &paper);

// Writes cardsPdf() to `fileName` as a set is saved (atomicfile.h), with its
// errors.
void exportCardsPdf(const QString &fileName, const PrintDeck &deck, const PrintOptions &options,
                    const QPageSize &paper);

// A4, or Letter where the user's locale measures in inches.
QPageSize defaultPaper();
