/*
 * Selects, moves, transforms and deletes objects of the record. BeginTransform sets the selected
 * objects aside, ApplyPreview changes the ones in the document, RestoreOriginals brings the saved
 * ones back and EndTransform frees what was set aside. The record's spareList is what tells
 * whether a backup exists. Previews change the objects directly and repaint through Redraw, while
 * finished moves and deletions run as commands.
 */
#include "tools/object_pick_tool.h"

#include <new>

#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_list_commands.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_transforms.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "document/selection_copy.h"
#include "raster/pixel.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CObjectPickTool, CTransformToolBase)

namespace {

// The pop-ups of the tool: over the base, over the objects, and the drop menu.
constexpr int MENU_BASE = 1, MENU_OBJECTS = 2, MENU_DROP = 19;

}  // namespace

CObjectPickTool::CObjectPickTool() { m_rightButton = 1; }

CObjectPickTool::~CObjectPickTool() { DocFree(&m_backupCopy); }

bool CObjectPickTool::GetTransformBounds(RectL* bounds) {
  return DocSelectionBounds(bounds, Record());
}

// Both edges of the rectangle count as inside, and y runs upwards from bottom to top. An object
// whose mask is 0 at the point is passed over, so one further down the list can still be hit.
bool CObjectPickTool::HitInside(POINT image) {
  if (!Record() || !Record()->objects) return false;
  for (const ObjectNode* n = Record()->objects; n; n = n->next) {
    const RectL& r = n->rect;
    if (!n->selected || image.x < r.x0 || image.x > r.x1 || image.y < r.bottom ||
        image.y > r.top)
      continue;
    if (!n->nodeMask) return true;
    ColorRec c = {};
    // The mask has its own origin at the rectangle's lower left: with x0 = 10 and bottom = 20,
    // image point (13, 25) reads mask pixel (3, 5).
    ImgGetPixel(&c, n->nodeMask, image.x - r.x0, image.y - r.bottom);
    if (c.comp[0] > 0) return true;
  }
  return false;
}

bool CObjectPickTool::HasNoBackup() { return !Record() || !Record()->spareList; }

bool CObjectPickTool::BeginTransform() {
  // A second call during a transform keeps the first backup, so the originals are not overwritten
  // by objects already changed.
  if (!HasNoBackup()) return true;
  DocFree(&m_backupCopy);
  m_backupCopy = DocCopySelectedObjects(Record());
  if (!m_backupCopy) return false;
  if (DocDuplicateSelectedInPlace(Record())) return true;
  // A failed duplication may leave part of a list; freeing both stores makes the next call start
  // afresh.
  DocFreeSecondList(Record());
  DocFree(&m_backupCopy);
  return false;
}

bool CObjectPickTool::EndTransform() {
  if (Record() && !HasNoBackup()) DocFreeSecondList(Record());
  DocFree(&m_backupCopy);
  return true;
}

// The caller must measure `before` ahead of its change, because the old place of the objects can
// no longer be read from the record here.
void CObjectPickTool::Redraw(const RectL& before) {
  const bool whole = (DocObjectModes(Record()) & DOC_OBJECTS_WHOLE) != 0;
  for (ObjectNode* n = Record()->objects->next; n; n = n->next) {
    if (!n->selected) continue;
    // In whole-object mode a visible object skips the fitting; a hidden one is still fitted.
    if (!(whole && n->visible)) NodeFitMask(Record(), n);
    DocAttachMask(Record(), n);
  }
  // x1 below x0 makes this rectangle empty, so it is skipped below if no bounds are filled in.
  RectL after = {0, 0, -1, 0};
  DocSelectionBounds(&after, Record());
  DocUpdateMovedRect(Record(), &before, &after);
  CImageView* view = DocGetActiveView(Record());
  // `r` is a copy: the added one-pixel margin does not reach `before` or `after`.
  for (RectL r : {before, after}) {
    if (RectIsEmpty(&r)) continue;
    RectInflate(&r, 1, 1);
    DocRefreshOutlines(view, Record(), &r);
    ToolView()->InvalidateDocRect(&r, 0);
  }
}

bool CObjectPickTool::RestoreOriginals() {
  if (!Record() || HasNoBackup()) return false;
  RectL before = {0, 0, -1, 0};
  DocSelectionBounds(&before, Record());
  if (!DocReplaceSelectedFromList(Record())) return false;
  Redraw(before);
  return true;
}

// Does nothing while a right-button drag on an object is under way. The distort and the transform
// are given the start bounds and the spare list of originals, the move only its offset.
bool CObjectPickTool::ApplyPreview() {
  if (!Record() || m_rightClickOnObject) return false;
  RectL before = {0, 0, -1, 0};
  DocSelectionBounds(&before, Record());
  int done = 0;
  switch (PreviewKind()) {
    case PICK_PREVIEW_MOVE:
      done = DocMoveSelectedObjects(Record(), m_moveOffset.x, m_moveOffset.y);
      break;
    case PICK_PREVIEW_DISTORT: {
      POINT points[4];
      DistortPoints(points);
      const DocDistortBlock block = {Record(), m_startBounds, points, m_envelope, 0,
                                     Record()->spareList};
      done = DocDistortObjects(&block);
      break;
    }
    case PICK_PREVIEW_TRANSFORM: {
      const DocTransformBlock block = {Record(),   m_totalMatrix, m_startBounds,
                                       m_target.x, m_target.y,    0,
                                       Record()->spareList};
      done = DocTransformObjects(&block);
      break;
    }
    case PICK_PREVIEW_NONE:
      break;
  }
  if (done) Redraw(before);
  return done != 0;
}

// Takes the distance from m_moveOffset, which must be set beforehand. The command is deleted here
// only when Run fails; after a success it must not be touched.
bool CObjectPickTool::RunMoveCommand(int copy) {
  CImageDocument* doc = Document();
  auto* command = doc ? new (std::nothrow) CMoveObjectsCommand(doc) : nullptr;
  if (!command) return false;
  command->dx = m_moveOffset.x;
  command->dy = m_moveOffset.y;
  command->copyFirst = copy;
  command->fullRedraw = m_scrolled;
  MtxIdentity(&m_totalMatrix);
  if (command->Run(RUN_INTERACTIVE | RUN_COMMIT)) return true;
  delete command;
  return false;
}

void CObjectPickTool::OnDeleteKey() {
  CImageDocument* doc = Document();
  if (!doc || !DocCountSelected(Record())) return;
  auto* command = new (std::nothrow) CDeleteObjectsCommand(doc);
  if (!command) return;
  // The handles are erased while the objects they surround still exist, and shown again whether or
  // not the deletion worked.
  EraseHandles();
  if (!command->Run(RUN_COMMIT)) delete command;
  ShowHandles();
}

void CObjectPickTool::OnTabKey() {
  if (m_pending || !Record()) return;
  EraseHandles();
  m_modifiers &= TOOL_MOD_SHIFT;
  if (m_modifiers & TOOL_MOD_SHIFT)
    DocSelectGroupBelow(Record());
  else
    DocSelectGroupAbove(Record());
  ShowHandles();
  TellObjectsChanged();
}

// The order of the tests decides: a guide wins over a handle, and a handle over an object. Shift
// is looked at before the right button, so a Shift press adds or removes with either button. A
// right press on a selected object hands back a null node, on an unselected one the object itself.
int CObjectPickTool::ClassifyPress(ObjectNode** node) {
  if (CTransformToolBase::ClassifyPress(node) == PICK_GUIDE) return PICK_GUIDE;
  if (const int mode = HandleModeAt(m_pressDevice)) return mode;
  const bool visible = (DocObjectModes(Record()) & DOC_OBJECTS_WHOLE) != 0;
  ObjectNode* hit = DocObjectAtPoint(Record(), &m_pressImage, visible);
  if (!hit) return PICK_ON_NOTHING;
  if (node) *node = hit;
  if (m_modifiers & TOOL_MOD_SHIFT) return hit->selected ? PICK_REMOVE : PICK_ADD;
  if (m_modifiers & TOOL_MOD_RIGHT) {
    if (hit->selected && node) *node = nullptr;
    return PICK_RIGHT_ON_OBJECT;
  }
  return hit->selected ? PICK_ON_SELECTED : PICK_SELECT_ONE;
}

int CObjectPickTool::OnContextMenu(HWND window, LPARAM point) {
  HideDragRect();
  if (m_rightClickOnObject) {
    // Cleared before the menu opens, since ApplyPreview refuses to work while it is set.
    m_rightClickOnObject = 0;
    if (!TrackToolMenu(MENU_DROP, point)) OnDropCancel();
    return 0;
  }
  const POINT image = ToImage(GetCurrentDevicePoint());
  const ObjectNode* under = Record() ? DocObjectAtPoint(Record(), &image, 0) : nullptr;
  // The list head is the base. A point over no object gives null, which differs from the head of a
  // filled list, and so brings up the objects' menu.
  m_contextMenu = Record() && under == Record()->objects ? MENU_BASE : MENU_OBJECTS;
  return CTransformToolBase::OnContextMenu(window, point);
}

void CObjectPickTool::OnDropCopy() { Drop(1); }

void CObjectPickTool::OnDropMove() { Drop(0); }

int CObjectPickTool::OnDropCancel() {
  m_dropOffset = {0, 0};
  return 0;
}

// RunMoveCommand reads m_moveOffset, so the stored drag is put there first: {12, -5} becomes dx 12
// and dy -5. A zero offset runs no command, not even for a copy. Both offsets are cleared so that
// a later move starts from nothing.
void CObjectPickTool::Drop(int copy) {
  m_moveOffset = m_dropOffset;
  if (m_moveOffset.x || m_moveOffset.y) {
    EraseHandles();
    RunMoveCommand(copy);
    ShowHandles();
  }
  m_moveOffset = m_dropOffset = {0, 0};
}
