// Zoomed drawing: cell sizes and steps by zoom, boxes snapped to whole cells, the order and
// coverage of the cells a transfer sends, the border around the image and empty rects.
#include <gtest/gtest.h>

#include <vector>

#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_draw.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/raster/screen/screen_test_util.h"

namespace {

// Checks zoomed drawing on two levels: the numbers of a geometry, and what a draw call sends or
// leaves on a canvas. GeometryOf builds the geometry from an image size and a destination, and the
// drawing tests compare the recorded bands with it. Device rows count downwards and image rows
// upwards, so the image step in y is negative and the first band sent holds the highest image
// rows. RecordedCells has to be attached to the display before the draw call whose bands it
// collects.
constexpr COLORREF kBack = RGB(255, 0, 255);

// The geometry ImgDisplayDrawCtx makes for a width x height image drawn over a destination.
BlitGeometry GeometryOf(int32_t width, int32_t height, const RECT& dest) {
  CtxPtr ctx(CtxCreate());
  // RECT corners are taken as inclusive here, hence the + 1: 0..199 is 200 pixels wide. The
  // negative height turns the image's upward rows to the device's downward ones.
  CtxSetScale(ctx.get(), dest.right - dest.left + 1, dest.bottom - dest.top + 1, width, -height);
  // The two origins name the same point: the top left of the destination shows the image's highest
  // row, height - 1.
  const POINT device = {dest.left, dest.top}, image = {0, height - 1};
  CtxSetDeviceOrigin(nullptr, ctx.get(), &device);
  CtxSetImageOrigin(nullptr, ctx.get(), &image);
  BlitGeometry g;
  const RectL all = {0, height - 1, width - 1, 0};
  ImgBlitSetup(ctx.get(), &g, &all, 0, 0);
  return g;
}

ImagePtr Gradient(int32_t width, int32_t height) {
  return TestImage(IMG_RGB24, width, height, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
  });
}

TEST(BlitPlan, CellsAndStepsByZoom) {
  struct Case {
    const char* what;
    int32_t width, height;  // image
    RECT dest;
    int32_t oneToOne;
    int32_t steps[4];  // device x, device y, image x, image y
    int32_t cell[4];   // device width, height, image width, height
  };
  // A cell is a whole number of steps on both sides. With x stretched by 3, 26 steps give 78
  // device and 26 image pixels, while 27 steps would give 81, past the 80 of the other cells. At
  // 1/3 the sides swap roles: 26 device pixels stand for 78 image pixels.
  const Case cases[] = {
      {"100 x 100 at 100 %", 100, 100, {0, 0, 99, 99}, 1, {1, 1, 1, -1}, {1, 1, 1, 1}},
      {"zoom 2: m 16383, s 127, factor 80 / 2", 100, 100, {0, 0, 199, 199}, 0, {2, 2, 1, -1},
       {80, 80, 40, 40}},
      {"x stretched by 3, y kept", 100, 100, {0, 0, 299, 99}, 0, {3, 1, 1, -1}, {78, 80, 26, 80}},
      {"zoom 1/3", 300, 300, {0, 0, 99, 99}, 0, {1, 1, 3, -3}, {26, 26, 78, 78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BlitGeometry g = GeometryOf(c.width, c.height, c.dest);
    EXPECT_EQ(g.oneToOne, c.oneToOne);
    EXPECT_EQ(g.deviceStepX, c.steps[0]);
    EXPECT_EQ(g.deviceStepY, c.steps[1]);
    EXPECT_EQ(g.imageStepX, c.steps[2]);
    EXPECT_EQ(g.imageStepY, c.steps[3]);
    EXPECT_EQ(g.deviceCellWidth, c.cell[0]);
    EXPECT_EQ(g.deviceCellHeight, c.cell[1]);
    EXPECT_EQ(g.imageCellWidth, c.cell[2]);
    EXPECT_EQ(g.imageCellHeight, c.cell[3]);
  }
  // Priority to one axis: long cells along it.
  CtxPtr ctx(CtxCreate());
  CtxSetScale(ctx.get(), 2, 2, 1, -1);
  BlitGeometry g = {};
  BlitFromContext(&g, ctx.get(), 1, 0);
  // The division drops the half, and 40 steps of 2 device pixels make 80.
  EXPECT_EQ(g.deviceCellWidth, 80);  // k = (2 + 79) / 2 = 40
  // 409.575 is cut to 409.
  EXPECT_EQ(g.imageCellHeight, 409);  // m / k = 16383 / 40
}

TEST(BlitPlan, BoxesSnapToWholeCellsFromTheDeviceOrigin) {
  // Only the fields that snapping needs are filled in. With cells of 4 from origin (3, 5), the
  // boundaries lie at x = -1, 3, 7, 11 and y = 1, 5, 9, 13.
  BlitGeometry four = {};
  four.deviceCellWidth = four.deviceCellHeight = 4;
  four.imageCellWidth = four.imageCellHeight = 1;
  four.deviceOriginX = 3, four.deviceOriginY = 5;
  const BlitGeometry zoom2 = GeometryOf(100, 100, {0, 0, 199, 199});
  const BlitGeometry zoom4 = GeometryOf(100, 100, {3, 5, 402, 404});
  ASSERT_EQ(zoom4.deviceCellWidth, 80) << "20 image pixels a cell at zoom 4";
  struct Case {
    const char* what;
    const BlitGeometry* g;
    int32_t box[4];
    int32_t snapped[4];
  };
  // Column 10 lies in cell 7..10 and row 11 in cell 9..12, which gives the first result. Left of
  // the origin the start must round down: column 1 belongs to cell -1..2, while a division that
  // cuts towards zero would give 3. Columns 6 and 7 fall in different cells, so a box only 2 wide
  // grows to 8.
  const Case cases[] = {
      {"1 x 1 in a 4 x 4 cell", &four, {10, 11, 1, 1}, {7, 9, 4, 4}},
      {"1 x 1 at zoom 4", &zoom4, {90, 91, 1, 1}, {83, 85, 80, 80}},
      {"left of the origin", &four, {1, 2, 1, 1}, {-1, 1, 4, 4}},
      {"across two cells", &four, {6, 8, 2, 2}, {3, 5, 8, 8}},
      {"half a cell before a boundary", &zoom2, {40, 40, 40, 40}, {0, 0, 80, 80}},
      {"half a cell across it", &zoom2, {40, 40, 80, 1}, {0, 0, 160, 80}},
  };
  for (const Case& c : cases) {
    // Snapping changes the box in place, so it works on copies of the table's values.
    int32_t x = c.box[0], y = c.box[1], w = c.box[2], h = c.box[3];
    ImgBlitSnapRect(c.g, &x, &y, &w, &h);
    EXPECT_EQ(x, c.snapped[0]) << c.what;
    EXPECT_EQ(y, c.snapped[1]) << c.what;
    EXPECT_EQ(w, c.snapped[2]) << c.what;
    EXPECT_EQ(h, c.snapped[3]) << c.what;
  }
  // At most a maximum, never below one cell.
  int32_t x = 10, y = 11, w = 30, h = 3;
  ImgBlitSnapRectMin(&four, &x, &y, &w, &h, 10, 2);
  // Columns 10..39 would widen to 7..42, 36 pixels. The maximum of 10 leaves room for two whole
  // cells of 4.
  EXPECT_EQ(w, 8);
  // The maximum of 2 is less than a cell, and the height still stays at one whole cell.
  EXPECT_EQ(h, 4);
}

// How often each pixel of a rect was sent; a pixel outside it counts against `outside`.
class Coverage {
 public:
  Coverage(int32_t x0, int32_t y0, int32_t width, int32_t height)
      : x0_(x0), y0_(y0), width_(width), height_(height), counts_(size_t(width) * height) {}
  void Add(int32_t x, int32_t y, int32_t width, int32_t height) {
    for (int32_t j = y; j < y + height; ++j) {
      for (int32_t i = x; i < x + width; ++i) {
        // Pixels outside are only tallied, because their index would not belong to them in
        // counts_.
        if (i < x0_ || j < y0_ || i >= x0_ + width_ || j >= y0_ + height_) {
          ++outside;
        } else {
          ++counts_[size_t(j - y0_) * width_ + (i - x0_)];
        }
      }
    }
  }
  // Every pixel once.
  bool Once() const {
    // A count of 0 is a gap and a count of 2 an overlap; both fail, as does a single pixel sent
    // outside the rect.
    for (int c : counts_)
      if (c != 1) return false;
    return outside == 0;
  }
  int64_t outside = 0;

 private:
  int32_t x0_, y0_, width_, height_;
  std::vector<int> counts_;
};

// The cells of a recorded transfer cover the visible rect once each, row after row from the
// top, each row left to right, and the image rect likewise.
void ExpectCellsInOrder(const RecordedCells& cells, const RectL& device, const RectL& image) {
  // A failed ASSERT leaves this helper only, not the test that called it.
  ASSERT_FALSE(cells.bands.empty());
  // The field bottom is the lowest y in both rects: the top row on the device, but the bottom row
  // of the image.
  Coverage sentDevice(device.x0, device.bottom, RectWidth(device), RectHeight(device));
  Coverage sentImage(image.x0, image.bottom, RectWidth(image), RectHeight(image));
  const BlitBand* previous = nullptr;
  for (const BlitBand& b : cells.bands) {
    sentDevice.Add(b.deviceX, b.deviceY, b.deviceWidth, b.deviceHeight);
    sentImage.Add(b.imageX, b.imageY, b.imageWidth, b.imageHeight);
    if (!previous) {
      EXPECT_EQ(b.deviceX, device.x0);
      EXPECT_EQ(b.deviceY, device.bottom) << "the top first";
    } else if (b.deviceY == previous->deviceY) {
      EXPECT_EQ(b.deviceX, previous->deviceX + previous->deviceWidth) << "left to right";
      EXPECT_EQ(b.imageX, previous->imageX + previous->imageWidth);
    } else {
      EXPECT_EQ(b.deviceY, previous->deviceY + previous->deviceHeight) << "the next row down";
      // Image rows run the other way: of 300 rows in bands of 53, the first band holds 247..299
      // and the next 194..246, so 194 + 53 meets the 247 before it.
      EXPECT_EQ(b.imageY + b.imageHeight, previous->imageY);
      EXPECT_EQ(b.deviceX, device.x0);
    }
    previous = &b;
  }
  EXPECT_TRUE(sentDevice.Once()) << "device pixels";
  EXPECT_TRUE(sentImage.Once()) << "image pixels";
}

TEST(BlitPlan, EveryVisiblePixelIsSentOnceInOrder) {
  DisplayPtr display(ImgDisplayCreate());
  ASSERT_TRUE(display);
  struct Case {
    const char* what;
    int32_t width, height;
    RECT dest;
    int32_t bands;  // cells sent, 0 to leave uncounted
  };
  // At 100 % a row of 400 pixels takes 1200 bytes, so 53 rows fit into 64000 bytes and 300 rows
  // need 6 bands. At zoom 2 the 600 x 400 destination is cut into cells of 80, giving 8 columns,
  // the last one half full, and 5 rows.
  const Case cases[] = {
      {"100 x 100 at 100 %: one band", 100, 100, {0, 0, 99, 99}, 1},
      {"400 x 300 at 100 %: bands of 53 rows", 400, 300, {0, 0, 399, 299}, 6},
      {"zoom 2 with every strip and band", 300, 200, {5, 7, 604, 406}, 8 * 5},
      {"zoom 1/3", 300, 200, {2, 3, 101, 68}, 0},
      {"x by 3", 50, 40, {0, 0, 149, 39}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePtr image = Gradient(c.width, c.height);
    RecordedCells cells;
    cells.Attach(display.get());
    // Larger than the biggest destination, which ends at (604, 406), so the canvas edge cuts
    // nothing off.
    Canvas canvas(700, 500);
    ASSERT_EQ(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &c.dest, nullptr), 1);
    const BlitGeometry g = GeometryOf(c.width, c.height, c.dest);
    RectL image1 = {0, c.height - 1, c.width - 1, 0};
    // The image pixels the device rect shows (a reduced image leaves some out).
    int32_t shownWidth, shownHeight;
    BlitSizeToImage(&shownWidth, &shownHeight, &g, RectWidth(g.deviceRect),
                    RectHeight(g.deviceRect));
    image1.x1 = shownWidth - 1;
    // Bands start from the highest image row, so rows that are left out are missing at the low
    // end.
    image1.bottom = c.height - shownHeight;
    ExpectCellsInOrder(cells, g.deviceRect, image1);
    if (c.bands) {
      EXPECT_EQ(int(cells.bands.size()), c.bands);
    }
    if (g.oneToOne) {
      for (const BlitBand& b : cells.bands) {
        EXPECT_EQ(b.deviceWidth, c.width) << "whole-width bands";
        // Three bytes a pixel: 400 x 53 x 3 is 63600, and one more row would make 64800.
        EXPECT_LE(b.imageWidth * b.imageHeight * 3, 64000);
      }
    }
  }
}

TEST(BlitPlan, TheBoxDrawnIsWidenedToWholeCells) {
  DisplayPtr display(ImgDisplayCreate());
  ImagePtr image = Gradient(100, 100);
  const BlitGeometry g = GeometryOf(100, 100, {0, 0, 199, 199});
  RecordedCells cells;
  cells.Attach(display.get());
  Canvas canvas(200, 200);
  // The box covers columns and rows 40..79 only, but at zoom 2 that lies inside the first 80 x 80
  // cell, which is sent whole.
  ASSERT_EQ(ImgDisplayDrawMapped(display.get(), nullptr, canvas.dc, 40, 40, 40, 40, image.get(),
                                 &g, nullptr),
            1);
  ASSERT_EQ(cells.bands.size(), 1u);
  const BlitBand& b = cells.bands[0];
  EXPECT_EQ(b.deviceX, 0);
  EXPECT_EQ(b.deviceY, 0);
  EXPECT_EQ(b.deviceWidth, 80);
  EXPECT_EQ(b.imageWidth, 40);
  EXPECT_EQ(b.imageY, 60) << "image rows 60..99 from the top";
}

TEST(BlitPlan, BorderOnlyWhereTheImageIsNot) {
  DisplayPtr display(ImgDisplayCreate());
  // The same colour as kBack, set before drawing because the border is filled with it.
  const ColorRec back = ClrPlain(CLR_RGB, 255, 0, 255, 0);
  ImgDisplaySetBackColor(display.get(), &back);
  // 24-bit pixels store blue first, so these bytes are read back as RGB(30, 20, 10).
  ImagePtr image = TestImage(IMG_RGB24, 20, 10, [](int32_t, int32_t, uint8_t* p) {
    p[0] = 10, p[1] = 20, p[2] = 30;
  });
  struct Case {
    const char* what;
    RECT dest;
    RectL source;
    RECT covered;  // inclusive; left > right for none
  };
  // In the second case source and destination are both 40 x 20, so nothing is scaled. Image column
  // 0 is 10 right of the source's edge at -10, and the top image row 9 is 5 below its top at 14,
  // which puts the image at (10, 5). In the third, columns 30..49 lie past the image's 20.
  const Case cases[] = {
      {"the image fills the destination", {2, 3, 41, 22}, {0, 9, 19, 0}, {2, 3, 41, 22}},
      {"a source larger than the image", {0, 0, 39, 19}, {-10, 14, 29, -5}, {10, 5, 29, 14}},
      {"nothing of the image", {0, 0, 39, 19}, {30, 9, 49, 0}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The canvas is larger than each destination and starts in a third colour, so drawing outside
    // the destination would show.
    Canvas canvas(44, 24, 32, RGB(1, 2, 3));
    ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &c.dest, &c.source), 0);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 44; ++x) {
        const bool inDest = x >= c.dest.left && x <= c.dest.right && y >= c.dest.top &&
                            y <= c.dest.bottom;
        const bool inImage = x >= c.covered.left && x <= c.covered.right && y >= c.covered.top &&
                             y <= c.covered.bottom;
        const COLORREF want = !inDest ? RGB(1, 2, 3) : inImage ? RGB(30, 20, 10) : kBack;
        ASSERT_EQ(GetPixel(canvas.dc, x, y), want) << x << ", " << y;
      }
    }
  }
}

TEST(BlitPlan, EmptyRectsDrawNothing) {
  DisplayPtr display(ImgDisplayCreate());
  ImagePtr image = Gradient(10, 10);
  Canvas canvas(20, 20, 32, RGB(1, 2, 3));
  // The right edge is one less than the left, so the width is 4 - 5 + 1 = 0.
  const RECT empty = {5, 5, 4, 14}, dest = {0, 0, 19, 19};
  const RectL none = {3, 2, 2, 0};
  // An empty destination or source counts as success, not as an error, and the canvas keeps its
  // colour.
  EXPECT_EQ(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &empty, nullptr), 1);
  EXPECT_EQ(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, &none), 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(canvas.dc, x, y), RGB(1, 2, 3));
}

}  // namespace
