#include "printpreviewinsides.h"

#include <QBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace deckwright {

QPrintPreviewWidget *previewPagesOf(QPrintPreviewDialog &dialog)
{
    return dialog.findChild<QPrintPreviewWidget *>();
}

// The dialog is a column holding the pages, within a main window of their
// own that carries the toolbar.
bool addBeneathPreview(QPrintPreviewDialog &dialog, QWidget *widget)
{
    auto *column = qobject_cast<QVBoxLayout *>(dialog.layout());
    const QWidget *pages = previewPagesOf(dialog);
    if (!column || !pages || column->count() != 1)
        return false;
    const QWidget *holder = column->itemAt(0)->widget();
    if (!holder || (holder != pages && !holder->isAncestorOf(pages)))
        return false;
    column->addWidget(widget);
    return true;
}

} // namespace deckwright
