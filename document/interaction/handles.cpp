/*
 * Draws handles, rotation corners, skew arrows and the centre mark by inverting screen pixels, and
 * hands out the matching cursors. The calls that need pictures go through GetHandleResources,
 * which fills g_handles on first use; FreeHandleResources empties it again. Each drawing call then
 * takes a context, sets black on white and either inverts rectangles or copies bitmaps through
 * XorBlitter. Nothing records what is on the screen, so erasing takes a second call with the same
 * style and points.
 */
#include "document/interaction/handles.h"

#include <algorithm>
#include <iterator>

#include "document/doc_report.h"
#include "document/handle_geometry.h"
#include "foundation/res_module.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"

namespace {

HandleResources g_handles = {};

HCURSOR Cursor(UINT id) { return LoadCursorA(HINSTANCE(g_resModule), MAKEINTRESOURCEA(id)); }
HBITMAP Bitmap(UINT id) { return LoadBitmapA(g_resModule, id); }

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP b = {};
  GetObjectA(bitmap, sizeof b, &b);
  return {b.bmWidth, b.bmHeight};
}

// A device context for drawing: the given one, or one of the window released at the end.
class DrawingDC {
 public:
  // own_ tests the argument, not dc_, so a context passed in is left for the caller to release.
  DrawingDC(HWND window, HDC dc) : window_(window), dc_(dc), own_(dc == 0) {
    if (own_) dc_ = GetDC(window);
  }
  ~DrawingDC() {
    if (own_ && dc_) ReleaseDC(window_, dc_);
  }
  DrawingDC(const DrawingDC&) = delete;
  DrawingDC& operator=(const DrawingDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  bool own_;
};

// Black on white while the handles are drawn, the old colours back after.
class MonoColours {
 public:
  // GDI copies a 1-bit source with clear bits in the text colour and set bits in the background
  // colour. Black is 0 and white all ones, so under SRCINVERT clear bits leave the screen alone
  // and set bits invert it.
  explicit MonoColours(HDC dc)
      : dc_(dc), text_(SetTextColor(dc, RGB(0, 0, 0))), back_(SetBkColor(dc, RGB(255, 255, 255))) {}
  ~MonoColours() {
    SetTextColor(dc_, text_);
    SetBkColor(dc_, back_);
  }
  MonoColours(const MonoColours&) = delete;
  MonoColours& operator=(const MonoColours&) = delete;

 private:
  HDC dc_;
  COLORREF text_, back_;
};

// Pictures copied by exclusive-or with their upper-left corner at a point: a second copy
// restores the screen.
class XorBlitter {
 public:
  explicit XorBlitter(HDC target) : target_(target), mem_(CreateCompatibleDC(target)) {
    if (!mem_) DocNoMemory();
  }
  ~XorBlitter() {
    if (mem_) DeleteDC(mem_);
  }
  XorBlitter(const XorBlitter&) = delete;
  XorBlitter& operator=(const XorBlitter&) = delete;
  bool ok() const { return mem_ != 0; }
  void At(HBITMAP bitmap, int x, int y) {
    const SIZE s = SizeOf(bitmap);
    const HGDIOBJ old = SelectObject(mem_, bitmap);
    BitBlt(target_, x, y, s.cx, s.cy, mem_, 0, 0, SRCINVERT);
    SelectObject(mem_, old);
  }
  void Centred(HBITMAP bitmap, const POINT& p) {
    const SIZE s = SizeOf(bitmap);
    At(bitmap, p.x - s.cx / 2, p.y - s.cy / 2);
  }

 private:
  HDC target_;
  HDC mem_;
};

void Squares(HDC dc, const POINT* points) {
  // R2_NOT inverts the screen whatever colour the pen and brush have. Rectangle leaves out the
  // right and bottom edges, so the point (100, 50) gives an 8 by 8 square over 96 to 103 and 46 to
  // 53.
  SetROP2(dc, R2_NOT);
  const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  constexpr int kHalf = 4;
  for (int i = 0; i < HANDLE_COUNT; ++i) {
    Rectangle(dc, points[i].x - kHalf, points[i].y - kHalf, points[i].x + kHalf,
              points[i].y + kHalf);
  }
  SelectObject(dc, pen);
  SelectObject(dc, brush);
}

// The rotation corners at the box's corners and the skew arrows just outside its edges.
void Ring(XorBlitter& blit, const POINT* points) {
  RectL b;
  RectBoundPoints(&b, points, HANDLE_COUNT);
  // Window terms: `bottom` holds the smaller y.
  const int32_t left = b.x0, right = b.x1, top = std::min(b.top, b.bottom),
                bottom = std::max(b.top, b.bottom);
  // The size of rotation[0] places all eight pictures, the skew arrows included, so the pictures
  // are taken to be equal in size.
  const SIZE s = SizeOf(g_handles.rotation[0]);
  const int32_t x0 = left - s.cx / 2, x1 = right - s.cx / 2, y0 = top - s.cy / 2,
                y1 = bottom - s.cy / 2;
  blit.At(g_handles.rotation[0], x0, y0);
  blit.At(g_handles.rotation[1], x1, y0);
  blit.At(g_handles.rotation[2], x1, y1);
  blit.At(g_handles.rotation[3], x0, y1);
  // x0 and x1 are already moved left by half a picture, so x0 + xm centres the arrow on the edge.
  // With left 100, right 201 and a 16-pixel picture, x0 is 92, x1 193 and xm 51: the arrow covers
  // 143 to 158. A further half picture in y puts it outside the box.
  const int32_t xm = (std::abs(x1 - x0) + 1) / 2, ym = (std::abs(y1 - y0) + 1) / 2;
  blit.At(g_handles.skewAcross, x0 + xm, y0 - s.cy / 2);
  blit.At(g_handles.skewAcross, x0 + xm, y1 + s.cy / 2);
  blit.At(g_handles.skewDown, x0 - s.cx / 2, y0 + ym);
  blit.At(g_handles.skewDown, x1 + s.cx / 2, y0 + ym);
}

}  // namespace

int LoadHandleResources() {
  HandleResources& r = g_handles;
  if (r.loaded) return 1;
  r.cursorA = Cursor(21);
  r.cursorB = Cursor(101);
  r.skewEdgeCursor = Cursor(106);
  r.skewSideCursor = Cursor(105);
  for (int i = 0; i < 4; ++i) r.rotation[i] = Bitmap(450 + UINT(i));
  r.centreMark = Bitmap(454);
  r.cornerRising = Bitmap(455);
  r.cornerFalling = Bitmap(456);
  r.skewAcross = Bitmap(457);
  r.skewDown = Bitmap(458);
  r.cornerMark = Bitmap(459);
  // Set even when something was not found, so loading is not tried again on each draw, only after
  // FreeHandleResources.
  r.loaded = 1;
  const HBITMAP bitmaps[] = {r.rotation[0], r.rotation[1], r.rotation[2], r.rotation[3],
                             r.centreMark,  r.cornerRising, r.cornerFalling, r.skewAcross,
                             r.skewDown,    r.cornerMark};
  const bool all = r.cursorA && r.cursorB && r.skewEdgeCursor && r.skewSideCursor &&
                   std::all_of(std::begin(bitmaps), std::end(bitmaps), [](HBITMAP b) { return b; });
  return all ? 1 : 0;
}

const HandleResources* GetHandleResources() {
  if (!g_handles.loaded) LoadHandleResources();
  // The first rotation bitmap stands for the whole set, so other entries can still be null behind
  // a non-null result.
  return g_handles.rotation[0] ? &g_handles : nullptr;
}

void FreeHandleResources() {
  HandleResources& r = g_handles;
  for (HCURSOR c : {r.cursorA, r.cursorB, r.skewEdgeCursor, r.skewSideCursor}) {
    if (c) DestroyCursor(c);
  }
  for (HBITMAP b : {r.rotation[0], r.rotation[1], r.rotation[2], r.rotation[3], r.centreMark,
                    r.cornerRising, r.cornerFalling, r.skewAcross, r.skewDown, r.cornerMark}) {
    if (b) DeleteObject(b);
  }
  // Clearing loaded with the handles makes the next GetHandleResources load afresh instead of
  // handing out deleted ones.
  r = HandleResources{};
}

int DrawHandles(int style, const POINT* points, HWND window, HDC given) {
  if (!GetHandleResources() || style < HANDLE_STYLE_SQUARES || style > HANDLE_STYLE_CORNER_MARKS) {
    return 0;
  }
  const DrawingDC dc(window, given);
  if (!dc.get()) return 0;
  // Declared after dc, so the colours are put back before the destructor of dc releases the
  // context.
  const MonoColours colours(dc.get());
  if (style == HANDLE_STYLE_SQUARES) {
    Squares(dc.get(), points);
    return 1;
  }
  XorBlitter blit(dc.get());
  if (!blit.ok()) return 0;
  switch (style) {
    case HANDLE_STYLE_RING:
      Ring(blit, points);
      break;
    case HANDLE_STYLE_CORNER_ARROWS:
      // Points 0 and 4 end the falling diagonal, 2 and 6 the rising one; the odd points are
      // mid-edges and get no picture.
      blit.Centred(g_handles.cornerFalling, points[0]);
      blit.Centred(g_handles.cornerFalling, points[4]);
      blit.Centred(g_handles.cornerRising, points[2]);
      blit.Centred(g_handles.cornerRising, points[6]);
      break;
    default:
      for (int i : {0, 4, 2, 6}) blit.Centred(g_handles.cornerMark, points[i]);
      break;
  }
  return 1;
}

int DrawCentreMark(const POINT* point, HWND window, HDC given) {
  if (!GetHandleResources()) return 0;
  const DrawingDC dc(window, given);
  if (!dc.get()) return 0;
  const MonoColours colours(dc.get());
  XorBlitter blit(dc.get());
  if (!blit.ok()) return 2;
  blit.Centred(g_handles.centreMark, *point);
  return 1;
}

HCURSOR HandleCursor(int handle) {
  static const LPCSTR kShapes[4] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
  if (handle < 0 || handle >= HANDLE_COUNT) return 0;
  // Opposite handles share a shape: handle 6 gives 6 % 4 = 2, the same as handle 2.
  return LoadCursorA(0, kShapes[handle % 4]);
}

HCURSOR HandleCustomCursor(int handle) {
  const HandleResources* r = GetHandleResources();
  if (!r) return 0;
  if (handle == 1 || handle == 5) return r->skewEdgeCursor;
  if (handle == 3 || handle == 7) return r->skewSideCursor;
  return 0;
}
