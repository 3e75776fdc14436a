#pragma once

#include "wordcardlayout.h"
#include "zdkapi.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>

// A card made from a word or a short text: the text in one colour on a
// plain background, laid out as wordcardlayout.h says. The picture is an
// ordinary card picture, so it serves as a face, a second face or a back,
// and a reader that knows nothing of words shows it all the same.

enum class WordCardStyle {
    EncreSurBlanc,
    BleuSurCreme,
    RougeSurBlanc,
    VertSurJaune,
    CraieSurArdoise,
};

inline constexpr std::array<WordCardStyle, 5> wordCardStyles{
    WordCardStyle::EncreSurBlanc, WordCardStyle::BleuSurCreme, WordCardStyle::RougeSurBlanc,
    WordCardStyle::VertSurJaune, WordCardStyle::CraieSurArdoise,
};

// The style's name as the editor lists it: "Encre sur blanc", ...
QString wordCardStyleName(WordCardStyle style);
QColor wordCardInk(WordCardStyle style);
QColor wordCardBackground(WordCardStyle style);

// The card of `text` at `size`, RGB32: the 100 x 160 layout scaled by the
// smaller of the two ratios and centred, the background filling the whole
// picture. Throws ERangeError with wordCardProblemText() for a text that
// cannot make a card.
QImage renderWordCard(const QString &text, WordCardStyle style,
                      QSize size = QSize(cardWidth, cardHeight));
// The same for a layout already made (it must be valid).
QImage renderWordCard(const WordCardLayout &layout, WordCardStyle style,
                      QSize size = QSize(cardWidth, cardHeight));
