// Draws a path whose points and node words are any bytes, as a path read back from a document
// may hold them, and fills the same points as poly-polygons with counts from the bytes: any
// kind of fill, quality, opacity, merge code, rule and view, over a small image of any type with
// or without a transparency record and mask image. Points range from a few pixels to the ends
// of 32 bits; graded fills, which need an image of a shape's bounds, keep to small ones. Drawing
// must fail or succeed without reading or writing out of bounds, in time bound by the image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/raster/fuzz_input.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/shapes/flat_path.h"
#include "raster/shapes/path_draw.h"
#include "raster/shapes/polygon_fill.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int started = ImgEngineStart();
  if (!started || size > 4096) return 0;
  FuzzBytes in(data, size);

  const uint32_t kind = in.Next<uint8_t>() % 10;
  const int32_t quality = in.Next<uint8_t>() % 3;
  const uint8_t opacity = in.Next<uint8_t>();
  const int32_t code = in.Next<uint8_t>() % 30;
  const int32_t rule = in.Next<uint8_t>() % 3;
  const size_t pick = in.Next<uint8_t>() % FUZZ_IMAGE_KINDS;
  const int32_t width = 1 + in.Next<uint8_t>() % 64, height = 1 + in.Next<uint8_t>() % 64;
  const uint8_t flags = in.Next<uint8_t>();
  const int32_t deviceExtent = in.Next<int8_t>(), imageExtent = in.Next<int8_t>();
  const POINT deviceOrigin = {in.Next<int8_t>(), in.Next<int8_t>()};
  // Graded fills within a hundred pixels of the image; other shapes anywhere, shifted far out.
  const bool graded = kind >= FILL_LINEAR;
  const int shift = graded ? 0 : in.Next<uint8_t>() % 17;
  auto coordinate = [&](int16_t v) {
    return LONG(graded ? v / 512 : int32_t(uint32_t(int32_t(v)) << shift));
  };

  std::vector<POINT> points;
  std::vector<uint32_t> nodes;
  while (!in.Done() && points.size() < 64) {
    nodes.push_back(in.Next<uint8_t>());
    const int16_t x = in.Next<int16_t>(), y = in.Next<int16_t>();
    points.push_back({coordinate(x), coordinate(y)});
  }
  std::vector<int32_t> counts;
  for (size_t i = 0, left = points.size(); left > 0; ++i) {
    const int32_t n = std::min<int32_t>(int32_t(left), 1 + nodes[i % nodes.size()] % 7);
    counts.push_back(n);
    left -= size_t(n);
  }

  DrawContext* ctx = CtxCreate();
  const ColorRec stops[2] = {ClrPlain(CLR_RGB, 10, 200, 90, 0), ClrPlain(CLR_GRAY, 220, 0, 0, 0)};
  const uint32_t positions[2] = {0, 100};
  FillRec* fill = ImgFillCreate(kind, 8, 2, stops, positions, nullptr, nullptr, 30, 0, 0, 0,
                                nullptr, nullptr, rule);
  PaletteRec* palette = nullptr;
  ImageHeader* image = FuzzMakeImage(pick, width, height, &palette);
  ImageHeader* mask = ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* bits = ImgCreate(IMG_BITS1, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  MaskRec* record = nullptr;
  if (ctx && fill && image && mask && bits && !points.empty()) {
    ImgFillFree(CtxSetFill(ctx, fill));
    fill = nullptr;
    ctx->qualityMode = quality;
    CtxSetOpacity(ctx, opacity);
    CtxSetMergeMode(ctx, code);
    if (flags & 1) CtxSetScale(ctx, deviceExtent, deviceExtent, imageExtent, imageExtent);
    if (flags & 2) CtxSetDeviceOrigin(nullptr, ctx, &deviceOrigin);
    if (flags & 4) {
      // Every third pixel set.
      uint8_t* row = ImgPixelAddress(bits, 0, 0);
      for (int32_t i = 0; i < bits->rowBytes * height; ++i) row[i] = 0x92;
      record = MaskRecFromBitImage(bits);
      if (record) ImgSetTransparency(image, record);
    }
    if (flags & 8) {
      std::memset(ImgPixelAddress(mask, 0, 0), 0x80, size_t(mask->rowBytes) * height);
      ImgSetMask(nullptr, nullptr, image, mask, nullptr);
      mask = nullptr;  // the image owns it now
    }
    const RasterPath path = {int32_t(points.size()), points.data(), nodes.data()};
    ImgDrawPath(ctx, image, &path);
    ImgFillPolyPolygon(ctx, image, points.data(), counts.data(), int32_t(counts.size()));
    ImgFillPolygon(ctx, image, points.data(), int32_t(points.size()));
  }
  ImgFillFree(fill);
  ImgFree(image);  // with the transparency record and the mask image
  ImgFree(mask);
  ImgFree(bits);
  PalFree(palette);
  CtxFree(ctx);
  return 0;
}
