// Renders a fill whose values are any bytes, as a fill read back from a document or the settings
// may hold them: kind, steps, stops with their models and positions, angle, centre offsets, edge
// pad and midpoint, with any quality, opacity and merge code, an optional explicit ellipse and
// centre, and a box anywhere around a small image of any type, with or without a transparency
// record. The fill must fail or succeed without reading or writing out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/raster/fuzz_input.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_runs.h"
#include "raster/runs/mask_rec.h"

namespace {

constexpr int16_t kModels[] = {CLR_RGB, CLR_GRAY, CLR_CMYK, CLR_LAB_OFFSET, CLR_BW, CLR_HSB,
                               CLR_PALETTE_INDEX, CLR_NONE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int started = ImgEngineStart();
  if (!started || size > 4096) return 0;
  FuzzBytes in(data, size);

  const uint32_t kind = in.Next<uint8_t>() % 10;
  const int32_t steps = in.Next<int32_t>();
  const uint32_t stopCount = in.Next<uint8_t>() % 9;
  ColorRec stops[8];
  uint32_t positions[8];
  for (uint32_t i = 0; i < stopCount; ++i) {
    stops[i] = ClrPlain(kModels[in.Next<uint8_t>() % 8], in.Next<uint8_t>(), in.Next<uint8_t>(),
                        in.Next<uint8_t>(), in.Next<uint8_t>());
    positions[i] = in.Next<uint32_t>();
  }
  const int32_t angle = in.Next<int32_t>(), centerX = in.Next<int32_t>();
  const int32_t centerY = in.Next<int32_t>();
  const uint32_t edgePad = in.Next<uint32_t>();
  const int32_t midpoint = in.Next<int32_t>();
  const size_t pick = in.Next<uint8_t>() % FUZZ_IMAGE_KINDS;
  const int32_t width = 1 + in.Next<uint8_t>() % 48, height = 1 + in.Next<uint8_t>() % 48;
  const int32_t quality = in.Next<uint8_t>() % 3;
  const uint8_t opacity = in.Next<uint8_t>();
  const int32_t code = in.Next<uint8_t>() % 30;
  // A box within a few thousand pixels of the image, so that its tables stay small.
  RectL box;
  box.x0 = in.Next<int16_t>() / 8;
  box.bottom = in.Next<int16_t>() / 8;
  box.x1 = in.Next<int16_t>() / 8;
  box.top = in.Next<int16_t>() / 8;
  const uint8_t flags = in.Next<uint8_t>();
  const double radius1 = in.Next<double>(), radius2 = in.Next<double>();
  const double rotation = in.Next<double>();
  const POINT centre = {in.Next<int16_t>(), in.Next<int16_t>()};

  DrawContext* ctx = CtxCreate();
  FillRec* fill = ImgFillCreate(kind, steps, stopCount, stops, positions, nullptr, nullptr, angle,
                                centerX, centerY, edgePad, nullptr, nullptr, 0);
  PaletteRec* palette = nullptr;
  ImageHeader* image = FuzzMakeImage(pick, width, height, &palette);
  ImageHeader* bits = ImgCreate(IMG_BITS1, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  MaskRec* record = nullptr;
  if (ctx && fill && image && bits) {
    fill->midpoint = midpoint;
    ImgFillFree(CtxSetFill(ctx, fill));
    fill = nullptr;
    ctx->qualityMode = quality;
    CtxSetOpacity(ctx, opacity);
    CtxSetMergeMode(ctx, code);
    if (flags & 2) {
      // Every third pixel set.
      uint8_t* row = ImgPixelAddress(bits, 0, 0);
      for (int32_t i = 0; i < bits->rowBytes * height; ++i) row[i] = 0x92;
      record = MaskRecFromBitImage(bits);
      if (record) ImgSetTransparency(image, record);
    }
    ImgFillGradedRect(ctx, image, &box, nullptr, flags & 4 ? &centre : nullptr,
                      flags & 1 ? &radius1 : nullptr, flags & 1 ? &radius2 : nullptr, &rotation);
  }
  ImgFillFree(fill);
  ImgFree(image);  // with the transparency record
  ImgFree(bits);
  PalFree(palette);
  CtxFree(ctx);
  return 0;
}
