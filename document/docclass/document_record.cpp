// The document's record: attaching it, a new document's record and its name, the release.
#include "document/commands/pending_paste.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/ui/wait_cursor.h"
#include "foundation/units.h"
#include "raster/cache/tile_cache.h"
#include "raster/screen/display_context.h"

namespace {

// The screen's resolution in dots per 1000 m, as records keep them.
int32_t ScreenResolution(bool horizontal) {
  DisplayContext* display = ImgDisplayCreate();
  const int32_t dpi = display ? (horizontal ? display->pixelsPerInchX : display->pixelsPerInchY)
                              : 96;
  ImgDisplayFree(display);
  return (int32_t)(dpi * 1000.0 / 0.0254);
}

}  // namespace

void CImageDocument::AttachRecord(DocRecord* newRecord) {
  if (newRecord == nullptr) return;
  record = newRecord;
  record->document = this;
  if (record->xResolution == 0) record->xResolution = ScreenResolution(true);
  if (record->yResolution == 0) record->yResolution = ScreenResolution(false);
}

BOOL CImageDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  const ShellHooks& shell = ShellHooksOf();
  DocRecord* pending = shell.pendingRecord();
  if (shell.newDocumentRunning() && pending == nullptr) return FALSE;
  if (pending == nullptr) return TRUE;
  AttachRecord(pending);
  // The grid starts one inch apart.
  origin[0] = UnitToInternal(UNIT_INCH, record->xResolution, 1.0);
  origin[1] = UnitToInternal(UNIT_INCH, record->yResolution, 1.0);
  if (record->fileName[0] == 0) DocMakeUntitledName(record->fileName);
  SetPathName(record->fileName, FALSE);
  return TRUE;
}

void CImageDocument::DeleteContents() {
  if (record) {
    ClearUndo(0);
    PendingPasteFree(&pendingPaste);
    if (record->document == this) record->document = nullptr;
    // Copies of the image may share tiles still to be read through this document's request.
    if (tileLoad.pendingTiles > 0) DocTileLoadKeepShared(record);
    DocFree(&record);
    // The swap files give back the room the closed image's tiles took.
    WaitCursorBegin();
    TileCacheTrim();
    WaitCursorEnd();
  }
  CDocument::DeleteContents();
}

void CImageDocument::SetTitle(const char* title) {
  if (record && record->fileName[0]) {
    char name[DOC_NAME_BYTES];
    DocGetFileTitle(record, name, sizeof name);
    CDocument::SetTitle(name);
    return;
  }
  CDocument::SetTitle(title);
}
