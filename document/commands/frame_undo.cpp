#include "document/commands/frame_undo.h"

#include "document/commands/object_ids.h"
#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/frame_seq.h"
#include "raster/rect.h"

IMPLEMENT_DYNAMIC(CFrameUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CFrameGotoUndo, CFrameUndo)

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
