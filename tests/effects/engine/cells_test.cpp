// Effects over cells and rows of the effect area: the mosaic's cells and its polar form, field
// line replacement and the colour halftone.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/engine/field_lines.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/halftone.h"
#include "effects/engine/mosaic.h"
#include "engine_test_util.h"

namespace {

// The run of the descriptor over `area` of the source into a copy of it.
Bytes RunOver(EffectDesc* desc, ImageHeader* src, const RectL& area) {
  ImagePtr dst = Strip(src->type, src->width, src->height);
  WriteAll(dst.get(), ReadAll(src));
  EXPECT_EQ(FxRun(dst.get(), src, &area, &area, &area, desc, nullptr), FX_DONE);
  return ReadAll(dst.get());
}

// Cells from the area's left and bottom, cut at its right and top, each the integer average of
// its pixels inside the area.
TEST(Mosaic, CellsAreTheAveragesOfTheirPixelsInTheArea) {
  const int32_t w = 30, h = 24, bpp = 3;
  ImagePtr src = Strip(IMG_RGB24, w, h);
  FillRandom(src.get(), 1);
  const Bytes in = ReadAll(src.get());
  const RectL area = {3, 20, 25, 2};
  const int32_t cw = 4, ch = 3;
  DescPtr desc(FxCreateMosaic(IMG_RGB24, FX_MOSAIC_RECT, cw, ch, 100));
  const Bytes out = RunOver(desc.get(), src.get(), area);
  const auto at = [&](int32_t x, int32_t y, int32_t c) { return size_t(y * w + x) * bpp + c; };
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      for (int32_t c = 0; c < bpp; ++c) {
        if (x < area.x0 || x > area.x1 || y < area.bottom || y > area.top) {
          ASSERT_EQ(out[at(x, y, c)], in[at(x, y, c)]);
          continue;
        }
        const int32_t x0 = area.x0 + (x - area.x0) / cw * cw, y0 = area.bottom + (y - area.bottom) / ch * ch;
        int32_t sum = 0, n = 0;
        for (int32_t yy = y0; yy <= std::min(y0 + ch - 1, area.top); ++yy)
          for (int32_t xx = x0; xx <= std::min(x0 + cw - 1, area.x1); ++xx, ++n) sum += in[at(xx, yy, c)];
        ASSERT_EQ(out[at(x, y, c)], sum / n) << x << "," << y;
      }
    }
  }
  // Opacity mixes the cell with the pixel; square cells ignore the height.
  DescPtr faint(FxCreateMosaic(IMG_RGB24, FX_MOSAIC_RECT, cw, ch, 30));
  const Bytes mixed = RunOver(faint.get(), src.get(), area);
  EXPECT_EQ(mixed[at(5, 5, 1)], (in[at(5, 5, 1)] * 70 + out[at(5, 5, 1)] * 30) / 100);
  DescPtr square(FxCreateMosaic(IMG_RGB24, FX_MOSAIC_SQUARE, 5, 2, 100));
  DescPtr rect(FxCreateMosaic(IMG_RGB24, FX_MOSAIC_RECT, 5, 5, 100));
  EXPECT_EQ(RunOver(square.get(), src.get(), area), RunOver(rect.get(), src.get(), area));
}

// Cells of 50 across tiles of 64 and 256: every pixel of a cell has its colour.
TEST(Mosaic, ACellAcrossTilesHasOneColour) {
  const int32_t w = 300, h = 280;
  for (int32_t tile : {64, 256}) {
    auto src = Grid(IMG_RGB24, w, h, tile, tile);
    FillRandom(src->image(), 2);
    auto dst = Grid(IMG_RGB24, w, h, tile, tile);
    DescPtr desc(FxCreateMosaic(IMG_RGB24, FX_MOSAIC_SQUARE, 50, 50, 100));
    ASSERT_EQ(FxRunWhole(dst->image(), src->image(), desc.get(), nullptr), FX_DONE);
    const Bytes out = ReadAll(dst->image());
    const auto at = [&](int32_t x, int32_t y) { return &out[size_t(y * w + x) * 3]; };
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(0, std::memcmp(at(x, y), at(x / 50 * 50, y / 50 * 50), 3))
            << x << "," << y << " in tiles of " << tile;
  }
}

// With masks: a cell whose source mask is 0 throughout keeps its pixels and writes its mask
// mix; elsewhere the pixels the mask leaves out do not count in the average.
TEST(Mosaic, MaskedCells) {
  const int32_t w = 8, h = 4;
  ImagePtr src = Strip(IMG_GRAY8, w, h);
  Bytes in(size_t(w) * h);
  for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(10 * i);
  WriteAll(src.get(), in);
  // Cells of 4 x 4: the left one all transparent, the right one half.
  Bytes cover(size_t(w) * h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 4; x < 8; ++x) cover[size_t(y * w + x)] = x < 6 ? 255 : 0;
  ImagePtr mask = Strip(IMG_MASK8, w, h);
  WriteAll(mask.get(), cover);
  ImgSetMask(nullptr, nullptr, src.get(), mask.release(), nullptr);
  ImagePtr dst = Strip(IMG_GRAY8, w, h);
  WriteAll(dst.get(), in);
  ImagePtr dstMask = Strip(IMG_MASK8, w, h);
  WriteAll(dstMask.get(), Bytes(size_t(w) * h, 200));
  ImgSetMask(nullptr, nullptr, dst.get(), dstMask.release(), nullptr);
  DescPtr desc(FxCreateMosaic(IMG_GRAY8, FX_MOSAIC_SQUARE, 4, 4, 60));
  ASSERT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_DONE);
  const Bytes out = ReadAll(dst.get()), outMask = ReadAll(dst->mask);
  int32_t sum = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 4; x < 6; ++x) sum += in[size_t(y * w + x)];
  const int32_t cell = sum / 8, cellMask = 255 * 8 / 16;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = size_t(y * w + x);
      const int32_t m = cover[i];
      if (x < 4) {
        EXPECT_EQ(out[i], in[i]) << x << "," << y;
        EXPECT_EQ(outMask[i], 0) << x << "," << y;
        continue;
      }
      EXPECT_EQ(outMask[i], (m * 40 + cellMask * 60) / 100) << x << "," << y;
      EXPECT_EQ(out[i], m ? (in[i] * 40 + cell * 60) / 100 : cell) << x << "," << y;
    }
  }
}

TEST(Mosaic, PolarCellsSampleTheCentreAtTheCentre) {
  const int32_t w = 41, h = 31;
  ImagePtr src = Strip(IMG_RGB24, w, h);
  FillRandom(src.get(), 3);
  const Bytes in = ReadAll(src.get());
  DescPtr desc(FxCreateMosaic(IMG_RGB24, FX_MOSAIC_POLAR, 30, 6, 100));
  const Bytes out = RunOver(desc.get(), src.get(), Whole(src.get()));
  const int32_t cx = 20, cy = 15;
  const auto px = [&](const Bytes& b, int32_t x, int32_t y) {
    return Bytes(b.begin() + (y * w + x) * 3, b.begin() + (y * w + x) * 3 + 3);
  };
  for (auto [dx, dy] : {std::pair{0, 0}, {3, 2}, {-4, 1}, {0, -5}, {-2, -3}})
    EXPECT_EQ(px(out, cx + dx, cy + dy), px(in, cx, cy)) << dx << "," << dy;
  EXPECT_NE(px(out, cx + 10, cy), px(in, cx, cy));
}

// Rows of distinct levels, row y at 10 y + 5.
ImagePtr Rows(int32_t w, int32_t h) {
  ImagePtr image = Strip(IMG_GRAY8, w, h);
  Bytes bytes;
  for (int32_t y = 0; y < h; ++y) bytes.insert(bytes.end(), size_t(w), uint8_t(10 * y + 5));
  WriteAll(image.get(), bytes);
  return image;
}

// Each row's level after the field line replacement of the area.
std::vector<int32_t> LevelsAfter(int32_t mode, ImageHeader* src, const RectL& area) {
  DescPtr desc(FxCreateFieldLines(IMG_GRAY8, mode));
  const Bytes out = RunOver(desc.get(), src, area);
  std::vector<int32_t> levels;
  for (int32_t y = 0; y < src->height; ++y) levels.push_back(out[size_t(y) * src->width]);
  return levels;
}

TEST(FieldLines, RowsOfOneParityReplaced) {
  ImagePtr src = Rows(5, 8);
  const RectL whole = Whole(src.get());
  // Even rows from the row below, the bottom row from the row above.
  EXPECT_EQ(LevelsAfter(0, src.get(), whole), (std::vector<int32_t>{15, 15, 15, 35, 35, 55, 55, 75}));
  // Even rows averaged (mode 1), odd rows averaged (2, 3); the top row from the row below.
  EXPECT_EQ(LevelsAfter(1, src.get(), whole), (std::vector<int32_t>{15, 15, 25, 35, 45, 55, 65, 75}));
  for (int32_t mode : {2, 3})
    EXPECT_EQ(LevelsAfter(mode, src.get(), whole), (std::vector<int32_t>{5, 15, 25, 35, 45, 55, 65, 65}));
  // An area of rows 2 to 4: its bottom row takes the row above; a one-row area keeps its row.
  EXPECT_EQ(LevelsAfter(0, src.get(), {0, 4, 4, 2}), (std::vector<int32_t>{5, 15, 35, 35, 35, 55, 65, 75}));
  EXPECT_EQ(LevelsAfter(2, src.get(), {0, 3, 4, 3}), (std::vector<int32_t>{5, 15, 25, 35, 45, 55, 65, 75}));
  // The result does not depend on the blocks the area is split into.
  auto tiled = Grid(IMG_GRAY8, 5, 8, 5, 3);
  DescPtr desc(FxCreateFieldLines(IMG_GRAY8, 0));
  ASSERT_EQ(FxRunWhole(tiled->image(), src.get(), desc.get(), nullptr), FX_DONE);
  EXPECT_EQ(ReadAll(tiled->image()), RunOver(desc.get(), src.get(), whole));
}

// Rows -4 to -2 at 5, 15 and 45: -3 is of neither parity, -4 and -2 are even.
TEST(FieldLines, ANegativeOddRowIsOfNeitherParity) {
  ImagePtr src = Strip(IMG_GRAY8, 4, 3);
  Bytes levels(12, 5);
  std::fill(levels.begin() + 4, levels.begin() + 8, 15);
  std::fill(levels.begin() + 8, levels.end(), 45);
  WriteAll(src.get(), levels);
  ImagePtr dst = Strip(IMG_GRAY8, 4, 3);
  const RectL area = {0, -2, 3, -4};
  const uint8_t* base = ImgPixelAddress(src.get(), 0, 0) + 4 * src->rowBytes;
  for (auto [mode, want] : {std::pair{2, std::vector<int32_t>{5, 15, 45}}, {0, {15, 15, 15}}}) {
    DescPtr desc(FxCreateFieldLines(IMG_GRAY8, mode));
    ASSERT_EQ(FxFieldLineRows(ImgPixelAddress(dst.get(), 0, 0), dst->rowBytes, 0, -4, 4, 3, base,
                              src->rowBytes, 4, 3, &area, nullptr, desc.get()),
              FX_DONE);
    const Bytes out = ReadAll(dst.get());
    EXPECT_EQ((std::vector<int32_t>{out[0], out[4], out[8]}), want) << mode;
  }
}

// A uniform source of the level in every channel.
ImagePtr Level(int32_t w, int32_t h, uint8_t level) {
  ImagePtr image = Strip(IMG_RGB24, w, h);
  WriteAll(image.get(), Bytes(size_t(w) * h * 3, level));
  return image;
}

double MeanOf(const Bytes& bytes, int32_t channel) {
  double sum = 0;
  for (size_t i = size_t(channel); i < bytes.size(); i += 3) sum += bytes[i];
  return sum / (bytes.size() / 3) / 255;
}

TEST(Halftone, DotsCoverTheInkOfTheirCells) {
  const int32_t w = 200, h = 160;
  for (int32_t radius : {2, 5, 10}) {
    DescPtr desc(FxCreateHalftone(IMG_RGB24, radius, 0, 30, 75));
    ImagePtr white = Level(w, h, 255), black = Level(w, h, 0), grey = Level(w, h, 128);
    EXPECT_EQ(Apply(desc.get(), white.get()), ReadAll(white.get())) << radius;
    const Bytes full = Apply(desc.get(), black.get()), half = Apply(desc.get(), grey.get());
    for (int32_t c = 0; c < 3; ++c) {
      EXPECT_LE(MeanOf(full, c), 0.02) << radius << " channel " << c;
      EXPECT_NEAR(MeanOf(half, c), 0.5, 0.03) << radius << " channel " << c;
    }
  }
}

TEST(Halftone, RadiusAndAnglesAreHeld) {
  ImagePtr src = Strip(IMG_RGB24, 90, 70);
  FillRandom(src.get(), 4);
  const auto run = [&](int32_t radius, int32_t a1, int32_t a2, int32_t a3) {
    DescPtr desc(FxCreateHalftone(IMG_RGB24, radius, a1, a2, a3));
    return Apply(desc.get(), src.get());
  };
  EXPECT_EQ(run(1, 10, 20, 30), run(2, 10, 20, 30));
  EXPECT_EQ(run(11, 10, 20, 30), run(10, 10, 20, 30));
  EXPECT_EQ(run(4, 135, 200, 400), run(4, 45, 20, 89));
  EXPECT_NE(run(4, 10, 20, 30), run(5, 10, 20, 30));
  EXPECT_NE(run(4, 10, 20, 30), run(4, 11, 20, 30));
}

int StopAtOnce(uint32_t, uint32_t, uint32_t, void* calls) {
  ++*static_cast<int*>(calls);
  return 0;
}

// A stop at the first report, after the first channel: the block is white before the channels.
TEST(Halftone, TheBlockIsWhiteBeforeTheChannels) {
  const int32_t w = 40, h = 30;
  ImagePtr src = Level(w, h, 0);
  ImagePtr dst = Strip(IMG_RGB24, w, h);
  DescPtr desc(FxCreateHalftone(IMG_RGB24, 3, 0, 30, 60));
  int calls = 0;
  FxProgress progress = {};
  progress.callback = StopAtOnce;
  progress.userData = &calls;
  progress.stepCount = 10;
  const RectL area = Whole(src.get());
  EXPECT_EQ(FxHalftoneRows(ImgPixelAddress(dst.get(), 0, 0), dst->rowBytes, 0, 0, w, h,
                           ImgPixelAddress(src.get(), 0, 0), src->rowBytes, w, h, &area,
                           &progress, desc.get()),
            FX_CANCELLED);
  EXPECT_EQ(calls, 1);
  const Bytes out = ReadAll(dst.get());
  EXPECT_LE(MeanOf(out, 0), 0.02);
  EXPECT_EQ(MeanOf(out, 1), 1.0);
  EXPECT_EQ(MeanOf(out, 2), 1.0);
}

}  // namespace
