/*
 * Turns a drawing context's scale into cells, pairs of device and image blocks with whole pixel
 * sizes, and cuts a device box into such cells and the strips around them. ImgBlitSetup fills a
 * BlitGeometry once per drawing: BlitFromContext sets steps and cells, then come the origins, and
 * only then the rects, which are mapped through both. ImgBlitCompute reads that geometry for each
 * box and writes a BlitPlan. Points are mapped with the signed steps, sizes with the positive
 * cells.
 */
#include "raster/screen/blit_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "raster/draw_context.h"
#include "raster/image_rec.h"

namespace {

// Quotients of the mappings in 64 bits, truncated toward zero and held to 32 bits.
int32_t Held(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Euclid's algorithm. The caller passes positive values, so the result is at least 1 and can be
// divided by.
int64_t Gcd(int64_t a, int64_t b) {
  while (b) {
    const int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// Rounds toward minus infinity where C++ truncates: -5 / 4 gives -2 here, not -1. Without it a box
// left of or above the origin would snap inwards, to a boundary after its start.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One axis of a snap: the start moved down to a cell boundary counted from the origin, the
// size grown to whole cells from there.
void SnapAxis(int32_t* start, int32_t* size, int32_t cell, int32_t origin) {
  // With cell 8 and origin 0, start 13 and size 10 snap to start 8; the span from there to the old
  // end is 15, which grows to 16, so 8 to 23 covers 13 to 22.
  const int64_t snapped = FloorDiv(int64_t{*start} - origin, cell) * cell + origin;
  const int64_t span = int64_t{*size} + *start - snapped;
  *start = Held(snapped);
  *size = Held((span + cell - 1) / cell * cell);
}

// A device box as a device rect: `bottom` its upper edge.
RectL DeviceBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  // RectL is ordered x0, top, x1, bottom, so the larger y, lower on the screen, goes into `top`.
  return {x, Held(int64_t{y} + height - 1), Held(int64_t{x} + width - 1), y};
}

// An image rect whose upper left pixel is (x, y), running down from there.
RectL ImageDown(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x, y, Held(int64_t{x} + width - 1), Held(int64_t{y} - height + 1)};
}

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return std::max(low, std::min(v, high)); }

}  // namespace

int BlitFromContext(BlitGeometry* g, const DrawContext* ctx, int horizontalPriority,
                    int verticalPriority) {
  int32_t dx = 1, dy = 1, ix = 1, iy = 1;
  CtxGetScale(ctx, &dx, &dy, &ix, &iy);
  // An empty extent has no cells: one-pixel cells over nothing.
  g->deviceCellWidth = g->deviceCellHeight = g->imageCellWidth = g->imageCellHeight = 1;
  // The steps are divisors in the point mappings, so an empty scale gets steps of 1 instead of
  // zeros, and the result 0 tells ImgBlitSetup to leave its rects empty.
  if (dx == 0 || dy == 0 || ix == 0 || iy == 0) {
    g->deviceStepX = g->deviceStepY = g->imageStepX = g->imageStepY = 1;
    g->oneToOne = 0;
    return 0;
  }
  // The ratios in lowest terms: e : d across, v : t down.
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy), bx = std::llabs(ix), by = std::llabs(iy);
  // Extents 6 to 4 reduce to 3 to 2: three device pixels show exactly two image pixels, the
  // smallest cell without a fraction. From here on, device and image sides of an axis are
  // multiplied by the same factor, which keeps that ratio.
  const int64_t gx = Gcd(ax, bx), gy = Gcd(ay, by);
  int64_t e = ax / gx, d = bx / gx, v = ay / gy, t = by / gy;
  // The signs live on in the steps only; the cells are built from the absolute values. A mirrored
  // scale of equal extents therefore still counts as one to one.
  g->deviceStepX = Held(dx < 0 ? -e : e);
  g->deviceStepY = Held(dy < 0 ? -v : v);
  g->imageStepX = Held(ix < 0 ? -d : d);
  g->imageStepY = Held(iy < 0 ? -t : t);
  g->oneToOne = e == 1 && v == 1 && d == 1 && t == 1;
  if (!g->oneToOne) {
    // m cells of one image pixel fit a block of about 64 KB of 32-bit pixels.
    const int64_t m = std::max<int64_t>(1, 65535 / (t * 4 * d));
    if (horizontalPriority || verticalPriority) {
      int64_t& along = horizontalPriority ? e : v;
      int64_t& alongImage = horizontalPriority ? d : t;
      int64_t& across = horizontalPriority ? v : e;
      int64_t& acrossImage = horizontalPriority ? t : d;
      // The first factor is 80 / along rounded up, so the side reaches 80 device pixels unless the
      // block size stops it. The other axis takes the rest of m. At 3 to 2 on both axes m is 4095
      // and k is 27, giving 81 device pixels for 54 image pixels; the factor 151 across makes 302
      // image pixels, and 54 * 302 * 4 bytes stay below 64 KB.
      const int64_t k = std::min((along + 79) / along, m);
      along *= k;
      alongImage *= k;
      if (m / k > 1) {
        across *= m / k;
        acrossImage *= m / k;
      }
    } else {
      // About square cells of at most about 80 device pixels a side.
      const int64_t s = int64_t(std::sqrt(double(m)));
      const int64_t mx = std::max(d, e), my = std::max(t, v);
      const int64_t fx = mx * s > 80 ? std::max<int64_t>(1, 80 / mx) : s;
      const int64_t fy = my * s > 80 ? std::max<int64_t>(1, 80 / my) : s;
      d *= fx, e *= fx, t *= fy, v *= fy;
    }
  }
  g->deviceCellWidth = Held(e);
  g->deviceCellHeight = Held(v);
  g->imageCellWidth = Held(d);
  g->imageCellHeight = Held(t);
  return 1;
}

void ImgBlitSetup(const DrawContext* ctx, BlitGeometry* g, const RectL* imageRect,
                  int horizontalPriority, int verticalPriority) {
  // Clearing comes first, since BlitFromContext fills part of the same struct.
  std::memset(g, 0, sizeof *g);
  const int scaled = BlitFromContext(g, ctx, horizontalPriority, verticalPriority);
  POINT device = {0, 0}, image = {0, 0};
  CtxGetDeviceOrigin(&device, ctx);
  CtxGetImageOrigin(&image, ctx);
  g->deviceOriginX = device.x;
  g->deviceOriginY = device.y;
  g->imageOriginX = image.x;
  g->imageOriginY = image.y;
  g->imageRect = *imageRect;
  if (!scaled) {
    // Nothing of an empty scale is on the device.
    g->deviceRect = g->wholeCellDeviceRect = g->wholeCellImageRect = {0, -1, -1, 0};
    return;
  }

  // The device pixels of the image rect, from its upper left corner.
  int32_t x, y;
  // Image y runs upwards, so the upper left corner is (x0, top). The mapping reads the steps and
  // origins set above.
  BlitPointToDevice(&x, &y, g, imageRect->x0, imageRect->top);
  const int64_t width = int64_t{RectWidth(*imageRect)} * g->deviceCellWidth / g->imageCellWidth;
  const int64_t height =
      int64_t{RectHeight(*imageRect)} * g->deviceCellHeight / g->imageCellHeight;
  g->deviceRect = DeviceBox(x, y, Held(width), Held(height));
  RectNormalize(&g->deviceRect, &g->deviceRect);

  // Its whole cells, and their image pixels down from the image point of their corner.
  BlitSnapRect(&g->wholeCellDeviceRect, g, &g->deviceRect);
  const RectL& whole = g->wholeCellDeviceRect;
  int32_t ix, iy, iw, ih;
  // The `bottom` of a device rect is its upper edge, which corresponds to the highest image row of
  // the cells.
  BlitPointToImage(&ix, &iy, g, whole.x0, whole.bottom);
  BlitSizeToImage(&iw, &ih, g, RectWidth(whole), RectHeight(whole));
  g->wholeCellImageRect = ImageDown(ix, iy, iw, ih);
}

// The origin is subtracted before scaling and added back after, in 64 bits. As quotients are
// truncated toward zero, at three device pixels per image pixel the device offsets -2 to 2 all
// give image offset 0.
void BlitPointToImage(int32_t* x, int32_t* y, const BlitGeometry* g, int32_t deviceX,
                      int32_t deviceY) {
  *x = Held(g->imageOriginX +
            (int64_t{deviceX} - g->deviceOriginX) * g->imageStepX / g->deviceStepX);
  *y = Held(g->imageOriginY +
            (int64_t{deviceY} - g->deviceOriginY) * g->imageStepY / g->deviceStepY);
}

void BlitPointToDevice(int32_t* x, int32_t* y, const BlitGeometry* g, int32_t imageX,
                       int32_t imageY) {
  *x = Held(g->deviceOriginX +
            (int64_t{imageX} - g->imageOriginX) * g->deviceStepX / g->imageStepX);
  *y = Held(g->deviceOriginY +
            (int64_t{imageY} - g->imageOriginY) * g->deviceStepY / g->imageStepY);
}

// Uses the positive cells instead of the steps, so a mirrored scale does not turn a size negative.
// A size of whole cells converts without remainder; others are truncated.
void BlitSizeToImage(int32_t* width, int32_t* height, const BlitGeometry* g, int32_t deviceWidth,
                     int32_t deviceHeight) {
  *width = Held(int64_t{deviceWidth} * g->imageCellWidth / g->deviceCellWidth);
  *height = Held(int64_t{deviceHeight} * g->imageCellHeight / g->deviceCellHeight);
}

void ImgBlitSnapRect(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                     int32_t* height) {
  // Cells are counted from the device origin, so boxes snapped separately share one grid and their
  // edges meet.
  SnapAxis(x, width, g->deviceCellWidth, g->deviceOriginX);
  SnapAxis(y, height, g->deviceCellHeight, g->deviceOriginY);
}

void ImgBlitSnapRectMin(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                        int32_t* height, int32_t maxWidth, int32_t maxHeight) {
  ImgBlitSnapRect(g, x, y, width, height);
  auto fit = [](int32_t* size, int32_t most, int32_t cell) {
    // With cell 8 and maximum 20, a size of 32 becomes 16. With maximum 5 it becomes 8, above the
    // maximum, because one cell is the least. The start stays, so a shortened box may end before
    // the requested one.
    if (most > 0 && *size > most) *size = std::max(1, most / cell) * cell;
  };
  fit(width, maxWidth, g->deviceCellWidth);
  fit(height, maxHeight, g->deviceCellHeight);
}

bool ImgBlitClipRect(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                     int32_t* height) {
  RectL box = RectOfBox(*x, *y, *width, *height);
  // The four values are written back in either case; on false they describe no usable box.
  const bool left = RectIntersect(&box, &box, &g->imageRect);
  *x = box.x0;
  *y = box.bottom;
  *width = RectWidth(box);
  *height = RectHeight(box);
  return left;
}

void ImgBlitMapRect(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                    int32_t* height, int32_t deviceX, int32_t deviceY, int32_t deviceWidth,
                    int32_t deviceHeight) {
  int32_t top;
  // The upper device edge gives the highest image row, and y is counted down from it: top 99 and
  // height 10 give y 90.
  BlitPointToImage(x, &top, g, deviceX, deviceY);
  BlitSizeToImage(width, height, g, deviceWidth, deviceHeight);
  *y = Held(int64_t{top} - *height + 1);
}

// Snapping a one-pixel box at each corner finds the cells holding the rect's first and last
// pixels, and the result lies strictly between them. With cell 8 and origin 0, 5 to 30 gives 8 to
// 23, and 8 to 31 gives 16 to 23.
void BlitSnapRect(RectL* out, const BlitGeometry* g, const RectL* deviceRect) {
  int32_t x0 = deviceRect->x0, y0 = deviceRect->bottom, x1 = deviceRect->x1, y1 = deviceRect->top;
  int32_t one = 1, also = 1;
  ImgBlitSnapRect(g, &x0, &y0, &one, &also);
  // The snap has overwritten both sizes with cell sizes, so they are reset for the second corner.
  one = also = 1;
  ImgBlitSnapRect(g, &x1, &y1, &one, &also);
  out->x0 = Held(int64_t{x0} + g->deviceCellWidth);
  out->bottom = Held(int64_t{y0} + g->deviceCellHeight);
  // When the device rect ends before the second cell, the end is put one before the start, giving
  // width 0. The test reads g->deviceRect, the same rect that ImgBlitSetup passes in.
  out->x1 = g->deviceRect.x1 >= out->x0 ? Held(int64_t{x1} - 1) : Held(int64_t{out->x0} - 1);
  out->top =
      g->deviceRect.top >= out->bottom ? Held(int64_t{y1} - 1) : Held(int64_t{out->bottom} - 1);
}

void BlitClipRects(RectL* out, const RectL* a, const RectL* b) {
  *out = {std::max(a->x0, b->x0), std::min(a->top, b->top), std::min(a->x1, b->x1),
          std::max(a->bottom, b->bottom)};
}

bool ImgBlitCompute(BlitPlan* plan, const DisplayContext*, const BlitGeometry* g, int32_t x,
                    int32_t y, int32_t width, int32_t height, const ImageHeader* image,
                    const POINT* offset) {
  // Strips and bands that are not needed keep a zero flag from this clearing.
  std::memset(plan, 0, sizeof *plan);
  if (width <= 0 || height <= 0 || !image) return false;

  // The box in whole cells, and the image pixels it covers.
  ImgBlitSnapRect(g, &x, &y, &width, &height);
  int32_t ix, iy, iw, ih;
  BlitPointToImage(&ix, &iy, g, x, y);
  BlitSizeToImage(&iw, &ih, g, width, height);
  RectL box = DeviceBox(x, y, width, height), boxImage = ImageDown(ix, iy, iw, ih);

  // What of it shows.
  RectL& visible = plan->visibleDeviceRect;
  RectL& visibleImage = plan->visibleImageRect;
  // The box is cut separately in device and in image space, each against its own rect, and both
  // cuts must leave something.
  if (!RectIntersect(&visible, &box, &g->deviceRect) ||
      !RectIntersect(&visibleImage, &boxImage, &g->imageRect)) {
    return false;
  }

  // The transfer's cells and the part of the visible rect they fill.
  RectL& whole = plan->wholeCellDeviceRect;
  RectL& wholeImage = plan->wholeCellImageRect;
  if (g->oneToOne) {
    // Bands of the whole visible width of at most 64000 bytes, from the upper edge down.
    const int32_t bytes = std::max(1, (image->bitsPerPixel + 7) / 8);
    // At 1000 pixels of 24 bits, 64000 / 1000 / 3 gives bands of 21 rows. In a visible height of
    // 100, four bands fill 84 rows and the other 16 become the bottom band. The clamp keeps at
    // least one row for very wide rects and no more than the visible height.
    const int32_t rows = Clamp(64000 / RectWidth(visible) / bytes, 1, RectHeight(visible));
    const int32_t cut = RectHeight(visible) / rows * rows;
    plan->deviceCellWidth = plan->imageCellWidth = RectWidth(visible);
    plan->deviceCellHeight = plan->imageCellHeight = rows;
    // The bands span the full visible width from its upper edge, so this case produces no left or
    // right strip and no top band.
    whole = {visible.x0, visible.bottom + cut - 1, visible.x1, visible.bottom};
    wholeImage = {visibleImage.x0, visibleImage.top, visibleImage.x1,
                  visibleImage.top - cut + 1};
  } else {
    plan->deviceCellWidth = g->deviceCellWidth;
    plan->deviceCellHeight = g->deviceCellHeight;
    plan->imageCellWidth = g->imageCellWidth;
    plan->imageCellHeight = g->imageCellHeight;
    // The common part can come out with its end before its start when no whole cell is visible;
    // the counts and clamps below allow for that.
    BlitClipRects(&whole, &visible, &g->wholeCellDeviceRect);
    BlitClipRects(&wholeImage, &visibleImage, &g->wholeCellImageRect);
  }
  // The shift comes after the cuts, which need the coordinates of g->imageRect, and before the
  // strips, which are derived from the shifted rects.
  if (offset) {
    RectOffset(&visibleImage, -offset->x, -offset->y);
    RectOffset(&wholeImage, -offset->x, -offset->y);
  }
  plan->columns = RectWidth(wholeImage) > 0 ? RectWidth(wholeImage) / plan->imageCellWidth : 0;
  plan->rows = RectHeight(wholeImage) > 0 ? RectHeight(wholeImage) / plan->imageCellHeight : 0;

  // The strips left and right of the whole cells (of the visible height) and the bands above
  // and below them (of the visible width), each at least one pixel and within the visible rect.
  if (whole.x0 > visible.x0) {
    plan->leftStrip = 1;
    plan->leftDevice = {visible.x0, visible.top, Clamp(whole.x0 - 1, visible.x0, visible.x1),
                        visible.bottom};
    plan->leftImage = {visibleImage.x0, visibleImage.top,
                       Clamp(wholeImage.x0 - 1, visibleImage.x0, visibleImage.x1),
                       visibleImage.bottom};
  }
  if (whole.x1 < visible.x1) {
    plan->rightStrip = 1;
    plan->rightDevice = {Clamp(whole.x1 + 1, visible.x0, visible.x1), visible.top, visible.x1,
                         visible.bottom};
    plan->rightImage = {Clamp(wholeImage.x1 + 1, visibleImage.x0, visibleImage.x1),
                        visibleImage.top, visibleImage.x1, visibleImage.bottom};
  }
  // Above on the screen means smaller device y but larger image y, so the device band ends just
  // before whole.bottom while its image rows start just over wholeImage.top.
  if (whole.bottom > visible.bottom) {
    plan->topBand = 1;
    plan->topDevice = {visible.x0, Clamp(whole.bottom - 1, visible.bottom, visible.top),
                       visible.x1, visible.bottom};
    plan->topImage = {visibleImage.x0, visibleImage.top, visibleImage.x1,
                      Clamp(wholeImage.top + 1, visibleImage.bottom, visibleImage.top)};
  }
  if (whole.top < visible.top) {
    plan->bottomBand = 1;
    plan->bottomDevice = {visible.x0, visible.top, visible.x1,
                          Clamp(whole.top + 1, visible.bottom, visible.top)};
    plan->bottomImage = {visibleImage.x0,
                         Clamp(wholeImage.bottom - 1, visibleImage.bottom, visibleImage.top),
                         visibleImage.x1, visibleImage.bottom};
  }
  plan->deviceOriginX = g->deviceOriginX;
  plan->deviceOriginY = g->deviceOriginY;
  // True also when there are no whole cells; the strips and bands then carry the visible part.
  return true;
}
