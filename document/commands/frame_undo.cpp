#include "document/commands/frame_undo.h"

#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "raster/rect.h"

IMPLEMENT_DYNAMIC(CFrameUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CFrameGotoUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameInsertUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameDeleteUndo, CFrameUndo)
IMPLEMENT_DYNAMIC(CFrameMoveUndo, CFrameUndo)

void FrameAfterChange(CImageDocument* document) {
  DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr) return;
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  DocAddDirtyRect(record, &whole);
  DocAddFlatDirtyRect(record, &whole);
  const ShellHooks& shell = ShellHooksOf();
  if (!DocIsIdle(record) || shell.activeDocument() != document) return;
  if (record->frames) shell.frameTabsChanged(document);
  shell.notifyPanels(PANEL_DOCUMENT_CHANGED, 0);
  DocHooksOf().toolAttachView();
}

bool CFrameUndo::PrepareFrames() {
  DocRecord* record = document ? document->record : nullptr;
  sequence = record ? record->frames : nullptr;
  if (sequence == nullptr) return false;
  currentFrame = FrameSeqCurrentNumber(sequence);
  return true;
}

bool CFrameUndo::Restore(int fromState) {
  if (fromState == 0 || !PrepareFrames()) return false;
  if (!StepFrames(fromState)) return false;
  ShowFrame(-1);
  return true;
}

bool CFrameUndo::ShowFrame(int32_t number) {
  if (number == -1) number = FrameSeqCurrentNumber(sequence);
  const ImageHeader* image = FrameSeqGoTo(sequence, number);
  if (image == nullptr || !DocShowFrameImage(document->record, image)) return false;
  FrameAfterChange(document);
  return true;
}

bool CFrameGotoUndo::Save() {
  const DocRecord* record = document ? document->record : nullptr;
  if (record == nullptr || record->frames == nullptr) return false;
  otherFrame = FrameSeqCurrentNumber(record->frames);
  return true;
}

bool CFrameGotoUndo::StepFrames(int) {
  if (!CFrameUndo::ShowFrame(otherFrame)) return false;
  otherFrame = currentFrame;
  return true;
}

CFrameInsertUndo::CFrameInsertUndo(CImageDocument* doc, const char* text, UINT textId,
                                   int32_t at, int32_t n, int32_t isBlank, int32_t copied)
    : CFrameUndo(doc, text, textId), position(at), count(n), blank(isBlank), source(copied) {}

bool CFrameInsertUndo::StepFrames(int state) {
  if (state == UNDO_STATE_DONE)
    return FrameSeqDeleteFrames(sequence, position, position + count - 1, nullptr) != 0;
  // The copies are of the frame the insert copied, whichever is current now.
  if (!blank) FrameSeqSetCurrentNumber(sequence, source);
  return FrameSeqInsertBlankFrames(sequence, count, !blank, position) != 0;
}

CFrameDeleteUndo::CFrameDeleteUndo(CImageDocument* doc, const char* text, UINT textId,
                                   FrameSeq* removed, int32_t at, int32_t n)
    : CFrameUndo(doc, text, textId), removedFrames(removed), position(at), count(n) {}

CFrameDeleteUndo::~CFrameDeleteUndo() { FrameSeqFree(&removedFrames); }

bool CFrameDeleteUndo::StepFrames(int state) {
  if (state == UNDO_STATE_DONE) return FrameSeqInsertFrames(sequence, removedFrames, position) != 0;
  return FrameSeqDeleteFrames(sequence, position, position + count - 1, nullptr) != 0;
}

CFrameMoveUndo::CFrameMoveUndo(CImageDocument* doc, const char* text, UINT textId, int32_t start,
                               int32_t n, int32_t target)
    : CFrameUndo(doc, text, textId), from(start), count(n), to(target) {}

bool CFrameMoveUndo::StepFrames(int state) {
  if (state != UNDO_STATE_DONE) return FrameSeqMoveFrames(sequence, from, from + count - 1, to) != 0;
  if (from < to) return FrameSeqMoveFrames(sequence, to - count, to - 1, from) != 0;
  return FrameSeqMoveFrames(sequence, to, to + count - 1, from + count) != 0;
}
