/*
 * These functions keep the pixels of an area separately for each object that an edit may touch,
 * and later exchange them with what those objects hold. Keeping picks the targets and copies their
 * overlap with the area. The exchange first copies all present pixels and only then writes, so a
 * missing target or a failed copy leaves the document untouched. The vector of parts owns the
 * images throughout.
 */
#include "document/commands/target_parts.h"

#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/composite/composite.h"
#include "raster/image.h"

namespace {

// The node's pixels of the rect (document coordinates) as a new image, or null.
ImageHeader* CopyOut(const ObjectNode* node, const RectL& rect) {
  // Offsets count from the bitmap's bottom row: a node with x0 10 and bottom 20 gives a rect with
  // x0 15 and bottom 26 the offset 5, 6.
  return UndoCopyPart(node->bitmap->type, node->bitmap, rect.x0 - node->rect.x0,
                      rect.bottom - node->rect.bottom, RectWidth(rect), RectHeight(rect));
}

// The target is looked up afresh by id, since its node may have been freed since the part was
// kept.
ObjectNode* TargetOf(DocRecord* record, const TargetPart& part) {
  ObjectNode* node = part.floating ? record->floating : DocFindNodeById(record, part.nodeId);
  return node && node->bitmap ? node : nullptr;
}

}  // namespace

bool TargetPartsKeep(DocRecord* record, const RectL& area, bool nodesOnly,
                     std::vector<TargetPart>* parts) {
  std::vector<ObjectNode*> targets;
  ObjectNode* floating = nodesOnly ? nullptr : record->floating;
  if (floating && floating->bitmap && RectIntersect(nullptr, &floating->rect, &area)) {
    targets.push_back(floating);
  } else {
    for (ObjectNode* n = record->objects; n; n = n->next) {
      if (n->editable && n->bitmap && RectIntersect(nullptr, &n->rect, &area)) targets.push_back(n);
    }
  }
  for (ObjectNode* node : targets) {
    TargetPart part = {node->id, node == floating, {}, nullptr};
    RectIntersect(&part.rect, &area, &node->rect);
    // Parts appended before a failure stay in the vector, which still owns their pixels.
    if (!(part.pixels = CopyOut(node, part.rect))) {
      UndoOutOfMemory(record);
      return false;
    }
    parts->push_back(part);
  }
  return true;
}

bool TargetPartsExchange(CImageDocument* document, const RectL& area,
                         std::vector<TargetPart>* parts) {
  DocRecord* record = document->record;
  std::vector<ImageHeader*> present;
  for (const TargetPart& part : *parts) {
    ObjectNode* node = TargetOf(record, part);
    ImageHeader* copy = node ? CopyOut(node, part.rect) : nullptr;
    if (!copy) {
      for (ImageHeader* image : present) ImgFree(image);
      // Only a failed copy is reported as lack of memory; a target that is gone just ends the
      // exchange.
      if (node) UndoOutOfMemory(record);
      return false;
    }
    present.push_back(copy);
  }
  bool written = true;
  // Once a write fails, the later parts are skipped too. If the second of three fails, the first
  // part holds the replaced pixels and the other two hold what they held before.
  for (size_t i = 0; i < parts->size(); ++i) {
    TargetPart& part = (*parts)[i];
    ObjectNode* node = TargetOf(record, part);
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
  // This runs after a failed write as well, because earlier parts may already have changed.
  DocAddDirtyRect(record, &area);
  document->InvalidateViews(&area, 0);
  return written;
}

void TargetPartsFree(std::vector<TargetPart>* parts) {
  for (TargetPart& part : *parts) ImgFree(part.pixels);
  parts->clear();
}
