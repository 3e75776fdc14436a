#include "cardwords.h"

#include "cardsetextras.h"

namespace zelki {

void CardWords::setFrom(const TCardSetExtras &extras)
{
    for (int value = 0; value < CARD_IMAGE_COUNT; ++value) {
        m_words[std::size_t(value)][0] = extras.word(value, CardSide::First);
        m_words[std::size_t(value)][1] = extras.word(value, CardSide::Second);
    }
}

QString CardWords::wordOf(const TBoardCell &cell) const
{
    return m_words.at(cell.CardValue).at(cell.Side);
}

QString CardWords::shown(const TBoardCell &cell) const
{
    const QString word = wordOf(cell);
    return word.isEmpty() ? QStringLiteral("carte %1").arg(cell.CardValue) : word;
}

QString CardWords::found(const TBoardCell &cell) const
{
    const QString own = shown(cell);
    // The partner shows the other side only where the set has one; its word
    // is said when it tells something this card's does not.
    const QString other = m_words.at(cell.CardValue).at(cell.Side == 0 ? 1 : 0);
    if (!other.isEmpty() && other != own)
        return QStringLiteral("%1, %2, trouvée").arg(own, other);
    return own + QStringLiteral(", trouvée");
}

} // namespace zelki
