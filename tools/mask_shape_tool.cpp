/*
 * Turns a drag, or a press with a preset size, into a rectangle or ellipse in the document's mask.
 * While the button is down, OnTrack works out the shape in device pixels and OnAction keeps one
 * XOR copy of it on the screen, erased by drawing the same rect again. FinishMask then settles an
 * image rect and hands it, with the tool, to a command; PaintMaskShape does the painting between
 * BeginMaskEdit and EndMaskEdit. Device rects have top as the smaller y and image rects as the
 * larger, so the two kinds must not be mixed.
 */
#include "tools/mask_shape_tool.h"

#include <algorithm>
#include <new>

#include "document/commands/rect_tool_command.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/mask_edit.h"
#include "foundation/report.h"
#include "platform/user/input.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_feather.h"
#include "raster/painting/paint_rect.h"
#include "raster/shapes/ellipse.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CMaskShapeTool, CMaskToolBase)

namespace {

constexpr UINT STR_POINT_PROMPT = 411;
constexpr int32_t QUALITY_ANTIALIASED = 2;
constexpr int CONSTRAIN_RECT = 4, CONSTRAIN_ELLIPSE = 5;


// Takes opposite corners in either order: (30, 5) and (10, 20) give x0 10, top 5, x1 30, bottom
// 20.
RectL Ordered(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

CMaskShapeTool::CMaskShapeTool(int undoTextId, int shapeKind)
    : CMaskToolBase(undoTextId), m_shapeKind(shapeKind) {}

int CMaskShapeTool::ConstrainMode() const {
  return m_shapeKind == 2 ? CONSTRAIN_ELLIPSE : CONSTRAIN_RECT;
}

// Without a tool state the sizes stay as they were, at first a free drag with 25 by 25 in reserve.
void CMaskShapeTool::ReadSizes() {
  if (!m_toolState) return;
  m_sizeMode = ToolStateGetMaskAttr7135(m_toolState);
  m_fixedWidth = ToolStateGetSize(m_toolState);
  m_fixedHeight = ToolStateGetMaskAttr7136(m_toolState);
}

int CMaskShapeTool::OnApplyState(ToolState* state) {
  const int result = CMaskToolBase::OnApplyState(state);
  ReadSizes();
  return result;
}

void CMaskShapeTool::OnRefresh(ToolState* state) {
  CMaskToolBase::OnRefresh(state);
  ReadSizes();
}

// Fills m_currentRect for the XOR feedback. The preset sizes also fill m_imageRect, which
// FinishMask takes as it stands, so their pixel count does not depend on the zoom.
void CMaskShapeTool::OnTrack(POINT* start, POINT*, POINT* current) {
  if (m_dragSelection || !m_view) return;
  const DrawContext* ctx = ToolView()->m_ctx;
  const DocRecord* record = Record();
  if (m_sizeMode == MASK_SIZE_DRAG || !record) {
    // Copies: the press point stays where it was, so that a shape drawn from the centre keeps
    // its centre and the start keeps its pixel at every zoom.
    POINT a = *start, b = *current;
    SnapToPixelCorner(&a, ctx, 1);
    SnapToPixelCorner(&b, ctx, 0);
    ConstrainPoint(&b, &a, ConstrainMode());
    // Device rects keep top as the smaller y.
    m_currentRect = Ordered(a, b);
    return;
  }
  POINT at;
  CtxDeviceToImage(&at, ctx, current);
  // A stored size below 1 counts as 1, which keeps the rects below from turning inside out.
  const int32_t w = std::max(m_fixedWidth, 1), h = std::max(m_fixedHeight, 1);
  // Image rects include both ends and y grows upward, so the pointer's pixel is the upper left
  // corner: at (10, 100) a 25 by 25 rect runs from x 10 to 34 and from y 100 down to 76.
  switch (m_sizeMode) {
    case MASK_SIZE_ROWS: m_imageRect = {0, at.y, record->width - 1, at.y - h + 1}; break;
    case MASK_SIZE_COLUMNS: m_imageRect = {at.x, record->height - 1, at.x + w - 1, 0}; break;
    default: m_imageRect = {at.x, at.y, at.x + w - 1, at.y - h + 1}; break;
  }
  RectL cover;
  CtxImageRectToDeviceCover(&cover, ctx, &m_imageRect);
  m_currentRect = Ordered({cover.x0, cover.top}, {cover.x1, cover.bottom});
}

// The same call shows and erases. To erase, the caller must pass exactly the rect that was drawn,
// or stray lines stay in the view.
void CMaskShapeTool::DrawShape(const RectL& r) {
  if (m_shapeKind == 2)
    DrawXorEllipse(0, r.x0, r.top, r.x1, r.bottom);
  else
    DrawXorRect(0, r.x0, r.top, r.x1, r.bottom, 0);
}

// When the base answers 1 the action belongs to the selection and the shape must not react. While
// m_shapeShown is set, m_previousRect is the rect on the screen; the assignment after the switch
// keeps that true.
int CMaskShapeTool::OnAction(int code) {
  if (CMaskToolBase::OnAction(code)) return 1;
  switch (code) {
    case TOOL_PRESSED:
      if (m_modifiers & TOOL_MOD_RIGHT) return 0;
      // The press is not on the selection: the shape starts here.
      m_dragSelection = 0;
      // m_currentRect still describes the last gesture here, so it is worked out for the press
      // point before the first drawing.
      OnTrack(&m_startDevice, &m_prevDevice, &m_curDevice);
      DrawShape(m_currentRect);
      m_shapeShown = 1;
      break;
    case TOOL_MOVED:
      if (!m_shapeShown) return 0;
      DrawShape(m_previousRect);
      DrawShape(m_currentRect);
      break;
    case TOOL_RELEASED:
      if (m_shapeShown) DrawShape(m_previousRect);
      m_shapeShown = 0;
      break;
    case TOOL_KEY_ESCAPE:
      // Set before the capture is let go, so that a gesture ending through that finds it:
      // EndImagePoints then returns before FinishMask.
      m_cancelled = 1;
      if (m_shapeShown) DrawShape(m_previousRect);
      m_shapeShown = 0;
      if (ToolViewCaptured(m_view)) ::ReleaseCapture();
      break;
    default:
      return 0;
  }
  m_previousRect = m_currentRect;
  return 0;
}

void CMaskShapeTool::HideToolFeedback() {
  CMaskToolBase::HideToolFeedback();
  // After Escape the shape is already off the screen, and one more XOR would bring it back.
  // ShowToolFeedback tests the same conditions, so each erasing here is matched by a drawing
  // there.
  if (m_shapeShown && ToolViewCaptured(m_view) && !m_cancelled) DrawShape(m_previousRect);
}

void CMaskShapeTool::ShowToolFeedback() {
  if (m_shapeShown && ToolViewCaptured(m_view) && !m_cancelled) DrawShape(m_previousRect);
  CMaskToolBase::ShowToolFeedback();
}

void CMaskShapeTool::ScrollPoints(int dx, int dy) {
  CMaskToolBase::ScrollPoints(dx, dy);
  // The shape on the screen moves with the scrolled view, so the next erasing has to happen at the
  // shifted place. m_imageRect is in document pixels and needs no shift.
  RectOffset(&m_previousRect, dx, dy);
  RectOffset(&m_currentRect, dx, dy);
}

void CMaskShapeTool::OnActionFeedback(int code) {
  if (!m_view) return;
  if (!ToolViewCaptured(m_view) || m_dragSelection) {
    if (m_overSelection)
      CMaskToolBase::OnActionFeedback(code);
    else
      ToolShell().statusPointPrompt(ToImage(GetCurrentDevicePoint()), STR_POINT_PROMPT);
    return;
  }
  // Where the pointer is against where the rectangle began or the ellipse has its centre, as
  // the shape tool tells it.
  POINT start = GetStartDevicePoint(), current = GetCurrentDevicePoint();
  // OnTrack constrains copies only, so the tracked points are constrained again here to make the
  // status line agree with the shape.
  ConstrainPoint(&current, &start, ConstrainMode());
  const bool ellipse = m_shapeKind == 2;
  // An ellipse dragged from (100, 50) to (140, 90) reports its centre, (120, 70).
  const POINT from =
      ellipse ? POINT{(start.x + current.x) / 2, (start.y + current.y) / 2} : start;
  ToolShell().statusLine(ToImage(from), ToImage(current), ellipse);
}

void CMaskShapeTool::FinishMask() {
  if (m_modifiers & TOOL_MOD_RIGHT) return;
  RectL rect;
  if (m_replaying) {
    // A replay goes by the image points themselves, so the zoom and snapping of the present view
    // have no say in the result.
    const RectL points = {m_startImage.x, m_startImage.y, m_curImage.x, m_curImage.y};
    RectNormalize(&rect, &points);
  } else if (m_sizeMode == MASK_SIZE_DRAG) {
    RectL image;
    CtxDeviceRectToImage(&image, ToolView()->m_ctx, &m_currentRect);
    RectNormalize(&rect, &image);
    // Snapping puts the far corner on the line after the last pixel.
    if (ToolView()->m_snapGrid || ToolView()->m_snapGuides) {
      // Between snapped lines at x 10 and 20 the shape covers columns 10 to 19; with y from 50
      // down to 40 the last row becomes 41.
      --rect.x1;
      ++rect.bottom;
    }
  } else {
    rect = m_imageRect;
  }
  if (m_cancelled) {
    m_cancelled = 0;
    return;
  }
  // In replace mode a click without a real drag drops the mask. In the other modes a tiny rect
  // still goes on to the command, so even a single pixel can be combined.
  if (IsTinyOnScreen(rect) && DocHooksOf().maskMode() == MASK_MODE_NEW) {
    RemoveMask();
    return;
  }
  auto* command =
      new (std::nothrow) CToolCommand34502(Document(), this, rect.x0, rect.top, rect.x1, rect.bottom);
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  // A command that did not run is still owned here; one that ran is left alone.
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
}

int CMaskShapeTool::PaintMaskShape(const RectL& rect) {
  DocRecord* record = Record();
  if (!record) return 0;
  // Read before BeginMaskEdit, which may itself make the mask.
  const bool existed = record->mask != nullptr;
  ColorRec color;
  int merge = 0;
  RectL oldRect;
  if (!BeginMaskEdit(&color, &merge, &oldRect)) return 0;
  const int feather = m_toolState ? ToolStateGetMaskAttr7137(m_toolState) : 0;
  DrawContext* ctx = CtxCreate();
  ImageHeader* target = record->mask;
  // Feathering works on the whole target, so a mask with earlier content would have its old edges
  // softened too. The shape is then drawn and feathered alone in an empty image and merged
  // afterwards.
  const bool scratch = feather != 0 && (existed || merge != MERGE_NORMAL);
  if (scratch) target = ImageNewFilled(IMG_MASK8, record->width, record->height, 0);
  if (!ctx || !target) {
    CtxFree(ctx);
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return 0;
  }
  // The scratch shape is painted at full value, 255, and the merge mode comes in with the
  // composite.
  const ColorRec paint = scratch ? ClrPlain(CLR_GRAY, 255, 0, 0, 0) : color;
  if (!scratch && merge == MERGE_XOR) CtxSetMergeMode(ctx, MERGE_XOR);
  int ok = 1;
  if (m_shapeKind == 2) {
    // Both ends count: x from 10 to 19 gives a width of 10 and a centre at 15.
    const int32_t w = rect.x1 - rect.x0 + 1, h = rect.top - rect.bottom + 1;
    ctx->currentPoint = {rect.x0 + w / 2, rect.bottom + h / 2};
    FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &paint, nullptr, nullptr, nullptr, 0, 0, 0,
                                  0, nullptr, nullptr, 0);
    FillRec* previous = fill ? CtxSetFill(ctx, fill) : nullptr;
    if (m_toolState && ToolStateGetAntiAlias(m_toolState)) ctx->qualityMode = QUALITY_ANTIALIASED;
    ok = fill && ImgFillEllipse(ctx, target, w, h);
    ctx->qualityMode = 0;
    // Putting the previous fill back returns the one made above, which is then freed.
    if (fill) ImgFillFree(CtxSetFill(ctx, previous));
  } else {
    ok = ImgPaintRect(ctx, target, &rect, &paint);
  }
  if (ok && feather) {
    CtxSetMergeMode(ctx, MERGE_NORMAL);
    ok = ImgFeatherMask(ctx, target, feather, MASK_FEATHER_SOFT, 0, 0, nullptr);
    if (ok && scratch)
      ok = ImgCompositeOp(ctx, record->mask, 0, 0, record->width, record->height, target, 0, 0,
                          record->width, record->height, uint32_t(merge) | COMP_IGNORE_MASK);
  }
  // Without a scratch image the target is the document's own mask, which must outlive this call.
  if (scratch) ImgFree(target);
  CtxFree(ctx);
  RectL changed = rect;
  // The soft edge reaches beyond the shape: a feather of 5 widens the redrawn rect by 5 on each
  // side.
  RectInflate(&changed, feather, feather);
  EndMaskEdit(changed, oldRect);
  if (!ok) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return ok;
}
