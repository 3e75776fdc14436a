#include "playersdialog.h"

#include "dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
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
    countRow->addRow(countLabel, m_count);

    auto *grid = new QGridLayout;
    for (int row = 0; row < maxPlayers; ++row) {
        const TPlayer &player = initial.Rows[std::size_t(row)];
        Row &r = m_rows[std::size_t(row)];
        const QString number = QString::number(row + 1);
        r.label = new QLabel(QStringLiteral("Joueur &%1 :").arg(number), this);
        r.name = new QLineEdit(player.Name, this);
        r.name->setMaxLength(maxNameLength);
        r.label->setBuddy(r.name);
        r.kind = new QComboBox(this);
        r.kind->addItems({kindCaption(TPlayerKind::Person), kindCaption(TPlayerKind::Computer)});
        r.kind->setCurrentIndex(player.Kind == TPlayerKind::Computer ? 1 : 0);
        r.kind->setAccessibleName(QStringLiteral("Joueur %1 : personne ou ordinateur").arg(number));
        r.strength = new QComboBox(this);
        r.strength->addItems({strengthCaption(TStrength::Easy), strengthCaption(TStrength::Medium),
                              strengthCaption(TStrength::Strong)});
        r.strength->setCurrentIndex(int(player.Strength));
        r.strength->setAccessibleName(QStringLiteral("Joueur %1 : force de l'ordinateur").arg(number));
        r.strength->setEnabled(player.Kind == TPlayerKind::Computer);
        grid->addWidget(r.label, row, 0);
        grid->addWidget(r.name, row, 1);
        grid->addWidget(r.kind, row, 2);
        grid->addWidget(r.strength, row, 3);
        connect(r.kind, &QComboBox::currentIndexChanged, this, [this, row] { kindChanged(row); });
    }
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(countRow);
    layout->addLayout(grid);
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
    for (int row = 0; row < maxPlayers; ++row) {
        const Row &r = m_rows[std::size_t(row)];
        for (QWidget *widget : {static_cast<QWidget *>(r.label), static_cast<QWidget *>(r.name),
                                static_cast<QWidget *>(r.kind), static_cast<QWidget *>(r.strength)})
            widget->setVisible(row < count);
    }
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
