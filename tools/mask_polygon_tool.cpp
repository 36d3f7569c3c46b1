/*
 * Collects the vertices of an outline from clicks and drags, shows them with XOR lines, and turns
 * the closed outline into a mask edit. A press opens the list, later presses and drags append to
 * it, and FinishMask hands it to FinishOutline, which calls back the virtual FillPoints. The lasso
 * overrides that step to keep only the pixels like the first vertex. Drawing an XOR line twice
 * removes it, so m_shown and m_pointerShown must match what is on the view at every change of the
 * list.
 */
#include "tools/mask_polygon_tool.h"

#include <algorithm>

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_edit.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/user/input.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/shapes/polygon_fill.h"
#include "tools/mask_sample.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CMaskPolygonTool, CMaskToolBase)
IMPLEMENT_DYNAMIC(CMaskLassoTool, CMaskPolygonTool)

namespace {

constexpr UINT STR_EMPTY_REGION = 2001;
constexpr int32_t QUALITY_ANTIALIASED = 2;


// The polygon filled in one colour into an image of its own.
int FillOutline(DrawContext* ctx, ImageHeader* image, const std::vector<POINT>& points,
                const ColorRec& colour) {
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &colour, nullptr, nullptr, nullptr, 0, 0, 0,
                                0, nullptr, nullptr, 0);
  if (!fill) return 0;
  FillRec* previous = CtxSetFill(ctx, fill);
  const int ok = ImgFillPolygon(ctx, image, points.data(), int32_t(points.size()));
  // The context must let go of the fill before it is freed.
  CtxSetFill(ctx, previous);
  ImgFillFree(fill);
  return ok;
}

// The whole of one image into another of the document's size, the source's (0, 0) at `at`.
int CompositeAt(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, POINT at, int merge) {
  return ImgComposite(ctx, dst, at.x, at.y, src->width, src->height, nullptr, src, 0, 0,
                      src->width, src->height, nullptr, uint32_t(merge) | COMP_IGNORE_MASK);
}

}  // namespace

// --- the polygon tool ---

void CMaskPolygonTool::DrawPointerLines(POINT at) {
  if (m_points.empty()) return;
  XorImageLine(m_points.front(), at);
  // With a single vertex both lines would be the same one, and the second XOR would wipe out the
  // first.
  if (m_points.size() > 1) XorImageLine(m_points.back(), at);
}

// The position is noted even while the outline is hidden, so that DrawAll can bring the pointer
// lines back with the rest.
void CMaskPolygonTool::ShowPointerLines(POINT at) {
  ErasePointerLines();
  if (m_points.empty()) return;
  if (m_shown) DrawPointerLines(at);
  m_pointerAt = at;
  m_pointerShown = 1;
}

// Erases by drawing again at the old position from the first and last vertex, so it must run
// before the list changes.
void CMaskPolygonTool::ErasePointerLines() {
  if (m_pointerShown && m_shown) DrawPointerLines(m_pointerAt);
  m_pointerShown = 0;
}

// A toggle: the same call puts the lines on the view or takes them off, and the caller keeps
// m_shown in step.
void CMaskPolygonTool::DrawAll() {
  XorImagePolyline(m_points.data(), int(m_points.size()));
  if (m_pointerShown) DrawPointerLines(m_pointerAt);
}

void CMaskPolygonTool::AppendPoint(POINT point) {
  // Drawn before the push, while back() is still the previous vertex.
  if (m_shown && !m_points.empty()) XorImageLine(m_points.back(), point);
  m_points.push_back(point);
}

void CMaskPolygonTool::DropOutline() {
  // The lines are redrawn from the points, so they come off before the list is cleared.
  if (m_shown) DrawAll();
  m_shown = m_pointerShown = 0;
  m_points.clear();
  m_listOpen = 0;
}

void CMaskPolygonTool::StartAtImagePoint(POINT point) {
  CMaskToolBase::StartAtImagePoint(point);
  // An open list is left alone, so a further start doesn't throw away the vertices placed so far.
  if ((m_modifiers & TOOL_MOD_RIGHT) || m_dragSelection || m_listOpen) return;
  m_points.clear();
  m_listOpen = 1;
  // A replayed outline is collected without any lines on the view.
  m_shown = m_devicePointsLive && !m_replaying && m_view;
  m_pointerShown = 0;
  AppendPoint(point);
}

void CMaskPolygonTool::MoveToImagePoint(POINT point) {
  CToolBase::MoveToImagePoint(point);
  if ((m_modifiers & TOOL_MOD_RIGHT) || m_dragSelection || !m_listOpen) return;
  // Live moves with the button up only guide the rubber band. Replayed points have no button state
  // and pass through to become vertices.
  if (m_devicePointsLive && !m_buttonDown && !m_stepImagePoints) return;
  AppendPoint(point);
}

int CMaskPolygonTool::OnAction(int code) {
  // While an outline holds the capture the clicks are its vertices, wherever they fall.
  if (!ToolViewCaptured(m_view) || m_dragSelection) {
    if (CMaskToolBase::OnAction(code)) return 1;
  }
  switch (code) {
    case TOOL_PRESSED:
      if (m_modifiers & TOOL_MOD_RIGHT) return 0;
      // Set before the MoveToImagePoint call below, which would otherwise refuse the point as a
      // move with the button up.
      m_buttonDown = m_stepImagePoints = 1;
      ErasePointerLines();
      // Capture means the outline is already under way, so this press adds a vertex.
      if (ToolViewCaptured(m_view)) MoveToImagePoint(GetCurrentImagePoint());
      return 0;
    case TOOL_RELEASED:
      m_buttonDown = m_stepImagePoints = 0;
      return 0;
    case TOOL_MOVED:
      // With the button down the moves add vertices themselves, so no rubber band is shown.
      if (m_cancelled || m_buttonDown || !m_listOpen) return 0;
      ShowPointerLines(GetCurrentImagePoint());
      return 0;
    case TOOL_DOUBLE_CLICK:
      m_stepImagePoints = m_buttonDown = 0;
      ErasePointerLines();
      // Only the lines go; the points stay for FinishMask.
      if (m_shown) DrawAll();
      m_shown = 0;
      return 0;
    case TOOL_KEY_DELETE:
      // Without an outline under way the key is the view's (Edit Delete).
      if (!m_listOpen) return 0;
      RemoveLastPoint();
      return 1;
    case TOOL_KEY_ESCAPE:
      if (m_modifiers & TOOL_MOD_RIGHT) return 0;
      CancelOutline();
      return 1;
    default:
      return 0;
  }
}

void CMaskPolygonTool::CancelOutline() {
  // The flag makes a repeated Esc do nothing here and keeps FinishMask from filling.
  if (m_cancelled) return;
  m_cancelled = 1;
  if (!ToolViewCaptured(m_view)) return;
  if (!m_points.empty()) {
    RectL area;
    RectBoundPoints(&area, m_points.data(), int(m_points.size()));
    const POINT at = GetCurrentImagePoint();
    const RectL pointer = {at.x, at.y, at.x, at.y};
    // The pointer lines run out to the pointer, which can lie beyond the box of the vertices, so
    // its position joins the area to repaint.
    RectUnion(&area, &area, &pointer);
    RectInflate(&area, 1, 1);
    if (CImageDocument* doc = Document()) doc->InvalidateViews(&area, 0);
  }
  // Done before the release, because ReleaseCapture sends its capture change message at once and
  // the outline should be gone by then.
  DropOutline();
  ::ReleaseCapture();
}

void CMaskPolygonTool::RemoveLastPoint() {
  if (m_points.size() <= 1) return;
  // With vertices A, B and C, the pointer lines from A and C come off, the segment B to C is XORed
  // away, and C is popped. New pointer lines then start from A and B.
  ErasePointerLines();
  if (m_shown) XorImageLine(m_points[m_points.size() - 2], m_points.back());
  m_points.pop_back();
  if (!m_buttonDown && m_devicePointsLive) ShowPointerLines(GetCurrentImagePoint());
}

void CMaskPolygonTool::OnAfterAction(int code) { KeepOutlineCapture(code); }

void CMaskPolygonTool::OnTrack(POINT*, POINT* previous, POINT* current) {
  HoldInClient(previous, current);
}

void CMaskPolygonTool::HideToolFeedback() {
  CMaskToolBase::HideToolFeedback();
  // m_pointerShown is left set, so ShowToolFeedback restores the pointer lines too.
  if (m_shown) DrawAll();
  m_shown = 0;
}

void CMaskPolygonTool::ShowToolFeedback() {
  CMaskToolBase::ShowToolFeedback();
  // Lines already shown must not be drawn again, since that would erase them.
  if (m_shown || !m_listOpen || m_cancelled || !ToolViewCaptured(m_view) || !m_imagePointsLive) return;
  m_shown = 1;
  DrawAll();
}

void CMaskPolygonTool::OnFinish() {
  DropOutline();
  CMaskToolBase::OnFinish();
}

// An open list counts as well as the button, so scrolling goes on between clicks.
int CMaskPolygonTool::WantsAutoScroll() { return m_buttonDown || m_listOpen; }

int CMaskPolygonTool::IdleAfterLeave() { return m_stepImagePoints || m_listOpen; }

int CMaskPolygonTool::FillPoints(int* tooSmall) {
  return FillPolygonMask(m_points.data(), int(m_points.size()), tooSmall);
}

void CMaskPolygonTool::FinishMask() {
  if ((m_modifiers & TOOL_MOD_RIGHT) || m_cancelled || !m_listOpen) return;
  FinishOutline(m_points.data(), int(m_points.size()), [this](int* tooSmall) {
    return FillPoints(tooSmall);
  });
  // FinishOutline reads the points through a plain pointer, so the list is dropped only after it
  // returns.
  DropOutline();
}

// --- the lasso ---

int CMaskLassoTool::OnAction(int code) {
  // Esc leaves m_finished at 1; without this reset FinishMask would also return at once for the
  // next outline.
  if (code == TOOL_DOUBLE_CLICK && (!ToolViewCaptured(m_view) || !m_dragSelection)) m_finished = 0;
  return CMaskPolygonTool::OnAction(code);
}

void CMaskLassoTool::CancelOutline() {
  m_cancelled = 1;
  DropOutline();
  m_stepImagePoints = 0;
  // Set before the capture and the image points end, so a FinishMask reached through either fills
  // nothing.
  m_finished = 1;
  if (ToolViewCaptured(m_view)) ::ReleaseCapture();
  EndImagePoints();
}

void CMaskLassoTool::FinishMask() {
  if (m_finished) return;
  CMaskPolygonTool::FinishMask();
}

// Draws the outline into an image of the document's size, grows the region like the first vertex,
// combines the two with AND, and composites the result into the mask. Returns nonzero only when
// that last step succeeded.
int CMaskLassoTool::FillPoints(int* tooSmall) {
  DocRecord* record = Record();
  if (!record || m_points.empty()) return 0;
  RectL outlineRect;
  RectBoundPoints(&outlineRect, m_points.data(), int(m_points.size()));
  // With the flag set, FinishOutline removes the mask when the mask mode is MASK_MODE_NEW.
  if (m_points.size() < 3 || IsTinyOnScreen(outlineRect)) {
    *tooSmall = 1;
    return 0;
  }
  const bool soft = m_toolState && ToolStateGetAntiAlias(m_toolState);
  const int merge = int(MaskModeMergeCode(DocHooksOf().maskMode()));
  const int32_t w = record->width, h = record->height;
  DrawContext* ctx = CtxCreate();
  // Soft edges need the 8-bit image with 255 as full; a hard outline gets by with one bit per
  // pixel.
  ImageHeader* outline = soft ? ImageNewFilled(IMG_MASK8, w, h, 0) : ImageNewFilled(IMG_BITS1, w, h, 0);
  if (!ctx || !outline) {
    CtxFree(ctx);
    ImgFree(outline);
    DocNoMemory();
    return 0;
  }
  if (soft) ctx->qualityMode = QUALITY_ANTIALIASED;
  int ok = FillOutline(ctx, outline, m_points,
                       soft ? ClrPlain(CLR_GRAY, 255, 0, 0, 0) : ClrPlain(CLR_BW, 1, 0, 0, 0));
  ctx->qualityMode = 0;
  // The region like the first vertex, where it lies in the image.
  const POINT seed = m_points.front();
  ImageHeader* region = nullptr;
  POINT origin = {0, 0};
  int cancelled = 0;
  bool empty = false;
  // With the first vertex outside the image no region is grown, and the outline alone is the
  // result.
  if (ok && seed.x >= 0 && seed.y >= 0 && seed.x < w && seed.y < h) {
    MaskSample sample;
    if (!MaskSampleBegin(&sample, record, m_toolState, seed)) {
      ImgFree(outline);
      CtxFree(ctx);
      return 0;
    }
    // The sample has its own coordinates: a vertex at (120, 80) with the sample's origin at (100,
    // 50) is looked up at (20, 30).
    const int32_t sx = seed.x - sample.origin.x, sy = seed.y - sample.origin.y;
    // Off the active object nothing grows: the region is empty.
    empty = sx < 0 || sy < 0 || sx >= sample.image->width || sy >= sample.image->height;
    if (!empty)
      region = soft ? ImgMaskFromColorPoint(ctx, sample.image, sample.range, sx, sy, &cancelled)
                    : ImgMaskFromColorPoint1(ctx, sample.image, sample.range, sx, sy, &cancelled);
    // MaskSampleEnd clears the sample, so the origin is copied first.
    origin = sample.origin;
    MaskSampleEnd(&sample);
    // No region is a failure or a cancel, unless the vertex lay off the sample.
    ok = region != nullptr || empty;
  }
  // Only the region's pixels inside the outline stay.
  ImageHeader* result = outline;
  if (ok && region) {
    // A hard outline in normal mode is combined in place; the other cases work in a separate 8-bit
    // image.
    if (merge != MERGE_NORMAL || soft) {
      result = ImageNewFilled(IMG_MASK8, w, h, 0);
      ok = result && CompositeAt(ctx, result, outline, {0, 0}, MERGE_NORMAL);
    }
    // Outside a region smaller than the document nothing is like the vertex.
    ImageHeader* whole = region;
    // CompositeAt touches only the source's own area. A 50 by 40 region in a 400 by 300 document
    // would leave the outline uncut around it, so it is first laid into a blank image of full
    // size.
    if (ok && (origin.x || origin.y || region->width != w || region->height != h)) {
      whole = ImageNewFilled(region->type, w, h, 0);
      ok = whole && CompositeAt(ctx, whole, region, origin, MERGE_NORMAL);
    }
    ok = ok && CompositeAt(ctx, result, whole, {0, 0}, MERGE_AND);
    if (whole != region) ImgFree(whole);
  }
  ImgFree(region);
  const RectL bounds =
      ok && !empty ? MaskRegionBounds(result, {0, 0}, false) : RectL{0, 0, -1, 0};
  ColorRec color;
  int mergeMode = 0;
  RectL oldRect;
  int changed = 0;
  if (!ok) {
    // A cancel also ends without a region, and it must not be reported as lack of memory.
    if (!cancelled && !DocCheckCancel(record)) DocNoMemory();
  } else if (RectIsEmpty(&bounds)) {
    // Nothing of the outline is like its first vertex: the mask stays as it is.
    FrameWarning(ResLoadString(STR_EMPTY_REGION));
  } else if (BeginMaskEdit(&color, &mergeMode, &oldRect)) {
    changed = ImgComposite(ctx, record->mask, 0, 0, w, h, nullptr, result, 0, 0, w, h, nullptr,
                           uint32_t(mergeMode) | COMP_IGNORE_MASK);
    // Closes the edit that BeginMaskEdit opened, even when the composite failed.
    EndMaskEdit(bounds, oldRect);
    if (!changed) DocNoMemory();
  }
  // result may be the outline itself, which is freed once below.
  if (result != outline) ImgFree(result);
  ImgFree(outline);
  CtxFree(ctx);
  return changed;
}
