#include "raster/screen/display_sampled.h"

#include <algorithm>

#include "raster/draw_context.h"
#include "raster/fills/pattern_rows.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/screen/blit_walk.h"
#include "raster/screen/display_context.h"

namespace {

// The types the transfer sends through its true-colour cells, at a whole number of bytes.
bool SentByBytes(const ImageHeader* image) {
  const int32_t bits = image->bitsPerPixel;
  switch (image->type) {
    case IMG_RGB24:
    case IMG_CMYK32:
    case IMG_LAB24:
    case IMG_GRAY8:
    case IMG_MASK8:
    case IMG_PALETTED:
      return bits == 8 || bits == 24 || bits == 32;
    default:
      return false;
  }
}

// Filled and never falling.
bool Ordered(const int32_t* table, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (table[i] < 0 || (i > 0 && table[i] < table[i - 1])) return false;
  return true;
}

}  // namespace

bool ImgDisplaySampleTables(const DisplayContext* display, const DrawContext* ctx,
                            const BlitPlan* plan, const ImageHeader* image, int32_t* columns,
                            int32_t* rows) {
  if (!display || !plan || !image || display->depth < 24 || display->cellHook ||
      (ctx && ctx->resampleMode == CTX_RESAMPLE_SMOOTH) || !SentByBytes(image) ||
      !DisplayTransferShrinks(display, plan, false)) {
    return false;
  }
  const RectL& visible = plan->visibleDeviceRect;
  const int32_t width = RectWidth(visible), height = RectHeight(visible);
  if (width < 1 || height < 1) return false;
  std::fill(columns, columns + width, -1);
  std::fill(rows, rows + height, -1);
  // Each cell as its routine samples it, later cells over earlier ones as on the screen: device
  // column x of a cell takes its image column ((x + 1) iw - 1) / dw, its scratch row y (from
  // the cell's lower edge) image row y ih / dh.
  BlitBand band = {};
  BlitWalkPlan(plan, band, [&]() {
    const int64_t dw = band.deviceWidth, dh = band.deviceHeight;
    const int64_t iw = band.imageWidth, ih = band.imageHeight;
    if (dw < 1 || dh < 1 || iw < 1 || ih < 1) return true;
    for (int32_t x = 0; x < dw; ++x) {
      const int32_t at = band.deviceX + x - visible.x0;
      if (at >= 0 && at < width) columns[at] = band.imageX + int32_t(((x + 1) * iw - 1) / dw);
    }
    for (int32_t y = 0; y < dh; ++y) {
      const int32_t at = visible.top - (band.deviceY + int32_t(dh) - 1 - y);
      if (at >= 0 && at < height) rows[at] = band.imageY + int32_t(y * ih / dh);
    }
    return true;
  });
  return Ordered(columns, width) && Ordered(rows, height);
}

int ImgFillPatternSampled(ImageHeader* image, const ImageHeader* mask, const int32_t* columns,
                          const int32_t* rows, const ColorRec* first, const ColorRec* second) {
  if (!image || !mask || !first || !second || !ImgIsStrip(image) || !ImgIsStrip(mask) ||
      image->bitsPerPixel < 8 || mask->bitsPerPixel != 8 || mask->width != image->width ||
      mask->height != image->height) {
    return 0;
  }
  ColorRec one, two;
  ClrToPixelColor(&one, image, first);
  ClrToPixelColor(&two, image, second);
  const int32_t bytes = image->bitsPerPixel / 8;
  for (int32_t j = 0; j < image->height; ++j) {
    uint8_t* row = ImgPixelAddress(image, 0, j);
    const uint8_t* coverage = ImgPixelAddress(mask, 0, j);
    // Runs of pixels within one square and at most its width: the writer's phase steps one a
    // pixel, from the square's first column.
    for (int32_t i = 0; i < image->width;) {
      const uint32_t square = uint32_t(columns[i]) & ~7u;
      int32_t run = 1;
      while (i + run < image->width && run < 8 && (uint32_t(columns[i + run]) & ~7u) == square)
        ++run;
      ImgPatternMaskedDispatch(image, row + int64_t{i} * bytes, 0, coverage + i, run, square,
                               uint32_t(rows[j]), &one, &two);
      i += run;
    }
  }
  return 1;
}
