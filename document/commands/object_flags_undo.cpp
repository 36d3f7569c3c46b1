/*
 * Exchanges the objects' flags, and for one record the object modes, with those kept from before a
 * command. A completed exchange snapshots the present flags, applies the kept ones and then keeps
 * the snapshot, so one record serves undo and redo alike. ApplyKept gathers the area that changed
 * and Redraw consumes it. The editable and mode records replace Restore because in their cases
 * writing the flags back one by one is not enough.
 */
#include "document/commands/object_flags_undo.h"

#include <new>
#include <utility>

#include "document/commands/object_mode_commands.h"
#include "document/commands/object_redraw.h"
#include "document/doc_info.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/editable.h"
#include "document/node_fit.h"

IMPLEMENT_DYNAMIC(CObjectFlagsUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CObjectVisibilityUndo, CObjectFlagsUndo)
IMPLEMENT_DYNAMIC(CObjectEditableUndo, CObjectFlagsUndo)
IMPLEMENT_DYNAMIC(CObjectModeUndo, CObjectFlagsUndo)

std::vector<CObjectFlagsUndo::Flags> CObjectFlagsUndo::PresentFlags() const {
  std::vector<Flags> present;
  for (const ObjectNode* n = document->record->objects; n; n = n->next)
    present.push_back({n->id, n->visible, n->editable, n->selected});
  return present;
}

bool CObjectFlagsUndo::Save() {
  flags = PresentFlags();
  return true;
}

void CObjectFlagsUndo::ApplyKept(bool editable, RectL* area) {
  DocRecord* record = document->record;
  for (const Flags& kept : flags) {
    ObjectNode* node = DocFindNodeById(record, kept.id);
    // An object deleted since the save is passed over; one added since has no entry and keeps its
    // flags.
    if (!node) continue;
    // Flags are compared as zero or nonzero, so 2 against a kept 1 is no change. A difference in
    // the editable flag alone counts only when the caller asked for that flag.
    const bool changed = (node->visible != 0) != (kept.visible != 0) ||
                         (node->selected != 0) != (kept.selected != 0) ||
                         (editable && (node->editable != 0) != (kept.editable != 0));
    if (!changed) continue;
    node->visible = kept.visible;
    node->selected = kept.selected;
    if (editable) DocSetNodeEditable(record, node, kept.editable);
    RectUnion(area, area, &node->rect);
  }
}

void CObjectFlagsUndo::Redraw(const RectL& area) {
  ObjectsChanged(document, area);
  ObjectsRedraw(document, area);
}

bool CObjectFlagsUndo::Restore(int fromState) {
  if (fromState == 0) return false;
  // Taken before ApplyKept: afterwards it would equal the kept flags, and the next toggle would
  // change nothing.
  std::vector<Flags> present = PresentFlags();
  RectL area = {0, 0, -1, 0};
  ApplyKept(true, &area);
  flags = std::move(present);
  Redraw(area);
  return true;
}

bool CObjectEditableUndo::Restore(int fromState) {
  DocRecord* record = document->record;
  if (fromState == 0) return false;
  if (!(DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE)) {
    return CObjectFlagsUndo::Restore(fromState);
  }
  ObjectNode* kept = nullptr;
  // The first kept entry with the editable flag decides, counted from the base. The search stops
  // there even if that object is gone, which leaves kept null.
  for (const Flags& f : flags) {
    if (f.editable) {
      kept = DocFindNodeById(record, f.id);
      break;
    }
  }
  if (!kept) return true;
  std::vector<Flags> present = PresentFlags();
  RectL area = {0, 0, -1, 0};
  // The editable flags are left out here; the block below moves them so that one object ends up
  // editable.
  ApplyKept(false, &area);
  if (!kept->editable) {
    if (DocObjectModes(record) & DOC_OBJECTS_WHOLE) DocRefreshNodeBox(record, kept);
    DocSetNodeEditable(record, kept, 1);
    RectL changed;
    if (DocMakeOnlyEditable(&changed, record, kept)) RectUnion(&area, &area, &changed);
    RectUnion(&area, &area, &kept->rect);
  }
  // Set after ApplyKept, which may just have written a kept 0 into this flag.
  kept->selected = 1;
  flags = std::move(present);
  Redraw(area);
  return true;
}

bool CObjectModeUndo::Save() {
  modeFlags = document->objectModeFlags;
  return CObjectFlagsUndo::Save();
}

bool CObjectModeUndo::Restore(int fromState) {
  if (fromState == 0) return false;
  const int32_t present = document->objectModeFlags;
  // Taken before the mode command runs, since that command may itself change the flags.
  std::vector<Flags> before = PresentFlags();
  // The XOR leaves a bit set where the present and kept modes disagree; 0 means no mode command is
  // needed and only the editable flags are exchanged.
  const int32_t differs = present ^ modeFlags;
  // The mode command is told the kept modes as its target (0 lets it decide, which from the
  // present modes gives 0 too).
  CPickObjectCommand* command = nullptr;
  if (differs & DOC_OBJECTS_WHOLE) {
    command = new (std::nothrow) CPickObjectCommand(document, modeFlags);
  } else if (differs & DOC_OBJECTS_SELECT_VISIBLE) {
    command = new (std::nothrow) CTogglePickObjectCommand(document, modeFlags);
  }
  if (command) command->askOutside = false;
  if (differs) {
    if (!command) {
      DocNoMemory();
      return false;
    }
    if (!command->Run(0)) {
      // Only a command whose run failed is deleted here. The kept flags and modes are still
      // untouched at this point.
      delete command;
      return false;
    }
  }
  // Only the editable flags are the record's.
  std::vector<Flags> kept = std::move(flags);
  flags = std::move(before);
  DocRecord* record = document->record;
  RectL area = {0, 0, -1, 0};
  for (const Flags& f : kept) {
    ObjectNode* node = DocFindNodeById(record, f.id);
    if (node && DocSetNodeEditable(record, node, f.editable)) RectUnion(&area, &area, &node->rect);
  }
  // The modes from before the toggle become the kept ones, so the next toggle leads back to them.
  modeFlags = present;
  Redraw(area);
  return true;
}
