#include "printpreviewinsides.h"

#include <QBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace deckwright {

QPrintPreviewWidget *previewPagesOf(QPrintPreviewDialog &dialog)
{
    return dialog.findChild<QPrintPreviewWidget *>();
}

bool addBeneathPreview(QPrintPreviewDialog &dialog, QWidget *widget)
{
    auto *column = qobject_cast<QVBoxLayout *>(dialog.layout());
    if (!column || column->indexOf(previewPagesOf(dialog)) < 0)
        return false;
    column->addWidget(widget);
    return true;
}

} // namespace deckwright
