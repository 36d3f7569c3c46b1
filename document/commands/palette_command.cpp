/*
 * Runs a palette edit in which one owned pointer changes its meaning along the way. Until Do it
 * holds the colours to set; DocSetPalette then exchanges it for the palette the record had, and
 * BeginChange hands that one to the undo record. Whoever holds the pointer last frees it, so it is
 * set to null at each handover.
 */
#include "document/commands/palette_command.h"

#include <new>

#include "document/commands/swap_undo.h"
#include "document/commands/whole_image_command.h"
#include "document/dialogs/palette_dialog.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "raster/palettes/palette.h"

IMPLEMENT_DYNAMIC(CSetPaletteCommand, CCommand)

namespace {

constexpr DISPID AUTO_ID_BEGIN_PALETTE = 175;
constexpr DISPID AUTO_ID_SET_PALETTE = 316;
constexpr UINT STR_UNDO_PALETTE = 5184;

}  // namespace

CSetPaletteCommand::CSetPaletteCommand(CImageDocument* doc) : CCommand(doc) {}

CSetPaletteCommand::~CSetPaletteCommand() { PalFree(palette); }

bool CSetPaletteCommand::CanRun(CImageDocument* doc) {
  return CWholeImageCommand::CanRun(doc) && doc->record->originalColorMode == DOC_MODE_PALETTED &&
         doc->record->palette != nullptr;
}

bool CSetPaletteCommand::IsEnabled() { return CanRun(document); }

bool CSetPaletteCommand::AskParameters() {
  entryCount = 256;
  // A palette left by an earlier call is freed first, since the copy overwrites the pointer.
  PalFree(palette);
  palette = PalCopy(document->record->palette);
  if (!palette) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  if (RunPaletteDialog(&palette, entryCount, 0, document->record)) return true;
  // Cancelling must leave null, not a freed pointer: Commit tests it to fall back on the record's
  // palette, and Do to change nothing.
  PalFree(palette);
  palette = nullptr;
  return false;
}

void CSetPaletteCommand::Commit() {
  const PaletteRec* recorded = palette ? palette : document->record->palette;
  if (recorded) WholeImageRecordPalette(document, AUTO_ID_BEGIN_PALETTE, recorded);
  WholeImageRecord(document, AUTO_ID_SET_PALETTE, {});
  CCommand::Commit();
}

// Expects the exchange in Do to have happened already, because palette must be the replaced one
// here. When it fails before the undo record exists, palette still belongs to the command and Do
// frees it.
bool CSetPaletteCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow) CPaletteUndo(document, nullptr, STR_UNDO_PALETTE, palette);
  if (!undoRecord) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  palette = nullptr;  // the undo keeps it
  return PrepareUndo();
}

int CSetPaletteCommand::Do() {
  if (!palette) return 0;
  DocRecord* record = document->record;
  palette = DocSetPalette(record, palette);
  // Without undo the palette replaced is not kept.
  if (!BeginChange()) {
    PalFree(palette);
    palette = nullptr;
  }
  // Reached with or without undo: the new palette is already in the record, so the change stands
  // and counts as done.
  DocSetModified(record, 1);
  return 1;
}

void CSetPaletteCommand::Done(int value) {
  if (value && DocIsIdle(document->record)) ShowPaletteChanged(document);
  CCommand::Done(value);
}
