/*
 * Moves, mirrors, scales, turns, skews and distorts the mask as undoable, recorded commands. The
 * DocRun functions make a command for the mask or for the selected objects, fill it and run it. In
 * a mask command, Prepare notes the old bounds, Do calls Begin for the undo and then the document
 * function that does the work, Commit records the call, and Done redraws where the mask was and
 * where it is now. Points are recorded with y counted from the bottom row, and ApplyArguments
 * turns replayed ones back and scales them to the document.
 */
#include "document/commands/mask_transform_commands.h"

#include <cmath>
#include <new>

#include "automation/recording_driver.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/commands/object_geometry_commands.h"
#include "document/mask_transforms.h"
#include "document/transform_steps.h"
#include "document/outlines.h"
#include "foundation/report.h"
#include "platform/user/paint.h"
#include "tools/pick_mode.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CMaskTransformCommand, CMaskCommand)
IMPLEMENT_DYNAMIC(CMaskMoveCommand, CMaskTransformCommand)
IMPLEMENT_DYNAMIC(CMaskMirrorCommand, CMaskTransformCommand)
IMPLEMENT_DYNAMIC(CMaskFlipCommand, CMaskMirrorCommand)
IMPLEMENT_DYNAMIC(CMaskScaleCommand, CMaskTransformCommand)
IMPLEMENT_DYNAMIC(CMaskRotateCommand, CMaskTransformCommand)
IMPLEMENT_DYNAMIC(CMaskAffineCommand, CMaskTransformCommand)
IMPLEMENT_DYNAMIC(CMaskPerspectiveCommand, CMaskTransformCommand)
IMPLEMENT_DYNAMIC(CMaskSkewCommand, CMaskTransformCommand)

namespace {

// Texts handed to Begin, which passes them on to the undo it makes.
enum : UINT {
  STR_MASK_SCALE = 5119,
  STR_MASK_ROTATE = 5120,
  STR_MASK_TRANSFORM = 5121,
  STR_MASK_MOVE = 5123,
  STR_MASK_SKEW = 5151,
  STR_MASK_MIRROR = 5153,
};
// The same values as ID_MASK_TURN_FIRST to ID_MASK_TURN_LAST in mask_ids.h, in the order 270, 90,
// 180; the two lists have to agree.
enum : UINT { ID_TURN_270 = 35133, ID_TURN_90 = 35134, ID_TURN_180 = 35135 };
constexpr int PICK_MODE_ROTATE = 246;
constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;

// lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3: opposite offsets stay
// opposite after scaling.
int32_t Rounded(double value) { return int32_t(std::lround(value)); }

int32_t HeightOf(const CImageDocument* doc) {
  return doc && doc->record ? doc->record->height : 0;
}

// Runs a command the runner made: 0 when it could not be made (reported).
int RunMade(CCommand* command, int flags) {
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  const int done = command->Run(flags);
  // A run that returns 0 leaves the command to be deleted here. After any other result the pointer
  // is not touched again.
  if (!done) delete command;
  return done;
}

// The mask command on the record's document and active view, or the object command on the
// document, set up and run with their flags.
template <class MaskCommand, class ObjectCommand, class Setup>
int RunEither(DocRecord* record, int mask, int maskFlags, int objectFlags, Setup setup) {
  // The setup is a generic lambda compiled for both command types, so each field it sets must
  // exist under the same name in the mask command and the object command. A missing document
  // returns 0 without a report; a failed allocation skips the setup and is reported by RunMade.
  CImageDocument* doc = record ? record->document : nullptr;
  if (!doc) return 0;
  if (mask) {
    auto* command = new (std::nothrow) MaskCommand(doc, DocGetActiveView(record));
    if (command) setup(*command);
    return RunMade(command, maskFlags);
  }
  auto* command = new (std::nothrow) ObjectCommand(doc);
  if (command) setup(*command);
  return RunMade(command, objectFlags);
}

}  // namespace

bool CMaskTransformCommand::Prepare() {
  // Must be read before the transform changes the bounds, because Done needs the place the mask
  // left in order to redraw it.
  if (DocRecord* record = Record(); record && record->mask) oldRect = record->maskBounds;
  return CMaskCommand::Prepare();
}

// Every Do here calls this before it changes the mask, so that the undo is made from the state
// before the change. Without a mask it makes no undo and returns false, and Do then returns 0.
bool CMaskTransformCommand::Begin(UINT textId) {
  DocRecord* record = Record();
  if (!record || !record->mask) return false;
  MakeMaskUndo(textId, false);
  return true;
}

int32_t CMaskTransformCommand::ReplayedX(int32_t x) const { return Rounded(x * document->scaleX); }

// Turns a y counted from the bottom into one counted from the top, scaling first. In a document
// 100 high at scale 1, 30 becomes 69, and recording 69 gives 30 again; at scale 2 it becomes 99 -
// 60 = 39.
int32_t CMaskTransformCommand::ReplayedY(int32_t y) const {
  return Rounded(HeightOf(document) - 1 - y * document->scaleY);
}

void CMaskTransformCommand::Done(int value) {
  if (value) UpdateToolState();
  DocRecord* record = Record();
  // Read after the transform; without a mask newRect keeps its earlier value.
  if (record && record->mask) newRect = record->maskBounds;
  if (DocIsIdle(record)) {
    if (fullRedraw) {
      DocRedrawMask(view, record, nullptr, 0);
      DocRefreshOutlines(view, record, nullptr);
      if (HWND window = DocHooksOf().viewWindow(view)) InvalidateRect(window, nullptr, FALSE);
    } else {
      // A copy is grown by a pixel on each side, because newRect itself must stay exact: it
      // becomes oldRect below.
      RectL grown = newRect;
      RectInflate(&grown, 1, 1);
      // Both areas are needed: the old one to clear what the mask left, the new one to show it
      // where it is now.
      QueueMaskRedraw(view, record, &oldRect, 0);
      QueueMaskRedraw(view, record, &grown, 0);
      QueueViewInvalidate(view, &oldRect, 0);
      QueueViewInvalidate(view, &grown, 0);
    }
  } else if (record) {
    // When the document is not idle the mask area is queued without a view, and the outlines and
    // panels are left alone.
    QueueMaskRedraw(nullptr, record, &newRect, 0);
    DocMaskAreaChanged(record, &newRect);
  }
  // The next change made by this command starts from where the mask is now.
  oldRect = newRect;
  if (DocIsIdle(record)) DocHooksOf().notifyPanels1233();
  CImageCommand::Done(value);
  // Comes last, after all the redraws above have been queued.
  FlushRefreshes();
}

// An offset has no origin, so it is only scaled and not turned over as a point is: with scaleX 2,
// a dx of 5 becomes 10.
void CMaskMoveCommand::ApplyArguments() {
  dx = Rounded(dx * document->scaleX);
  dy = Rounded(dy * document->scaleY);
}

// The y offset is recorded negated, in keeping with points counted from the bottom: 7 rows down is
// written as -7.
void CMaskMoveCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_MOVE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, dx, -dy);
  CMaskTransformCommand::Commit();
}

int CMaskMoveCommand::Do() {
  return Begin(STR_MASK_MOVE) ? DocMoveMask(Record(), dx, dy) : 0;
}

void CMaskMoveCommand::UpdateToolState() { ToolStateMoved(GetToolState()); }

CMaskMirrorCommand::CMaskMirrorCommand(CImageDocument* doc, CImageView* target, int flips)
    : CMaskTransformCommand(doc, target), vertical(flips) {}

void CMaskMirrorCommand::Commit() {
  // The flag alone picks the recorded id, so the direction needs no argument and the call is
  // recorded without any.
  AutoInvoke(&document->recorder, vertical ? AUTO_ID_MASK_FLIP : AUTO_ID_MASK_MIRROR,
             DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CMaskTransformCommand::Commit();
}

int CMaskMirrorCommand::Do() {
  // Exactly one of the two direction flags is 1, whatever nonzero value vertical holds.
  return Begin(STR_MASK_MIRROR) ? DocMirrorMask(Record(), vertical ? 0 : 1, vertical ? 1 : 0) : 0;
}

// Only the centre depends on the document's size; the factors are ratios and stay as recorded.
void CMaskScaleCommand::ApplyArguments() {
  cx = ReplayedX(cx);
  cy = ReplayedY(cy);
}

void CMaskScaleCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_SCALE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I4, cx, HeightOf(document) - 1 - cy, sx, sy,
             reserved);
  CMaskTransformCommand::Commit();
}

int CMaskScaleCommand::Do() {
  return Begin(STR_MASK_SCALE) ? DocScaleMask(Record(), cx, cy, sx, sy) : 0;
}

void CMaskScaleCommand::UpdateToolState() { ToolStateScaled(GetToolState(), sx, sy); }

void CMaskRotateCommand::ApplyArguments() {
  cx = ReplayedX(cx);
  cy = ReplayedY(cy);
}

void CMaskRotateCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_ROTATE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4, cx, HeightOf(document) - 1 - cy, angle, antiAlias);
  CMaskTransformCommand::Commit();
}

// The angle is in tenths of a degree, as DocRunQuarterTurn sets it: 900 is a quarter turn.
int CMaskRotateCommand::Do() {
  return Begin(STR_MASK_ROTATE) ? DocRotateMask(Record(), cx, cy, angle, antiAlias) : 0;
}

void CMaskRotateCommand::UpdateToolState() { ToolStateRotated(GetToolState()); }

// The offset is scaled without a flip, which matches Commit, where x and y are recorded as they
// stand.
void CMaskAffineCommand::ApplyArguments() {
  x = Rounded(x * document->scaleX);
  y = Rounded(y * document->scaleY);
}

// The matrix is recorded in the order m0, m3, m1, m4, not by rising number. A reader of the
// arguments has to keep this order, or m1 and m3 change places.
void CMaskAffineCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_AFFINE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4, x, y, matrix.m0, matrix.m3,
             matrix.m1, matrix.m4, antiAlias);
  CMaskTransformCommand::Commit();
}

int CMaskAffineCommand::Do() {
  if (!Begin(STR_MASK_TRANSFORM)) return 0;
  // The block lives on the stack for this one call and carries all the settings of the transform.
  const DocMaskTransformBlock block = {Record(), matrix, x, y, antiAlias, nullptr, {0, 0, -1, 0}};
  return DocTransformMask(&block);
}

void CMaskPerspectiveCommand::ApplyArguments() {
  for (POINT& p : points) {
    p.x = ReplayedX(p.x);
    p.y = ReplayedY(p.y);
  }
}

void CMaskPerspectiveCommand::Commit() {
  // The last row, not the height: y = 0 is recorded as h, and y = h as 0.
  const int32_t h = HeightOf(document) - 1;
  const POINT* p = points;
  AutoInvoke(&document->recorder, AUTO_ID_MASK_DISTORT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, p[0].x,
             h - p[0].y, p[1].x, h - p[1].y, p[2].x, h - p[2].y, p[3].x, h - p[3].y, antiAlias,
             kind);
  CMaskTransformCommand::Commit();
}

int CMaskPerspectiveCommand::Do() {
  return Begin(STR_MASK_TRANSFORM)
             ? DocDistortMask(Record(), points, kind, antiAlias, nullptr, nullptr)
             : 0;
}

void CMaskSkewCommand::Commit() {
  // Nothing here depends on a position, so the values are recorded without a flip.
  AutoInvoke(&document->recorder, AUTO_ID_MASK_SKEW, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4, skewX, skewY, antiAlias);
  CMaskTransformCommand::Commit();
}

int CMaskSkewCommand::Do() {
  return Begin(STR_MASK_SKEW) ? DocSkewMask(Record(), skewX, skewY, antiAlias) : 0;
}

void CMaskSkewCommand::UpdateToolState() { ToolStateSkewed(GetToolState()); }

int DocRunQuarterTurn(CImageDocument* doc, UINT id) {
  if (!doc || !doc->record) return 0;
  DocRecord* record = doc->record;
  // Done before the command is made, so the tool's mode changes even when the turn then fails.
  ShellHooksOf().pickToolSetMode(PICK_MODE_ROTATE);
  auto* turn = new (std::nothrow) CMaskRotateCommand(doc, DocGetActiveView(record));
  if (turn) {
    // About the pixel the bounds turn round, so that turns on to a whole turn come back.
    const POINT centre = RectTurnCentre(record->maskBounds);
    turn->cx = centre.x;
    turn->cy = centre.y;
    turn->oldRect = record->maskBounds;
    // Tenths of a degree; an id that is none of the three gives 0, a turn by nothing.
    turn->angle = id == ID_TURN_270 ? 2700 : id == ID_TURN_90 ? 900 : id == ID_TURN_180 ? 1800 : 0;
  }
  return RunMade(turn, RUN_COMMIT);
}

int DocRunFlip(DocRecord* record, int horizontal, int vertical, int mask, const RectL* rect) {
  // The objects turn about the rect's centre.
  const auto about = [&](auto& c) {
    // Decided at compile time: a command type without oldBounds gets an empty setup, so the rect
    // has no effect on it.
    if constexpr (requires { c.oldBounds; }) {
      if (rect) c.oldBounds = *rect;
    }
  };
  // Starts at 1, so a call that asks for neither direction counts as done. Asking for both runs
  // two separate commands, the second even when the first failed.
  int done = 1;
  if (horizontal) {
    done &= RunEither<CMaskMirrorCommand, CFlipObjectsHorizontalCommand>(record, mask, RUN_MENU,
                                                                         RUN_COMMIT, about);
  }
  if (vertical) {
    done &= RunEither<CMaskFlipCommand, CFlipObjectsVerticalCommand>(record, mask, RUN_MENU,
                                                                     RUN_COMMIT, about);
  }
  return done;
}

int DocRunMove(DocRecord* record, int mask, int32_t dx, int32_t dy, int fullRedraw) {
  constexpr int flags = RUN_INTERACTIVE | RUN_COMMIT;
  return RunEither<CMaskMoveCommand, CMoveObjectsCommand>(record, mask, flags, flags, [&](auto& c) {
    c.dx = dx;
    c.dy = dy;
    // Makes the mask command's Done redraw the whole mask and window instead of just the old and
    // new areas.
    c.fullRedraw = fullRedraw;
  });
}

int DocRunScale(DocRecord* record, int mask, int32_t cx, int32_t cy, double sx, double sy) {
  return RunEither<CMaskScaleCommand, CScaleObjectsCommand>(record, mask, RUN_MENU, RUN_MENU,
                                                            [&](auto& c) {
    c.cx = cx;
    c.cy = cy;
    c.sx = sx;
    c.sy = sy;
  });
}

int DocRunRotate(DocRecord* record, int mask, int32_t cx, int32_t cy, int32_t angle, int smooth) {
  return RunEither<CMaskRotateCommand, CRotateObjectsCommand>(record, mask, RUN_MENU, RUN_COMMIT,
                                                              [&](auto& c) {
    c.cx = cx;
    c.cy = cy;
    c.angle = angle;
    c.antiAlias = smooth;
  });
}

int DocRunSkew(DocRecord* record, int mask, int32_t ax, int32_t ay, int smooth) {
  return RunEither<CMaskSkewCommand, CSkewObjectsCommand>(record, mask, RUN_MENU, RUN_COMMIT,
                                                          [&](auto& c) {
    c.skewX = ax;
    c.skewY = ay;
    c.antiAlias = smooth;
  });
}

int DocRunFreeTransform(DocRecord* record, int mask, const Matrix2D& matrix, int32_t x,
                        int32_t y, int smooth) {
  return RunEither<CMaskAffineCommand, CFreeTransformObjectsCommand>(
      record, mask, RUN_MENU, RUN_COMMIT, [&](auto& c) {
    c.matrix = matrix;
    c.x = x;
    c.y = y;
    c.antiAlias = smooth;
  });
}

int DocRunDistort(DocRecord* record, int mask, const POINT* points, int envelope) {
  // The caller must supply four points; null is turned away before a command is made.
  if (!points) return 0;
  return RunEither<CMaskPerspectiveCommand, CDistortObjectsCommand>(
      record, mask, RUN_MENU, RUN_COMMIT, [&](auto& c) {
    for (int i = 0; i < 4; ++i) c.points[i] = points[i];
    // Smoothing is always on here, since the caller has no parameter for it.
    c.antiAlias = 1;
    c.kind = envelope;
  });
}
