/*
 * Draws a polyline or polygon vertex by vertex and paints it when the input ends. Two lists grow
 * side by side: m_placedPoints, filled by OnAction, feeds the XOR lines on the view, while
 * m_subVertices, filled by StartAtImagePoint and MoveToImagePoint, is what EndImagePoints paints
 * and records. m_pending links them, telling MoveToImagePoint whether the coming point is a
 * vertex. The mouse capture marks a figure in progress; OnAfterAction takes it at the first press
 * and releases it at the end. Feedback lines have to be hidden before the state they depend on
 * changes.
 */
#include "tools/poly_figure_tool.h"

#include <algorithm>
#include <cstdlib>

#include "document/commands/image_undo.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "foundation/report.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "raster/shapes/stroke.h"
#include "tools/constraints.h"
#include "tools/shape_masks.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CPolyFigureTool, CShapeToolBase)

namespace {

constexpr int FIGURE_CONTEXT_MENU = 12;
constexpr int CONSTRAIN_EDGE = 3;
constexpr int NEAR_DEVICE = 2;  // a release this close to the last vertex adds none
constexpr UINT STR_CORNER_PROMPT = 412;
constexpr int SUB = 256;


bool Near(POINT a, POINT b) {
  return std::abs(a.x - b.x) <= NEAR_DEVICE && std::abs(a.y - b.y) <= NEAR_DEVICE;
}

// Rounds down, also below zero, where plain division would round towards zero: -1 and -256 give
// -1, -257 gives -2, and 300 gives 1. Pixels left of or below the origin therefore do not fall
// together with pixel 0.
int32_t FloorSub(int32_t v) { return v >= 0 ? v / SUB : -((-v + SUB - 1) / SUB); }

}  // namespace

CPolyFigureTool::CPolyFigureTool(int undoTextId, bool closed)
    : CShapeToolBase(undoTextId, 0), m_closed(closed) {
  m_contextMenu = FIGURE_CONTEXT_MENU;
  m_stepImagePoints = 0;
  m_nibCursor = 0;
}

// Drops a repeat of the last vertex, which would make an edge without length, and silently ignores
// vertices past the capacity.
void CPolyFigureTool::Append(std::vector<POINT>* points, POINT p) {
  if (points->size() >= size_t(CAPACITY)) return;
  if (!points->empty() && points->back().x == p.x && points->back().y == p.y) return;
  points->push_back(p);
}

void CPolyFigureTool::ReadSettings() {
  if (!m_toolState) return;
  m_penWidth = std::max(ToolStateSizeField(m_toolState), 0);
  m_joinFlags = ShapeJoinFlags(m_toolState->joinStyle);
}

// Throws the unfinished figure away without painting. With m_subVertices empty, a later
// EndImagePoints finds nothing to render.
void CPolyFigureTool::Abandon() {
  HideFeedbackLines();
  m_placedPoints.clear();
  m_subVertices.clear();
  m_pending = m_dragMode = 0;
}

void CPolyFigureTool::OnRefresh(ToolState* state) {
  CShapeToolBase::OnRefresh(state);
  // New settings drop a figure in progress, so that it is not finished with a mixture of old and
  // new ones.
  Abandon();
  ReadSettings();
  m_finishing = 0;
  m_nibCursor = 0;
  // A new object keeps the object list for its undo, not the image.
  if (state) m_makesUndo = !state->asObject;
}

int CPolyFigureTool::OnApplyState(ToolState* state) {
  const int result = CShapeToolBase::OnApplyState(state);
  ReadSettings();
  m_stepImagePoints = 0;
  return result;
}

void CPolyFigureTool::OnAttachView(CView* view) {
  CShapeToolBase::OnAttachView(view);
  ReadSettings();
  m_stepImagePoints = 0;
  m_placedPoints.clear();
  m_subVertices.clear();
  m_pending = m_finishing = m_dragMode = 0;
  m_firstSegment = 1;
}

void CPolyFigureTool::OnDetach() {
  Abandon();
  CShapeToolBase::OnDetach();
}

void CPolyFigureTool::OnFinish() {
  Abandon();
  CShapeToolBase::OnFinish();
}

POINT CPolyFigureTool::LastPlacedOnView() const { return ToDevice(m_placedPoints.back()); }

// Draws the line from the last vertex to the pointer and keeps its device ends, so that HideBand
// can XOR the very same pixels after m_current or the vertices have changed. m_bandShown prevents
// a second draw, which would erase the first.
void CPolyFigureTool::ShowBand() {
  if (!m_view || m_bandShown || m_placedPoints.empty()) return;
  m_bandFrom = LastPlacedOnView();
  m_bandTo = ToDevice(m_current);
  DrawXorLine(0, m_bandFrom.x, m_bandFrom.y, m_bandTo.x, m_bandTo.y);
  // With only one vertex the line back would run over the band itself and cancel it, so it needs
  // two.
  m_bandHasBack = m_closed && m_placedPoints.size() > 1;
  if (m_bandHasBack) {
    m_bandBack = ToDevice(m_placedPoints.front());
    DrawXorLine(0, m_bandTo.x, m_bandTo.y, m_bandBack.x, m_bandBack.y);
  }
  m_bandShown = true;
}

void CPolyFigureTool::HideBand() {
  if (!m_bandShown) return;
  if (m_view) {
    DrawXorLine(0, m_bandFrom.x, m_bandFrom.y, m_bandTo.x, m_bandTo.y);
    if (m_bandHasBack) DrawXorLine(0, m_bandTo.x, m_bandTo.y, m_bandBack.x, m_bandBack.y);
  }
  m_bandShown = false;
}

// A non-empty m_previewShown doubles as the sign that the preview is on the view. It holds device
// points as drawn, for the same reason as the band's ends. A line drawn by a single drag gets no
// preview.
void CPolyFigureTool::ShowPreview() {
  if (!m_view || !m_previewShown.empty() || m_placedPoints.size() < 2 || m_dragMode) return;
  for (const POINT& p : m_placedPoints) m_previewShown.push_back(ToDevice(p));
  DrawXorPolyline(0, m_previewShown.data(), int(m_previewShown.size()));
}

void CPolyFigureTool::HidePreview() {
  if (m_previewShown.empty()) return;
  if (m_view) DrawXorPolyline(0, m_previewShown.data(), int(m_previewShown.size()));
  m_previewShown.clear();
}

void CPolyFigureTool::ShowFeedbackLines() {
  ShowBand();
  ShowPreview();
}

void CPolyFigureTool::HideFeedbackLines() {
  HideBand();
  HidePreview();
}

void CPolyFigureTool::HideToolFeedback() {
  CPaintToolBase::HideToolFeedback();
  HideFeedbackLines();
}

void CPolyFigureTool::ShowLinesWhileDrawing() {
  if (ToolViewCaptured(m_view) && !m_finishing && m_imagePointsLive) ShowFeedbackLines();
}

void CPolyFigureTool::ShowToolFeedback() {
  CPaintToolBase::ShowToolFeedback();
  ShowLinesWhileDrawing();
}

// Scrolling moves the view's pixels, so XOR lines left on it could no longer be erased at their
// stored places.
void CPolyFigureTool::BeforeAutoScroll() { HideFeedbackLines(); }

void CPolyFigureTool::AfterAutoScroll() { ShowLinesWhileDrawing(); }

int CPolyFigureTool::OnAction(int code) {
  const bool captured = ToolViewCaptured(m_view);
  switch (code) {
    case TOOL_PRESSED:
      // A press during the capture belongs to a later vertex, which the release adds; only the
      // first press starts a figure.
      if (captured) return 0;
      Abandon();
      m_firstSegment = 1;
      Append(&m_placedPoints, ToImage(GetStartDevicePoint()));
      m_pending = 1;
      m_current = GetCurrentImagePoint();
      ShowFeedbackLines();
      return 0;
    case TOOL_MOVED:
      if (!captured || m_finishing) return 0;
      // Only the band follows the pointer: the figure so far stays on the view.
      HideBand();
      m_current = GetCurrentImagePoint();
      // Decides how an open line is drawn: leaving the neighbourhood of the start with the button
      // still down makes it a single drag, which OnAfterAction ends at the release. A closed
      // figure has no such mode.
      if (!m_closed && m_firstSegment && !m_placedPoints.empty() &&
          !Near(GetCurrentDevicePoint(), LastPlacedOnView())) {
        m_dragMode = 1;
        m_firstSegment = 0;
      }
      ShowBand();
      return 0;
    case TOOL_RELEASED:
      if (!captured) {
        m_pending = 0;
        return 0;
      }
      HideBand();
      m_current = GetCurrentImagePoint();
      if (!m_closed && m_firstSegment) {
        // A click without a drag: the line goes on by clicks.
        m_pending = m_firstSegment = 0;
      } else if (!m_placedPoints.empty() && Near(GetCurrentDevicePoint(), LastPlacedOnView())) {
        m_pending = 0;
        if (!m_closed) {
          const POINT last = LastPlacedOnView();
          // OnTrack constrains the pointer against the start point, so the next edge has to start
          // from the last vertex.
          SetStartPoint(last.x, last.y, 1);
        }
      } else {
        m_pending = 1;
        HidePreview();  // drawn again with the new vertex
        Append(&m_placedPoints, m_current);
      }
      if (!m_dragMode) ShowFeedbackLines();
      return 0;
    case TOOL_DOUBLE_CLICK:
      if (!captured) return 0;
      HideFeedbackLines();
      m_placedPoints.clear();
      // The record made at the first press is stale by now: painting makes a new one.
      delete m_undo;
      m_undo = nullptr;
      return 0;
    case TOOL_KEY_DELETE:
      // One vertex is taken from each list, which is only right while both hold the same number;
      // otherwise the key does nothing.
      if (!captured || m_subVertices.empty() || m_subVertices.size() != m_placedPoints.size())
        return 0;
      HideFeedbackLines();
      m_subVertices.pop_back();
      m_placedPoints.pop_back();
      if (m_subVertices.empty()) {
        ::ReleaseCapture();
      } else {
        if (m_closed) {
          const POINT last = LastPlacedOnView();
          SetStartPoint(last.x, last.y, 0);
        }
        m_current = GetCurrentImagePoint();
        ShowFeedbackLines();
      }
      return 1;
    case TOOL_KEY_ESCAPE:
    case TOOL_FOCUS_OUT:
      if (m_finishing) return 0;
      // ReleaseCapture notifies the window before it returns, which can lead back into this tool.
      // The flag makes a nested call return at once and keeps EndImagePoints from painting; the
      // figure is also emptied before the release.
      m_finishing = 1;
      if (captured || code == TOOL_FOCUS_OUT) {
        Abandon();
        if (captured) ::ReleaseCapture();
      }
      m_finishing = 0;
      return code == TOOL_KEY_ESCAPE;
    default:
      return 0;
  }
}

void CPolyFigureTool::OnAfterAction(int code) {
  if (!m_view) return;
  // Read before SetCapture, so the press that starts the figure does not count as captured below.
  const bool captured = ToolViewCaptured(m_view);
  if (code == TOOL_PRESSED && !captured) ::SetCapture(m_view->m_hWnd);
  // An open line ends at the release only after a single drag. Figures made by clicks, open or
  // closed, normally go on until the double click.
  const bool ends = m_closed ? m_finishing != 0 : m_dragMode != 0;
  if (captured && ((code == TOOL_RELEASED && ends) || code == TOOL_DOUBLE_CLICK))
    ::ReleaseCapture();
}

void CPolyFigureTool::OnTrack(POINT* start, POINT*, POINT* current) {
  if (!m_view) return;
  RECT client;
  m_view->GetClientRect(&client);
  // The inner max keeps the upper bound at 0 or more when the client area is empty, because
  // std::clamp needs bounds in order.
  current->x = std::clamp<LONG>(current->x, 0, std::max<LONG>(client.right - 1, 0));
  current->y = std::clamp<LONG>(current->y, 0, std::max<LONG>(client.bottom - 1, 0));
  ConstrainPoint(current, start, CONSTRAIN_EDGE);
}

void CPolyFigureTool::StartAtImagePoint(POINT point) {
  CShapeToolBase::StartAtImagePoint(point);
  m_subVertices.clear();
  m_pending = 0;
  Append(&m_subVertices, point);
  m_finishing = 0;
}

void CPolyFigureTool::MoveToImagePoint(POINT point) {
  CShapeToolBase::MoveToImagePoint(point);
  // Points that arrive while no device points are live do not depend on OnAction's flag and are
  // all offered to Append.
  if (m_pending || !m_devicePointsLive) Append(&m_subVertices, point);
  m_pending = 1;
}

void CPolyFigureTool::EndImagePoints() {
  // m_finishing marks both a cancel in progress and a paint already running; in either case the
  // figure is only cleaned up and not painted.
  if (!m_subVertices.empty() && !m_finishing) {
    m_finishing = 1;
    std::vector<POINT> pixels;
    for (const POINT& p : m_subVertices) pixels.push_back({FloorSub(p.x), FloorSub(p.y)});
    const int n = int(pixels.size());
    RectL rect;
    const DocRecord* record = Record();
    // Sharp mitered corners can reach far beyond the pen width, so the stroke itself is measured
    // and clipped to the image. A figure wholly outside gets an empty rect and is skipped.
    if (m_joinFlags == STROKE_MITER && m_penWidth > 0 && n >= 2 && record &&
        ImgStrokeBounds(&rect, pixels.data(), n, m_penWidth,
                        m_joinFlags | (m_closed ? STROKE_CLOSED : 0))) {
      const RectL image = {0, record->height - 1, record->width - 1, 0};
      if (!RectIntersect(&rect, &rect, &image)) rect = {0, 0, -1, 0};
    } else {
      RectBoundPoints(&rect, pixels.data(), n);
      // The open figure's joins and ends may reach a whole pen width out.
      const int grow = m_closed ? m_penWidth / 2 : m_penWidth;
      RectInflate(&rect, grow, grow);
    }
    if (!RectIsEmpty(&rect)) {
      if (!RenderFigure(rect)) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
      // Finishes the undo record too, also when the figure is a replay that records nothing.
      RecordPoints(m_subVertices.data(), int(m_subVertices.size()));
      CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
      if (doc && !doc->IsBusy()) doc->InvalidateViews(&rect, 0);
    }
  }
  HideFeedbackLines();
  m_placedPoints.clear();
  m_subVertices.clear();
  m_finishing = 0;
  CShapeToolBase::EndImagePoints();
}

// Returns 1 when there is nothing to paint, such as full transparency or neither fill nor pen, so
// that the caller reports an error only for a real failure.
int CPolyFigureTool::RenderFigure(const RectL& rect) {
  DocRecord* record = Record();
  if (!record || !m_ctx) return 0;
  ShapeSettings s = ReadShapeSettings();
  if (!m_closed) s.fill = nullptr;
  if (s.transparency >= 100 || (!s.fill && s.pen <= 0)) return 1;
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  if (w < 1 || h < 1) return 1;
  std::vector<POINT> local;
  // Vertices become whole pixels relative to the rect's low corner, where the masks start: x =
  // 2600 is pixel 10, and with x0 = 8 it lands in mask column 2.
  for (const POINT& p : m_subVertices)
    local.push_back({FloorSub(p.x) - rect.x0, FloorSub(p.y) - rect.bottom});
  ImageHeader* coverage = ImageNewFilled(IMG_MASK8, w, h, 0);
  // A second mask is needed only when both fill and pen are painted; with one of them, coverage
  // alone carries the shape.
  ImageHeader* outline = s.fill && s.pen > 0 ? ImageNewFilled(IMG_MASK8, w, h, 0) : nullptr;
  int ok = coverage && (outline || !(s.fill && s.pen > 0));
  if (!ok) ReportNoMemoryAt(__FILE__, __LINE__);
  const ShapeMaskParams params = {w, h, s.fill != nullptr, s.pen, s.antiAlias, 0};
  if (ok)
    ok = PolygonMasks(outline, coverage, local.data(), int32_t(local.size()), m_closed, params,
                      ShapeJoinFlags(s.joinStyle));
  if (ok) ok = PaintShape(rect, coverage, outline, s);
  ImgFree(outline);
  ImgFree(coverage);
  return ok;
}

void CPolyFigureTool::OnActionFeedback(int) {
  if (!m_view) return;
  const POINT p = ToImage(GetCurrentDevicePoint());
  ToolShell().statusPointPrompt({FloorSub(p.x), FloorSub(p.y)}, STR_CORNER_PROMPT);
}

// Between clicks no button is down, so m_pending keeps the view scrolling for a figure that is
// still growing.
int CPolyFigureTool::WantsAutoScroll() { return (m_modifiers & TOOL_MOD_LEFT) || m_pending; }

int CPolyFigureTool::IdleAfterLeave() { return (m_modifiers & TOOL_MOD_LEFT) || m_pending; }
