#include "document/commands/effect_undo.h"

#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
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
#include "raster/composite/composite.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CEffectUndo, CUndoRecord)
IMPLEMENT_DYNAMIC(CTargetAreaUndo, CUndoRecord)

namespace {

// `held` (unlinked) takes the place of `present` in the record's list; `present` leaves it.
void ExchangeInList(DocRecord* record, ObjectNode* present, ObjectNode* held) {
  held->prev = present->prev;
  held->next = present->next;
  if (held->prev) held->prev->next = held;
  if (held->next) held->next->prev = held;
  if (record->objects == present) record->objects = held;
  if (record->ownList == present) record->ownList = held;
  present->prev = present->next = nullptr;
}

// The node's pixels of the rect (document coordinates) as a new image, or null.
ImageHeader* CopyOut(const ObjectNode* node, const RectL& rect) {
  return UndoCopyPart(node->bitmap->type, node->bitmap, rect.x0 - node->rect.x0,
                      rect.bottom - node->rect.bottom, RectWidth(rect), RectHeight(rect));
}

}  // namespace

CEffectUndo::CEffectUndo(CImageDocument* doc, const char* text, UINT id, ObjectNode* object)
    : CUndoRecord(doc, text, id), node(object) {}

CEffectUndo::~CEffectUndo() {
  if (owned) NodeFree(&node);
}

bool CEffectUndo::Save() {
  DocRecord* record = document->record;
  if (!node) return false;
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
  ObjectNode* present = wasFloating ? record->floating : DocFindNodeById(record, node->id);
  if (!present) return false;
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

CTargetAreaUndo::~CTargetAreaUndo() {
  for (Part& part : parts) ImgFree(part.pixels);
}

ObjectNode* CTargetAreaUndo::TargetOf(const Part& part) const {
  DocRecord* record = document->record;
  ObjectNode* node = part.floating ? record->floating : DocFindNodeById(record, part.nodeId);
  return node && node->bitmap ? node : nullptr;
}

bool CTargetAreaUndo::Save() {
  DocRecord* record = document->record;
  if (RectIsEmpty(&area)) return false;
  // The edit targets of the area, as the effects walk them.
  std::vector<ObjectNode*> targets;
  ObjectNode* floating = record->floating;
  if (floating && floating->bitmap && RectIntersect(nullptr, &floating->rect, &area)) {
    targets.push_back(floating);
  } else {
    for (ObjectNode* n = record->objects; n; n = n->next) {
      if (n->editable && n->bitmap && RectIntersect(nullptr, &n->rect, &area)) targets.push_back(n);
    }
  }
  for (ObjectNode* node : targets) {
    Part part = {node->id, node == floating, {}, nullptr};
    RectIntersect(&part.rect, &area, &node->rect);
    if (!(part.pixels = CopyOut(node, part.rect))) {
      UndoOutOfMemory(record);
      return false;
    }
    parts.push_back(part);
  }
  return true;
}

bool CTargetAreaUndo::Restore(int) {
  DocRecord* record = document->record;
  // Every present part is copied before any is written, so that a failure changes nothing.
  std::vector<ImageHeader*> present;
  for (const Part& part : parts) {
    ObjectNode* node = TargetOf(part);
    ImageHeader* copy = node ? CopyOut(node, part.rect) : nullptr;
    if (!copy) {
      for (ImageHeader* image : present) ImgFree(image);
      if (node) UndoOutOfMemory(record);
      return false;
    }
    present.push_back(copy);
  }
  bool written = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    Part& part = parts[i];
    ObjectNode* node = TargetOf(part);
    const int32_t w = RectWidth(part.rect), h = RectHeight(part.rect);
    if (written) {
      written = ImgComposite(nullptr, node->bitmap, part.rect.x0 - node->rect.x0,
                             part.rect.bottom - node->rect.bottom, w, h, nullptr, part.pixels, 0,
                             0, w, h, nullptr, COMP_PLAIN) != 0;
    }
    // A part that could not be written keeps what it held.
    ImageHeader* unused = written ? part.pixels : present[i];
    if (written) part.pixels = present[i];
    ImgFree(unused);
  }
  if (!written) UndoOutOfMemory(record);
  DocAddDirtyRect(record, &area);
  document->InvalidateViews(&area, 0);
  return written;
}
