// Helpers for the fill tests: the engine and a default context around each test (the painting
// tests' fixture), a fill installed in the context, strip images, and the ramp indices a graded
// fill's geometry gives one run of a row.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/fill.h"
#include "raster/fills/graded.h"
#include "tests/raster/painting/paint_fixture.h"

namespace fills_test {

using painting_test::Bytes;
using painting_test::FillBytes;
using painting_test::Gray;
using painting_test::Grid;
using painting_test::PaintTest;
using painting_test::Rgb;

// Makes a fill of the values and installs it in the context, freeing the previous one.
inline FillRec* SetFill(DrawContext* ctx, uint32_t kind, int32_t steps,
                        const std::vector<ColorRec>& stops,
                        const std::vector<uint32_t>& positions = {}, int32_t angle = 0,
                        int32_t centerX = 0, int32_t centerY = 0, uint32_t edgePad = 0) {
  FillRec* fill = ImgFillCreate(kind, steps, uint32_t(stops.size()), stops.data(),
                                positions.empty() ? nullptr : positions.data(), nullptr, nullptr,
                                angle, centerX, centerY, edgePad, nullptr, nullptr, 0);
  ImgFillFree(CtxSetFill(ctx, fill));
  return fill;
}

// Black at 0 to white at `last`.
inline FillRec* SetBlackToWhite(DrawContext* ctx, uint32_t kind, int32_t steps,
                                uint32_t last = 100, int32_t angle = 0) {
  return SetFill(ctx, kind, steps, {Rgb(0, 0, 0), Rgb(255, 255, 255)}, {0, last}, angle);
}

// One strip of pixels: a single tile as wide as the image.
inline ImagePtr Strip(int32_t type, int32_t width, int32_t height) {
  return ImagePtr(ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
}

// A graded-fill record set up over a region, freed with the context's fill given back.
class Graded {
 public:
  Graded(DrawContext* ctx, ImageHeader* image, const RectL& box, const RectL& region,
         const POINT* center = nullptr, double* geometry = nullptr)
      : ctx_(ctx),
        ok_(ImgFillGradedSetup(ctx, image, &box, &region, center, geometry, &record_)) {}
  ~Graded() { ImgFillRampFree(ctx_, &record_); }
  Graded(const Graded&) = delete;
  Graded& operator=(const Graded&) = delete;

  int ok() const { return ok_; }
  GradedFill* operator->() { return &record_; }
  GradedFill* get() { return &record_; }

  // The indices of runs of row y as the walker hands them to a tile: the tile is the region's
  // part of the tile column holding the first run, and each run is {x, count}.
  std::vector<uint16_t> Row(int32_t y, const std::vector<std::pair<int32_t, int32_t>>& runs) {
    GradedFill* r = &record_;
    const int32_t column = runs.front().first / r->tileWidth;
    r->tileRect = {std::max(r->region.x0, column * r->tileWidth), r->region.top,
                   std::min(r->region.x1, (column + 1) * r->tileWidth - 1), r->region.bottom};
    if (r->onTileBegin) r->onTileBegin(r);
    r->rowY = y;
    if (r->onNewRow) r->onNewRow(r, y);
    std::vector<uint16_t> out;
    for (const auto& [x, count] : runs) {
      r->fillRow(r, x, count);
      out.insert(out.end(), r->indexRow, r->indexRow + count);
    }
    return out;
  }
  // The whole row of the region inside one tile column.
  std::vector<uint16_t> Row(int32_t y) {
    return Row(y, {{record_.region.x0, RectWidth(record_.region)}});
  }

 private:
  DrawContext* ctx_;
  GradedFill record_;
  int ok_;
};

}  // namespace fills_test
