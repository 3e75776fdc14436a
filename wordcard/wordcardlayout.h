#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <vector>

// Where the text of a word card goes. Everything is measured in card units,
// the pixels of the 100 x 160 card; a card drawn at any other size is the
// same layout scaled, so a printed card is the screen's one, only sharper.
//
// The text is a word or a short text of up to three lines ('\n' between
// them). Each line is wrapped at word boundaries to the card's width, in
// the largest font that fits, never smaller than wordCardMinPixelSize. Only
// when no size keeps every word whole is a word cut, where it must, in the
// layout of the fewest lines. A text that does not fit at the smallest size
// is refused, as is one with a character no font of the system can draw.

inline constexpr int wordCardMaxLines = 3;
// The font's pixel size (its em) on the 100 x 160 card: below 14 a child
// cannot read it at arm's length; above 60 a single letter would touch the
// card's edges.
inline constexpr int wordCardMinPixelSize = 14;
inline constexpr int wordCardMaxPixelSize = 60;
// The ink keeps this far from every edge of the card.
inline constexpr qreal wordCardMargin = 6;

enum class WordCardProblem {
    None,
    Empty,            // nothing but spaces
    EmptyLine,        // a blank line between two lines of text
    TooManyLines,     // more than wordCardMaxLines
    TooLong,          // its word longer than CARD_WORD_MAX
    ControlCharacter, // a control character other than the line breaks
    MissingGlyph,     // a character no font of the system can draw
    DoesNotFit,       // wider or taller than the card at the smallest size
};

// The French sentence that tells the user why a text cannot make a card,
// empty for WordCardProblem::None.
QString wordCardProblemText(WordCardProblem problem);

struct WordCardLine {
    QString text;   // the line as shown, without the spaces at its ends
    QRectF inkRect; // what its glyphs cover on the card
};

struct WordCardLayout {
    WordCardProblem problem = WordCardProblem::None;
    int pixelSize = 0;              // the font's em on the 100 x 160 card
    bool brokenInsideWord = false;  // a word was too wide for any size
    std::vector<WordCardLine> lines;
    QPainterPath glyphs;            // every glyph's outline on the card

    bool isValid() const { return problem == WordCardProblem::None; }
    // The ink of all the lines together.
    QRectF inkRect() const;
};

// The layout of `text`, or the reason it has none (then `lines` is empty).
// Needs a QGuiApplication, for the fonts.
WordCardLayout layoutWordCard(const QString &text);

// The card's word that a text stands for: its lines joined by one space.
// A text that makes a card gives a word that isValidCardWord() takes.
QString wordForCardText(const QString &text);

// The lines of a text once its ends are trimmed: what the layout wraps.
QStringList cardTextLines(const QString &text);
