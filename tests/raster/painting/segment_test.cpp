// One-pixel segments painted into images: the pixel sets with their skips on both paths, clipping
// by the image and its clip rect, the items of the general path and the opacity.
#include "raster/painting/segment.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "raster/kernels/paint_tables.h"
#include "raster/painting/segment_pixels.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;  // (x, y)

// A pixel counts as painted when its first byte is not zero, so the tests start from images of
// zeros and use colours that leave a non-zero byte.
Pixels Painted(const ImageHeader* image) {
  Pixels out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      if (*Px(image, x, y)) out.insert({x, y});
    }
  }
  return out;
}

// Both ends are included, and an xa beyond xb gives an empty set.
Pixels Columns(int32_t y, int32_t xa, int32_t xb) {
  Pixels out;
  for (int32_t x = xa; x <= xb; ++x) out.insert({x, y});
  return out;
}

// The pixels of the segment that lie in the rect.
Pixels Expected(POINT p, POINT q, int32_t sp, int32_t sq, const RectL& within) {
  // Works out the pixels of the whole segment row by row and only then cuts them to the rect, so
  // the answer never depends on how the painter clips.
  SegmentPixels seg;
  Pixels out;
  if (!SegPixelsInit(&seg, &p, &q, sp, sq)) return out;
  // RectL is inclusive on all four sides and bottom is the smaller y, so the rows run upwards from
  // bottom to top.
  for (int32_t y = within.bottom; y <= within.top; ++y) {
    int32_t xa, xb;
    if (!SegPixelsRow(&seg, y, &xa, &xb)) continue;
    // The run is clamped at both ends; one that lies wholly beside the rect ends with its start
    // past its stop and adds nothing.
    for (int32_t x = std::max(xa, within.x0); x <= std::min(xb, within.x1); ++x) {
      out.insert({x, y});
    }
  }
  return out;
}

class Segment : public PaintTest {};

// sp and sq are the numbers of pixels left out at the p end and at the q end.
struct SegmentCase {
  POINT p, q;
  int32_t sp, sq;
  Pixels expected;
};

TEST_F(Segment, PaintsTheRunSlicesWithTheirSkips) {
  // The eleven columns from 0 to 10 spread over four rows as runs of 2, 3, 4 and 2 pixels. The
  // same set must come out when the ends are exchanged.
  const Pixels slices = [] {
    Pixels s = Columns(0, 0, 1);
    for (const auto& part : {Columns(1, 2, 4), Columns(2, 5, 8), Columns(3, 9, 10)}) {
      s.insert(part.begin(), part.end());
    }
    return s;
  }();
  const SegmentCase cases[] = {
      {{0, 0}, {10, 0}, 0, 1, Columns(0, 0, 9)},
      {{0, 0}, {10, 0}, 1, 1, Columns(0, 1, 9)},
      {{0, 0}, {0, 0}, 0, 0, Columns(0, 0, 0)},
      {{0, 0}, {0, 0}, 1, 0, {}},
      {{0, 0}, {10, 3}, 0, 0, slices},
      {{10, 3}, {0, 0}, 0, 0, slices},
  };
  const ColorRec white = Gray(255);
  for (const auto& c : cases) {
    // Once straight into the tiles, once through the walker (an entirely set record).
    for (bool general : {false, true}) {
      // The segments reach column 10 while the tiles are 8 wide, so the longer ones cross a tile
      // edge.
      auto grid = Grid(IMG_GRAY8, 24, 12, 8, 4);
      ImageHeader* image = grid->image();
      RecordPtr all(MaskRecCreate(24, 12));
      if (general) ImgSetTransparency(image, all.get());
      // The result is 1 even when the skips leave no pixel, as with the single point whose start
      // skip is 1.
      EXPECT_EQ(ImgDrawSegment(ctx_, image, &c.p, &c.q, c.sp, c.sq, &white), 1);
      EXPECT_EQ(Painted(image), c.expected)
          << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y << " general " << general;
      // The record is declared after the grid and so is destroyed first; taking it off here means
      // the image has none attached by then.
      ImgSetTransparency(image, nullptr);
    }
  }
}

TEST_F(Segment, BothPathsPaintTheSamePixels) {
  std::mt19937 rng(3);
  // Halving y gives rows -3 to 15 against columns -6 to 30, so segments stick out of the 24 by 12
  // image on every side, and some are shorter than their skips.
  std::uniform_int_distribution<int32_t> coord(-6, 30), skip(0, 3);
  const ColorRec white = Gray(255);
  for (int i = 0; i < 400; ++i) {
    const POINT p = {coord(rng), coord(rng) / 2}, q = {coord(rng), coord(rng) / 2};
    const int32_t sp = skip(rng), sq = skip(rng);
    auto plain = Grid(IMG_GRAY8, 24, 12, 8, 4);
    auto recorded = Grid(IMG_GRAY8, 24, 12, 8, 4);
    RecordPtr all(MaskRecCreate(24, 12));
    ImgSetTransparency(recorded->image(), all.get());
    ASSERT_EQ(ImgDrawSegment(ctx_, plain->image(), &p, &q, sp, sq, &white), 1);
    ASSERT_EQ(ImgDrawSegment(ctx_, recorded->image(), &p, &q, sp, sq, &white), 1);
    // The fields stand in the order x0, top, x1, bottom, so this is the whole image: columns 0 to
    // 23 and rows 0 to 11.
    const Pixels expected = Expected(p, q, sp, sq, {0, 11, 23, 0});
    EXPECT_EQ(Painted(plain->image()), expected)
        << p.x << "," << p.y << " " << q.x << "," << q.y << " " << sp << "," << sq;
    EXPECT_EQ(Painted(recorded->image()), expected);
    ImgSetTransparency(recorded->image(), nullptr);
  }
}

TEST_F(Segment, StaysInsideTheImageAndItsClip) {
  const ColorRec white = Gray(255);
  {
    auto grid = Grid(IMG_GRAY8, 10, 5, 4, 2);
    // Both ends lie outside the ten columns, so the row must be filled from edge to edge.
    const POINT p = {-5, 2}, q = {20, 2};
    EXPECT_EQ(ImgDrawSegment(ctx_, grid->image(), &p, &q, 0, 0, &white), 1);
    EXPECT_EQ(Painted(grid->image()), Columns(2, 0, 9));
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coord(-4, 28);
  // Columns 5 to 17 and rows 3 to 9, both ends included. None of these limits falls on a tile
  // edge, so tiles are cut through their middle.
  const RectL clip = {5, 9, 17, 3};
  for (int i = 0; i < 200; ++i) {
    const POINT p = {coord(rng), coord(rng) / 2}, q = {coord(rng), coord(rng) / 2};
    auto grid = Grid(IMG_GRAY8, 24, 12, 8, 4);
    ImgSetClipRect(nullptr, grid->image(), &clip);
    ASSERT_EQ(ImgDrawSegment(ctx_, grid->image(), &p, &q, 0, 0, &white), 1);
    // The expected runs come from the unclipped ends. A painter that moved an end to the clip edge
    // and walked the shorter segment from there could place the run breaks differently and fail
    // here.
    EXPECT_EQ(Painted(grid->image()), Expected(p, q, 0, 0, clip));
  }
  // A segment that misses the image paints nothing and succeeds.
  auto grid = Grid(IMG_GRAY8, 10, 5, 4, 2);
  // The rows of this segment overlap those of the image, but every column is negative, so it takes
  // more than a test of the rows to reject it.
  const POINT far0 = {-50, -3}, far1 = {-2, 40};
  EXPECT_EQ(ImgDrawSegment(ctx_, grid->image(), &far0, &far1, 0, 0, &white), 1);
  EXPECT_TRUE(Painted(grid->image()).empty());
}

TEST_F(Segment, HonoursTheMaskImageAndTheOpacity) {
  auto grid = Grid(IMG_GRAY8, 16, 4, 8, 2);
  ImageHeader* image = grid->image();
  auto maskGrid = Grid(IMG_MASK8, 16, 4, 8, 2);
  // Only row 1 of the mask is written, the row the segment runs along: columns 0 to 3 block the
  // paint, 4 to 7 let it through and 8 to 15 let about half through.
  for (int32_t x = 0; x < 16; ++x) *Px(maskGrid->image(), x, 1) = x < 4 ? 0 : x < 8 ? 255 : 128;
  ImgSetMask(nullptr, nullptr, image, maskGrid->image(), nullptr);
  CtxSetOpacity(ctx_, 128);
  const ColorRec white = Gray(200);
  const POINT p = {0, 1}, q = {15, 1};
  EXPECT_EQ(ImgDrawSegment(ctx_, image, &p, &q, 0, 0, &white), 1);

  // What the kernels give for one pixel of 0 at opacity 128, alone and under a byte of 128.
  const PaintKernel* row = ImgPaintTable(IMG_GRAY8, 8, 0);
  PaintArgs args = {nullptr, 0, white};
  // Both destinations start at 0, as the image's pixels do. Taking the expected bytes from the
  // kernels keeps their rounding out of this test, which checks only that the right coverage
  // reaches them.
  uint8_t alone = 0, under = 0;
  const uint8_t byte = 128;
  const KernelCoverage constant = {nullptr, nullptr, 128}, both = {&byte, nullptr, 128};
  row[COV_CONST](&args, 1, &alone, &constant);
  row[COV_ROW_CONST](&args, 1, &under, &both);
  // A mask byte of 255 must give the same result as having no mask, hence the constant-only value
  // for columns 4 to 7.
  for (int32_t x = 0; x < 16; ++x) {
    EXPECT_EQ(*Px(image, x, 1), x < 4 ? 0 : x < 8 ? alone : under) << x;
  }
  ImgSetMask(nullptr, nullptr, image, nullptr, nullptr);
}

TEST_F(Segment, SlopedSegmentsLeaveTheCurrentPointBeyondTheirEnd) {
  auto grid = Grid(IMG_GRAY8, 24, 12, 8, 4);
  const ColorRec white = Gray(255);
  const POINT p = {0, 0}, q = {10, 3};
  // The last run covers columns 9 and 10 of row 3; the end skip of 1 removes column 10.
  ASSERT_EQ(ImgDrawSegment(ctx_, grid->image(), &p, &q, 0, 1, &white), 1);
  EXPECT_EQ(ctx_->currentPoint.x, 10);  // one beyond the trimmed end (9, 3)
  EXPECT_EQ(ctx_->currentPoint.y, 3);
  // A value that is no point of the next segment, so that an untouched current point can be told
  // from a written one.
  ctx_->currentPoint = {-7, -7};
  const POINT level = {20, 0};
  ASSERT_EQ(ImgDrawSegment(ctx_, grid->image(), &p, &level, 0, 0, &white), 1);
  EXPECT_EQ(ctx_->currentPoint.x, -7);  // level segments leave it
}

TEST_F(Segment, RefusesAMissingImageOrColour) {
  auto grid = Grid(IMG_GRAY8, 4, 4, 4, 4);
  const ColorRec white = Gray(255);
  const POINT p = {0, 0}, q = {3, 3};
  // A missing argument gives 0, while a segment with nothing to paint gives 1.
  EXPECT_EQ(ImgDrawSegment(ctx_, nullptr, &p, &q, 0, 0, &white), 0);
  EXPECT_EQ(ImgDrawSegment(ctx_, grid->image(), &p, &q, 0, 0, nullptr), 0);
}

// The painter has no kernels for paletted images of 1 or 4 bits: both paths leave them alone
// and are done, as the compositor and the region paints are.
TEST_F(Segment, LeavesPalettedImagesOfOneAndFourBitsAlone) {
  PalettePtr palette(PalCreate(PAL_STD16, 16));
  const ColorRec white = Gray(255);
  for (int32_t bits : {1, 4}) {
    ImagePtr image(ImgCreatePaletted(palette.get(), 16, 8, bits, 1, 0, 0, IMG_STORE_STRIP,
                                     nullptr, nullptr));
    ASSERT_TRUE(image) << bits;
    // One segment lies within the 16 by 8 image, the other crosses its left and right edges.
    const POINT inside[2] = {{1, 1}, {12, 5}}, across[2] = {{-3, 2}, {20, 2}};
    // Here 1 means only that nothing was refused: no pixel has changed.
    EXPECT_EQ(ImgDrawSegment(ctx_, image.get(), &inside[0], &inside[1], 0, 0, &white), 1) << bits;
    EXPECT_EQ(ImgDrawSegment(ctx_, image.get(), &across[0], &across[1], 0, 0, &white), 1) << bits;
    EXPECT_TRUE(Painted(image.get()).empty()) << bits;
  }
}

}  // namespace
}  // namespace painting_test
