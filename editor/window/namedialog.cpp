/*
 * Asks for the words of a card's one or two faces and keeps OK in step with what is typed. Each
 * box reports its changes to one check, which enables OK and fills the problem line together; the
 * accessors then give the trimmed text. The boxes are built before the problem label and the OK
 * button that the check writes to, so the constructor runs it once itself when both exist.
 */
#include "namedialog.h"

#include "cardfaces.h"
#include "dialogs.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace deckwright {

static constexpr int boxColumns = 30;

namespace {

bool acceptable(const QLineEdit *box)
{
    // Trimmed as word() and secondWord() do, so the check judges exactly what the caller gets.
    const QString word = box->text().trimmed();
    return word.isEmpty() || isValidCardWord(word);
}

} // namespace

CardNameDialog::CardNameDialog(int slot, bool hasSecondFace, const QString &word, const QString &secondWord,
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nommer la carte - %1").arg(cardSlotCaption(slot)));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Le mot d'une carte est ce qu'un lecteur d'écran dit d'elle : un mot ou "
                                            "quelques mots, %1 caractères au plus. Laissez la case vide pour "
                                            "aucun mot.")
                                 .arg(CARD_WORD_MAX),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    const QString caption = slot == 0 ? QStringLiteral("&Mot du dos :") : QStringLiteral("&Mot de la carte :");
    m_word = addWordBox(caption, faceCaption(slot, CardSide::First), word);
    m_word->setObjectName(QStringLiteral("word"));
    if (hasSecondFace) {
        m_secondWord = addWordBox(QStringLiteral("Mot de la &seconde face :"), faceCaption(slot, CardSide::Second),
                                  secondWord);
        m_secondWord->setObjectName(QStringLiteral("secondWord"));
    }

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setTextFormat(Qt::PlainText);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(Qt::darkRed));
    m_problem->setPalette(warning);
    layout->addWidget(m_problem);

    QDialogButtonBox *buttons = okCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // The window follows its contents' size, also when the problem text comes and goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    updateOk();
    m_word->setFocus();
    m_word->selectAll();
}

QLineEdit *CardNameDialog::addWordBox(const QString &caption, const QString &accessibleName, const QString &word)
{
    auto *label = new QLabel(caption, this);
    auto *box = new QLineEdit(word, this);
    // A longer starting word is cut here, before textChanged is connected and so before updateOk()
    // could run without its label and button.
    box->setMaxLength(CARD_WORD_MAX);
    box->setMinimumWidth(QFontMetrics(box->font()).averageCharWidth() * boxColumns);
    box->setAccessibleName(QStringLiteral("Mot de %1").arg(accessibleName));
    // The caption's & shortcut needs a buddy to move the focus to the box.
    label->setBuddy(box);
    connect(box, &QLineEdit::textChanged, this, &CardNameDialog::updateOk);
    layout()->addWidget(label);
    layout()->addWidget(box);
    return box;
}

void CardNameDialog::updateOk()
{
    // m_secondWord stays null for a card with one face.
    const bool fine = acceptable(m_word) && (!m_secondWord || acceptable(m_secondWord));
    m_problem->setText(fine ? QString()
                            : QStringLiteral("Un mot ne peut contenir ni tabulation ni autre caractère de commande."));
    m_ok->setEnabled(fine);
}

QString CardNameDialog::word() const
{
    return m_word->text().trimmed();
}

QString CardNameDialog::secondWord() const
{
    // Without a second box the answer is empty, the same as for a box left empty.
    return m_secondWord ? m_secondWord->text().trimmed() : QString();
}

} // namespace deckwright
