/*
 * Carries the choice of players between runs through QSettings and turns it into the list a game
 * starts from. Reading starts from defaultPlayers and replaces a field when its stored value
 * passes a check, so a bad entry costs that field and not the rest. Writing and reading share the
 * keys and the word functions above them; a changed key or word makes older settings read as
 * defaults.
 */
#include "playerssettings.h"

#include <QSettings>
#include <algorithm>

namespace zelki {

namespace {

const QString group = QStringLiteral("partieAPlusieurs");
const QString countKey = QStringLiteral("nombre");
const QString rowsKey = QStringLiteral("joueurs");
const QString nameKey = QStringLiteral("nom");
const QString kindKey = QStringLiteral("genre");
const QString strengthKey = QStringLiteral("force");

// Stored by word rather than by number, so that a reordered enum cannot
// turn a remembered computer into a person.
QString kindWord(TPlayerKind kind)
{
    return kind == TPlayerKind::Computer ? QStringLiteral("ordinateur") : QStringLiteral("personne");
}

QString strengthWord(TStrength strength)
{
    switch (strength) {
    case TStrength::Easy:
        return QStringLiteral("facile");
    case TStrength::Medium:
        return QStringLiteral("moyen");
    // Strong leaves the switch for the return below it, which also gives a value outside the enum
    // a word.
    case TStrength::Strong:
        break;
    }
    return QStringLiteral("fort");
}

} // namespace

QString defaultPlayerName(int row)
{
    return QStringLiteral("Joueur %1").arg(row + 1);
}

PlayersChoice defaultPlayers()
{
    PlayersChoice choice;
    for (int row = 0; row < maxPlayers; ++row)
        choice.Rows[std::size_t(row)].Name = defaultPlayerName(row);
    return choice;
}

std::vector<TPlayer> playersOf(const PlayersChoice &choice)
{
    // Count is used unchecked as an offset into Rows, so it must lie between 0 and maxPlayers.
    std::vector<TPlayer> players(choice.Rows.begin(), choice.Rows.begin() + choice.Count);
    for (TPlayer &player : players)
        player.Score = 0;
    return players;
}

PlayersChoice readPlayers(QSettings &settings)
{
    PlayersChoice choice = defaultPlayers();
    settings.beginGroup(group);
    bool isNumber = false;
    // A missing entry or text that is no number clears isNumber, and the default Count stays.
    const int count = settings.value(countKey).toInt(&isNumber);
    if (isNumber && count >= minPlayers && count <= maxPlayers)
        choice.Count = count;
    // A missing array gives 0 and the loop is skipped; a stored size above maxPlayers is cut so
    // that the index stays inside Rows.
    const int stored = std::min(settings.beginReadArray(rowsKey), maxPlayers);
    for (int row = 0; row < stored; ++row) {
        settings.setArrayIndex(row);
        TPlayer &player = choice.Rows[std::size_t(row)];
        // The cut can fall just after a space, hence the second trim: 19 letters, a space and
        // another word are cut to 20 characters, then lose the final space and keep 19.
        const QString name = settings.value(nameKey).toString().simplified().left(maxNameLength).trimmed();
        if (!name.isEmpty())
            player.Name = name;
        const QString kind = settings.value(kindKey).toString();
        if (kind == kindWord(TPlayerKind::Computer))
            player.Kind = TPlayerKind::Computer;
        const QString strength = settings.value(strengthKey).toString();
        // Comparing with strengthWord keeps the spelling in one place; an unknown word matches
        // none of the three and leaves the default.
        for (TStrength s : {TStrength::Easy, TStrength::Medium, TStrength::Strong}) {
            if (strength == strengthWord(s))
                player.Strength = s;
        }
    }
    settings.endArray();
    settings.endGroup();
    return choice;
}

void writePlayers(QSettings &settings, const PlayersChoice &choice)
{
    settings.beginGroup(group);
    settings.setValue(countKey, choice.Count);
    // All the rows are written, also those past Count, so that a player left out of this game
    // finds the same name again.
    settings.beginWriteArray(rowsKey, maxPlayers);
    for (int row = 0; row < maxPlayers; ++row) {
        const TPlayer &player = choice.Rows[std::size_t(row)];
        settings.setArrayIndex(row);
        settings.setValue(nameKey, player.Name);
        settings.setValue(kindKey, kindWord(player.Kind));
        settings.setValue(strengthKey, strengthWord(player.Strength));
    }
    settings.endArray();
    settings.endGroup();
}

} // namespace zelki
