// The tiled pattern of a full-colour pattern fill: tile sizes from the settings and the target's
// resolution, and tiles laid exactly where a plain per-pixel tiler puts them.
#include "tools/settings/pattern_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/tools/settings/pattern_tiler.h"
#include "tests/tools/tools_env.h"

namespace {

// Resolutions are in thousandths of a pixel per metre: 72 / 0.0254 x 1000 = 2834646.
constexpr int32_t DPI_72 = 2834646;

// Owning the images through this deleter frees them even when a failed ASSERT leaves the test
// early.
struct ImageFree {
  void operator()(ImageHeader* image) const { ImgFree(image); }
};
using Image = std::unique_ptr<ImageHeader, ImageFree>;

Image Rgb(int32_t width, int32_t height, int32_t resolution = DPI_72) {
  return Image(ImgCreate(IMG_RGB24, width, height, resolution, resolution, 2, nullptr, nullptr));
}

// A tile whose every pixel differs from the others.
Image Numbered(int32_t width, int32_t height) {
  Image image = Rgb(width, height);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Column and row go into separate bytes, so pixels are distinct as long as neither side is
      // over 256. A tile shifted by a single pixel therefore never compares equal by chance. Here
      // y counts from the bottom, as ImgWriteRect does.
      row[x * 3] = uint8_t(x);
      row[x * 3 + 1] = uint8_t(y);
      row[x * 3 + 2] = 200;
    }
    ImgWriteRect(image.get(), 0, y, width, 1, width * 3, row.data(), 0);
  }
  return image;
}

// Everything not passed in is zero, so tiles start at the corner with no shift unless a test sets
// the offsets.
BitmapFillParams Params(uint16_t flags, int32_t tileWidth = PATTERN_ONE_INCH,
                        int32_t tileHeight = PATTERN_ONE_INCH) {
  BitmapFillParams p{};
  p.tileWidth = tileWidth;
  p.tileHeight = tileHeight;
  p.flags = flags;
  return p;
}

using PatternRenderTest = ToolsTest;

TEST_F(PatternRenderTest, TileSizes) {
  Image image = Rgb(40, 20);
  // Sizes in inches scale with the resolution: 11811024 is 300 dpi, so half an inch gives 150
  // pixels and two inches 600. Resolution 0 counts as 72 dpi. Relative sizes are percentages of
  // the area. For covering, the 40 x 20 image over 300 x 100 needs scales 7.5 and 5; 7.5 wins and
  // gives 300 x 150. With the image's own size the tile fields are ignored, as the last case's 1 x
  // 1 shows.
  struct Case {
    uint16_t flags;
    int32_t tileWidth, tileHeight, resolution, areaW, areaH, wantW, wantH;
  } cases[] = {
      {0, PATTERN_ONE_INCH, PATTERN_ONE_INCH, DPI_72, 300, 200, 72, 72},
      {0, PATTERN_ONE_INCH, PATTERN_ONE_INCH, 0, 300, 200, 72, 72},
      {0, PATTERN_ONE_INCH / 2, PATTERN_ONE_INCH * 2, 11811024, 300, 200, 150, 600},
      {PATTERN_RELATIVE, 100, 100, DPI_72, 300, 200, 300, 200},
      // Covering keeps the image's 2:1: the wider scale wins.
      {PATTERN_RELATIVE | PATTERN_COVER, 100, 100, DPI_72, 300, 100, 300, 150},
      {PATTERN_RELATIVE | PATTERN_COVER, 100, 100, DPI_72, 100, 300, 600, 300},
      {PATTERN_IMAGE_SIZE, PATTERN_ONE_INCH, PATTERN_ONE_INCH, DPI_72, 300, 200, 40, 20},
      {PATTERN_IMAGE_SIZE | PATTERN_SHIFT_COLUMNS, 1, 1, DPI_72, 300, 200, 40, 20},
  };
  for (const Case& c : cases) {
    const BitmapFillParams p = Params(c.flags, c.tileWidth, c.tileHeight);
    int32_t w = 0, h = 0;
    PatternTileSize({image.get(), &p}, c.resolution, c.resolution, c.areaW, c.areaH, &w, &h);
    EXPECT_EQ(w, c.wantW) << c.flags << " " << c.tileWidth << " at " << c.resolution;
    EXPECT_EQ(h, c.wantH) << c.flags << " " << c.tileHeight << " at " << c.resolution;
  }
}

TEST_F(PatternRenderTest, TileBelowOnePixelGivesNull) {
  Image image = Numbered(4, 4), target = Rgb(10, 10);
  const BitmapFillParams p = Params(0, 1000, PATTERN_ONE_INCH);  // 0.28 px wide at 72 dpi
  DrawContext* ctx = CtxCreate();
  // The height is a full inch, 72 pixels, so the width alone is enough to refuse the tile.
  EXPECT_EQ(PatternRender({image.get(), &p}, ctx, target.get(), 10, 10), nullptr);
  CtxFree(ctx);
}

TEST_F(PatternRenderTest, RelativeCoverUsesTheTopLeftOfTheScaledImage) {
  // 2 x 1, left black and right white, covering a 4 x 4 area: scaled to 8 x 4, the left half
  // (all black) shows.
  Image image = Rgb(2, 1), target = Rgb(4, 4);
  const uint8_t row[6] = {0, 0, 0, 255, 255, 255};
  ImgWriteRect(image.get(), 0, 0, 2, 1, 6, row, 0);
  const BitmapFillParams p = Params(PATTERN_RELATIVE | PATTERN_COVER, 100, 100);
  DrawContext* ctx = CtxCreate();
  // Success is reported by returning the target itself, not a new image.
  EXPECT_EQ(PatternRender({image.get(), &p}, ctx, target.get(), 4, 4), target.get());
  CtxFree(ctx);
  EXPECT_EQ(TopDown(target.get()), std::vector<uint8_t>(4 * 4 * 3, 0));
}

TEST_F(PatternRenderTest, TilesEqualAPerPixelTiler) {
  // The fixed seed repeats the same rounds on every run, so a failure can be reproduced.
  std::mt19937 random(112);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  // Both sides are prime, so no tile side from 2 to 23 divides them, and partly visible tiles are
  // tested as well as whole ones.
  constexpr int W = 61, H = 47;
  for (int round = 0; round < 60; ++round) {
    // Tiles wider than high, higher than wide and square, in rows and columns.
    const int tw = pick(1, 23), th = pick(1, 23);
    BitmapFillParams p = Params(PATTERN_IMAGE_SIZE | (round % 2 ? PATTERN_SHIFT_COLUMNS : 0));
    // Offsets are percentages of the tile and reach past one whole tile either way: -250 on a tile
    // 10 wide starts 25 pixels to the left.
    p.offsetX = int16_t(pick(-250, 250));
    p.offsetY = int16_t(pick(-250, 250));
    // Every fifth round takes a shift of 100 or more, which the reference tiler treats as no
    // shift. The other rounds stay below a whole tile in both directions.
    p.shift = int16_t(round % 5 == 0 ? pick(100, 300) : pick(-99, 99));
    Image tile = Numbered(tw, th), target = Rgb(W, H);
    DrawContext* ctx = CtxCreate();
    ASSERT_EQ(PatternRender({tile.get(), &p}, ctx, target.get(), W, H), target.get());
    CtxFree(ctx);
    // The reference works on rows from the top while images are stored from the bottom, so both
    // the tile and the result go through TopDown.
    const std::vector<uint8_t> want = BruteForce(TopDown(tile.get()), tw, th, p, W, H);
    ASSERT_EQ(TopDown(target.get()), want)
        << "tile " << tw << " x " << th << " offsets " << p.offsetX << ", " << p.offsetY
        << " shift " << p.shift << (p.flags & PATTERN_SHIFT_COLUMNS ? " columns" : " rows");
  }
}

TEST_F(PatternRenderTest, PatternFillThroughTheFillRecord) {
  // A 3 x 2 tile, half shifted rows, through the fill callback as the graded fill renderer calls it.
  Image tile = Numbered(3, 2), target = Rgb(20, 9);
  BitmapFillParams p = Params(PATTERN_IMAGE_SIZE);
  // Half of the tile's 2 rows is an offset of 1 pixel. The shift of half of 3 columns is 1.5, cut
  // to 1, so this also checks the rounding.
  p.offsetY = 50;
  p.shift = 50;
  PatternFillContext pattern = {tile.get(), &p};
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  const uint32_t positions[1] = {0};
  FillRec* fill = ImgFillCreate(FILL_TEXTURE, 0, 1, &white, positions, &white, &white, 0, 0, 0, 0,
                                tile.get(), BitmapFillCallback, 0);
  ASSERT_NE(fill, nullptr);
  // The fill carries only the address of the local pattern context, which itself points at the
  // tile and the settings. All three must outlive the drawing call.
  fill->textureData = reinterpret_cast<intptr_t>(&pattern);
  DrawContext* ctx = CtxCreate();
  // CtxSetFill returns the fill it replaces, and that one is freed here; the new fill has to stay
  // alive for the drawing below.
  ImgFillFree(CtxSetFill(ctx, fill));
  EXPECT_TRUE(ImgFillGradedRect(ctx, target.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr));
  CtxFree(ctx);
  EXPECT_EQ(TopDown(target.get()), BruteForce(TopDown(tile.get()), 3, 2, p, 20, 9));
}

TEST_F(PatternRenderTest, AreaOffTheCornerEqualsAPerPixelTilerFromItsTopLeft) {
  // Areas taller (wider) than the tiles take to repeat, and shorter; rows and columns.
  std::mt19937 random(1120);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  constexpr int W = 90, H = 80;
  for (int round = 0; round < 40; ++round) {
    const int tw = pick(1, 9), th = pick(1, 9);
    BitmapFillParams p = Params(PATTERN_IMAGE_SIZE | (round % 2 ? PATTERN_SHIFT_COLUMNS : 0));
    p.offsetX = int16_t(pick(-150, 150));
    p.offsetY = int16_t(pick(-150, 150));
    p.shift = int16_t(round % 7 == 0 ? 100 : pick(-99, 99));
    // Width and height are picked after the corner, so the area always lies inside the target and
    // has at least one pixel.
    const int x = pick(0, 20), y = pick(0, 20), w = pick(1, W - x), h = pick(1, H - y);
    Image tile = Numbered(tw, th), target = Rgb(W, H);
    PatternFillContext pattern = {tile.get(), &p};
    const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    const uint32_t positions[1] = {0};
    FillRec* fill = ImgFillCreate(FILL_TEXTURE, 0, 1, &white, positions, &white, &white, 0, 0, 0,
                                  0, tile.get(), BitmapFillCallback, 0);
    fill->textureData = reinterpret_cast<intptr_t>(&pattern);
    DrawContext* ctx = CtxCreate();
    ImgFillFree(CtxSetFill(ctx, fill));
    // The area's y runs from the bottom and its edges are inclusive, while x, y, w and h here
    // count from the top left. With H = 80, y = 5 and h = 10 the top is 74 and the bottom 65,
    // which is 10 rows.
    const RectL area = {x, H - 1 - y, x + w - 1, H - y - h};
    ASSERT_TRUE(ImgFillGradedRect(ctx, target.get(), nullptr, &area, nullptr, nullptr, nullptr,
                                  nullptr));
    CtxFree(ctx);
    const std::vector<uint8_t> got = TopDown(target.get());
    std::vector<uint8_t> inside(size_t(w) * h * 3);
    // Only the area is cut out for comparison; the rest of the target is not checked.
    for (int row = 0; row < h; ++row)
      std::copy_n(&got[(size_t(y + row) * W + x) * 3], size_t(w) * 3, &inside[size_t(row) * w * 3]);
    // The reference is given w x h with no position, so the tiles must start at the area's own top
    // left and not at the target's.
    ASSERT_EQ(inside, BruteForce(TopDown(tile.get()), tw, th, p, w, h))
        << "tile " << tw << " x " << th << " offsets " << p.offsetX << ", " << p.offsetY
        << " shift " << p.shift << (p.flags & PATTERN_SHIFT_COLUMNS ? " columns" : " rows")
        << " area " << x << ", " << y << " " << w << " x " << h;
  }
}

}  // namespace
