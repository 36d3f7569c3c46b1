/*
 * Lets the user trace an outline along picture edges and fills it into the mask. An inverted edge
 * image of the document is rebuilt when a view is attached and after a command; a path search
 * reads it through the view's device coordinates. Pointer moves replace the points after the last
 * anchor, and a press turns the end of that path into the next anchor. The path is shown with XOR,
 * so any change to drawn points has to erase them first and draw them again afterwards.
 */
#include "tools/mask_trace_tool.h"

#include <algorithm>
#include <cstdlib>

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_edit.h"
#include "document/render.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/table3x3.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/user/input.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tools/tool_view.h"
#include "tools/trace_search.h"

IMPLEMENT_DYNAMIC(CMaskTraceTool, CMaskToolBase)

namespace {

// The edge filter's settings: threshold mode 0, strength 50.
constexpr int32_t EDGE_MODE = 0, EDGE_STRENGTH = 50;
// The brightest byte, which is the weakest value in a map that is dark on its edges, so the search
// finds nothing to follow outside the picture.
constexpr int NO_EDGE = 255;


struct EdgeReader {
  const DrawContext* ctx;
  const ImageHeader* map;
};

// The map's byte under a device point of the view.
int ReadEdge(void* data, int32_t x, int32_t y) {
  // The search works in device pixels, so each probe is mapped back to an image pixel, which may
  // lie outside the map when the view shows more than the picture.
  const auto* r = static_cast<const EdgeReader*>(data);
  POINT image, device = {x, y};
  CtxDeviceToImage(&image, r->ctx, &device);
  ColorRec c = {};
  if (image.x < 0 || image.y < 0 || image.x >= r->map->width || image.y >= r->map->height ||
      !ImgGetPixel(&c, r->map, image.x, image.y))
    return NO_EDGE;
  return c.comp[0];
}

}  // namespace

CMaskTraceTool::CMaskTraceTool(int undoTextId) : CMaskToolBase(undoTextId) {
  m_points.reserve(TRACE_POINTS_RESERVED);
  m_anchors.reserve(TRACE_ANCHORS_RESERVED);
}

CMaskTraceTool::~CMaskTraceTool() { ImgFree(m_edgeMap); }

// Clears the shown flag without erasing, so a caller with a path on the screen must call
// DrawPath(0) first. The edge map stays, since it belongs to the document and not to one outline.
void CMaskTraceTool::Reset() {
  m_points.clear();
  m_anchors.clear();
  m_stepImagePoints = m_started = m_finished = m_tracedSinceAnchor = 0;
  m_shown = 0;
}

// XOR makes drawing and erasing the same call: a second call with the same points removes the
// first. It must therefore see the points unchanged between the two.
void CMaskTraceTool::DrawPath(size_t from) {
  if (!m_shown || from >= m_points.size()) return;
  XorImagePolyline(m_points.data() + from, int(m_points.size() - from));
}

void CMaskTraceTool::StartAtImagePoint(POINT point) {
  CMaskToolBase::StartAtImagePoint(point);
  if ((m_modifiers & TOOL_MOD_RIGHT) || m_dragSelection) return;
  m_points.assign(1, point);
  m_anchors.assign(1, 0);
  m_tracedSinceAnchor = 0;
  m_lastTraced = point;
  m_shown = m_devicePointsLive && !m_replaying && m_view;
}

void CMaskTraceTool::MoveToImagePoint(POINT point) {
  CToolBase::MoveToImagePoint(point);
  if (m_modifiers & TOOL_MOD_RIGHT) return;
  // Live input adds anchors only while the button is down; a replay has no button state and takes
  // each point.
  if (!m_replaying && (m_dragSelection || !m_stepImagePoints)) return;
  if (m_points.empty()) return;
  // After a trace the path is already in m_points, so only its end is marked. With anchor 0 and 12
  // traced points there are 13 points and the new anchor is 12; without a trace the clicked point
  // is appended first, giving a straight segment.
  if (!m_tracedSinceAnchor) {
    if (m_shown) XorImageLine(m_points.back(), point);
    m_points.push_back(point);
  }
  m_anchors.push_back(int(m_points.size()) - 1);
  m_lastTraced = point;
  m_tracedSinceAnchor = 0;
}

void CMaskTraceTool::TraceTo(POINT image) {
  if (m_points.empty() || m_anchors.empty()) return;
  // Both axes must be within one pixel to skip: from (10,10), a move to (11,9) is ignored and one
  // to (12,10) is traced. This saves a search for each tiny move.
  if (std::abs(image.x - m_lastTraced.x) <= 1 && std::abs(image.y - m_lastTraced.y) <= 1) return;
  m_lastTraced = image;
  const size_t anchor = size_t(m_anchors.back());
  // The old path is erased while its points still exist; the resize then keeps everything up to
  // and including the anchor.
  DrawPath(anchor);
  m_points.resize(anchor + 1);
  const POINT from = ToDevice(m_points[anchor]), to = ToDevice(image);
  if ((from.x != to.x || from.y != to.y) && m_edgeMap && m_view && ToolView()->m_ctx) {
    EdgeReader reader = {ToolView()->m_ctx, m_edgeMap};
    std::vector<POINT> steps;
    // The search runs in device space, so its steps follow the view's zoom and are converted to
    // image points one by one.
    TraceEdgePath(from, to, ReadEdge, &reader, &steps);
    for (const POINT& step : steps) {
      const POINT at = ToImage(step);
      // A zoomed view steps through the same image pixel more than once.
      if (at.x != m_points.back().x || at.y != m_points.back().y) m_points.push_back(at);
    }
  }
  m_tracedSinceAnchor = 1;
  DrawPath(anchor);
}

// With anchors 0, 12 and 30, the 30 goes, the path from point 12 on is erased and 13 points stay.
// The first anchor is never removed here. Clearing the traced flag makes a click before the next
// trace add a straight segment.
void CMaskTraceTool::RemoveLastAnchor() {
  if (m_anchors.size() < 2) return;
  m_anchors.pop_back();
  const size_t anchor = size_t(m_anchors.back());
  DrawPath(anchor);
  m_points.resize(anchor + 1);
  m_tracedSinceAnchor = 0;
  DrawPath(anchor);
}

int CMaskTraceTool::OnAction(int code) {
  // Once the view holds the capture the base class is passed over, so a further press extends the
  // outline here; a selection drag still goes to the base.
  if (!ToolViewCaptured(m_view) || m_dragSelection) {
    if (CMaskToolBase::OnAction(code)) return 1;
  }
  switch (code) {
    case TOOL_PRESSED:
      if (m_modifiers & TOOL_MOD_RIGHT) return 0;
      // The step flag has to be set before MoveToImagePoint, which ignores live points without it.
      m_started = m_stepImagePoints = 1;
      if (ToolViewCaptured(m_view)) MoveToImagePoint(GetCurrentImagePoint());
      return 0;
    case TOOL_RELEASED:
      m_stepImagePoints = 0;
      return 0;
    case TOOL_MOVED:
      if (m_cancelled || (m_modifiers & TOOL_MOD_RIGHT)) return 0;
      // Tracing runs between clicks, with the button up; while it is down the path stays at the
      // anchor.
      if (m_started && !m_stepImagePoints) TraceTo(GetCurrentImagePoint());
      return 0;
    case TOOL_DOUBLE_CLICK:
      // FinishMask does nothing while m_finished is set, so it is cleared here.
      m_stepImagePoints = m_started = m_finished = 0;
      return 0;
    case TOOL_KEY_DELETE:
      // Without a trace under way the key is the view's (Edit Delete).
      if (m_anchors.empty()) return 0;
      RemoveLastAnchor();
      return 1;
    case TOOL_KEY_ESCAPE:
      if (m_modifiers & TOOL_MOD_RIGHT) return 0;
      m_cancelled = 1;
      // The order matters: the path is erased while its points exist, and m_finished is set after
      // Reset, which clears it. Set, it keeps FinishMask from filling a cancelled outline.
      DrawPath(0);
      Reset();
      m_finished = 1;
      if (ToolViewCaptured(m_view)) ::ReleaseCapture();
      EndImagePoints();
      return 1;
    default:
      return 0;
  }
}

void CMaskTraceTool::OnAfterAction(int code) { KeepOutlineCapture(code); }

void CMaskTraceTool::OnTrack(POINT*, POINT* previous, POINT* current) {
  HoldInClient(previous, current);
}

void CMaskTraceTool::HideToolFeedback() {
  CMaskToolBase::HideToolFeedback();
  // Erasing needs m_shown still set, because DrawPath does nothing without it.
  DrawPath(0);
  m_shown = 0;
}

void CMaskTraceTool::ShowToolFeedback() {
  CMaskToolBase::ShowToolFeedback();
  // A path already on the screen is left alone, since drawing it again would erase it.
  if (m_shown || m_anchors.empty() || !m_view) return;
  m_shown = 1;
  DrawPath(0);
}

void CMaskTraceTool::OnAttachView(CView* view) {
  CMaskToolBase::OnAttachView(view);
  RebuildEdgeMap();
}

void CMaskTraceTool::OnCommandDone() { RebuildEdgeMap(); }

void CMaskTraceTool::RebuildEdgeMap() {
  ImgFree(m_edgeMap);
  // Cleared at once, so that without a record or after a failure no freed map is left behind;
  // TraceTo then skips the search.
  m_edgeMap = nullptr;
  DocRecord* record = Record();
  if (!record) return;
  WaitCursorBegin();
  ImageHeader* grey = ImageNewFilled(IMG_GRAY8, record->width, record->height, 0);
  ImageHeader* edges = ImageNewFilled(IMG_GRAY8, record->width, record->height, 0);
  // Each step needs the one before: the document is rendered to grey, its edges are found, and the
  // inverted merge turns them dark. The chain stops at the first failure, including a null image.
  const int ok = grey && edges &&
                 DocRender(grey, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, 0) &&
                 FxFindEdgesWhole(edges, grey, nullptr, nullptr, EDGE_MODE, EDGE_STRENGTH) ==
                     FX_DONE &&
                 ImgComposite(nullptr, edges, 0, 0, edges->width, edges->height, nullptr, nullptr,
                              0, 0, edges->width, edges->height, nullptr,
                              MERGE_INVERTED_SOURCE | COMP_PLAIN);
  ImgFree(grey);
  if (ok) {
    m_edgeMap = edges;
  } else {
    ImgFree(edges);
    DocNoMemory();
  }
  WaitCursorEnd();
}

int CMaskTraceTool::WantsAutoScroll() { return m_stepImagePoints; }

int CMaskTraceTool::IdleAfterLeave() { return m_stepImagePoints || m_points.size() > 1; }

void CMaskTraceTool::FinishMask() {
  if ((m_modifiers & TOOL_MOD_RIGHT) || m_finished || m_points.empty()) return;
  // The callback reads m_points, so the outline is erased and reset only after FinishOutline
  // returns.
  FinishOutline(m_points.data(), int(m_points.size()), [this](int* tooSmall) {
    return FillPolygonMask(m_points.data(), int(m_points.size()), tooSmall);
  });
  DrawPath(0);
  Reset();
}
