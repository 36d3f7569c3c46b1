// What CToolBase draws over the view: the brush outline that follows the pointer, the hiding
// and showing of feedback around the view's paints and scrolls, and the XOR figures of drags.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/doc_owner.h"
#include "foundation/report.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "raster/view_map.h"
#include "tools/nib_helpers.h"
#include "tools/tool_base.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

// A DC of the view for the length of one drawing: the given one, else the view's own.
class ViewDc {
 public:
  ViewDc(CView* view, HDC dc) : m_window(dc ? 0 : view->m_hWnd), m_dc(dc ? dc : ::GetDC(m_window)) {}
  ~ViewDc() {
    if (m_window) ::ReleaseDC(m_window, m_dc);
  }
  operator HDC() const { return m_dc; }

 private:
  HWND m_window;
  HDC m_dc;
};

// The XOR pen mode with the white stock pen and the hollow brush, put back afterwards.
class XorDraw {
 public:
  explicit XorDraw(HDC dc)
      : m_dc(dc),
        m_mode(::SetROP2(dc, R2_XORPEN)),
        m_pen(::SelectObject(dc, ::GetStockObject(WHITE_PEN))),
        m_brush(::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH))) {}
  ~XorDraw() {
    ::SelectObject(m_dc, m_brush);
    ::SelectObject(m_dc, m_pen);
    ::SetROP2(m_dc, m_mode);
  }

 private:
  HDC m_dc;
  int m_mode;
  HGDIOBJ m_pen, m_brush;
};

// Half of a length, rounded away from zero.
int HalfAway(int n) { return n >= 0 ? (n + 1) / 2 : -((-n + 1) / 2); }

// The ring of pixels just outside the set part (level 128 and up) of an 8-bit nib image, one
// pixel larger on every side, as monochrome bitmap bits (top row first, rows of 16-bit words,
// 1 where the ring is).
std::vector<uint8_t> OutlineBits(const ImageHeader* nib, int* width, int* height) {
  const int w = nib->width, h = nib->height, bw = w + 2, bh = h + 2;
  const int stride = (bw + 15) / 16 * 2;
  std::vector<uint8_t> bits((size_t)stride * bh, 0);
  // Row r of the bitmap shows nib row h - r (the nib's rows run upward).
  auto inside = [&](int c, int r) {
    return c >= 1 && c <= w && r >= 1 && r <= h && ImgGetByte(nib, c - 1, h - r) >= 128;
  };
  for (int r = 0; r < bh; ++r)
    for (int c = 0; c < bw; ++c)
      if (!inside(c, r) &&
          (inside(c - 1, r) || inside(c + 1, r) || inside(c, r - 1) || inside(c, r + 1)))
        bits[(size_t)r * stride + c / 8] |= (uint8_t)(0x80 >> (c % 8));
  *width = bw;
  *height = bh;
  return bits;
}

}  // namespace

int g_nibOutlineDraws = 0;

bool CToolBase::OutlineWanted() const {
  if (!m_nibCursor || !m_outlineValid) return false;
  if (ToolShell().outlineAlways()) return true;
  const int style = ToolShell().cursorStyle();
  return style == 2 ? m_nibCursorMode2 != 0 : style != 1;
}

void CToolBase::BuildNibOutline() {
  CToolView* view = ToolView();
  const DocRecord* record = view ? view->GetRecord() : nullptr;
  if (!m_nibCursor || view == nullptr || view->m_ctx == nullptr || record == nullptr ||
      !DocIsIdle(record) || m_toolState == nullptr) {
    m_outlineValid = 0;
    return;
  }
  if (m_outlineBitmap) ::DeleteObject(m_outlineBitmap);
  m_outlineBitmap = 0;
  m_outlineValid = 0;
  m_cursorDirty = 0;
  ToolShell().updateViewCursor(0);
  int32_t dx, dy, ix, iy;
  CtxGetScale(view->m_ctx, &dx, &dy, &ix, &iy);
  ImageHeader* nib = MakeNibImageScaled(m_toolState, std::abs(dx), std::max(1, std::abs(ix)));
  if (nib == nullptr) return;  // reported
  int w = 0, h = 0;
  const std::vector<uint8_t> bits = OutlineBits(nib, &w, &h);
  ImgFree(nib);
  m_outlineBitmap = ::CreateBitmap(w, h, 1, 1, bits.data());
  if (m_outlineBitmap == 0) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  m_outlineCount = 0;
  m_outlineView = nullptr;
  m_outlineSize = {w, h};
  m_outlineValid = 1;
  ::SetTimer(view->m_hWnd, TOOL_TIMER_OUTLINE, TOOL_OUTLINE_MS, nullptr);
}

void CToolBase::ShowNibOutline(HDC dc) {
  CToolView* view = ToolView();
  if (view == nullptr || !OutlineWanted() || m_outlineCount) return;
  if (m_outlineView != view) {
    if (!::SetTimer(view->m_hWnd, TOOL_TIMER_OUTLINE, TOOL_OUTLINE_MS, nullptr)) return;
    if (m_cursorDirty) {
      m_cursorDirty = 0;
      ToolShell().updateViewCursor(0);
    }
  }
  POINT at;
  ::GetCursorPos(&at);
  ::ScreenToClient(view->m_hWnd, &at);
  RECT client;
  view->GetClientRect(&client);
  if (at.x < client.left || at.x >= client.right || at.y < client.top || at.y >= client.bottom)
    return;
  m_outlineCount = 1;
  m_outlinePos = at;
  m_outlineView = view;
  DrawNibOutline(dc);
}

void CToolBase::HideNibOutline(HDC dc) {
  if (!m_outlineCount || m_view == nullptr) return;
  DrawNibOutline(dc);  // drawn again at the same place, it is gone
  m_outlineCount = 0;
  m_outlineView = nullptr;
}

void CToolBase::DrawNibOutline(HDC dc) {
  CToolView* view = ToolView();
  if (view == nullptr || m_outlineBitmap == 0) return;
  POINT corner;
  if (UsesCentredOutline() && m_toolState && m_toolState->nib.antiAlias) {
    corner = {m_outlinePos.x - HalfAway(m_outlineSize.cx), m_outlinePos.y - HalfAway(m_outlineSize.cy)};
  } else {
    // The nib centred on the image pixel under the pointer, its ring one pixel outside it.
    POINT pixel = m_outlinePos, topLeft;
    CtxDeviceToImage(&pixel, view->m_ctx, &m_outlinePos);
    CtxImageToDevice(&topLeft, view->m_ctx, &pixel);
    int32_t dx, dy, ix, iy;
    CtxGetScale(view->m_ctx, &dx, &dy, &ix, &iy);
    const int cellX = std::max(1, std::abs(dx) / std::max(1, std::abs(ix)));
    const int cellY = std::max(1, std::abs(dy) / std::max(1, std::abs(iy)));
    corner = {topLeft.x + cellX / 2 - HalfAway(m_outlineSize.cx - 2) - 1,
              topLeft.y + cellY / 2 - HalfAway(m_outlineSize.cy - 2) - 1};
  }
  ++g_nibOutlineDraws;
  const ViewDc target(view, dc);
  HDC memory = ::CreateCompatibleDC(target);
  const HGDIOBJ previous = ::SelectObject(memory, m_outlineBitmap);
  const COLORREF text = ::SetTextColor(target, RGB(0, 0, 0));
  const COLORREF back = ::SetBkColor(target, RGB(255, 255, 255));
  ::BitBlt(target, corner.x, corner.y, m_outlineSize.cx, m_outlineSize.cy, memory, 0, 0,
           SRCINVERT);
  ::SetBkColor(target, back);
  ::SetTextColor(target, text);
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
}

void CToolBase::HideFeedback(CToolView* view, HDC dc) {
  if (view && view == ToolShell().activeView()) HideFeedbackDC(dc);
}

void CToolBase::HideFeedbackDC(HDC) {
  HideToolFeedback();
  HideNibOutline(0);
}

void CToolBase::HideToolFeedback() { HideNibOutline(0); }

void CToolBase::ShowFeedback(CToolView* view, HDC dc) {
  if (view && view == ToolShell().activeView()) ShowFeedbackDC(dc);
}

void CToolBase::ShowFeedbackDC(HDC) {
  ShowToolFeedback();
  ShowNibOutline(0);
}

void CToolBase::ShowToolFeedback() { ShowNibOutline(0); }

bool CToolBase::BandStep(int code, const RectL& band, RectL* lastBand, int* cancelled,
                         void (*xorBand)(CToolBase* tool, const RectL& band)) {
  const bool captured = ToolViewCaptured(m_view);
  switch (code) {
    case TOOL_PRESSED:
      *cancelled = 0;
      m_stepImagePoints = 1;
      xorBand(this, band);
      break;
    case TOOL_MOVED:
      if (*cancelled) break;
      xorBand(this, *lastBand);
      xorBand(this, band);
      break;
    case TOOL_RELEASED:
      m_stepImagePoints = 0;
      // The band last drawn is the one on the view: drawing it again takes it off.
      if (captured && !*cancelled) xorBand(this, *lastBand);
      break;
    case TOOL_KEY_ESCAPE:
      if (*cancelled) break;
      *cancelled = 1;
      if (captured) {
        xorBand(this, *lastBand);
        ::ReleaseCapture();
      }
      break;
    default:
      return false;
  }
  *lastBand = band;
  return true;
}

void CToolBase::DrawXorRect(HDC dc, int x0, int y0, int x1, int y1, int corner) {
  if (m_view == nullptr) return;
  const ViewDc target(m_view, dc);
  const XorDraw xor_(target);
  const int left = std::min(x0, x1), right = std::max(x0, x1) + 1;
  const int top = std::min(y0, y1), bottom = std::max(y0, y1) + 1;
  if (corner) {
    const int diameter = corner * std::min(right - left, bottom - top) / 100;
    ::RoundRect(target, left, top, right, bottom, diameter, diameter);
  } else {
    ::Rectangle(target, left, top, right, bottom);
  }
}

void CToolBase::DrawXorEllipse(HDC dc, int x0, int y0, int x1, int y1) {
  if (m_view == nullptr) return;
  const ViewDc target(m_view, dc);
  const XorDraw xor_(target);
  ::Ellipse(target, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1,
            std::max(y0, y1) + 1);
}

void CToolBase::DrawXorPixel(HDC dc, int x, int y) { DrawXorLine(dc, x, y, x + 1, y); }

void CToolBase::DrawXorLine(HDC dc, int x0, int y0, int x1, int y1) {
  if (m_view == nullptr) return;
  const ViewDc target(m_view, dc);
  const XorDraw xor_(target);
  ::MoveToEx(target, x0, y0, nullptr);
  ::LineTo(target, x1, y1);
}

void CToolBase::DrawXorPolyline(HDC dc, const POINT* points, int count) {
  if (m_view == nullptr || points == nullptr || count < 2) return;
  const ViewDc target(m_view, dc);
  const XorDraw xor_(target);
  ::Polyline(target, points, count);
}
