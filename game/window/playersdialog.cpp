#include "playersdialog.h"

#include "dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelki {

namespace {

const QString computerName = QStringLiteral("Ordinateur");

TPlayerKind kindOf(const QComboBox *box)
{
    return box->currentIndex() == 1 ? TPlayerKind::Computer : TPlayerKind::Person;
}

} // namespace

PlayersDialog::PlayersDialog(const PlayersChoice &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Partie à plusieurs"));

    m_count = new QSpinBox(this);
    m_count->setRange(minPlayers, maxPlayers);
    m_count->setValue(initial.Count);
    auto *countLabel = new QLabel(QStringLiteral("&Nombre de joueurs :"), this);
    countLabel->setBuddy(m_count);
    auto *countRow = new QFormLayout;
    countRow->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    countRow->addRow(countLabel, m_count);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(countRow);
    // A box per player: a screen reader names the player and the field
    // wherever the keys land.
    for (int row = 0; row < maxPlayers; ++row) {
        const TPlayer &player = initial.Rows[std::size_t(row)];
        Row &r = m_rows[std::size_t(row)];
        r.box = new QGroupBox(QStringLiteral("Joueur &%1").arg(row + 1), this);
        r.name = new QLineEdit(player.Name, r.box);
        r.name->setMaxLength(maxNameLength);
        r.kind = new QComboBox(r.box);
        r.kind->addItems({kindCaption(TPlayerKind::Person), kindCaption(TPlayerKind::Computer)});
        r.kind->setCurrentIndex(player.Kind == TPlayerKind::Computer ? 1 : 0);
        r.strength = new QComboBox(r.box);
        r.strength->addItems({strengthCaption(TStrength::Easy), strengthCaption(TStrength::Medium),
                              strengthCaption(TStrength::Strong)});
        r.strength->setCurrentIndex(int(player.Strength));
        r.strength->setEnabled(player.Kind == TPlayerKind::Computer);
        auto *fields = new QHBoxLayout(r.box);
        // The name's label is its buddy. The lists' labels are not: Orca
        // reads a labelled Qt list as its label alone, without the choice in
        // it, so they say what they are in their descriptions instead.
        auto *nameLabel = new QLabel(QStringLiteral("Nom :"), r.box);
        nameLabel->setBuddy(r.name);
        fields->addWidget(nameLabel);
        fields->addWidget(r.name, 1);
        const QString number = QString::number(row + 1);
        fields->addWidget(new QLabel(QStringLiteral("Joué par :"), r.box));
        fields->addWidget(r.kind);
        r.kind->setAccessibleDescription(QStringLiteral("Joueur %1 : joué par une personne ou l'ordinateur").arg(number));
        fields->addWidget(new QLabel(QStringLiteral("Force :"), r.box));
        fields->addWidget(r.strength);
        r.strength->setAccessibleDescription(QStringLiteral("Joueur %1 : force de l'ordinateur").arg(number));
        layout->addWidget(r.box);
        connect(r.kind, &QComboBox::currentIndexChanged, this, [this, row] { kindChanged(row); });
    }
    layout->addWidget(okCancelButtons(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_count, &QSpinBox::valueChanged, this, &PlayersDialog::showRows);
    showRows(initial.Count);
    m_count->setFocus();
}

// Rows past the count are hidden rather than cleared, so that a player
// taken off and back on finds the row as it was.
void PlayersDialog::showRows(int count)
{
    for (int row = 0; row < maxPlayers; ++row)
        m_rows[std::size_t(row)].box->setVisible(row < count);
}

// A row whose name the dialog gave follows its kind: "Joueur 2" becomes
// "Ordinateur" when the computer takes the seat, and back. A typed name stays.
void PlayersDialog::kindChanged(int row)
{
    Row &r = m_rows[std::size_t(row)];
    const TPlayerKind kind = kindOf(r.kind);
    r.strength->setEnabled(kind == TPlayerKind::Computer);
    if (r.name->text().trimmed().isEmpty() || isGivenName(row, r.name->text().trimmed()))
        r.name->setText(givenName(row, kind));
}

QString PlayersDialog::givenName(int row, TPlayerKind kind) const
{
    if (kind == TPlayerKind::Person)
        return defaultPlayerName(row);
    // Two computers named alike could not be told apart when they play.
    for (int other = 0; other < maxPlayers; ++other) {
        if (other != row && m_rows[std::size_t(other)].name->text().trimmed() == computerName)
            return QStringLiteral("%1 %2").arg(computerName).arg(row + 1);
    }
    return computerName;
}

bool PlayersDialog::isGivenName(int row, const QString &name) const
{
    return name == defaultPlayerName(row) || name == computerName
        || name == QStringLiteral("%1 %2").arg(computerName).arg(row + 1);
}

PlayersChoice PlayersDialog::choice() const
{
    PlayersChoice choice;
    choice.Count = m_count->value();
    for (int row = 0; row < maxPlayers; ++row) {
        const Row &r = m_rows[std::size_t(row)];
        TPlayer &player = choice.Rows[std::size_t(row)];
        player.Kind = kindOf(r.kind);
        player.Strength = TStrength(r.strength->currentIndex());
        player.Name = r.name->text().simplified();
        if (player.Name.isEmpty())
            player.Name = givenName(row, player.Kind);
    }
    return choice;
}

} // namespace zelki
