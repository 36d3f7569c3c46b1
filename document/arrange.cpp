/*
 * Restacks and regroups selected objects by relinking the doubly linked list that starts at the
 * base node and runs upwards through `next`. Nodes move as runs, which must be contiguous, since
 * Unlink and MoveAfter change only the links at their ends. The public functions collect the
 * selected runs first and relink afterwards, so moving nodes does not disturb the search.
 */
#include "document/arrange.h"

#include <vector>

#include "document/doc_types.h"
#include "document/node_groups.h"
#include "document/object_node.h"
#include "document/selection.h"

namespace {

struct Run {
  ObjectNode* first;
  ObjectNode* last;
};

// The record's list head is not updated here, so a run must not contain the base node.
void Unlink(const Run& run) {
  if (run.first->prev) run.first->prev->next = run.last->next;
  if (run.last->next) run.last->next->prev = run.first->prev;
  run.first->prev = run.last->next = nullptr;
}

// Links the run, taken from its place, right above `after` (never part of the run).
void MoveAfter(const Run& run, ObjectNode* after) {
  Unlink(run);
  run.first->prev = after;
  // Read only after Unlink: if `after` sat right below the run, its `next` was the run itself
  // until then.
  run.last->next = after->next;
  if (after->next) after->next->prev = run.last;
  after->next = run.first;
}

void AddRects(RectL* rect, const Run& run) {
  if (!rect) return;
  for (ObjectNode* n = run.first;; n = n->next) {
    RectUnion(rect, rect, &n->rect);
    if (n == run.last) return;
  }
}

Run GroupOf(ObjectNode* node) { return {NodeGroupStart(node), NodeGroupEnd(node)}; }

// The selected groups above the base node, from the bottom up.
std::vector<Run> SelectedGroups(const DocRecord* record) {
  std::vector<Run> groups;
  for (ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!n->selected) continue;
    groups.push_back(GroupOf(n));
    // Skips to the end of the group, so a group with several selected nodes is listed once.
    n = groups.back().last;
  }
  return groups;
}

void ClearRect(RectL* rect) {
  if (rect) *rect = {0, 0, -1, 0};
}

// The run of selected nodes that DocGroupSelected leaves, ending with the topmost one.
Run GatheredRun(DocRecord* record) {
  DocGroupSelected(record, 0);
  Run run = {DocLastSelected(record), DocLastSelected(record)};
  // The last test stops the walk above the base node, even when that is selected. With nothing
  // selected both ends are null.
  while (run.first && run.first->prev && run.first->prev->selected && run.first->prev->prev) {
    run.first = run.first->prev;
  }
  return run;
}

}  // namespace

int DocGroupSelected(DocRecord* record, int setGroup) {
  if (!record) return 0;
  if (DocCountSelectedGroups(record) < 2) return 1;
  ObjectNode* top = DocLastSelected(record);
  std::vector<ObjectNode*> below;
  for (ObjectNode* n = top->prev; n && n->prev; n = n->prev) {
    if (n->selected) below.push_back(n);
  }
  ObjectNode* upper = top;
  for (ObjectNode* n : below) {
    // Directly below the node moved before it.
    if (upper->prev != n) MoveAfter({n, n}, upper->prev);
    if (setGroup) n->groupId = top->groupId;
    upper = n;
  }
  return 1;
}

int DocUngroupSelected(DocRecord* record) {
  if (!record) return 0;
  if (DocCountSelected(record) < 2) return 1;
  for (ObjectNode* n = record->objects; n; n = n->next) {
    if (n->selected) n->groupId = n->id;
  }
  return 1;
}

int DocBringSelectedForward(DocRecord* record, RectL* rect) {
  if (!record) return 0;
  ClearRect(rect);
  std::vector<Run> groups = SelectedGroups(record);
  // Topmost first: in base A B x with A and B selected, B passes x and then A does, giving base x
  // A B. Starting with A, it would find the selected B above it and stay.
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
    ObjectNode* above = g->last->next;
    if (!above || above->selected) continue;
    MoveAfter(*g, NodeGroupEnd(above));
    AddRects(rect, *g);
  }
  return 1;
}

int DocSendSelectedBackward(DocRecord* record, RectL* rect) {
  if (!record) return 0;
  ClearRect(rect);
  for (const Run& g : SelectedGroups(record)) {
    ObjectNode* below = NodeGroupBelowStart(g.first);
    if (!below || below->selected) continue;
    // Goes beneath the whole neighbour group, not just its top node.
    MoveAfter(g, below->prev);
    AddRects(rect, g);
  }
  return 1;
}

int DocBringSelectedToFront(DocRecord* record) {
  if (!record) return 0;
  const Run run = GatheredRun(record);
  if (!run.first || run.first == record->objects) return 1;
  ObjectNode* top = NodeTop(record->objects);
  // The run ends with the topmost selected node, so a selected top means it is already in place.
  if (!top->selected) MoveAfter(run, top);
  return 1;
}

int DocSendSelectedToBack(DocRecord* record) {
  if (!record) return 0;
  const Run run = GatheredRun(record);
  if (!run.first || run.first == record->objects) return 1;
  if (run.first->prev != record->objects) MoveAfter(run, record->objects);
  return 1;
}

int DocReverseSelected(DocRecord* record, RectL* rect) {
  if (!record) return 0;
  std::vector<Run> groups = SelectedGroups(record);
  // Swaps the outermost pair and works inwards; with an odd count the middle group stays between
  // the others.
  for (size_t i = 0, n = groups.size(); i < n / 2; ++i) {
    const Run low = groups[i], high = groups[n - 1 - i];
    ObjectNode* beforeLow = low.first->prev;
    ObjectNode* afterHigh = high.last->next;
    MoveAfter(high, beforeLow);
    if (afterHigh) {
      // For base A x B y, B first goes above the base, giving base B A x y, then A goes right
      // below y, giving base B x A y. If A already sits there, y's `prev` would be A itself, so
      // the move is skipped.
      if (low.last->next != afterHigh) MoveAfter(low, afterHigh->prev);
    } else if (low.last->next) {
      MoveAfter(low, NodeTop(record->objects));
    }
  }
  if (rect) DocSelectionBounds(rect, record);
  return 1;
}
