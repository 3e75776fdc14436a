#include "dialogs.h"

#include "cardsetconstants.h"
#include "filedialoginsides.h"
#include "guard.h"
#include "imagereading.h"
#include "inputfile.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

static constexpr QSize roomyFileDialog{800, 460};
// How long a task runs before its progress is shown: shorter ones pass
// without a window flashing by.
static constexpr int blinkMilliseconds = 300;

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
    QGridLayout *layout = FileDialogInsides(dialog).layout();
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
                    picture.scaled(QSize(cardWidth, cardHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            },
            [](const QString &) {});
    });
}

// Qt's listing leaves out the files whose names are not UTF-8 (an old
// Latin-1 "café.jpg"), so the user is told, under the list, that they are
// there and how to reach them.
void addHiddenNamesNote(QFileDialog &dialog)
{
    QGridLayout *layout = FileDialogInsides(dialog).layout();
    if (!layout)
        return;
    auto *note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("hiddenNames"));
    note->setWordWrap(true);
    layout->addWidget(note, layout->rowCount(), 0, 1, layout->columnCount());
    const auto tell = [note](const QString &folder) {
        const int hidden = namesNotInUtf8(folder);
        note->setVisible(hidden > 0);
        note->setText(hidden == 1 ? QStringLiteral("Un fichier de ce dossier n'apparaît pas ici : son nom n'est pas "
                                                   "écrit en UTF-8. Renommez-le (par exemple avec « convmv -f latin1 "
                                                   "-t utf-8 --notest »), ou, pour une image, glissez-le sur une "
                                                   "case depuis le gestionnaire de fichiers.")
                                  : QStringLiteral("%1 fichiers de ce dossier n'apparaissent pas ici : leur nom n'est "
                                                   "pas écrit en UTF-8. Renommez-les (par exemple avec « convmv -f "
                                                   "latin1 -t utf-8 --notest »), ou, pour une image, glissez-la sur "
                                                   "une case depuis le gestionnaire de fichiers.")
                                        .arg(hidden));
    };
    QObject::connect(&dialog, &QFileDialog::directoryEntered, note, tell);
    tell(dialog.directory().absolutePath());
}

// Qt writes a file's size and date in the system's locale, whatever the
// default one says, and leaves "Folder" untranslated: the details are
// written again here in the default locale, which the programs make French.
// The other columns, and a file's type (the file-type database's own
// comment, which follows the default locale), stay Qt's.
class LocaleFileDetails final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case FileDialogInsides::sizeColumn:
            return files->isDir(file) ? QString() : locale.formattedDataSize(files->size(file));
        case FileDialogInsides::typeColumn:
            return files->isDir(file) ? QStringLiteral("Dossier") : QIdentityProxyModel::data(index, role);
        case FileDialogInsides::dateColumn:
            return locale.toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt sizes the detail columns and the places list for English; French words
// are longer ("Ordinateur", "691 octets", "Dernière modification") and came
// out cut. The columns follow their contents, the places list its names,
// and the dialog opens wide enough to show them side by side.
void fitTextsOfTheLanguage(QFileDialog &dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(roomyFileDialog));
    const FileDialogInsides insides(dialog);
    if (QTreeView *details = insides.details()) {
        QHeaderView *header = details->header();
        for (int column = FileDialogInsides::sizeColumn; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (QListView *places = insides.places()) {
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

QStringList QtDialogs::chooseFiles(QWidget *parent, FileDialogState &state)
{
    QFileDialog dialog(parent);
    prepareFileDialog(dialog, state);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QStringList files = dialog.selectedFiles();
    state.lastFile = files.constFirst();
    state.lastFilter = chosenNameFilter(dialog);
    return files;
}

QColor QtDialogs::chooseColour(QWidget *parent, const QColor &initial, const QString &title)
{
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

bool QtDialogs::runDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// Modal to its window, so that while the bar lets events through (its
// value is set from inside the task) no other command can start. Before the
// bar shows, and for windows its modality does not reach, the user's input
// is dropped while it lives: a click meant for a busy window is lost rather
// than run afterwards on a changed window. Qt's own way of holding input
// back (ExcludeUserInputEvents) would hold the bar's "Annuler" too, on X11
// until some other event comes.
class ProgressBox final : public QObject, public Progress {
public:
    ProgressBox(QWidget *parent, const QString &label)
        : m_box(label, QStringLiteral("Annuler"), 0, 0, parent)
    {
        m_box.setWindowTitle(QGuiApplication::applicationDisplayName());
        m_box.setWindowModality(Qt::WindowModal);
        m_box.setMinimumDuration(blinkMilliseconds);
        m_box.setAutoClose(false);
        m_box.setAutoReset(false);
        qApp->installEventFilter(this);
    }

    bool advance(int done, int total) override
    {
        if (m_box.maximum() != total)
            m_box.setMaximum(total);
        m_box.setValue(done);
        return !m_box.wasCanceled();
    }

    bool poll() override
    {
        QCoreApplication::processEvents();
        return !m_box.wasCanceled();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && widget->window() != &m_box && isUserInput(event->type());
    }

private:
    static bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    QProgressDialog m_box;
};

} // namespace

std::unique_ptr<Progress> QtDialogs::progress(QWidget *parent, const QString &label)
{
    return std::make_unique<ProgressBox>(parent, label);
}

QStringList Dialogs::chooseFiles(QWidget *, FileDialogState &)
{
    return {};
}

QColor Dialogs::chooseColour(QWidget *, const QColor &, const QString &)
{
    return {};
}

bool Dialogs::runDialog(QDialog &)
{
    return false;
}

bool Progress::poll()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

std::unique_ptr<Progress> Dialogs::progress(QWidget *, const QString &)
{
    struct Unseen final : Progress {
        bool advance(int, int) override { return true; }
    };
    return std::make_unique<Unseen>();
}

QString chosenNameFilter(const QFileDialog &dialog)
{
    // With the patterns hidden, Qt 6.4 answers with the caption alone; the
    // captions differ, so it leads back to one entry.
    const QString chosen = dialog.selectedNameFilter();
    for (const QString &filter : dialog.nameFilters()) {
        if (filter == chosen || filter.section(QStringLiteral(" ("), 0, -2) == chosen)
            return filter;
    }
    return chosen;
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
    dialog.setProxyModel(new LocaleFileDetails(&dialog));
    dialog.setNameFilter(state.filter);
    if (!state.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(state.defaultSuffix);
    if (!state.lastFilter.isEmpty())
        dialog.selectNameFilter(state.lastFilter);
    if (!state.lastFile.isEmpty()) {
        dialog.setDirectory(QFileInfo(state.lastFile).absolutePath());
        dialog.selectFile(QFileInfo(state.lastFile).fileName());
    } else {
        if (!state.startFolder.isEmpty())
            dialog.setDirectory(state.startFolder);
        if (!state.startName.isEmpty())
            dialog.selectFile(state.startName);
    }
    if (state.picturePreview)
        addPicturePreview(dialog);
    addHiddenNamesNote(dialog);
    fitTextsOfTheLanguage(dialog);
}

QString qtFilterFromPairs(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // Qt shows an entry without its last parentheses, so a caption that
        // names its own patterns ("Fichier image JPEG (*.jpg)") is shown
        // whole and each entry is told apart.
        entries << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

QDialogButtonBox *okCancelButtons(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
