#include "dialogs.h"

#include "guard.h"
#include "imagereading.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

static constexpr QSize roomyFileDialog{800, 460};

namespace {

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
             const QString &details = {})
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box.setInformativeText(details);
    box.exec();
}

// A small picture beside the file list, so the user sees a card before
// choosing it. It is read as the import reads it, under the same limits, so
// that merely passing over a hostile file in the list costs no more than
// importing it would, and a FIFO named like a picture never blocks.
void addPicturePreview(QFileDialog &dialog)
{
    auto *layout = qobject_cast<QGridLayout *>(dialog.layout());
    if (!layout)
        return;
    auto *preview = new QLabel(&dialog);
    preview->setFixedSize(120, 180);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(preview, 0, layout->columnCount(), layout->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
        preview->clear();
        if (!pictureFormatForName(path))
            return;
        // A file that cannot be shown simply shows nothing: the import
        // reports why when the user chooses it.
        guardedReporting(
            [&] {
                const QImage picture = decodePictureFile(path);
                preview->setPixmap(QPixmap::fromImage(
                    picture.scaled(QSize(100, 160), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            },
            [](const QString &) {});
    });
}

// With the patterns hidden, Qt names a filter entry by its caption alone, and
// two entries of the picture dialog share "Fichier image JPEG": an entry is
// therefore found by its place in the list.
QComboBox *filterEntries(const QFileDialog &dialog)
{
    return dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}

void selectNameFilterEntry(QFileDialog &dialog, const QString &filter)
{
    const int index = int(dialog.nameFilters().indexOf(filter));
    QComboBox *entries = filterEntries(dialog);
    if (index < 0 || !entries)
        return;
    entries->setCurrentIndex(index);
    // What a user's choice emits, so that the dialog filters by that entry.
    emit entries->activated(index);
}

// Qt sizes the detail columns and the places list for English; French words
// are longer ("Ordinateur", "691 octets", "Dernière modification") and came
// out cut. The columns follow their contents, the places list its names,
// and the dialog opens wide enough to show them side by side.
void fitTextsOfTheLanguage(QFileDialog &dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(roomyFileDialog));
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"))) {
        const int width = places->sizeHintForColumn(0) + 2 * places->frameWidth()
            + places->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        places->setMinimumWidth(std::max(places->minimumWidth(), width));
    }
}

} // namespace

void QtDialogs::warning(QWidget *parent, const QString &text, const QString &details)
{
    showBox(parent, QMessageBox::Warning, QStringLiteral("Avertissement"), text, details);
}

void QtDialogs::information(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

bool QtDialogs::question(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text);
}

QString QtDialogs::chooseFile(QWidget *parent, FileDialogState &state)
{
    QFileDialog dialog(parent);
    prepareFileDialog(dialog, state);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    state.lastFile = dialog.selectedFiles().constFirst();
    state.lastFilter = chosenNameFilter(dialog);
    return state.lastFile;
}

QString chosenNameFilter(const QFileDialog &dialog)
{
    const QComboBox *entries = filterEntries(dialog);
    return entries ? dialog.nameFilters().value(entries->currentIndex()) : dialog.selectedNameFilter();
}

void prepareFileDialog(QFileDialog &dialog, const FileDialogState &state)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(state.mode == FileDialogState::Mode::Save ? QFileDialog::AcceptSave
                                                                   : QFileDialog::AcceptOpen);
    // Neither kind insists that the file exist: the caller reports a missing one.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(state.filter);
    if (!state.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(state.defaultSuffix);
    selectNameFilterEntry(dialog, state.lastFilter);
    if (!state.lastFile.isEmpty()) {
        dialog.setDirectory(QFileInfo(state.lastFile).absolutePath());
        dialog.selectFile(QFileInfo(state.lastFile).fileName());
    } else if (!state.startFolder.isEmpty()) {
        dialog.setDirectory(state.startFolder);
    }
    if (state.picturePreview)
        addPicturePreview(dialog);
    fitTextsOfTheLanguage(dialog);
}

QString qtFilterFromPairs(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // A name that already shows its patterns keeps them as written.
        if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('(')))
            entries << name;
        else
            entries << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}
