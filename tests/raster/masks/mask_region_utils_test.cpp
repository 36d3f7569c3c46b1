// The mask operations built on region growing and the shapers: edge bands, filled holes, box
// fills and thresholds with their coverage runs, masks and records grown from a point or made
// from any image.
#include "raster/masks/mask_region_utils.h"

#include <gtest/gtest.h>

#include "raster/cache/image_fill.h"
#include "raster/masks/bit_morph.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/mask_profile.h"
#include "raster/painting/mask_stamp.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;
using grow_test::GrayTolerance;
using grow_test::ImageOf;
using grow_test::Pixels;
using grow_test::Ptr;

// Runs each operation on small synthetic masks and checks the levels against a formula, or against
// the same result built from lower-level calls. Tests that also follow the coverage runs refresh
// them before the operation, because the shared check fails on a mask without runs and then
// compares their bounds with a scan of the levels. Failure is forced with a memory ceiling or null
// arguments, and selections pass between 1-bit images, masks and records.
class MaskRegionUtilsTest : public TiledMaskTest {};

// The bounds of the non-zero levels by a scan ({0, 0, -1, 0} for none).
RectL ScanBounds(int32_t w, int32_t h, const Levels8& levels) {
  // The fields are x0, top, x1, bottom, so an x1 of -1 below x0 marks the empty rect. Thresholds
  // above every level in the mask end here.
  RectL r = {0, 0, -1, 0};
  bool any = false;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (!levels[size_t(y) * w + x]) continue;
      // The first hit replaces the empty rect outright. Widening it instead would hold x0 and
      // bottom at 0: a lone pixel at (5, 3) must give 5, 3, 5, 3.
      if (!any) r = {x, y, x, y};
      any = true;
      r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x);
      r.bottom = std::min(r.bottom, y), r.top = std::max(r.top, y);
    }
  }
  return r;
}

// Compares only the bounding boxes, not the single runs inside them. The null check returns from
// this helper alone, so the calling test carries on after it.
void ExpectRunsFollowLevels(ImageHeader* mask) {
  ASSERT_NE(mask->coverage, nullptr);
  RectL fromRuns;
  CovBounds(&fromRuns, mask->coverage);
  const RectL scanned = ScanBounds(mask->width, mask->height, Levels(mask));
  EXPECT_TRUE(RectEqual(&fromRuns, &scanned))
      << fromRuns.x0 << "," << fromRuns.bottom << " " << fromRuns.x1 << "," << fromRuns.top;
}

// A record of the square [lo, hi) in a size x size image.
RecordPtr Square(int32_t size, int32_t lo, int32_t hi) {
  ImagePtr bits = ImageOf(IMG_BITS1, size, size, {});
  for (int32_t y = lo; y < hi; ++y) {
    for (int32_t x = lo; x < hi; ++x) SetBit(bits.get(), x, y, true);
  }
  return RecordPtr(MaskRecFromBitImage(bits.get()));
}

TEST_F(MaskRegionUtilsTest, FillHolesClosesRingsButNotOpenings) {
  const int32_t n = 40;
  // A ring of radius 6..12 around (20, 20), and a notched ring whose hole reaches the border
  // through a channel; soft pixels of 100 stand at the ring's inner edge.
  Levels8 ring(size_t(n) * n, 0), open(size_t(n) * n, 0);
  for (int32_t y = 0; y < n; ++y) {
    for (int32_t x = 0; x < n; ++x) {
      const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
      // On row 20, x = 26 has d2 = 36 and gets 100, x = 27 has 49 and gets 255, and x = 25 has 25
      // and stays 0.
      const uint8_t v = d2 <= 144 && d2 > 36 ? 255 : d2 <= 36 && d2 > 30 ? 100 : 0;
      ring[size_t(y) * n + x] = v;
      open[size_t(y) * n + x] = (y >= 18 && y <= 22 && x >= 20) ? 0 : v;
    }
  }
  for (const bool notched : {false, true}) {
    ImagePtr mask = MaskOf(n, n, notched ? open : ring);
    ImgRefreshCoverage(mask.get(), nullptr);
    // The soft 100s lie below the threshold of 128, so they count as part of the hole and not of
    // the ring.
    ASSERT_EQ(ImgMaskFillHoles(nullptr, mask.get(), 128), 1);
    const Levels8 got = Levels(mask.get());
    for (int32_t y = 0; y < n; ++y) {
      for (int32_t x = 0; x < n; ++x) {
        const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
        const bool channel = y >= 18 && y <= 22 && x >= 20;
        const bool inRing = d2 <= 144 && d2 > 36;
        // The result holds only 0 and 255. Pixel (14, 20), soft at d2 = 36, becomes 255 with the
        // hole in the closed ring, but 0 in the notched one, where nothing is filled.
        const int expected = notched ? (inRing && !channel ? 255 : 0) : (d2 <= 144 ? 255 : 0);
        ASSERT_EQ(got[size_t(y) * n + x], expected) << notched << " at " << x << "," << y;
      }
    }
    ExpectRunsFollowLevels(mask.get());
  }
}

TEST_F(MaskRegionUtilsTest, BorderIsTheGrownSoftenedEdgeRing) {
  const int32_t n = 30;
  RecordPtr square = Square(n, 10, 20);
  for (const int32_t width : {1, 2, 3}) {
    // The same steps by hand: the outline of the selection (widened once for an even width),
    // stamped, then grown by the odd width with the flat profile.
    ImagePtr sel(ImgFromMaskRec1(square.get()));
    ImagePtr ring = ImageOf(IMG_BITS1, n, n, {}, IMG_STORE_TILES);
    ASSERT_EQ(ImgBitMorph(sel.get(), ring.get(), nullptr, 0, 0, BIT_MORPH_OUTLINE), 1);
    if (width == 2) {
      ASSERT_EQ(ImgBitMorphMerge(ring.get(), sel.get()), 1);
    }
    // The record is taken from ring, so for width 2 the merge must leave the widened outline
    // there; sel is not read again.
    RecordPtr ringRec(MaskRecFromBitImage(ring.get()));
    ImagePtr expected = Mask(n, n);
    ASSERT_EQ(ImgStampMaskRec(expected.get(), ringRec.get(), 0, 0, n, n, 255, 1), 1);
    ASSERT_EQ(ImgFeatherMask(nullptr, expected.get(), width == 2 ? 1 : width, MASK_FEATHER_GROW,
                             MASK_PROFILE_FLAT, 0, nullptr),
              1);

    // Starting from 77 everywhere shows that the border replaces the old levels: the corner and
    // the centre must come out 0, not 77.
    ImagePtr mask = MaskOf(n, n, Levels8(size_t(n) * n, 77));
    ImgRefreshCoverage(mask.get(), nullptr);
    ASSERT_EQ(ImgMaskBorder(nullptr, mask.get(), square.get(), width, MASK_PROFILE_FLAT), 1);
    const Levels8 got = Levels(mask.get());
    EXPECT_EQ(got, Levels(expected.get())) << width;
    // Deep inside and far outside stay clear; the ring itself is selected.
    EXPECT_EQ(got[size_t(15) * n + 15], 0);
    EXPECT_EQ(got[0], 0);
    // The square's last column is 19, so column 20 is the first outside it. An outline there,
    // grown by 3 and softened one pixel further, reaches in to column 16, which still leaves the
    // centre at 15 clear.
    EXPECT_GT(got[size_t(15) * n + 20], 128) << width;
    ExpectRunsFollowLevels(mask.get());
  }
  ImagePtr mask = Mask(n, n);
  EXPECT_EQ(ImgMaskBorder(nullptr, mask.get(), square.get(), 0, MASK_PROFILE_FLAT), 1);
  EXPECT_EQ(ImgMaskBorder(nullptr, mask.get(), nullptr, 1, MASK_PROFILE_FLAT), 0);
}

TEST_F(MaskRegionUtilsTest, BorderKeepsItsRunsWhenAStepFails) {
  const int32_t n = 300;
  RecordPtr square = Square(n, 100, 200);
  int failures = 0;
  // 33 ceilings, from 0 to 1 MiB in steps of 32 KiB, let the call get further before memory runs
  // out. Width 2 is used because it takes the extra widening step.
  for (uint64_t extra = 0; extra <= (1u << 20); extra += 32 << 10) {
    ImagePtr mask = MaskOf(n, n, Levels8(size_t(n) * n, 9));
    ImgRefreshCoverage(mask.get(), nullptr);
    CoverageRuns* runs = mask->coverage;
    int result;
    {
      // The ceiling ends with this block, so the checks below can allocate freely.
      MemoryCeiling ceiling(extra);
      result = ImgMaskBorder(nullptr, mask.get(), square.get(), 2, MASK_PROFILE_FLAT);
    }
    failures += result == 0;
    // Whether the call succeeds or fails, the mask must keep the same runs object, and its bounds
    // must fit whatever levels the call left.
    EXPECT_EQ(mask->coverage, runs) << extra;
    ExpectRunsFollowLevels(mask.get());
  }
  // Without at least one failure the loop would prove nothing about failing steps.
  EXPECT_GT(failures, 0);
}

TEST_F(MaskRegionUtilsTest, FillRectAndThresholdRect) {
  ImagePtr mask = MaskOf(8, 4, Levels8(32, 0), IMG_STORE_STRIP);
  ImgRefreshCoverage(mask.get(), nullptr);
  // The arguments are x, y, width and height: columns -5 to 4 are clipped to 0 to 4, and rows 1
  // and 2 are filled.
  ASSERT_EQ(ImgMaskFillRect(mask.get(), -5, 1, 10, 2, 200), 1);
  Levels8 got = Levels(mask.get());
  for (int32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(got[size_t(i)], (i % 8 <= 4 && i / 8 >= 1 && i / 8 <= 2) ? 200 : 0) << i;
  }
  ExpectRunsFollowLevels(mask.get());

  struct Case {
    int32_t threshold;
    uint8_t below, at;  // what levels 100 and 200 become
  };
  // A level equal to the threshold is selected: 200 stays in at 200 and drops out at 201. Values
  // outside 0 to 255 are valid and select everything or nothing.
  const Case cases[] = {{0, 255, 255}, {-3, 255, 255}, {150, 0, 255}, {200, 0, 255},
                        {201, 0, 0},   {256, 0, 0},    {511, 0, 0}};
  for (const Case& c : cases) {
    // At 300 x 280 the mask is larger than one 256-pixel tile both ways, so the threshold has to
    // cross tile borders.
    ImagePtr m = MaskOf(300, 280, Levels8(size_t(300) * 280, 100));
    ImgMaskFillRect(m.get(), 0, 0, 150, 280, 200);
    ImgRefreshCoverage(m.get(), nullptr);
    ASSERT_EQ(ImgMaskThresholdRect(nullptr, m.get(), 0, 0, 300, 280, c.threshold), 1);
    const Levels8 levels = Levels(m.get());
    EXPECT_EQ(levels[0], c.at) << c.threshold;
    EXPECT_EQ(levels[299], c.below) << c.threshold;
    ExpectRunsFollowLevels(m.get());
  }
}

TEST_F(MaskRegionUtilsTest, MasksAndRecordsFromPointsAndImages) {
  std::vector<uint8_t> rows(size_t(20) * 10, 30);
  // Column 10 is a wall. Columns 11 to 19 have the seed's level of 30 too, but must stay
  // unselected because the region cannot reach them at zero tolerance.
  for (int32_t y = 0; y < 10; ++y) rows[size_t(y) * 20 + 10] = 90;
  ImagePtr src = ImageOf(IMG_GRAY8, 20, 10, rows);
  // Starts at -1 so that the 0 expected below shows the call wrote it.
  int cancelled = -1;
  ImagePtr soft(
      ImgMaskFromColorPoint(nullptr, src.get(), Ptr(GrayTolerance(0, 0)), 2, 2, &cancelled));
  ASSERT_NE(soft, nullptr);
  EXPECT_EQ(cancelled, 0);
  ImagePtr bits(
      ImgMaskFromColorPoint1(nullptr, src.get(), Ptr(GrayTolerance(0, 0)), 2, 2, &cancelled));
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits->type, IMG_BITS1);
  const auto levels = Pixels(soft.get()), set = Pixels(bits.get());
  for (int32_t i = 0; i < 200; ++i) {
    EXPECT_EQ(set[size_t(i)], i % 20 < 10) << i;
    // The soft mask is checked only inside the region; its levels from column 10 on are not
    // compared, while the 1-bit mask is checked on both sides.
    if (i % 20 < 10) {
      EXPECT_EQ(levels[size_t(i)], 255) << i;
    }
  }
  EXPECT_EQ(ImgMaskFromColorPoint(nullptr, nullptr, Ptr(GrayTolerance(0, 0)), 2, 2, &cancelled),
            nullptr);

  // Records from a 1-bit image and, through the compositor, from grey levels.
  RecordPtr fromBits(MaskRecFromImage(bits.get()));
  ImagePtr gray = ImageOf(IMG_GRAY8, 20, 10, {});
  // The same shape as the 1-bit mask, columns 0 to 9, so both records must turn back into the same
  // pixels.
  SetLevels(gray.get(), [](int32_t x, int32_t) { return x < 10 ? 255 : 0; });
  RecordPtr fromGray(MaskRecFromImage(gray.get()));
  for (MaskRec* record : {fromBits.get(), fromGray.get()}) {
    ASSERT_NE(record, nullptr);
    ImagePtr back(ImgFromMaskRec1(record));
    EXPECT_EQ(Pixels(back.get()), set);
  }
  EXPECT_EQ(MaskRecFromImage(nullptr), nullptr);
}

}  // namespace
