// The pixels the graded fill renderer gives a white image for a linear fountain from black to
// white, as the X11 cases of the current fill expect the fill tool to paint it.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"

namespace road {

// The fountain of `steps` steps without offsets over a width x height image, 0x00RRGGBB row by
// row from the top; empty when it cannot be drawn.
inline std::vector<uint32_t> GradedPixels(int width, int height, int steps) {
  const ColorRec stops[2] = {ClrPlain(CLR_RGB, 0, 0, 0, 0), ClrPlain(CLR_RGB, 255, 255, 255, 0)};
  const uint32_t positions[2] = {0, 100};
  FillRec* fill = ImgFillCreate(FILL_LINEAR, steps, 2, stops, positions, &stops[0], &stops[1], 0,
                                0, 0, 0, nullptr, nullptr, 0);
  DrawContext* ctx = CtxCreate();
  ImgFillFree(CtxSetFill(ctx, fill));
  constexpr int32_t res = 3779528;
  ImageHeader* image = ImgCreate(IMG_RGB24, width, height, res, res, 2, &stops[1], nullptr);
  std::vector<uint32_t> pixels;
  if (image && ImgFillGradedRect(ctx, image, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
      const ImgReadRequest request = {image, 0, y, width, 1, row.data()};
      ImgReadRect(&request);
      for (int x = 0; x < width; ++x)
        pixels.push_back(uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]);
    }
  }
  ImgFree(image);
  CtxFree(ctx);
  return pixels;
}

}  // namespace road
