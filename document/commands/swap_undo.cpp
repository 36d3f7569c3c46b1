/*
 * Each undo record here holds one side of an edit, and Restore exchanges it with the side the
 * document holds, so the same call serves undo and redo and the state argument is ignored. What
 * the document gives up becomes the kept side, ready for the next toggle. Kept records and
 * palettes belong to the undo record, whose destructor frees whichever side it holds then.
 */
#include "document/commands/swap_undo.h"

#include <utility>

#include "document/commands/apply_masked.h"
#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/edit_modes.h"
#include "document/object_node.h"
#include "raster/palettes/palette.h"

IMPLEMENT_DYNAMIC(CRecordUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CPaletteUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CResolutionUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CPutImageUndo, CUndoRecord)

void ShowPaletteChanged(CImageDocument* document) {
  // The screen palette is refreshed before the views are invalidated, so that a repaint finds the
  // new colours.
  DocRefreshScreenPalette(document->record);
  document->InvalidateViews(nullptr, 1);
  ShellHooksOf().notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
  ShellHooksOf().paletteChanged(document);
}

CRecordUndo::CRecordUndo(CImageDocument* doc, const char* text, UINT id, DocRecord* kept)
    : CUndoRecord(doc, text, id), record(kept) {}

CRecordUndo::~CRecordUndo() {
  // The back pointer is cleared first, so nothing that runs while the record is freed can reach
  // the document through it.
  if (record) record->document = nullptr;
  DocFree(&record);
}

bool CRecordUndo::Restore(int) {
  DocRecord* replaced = nullptr;
  // On a refusal the kept record stays in its field, still owned here.
  if (!document->ReplaceRecordKeepName(record, &replaced)) return false;
  record = replaced;
  DocRefreshScreenPalette(document->record);
  return true;
}

CPaletteUndo::CPaletteUndo(CImageDocument* doc, const char* text, UINT id, PaletteRec* kept)
    : CUndoRecord(doc, text, id), palette(kept) {}

CPaletteUndo::~CPaletteUndo() { PalFree(palette); }

bool CPaletteUndo::Restore(int) {
  // The palette handed back is the one the document used until now, and ownership passes with it.
  palette = DocSetPalette(document->record, palette);
  ShowPaletteChanged(document);
  return true;
}

CResolutionUndo::CResolutionUndo(CImageDocument* doc, const char* text, UINT id, int32_t x,
                                 int32_t y)
    : CUndoRecord(doc, text, id), xResolution(x), yResolution(y) {}

bool CResolutionUndo::Restore(int) {
  // With 300 kept and 72 in the document, one toggle leaves 72 kept and the next puts it back.
  std::swap(document->record->xResolution, xResolution);
  std::swap(document->record->yResolution, yResolution);
  return true;
}

CPutImageUndo::CPutImageUndo(CImageDocument* doc, const char* text, UINT id, DocRecord* work,
                             int linkedImages, const RectL& rect, int flags)
    : CUndoRecord(doc, text, id), workRecord(work), linked(linkedImages), area(rect),
      putFlags(flags) {}

CPutImageUndo::~CPutImageUndo() {
  // A palette the work record only borrows stays with its owner.
  if (workRecord && document->record && workRecord->palette == document->record->palette) {
    // Without this, DocFree would take the palette that the document's record still points to.
    DocSetPalette(workRecord, nullptr);
  }
  DocFree(&workRecord);
}

bool CPutImageUndo::Restore(int) {
  DocRecord* record = document->record;
  if (!workRecord) return false;
  if (putFlags & PUT_PALETTES) {
    DocSwapPalettes(record, workRecord);
    if (DocIsIdle(record)) ShowPaletteChanged(document);
  }
  int ok = 1;
  if (putFlags & PUT_PIXELS) {
    const int mode = DocGetEditMode(record);
    // The pixels go back in the edit mode they were kept in; the document's present mode returns
    // afterwards, even when the put failed.
    if (mode != savedEditMode) DocSetEditMode(record, savedEditMode);
    ObjectNode* work = workRecord->objects;
    ok = DocPutImage(record, {work->bitmap, work->nodeMask}, &area, 1, 1);
    if (mode != savedEditMode) DocSetEditMode(record, mode);
  }
  document->InvalidateViews(&area, 0);
  DocAddDirtyRect(record, &area);
  return ok != 0;
}
