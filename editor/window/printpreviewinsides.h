#pragma once

class QPrintPreviewDialog;
class QPrintPreviewWidget;
class QWidget;

namespace deckwright {

// Qt's print preview dialog has no room for a program's own choices, and no
// call that draws its pages again when they change. These two reach inside
// it, here alone; the tests fail loudly when Qt moves what they reach.

// The widget that shows the pages; nullptr when Qt has moved it.
QPrintPreviewWidget *previewPagesOf(QPrintPreviewDialog &dialog);

// Puts `widget` beneath the pages, across the dialog. False, and `widget`
// left where it was, when the dialog is not laid out as a column any more.
bool addBeneathPreview(QPrintPreviewDialog &dialog, QWidget *widget);

} // namespace deckwright
