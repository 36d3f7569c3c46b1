/*
 * Thin wrappers over GDI, window and image calls, plus some plain arithmetic. The two image makers
 * share one way of reporting a failed creation and still return null, so callers must test the
 * result but need not report it again. The well painter builds its bevel from short pen paths and
 * leaves the device context with the pen and brush it came with.
 */
#include "ui/shell/ui_helpers.h"

#include <cmath>

#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "geometry/plane.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/memory.h"
#include "platform/user/cursor.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "ui/shell/accessors.h"

namespace {

// The caller passes its own line number, so the report points at the creation that failed and not
// at this helper.
void ReportNoMemory(int line) { ReportError(REPORT_CODE_GENERAL, __FILE__, line, nullptr, 0); }

// A pen of the colour drawn along a path from `from` through `via` to `to`, then deleted.
void PenPath(HDC dc, COLORREF colour, POINT from, POINT via, POINT to) {
  const HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  // The old pen goes back in before the delete, since a pen still selected into a device context
  // must not be deleted.
  const HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, from.x, from.y, nullptr);
  ::LineTo(dc, via.x, via.y);
  ::LineTo(dc, to.x, to.y);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

}  // namespace

// Only the low word counts as the id: a pointer-sized name with higher bits set would be taken for
// a string address.
HBITMAP LoadResBitmap(UINT id) { return ::LoadBitmapA(AppGetResourceModule(), id & 0xFFFF); }

HCURSOR LoadResCursor(UINT id) {
  return ::LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id & 0xFFFF));
}

// Painting can invalidate the window again, hence a loop; the window's paint handling must
// validate its update region, or the loop does not end.
int PaintWindowNow(HWND window) {
  while (::GetUpdateRect(window, nullptr, FALSE)) ::UpdateWindow(window);
  return 0;
}

void Draw3dWell(HDC dc, HWND control, RECT* inner, HBRUSH fill, int monochrome) {
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  // Monochrome gives light and dark sides the same colours, so the rings read black, white, black
  // from the outside in.
  const COLORREF face = monochrome ? black : ::GetSysColor(COLOR_BTNFACE);
  const COLORREF highlight = monochrome ? white : ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = monochrome ? white : ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF frame = monochrome ? black : ::GetSysColor(COLOR_WINDOWFRAME);
  // With the null brush, Rectangle draws just its outline and leaves the inside alone.
  const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  const HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
  RECT r;
  ::GetClientRect(control, &r);
  // The outermost ring takes the face colour.
  const HPEN facePen = ::CreatePen(PS_SOLID, 1, face);
  ::SelectObject(dc, facePen);
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(facePen);
  // Two rings of bevel: light below and to the right, dark above and to the left.
  const COLORREF lower[2] = {highlight, face}, upper[2] = {shadow, frame};
  for (int ring = 0; ring < 2; ++ring) {
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // LineTo leaves out its end point, so the path aims one pixel past the left edge to cover the
    // corner.
    PenPath(dc, lower[ring], {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
            {r.left - 1, r.bottom - 1});
    // Drawn second, the upper path owns the two corners both paths share.
    PenPath(dc, upper[ring], {r.right - 1, r.top}, {r.left, r.top}, {r.left, r.bottom});
  }
  // A 20 by 20 client area leaves (3, 3, 17, 17) here. The fill adds one to right and bottom
  // because Rectangle with a null pen comes out a pixel smaller.
  r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  *inner = r;
  ::SelectObject(dc, fill);
  ::SelectObject(dc, ::GetStockObject(NULL_PEN));
  ::Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
}

ImageHeader* CreateImageLikeActive(int32_t width, int32_t height) {
  if (const DocRecord* record = GetActiveDocRecord())
    return CreateImageLike(NodeGetBitmap(record, record->objects), width, height);
  ImageHeader* image = ImgCreate(IMG_RGB24, width, height, 0, 0, 1, nullptr, nullptr);
  if (image == nullptr) ReportNoMemory(__LINE__);
  return image;
}

ImageHeader* ImgWrapBufferAny(int32_t type, int32_t width, int32_t height, int32_t bits,
                              void* pixels, PaletteRec* palette) {
  // The bit depth and palette matter to the paletted type alone; other types ignore both.
  ImageHeader* image = type == IMG_PALETTED
                           ? ImgWrapBufferPaletted(palette, width, height, bits, 1, 0, 0, pixels)
                           : ImgWrapBuffer(type, width, height, 0, 0, pixels);
  if (image == nullptr) ReportNoMemory(__LINE__);
  return image;
}

bool CtxIsUnitScaleAxis(const DrawContext* ctx) {
  if (ctx == nullptr) return false;
  // Signs are dropped because a flipped axis has a negative extent: -300 against 300 is still 1:1.
  return std::abs(ctx->deviceExtentX) == std::abs(ctx->imageExtentX) ||
         std::abs(ctx->deviceExtentY) == std::abs(ctx->imageExtentY);
}

// Each axis is swapped by itself, so (5, 1) and (2, 8) become (2, 1) and (5, 8), neither of them
// an input point.
void OrderCorners(POINT* a, POINT* b) {
  if (b->x < a->x) std::swap(a->x, b->x);
  if (b->y < a->y) std::swap(a->y, b->y);
}

// The remainder keeps its sign: -450 turns by -90.
void RotatePointDeg(POINT* point, int degrees) { PointRotate(&point->x, &point->y, degrees % 360); }

long double PointDistance(POINT a, POINT b) {
  // Widening before the subtraction keeps distant coordinates from overflowing 32 bits.
  const long double dx = (long double)b.x - a.x, dy = (long double)b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// One loop serves both searches: "  ab" stops at 'a' with the flag set, "ab c" at the space
// without it. The text must not be null.
const char* SkipSpaces(const char* text, int skipBlanks) {
  auto blank = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
  while (*text && blank(*text) == (skipBlanks != 0)) ++text;
  return text;
}

uint64_t AvailPhysMemory() {
  MEMORYSTATUS status = {};
  status.dwLength = sizeof status;
  ::GlobalMemoryStatus(&status);
  return status.dwAvailPhys;
}
