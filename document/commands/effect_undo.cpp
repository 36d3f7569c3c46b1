/*
 * Keeps what an effect is about to change and gives it back by exchange. Save must succeed once
 * before the effect runs; after that each Restore puts the held state into the document and holds
 * the displaced one, so the same call serves undo and redo.
 */
#include "document/commands/effect_undo.h"

#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CEffectUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CTargetAreaUndo, CUndoRecord)

namespace {

// `held` (unlinked) takes the place of `present` in the record's list; `present` leaves it.
void ExchangeInList(DocRecord* record, ObjectNode* present, ObjectNode* held) {
  // The held node takes over both links before the old one's are cleared. Either list head may
  // point at the old node, so both are checked.
  held->prev = present->prev;
  held->next = present->next;
  if (held->prev) held->prev->next = held;
  if (held->next) held->next->prev = held;
  if (record->objects == present) record->objects = held;
  if (record->ownList == present) record->ownList = held;
  present->prev = present->next = nullptr;
}

}  // namespace

CEffectUndo::CEffectUndo(CImageDocument* doc, const char* text, UINT id, ObjectNode* object)
    : CUndoRecord(doc, text, id), node(object) {}

// Until Save succeeds the node belongs to the document and must not be freed here.
CEffectUndo::~CEffectUndo() {
  if (owned) NodeFree(&node);
}

bool CEffectUndo::Save() {
  DocRecord* record = document->record;
  if (!node) return false;
  // Compared before node is overwritten: from here on the field names the record's copy, not the
  // document's object.
  wasFloating = node == record->floating;
  ObjectNode* copy = NodeDuplicate(node);
  if (!copy) {
    DocNoMemory();
    return false;
  }
  node = copy;
  owned = 1;
  return true;
}

bool CEffectUndo::Restore(int) {
  DocRecord* record = document->record;
  if (!owned || !node) return false;
  // A listed object is looked up by id because the pointer given at construction was replaced by
  // the copy in Save.
  ObjectNode* present = wasFloating ? record->floating : DocFindNodeById(record, node->id);
  if (!present) return false;
  // The union covers both states, so an object that the effect made larger or smaller is refreshed
  // over its full old and new extent.
  RectL area = present->rect;
  RectUnion(&area, &area, &node->rect);
  if (wasFloating) {
    record->floating = node;
  } else {
    ExchangeInList(record, present, node);
    DocAttachMask(record, node);
  }
  // The held node keeps no attachment of the document's.
  ImgSetMask(nullptr, nullptr, present->bitmap, nullptr, nullptr);
  // Ownership swaps with the nodes: owned stays 1, and the destructor now frees the displaced
  // node.
  node = present;
  DocUpdateCoverage(record, &area);
  if (DocIsIdle(record)) {
    DocRefreshOutlines(DocGetActiveView(record), record, &area);
    DocHooksOf().setPanelsStale(document, 1);
    document->InvalidateViews(&area, 0);
  }
  return true;
}

CTargetAreaUndo::CTargetAreaUndo(CImageDocument* doc, const char* text, UINT id, const RectL& rect)
    : CUndoRecord(doc, text, id), area(rect) {
  captureFlags = UNDO_CAPTURE_AREA;
  DocAddDirtyRect(doc->record, &area);
}

CTargetAreaUndo::~CTargetAreaUndo() { TargetPartsFree(&parts); }

bool CTargetAreaUndo::Save() {
  // The edit targets of the area, as the effects walk them.
  return !RectIsEmpty(&area) && TargetPartsKeep(document->record, area, false, &parts);
}

bool CTargetAreaUndo::Restore(int) { return TargetPartsExchange(document, area, &parts); }
