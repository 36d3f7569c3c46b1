/*
 * Lets the user drag out a rectangle, or an ellipse when m_variant is 2, and paints it. OnTrack
 * turns the drag into m_band in device pixels, OnAction steps the band on screen, and
 * EndImagePoints converts it to image pixels and runs a command given this tool and the rectangle.
 * RenderShape makes the masks for a rectangle and paints through them. Hiding and showing feedback
 * depend on m_dragging and m_cancelled.
 */
#include "tools/shape_tool.h"

#include <algorithm>
#include <new>

#include "document/commands/image_undo.h"
#include "document/commands/shape_tool_command.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "platform/user/input.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/shape_masks.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CShapeTool, CShapeToolBase)

namespace {

constexpr int SHAPE_CONTEXT_MENU = 12;
constexpr int CONSTRAIN_RECT = 4, CONSTRAIN_ELLIPSE = 5;
constexpr UINT STR_POINT_PROMPT = 411;
constexpr int SUB = 256;


RectL Ordered(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

CShapeTool::CShapeTool(int undoTextId, int variant) : CShapeToolBase(undoTextId, variant) {
  m_contextMenu = SHAPE_CONTEXT_MENU;
  m_nibCursor = 0;
}

void CShapeTool::OnRefresh(ToolState* state) {
  CShapeToolBase::OnRefresh(state);
  m_dragging = m_cancelled = 0;
}

void CShapeTool::OnFinish() {
  m_dragging = 0;
  CShapeToolBase::OnFinish();
}

void CShapeTool::OnAttachView(CView* view) {
  m_dragging = m_cancelled = 0;
  CShapeToolBase::OnAttachView(view);
}

void CShapeTool::OnDetach() {
  // The band comes off first, because BandShown needs m_dragging still set.
  HideToolFeedback();
  m_dragging = 0;
  CShapeToolBase::OnDetach();
}

bool CShapeTool::BandShown() const { return m_dragging && !m_cancelled && ToolViewCaptured(m_view); }

void CShapeTool::HideToolFeedback() {
  if (BandShown()) EraseRubberBand();
}

// The band is drawn by XOR, so the call that removed it also puts it back; hiding and showing must
// therefore come in pairs.
void CShapeTool::ShowToolFeedback() {
  if (BandShown()) EraseRubberBand();  // the band as last drawn comes back
}

void CShapeTool::StartAtImagePoint(POINT point) {
  CShapeToolBase::StartAtImagePoint(point);
  m_dragging = 1;
}

void CShapeTool::OnTrack(POINT* start, POINT*, POINT* current) {
  if (!m_view) return;
  const DrawContext* ctx = ToolView()->m_ctx;
  POINT a = *start, b = *current;
  SnapToPixelCorner(&a, ctx, 1);
  SnapToPixelCorner(&b, ctx, 0);
  ConstrainPoint(&b, &a, m_variant == 2 ? CONSTRAIN_ELLIPSE : CONSTRAIN_RECT);
  m_band = Ordered(a, b);
}

int CShapeTool::OnAction(int code) {
  // m_cancelled goes in by address so that the step can set it; EndImagePoints then runs no
  // command.
  BandStep(code, m_band, &m_lastBand, &m_cancelled, [](CToolBase* tool, const RectL& band) {
    static_cast<CShapeTool*>(tool)->XorBand(band);
  });
  return 0;
}

// Both rectangles move with the points, so that the band last drawn can still be erased where it
// now lies.
void CShapeTool::ScrollPoints(int dx, int dy) {
  CShapeToolBase::ScrollPoints(dx, dy);
  RectOffset(&m_band, dx, dy);
  RectOffset(&m_lastBand, dx, dy);
}

void CShapeTool::OnActionFeedback(int code) {
  (void)code;
  if (!m_view) return;
  if (!m_dragging) {
    const POINT p = ToImage(GetCurrentDevicePoint());
    ToolShell().statusPointPrompt({p.x / SUB, p.y / SUB}, STR_POINT_PROMPT);
    return;
  }
  POINT start = GetStartDevicePoint(), current = GetCurrentDevicePoint();
  ConstrainPoint(&current, &start, m_variant == 2 ? CONSTRAIN_ELLIPSE : CONSTRAIN_RECT);
  const POINT a = ToImage(start), b = ToImage(current);
  const int ax = a.x / SUB, ay = a.y / SUB, bx = b.x / SUB, by = b.y / SUB;
  // The rectangle from its start, the ellipse from its centre.
  const int fx = m_variant == 2 ? ax + (bx - ax) / 2 : ax;
  // A drag from 10 to 21 reports 10 + 11 / 2 = 15 as the ellipse's centre.
  const int fy = m_variant == 2 ? ay + (by - ay) / 2 : ay;
  ToolShell().statusLine({fx, fy}, {bx, by}, m_variant == 2);
}

void CShapeTool::EndImagePoints() {
  RectL rect;
  if (IsReplaying()) {
    // A replay ignores m_band and takes the corners from the image points, which are in
    // sub-pixels.
    const RectL points = RectFromSubPixel({m_startImage.x, m_startImage.y, m_curImage.x,
                                           m_curImage.y});
    RectNormalize(&rect, &points);
  } else {
    RectL image;
    CtxDeviceRectToImage(&image, ToolView()->m_ctx, &m_band);
    RectNormalize(&rect, &image);
    // Snapping puts the far corner on the line after the last pixel.
    if (ToolView()->m_snapGrid || ToolView()->m_snapGuides) {
      // Columns 10 to 20 become 10 to 19. Image rows count upwards, so the lower edge is raised
      // instead; a side whose edges are equal is left alone.
      if (rect.x1 > rect.x0) --rect.x1;
      if (rect.top > rect.bottom) ++rect.bottom;
    }
  }
  // Cleared before the command runs, so hiding or showing feedback meanwhile draws no band.
  m_dragging = 0;
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (!m_cancelled && doc) {
    auto* command =
        new (std::nothrow) CToolCommand34521(doc, this, rect.x0, rect.top, rect.x1, rect.bottom);
    if (!command) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return;
    }
    if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
  }
  CShapeToolBase::EndImagePoints();
}

int CShapeTool::RenderShape(const RectL& rect) {
  DocRecord* record = Record();
  if (!record || !m_ctx) return 0;
  const ShapeSettings s = ReadShapeSettings();
  // Having nothing visible to paint counts as success, as does an empty rectangle below.
  if (s.transparency >= 100 || (!s.fill && s.pen <= 0)) return 1;
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  if (w < 1 || h < 1) return 1;
  ImageHeader* coverage = ImageNewFilled(IMG_MASK8, w, h, 0);
  ImageHeader* outline = s.fill && s.pen > 0 ? ImageNewFilled(IMG_MASK8, w, h, 0) : nullptr;
  // The outline mask is required only for a filled shape with a pen. An unfilled shape has its
  // ring in the coverage mask, and a null outline is passed on.
  int ok = coverage && (outline || !(s.fill && s.pen > 0));
  if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  const ShapeMaskParams params = {w, h, s.fill != nullptr, s.pen, s.antiAlias, s.roundness};
  if (ok)
    ok = m_variant == 2 ? EllipseMasks(outline, coverage, params)
                        : RectangleMasks(outline, coverage, params);
  if (ok) ok = PaintShape(rect, coverage, outline, s);
  if (m_undo) m_undo->Finish();
  ImgFree(outline);
  ImgFree(coverage);
  return ok;
}
