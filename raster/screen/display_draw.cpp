/*
 * Draws part of an image into a rectangle of a device context, with the background colour wherever
 * the image does not reach. A draw sets up the mapping from source to destination, has
 * ImgBlitCompute plan the visible cells, paints the strips around them and hands the plan to
 * ImgDisplayTransfer. A draw with nothing to show counts as a success. Rectangles here include
 * their right and bottom edges, unlike the usual GDI convention.
 */
#include "raster/screen/display_draw.h"

#include <algorithm>

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_transfer.h"

int ImgDisplayDraw(DisplayContext* display, HDC dc, ImageHeader* image, const RECT* dest,
                   const RectL* source) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  const int result = ImgDisplayDrawCtx(display, dc, image, dest, source, ctx);
  CtxFree(ctx);
  return result;
}

int ImgDisplayDrawCtx(DisplayContext* display, HDC dc, ImageHeader* image, const RECT* dest,
                      const RectL* source, DrawContext* ctx) {
  if (!display || !image || !dest || !ctx) return 0;
  // Left 10 and right 109 make a width of 100, as both edges belong to the rectangle.
  const int32_t width = dest->right - dest->left + 1, height = dest->bottom - dest->top + 1;
  RectL whole, part = {0, 0, 0, 0};
  RectOfImage(&whole, image);
  const RectL src = source ? *source : whole;
  // An empty destination or source answers 1 and paints nothing, not even the border.
  if (width <= 0 || height <= 0 || RectWidth(src) <= 0 || RectHeight(src) <= 0) return 1;
  // A source wholly outside the image fills the whole destination with background.
  if (!RectIntersect(&part, &src, &whole)) {
    ImgDisplayPaintBorder(display, dc, dest, nullptr, 0);
    return 1;
  }

  // The source stretched over the destination: the window's y runs down, the image's up.
  int32_t dx, dy, ix, iy;
  POINT deviceOrigin, imageOrigin;
  // The context belongs to the caller, so its scale and origins are saved here and put back after
  // the draw. The returns above come before any change and need no restoring.
  CtxGetScale(ctx, &dx, &dy, &ix, &iy);
  CtxGetDeviceOrigin(&deviceOrigin, ctx);
  CtxGetImageOrigin(&imageOrigin, ctx);
  CtxSetScale(ctx, width, height, RectWidth(src), -RectHeight(src));
  // Pairs the destination's top left corner with the source's top row: for source rows 0..99, the
  // first device row shows row 99.
  const POINT corner = {dest->left, dest->top}, first = {src.x0, src.top};
  CtxSetDeviceOrigin(nullptr, ctx, &corner);
  CtxSetImageOrigin(nullptr, ctx, &first);

  // Only the part of the source inside the image is drawn; the rest is border.
  BlitGeometry g;
  // The scale comes from the full source, not from the clipped part, so clipping does not stretch
  // the image. With source columns -50..49 on 200 pixels and an image starting at column 0, the
  // part 0..49 takes the right 100 pixels and the left 100 are border.
  ImgBlitSetup(ctx, &g, &part, 0, 0);
  const int result = ImgDisplayDrawMapped(display, ctx, dc, dest->left, dest->top, width, height,
                                          image, &g, nullptr);

  CtxSetScale(ctx, dx, dy, ix, iy);
  CtxSetDeviceOrigin(nullptr, ctx, &deviceOrigin);
  CtxSetImageOrigin(nullptr, ctx, &imageOrigin);
  return result;
}

int ImgDisplayDrawMapped(DisplayContext* display, DrawContext* ctx, HDC dc, int32_t x, int32_t y,
                         int32_t width, int32_t height, ImageHeader* image,
                         const BlitGeometry* g, const POINT* offset) {
  if (!display || !image || !g) return 0;
  BlitPlan plan;
  const bool visible = ImgBlitCompute(&plan, display, g, x, y, width, height, image, offset);
  const RECT dest = {x, y, x + width - 1, y + height - 1};
  const RectL& shown = plan.visibleDeviceRect;
  // The device rect keeps its upper edge in bottom, so bottom becomes the RECT's top and top its
  // bottom.
  const RECT covered = {shown.x0, shown.bottom, shown.x1, shown.top};
  ImgDisplayPaintBorder(display, dc, &dest, &covered, visible);
  // The border call has already filled the whole destination in this case.
  if (!visible) return 1;
  return ImgDisplayTransfer(display, ctx, dc, image, g, &plan);
}

// Plans and transfers like ImgDisplayDrawMapped but paints no border, so device pixels that the
// image does not cover keep what they held.
int ImgDisplayDrawCovered(DisplayContext* display, DrawContext* ctx, HDC dc, int32_t x,
                          int32_t y, int32_t width, int32_t height, ImageHeader* image,
                          const BlitGeometry* g, const POINT* offset) {
  if (!display || !image || !g) return 0;
  BlitPlan plan;
  if (!ImgBlitCompute(&plan, display, g, x, y, width, height, image, offset)) return 1;
  return ImgDisplayTransfer(display, ctx, dc, image, g, &plan);
}

void ImgDisplayPaintBorder(const DisplayContext* display, HDC dc, const RECT* dest,
                           const RECT* covered, int visible) {
  if (!display || !dest) return;
  // Nothing to paint leaves the context alone, as a box drawn in bands on several threads needs.
  if (visible && covered && covered->left <= dest->left && covered->top <= dest->top &&
      covered->right >= dest->right && covered->bottom >= dest->bottom)
    return;
  // RGB takes red first while backColor starts with blue, hence the reversed indexes.
  const HBRUSH brush =
      CreateSolidBrush(RGB(display->backColor[2], display->backColor[1], display->backColor[0]));
  UnrealizeObject(brush);
  POINT origin;
  // The previous brush origin is kept in origin and set again at the end.
  SetBrushOrgEx(dc, 0, 0, &origin);
  const HGDIOBJ previous = SelectObject(dc, brush);
  auto paint = [&](LONG left, LONG top, LONG right, LONG bottom) {
    // A strip of no width or height comes in with its right edge before its left, or its bottom
    // above its top, and is skipped.
    if (right >= left && bottom >= top) {
      PatBlt(dc, left, top, right - left + 1, bottom - top + 1, PATCOPY);
    }
  };
  // The covered part within the destination; up to four strips around it.
  RECT in = {};
  if (visible && covered) {
    in = {std::max(covered->left, dest->left), std::max(covered->top, dest->top),
          std::min(covered->right, dest->right), std::min(covered->bottom, dest->bottom)};
  }
  // Edges cross when the covered part lies outside the destination, which then is painted whole.
  if (!visible || !covered || in.left > in.right || in.top > in.bottom) {
    paint(dest->left, dest->top, dest->right, dest->bottom);
  } else {
    // The strips do not overlap. For a destination of 0..99 each way and a covered part of columns
    // 20..79 and rows 10..89, they are rows 0..9, columns 0..19 and 80..99 beside the image, and
    // rows 90..99.
    paint(dest->left, dest->top, dest->right, in.top - 1);
    paint(dest->left, in.top, in.left - 1, in.bottom);
    paint(in.right + 1, in.top, dest->right, in.bottom);
    paint(dest->left, in.bottom + 1, dest->right, dest->bottom);
  }
  // The old brush goes back first, since GDI does not delete a brush still selected into a device
  // context.
  SelectObject(dc, previous);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  DeleteObject(brush);
}
