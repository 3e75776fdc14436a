/*
 * Builds the French sentences for a game together from its state alone, keeping nothing between
 * calls. togetherStatus picks turnText while Winners is empty and winnersText once it is filled,
 * then adds the line from scoresText.
 */
#include "togethertexts.h"

#include <QStringList>

namespace zelki {

namespace {

// "Léa", "Léa et Tom", "Léa, Tom et Zoé".
QString namesList(const QStringList &names)
{
    // value(0) gives an empty string on an empty list, where indexing would be out of range.
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + names.last();
}

} // namespace

QString scoresText(const TTogetherState &state)
{
    QStringList scores;
    for (const TPlayer &player : state.Players)
        // In one pass: a name may hold a "%2" of its own.
        scores << QStringLiteral("%1 : %2").arg(player.Name, QString::number(player.Score));
    return scores.join(QStringLiteral(", "));
}

QString turnText(const TTogetherState &state)
{
    // Needs a player at CurrentPlayer, as at() throws otherwise; togetherStatus turns an empty
    // table away before calling.
    return QStringLiteral("À %1 de jouer").arg(state.Players.at(state.CurrentPlayer).Name);
}

QString winnersText(const TTogetherState &state)
{
    QStringList names;
    for (int winner : state.Winners)
        names << state.Players.at(winner).Name;
    if (names.size() == 1)
        return QStringLiteral("%1 gagne").arg(names.first());
    return QStringLiteral("Égalité : %1 gagnent").arg(namesList(names));
}

QString togetherStatus(const TTogetherState &state)
{
    if (state.Players.empty())
        return {};
    const QString first = state.Winners.empty() ? turnText(state) : winnersText(state);
    return first + QStringLiteral(". ") + scoresText(state);
}

} // namespace zelki
