// The display's point samples of cells are the compositor's: the same bytes for every type it
// takes, across tile boundaries, from tiles stored as one colour, scaled either way; and what it
// leaves to the compositor.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/screen/blit_geometry.h"
#include "raster/transfer.h"
#include "raster/screen/display_draw.h"
#include "raster/screen/display_sample.h"
#include "raster/screen/display_sampled.h"
#include "raster/screen/display_transfer.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/raster/raster_test_util.h"
#include "tests/raster/screen/screen_test_util.h"

namespace {

// Checks DisplaySampleCell and DisplaySampleTables against other readings of the same pixels: what
// ImgComposite writes, what ImgReadRect returns and what a canvas shows. The images come from
// Tiled, and the fixture starts the tile cache before any test body makes one. A sampler is set up
// for one image with a fixed room, serves any number of cells and is freed after the last. A
// result of 1 means the block was copied, -1 that it was refused.
class DisplaySample : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cache.Start("display-sample")); }
  // A fixture member outlives the locals of a test body, so the images are gone before the cache
  // is destroyed.
  ScratchTileCache cache;
};

// A tiled image of distinct bytes whose tiles of one corner are left as one colour.
ImagePtr Tiled(int32_t type, PaletteRec* palette) {
  const ColorRec fill = ClrPlain(CLR_RGB, 40, 90, 200, 0);
  ImagePtr image(type == IMG_PALETTED
                     ? ImgCreatePaletted(palette, 700, 520, 8, 1, 0, 0, IMG_STORE_TILES, &fill,
                                         nullptr)
                     : ImgCreate(type, 700, 520, 0, 0, IMG_STORE_TILES, &fill, nullptr));
  // The order is x0, top, x1, bottom, with rows counted upwards. Columns 500 to 699 and rows 0 to
  // 99 are outside it and keep the fill colour.
  const RectL written = {0, 519, 499, 100};
  TileIter iter;
  for (TileRec* t = TileIterFirst(&iter, image.get(), &written, 0); t; t = TileIterNext(&iter)) {
    const RectL& r = iter.currentRect;
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      // The row address belongs to the tile's own left edge, so the start is moved by the distance
      // from there to the part being written.
      uint8_t* p = TileRowAddress(t, y) + (r.x0 - t->rect.x0) * ImgBytesPerPixel(type);
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        // The sum wraps at 256: x 10, y 100, k 1 gives 1471, stored as 191. A step of one column
        // changes a byte by 7 and a step of one row by 13, so a sample taken one pixel off shows.
        for (int k = 0; k < ImgBytesPerPixel(type); ++k) *p++ = uint8_t(x * 7 + y * 13 + k * 101);
      }
    }
  }
  TileIterEnd(&iter);
  return image;
}

TEST_F(DisplaySample, TheCompositorsPointSamples) {
  PalettePtr palette(PalCreate(PAL_STD236, 0));
  // The fixed seed gives the same sequence in each run, so a failing cell can be repeated.
  std::mt19937 random(7);
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_PALETTED, IMG_LAB24}) {
    SCOPED_TRACE(type);
    ImagePtr image = Tiled(type, palette.get());
    DisplaySampler sampler;
    ASSERT_TRUE(DisplaySamplerInit(&sampler, image.get(), 300, 300));
    for (int i = 0; i < 60; ++i) {
      // Source and destination sizes are drawn independently, so one cell may be enlarged across
      // and reduced down.
      const int32_t sw = 1 + random() % 300, sh = 1 + random() % 300;
      const int32_t w = 1 + random() % 300, h = 1 + random() % 200;
      // The ranges keep the source block inside the image: with sw 300, sx is at most 400 and the
      // last column is 699.
      const int32_t sx = random() % (700 - sw + 1), sy = random() % (520 - sh + 1);
      SCOPED_TRACE(testing::Message() << sw << " x " << sh << " at " << sx << ", " << sy
                                      << " into " << w << " x " << h);
      ImagePtr mine(ImgCreateScratchLike(image.get(), 300, 200));
      ImagePtr theirs(ImgCreateScratchLike(image.get(), 300, 200));
      ASSERT_EQ(DisplaySampleCell(&sampler, nullptr, mine.get(), w, h, image.get(), sx, sy, sw, sh),
                1);
      ASSERT_EQ(ImgComposite(nullptr, theirs.get(), 0, 0, w, h, nullptr, image.get(), sx, sy, sw,
                             sh, nullptr, COMP_PLAIN),
                1);
      // The whole buffers are compared, not just the w x h block, so a stray write beside the
      // block also fails.
      ASSERT_EQ(std::memcmp(ImgPixelAddress(mine.get(), 0, 0), ImgPixelAddress(theirs.get(), 0, 0),
                            size_t(mine->totalBytes)),
                0);
    }
    DisplaySamplerFree(&sampler);
  }
}

TEST_F(DisplaySample, CopiesItLeavesToTheCompositor) {
  ImagePtr image = Tiled(IMG_RGB24, nullptr);
  DisplaySampler sampler;
  ASSERT_TRUE(DisplaySamplerInit(&sampler, image.get(), 100, 100));
  ImagePtr rgb(ImgCreate(IMG_RGB24, 100, 100, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ImagePtr grey(ImgCreate(IMG_GRAY8, 100, 100, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  CtxPtr smooth(CtxCreate());
  CtxSetResampleMode(smooth.get(), 2);
  // The call below fixes the rest: 20 rows from row 0 into 20 rows, so only the columns can be
  // scaled.
  struct Case {
    const char* what;
    const DrawContext* ctx;
    ImageHeader* dst;
    int32_t w, sx, sw;
  };
  // The numbers that matter here: 680 + 50 passes the image width of 700, 101 is one more than the
  // sampler's room of 100, and 400 source columns are four times that room.
  const Case cases[] = {
      {"another type", nullptr, grey.get(), 50, 0, 50},
      {"smoothed scaling", smooth.get(), rgb.get(), 50, 0, 100},
      {"beyond the source", nullptr, rgb.get(), 50, 680, 50},
      {"wider than its room", nullptr, rgb.get(), 101, 0, 50},
      {"more tiles than its room", nullptr, rgb.get(), 50, 0, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplaySampleCell(&sampler, c.ctx, c.dst, c.w, 20, image.get(), c.sx, 0, c.sw, 20),
              -1)
        << c.what;
  }
  // Smoothing does not apply when nothing is scaled.
  EXPECT_EQ(DisplaySampleCell(&sampler, smooth.get(), rgb.get(), 50, 20, image.get(), 0, 0, 50, 20),
            1);
  DisplaySamplerFree(&sampler);
}

TEST_F(DisplaySample, TablesNameThePixelsCopied) {
  ImagePtr image = Tiled(IMG_RGB24, nullptr);
  // Across tiles and into the corner stored as one colour, columns and rows repeated.
  const int32_t columns[] = {3, 3, 127, 128, 129, 300, 511, 512, 699};
  const int32_t rows[] = {0, 1, 99, 100, 100, 257, 519};
  // The tables are shifted so that subtracting the origin restores the source pixel: column 699 is
  // passed as 689, and 689 - (-10) is 699; row 519 is passed as 524, and 524 - 5 is 519.
  const int32_t ox = -10, oy = 5;  // source pixel (c - ox, r - oy)
  std::vector<int32_t> shifted(std::begin(columns), std::end(columns));
  for (int32_t& c : shifted) c += ox;
  std::vector<int32_t> raised(std::begin(rows), std::end(rows));
  for (int32_t& r : raised) r += oy;
  // Larger than the 9 x 7 block, which is placed at (2, 1), so the destination offset is tested
  // too.
  ImagePtr out(ImgCreate(IMG_RGB24, 12, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ASSERT_EQ(DisplaySampleTables(out.get(), 2, 1, 9, 7, image.get(), shifted.data(),
                                raised.data(), ox, oy),
            1);
  for (int32_t j = 0; j < 7; ++j)
    for (int32_t i = 0; i < 9; ++i) {
      uint8_t pixel[4];
      // Reads through the unshifted tables, which makes the expected pixel independent of ox and
      // oy.
      const ImgReadRequest read = {image.get(), columns[i], rows[j], 1, 1, pixel};
      ASSERT_TRUE(ImgReadRect(&read));
      ASSERT_EQ(std::memcmp(Px(out.get(), 2 + i, 1 + j), pixel, 3), 0) << i << ", " << j;
    }
  // Refused: a column that falls back, a row off the source, a block off the destination.
  const int32_t back[] = {5, 4}, off[] = {0, 520};
  // These calls pass origins of 0, so the entries are source coordinates as they stand.
  EXPECT_EQ(DisplaySampleTables(out.get(), 0, 0, 2, 1, image.get(), back, rows, 0, 0), -1);
  EXPECT_EQ(DisplaySampleTables(out.get(), 0, 0, 1, 2, image.get(), columns, off, 0, 0), -1);
  // Columns 5 to 13 do not fit a destination 12 wide.
  EXPECT_EQ(DisplaySampleTables(out.get(), 5, 0, 9, 1, image.get(), columns, rows, 0, 0), -1);
}

// The geometry of a width x height image drawn reduced over the destination.
BlitGeometry Reduced(DrawContext* ctx, int32_t width, int32_t height, const RECT& dest) {
  // The vertical scale is negative because image rows run upwards and device rows downwards. For
  // the same reason the top left device corner is paired with image row height - 1.
  CtxSetScale(ctx, dest.right - dest.left + 1, dest.bottom - dest.top + 1, width, -height);
  const POINT device = {dest.left, dest.top}, corner = {0, height - 1};
  CtxSetDeviceOrigin(nullptr, ctx, &device);
  CtxSetImageOrigin(nullptr, ctx, &corner);
  BlitGeometry g;
  const RectL all = {0, height - 1, width - 1, 0};
  // The setup reads the scale and origins from the context, so it has to come after they are set.
  ImgBlitSetup(ctx, &g, &all, 0, 0);
  return g;
}

// The screen's pixels of a reduced drawing are the image pixels the tables name, drawn one to
// one; where the transfer does not point sample there are no tables.
TEST_F(DisplaySample, AReducedDrawingShowsThePixelsOfItsTables) {
  ImagePtr image = Tiled(IMG_RGB24, nullptr);
  DisplayPtr display(ImgDisplayCreate());
  CtxPtr ctx(CtxCreate());
  // The widths are 233, 280 and 100 for 700 image columns: about a third, exactly 2.5 columns to a
  // pixel, and a seventh.
  for (const RECT& dest : {RECT{3, 2, 3 + 232, 2 + 172}, RECT{0, 0, 279, 207},
                           RECT{5, 9, 5 + 99, 9 + 70}}) {
    const BlitGeometry g = Reduced(ctx.get(), 700, 520, dest);
    BlitPlan plan;
    // Part of the drawing, not starting at a cell's edge.
    const int32_t x = dest.left + 7, y = dest.top + 5, w = 150, h = 90;
    ASSERT_TRUE(ImgBlitCompute(&plan, display.get(), &g, x, y, w, h, image.get(), nullptr));
    // The tables are sized by this rectangle and not by w and h: for the third destination the box
    // covers columns 12 to 161, though the drawing ends at column 104.
    const RectL& v = plan.visibleDeviceRect;
    std::vector<int32_t> columns(size_t(RectWidth(v))), rows(size_t(RectHeight(v)));
    ASSERT_TRUE(ImgDisplaySampleTables(display.get(), ctx.get(), &plan, image.get(),
                                       columns.data(), rows.data()));
    Canvas reduced(300, 300), sampled(300, 300);
    ASSERT_GT(ImgDisplayDrawMapped(display.get(), ctx.get(), reduced.dc, x, y, w, h, image.get(),
                                   &g, nullptr),
              0);
    ImagePtr points(ImgCreate(IMG_RGB24, RectWidth(v), RectHeight(v), 0, 0, IMG_STORE_STRIP,
                              nullptr, nullptr));
    ASSERT_EQ(DisplaySampleTables(points.get(), 0, 0, RectWidth(v), RectHeight(v), image.get(),
                                  columns.data(), rows.data(), 0, 0),
              1);
    // The smaller device row, v.bottom, is the RECT's top. The size equals that of points, so
    // nothing is scaled, and row 0 of points, taken from rows[0], lands on device row v.top.
    const RECT covered = {v.x0, v.bottom, v.x1, v.top};
    ASSERT_GT(ImgDisplayDraw(display.get(), sampled.dc, points.get(), &covered, nullptr), 0);
    for (int32_t py = v.bottom; py <= v.top; ++py)
      for (int32_t px = v.x0; px <= v.x1; ++px)
        ASSERT_EQ(GetPixel(reduced.dc, px, py), GetPixel(sampled.dc, px, py)) << px << ", " << py;
  }
  // No tables: a screen that dithers, a cell hook, smoothing, a view enlarged, a 1-bit image.
  const BlitGeometry g = Reduced(ctx.get(), 700, 520, RECT{0, 0, 232, 172});
  // Exactly twice the image's size. The call also rewrites the scale and origins of ctx, while g
  // keeps the geometry returned earlier.
  const BlitGeometry enlarged = Reduced(ctx.get(), 700, 520, RECT{0, 0, 1399, 1039});
  ImagePtr bits(ImgCreate(IMG_BITS1, 700, 520, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  DisplayPtr sixteen = DisplayOfDepth(16, 2);
  DisplayPtr hooked(ImgDisplayCreate());
  RecordedCells cells;
  cells.Attach(hooked.get());
  CtxPtr smooth(CtxCreate());
  CtxSetResampleMode(smooth.get(), CTX_RESAMPLE_SMOOTH);
  struct Case {
    const char* what;
    const DisplayContext* display;
    const DrawContext* ctx;
    const BlitGeometry* g;
    const ImageHeader* image;
  } cases[] = {
      {"16 bits", sixteen.get(), ctx.get(), &g, image.get()},
      {"cell hook", hooked.get(), ctx.get(), &g, image.get()},
      {"smooth", display.get(), smooth.get(), &g, image.get()},
      {"enlarged", display.get(), ctx.get(), &enlarged, image.get()},
      {"1 bit", display.get(), ctx.get(), &g, bits.get()},
  };
  for (const Case& c : cases) {
    BlitPlan plan;
    // The plan must succeed in each case, so that a false result below comes from the tables
    // alone.
    ASSERT_TRUE(ImgBlitCompute(&plan, c.display, c.g, 0, 0, 200, 150, c.image, nullptr));
    std::vector<int32_t> columns(size_t(RectWidth(plan.visibleDeviceRect)));
    std::vector<int32_t> rows(size_t(RectHeight(plan.visibleDeviceRect)));
    EXPECT_FALSE(ImgDisplaySampleTables(c.display, c.ctx, &plan, c.image, columns.data(),
                                        rows.data()))
        << c.what;
  }
}

}  // namespace
