#pragma once

#include "playerssettings.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace zelki {

// "Partie à plusieurs": how many play, and for each player a name and
// whether a person or the computer plays, the computer with its strength.
// It runs through the dialogs seam.
class PlayersDialog final : public QDialog {
    Q_OBJECT

public:
    PlayersDialog(const PlayersChoice &initial, QWidget *parent);

    // The players as set; an empty name reads as the row's own default.
    PlayersChoice choice() const;

    QSpinBox *countBox() const { return m_count; }
    QLineEdit *nameEdit(int row) const { return m_rows[std::size_t(row)].name; }
    QComboBox *kindBox(int row) const { return m_rows[std::size_t(row)].kind; }
    QComboBox *strengthBox(int row) const { return m_rows[std::size_t(row)].strength; }

private:
    struct Row {
        QGroupBox *box = nullptr;
        QLineEdit *name = nullptr;
        QComboBox *kind = nullptr;
        QComboBox *strength = nullptr;
    };

    void showRows(int count);
    void kindChanged(int row);
    // The name the dialog gives a row whose name nobody typed.
    QString givenName(int row, TPlayerKind kind) const;
    bool isGivenName(int row, const QString &name) const;

    QSpinBox *m_count = nullptr;
    std::array<Row, maxPlayers> m_rows;
};

} // namespace zelki
