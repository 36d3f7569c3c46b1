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
#include "document/mask_transforms.h"
#include "document/outlines.h"
#include "foundation/report.h"
#include "platform/user/paint.h"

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

enum : UINT {
  STR_MASK_SCALE = 5119,
  STR_MASK_ROTATE = 5120,
  STR_MASK_TRANSFORM = 5121,
  STR_MASK_MOVE = 5123,
  STR_MASK_SKEW = 5151,
  STR_MASK_MIRROR = 5153,
};
enum : UINT { ID_TURN_270 = 35133, ID_TURN_90 = 35134, ID_TURN_180 = 35135 };
constexpr int PICK_MODE_ROTATE = 246;
constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;

int32_t Rounded(double value) { return int32_t(std::lround(value)); }

int32_t HeightOf(const CImageDocument* doc) {
  return doc && doc->record ? doc->record->height : 0;
}

// Runs a command the runner made: 0 when it could not be made (reported).
int RunMade(CMaskCommand* command, int flags) {
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  const int done = command->Run(flags);
  if (!done) delete command;
  return done;
}

CImageDocument* DocumentOf(DocRecord* record) { return record ? record->document : nullptr; }

}  // namespace

bool CMaskTransformCommand::Prepare() {
  if (DocRecord* record = Record(); record && record->mask) oldRect = record->maskBounds;
  return CMaskCommand::Prepare();
}

bool CMaskTransformCommand::Begin(UINT textId) {
  DocRecord* record = Record();
  if (!record || !record->mask) return false;
  MakeMaskUndo(textId, false);
  return true;
}

int32_t CMaskTransformCommand::ReplayedX(int32_t x) const { return Rounded(x * document->scaleX); }

int32_t CMaskTransformCommand::ReplayedY(int32_t y) const {
  return Rounded(HeightOf(document) - 1 - y * document->scaleY);
}

void CMaskTransformCommand::Done(int value) {
  DocRecord* record = Record();
  if (record && record->mask) newRect = record->maskBounds;
  if (DocIsIdle(record)) {
    if (fullRedraw) {
      DocRedrawMask(view, record, nullptr, 0);
      DocRefreshOutlines(view, record, nullptr);
      if (HWND window = DocHooksOf().viewWindow(view)) InvalidateRect(window, nullptr, FALSE);
    } else {
      RectL grown = newRect;
      RectInflate(&grown, 1, 1);
      QueueMaskRedraw(view, record, &oldRect, 0);
      QueueMaskRedraw(view, record, &grown, 0);
      QueueViewInvalidate(view, &oldRect, 0);
      QueueViewInvalidate(view, &grown, 0);
    }
  } else if (record) {
    QueueMaskRedraw(nullptr, record, &newRect, 0);
    DocMaskAreaChanged(record, &newRect);
  }
  oldRect = newRect;
  if (DocIsIdle(record)) DocHooksOf().notifyPanels1233();
  CImageCommand::Done(value);
  FlushRefreshes();
}

void CMaskMoveCommand::ApplyArguments() {
  dx = Rounded(dx * document->scaleX);
  dy = Rounded(dy * document->scaleY);
}

void CMaskMoveCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_MOVE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, dx, -dy);
  CMaskTransformCommand::Commit();
}

int CMaskMoveCommand::Do() {
  return Begin(STR_MASK_MOVE) ? DocMoveMask(Record(), dx, dy) : 0;
}

CMaskMirrorCommand::CMaskMirrorCommand(CImageDocument* doc, CImageView* target, int flips)
    : CMaskTransformCommand(doc, target), vertical(flips) {}

void CMaskMirrorCommand::Commit() {
  AutoInvoke(&document->recorder, vertical ? AUTO_ID_MASK_FLIP : AUTO_ID_MASK_MIRROR,
             DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CMaskTransformCommand::Commit();
}

int CMaskMirrorCommand::Do() {
  return Begin(STR_MASK_MIRROR) ? DocMirrorMask(Record(), vertical ? 0 : 1, vertical ? 1 : 0) : 0;
}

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

void CMaskRotateCommand::ApplyArguments() {
  cx = ReplayedX(cx);
  cy = ReplayedY(cy);
}

void CMaskRotateCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_ROTATE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4, cx, HeightOf(document) - 1 - cy, angle, antiAlias);
  CMaskTransformCommand::Commit();
}

int CMaskRotateCommand::Do() {
  return Begin(STR_MASK_ROTATE) ? DocRotateMask(Record(), cx, cy, angle, antiAlias) : 0;
}

void CMaskAffineCommand::ApplyArguments() {
  x = Rounded(x * document->scaleX);
  y = Rounded(y * document->scaleY);
}

void CMaskAffineCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_AFFINE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4, x, y, matrix.m0, matrix.m3,
             matrix.m1, matrix.m4, antiAlias);
  CMaskTransformCommand::Commit();
}

int CMaskAffineCommand::Do() {
  if (!Begin(STR_MASK_TRANSFORM)) return 0;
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
  const int32_t h = HeightOf(document) - 1;
  const POINT* p = points;
  AutoInvoke(&document->recorder, AUTO_ID_MASK_DISTORT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, p[0].x, h - p[0].y,
             p[1].x, h - p[1].y, p[2].x, h - p[2].y, p[3].x, h - p[3].y, antiAlias);
  CMaskTransformCommand::Commit();
}

int CMaskPerspectiveCommand::Do() {
  return Begin(STR_MASK_TRANSFORM)
             ? DocDistortMask(Record(), points, kind, antiAlias, nullptr, nullptr)
             : 0;
}

void CMaskSkewCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_SKEW, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4, skewX, skewY, antiAlias);
  CMaskTransformCommand::Commit();
}

int CMaskSkewCommand::Do() {
  return Begin(STR_MASK_SKEW) ? DocSkewMask(Record(), skewX, skewY, antiAlias) : 0;
}

int DocRunQuarterTurn(CImageDocument* doc, UINT id) {
  if (!doc || !doc->record) return 0;
  DocRecord* record = doc->record;
  ShellHooksOf().pickToolSetMode(PICK_MODE_ROTATE);
  auto* turn = new (std::nothrow) CMaskRotateCommand(doc, DocGetActiveView(record));
  if (turn) {
    const RectL& r = record->maskBounds;
    turn->cx = r.x0 + (r.x1 - r.x0) / 2;
    turn->cy = r.bottom + (r.top - r.bottom) / 2;
    turn->oldRect = r;
    turn->angle = id == ID_TURN_270 ? 2700 : id == ID_TURN_90 ? 900 : id == ID_TURN_180 ? 1800 : 0;
  }
  return RunMade(turn, RUN_COMMIT);
}

int DocRunFlip(DocRecord* record, int horizontal, int vertical, int mask, const RectL*) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask) return 0;
  int done = 1;
  if (horizontal) {
    done &= RunMade(new (std::nothrow) CMaskMirrorCommand(doc, DocGetActiveView(record)),
                    RUN_MENU);
  }
  if (vertical) {
    done &= RunMade(new (std::nothrow) CMaskFlipCommand(doc, DocGetActiveView(record)), RUN_MENU);
  }
  return done;
}

int DocRunMove(DocRecord* record, int mask, int32_t dx, int32_t dy, int fullRedraw) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask) return 0;
  auto* move = new (std::nothrow) CMaskMoveCommand(doc, DocGetActiveView(record));
  if (move) {
    move->dx = dx;
    move->dy = dy;
    move->fullRedraw = fullRedraw;
  }
  return RunMade(move, RUN_INTERACTIVE | RUN_COMMIT);
}

int DocRunScale(DocRecord* record, int mask, int32_t cx, int32_t cy, double sx, double sy) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask) return 0;
  auto* scale = new (std::nothrow) CMaskScaleCommand(doc, DocGetActiveView(record));
  if (scale) {
    scale->cx = cx;
    scale->cy = cy;
    scale->sx = sx;
    scale->sy = sy;
  }
  return RunMade(scale, RUN_MENU);
}

int DocRunRotate(DocRecord* record, int mask, int32_t cx, int32_t cy, int32_t angle, int smooth) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask) return 0;
  auto* rotate = new (std::nothrow) CMaskRotateCommand(doc, DocGetActiveView(record));
  if (rotate) {
    rotate->cx = cx;
    rotate->cy = cy;
    rotate->angle = angle;
    rotate->antiAlias = smooth;
  }
  return RunMade(rotate, RUN_MENU);
}

int DocRunSkew(DocRecord* record, int mask, int32_t ax, int32_t ay, int smooth) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask) return 0;
  auto* skew = new (std::nothrow) CMaskSkewCommand(doc, DocGetActiveView(record));
  if (skew) {
    skew->skewX = ax;
    skew->skewY = ay;
    skew->antiAlias = smooth;
  }
  return RunMade(skew, RUN_MENU);
}

int DocRunFreeTransform(DocRecord* record, int mask, const Matrix2D& matrix, int32_t x,
                        int32_t y, int smooth) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask) return 0;
  auto* affine = new (std::nothrow) CMaskAffineCommand(doc, DocGetActiveView(record));
  if (affine) {
    affine->matrix = matrix;
    affine->x = x;
    affine->y = y;
    affine->antiAlias = smooth;
  }
  return RunMade(affine, RUN_MENU);
}

int DocRunDistort(DocRecord* record, int mask, const POINT* points, int envelope) {
  CImageDocument* doc = DocumentOf(record);
  if (!doc || !mask || !points) return 0;
  auto* distort = new (std::nothrow) CMaskPerspectiveCommand(doc, DocGetActiveView(record));
  if (distort) {
    for (int i = 0; i < 4; ++i) distort->points[i] = points[i];
    distort->antiAlias = 1;
    distort->kind = envelope;
  }
  return RunMade(distort, RUN_MENU);
}
