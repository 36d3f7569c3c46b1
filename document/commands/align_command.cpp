/*
 * Moves the selected groups so that a chosen edge or centre meets a target, and wraps this as an
 * undoable, recordable command. One flag word drives it all: it comes from the constructor or the
 * dialog, AlignSelected splits it into a horizontal and a vertical mode, and Commit splits it
 * again for the recorder. Do makes the undo record before anything moves and leaves the touched
 * area in changedArea, which Done then uses to redraw.
 */
#include "document/commands/align_command.h"

#include <cmath>
#include <new>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/object_command.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_order_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/dialogs/align_dialog.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CAlignCommand, CCommand)

namespace {

// A group: its first and last node and the union of their rects.
struct Group {
  ObjectNode* first;
  ObjectNode* last;
  RectL bounds;
};

// The walk only goes upward, so it must start at the group's lowest node, and the members must lie
// next to each other in the list. A single node gives a group whose first and last are the same.
Group GroupAt(ObjectNode* first) {
  Group g = {first, first, first->rect};
  while (g.last->next && g.last->next->groupId == first->groupId) {
    g.last = g.last->next;
    RectUnion(&g.bounds, &g.bounds, &g.last->rect);
  }
  return g;
}

// The selected groups, from the base upward, each once.
std::vector<Group> SelectedGroups(const DocRecord* record) {
  std::vector<Group> groups;
  for (ObjectNode* n = record->objects->next; n; n = n->next) {
    Group g = GroupAt(n);
    bool selected = false;
    // One selected member is enough to select the whole group. The end test follows the work
    // because the last node belongs to the group.
    for (ObjectNode* m = g.first;; m = m->next) {
      selected |= m->selected != 0;
      if (m == g.last) break;
    }
    if (selected) groups.push_back(g);
    // Continuing from the last node lets the loop's own step land on the next group, so no group
    // is listed twice.
    n = g.last;
  }
  return groups;
}

// The point of the bounds that a mode brings onto the target: an edge or the centre (the
// target itself for mode 0, which moves nothing).
int32_t PointX(int mode, const RectL& b, int32_t target) {
  // With no horizontal mode the target itself comes back, so the caller's difference of target and
  // point is 0 and the group keeps its place. Bounds from 10 to 21 have their centre at 15, as the
  // division drops the half.
  switch (mode) {
    case ALIGN_LEFT:
      return b.x0;
    case ALIGN_RIGHT:
      return b.x1;
    case ALIGN_CENTRE_X:
      return (b.x0 + b.x1) / 2;
    default:
      return target;
  }
}

int32_t PointY(int mode, const RectL& b, int32_t target) {
  switch (mode) {
    case ALIGN_TOP:
      return b.top;
    case ALIGN_BOTTOM:
      return b.bottom;
    case ALIGN_CENTRE_Y:
      return (b.top + b.bottom) / 2;
    default:
      return target;
  }
}

void MoveGroup(DocRecord* record, const Group& g, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  for (ObjectNode* n = g.first;; n = n->next) {
    NodeMoveBy(n, dx, dy);
    // The document mask is attached again after each move, as the node now lies under another part
    // of it.
    DocAttachMask(record, n);
    if (n == g.last) return;
  }
}

}  // namespace

int32_t AlignSnapX(int32_t x, double g) {
  // Written as a negated test so that a NaN spacing also leaves the coordinate alone. With spacing
  // 10, x 17 becomes 22 / 10, cut to 2, and snaps to 20.
  if (!(g > 0)) return x;
  return int32_t(std::trunc(std::trunc((x + g / 2) / g) * g));
}

int32_t AlignSnapY(int32_t y, double g, int32_t height) {
  // Rows count from the bottom but the grid starts at the top, so y is flipped, snapped and
  // flipped back. With height 100 and spacing 10, y 80 is 19 from the top, snaps to 20 and gives
  // 79.
  if (!(g > 0)) return y;
  return height - 1 - int32_t(std::trunc(std::trunc((height - 1 - y + g / 2) / g) * g));
}

void AlignSelected(int32_t flags, CImageDocument* document, RectL* area) {
  DocRecord* record = document->record;
  *area = {0, 0, -1, 0};
  // The groups carry copies of their bounds from before any move, so moving one does not disturb
  // the sums for the others.
  const std::vector<Group> groups = SelectedGroups(record);
  if (groups.empty() || flags == 0) return;
  const int h = flags & 3, v = flags & 12;
  RectL before;
  DocSelectionBounds(&before, record);

  // The grid is tested first, so ALIGN_IMAGE has no effect when both bits are set.
  if (flags & ALIGN_GRID) {
    // Each group onto the grid line nearest its own point.
    const double gx = UnitFromInternal(UNIT_PIXEL, record->xResolution, document->origin[0]);
    const double gy = UnitFromInternal(UNIT_PIXEL, record->yResolution, document->origin[1]);
    for (const Group& g : groups) {
      const int32_t tx = h ? AlignSnapX(PointX(h, g.bounds, 0), gx) : 0;
      const int32_t ty = v ? AlignSnapY(PointY(v, g.bounds, 0), gy, record->height) : 0;
      MoveGroup(record, g, tx - PointX(h, g.bounds, tx), ty - PointY(v, g.bounds, ty));
    }
  } else {
    const ObjectNode* reference = nullptr;
    int32_t tx, ty;
    if (flags & ALIGN_IMAGE) {
      const RectL& image = record->objects->rect;
      tx = (image.x0 + image.x1) / 2;
      ty = (image.top + image.bottom) / 2;
    } else {
      // One group lines up with the image, several with the topmost selected one.
      RectL target = record->objects->rect;
      // The topmost group is the reference and stays put; the loop below knows it by its first
      // node. With one group the reference stays null, so that group does move.
      if (groups.size() >= 2) {
        const Group top = GroupAt(DocFirstOfTopSelectedGroup(record));
        reference = top.first;
        target = top.bounds;
      }
      tx = h ? PointX(h, target, 0) : 0;
      ty = v ? PointY(v, target, 0) : 0;
    }
    for (const Group& g : groups) {
      if (g.first == reference) continue;
      // A target of 100 and a left edge at 40 move the group by 60.
      MoveGroup(record, g, tx - PointX(h, g.bounds, tx), ty - PointY(v, g.bounds, ty));
    }
  }
  RectL after;
  DocSelectionBounds(&after, record);
  DocUpdateMovedRect(record, &after, &before);
  *area = before;
  // Old and new places are joined so that both the uncovered and the newly covered pixels get
  // redrawn.
  RectUnion(area, area, &after);
}

CAlignCommand::CAlignCommand(CImageDocument* doc, int32_t flags)
    : CCommand(doc), alignFlags(flags) {}

bool CAlignCommand::CanRun(CImageDocument* doc) {
  return CObjectCommand::CanEditSelection(doc) && !(doc->objectModeFlags & DOC_OBJECTS_WHOLE);
}

bool CAlignCommand::IsEnabled() { return CanRun(document); }

bool CAlignCommand::AskParameters() {
  alignFlags = AlignDialog();
  return alignFlags != 0;
}

bool CAlignCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow) CObjectRectUndo(document, nullptr, OBJ_STR_ALIGN);
  if (!undoRecord) {
    DocNoMemory();
    return false;
  }
  return PrepareUndo();
}

int CAlignCommand::Do() {
  BeginChange();
  AlignSelected(alignFlags, document, &changedArea);
  DocSetModified(document->record, 1);
  // The record exists before the move but the joined area only after it, so it is filled in here.
  // The alignment goes on without a record when none could be made.
  if (auto* undo = static_cast<CObjectRectUndo*>(undoRecord)) undo->otherBounds = changedArea;
  return 1;
}

void CAlignCommand::Done(int value) {
  DocRecord* record = document->record;
  if (DocIsIdle(record) && !RectIsEmpty(&changedArea)) {
    CImageView* view = DocGetActiveView(record);
    DocRefreshOutlines(view, record, &changedArea);
    DocAddDirtyRect(record, &changedArea);
    // Only this copy grows by the handle margin; changedArea keeps the exact bounds.
    RectL grown = changedArea;
    DocRectAddHandleMargin(&grown, view);
    document->InvalidateViews(&grown, 0);
  }
  if (DocIsIdle(record)) DocHooksOf().notifyPanels1233();
  CCommand::Done(value);
}

void CAlignCommand::Commit() {
  RecordObjectSelection(this);
  // The selection is recorded first, since the alignment acts on it. Flags 25 (left, bottom, grid)
  // are sent as 1, 2, 0, 1: horizontal, vertical, image, grid.
  AutoInvoke(&document->recorder, AUTO_ID_ALIGN, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4, alignFlags & 3, (alignFlags >> 2) & 3,
             (alignFlags >> 5) & 1, (alignFlags >> 4) & 1);
  CCommand::Commit();
}
