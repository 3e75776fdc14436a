#include "wordcardlayout.h"

#include "cardsetextras.h"
#include "zdkapi.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace {

// The text is shaped and wrapped once at this font size, large enough that
// Qt's rounding to 1/64 pixel is lost; a card size P is the same layout
// with lines referencePixelSize / P times as wide as the card's, scaled
// down. Unhinted and in design metrics, glyphs scale exactly, so the layout
// is the same at every size the card is drawn at.
constexpr int referencePixelSize = 256;

QFont cardFont()
{
    QFont font;
    // Liberation Sans is narrower than DejaVu Sans: "hippopotame" or
    // "réfrigérateur" fit on one line at the smallest size. Characters it
    // lacks (Arabic, CJK...) come from whatever font of the system
    // has them, through Qt's font fallback.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Hinted outlines differ from size to size; a card must not.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(referencePixelSize);
    return font;
}

bool isForbidden(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

WordCardProblem textProblem(const QString &text, const QStringList &lines)
{
    for (QChar c : text) {
        if (c != QLatin1Char('\n') && isForbidden(c))
            return WordCardProblem::ControlCharacter;
    }
    if (lines.isEmpty())
        return WordCardProblem::Empty;
    if (lines.size() > wordCardMaxLines)
        return WordCardProblem::TooManyLines;
    for (const QString &line : lines) {
        if (line.isEmpty())
            return WordCardProblem::EmptyLine;
    }
    const QString word = lines.join(QLatin1Char(' '));
    if (word.toUcs4().size() > CARD_WORD_MAX)
        return WordCardProblem::TooLong;
    // What else a card's word refuses, a half of a surrogate pair, is no
    // character at all.
    if (!isValidCardWord(word))
        return WordCardProblem::ControlCharacter;
    return WordCardProblem::None;
}

// One QTextLayout a paragraph, shaped once and wrapped again at each width
// tried. QTextLayout finds the break opportunities of every script, and
// with WrapAtWordBoundaryOrAnywhere cuts a word only when it stands alone
// on a line and is still too wide.
class Typesetter {
public:
    explicit Typesetter(const QStringList &paragraphs)
    {
        const QFont font = cardFont();
        for (const QString &paragraph : paragraphs) {
            m_layouts.push_back(std::make_unique<QTextLayout>(paragraph, font));
            m_layouts.back()->setCacheEnabled(true);
        }
    }

    // Wraps at card size `pixelSize` and says into how many lines, or 0
    // when a line is wider than the card, the ink taller or wider than the
    // room inside the margins, or the lines `lineLimit` or more.
    int wrap(int pixelSize, QTextOption::WrapMode mode, int lineLimit)
    {
        const qreal scale = qreal(referencePixelSize) / pixelSize; // per card unit
        const qreal width = (cardWidth - 2 * wordCardMargin) * scale;
        QTextOption option(Qt::AlignHCenter);
        option.setUseDesignMetrics(true);
        option.setWrapMode(mode);

        qreal y = 0;
        qreal firstHeight = 0;
        qreal lastHeight = 0;
        int lines = 0;
        for (const auto &layout : m_layouts) {
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLineWidth(width);
                line.setPosition(QPointF(0, y));
                y += line.height();
                lastHeight = line.height();
                if (lines == 0)
                    firstHeight = lastHeight;
                if (line.naturalTextWidth() > width || ++lines >= lineLimit) {
                    layout->endLayout();
                    return 0;
                }
            }
            layout->endLayout();
        }
        // Each line's ink meets its line, so the lines between the first and
        // the last are a height the ink spans at least.
        if (y - firstHeight - lastHeight > (cardHeight - 2 * wordCardMargin) * scale)
            return 0;
        QRectF ink;
        for (const auto &layout : m_layouts) {
            for (int i = 0; i < layout->lineCount(); ++i) {
                for (const QGlyphRun &run : layout->lineAt(i).glyphRuns()) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> indexes = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    for (qsizetype g = 0; g < indexes.size(); ++g)
                        ink |= glyph(font, indexes[g]).box.translated(positions[g]);
                }
            }
        }
        return fitsInside(QRectF(ink.topLeft() / scale, ink.size() / scale)) ? lines : 0;
    }

    // The lines of the last wrap(), their outlines in card units, the ink
    // centred on the card. Centred by the ink rather than the font's line
    // boxes: a word without capitals or descenders would otherwise sit off
    // the middle.
    WordCardLayout place(int pixelSize)
    {
        WordCardLayout result;
        result.pixelSize = pixelSize;
        result.glyphs.setFillRule(Qt::WindingFill);
        QTransform toCard;
        toCard.scale(qreal(pixelSize) / referencePixelSize, qreal(pixelSize) / referencePixelSize);
        for (const auto &layout : m_layouts) {
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                QPainterPath outline;
                outline.setFillRule(Qt::WindingFill);
                for (const QGlyphRun &run : line.glyphRuns()) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> indexes = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    for (qsizetype g = 0; g < indexes.size(); ++g) {
                        // Qt's fallback found no font for the character.
                        if (indexes[g] == 0)
                            result.problem = WordCardProblem::MissingGlyph;
                        outline.addPath(glyph(font, indexes[g]).outline.translated(positions[g]));
                    }
                }
                outline = toCard.map(outline);
                const QString shown = layout->text().mid(line.textStart(), line.textLength());
                result.lines.push_back({shown.trimmed(), outline.boundingRect()});
                result.glyphs.addPath(outline);
            }
        }
        const QPointF shift = QPointF(cardWidth / 2.0, cardHeight / 2.0) - result.inkRect().center();
        for (WordCardLine &line : result.lines)
            line.inkRect.translate(shift);
        result.glyphs.translate(shift);
        return result;
    }

    // Every size is the same reference font, so each glyph's outline is
    // asked of FreeType once. Qt reads an outline unscaled and the face
    // is then set back to its size, which runs the font's hinting program
    // again: once a glyph, not once a glyph and a size tried.
    struct Glyph {
        QPainterPath outline;
        QRectF box;
    };
    const Glyph &glyph(const QRawFont &font, quint32 index)
    {
        auto key = std::make_pair(font.familyName() + QLatin1Char('/') + font.styleName(), index);
        auto known = m_glyphs.find(key);
        if (known == m_glyphs.end()) {
            QPainterPath outline = font.pathForGlyph(index);
            const QRectF box = outline.boundingRect();
            known = m_glyphs.emplace(std::move(key), Glyph{std::move(outline), box}).first;
        }
        return known->second;
    }

    static bool fitsInside(const QRectF &ink)
    {
        return ink.width() <= cardWidth - 2 * wordCardMargin
            && ink.height() <= cardHeight - 2 * wordCardMargin;
    }

private:
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::map<std::pair<QString, quint32>, Glyph> m_glyphs;
};

} // namespace

QStringList cardTextLines(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList lines = trimmed.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QString wordForCardText(const QString &text)
{
    return cardTextLines(text).join(QLatin1Char(' '));
}

QRectF WordCardLayout::inkRect() const
{
    QRectF ink;
    for (const WordCardLine &line : lines)
        ink |= line.inkRect;
    return ink;
}

WordCardLayout layoutWordCard(const QString &text)
{
    const QStringList lines = cardTextLines(text);
    if (const WordCardProblem problem = textProblem(text, lines); problem != WordCardProblem::None) {
        WordCardLayout refused;
        refused.problem = problem;
        return refused;
    }

    Typesetter typesetter(lines);
    std::optional<WordCardLayout> best;
    for (const auto mode : {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere}) {
        for (int size = wordCardMaxPixelSize; size >= wordCardMinPixelSize; --size) {
            // A word cut in two reads better than one cut in four, even in
            // smaller letters: when words must be cut, the fewest lines,
            // then the largest size.
            const int lineLimit = best ? int(best->lines.size()) : std::numeric_limits<int>::max();
            if (typesetter.wrap(size, mode, lineLimit) == 0)
                continue;
            WordCardLayout layout = typesetter.place(size);
            if (!layout.isValid()) {
                WordCardLayout refused;
                refused.problem = layout.problem;
                return refused;
            }
            if (mode == QTextOption::WordWrap)
                return layout;
            layout.brokenInsideWord = true;
            best = std::move(layout);
        }
    }
    if (best)
        return *best;
    WordCardLayout refused;
    refused.problem = WordCardProblem::DoesNotFit;
    return refused;
}

QString wordCardProblemText(WordCardProblem problem)
{
    switch (problem) {
    case WordCardProblem::None:
        return {};
    case WordCardProblem::Empty:
        return QStringLiteral("Le texte de la carte est vide.");
    case WordCardProblem::EmptyLine:
        return QStringLiteral("Le texte de la carte a une ligne vide.");
    case WordCardProblem::TooManyLines:
        return QStringLiteral("Le texte de la carte a plus de %1 lignes.").arg(wordCardMaxLines);
    case WordCardProblem::TooLong:
        return QStringLiteral("Le texte de la carte a plus de %1 caractères.").arg(CARD_WORD_MAX);
    case WordCardProblem::ControlCharacter:
        return QStringLiteral("Le texte de la carte contient un caractère de contrôle.");
    case WordCardProblem::MissingGlyph:
        return QStringLiteral("Le texte de la carte contient un caractère qu'aucune police "
                              "du système ne sait dessiner.");
    case WordCardProblem::DoesNotFit:
        return QStringLiteral("Le texte ne tient pas sur la carte, même en petits caractères : "
                              "raccourcissez-le.");
    }
    return {};
}
