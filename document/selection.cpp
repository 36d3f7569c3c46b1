/*
 * Answers questions about the nodes of a record and changes their selection by walking the linked
 * list from the base node up to the topmost. Walks that start at FirstObject leave the base out;
 * the point lookups, DocEditBounds and the first and last selected lookups include it. The two
 * group commands clear the selection, pick one node of another group with wrap-around, and let
 * SelectWholeGroup extend the pick to its group.
 */
#include "document/selection.h"

#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "raster/masks/mask_utils.h"

namespace {

// The objects above the base node.
ObjectNode* FirstObject(const DocRecord* record) {
  return record && record->objects ? record->objects->next : nullptr;
}

// Editable nodes qualify in every mode; a visible locked one only while the object modes include
// DOC_OBJECTS_SELECT_VISIBLE.
bool Selectable(const DocRecord* record, const ObjectNode* node) {
  return node->editable || ((DocObjectModes(record) & DOC_OBJECTS_SELECT_VISIBLE) && node->visible);
}

bool HitsMask(const ObjectNode* node, const POINT* point) {
  if (!RectContainsPoint(&node->rect, point)) return false;
  // Without a mask the whole rect is a hit; otherwise the point is moved into the mask's
  // coordinates, whose origin is the node's left bottom corner.
  return !node->nodeMask ||
         ImgMaskTest(node->nodeMask, point->x - node->rect.x0, point->y - node->rect.bottom, 0);
}

// Selects every editable node of the group of the first selected editable node above the base.
void SelectWholeGroup(DocRecord* record) {
  const ObjectNode* first = FirstObject(record);
  while (first && !(first->selected && first->editable)) first = first->next;
  if (!first) return;
  for (ObjectNode* n = FirstObject(record); n; n = n->next) {
    // Compares group ids over the whole list, so members need not be neighbours; locked members
    // stay as they are.
    if (n->editable && n->groupId == first->groupId) n->selected = 1;
  }
}

// The first editable object of another group than `start`'s, walking from `from` through
// `step` (prev or next), never the base node.
template <typename Step>
ObjectNode* FirstOtherGroup(const DocRecord* record, ObjectNode* from, const ObjectNode* start,
                            Step step) {
  for (ObjectNode* n = from; n && n != record->objects; n = step(n)) {
    if (n->editable && n->groupId != start->groupId) return n;
  }
  return nullptr;
}

}  // namespace

ObjectNode* DocObjectAtPoint(const DocRecord* record, const POINT* point, int includeVisible) {
  if (!record) return nullptr;
  ObjectNode* found = nullptr;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    const bool wanted = n->editable || (includeVisible && n->visible);
    // The walk does not stop at a hit: later nodes lie higher, so the last match is the topmost.
    if (wanted && (!point || HitsMask(n, point))) found = n;
  }
  return found;
}

ObjectNode* DocPickObject(const DocRecord* record, const POINT* point, int includeVisible) {
  if (!record) return nullptr;
  if (ObjectNode* floating = record->floating) {
    if (!point || RectContainsPoint(&floating->rect, point)) return floating;
    // While an object floats, a point outside it picks nothing unless visible nodes are asked for
    // too.
    if (!includeVisible) return nullptr;
  }
  return DocObjectAtPoint(record, point, includeVisible);
}

ObjectNode* DocActiveObjectNode(const DocRecord* record) {
  if (!(DocObjectModes(record) & DOC_OBJECTS_WHOLE) || record->floating) return nullptr;
  ObjectNode* top = DocObjectAtPoint(record, nullptr, 0);
  // A topmost editable node without mask gives null; the nodes below it are not tried.
  return top && top->nodeMask ? top : nullptr;
}

int DocCountSelected(const DocRecord* record) {
  int n = 0;
  for (const ObjectNode* node = FirstObject(record); node; node = node->next)
    n += node->selected != 0;
  return n;
}

int DocCountSelectedGroups(const DocRecord* record) {
  int n = 0;
  for (const ObjectNode* node = FirstObject(record); node; node = node->next) {
    if (!node->selected) continue;
    // The loop below jumps to the end of the run with this group id, so selected nodes of groups
    // 3, 3, 5 count as 2. This relies on members of a group being neighbours.
    ++n;
    while (node->next && node->next->groupId == node->groupId) node = node->next;
  }
  return n;
}

ObjectNode* DocFirstSelected(const DocRecord* record) {
  for (ObjectNode* n = record ? record->objects : nullptr; n; n = n->next) {
    if (n->selected) return n;
  }
  return nullptr;
}

ObjectNode* DocLastSelected(const DocRecord* record) {
  ObjectNode* last = nullptr;
  for (ObjectNode* n = record ? record->objects : nullptr; n; n = n->next) {
    if (n->selected) last = n;
  }
  return last;
}

ObjectNode* DocFirstOfTopSelectedGroup(const DocRecord* record) {
  ObjectNode* top = DocLastSelected(record);
  while (top && top->prev && top->prev->groupId == top->groupId) top = top->prev;
  return top;
}

bool DocSelectionBounds(RectL* rect, const DocRecord* record) {
  *rect = {0, 0, -1, 0};
  // Starts from an empty rect, so with nothing selected the bounds stay empty and the result is
  // false.
  for (const ObjectNode* n = FirstObject(record); n; n = n->next) {
    if (n->selected) RectUnion(rect, rect, &n->box);
  }
  return !RectIsEmpty(rect);
}

int DocEditBounds(RectL* rect, const DocRecord* record) {
  if (!rect || !record) return 0;
  if (record->floating) {
    *rect = record->floating->rect;
    return 1;
  }
  *rect = {0, 0, -1, 0};
  for (const ObjectNode* n = record->objects; n; n = n->next) {
    if (n->editable) RectUnion(rect, rect, &n->rect);
  }
  // Returns 1 even without an editable node; the caller then finds the rect empty.
  return 1;
}

bool DocObjectModeDirtyRect(RectL* rect, const DocRecord* record) {
  *rect = {0, 0, -1, 0};
  if (!(DocObjectModes(record) & DOC_OBJECTS_WHOLE)) return false;
  for (const ObjectNode* n = FirstObject(record); n; n = n->next) {
    if (n->selected && n->editable) RectUnion(rect, rect, &n->rect);
  }
  return !RectIsEmpty(rect);
}

bool DocSelectionChannelsAgree(const DocRecord* record) {
  if (DocGetShownChannel(record) < 0) return true;
  const ObjectNode* first = DocFirstSelected(record);
  const bool lacks = first && DocNodeNeedsChannelCache(record, first);
  for (const ObjectNode* n = first; n; n = n->next) {
    // The answer is reduced to a bool first, so two different nonzero values still agree.
    if (n->selected && (DocNodeNeedsChannelCache(record, n) != 0) != lacks) return false;
  }
  return true;
}

void DocSelectAll(DocRecord* record, int value) {
  for (ObjectNode* n = FirstObject(record); n; n = n->next) {
    // A node that is not selectable keeps its state, also when `value` is 0.
    if (Selectable(record, n)) n->selected = value;
  }
}

void DocSelectByRect(DocRecord* record, const RectL* rect, int touch) {
  RectL area;
  // Puts the corners in order first, so the rect may be given from any corner.
  RectNormalize(&area, rect);
  for (ObjectNode* n = FirstObject(record); n; n = n->next) {
    RectL common;
    if (!RectIntersect(&common, &n->box, &area)) {
      // Outside the area even a locked node is deselected. A node that overlaps but fails the test
      // below keeps its state: with `touch` 0, a box over columns 10 to 19 and an area ending at
      // 14 change nothing.
      n->selected = 0;
    } else if (n->visible && Selectable(record, n) && (touch || RectEqual(&common, &n->box))) {
      n->selected = 1;
    }
  }
}

void DocSelectGroupBelow(DocRecord* record) {
  ObjectNode* start = FirstObject(record);
  while (start && !start->selected) start = start->next;
  if (start) {
    // `start` is remembered before the clearing, as it is both the origin of the search and the
    // fallback.
    DocSelectAll(record, 0);
    auto down = [](ObjectNode* n) { return n->prev; };
    ObjectNode* pick = FirstOtherGroup(record, start->prev, start, down);
    // Nothing lower was found, so the search wraps to the top: with groups 1, 2, 3 from the bottom
    // and 1 selected, 3 is picked.
    if (!pick) pick = FirstOtherGroup(record, NodeTop(record->objects), start, down);
    (pick ? pick : start)->selected = 1;
  } else {
    ObjectNode* top = DocObjectAtPoint(record, nullptr, 0);
    if (top && top != record->objects) top->selected = 1;
  }
  SelectWholeGroup(record);
}

void DocSelectGroupAbove(DocRecord* record) {
  ObjectNode* start = DocLastSelected(record);
  // DocLastSelected can return the base node, which counts here as no selection.
  if (start == record->objects) start = nullptr;
  if (start) {
    DocSelectAll(record, 0);
    auto up = [](ObjectNode* n) { return n->next; };
    ObjectNode* pick = FirstOtherGroup(record, start->next, start, up);
    // Wraps to the lowest object; if no other group has an editable node, `start` is selected
    // again.
    if (!pick) pick = FirstOtherGroup(record, FirstObject(record), start, up);
    (pick ? pick : start)->selected = 1;
  } else {
    // Without a selection the lowest editable object is taken, where DocSelectGroupBelow takes the
    // topmost.
    for (ObjectNode* n = FirstObject(record); n; n = n->next) {
      if (n->editable) {
        n->selected = 1;
        break;
      }
    }
  }
  SelectWholeGroup(record);
}

bool DocLockUnselected(DocRecord* record) {
  bool changed = false;
  // The record must have a base node, which is itself never locked here.
  for (ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!n->editable || n->selected) continue;
    n->editable = 0;
    changed = true;
  }
  return changed;
}
