/*
 * Lets the user draw a crop rectangle, adjust it and run the crop. The first drag shows a band,
 * with OnTrack setting m_device and OnAction drawing it; the release turns it into a standing
 * rectangle with handles, which later drags move or resize through HitTest and DragRect. The
 * rectangle is held twice, as m_image in image pixels with top the larger y and as m_device with
 * top the smaller y, and DeviceFromImage brings the second in line with the first. Drawing is XOR,
 * so a shape must be taken off at its old place before the coordinates change.
 */
#include "tools/crop_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "document/commands/crop_commands.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "platform/user/input.h"
#include "raster/view_map.h"
#include "tools/constraints.h"
#include "tools/tool_cursor.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CCropTool, CToolBase)

namespace {

constexpr int CROP_MENU = 8;
constexpr UINT STR_INSIDE = 463, STR_OUTSIDE = 464;
constexpr int CONSTRAIN_RECT = 4;


// Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3, so sizes do not depend on the
// drag direction.
int32_t RoundAway(double v) { return int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// A device rect of two points, top the smaller y.
RectL Ordered(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Both ends belong to the rect, hence the + 1: 0 to 99 by 0 to 49 gives 2.0, and a rect one pixel
// high does not divide by zero.
double AspectOf(const RectL& d) { return double(d.x1 - d.x0 + 1) / double(d.bottom - d.top + 1); }

}  // namespace

CCropTool::CCropTool() {
  m_contextMenu = CROP_MENU;
  m_makesUndo = 0;
  m_nibCursor = 0;
  // Clicks, not strokes: a double click reaches the tool.
  m_stepImagePoints = 0;
}

DocRecord* CCropTool::Record() const { return m_view ? ToolView()->GetRecord() : nullptr; }

RectL CCropTool::ImageOnDevice() const {
  const DocRecord* record = Record();
  const RectL all = {0, record->height - 1, record->width - 1, 0};
  RectL cover;
  CtxImageRectToDeviceCover(&cover, ToolView()->m_ctx, &all);
  return Ordered(cover.x0, cover.top, cover.x1, cover.bottom);
}

void CCropTool::DeviceFromImage() {
  RectL cover;
  CtxImageRectToDeviceCover(&cover, ToolView()->m_ctx, &m_image);
  m_device = Ordered(cover.x0, cover.top, cover.x1, cover.bottom);
}

int CCropTool::HitTest(POINT p) const {
  const RectL& d = m_device;
  const int32_t mx = d.x0 + (d.x1 - d.x0) / 2, my = d.top + (d.bottom - d.top) / 2;
  const struct {
    int code;
    int32_t x, y;
  } handles[] = {{CROP_LEFT_TOP, d.x0, d.top},      {CROP_TOP, mx, d.top},
                 {CROP_RIGHT_TOP, d.x1, d.top},     {CROP_RIGHT, d.x1, my},
                 {CROP_LEFT_BOTTOM, d.x0, d.bottom}, {CROP_BOTTOM, mx, d.bottom},
                 {CROP_RIGHT_BOTTOM, d.x1, d.bottom}, {CROP_LEFT, d.x0, my}};
  // Handles go before the inside test, and on a small rectangle where their squares overlap the
  // first in the list wins.
  for (const auto& h : handles)
    if (std::abs(p.x - h.x) <= CROP_HANDLE_REACH && std::abs(p.y - h.y) <= CROP_HANDLE_REACH)
      return h.code;
  const bool inside = p.x >= d.x0 && p.x <= d.x1 && p.y >= d.top && p.y <= d.bottom;
  return inside ? CROP_INSIDE : CROP_OUTSIDE;
}

void CCropTool::DrawHandles() {
  const RectL& d = m_device;
  const int32_t mx = d.x0 + (d.x1 - d.x0) / 2, my = d.top + (d.bottom - d.top) / 2;
  const POINT points[8] = {{d.x0, d.top}, {mx, d.top},     {d.x1, d.top},    {d.x1, my},
                           {d.x1, d.bottom}, {mx, d.bottom}, {d.x0, d.bottom}, {d.x0, my}};
  const int r = CROP_HANDLE_REACH;
  for (const POINT& p : points) DrawXorRect(0, p.x - r, p.y - r, p.x + r, p.y + r, 0);
  // The outline from handle to handle, leaving the squares open.
  for (int i = 0; i < 8; ++i) {
    const POINT a = points[i], b = points[(i + 1) % 8];
    const int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
    // With a reach of 3, handles 9 apart leave a line from 4 to 5 between the squares; at 8 or
    // less there is no room for one.
    if (std::abs(b.x - a.x) + std::abs(b.y - a.y) > 2 * (r + 1))
      DrawXorLine(0, a.x + sx * (r + 1), a.y + sy * (r + 1), b.x - sx * (r + 1),
                  b.y - sy * (r + 1));
  }
  // A second XOR drawing at the same place erases the first, so each call flips the flag.
  m_handlesDrawn = !m_handlesDrawn;
}

void CCropTool::DrawBand() { DrawXorRect(0, m_band.x0, m_band.top, m_band.x1, m_band.bottom, 0); }

void CCropTool::WriteState(int set) {
  if (!m_toolState) return;
  ToolStateSetCropRect(m_toolState, &m_image, set);
  ToolShell().notifyPanelsToolSettingsChanged(0);
}

RectL CCropTool::BandImage() const {
  const DocRecord* record = Record();
  RectL image;
  CtxDeviceRectToImage(&image, ToolView()->m_ctx, &m_device);
  RectNormalize(&image, &image);
  // The band may run past the image: with a width of 100 an edge at 120 becomes 99. A band wholly
  // outside shrinks to the pixels at the border.
  image.x0 = std::clamp(image.x0, 0, record->width - 1);
  image.x1 = std::clamp(image.x1, 0, record->width - 1);
  image.top = std::clamp(image.top, 0, record->height - 1);
  image.bottom = std::clamp(image.bottom, 0, record->height - 1);
  return image;
}

void CCropTool::CreateRect() {
  m_hasRect = 1;
  // Takes the band off while m_band still tells where it was drawn; the handles come last, once
  // m_device covers whole image pixels.
  DrawBand();
  m_image = BandImage();
  DeviceFromImage();
  m_aspect = AspectOf(m_device);
  WriteState(1);
  ToolShowCursor(m_view->m_hWnd, TOOL_CURSOR_MOVE);
  DrawHandles();
}

void CCropTool::SetRect(const RectL& image) {
  m_cancelled = 0;
  m_hasRect = 1;
  // Off at the old m_device, before DeviceFromImage replaces it. Writing the tool state is left to
  // the caller, since OnRefresh has just read the rectangle from there.
  if (m_handlesDrawn) DrawHandles();
  m_image = image;
  DeviceFromImage();
  m_aspect = AspectOf(m_device);
  DrawHandles();
}

void CCropTool::Cancel() {
  const DocRecord* record = Record();
  // Stays set until the next press or SetRect, so moves of a drag still under way draw no band.
  m_cancelled = 1;
  if (m_hasRect && m_handlesDrawn) DrawHandles();
  if (ToolViewCaptured(m_view)) {
    if (!m_hasRect) DrawBand();
    ::ReleaseCapture();
  }
  m_hasRect = 0;
  if (record) m_image = {0, record->height - 1, 0, record->height - 1};
  WriteState(0);
  ToolShell().updateViewCursor(0);
}

// Only makes the command; the caller runs it and deletes it when the run fails. Null without a
// document or a rectangle, or when memory runs out.
CCommand* CCropTool::ApplyCrop() {
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (!doc || !m_hasRect) return nullptr;
  if (m_handlesDrawn) DrawHandles();
  m_hasRect = 0;
  RectL rect;
  RectNormalize(&rect, &m_image);
  // The state's copy goes too, at the top-left pixel of the cropped image: a refresh would set
  // the old rectangle again on the new image.
  const int32_t top = rect.top - rect.bottom;
  m_image = {0, top, 0, top};
  WriteState(0);
  auto* command = new (std::nothrow) CCropToolCommand(doc, rect);
  if (!command) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  return command;
}

void CCropTool::OnTrack(POINT* start, POINT* previous, POINT* current) {
  if (m_hasRect) {
    CToolBase::OnTrack(start, previous, current);
    return;
  }
  // Copies: the press point stays, so that a rectangle drawn from its centre keeps it.
  POINT a = *start, b = *current;
  ConstrainPoint(&b, &a, CONSTRAIN_RECT);
  const DrawContext* ctx = ToolView()->m_ctx;
  // Snapped to whole image pixels: device to image and back.
  const RectL device = Ordered(a.x, a.y, b.x, b.y);
  RectL image, cover;
  CtxDeviceRectToImage(&image, ctx, &device);
  RectNormalize(&image, &image);
  CtxImageRectToDeviceCover(&cover, ctx, &image);
  m_device = Ordered(cover.x0, cover.top, cover.x1, cover.bottom);
}

void CCropTool::DragRect() {
  if (m_handlesDrawn) DrawHandles();
  const RectL bounds = ImageOnDevice();
  const POINT p = GetCurrentDevicePoint(), prev = GetPrevDevicePoint();
  RectL& d = m_device;
  const int h = m_dragHandle;
  UINT cursor = 0;
  if (h >= CROP_LEFT_TOP && h <= CROP_RIGHT_BOTTOM) {
    const bool left = h == CROP_LEFT_TOP || h == CROP_LEFT_BOTTOM;
    const bool top = h == CROP_LEFT_TOP || h == CROP_RIGHT_TOP;
    const POINT fixed = {left ? d.x1 : d.x0, top ? d.bottom : d.top};
    const int32_t dx = p.x - fixed.x, dy = p.y - fixed.y;
    const double r = m_aspect;
    int32_t w, hh;
    // The aspect is kept by fitting the rectangle inside the pointer's reach. At aspect 2, (100,
    // 30) from the fixed corner gives 60 x 30, and (100, 80) gives 100 x 50.
    if (std::abs(dy) < std::abs(RoundAway(dx / r))) {
      w = RoundAway(r * std::abs(dy));
      hh = RoundAway(w / r);
    } else {
      hh = RoundAway(std::abs(dx) / r);
      w = RoundAway(r * hh);
    }
    const int32_t x = std::clamp(fixed.x + (dx < 0 ? -w : w), bounds.x0, bounds.x1);
    const int32_t y = std::clamp(fixed.y + (dy < 0 ? -hh : hh), bounds.top, bounds.bottom);
    (left ? d.x0 : d.x1) = x;
    (top ? d.top : d.bottom) = y;
  } else if (h == CROP_INSIDE) {
    // Limited so that the rectangle stops at the image's edge at full size: at 10 to 60 within 0
    // to 99, a step of 50 becomes 39 and ends at 49 to 99.
    const int32_t mx = std::clamp(p.x - prev.x, bounds.x0 - d.x0, bounds.x1 - d.x1);
    const int32_t my = std::clamp(p.y - prev.y, bounds.top - d.top, bounds.bottom - d.bottom);
    RectOffset(&d, mx, my);
    cursor = CURSOR_SIZE_ALL;
  } else if (h == CROP_LEFT || h == CROP_RIGHT) {
    (h == CROP_LEFT ? d.x0 : d.x1) = std::clamp(p.x, bounds.x0, bounds.x1);
    cursor = CURSOR_SIZE_WE;
  } else if (h == CROP_TOP || h == CROP_BOTTOM) {
    (h == CROP_TOP ? d.top : d.bottom) = std::clamp(p.y, bounds.top, bounds.bottom);
    cursor = CURSOR_SIZE_NS;
  }
  // An edge that crossed the opposite one turns the handle into its mirror.
  if (d.x0 > d.x1) {
    std::swap(d.x0, d.x1);
    // Indexed by the CROP_ codes, so a change of their values must be carried into both tables.
    // Crossing both edges in one move applies them in turn, left top to right top to right bottom.
    static constexpr int MIRROR_X[11] = {0, 2, 1, 4, 3, 5, 6, 8, 7, 9, 10};
    m_dragHandle = MIRROR_X[m_dragHandle];
  }
  if (d.top > d.bottom) {
    std::swap(d.top, d.bottom);
    static constexpr int MIRROR_Y[11] = {0, 3, 4, 1, 2, 5, 6, 7, 8, 10, 9};
    m_dragHandle = MIRROR_Y[m_dragHandle];
  }
  if (m_dragHandle == CROP_RIGHT_TOP || m_dragHandle == CROP_LEFT_BOTTOM) cursor = CURSOR_SIZE_NESW;
  if (m_dragHandle == CROP_LEFT_TOP || m_dragHandle == CROP_RIGHT_BOTTOM) cursor = CURSOR_SIZE_NWSE;
  // Here h is still the handle from before the mirroring. A side drag sets a new aspect; a corner
  // drag keeps the old one, so rounding does not build up from move to move.
  if (h >= CROP_LEFT) m_aspect = AspectOf(d);
  if (cursor) ToolShowCursor(m_view->m_hWnd, cursor);
  RectL image;
  CtxDeviceRectToImage(&image, ToolView()->m_ctx, &d);
  RectNormalize(&m_image, &image);
  DeviceFromImage();
  WriteState(1);
  DrawHandles();
}

int CCropTool::OnAction(int code) {
  const DocRecord* record = Record();
  if (!record) return 0;
  switch (code) {
    case TOOL_PRESSED:
      m_cancelled = 0;
      if (m_hasRect) {
        m_dragHandle = HitTest(GetStartDevicePoint());
      } else {
        m_band = m_device = Ordered(m_startDevice.x, m_startDevice.y, m_startDevice.x,
                                    m_startDevice.y);
        DrawBand();
      }
      return 0;
    case TOOL_MOVED:
      if (m_hasRect) {
        if (m_dragHandle && ToolViewCaptured(m_view)) DragRect();
      } else if (!m_cancelled) {
        // Off at the old m_band, then on at the m_device that OnTrack has set since.
        DrawBand();
        m_band = m_device;
        DrawBand();
      }
      return 0;
    case TOOL_RELEASED:
      if (!m_hasRect) {
        const POINT a = GetStartDevicePoint(), b = GetCurrentDevicePoint();
        // A rectangle needs movement on both axes; a plain click or a straight drag just loses its
        // band.
        if (!m_cancelled && a.x != b.x && a.y != b.y)
          CreateRect();
        else if (!m_cancelled)
          DrawBand();
      } else {
        m_dragHandle = 0;
        if (m_device.x1 - m_device.x0 + 1 <= CROP_SMALLEST &&
            m_device.bottom - m_device.top + 1 <= CROP_SMALLEST)
          Cancel();
      }
      return 0;
    case TOOL_DOUBLE_CLICK:
      if (m_hasRect && HitTest(GetCurrentDevicePoint()) == CROP_INSIDE) {
        if (CCommand* command = ApplyCrop()) {
          // Deleted here only when Run returns false; otherwise the command is left alone.
          if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
        }
        ToolShell().updateViewCursor(0);
      } else {
        Cancel();
      }
      return 1;
    case TOOL_KEY_ESCAPE:
      Cancel();
      return 1;
    case TOOL_KEY_LEFT:
    case TOOL_KEY_RIGHT:
    case TOOL_KEY_UP:
    case TOOL_KEY_DOWN: {
      if (!m_hasRect) return 0;
      RectL moved;
      RectNormalize(&moved, &m_image);
      const int32_t dx = code == TOOL_KEY_LEFT ? -1 : code == TOOL_KEY_RIGHT ? 1 : 0;
      // Image y grows upward, so Up adds one.
      const int32_t dy = code == TOOL_KEY_UP ? 1 : code == TOOL_KEY_DOWN ? -1 : 0;
      RectOffset(&moved, dx, dy);
      // A step over the border is refused as a whole instead of being clipped, which would shrink
      // the rectangle; the key still counts as handled.
      if (moved.x0 >= 0 && moved.x1 <= record->width - 1 && moved.bottom >= 0 &&
          moved.top <= record->height - 1) {
        SetRect(moved);
        WriteState(1);
      }
      return 1;
    }
    case TOOL_VIEW_SIZED:
    case TOOL_VIEW_MOVED:
    case TOOL_VIEW_SCROLLED:
      // The image rect is unchanged, so its device place is worked out again; the drawing is left
      // to ShowToolFeedback.
      if (m_hasRect) DeviceFromImage();
      return 0;
    default:
      return 0;
  }
}

void CCropTool::OnHover(int x, int y) {
  if (!m_hasRect || !m_view) return;
  const int hit = HitTest({x, y});
  ToolShowCursor(m_view->m_hWnd, hit == CROP_INSIDE    ? TOOL_CURSOR_MOVE
                                 : hit == CROP_OUTSIDE ? CURSOR_NO
                                                       : CURSOR_CROSS);
}

void CCropTool::OnActionFeedback(int code) {
  if (!m_view) return;
  if (ToolViewCaptured(m_view)) {
    // The rectangle from its upper-left to its lower-right pixel; the first one as dragged.
    const RectL r = m_hasRect ? m_image : BandImage();
    ToolShell().statusLine({r.x0, r.top}, {r.x1, r.bottom}, 0);
    return;
  }
  if (!m_hasRect) {
    CToolBase::OnActionFeedback(code);
    return;
  }
  const POINT device = GetCurrentDevicePoint();
  ToolShell().statusPointPrompt2(ToImage(device),
                                 HitTest(device) == CROP_INSIDE ? STR_INSIDE : STR_OUTSIDE);
}

void CCropTool::HideToolFeedback() {
  CToolBase::HideToolFeedback();
  // The handles have a drawn flag but the band has none, so one hide must be matched by one show:
  // a second hide in a row would draw the band again.
  if (m_hasRect && m_handlesDrawn) DrawHandles();
  else if (!m_hasRect && ToolViewCaptured(m_view) && !m_cancelled) DrawBand();
}

void CCropTool::ShowToolFeedback() {
  CToolBase::ShowToolFeedback();
  if (m_hasRect && !m_handlesDrawn) DrawHandles();
  else if (!m_hasRect && ToolViewCaptured(m_view) && !m_cancelled) DrawBand();
}

void CCropTool::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  const DocRecord* record = Record();
  // The guard keeps the first refresh after attaching from taking over a rectangle the state still
  // holds; that refresh falls through and clears the guard.
  if (state && state->cropSet && !m_attachGuard && record) {
    // A rectangle from the panel is held inside the image.
    RectL r;
    RectNormalize(&r, &state->cropRect);
    r.x0 = std::clamp(r.x0, 0, record->width - 1);
    r.x1 = std::clamp(r.x1, 0, record->width - 1);
    r.top = std::clamp(r.top, 0, record->height - 1);
    r.bottom = std::clamp(r.bottom, 0, record->height - 1);
    SetRect(r);
    return;
  }
  if (m_handlesDrawn) DrawHandles();
  m_hasRect = 0;
  m_attachGuard = 0;
}

void CCropTool::OnAttachView(CView* view) {
  m_hasRect = 0;
  m_attachGuard = 1;
  CToolBase::OnAttachView(view);
  if (const DocRecord* record = Record()) {
    m_image = {0, record->height - 1, 0, record->height - 1};
    WriteState(0);
  }
  OnRefresh(m_toolState);
}
