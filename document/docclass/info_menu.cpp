// File Histogram and File Information: the document's dialogs that only show it.
#include "document/commands/command.h"
#include "document/dialogs/doc_info_dialog.h"
#include "document/dialogs/histogram_dialog.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "framework/wnd/cmd_ui.h"

namespace {

// The colour modes whose levels the histogram counts.
bool CountsLevelsOf(int mode) {
  return mode == DOC_MODE_RGB || mode == DOC_MODE_GRAY || mode == DOC_MODE_PALETTED ||
         mode == DOC_MODE_CMYK || mode == DOC_MODE_LAB;
}

// The command and its menu item share this test, so the two agree. The null check of the record
// comes first because the count and the colour mode are read through it.
bool HistogramOffered(CImageDocument* doc) {
  return doc->record && DocCountEditable(doc->record) > 0 &&
         CountsLevelsOf(doc->record->colorMode) && CCommand::CanEditDocument(doc);
}

}  // namespace

// Tests again at the moment of running, so a command that arrives while the item's state is out of
// date does nothing.
void CImageDocument::OnFileHistogram() {
  if (HistogramOffered(this)) RunHistogramDialog(record, nullptr);
}

void CImageDocument::OnUpdateFileHistogram(CCmdUI* ui) { ui->Enable(HistogramOffered(this)); }

void CImageDocument::OnFileInformation() {
  // Neither the colour mode nor the editable count matters here, so the information can be offered
  // where the histogram is not.
  if (record && CCommand::CanEditDocument(this)) RunDocumentInfoDialog(record);
}

void CImageDocument::OnUpdateFileInformation(CCmdUI* ui) {
  ui->Enable(record && CCommand::CanEditDocument(this));
}
