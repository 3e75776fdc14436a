#pragma once

#include "zdkapi.h"

#include <QImage>
#include <QString>
#include <functional>

// How the import tells the user of a refusal; the editor shows a modal
// warning box, tests record the text.
using WarningSink = std::function<void(const QString &text)>;

// Puts one picture file (".bmp", ".jpg", ".jpeg" or ".png", by extension,
// in any case) of exactly 100 x 160 pixels into Images[slot]. A wrong
// extension or size is refused through `warn` and gives false with the
// slot untouched. Throws EFOpenError, EDecodeError, and ERangeError when
// slot is outside 0 to 9.
bool ImportCardImage(const QString &fileName, TCardImages &Images, int slot,
                     const WarningSink &warn);

// Rebuild the PNG picture from a decoded bitmap or JPEG picture, without
// transparency.
void BitmapToPNG(const QImage &bitmap, TPNGObject &png);
void JPEGToPNG(const QImage &jpeg, TPNGObject &png);
