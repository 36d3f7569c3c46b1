/*
 * Moves, flips, rotates, scales, skews and distorts the selected objects through one common frame.
 * Prepare measures oldBounds and makes the undo record, Do copies or duplicates objects where
 * asked and calls the class's Transform, and Done measures newBounds and redraws both areas.
 * ApplyArguments converts recorded arguments to the document's scale and must run before Transform
 * uses them. Commit writes the selection first and then the command's own call, with points mostly
 * counted from the bottom row.
 */
#include "document/commands/object_geometry_commands.h"

#include <cmath>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_order_undo.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/merge.h"
#include "document/node_fit.h"
#include "document/object_transforms.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "document/selection_copy.h"
#include "platform/user/paint.h"
#include "tools/pick_mode.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CObjectGeometryCommand, CObjectCommand)
IMPLEMENT_DYNAMIC(CMoveObjectsCommand, CObjectGeometryCommand)
IMPLEMENT_DYNAMIC(CFlipObjectsHorizontalCommand, CObjectGeometryCommand)
IMPLEMENT_DYNAMIC(CFlipObjectsVerticalCommand, CFlipObjectsHorizontalCommand)
IMPLEMENT_DYNAMIC(CRotateObjectsCommand, CObjectGeometryCommand)
IMPLEMENT_DYNAMIC(CFreeTransformObjectsCommand, CObjectGeometryCommand)
IMPLEMENT_DYNAMIC(CDistortObjectsCommand, CObjectGeometryCommand)
IMPLEMENT_DYNAMIC(CScaleObjectsCommand, CObjectGeometryCommand)
IMPLEMENT_DYNAMIC(CSkewObjectsCommand, CObjectGeometryCommand)

namespace {

enum : UINT {
  STR_MOVE = 5114,
  STR_SCALE = 5115,
  STR_ROTATE = 5116,
  STR_TRANSFORM = 5117,
  STR_MOVE_COPY = 5132,
  STR_SKEW = 5152,
  STR_FLIP = 5154,
};

// lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, so moves in opposite
// directions round alike.
int32_t Rounded(double value) { return int32_t(std::lround(value)); }

bool WholeObjects(const DocRecord* record) {
  return (DocObjectModes(record) & DOC_OBJECTS_WHOLE) != 0;
}

}  // namespace

CObjectGeometryCommand::CObjectGeometryCommand(CImageDocument* doc, UINT textId)
    : CObjectCommand(doc), undoTextId(textId) {}

bool CObjectGeometryCommand::Prepare() {
  DocRecord* record = document->record;
  if (!record) return false;
  // Bounds already set are kept, whether given by the caller or left by an earlier run; only an
  // empty rect is measured.
  if (RectIsEmpty(&oldBounds)) DocSelectionBounds(&oldBounds, record);
  if (RectIsEmpty(&oldBounds) || !CObjectCommand::Prepare()) return false;
  MakeUndo(undoTextId);
  return true;
}

// The copies are added before the duplication for the whole-object mode, so that step and
// Transform work on the list with the copies in it. A return of 0 from the copy steps means that
// Transform was not called.
int CObjectGeometryCommand::Do() {
  DocRecord* record = document->record;
  if (!record) return 0;
  if (copyFirst) {
    DocRecord* copies = DocCopySelectedObjects(record);
    if (!copies) {
      DocNoMemory();
      return 0;
    }
    if (!DocAddNodesSelected(record, copies, 1)) {
      // The copies are freed here only when the record did not take them.
      DocFree(&copies);
      return 0;
    }
  }
  // Paired with DocMergeDuplicateBack in Done, which tests the same mode; the mode must therefore
  // not change between the two.
  if (WholeObjects(record)) DocDuplicateSelectedNodes(record);
  return Transform(record);
}

void CObjectGeometryCommand::FitMasks(DocRecord* record) {
  const bool whole = WholeObjects(record);
  // Starts behind the base node, which is never fitted; an empty list gives a null start. In the
  // whole-object mode editable objects are passed over: with A editable and B not, only B's mask
  // is fitted.
  for (ObjectNode* n = record->objects ? record->objects->next : nullptr; n; n = n->next) {
    if (!(whole && n->editable)) NodeFitMask(record, n);
  }
}

// With scaleX 0.5, a recorded 101 becomes 50.5 and is rounded to 51.
int32_t CObjectGeometryCommand::ReplayedX(int32_t x) const { return Rounded(x * document->scaleX); }

// Recorded rows count from the bottom, the document's from the top. With height 200 and scaleY 2,
// a recorded 10 becomes 200 - 1 - 20 = 179.
int32_t CObjectGeometryCommand::ReplayedY(int32_t y) const {
  return Rounded(document->record->height - 1 - y * document->scaleY);
}

// The inverse of ReplayedY at scale 1: with height 100, row 89 is recorded as 10, and 10 replays
// as 100 - 1 - 10 = 89.
int32_t CObjectGeometryCommand::RecordedY(int32_t y) const {
  return document->record->height - 1 - y;
}

void CObjectGeometryCommand::Done(int value) {
  if (value) UpdateToolState();
  // The base Done runs before the refreshes here, unlike in DoneRedraw, where it comes last. The
  // record is fetched and tested only after it.
  CImageCommand::Done(value);
  DocRecord* record = document->record;
  if (!record) return;
  // Merged back before newBounds is measured, so the bounds describe the objects as they finally
  // stand. It also runs when value is 0, since Do may have duplicated before the transform failed.
  if (WholeObjects(record)) DocMergeDuplicateBack(record);
  DocSelectionBounds(&newBounds, record);
  if (updateCoverage) {
    // Each selected object gets its mask attached before DocUpdateMovedRect works on the old and
    // new areas.
    for (ObjectNode* n = record->objects; n; n = n->next) {
      if (n->selected) DocAttachMask(record, n);
    }
    DocUpdateMovedRect(record, &oldBounds, &newBounds);
  }
  if (DocIsIdle(record)) {
    CImageView* view = DocGetActiveView(record);
    if (value && fullRedraw) {
      DocRefreshOutlines(view, record, nullptr);
      DocRedrawMask(view, record, nullptr, 0);
      // There may be no active view, hence the test. A null rect invalidates the window's whole
      // client area, and FALSE leaves the background unerased.
      if (HWND window = view ? DocHooksOf().viewWindow(view) : HWND(0))
        InvalidateRect(window, nullptr, FALSE);
    } else if (value) {
      // Only the copy is widened; newBounds stays exact because it becomes the next oldBounds.
      RectL grown = newBounds;
      RectInflate(&grown, 1, 1);
      AddOutlineRefresh(view, &oldBounds, 0);
      AddOutlineRefresh(view, &grown, 0);
      // The old place is invalidated as well as the new one, or the objects' former image would
      // stay on screen.
      AddInvalidation(&oldBounds, 0);
      AddInvalidation(&grown, 0);
    }
    // A further run of the same command starts from here, as Prepare keeps bounds that are not
    // empty. After a move from 10 to 15 across, it begins at 15.
    oldBounds = newBounds;
    RefreshObjectTool(document);
    if (copyFirst) ShellHooksOf().notifyPanels(PANEL_FLOATING_CHANGED, 0);
    ShellHooksOf().notifyPanels(PANEL_OBJECTS_CHANGED, 1);
  }
  // Outside the idle test, so that refreshes queued earlier are run even when none were added
  // above.
  RunPending();
}

CMoveObjectsCommand::CMoveObjectsCommand(CImageDocument* doc)
    : CObjectGeometryCommand(doc, STR_MOVE) {}

bool CMoveObjectsCommand::Prepare() {
  // Chosen at each Prepare because copyFirst is not known to the constructor; the base Prepare
  // passes the text on to MakeUndo.
  undoTextId = copyFirst ? STR_MOVE_COPY : STR_MOVE;
  return CObjectGeometryCommand::Prepare();
}

CUndoRecord* CMoveObjectsCommand::NewUndo(UINT textId) {
  // Copying adds objects and the whole-object mode duplicates them, so the object list is kept for
  // both. A plain move makes do with the smaller record, which Transform completes.
  if (copyFirst || WholeObjects(document->record)) return CObjectCommand::NewUndo(textId);
  return new (std::nothrow) CObjectRectUndo(document, nullptr, textId);
}

void CMoveObjectsCommand::ApplyArguments() {
  // These are distances, not positions, so they are scaled without the offset from the bottom row:
  // dx 3 at scaleX 2 becomes 6.
  dx = Rounded(dx * document->scaleX);
  dy = Rounded(dy * document->scaleY);
}

void CMoveObjectsCommand::Commit() {
  RecordObjectSelection(this);
  // dy changes its sign because recorded rows grow upwards: going down from row 10 to 15 lowers
  // the recorded row by 5, so dy 5 is written as -5.
  AutoInvoke(&document->recorder, AUTO_ID_MOVE_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4, dx, -dy, copyFirst);
  CCommand::Commit();
}

int CMoveObjectsCommand::Transform(DocRecord* record) {
  const int done = DocMoveSelectedObjects(record, dx, dy);
  // The bounds after the move are known only now. The cast gives null for an object list record,
  // or when there is no record, and the step is skipped.
  if (auto* undo = dynamic_cast<CObjectRectUndo*>(undoRecord))
    DocSelectionBounds(&undo->otherBounds, record);
  return done;
}

void CMoveObjectsCommand::UpdateToolState() { ToolStateMoved(GetToolState()); }

CFlipObjectsHorizontalCommand::CFlipObjectsHorizontalCommand(CImageDocument* doc, int flips)
    : CObjectGeometryCommand(doc, STR_FLIP), vertical(flips) {}

void CFlipObjectsHorizontalCommand::Commit() {
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder,
             vertical ? AUTO_ID_FLIP_OBJECTS_VERTICAL : AUTO_ID_FLIP_OBJECTS_HORIZONTAL,
             DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}

int CFlipObjectsHorizontalCommand::Transform(DocRecord* record) {
  const RectL& r = oldBounds;
  // The selection is flipped within its joint bounds, not object by object, so objects also trade
  // places. Exactly one of the last two arguments is 1.
  return DocFlipObjects(record, r.x0, r.top, r.x1, r.bottom, vertical ? 0 : 1, vertical ? 1 : 0);
}

CRotateObjectsCommand::CRotateObjectsCommand(CImageDocument* doc)
    : CObjectGeometryCommand(doc, STR_ROTATE) {}

void CRotateObjectsCommand::ApplyArguments() {
  // Only the centre is a position in the document; the angle does not depend on its scale and is
  // left as given.
  cx = ReplayedX(cx);
  cy = ReplayedY(cy);
}

void CRotateObjectsCommand::Commit() {
  RecordObjectSelection(this);
  AutoInvoke(&document->recorder, AUTO_ID_ROTATE_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, cx, RecordedY(cy), angle, antiAlias, copyFirst);
  CCommand::Commit();
}

int CRotateObjectsCommand::Transform(DocRecord* record) {
  const RectL& r = oldBounds;
  const int done = DocRotateObjects(record, r.x0, r.top, r.x1, r.bottom, cx, cy, angle);
  // Turning can change an object's extent, so the masks are fitted after the rotation.
  FitMasks(record);
  return done;
}

void CRotateObjectsCommand::UpdateToolState() { ToolStateRotated(GetToolState()); }

CFreeTransformObjectsCommand::CFreeTransformObjectsCommand(CImageDocument* doc)
    : CObjectGeometryCommand(doc, STR_TRANSFORM) {}

void CFreeTransformObjectsCommand::ApplyArguments() {
  // Both values are only scaled, without the turn to rows from the bottom, which matches Commit:
  // it writes x and y as they stand.
  x = Rounded(x * document->scaleX);
  y = Rounded(y * document->scaleY);
}

void CFreeTransformObjectsCommand::Commit() {
  RecordObjectSelection(this);
  // The matrix elements go out in the order m0, m3, m1, m4; whatever reads the call back must
  // assign them in that same order.
  AutoInvoke(&document->recorder, AUTO_ID_FREE_TRANSFORM_OBJECTS, DISPATCH_METHOD, VT_EMPTY,
             nullptr, VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4, x, y, matrix.m0,
             matrix.m3, matrix.m1, matrix.m4, antiAlias);
  CCommand::Commit();
}

int CFreeTransformObjectsCommand::Transform(DocRecord* record) {
  // Filled by position, so the order of the values must follow the fields of DocTransformBlock.
  const DocTransformBlock block = {record, matrix, oldBounds, x, y, antiAlias, nullptr};
  const int done = DocTransformObjects(&block);
  FitMasks(record);
  return done;
}

void CFreeTransformObjectsCommand::UpdateToolState() { ToolStateReshaped(GetToolState()); }

CDistortObjectsCommand::CDistortObjectsCommand(CImageDocument* doc)
    : CObjectGeometryCommand(doc, STR_TRANSFORM) {}

void CDistortObjectsCommand::ApplyArguments() {
  // Each point is converted in place, so this may run only once for a given set of arguments.
  for (POINT& p : points) {
    p.x = ReplayedX(p.x);
    p.y = ReplayedY(p.y);
  }
}

void CDistortObjectsCommand::Commit() {
  RecordObjectSelection(this);
  const POINT* p = points;
  // Four points as x, y pairs come first, then antiAlias and kind; the ten types in the list must
  // match the arguments one for one.
  AutoInvoke(&document->recorder, AUTO_ID_DISTORT_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, p[0].x,
             RecordedY(p[0].y), p[1].x, RecordedY(p[1].y), p[2].x, RecordedY(p[2].y), p[3].x,
             RecordedY(p[3].y), antiAlias, kind);
  CCommand::Commit();
}

int CDistortObjectsCommand::Transform(DocRecord* record) {
  const DocDistortBlock block = {record, oldBounds, points, kind, antiAlias, nullptr};
  const int done = DocDistortObjects(&block);
  FitMasks(record);
  return done;
}

void CDistortObjectsCommand::UpdateToolState() { ToolStateReshaped(GetToolState()); }

CScaleObjectsCommand::CScaleObjectsCommand(CImageDocument* doc)
    : CObjectGeometryCommand(doc, STR_SCALE) {}

void CScaleObjectsCommand::ApplyArguments() {
  // Only the centre is converted. sx and sy are ratios, which hold at any document scale.
  cx = ReplayedX(cx);
  cy = ReplayedY(cy);
}

void CScaleObjectsCommand::Commit() {
  RecordObjectSelection(this);
  // sx and sy are doubles and need VTS_R8 at their places in the list; the other arguments are
  // integers.
  AutoInvoke(&document->recorder, AUTO_ID_SCALE_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I4 VTS_I4, cx, RecordedY(cy), sx, sy, antiAlias,
             copyFirst);
  CCommand::Commit();
}

int CScaleObjectsCommand::Transform(DocRecord* record) {
  const RectL& r = oldBounds;
  // The objects are scaled about (cx, cy), with the bounds measured before the change.
  const int done = DocScaleObjects(record, cx, cy, sx, sy, r.x0, r.top, r.x1, r.bottom);
  FitMasks(record);
  return done;
}

void CScaleObjectsCommand::UpdateToolState() { ToolStateScaled(GetToolState(), sx, sy); }

CSkewObjectsCommand::CSkewObjectsCommand(CImageDocument* doc)
    : CObjectGeometryCommand(doc, STR_SKEW) {}

void CSkewObjectsCommand::Commit() {
  RecordObjectSelection(this);
  // The skew amounts are written unconverted, and no centre is recorded: Transform takes its
  // reference area from oldBounds.
  AutoInvoke(&document->recorder, AUTO_ID_SKEW_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4, skewX, skewY, antiAlias, copyFirst);
  CCommand::Commit();
}

int CSkewObjectsCommand::Transform(DocRecord* record) {
  const RectL& r = oldBounds;
  const int done = DocSkewObjects(record, r.x0, r.top, r.x1, r.bottom, skewX, skewY);
  FitMasks(record);
  return done;
}

void CSkewObjectsCommand::UpdateToolState() { ToolStateSkewed(GetToolState()); }
