#include "document/commands/undo_record.h"

#include "automation/command_history.h"
#include "document/commands/command.h"
#include "document/commands/command_strings.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/edit_modes.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "raster/composite/composite.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CUndoRecord, CFwObject)

CUndoRecord::CUndoRecord(CImageDocument* doc, const char* text, UINT id)
    : document(doc), descriptionId(text ? 0 : id) {
  if (text) lstrcpynA(description, text, UNDO_DESCRIPTION_BYTES);
  savedEditMode = doc ? DocGetEditMode(doc->record) : 0;
}

CUndoRecord::~CUndoRecord() = default;

bool CUndoRecord::Save() { return true; }

bool CUndoRecord::SaveCurrent() { return true; }

bool CUndoRecord::CanCapture() { return false; }

bool CUndoRecord::Restore(int) { return true; }

bool CUndoRecord::GetDescription(CString& out) const {
  if (descriptionId) out = ResLoadString(descriptionId);
  else if (description[0]) out = description;
  return true;
}

bool CUndoRecord::GetMenuText(CString& out) const {
  const bool undone = state == UNDO_STATE_UNDONE;
  CString text(ResLoadString(undone ? CMD_STR_REDO : CMD_STR_UNDO));
  text += " ";
  text += descriptionId ? ResLoadString(descriptionId) : description;
  CString shortcut;
  ShellHooksOf().shortcutText(undone ? CMD_ID_REDO : CMD_ID_UNDO, &shortcut);
  if (!shortcut.IsEmpty()) {
    text += "\t";
    text += shortcut;
  }
  out = text;
  return true;
}

bool CUndoRecord::Toggle() {
  const ShellHooks& shell = ShellHooksOf();
  CCommandHistory* history = document->history;
  shell.toolMayEnd(1);
  const bool ok = Restore(state);
  shell.toolAfterCommand();
  if (ok && live) {
    // Only the main record of the command moves its entries: a merge record toggled with it
    // would take them out or put them in a second time.
    if (state == UNDO_STATE_DONE) {
      // A history that starts from a checkpoint and holds one entry holds only the checkpoint,
      // which stays; the command's copies in the recorded script go all the same, or a redo
      // would record it a second time. The redo puts back what goes here.
      const bool loneCheckpoint = document->historyValid && history && history->GetCount() == 1;
      CCommand* top = document->GetUndoTop();
      if (top && top->MainRecord() == this) top->UncommitForUndo(loneCheckpoint);
    } else if (CCommand* top = document->GetRedoTop(); top && top->MainRecord() == this) {
      top->CommitAgain();
    }
    state = state == UNDO_STATE_DONE ? UNDO_STATE_UNDONE : UNDO_STATE_DONE;
  }
  document->panelsStale = 1;
  return ok;
}

bool CUndoRecord::CaptureBefore(ImageHeader** image, ImageHeader** mask) {
  if (!CanCapture()) return false;
  const UndoHold hold;
  live = 0;
  if (!Toggle()) {
    live = 1;
    return false;
  }
  DocRecord* record = document->record;
  ImageHeader* before = nullptr;
  ImageHeader* activeMask = nullptr;
  bool made = true;
  if (captureFlags & UNDO_CAPTURE_AREA) {
    before = CreateImageLike(record->objects->bitmap, record->width, record->height);
    made = before && DocRender(before, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_PAPER);
  }
  const ObjectNode* active = DocActiveObjectNode(record);
  if (made && (captureFlags & UNDO_CAPTURE_ACTIVE_MASK) && active) {
    activeMask = ImageNewFilled(IMG_MASK8, record->width, record->height, 0);
    const int32_t w = RectWidth(active->rect), h = RectHeight(active->rect);
    made = activeMask && ImgCompositeOp(nullptr, activeMask, active->rect.x0, active->rect.bottom,
                                        w, h, active->nodeMask, 0, 0, w, h, 0);
  }
  if (!made) DocNoMemory();
  // Back to the state after the edit, whatever was taken.
  const bool back = Toggle();
  live = 1;
  if (!made || !back) {
    ImgFree(before);
    ImgFree(activeMask);
    return false;
  }
  *image = before;
  *mask = activeMask;
  return true;
}

bool UndoTopCapture(ImageHeader** image, ImageHeader** mask, DocRecord* record) {
  if (!record || !record->document) return false;
  CCommand* top = record->document->GetUndoTop();
  if (!top || !top->undoRecord) return false;
  top->undoRecord->CaptureBefore(image, mask);
  return true;
}
