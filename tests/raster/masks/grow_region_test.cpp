// Region growing: the grown region against a breadth-first reference for every source type, with
// and without the source's record and mask image, tiled and in one strip; connectivity, solid
// tiles, the admit-all shortcut, soft values, cancel, stack growth and failures.
#include "raster/masks/grow_region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/cache/image_fill.h"
#include "raster/kernels/engine.h"
#include "raster/runs/mask_runs.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace grow_test;

// Grows regions from a seed pixel and compares the output with an expected one. The broad check
// builds random two-valued images with TwoValued, picks a seed with the help of IsOn and sets the
// result against ReferenceGrow, with a record or a mask image narrowing where the region may go.
// Other tests use drawn images whose region follows from the drawing, such as a diagonal, a wall
// with an opening or a comb, and one works on the span stack alone. Outputs are read back through
// Pixels, and AnyTileLocked looks for locks that a call has kept, after failed grows too.
class GrowRegionTest : public mask_test::TiledMaskTest {};

bool AnyTileLocked(const ImageHeader* image) {
  // The tile rows are walked only for a tiled image; one held in a strip answers false.
  if (!ImgIsTiled(image)) return false;
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      if (TileIsLocked(&image->tileRows[r][c])) return true;
    }
  }
  return false;
}

// Raw rows of a two-valued image: each pixel is `on` with probability p (in 1/256), else `off`,
// given as a pixel's bytes.
std::vector<uint8_t> TwoValued(int32_t width, int32_t height, int32_t bits, int p, uint32_t seed,
                               const std::vector<uint8_t>& on, const std::vector<uint8_t>& off) {
  std::mt19937 rng(seed);
  const int32_t stride = (width * bits + 7) / 8;
  // The rows have to start at zero, since 1-bit and 4-bit pixels are or-ed into their byte.
  std::vector<uint8_t> rows(size_t(stride) * height, 0);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + size_t(y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      // One draw a pixel whatever the depth, so the same size, seed and p give the same pattern
      // for each source type. At p = 170 about two thirds of the pixels are on.
      const bool set = int(rng() & 255) < p;
      if (bits == 1) {
        // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1. The values of on
        // and off are not read at this depth.
        if (set) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
      } else if (bits == 4) {
        const uint8_t v = (set ? on : off)[0];
        // An even x takes the high half of its byte and an odd x the low half, so x = 5 goes into
        // the low half of byte 2.
        row[x >> 1] |= uint8_t((x & 1) ? v : v << 4);
      } else {
        const auto& px = set ? on : off;
        for (size_t k = 0; k < px.size(); ++k) row[size_t(x) * px.size() + k] = px[k];
      }
    }
  }
  return rows;
}

// Whether pixel (x, y) of packed rows has the 'on' value (1-bit: is set).
bool IsOn(const std::vector<uint8_t>& rows, int32_t width, int32_t bits, int32_t x, int32_t y,
          const std::vector<uint8_t>& on) {
  // The stride and the order of bits and half bytes have to match TwoValued, which wrote the rows.
  const uint8_t* row = rows.data() + size_t(y) * ((width * bits + 7) / 8);
  if (bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
  if (bits == 4) return ((x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4) == on[0];
  for (size_t k = 0; k < on.size(); ++k) {
    if (row[size_t(x) * on.size() + k] != on[k]) return false;
  }
  return true;
}

// One source type for the reference test. on and off hold a pixel's bytes, or its index in a
// paletted image, and stay empty at 1 bit. Where they are given, the tolerance is narrower than
// the step between them, so a region of on pixels stops at off pixels.
struct SourceCase {
  const char* name;
  int32_t type;
  int32_t bits;
  std::vector<uint8_t> on, off;
  FillRec tolerance;
};

// One source type a case, so that the cases run apart.
class GrowAgainstReference : public mask_test::TiledMaskTest,
                             public testing::WithParamInterface<int> {};

// Each source type is grown without a limit, with the record, with the mask image and with both,
// in tiles and in a strip, under rules 0 and 2: 4 x 2 x 2 = 16 grows. ReferenceGrow gets the same
// tolerance, seed and limits, so the bits have to agree exactly.
TEST_P(GrowAgainstReference, BitsEqualABreadthFirstGrow) {
  PalettePtr pal2(PalCreate(PAL_BW, 2));
  PalettePtr pal16(PalCreate(PAL_COLORS, 16));
  PalettePtr pal256(PalCreate(PAL_COLORS, 256));
  // The palettes turn a step between indices into a step between colours: 3 and 12 of the 4-bit
  // case become 51 and 204 against a tolerance of 10, and 40 and 200 of the 8-bit case lie 160
  // apart against 30.
  for (int i = 0; i < 16; ++i) PalSetEntry(pal16.get(), i, i * 17, 0, 0);
  for (int i = 0; i < 256; ++i) PalSetEntry(pal256.get(), i, i, i / 2, 0);
  const FillRec bw = Tolerance(ClrPlain(CLR_BW, 0, 0, 0, 0), ClrPlain(CLR_BW, 0, 0, 0, 0));
  const SourceCase sources[] = {
      {"rgb", IMG_RGB24, 24, {10, 20, 30}, {10, 20, 90}, RgbTolerance(5, 5)},
      {"cmyk",
       IMG_CMYK32,
       32,
       {1, 2, 3, 4},
       {1, 2, 3, 200},
       Tolerance(ClrPlain(CLR_CMYK, 9, 9, 9, 9), ClrPlain(CLR_CMYK, 9, 9, 9, 9))},
      {"gray", IMG_GRAY8, 8, {100}, {180}, GrayTolerance(20, 20)},
      {"bits", IMG_BITS1, 1, {}, {}, bw},
      {"pal1", IMG_PALETTED, 1, {}, {}, RgbTolerance(0, 0)},
      {"pal4", IMG_PALETTED, 4, {3}, {12}, RgbTolerance(10, 10)},
      {"pal8", IMG_PALETTED, 8, {40}, {200}, RgbTolerance(30, 30)},
      {"lab", IMG_LAB24, 24, {50, 128, 128}, {90, 128, 128}, RgbTolerance(0, 0)},
      {"mask", IMG_MASK8, 8, {255}, {0}, GrayTolerance(0, 0)},
  };
  const int32_t w = 260, h = 200;
  std::mt19937 rng(7);
  {
    const SourceCase& s = sources[GetParam()];
    PaletteRec* palette = s.bits == 1 ? pal2.get() : s.bits == 4 ? pal16.get() : pal256.get();
    const auto rows = TwoValued(w, h, s.bits, 170, 11, s.on, s.off);
    for (int limits = 0; limits < 4; ++limits) {  // bit 0: a record, bit 1: a mask image
      for (int32_t storage : {IMG_STORE_TILES, IMG_STORE_STRIP}) {
        ImagePtr src = ImageOf(s.type, w, h, rows, storage, palette, s.bits);
        std::vector<uint8_t> allowed;
        // An empty vector means no limit. Otherwise each limit below clears the pixels it shuts
        // out, so that both together leave only their overlap.
        if (limits) allowed.assign(size_t(w) * h, 1);
        if (limits & 1) {
          // A record over most of the image with a blocked band, placed 3 pixels in.
          ImagePtr bits = ImageOf(IMG_BITS1, w - 20, h - 10, {});
          ImgFill(bits.get(), 255);
          // The band stays open in rows 0 to 3 of every 50, the only places where a region can get
          // from one side of it to the other.
          for (int32_t y = 0; y < h - 10; ++y) {
            for (int32_t x = 100; x < 110; ++x) {
              if (y % 50 > 3) SetBit(bits.get(), x, y, false);
            }
          }
          MaskRec* record = MaskRecFromBitImage(bits.get());
          ASSERT_NE(record, nullptr);
          ImgSetTransparency(src.get(), record);
          const RectL at = RectOfBox(3, 2, w - 20, h - 10);
          ImgSetTransparencyRect(nullptr, src.get(), &at);
          for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
              // The record's area in image coordinates: its blocked pixel (100, 4) is (103, 6) of
              // the image. Pixels beyond the record's rect are shut out as well.
              const bool in = x >= 3 && x < 3 + w - 20 && y >= 2 && y < 2 + h - 10 &&
                              !(x - 3 >= 100 && x - 3 < 110 && (y - 2) % 50 > 3);
              if (!in) allowed[size_t(y) * w + x] = 0;
            }
          }
        }
        if (limits & 2) {
          // A mask image of the lower part, its own rect, zero along a diagonal.
          ImagePtr mask = ImageOf(IMG_MASK8, w, h - 40, {});
          // A level of 9 admits a pixel just as 255 would; only 0 shuts it out. The zeros are
          // three pixels wide in a row, so even a diagonal step cannot cross them.
          std::vector<uint8_t> levels(size_t(w) * (h - 40), 9);
          for (int32_t y = 0; y < h - 40; ++y) {
            for (int32_t x = 0; x < w; ++x) {
              if (std::abs(x - y) < 2) levels[size_t(y) * w + x] = 0;
            }
          }
          ImgWriteRect(mask.get(), 0, 0, w, h - 40, w, levels.data(), COMP_PLAIN);
          ImgSetMask(nullptr, nullptr, src.get(), mask.release(), nullptr);
          for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
              // The mask image ends at row h - 40 = 160, and the rows beyond it are not allowed.
              if (y >= h - 40 || std::abs(x - y) < 2) allowed[size_t(y) * w + x] = 0;
            }
          }
        }
        for (int32_t rule : {0, 2}) {
          // A seed that grows: an allowed pixel of the 'on' value, the middle one or a random.
          int32_t sx = w / 2, sy = h / 3;
          std::vector<uint8_t> expected;
          // Tries the middle pixel first, then random ones, until the region has more than 50
          // pixels, since a tiny one would prove little. Random rows stay below 160, where the
          // mask image reaches.
          for (int tries = 0; tries < 100; ++tries) {
            if (IsOn(rows, w, s.bits, sx, sy, s.on) &&
                (allowed.empty() || allowed[size_t(sy) * w + sx])) {
              expected = ReferenceGrow(src.get(), s.tolerance, sx, sy, rule == 2, allowed);
              size_t n = 0;
              for (uint8_t v : expected) n += v;
              if (n > 50) break;
            }
            sx = int32_t(rng() % w);
            sy = int32_t(rng() % (h - 40));
          }
          FillRec tol = s.tolerance;
          tol.fillRule = rule;
          ImagePtr out = ImageOf(IMG_BITS1, w, h, {}, storage);
          // Starts at -1, so that a 0 afterwards must have been written by the call.
          int cancelled = -1;
          ASSERT_EQ(ImgGrowRegionBits(nullptr, out.get(), src.get(), &tol, sx, sy, &cancelled), 1);
          EXPECT_EQ(cancelled, 0);
          // Compared inside EXPECT_TRUE, so a mismatch prints the case named below and not two
          // lists of 52000 pixels.
          EXPECT_TRUE(Pixels(out.get()) == expected)
              << s.name << " limits " << limits << " storage " << storage << " rule " << rule;
          EXPECT_FALSE(AnyTileLocked(out.get()) || AnyTileLocked(src.get()));
        }
      }
    }
  }
}

// The parameter runs from 0 to 8 and indexes the nine entries of sources. A new entry is run only
// if the end of this range rises with it.
INSTANTIATE_TEST_SUITE_P(SourceTypes, GrowAgainstReference, testing::Range(0, 9));

TEST(GrowStack, PushRuleAndCutRect) {
  GrowStack from, to;
  ASSERT_EQ(GrowStackInit(&from, 100, 50), 1);
  ASSERT_EQ(GrowStackInit(&to, 100, 50), 1);
  // Rows outside the image and spans cut to nothing are dropped; the rest is cut to the width.
  const GrowSpan pushes[] = {{-5, 200, 10, 15}, {3, 4, -1, 15},   {3, 4, 50, 15},
                             {120, 130, 3, 15}, {10, 20, 30, 15}, {30, 60, 20, 15},
                             {45, 55, 20, 15},  {30, 50, 40, 15}};
  for (const GrowSpan& e : pushes) ASSERT_EQ(GrowStackPush(&from, e.x0, e.x1, e.y, e.flags), 1);
  // Rows -1 and 50 miss the 50 rows, and 120 to 130 lies past the last column, 99. These three are
  // dropped and five of the eight stay.
  ASSERT_EQ(from.top - from.first, 5);
  EXPECT_EQ(from.first[0].x0, 0);
  EXPECT_EQ(from.first[0].x1, 99);
  // Cut out {40..50} x {15..25}: rows outside move whole, the sides lose their inner flag.
  const RectL cut = {40, 25, 50, 15};
  ASSERT_EQ(ImgSpanStackCutRect(&from, &to, &cut), 1);
  // The cut empties the first stack: what is left of each span now lies on the second.
  EXPECT_EQ(from.top, from.first);
  std::vector<std::vector<int32_t>> got;
  for (GrowSpan* e = to.first; e < to.top; ++e) got.push_back({e->x0, e->x1, e->y, e->flags});
  const std::vector<std::vector<int32_t>> expected = {{30, 50, 40, 15}, {51, 55, 20, 11},
                                                      {30, 39, 20, 7},  {51, 60, 20, 11},
                                                      {10, 20, 30, 15}, {0, 99, 10, 15}};
  // Spans are taken from the top, so they arrive in reverse order. 45..55 keeps only 51..55, as
  // its left end lies inside the cut, while 30..60 splits into 30..39 and 51..60. A left piece
  // loses bit 8 (15 to 7) and a right piece bit 4 (15 to 11).
  EXPECT_EQ(got, expected);
  GrowStackFree(&from);
  GrowStackFree(&to);
}

TEST_F(GrowRegionTest, DiagonalChainNeedsEightNeighbours) {
  std::vector<uint8_t> rows(8 * 8, 0);
  for (int i = 0; i < 8; ++i) rows[size_t(i) * 8 + i] = 200;
  ImagePtr src = ImageOf(IMG_GRAY8, 8, 8, rows);
  for (int32_t rule : {0, 1, 2, 3}) {
    ImagePtr out = ImageOf(IMG_BITS1, 8, 8, {});
    const FillRec tol = GrayTolerance(0, 0, rule);
    ASSERT_EQ(ImgGrowRegionBits(nullptr, out.get(), src.get(), &tol, 3, 3, nullptr), 1);
    const auto bits = Pixels(out.get());
    int grown = 0;
    for (uint8_t b : bits) grown += b;
    // The pixels of 200 touch only at their corners and a tolerance of 0 shuts out the zeros
    // between them, so under rules 0, 1 and 3 the seed stays alone.
    EXPECT_EQ(grown, rule == 2 ? 8 : 1) << rule;
    EXPECT_EQ(bits[3 * 8 + 3], 1);
  }
}

TEST_F(GrowRegionTest, PassingSolidTileIsTakenWhole) {
  // Tiles of 144 x 151 RGB pixels: every tile solid grey 50 but the bottom-left one, which holds
  // a wall of 200 with one opening into the tile to its right.
  const ColorRec gray = ClrPlain(CLR_RGB, 50, 50, 50, 0);
  ImagePtr src(ImgCreate(IMG_RGB24, 288, 302, 0, 0, IMG_STORE_TILES, &gray, nullptr));
  ASSERT_TRUE(src && ImgIsTiled(src.get()));
  std::vector<uint8_t> wall(size_t(144) * 151 * 3, 200);
  for (int32_t y = 10; y < 20; ++y) {
    for (int32_t x = 0; x < 144; ++x) {
      for (int k = 0; k < 3; ++k) wall[(size_t(y) * 144 + x) * 3 + k] = 50;
    }
  }
  // The rect covers the bottom-left tile exactly, so its neighbours keep their single colour; the
  // next check confirms it for the tile the region enters first.
  ASSERT_EQ(ImgWriteRect(src.get(), 0, 0, 144, 151, 144 * 3, wall.data(), COMP_PLAIN), 1);
  ASSERT_NE(TileSolidColor(&src->tileRows[0][1]), nullptr);
  ImagePtr out = ImageOf(IMG_BITS1, 288, 302, {}, IMG_STORE_TILES);
  const FillRec tol = RgbTolerance(0, 0);
  // The seed lies in the opening, rows 10 to 19. The wall closes it above and below, so the region
  // can only leave through the tile's right edge and has to reach the other tiles from there.
  ASSERT_EQ(ImgGrowRegionBits(nullptr, out.get(), src.get(), &tol, 5, 15, nullptr), 1);
  const auto bits = Pixels(out.get());
  for (int32_t y = 0; y < 302; ++y) {
    for (int32_t x = 0; x < 288; ++x) {
      const bool inWall = x < 144 && y < 151 && !(y >= 10 && y < 20);
      ASSERT_EQ(bits[size_t(y) * 288 + x], inWall ? 0 : 1) << x << "," << y;
    }
  }
}

// Sparse pixels, near where eight-neighbour regions stop spanning the image, so that many
// regions hang together only by corners, some of them across the edges of the 5 x 4 tiles.
TEST_F(GrowRegionTest, CornerJoinsAcrossTileEdges) {
  const int32_t w = 700, h = 600;
  ImagePtr src = ImageOf(IMG_RGB24, w, h, TwoValued(w, h, 24, 118, 5, {10, 20, 30}, {90, 90, 90}),
                         IMG_STORE_TILES);
  std::mt19937 rng(2);
  // Looks for six seeds with a region of at least 2000 pixels, and the cap on tries ends the loop
  // on any pattern. A seed may have either of the two values.
  for (int seeds = 0, tried = 0; seeds < 6 && tried < 2000; ++tried) {
    const int32_t sx = int32_t(rng() % w), sy = int32_t(rng() % h);
    const auto expected = ReferenceGrow(src.get(), RgbTolerance(5, 5), sx, sy, true, {});
    size_t n = 0;
    for (uint8_t v : expected) n += v;
    if (n < 2000) continue;
    ++seeds;
    ImagePtr out = ImageOf(IMG_BITS1, w, h, {}, IMG_STORE_TILES);
    ASSERT_EQ(ImgGrowRegionBits(nullptr, out.get(), src.get(), Ptr(RgbTolerance(5, 5, 2)), sx, sy,
                                nullptr),
              1);
    EXPECT_TRUE(Pixels(out.get()) == expected) << sx << "," << sy << ": " << n << " pixels";
  }
}

TEST_F(GrowRegionTest, AdmitAllFillsWithoutScanning) {
  ImagePtr src =
      ImageOf(IMG_GRAY8, 1000, 800, TwoValued(1000, 800, 8, 128, 3, {0}, {255}), IMG_STORE_TILES);
  for (int32_t type : {IMG_BITS1, IMG_MASK8}) {
    ImagePtr out = ImageOf(type, 1000, 800, {}, IMG_STORE_TILES);
    ASSERT_TRUE(ImgIsTiled(out.get()));
    // A tolerance of 255 takes in any grey difference, so the region is the whole image although
    // its pixels are a random mix of 0 and 255.
    const FillRec tol = GrayTolerance(255, 0);
    ASSERT_EQ(ImgGrowRegionStats(nullptr, out.get(), src.get(), &tol, 0, 0, nullptr, nullptr), 1);
    // Filled whole: the tiles of the output are solid tiles.
    EXPECT_NE(TileSolidColor(&out->tileRows[0][0]), nullptr);
    EXPECT_NE(TileSolidColor(&out->tileRows[out->tilesDown - 1][out->tilesAcross - 1]), nullptr);
    for (uint8_t v : Pixels(out.get())) ASSERT_EQ(v, type == IMG_BITS1 ? 1 : 255);
  }
}

// Four seeds lie one pixel past a side of the image, and (4, 4) is shut out by the source's
// record. Such a seed is not a failure: the call answers 1, reports no cancel and leaves the
// output at 0.
TEST_F(GrowRegionTest, SeedsThatGrowNothing) {
  ImagePtr src = ImageOf(IMG_GRAY8, 10, 10, std::vector<uint8_t>(100, 7), IMG_STORE_TILES);
  ImagePtr bits = ImageOf(IMG_BITS1, 10, 10, {});
  ImgFill(bits.get(), 255);
  SetBit(bits.get(), 4, 4, false);
  ImgSetTransparency(src.get(), MaskRecFromBitImage(bits.get()));
  struct Case {
    int32_t x, y;
  };
  for (const Case& c : {Case{-1, 0}, Case{10, 0}, Case{0, -1}, Case{0, 10}, Case{4, 4}}) {
    for (int32_t type : {IMG_BITS1, IMG_MASK8}) {
      ImagePtr out = ImageOf(type, 10, 10, {}, IMG_STORE_TILES);
      int cancelled = -1;
      EXPECT_EQ(ImgGrowRegionStats(nullptr, out.get(), src.get(), Ptr(GrayTolerance(0, 0)), c.x,
                                   c.y, &cancelled, nullptr),
                1)
          << c.x << "," << c.y;
      EXPECT_EQ(cancelled, 0);
      for (uint8_t v : Pixels(out.get())) ASSERT_EQ(v, 0) << c.x << "," << c.y;
    }
  }
}

// The 0 asks the grow to stop, and the count shows whether it reports again after that.
int StopAtOnce(uint32_t, uint32_t, void* calls) {
  ++*static_cast<int*>(calls);
  return 0;
}

TEST_F(GrowRegionTest, CancelAtTheFirstReport) {
  ImagePtr src = ImageOf(IMG_GRAY8, 40, 40, std::vector<uint8_t>(1600, 7));
  ImagePtr out = ImageOf(IMG_MASK8, 40, 40, {});
  CtxPtr ctx(CtxCreate());
  int calls = 0;
  ctx->progress = StopAtOnce;
  ctx->progressData = &calls;
  int cancelled = 0;
  // A cancelled grow answers 0, as a refused output does, so a caller needs the flag to know that
  // it was a cancel.
  EXPECT_EQ(
      ImgGrowRegion(ctx.get(), out.get(), src.get(), Ptr(GrayTolerance(0, 0)), 3, 3, &cancelled),
      0);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(calls, 1);
}

// A comb: a bottom bar with 20000 one-pixel teeth, so that one row queues more spans than the
// stack holds at first.
TEST_F(GrowRegionTest, StacksGrowAndLoseNothing) {
  const int32_t w = 40000, h = 4;
  std::vector<uint8_t> rows(size_t(w) * h, 0);
  for (int32_t x = 0; x < w; ++x) {
    rows[size_t(x)] = 9;
    for (int32_t y = 1; y < h; ++y) rows[size_t(y) * w + x] = (x % 2) ? 0 : 9;
  }
  ImagePtr src = ImageOf(IMG_GRAY8, w, h, rows);
  ImagePtr out = ImageOf(IMG_BITS1, w, h, {});
  GrowStats stats;
  ASSERT_EQ(ImgGrowRegionStats(nullptr, out.get(), src.get(), Ptr(GrayTolerance(0, 0)), 0, 0,
                               nullptr, &stats),
            1);
  EXPECT_GT(stats.peakEntries, GROW_STACK_STEP);
  EXPECT_GE(stats.regrowths, 1);
  const auto bits = Pixels(out.get());
  // The seed is in the bar, and each tooth is reached through a span of its own. A span lost while
  // a stack was enlarged would leave its tooth empty here.
  for (size_t i = 0; i < bits.size(); ++i) ASSERT_EQ(bits[i], rows[i] == 9) << i;
}

// T is the second argument of the tolerance helpers. A neighbour outside the region gets (T - D) x
// 5 + 255, held to 0..255, so D = 7 at T = 5 gives 255 - 10 = 245.
TEST_F(GrowRegionTest, SoftValuesFallWithDistance) {
  // D of differences 10, 4, 0 is 7: at T = 5 the value is 245.
  std::vector<uint8_t> rgb(3 * 3 * 3, 0);
  auto put = [&](int x, int y, int b, int g, int r) {
    uint8_t* p = &rgb[(size_t(y) * 3 + x) * 3];
    p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);
  };
  // Grey 250 all round leaves (0, 1) as the one pixel close in colour to the seed's 100.
  for (int i = 0; i < 9; ++i) put(i % 3, i / 3, 250, 250, 250);
  put(1, 1, 100, 100, 100);
  put(0, 1, 110, 104, 100);
  ImagePtr src = ImageOf(IMG_RGB24, 3, 3, rgb);
  ImagePtr out = ImageOf(IMG_MASK8, 3, 3, {});
  ASSERT_EQ(ImgGrowRegion(nullptr, out.get(), src.get(), Ptr(RgbTolerance(0, 5)), 1, 1, nullptr),
            1);
  EXPECT_EQ(Pixels(out.get())[3], 245);
  EXPECT_EQ(Pixels(out.get())[4], 255);

  // A lone grey seed: its eight neighbours get (T - D) x 5 + 255, 0 from D = T + 51 on, at
  // either connectivity; the ring beyond gets nothing.
  const int dist[8] = {20, 30, 40, 50, 60, 15, 25, 61};
  const int at[8][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  std::vector<uint8_t> gray(25, 0);
  gray[2 * 5 + 2] = 100;
  // Subtracting each distance from the seed's 100 sets D directly: 20 becomes grey 80. The outer
  // ring stays at 0, a distance of 100.
  for (int i = 0; i < 8; ++i) gray[size_t(at[i][1]) * 5 + at[i][0]] = uint8_t(100 - dist[i]);
  ImagePtr g = ImageOf(IMG_GRAY8, 5, 5, gray);
  for (int32_t rule : {0, 2}) {
    ImagePtr m = ImageOf(IMG_MASK8, 5, 5, {});
    ASSERT_EQ(
        ImgGrowRegion(nullptr, m.get(), g.get(), Ptr(GrayTolerance(0, 10, rule)), 2, 2, nullptr),
        1);
    const auto levels = Pixels(m.get());
    EXPECT_EQ(levels[12], 255);
    for (int i = 0; i < 8; ++i) {
      // At T = 10 a distance of 20 gives 205, 60 gives 5, and 61 lands exactly on 0.
      EXPECT_EQ(levels[size_t(at[i][1]) * 5 + at[i][0]],
                std::clamp((10 - dist[i]) * 5 + 255, 0, 255))
          << dist[i] << " rule " << rule;
    }
    for (int i = 0; i < 25; ++i) {
      if (i % 5 == 0 || i % 5 == 4 || i < 5 || i >= 20) {
        EXPECT_EQ(levels[size_t(i)], 0) << i;
      }
    }
  }

  // T = 255: pixels judged on their own become 255; the pixels a span passes over get nothing.
  std::vector<uint8_t> flat(5 * 3, 100);
  // Only the seed is 200, so D is 100 everywhere else. A pixel that is judged gets (255 - 100) x 5
  // + 255 = 1030, held to 255.
  flat[7] = 200;
  ImagePtr f = ImageOf(IMG_GRAY8, 5, 3, flat);
  ImagePtr m = ImageOf(IMG_MASK8, 5, 3, {});
  ASSERT_EQ(ImgGrowRegion(nullptr, m.get(), f.get(), Ptr(GrayTolerance(0, 255, 2)), 2, 1, nullptr),
            1);
  // All pixels but the seed have the same colour, so a 0 here does not mean a distant one. In the
  // rows above and below the seed x 1 to 3 are passed over, and the pixels at 0 and 4 are judged.
  const std::vector<uint8_t> expected = {255, 0,   0,   0,   255,  //
                                         0,   255, 255, 255, 0,    //
                                         255, 0,   0,   0,   255};
  EXPECT_EQ(Pixels(m.get()), expected);
}

TEST_F(GrowRegionTest, BadOutputsAndAllocationFailures) {
  ImagePtr src = ImageOf(IMG_BITS1, 40, 30, {}, IMG_STORE_TILES);
  const FillRec tol = Tolerance(ClrPlain(CLR_BW, 0, 0, 0, 0), ClrPlain(CLR_BW, 0, 0, 0, 0));
  ImagePtr mask8 = ImageOf(IMG_MASK8, 40, 30, {});
  ImagePtr small = ImageOf(IMG_BITS1, 39, 30, {});
  ImagePtr gray = ImageOf(IMG_GRAY8, 40, 30, {});
  // ImgGrowRegionBits refuses an 8-bit mask as output, and a 1-bit image one column narrower than
  // the source. The other two calls refuse 8-bit grey, although its pixels are as wide as those of
  // a mask.
  EXPECT_EQ(ImgGrowRegionBits(nullptr, mask8.get(), src.get(), &tol, 1, 1, nullptr), 0);
  EXPECT_EQ(ImgGrowRegionBits(nullptr, small.get(), src.get(), &tol, 1, 1, nullptr), 0);
  EXPECT_EQ(ImgGrowRegion(nullptr, gray.get(), src.get(), &tol, 1, 1, nullptr), 0);
  EXPECT_EQ(ImgGrowRegionStats(nullptr, gray.get(), src.get(), &tol, 1, 1, nullptr, nullptr), 0);

  // Under a ceiling that rises step by step every grow fails cleanly or gives the full region:
  // the stacks, their growth (the comb needs it) and the limit image each fail on the way.
  const int32_t w = 40000, h = 3;
  std::vector<uint8_t> rows(size_t(w) * h, 0);
  for (int32_t x = 0; x < w; ++x)
    rows[size_t(x)] = rows[size_t(w) + x] = rows[2 * size_t(w) + x] = (x % 2) ? 0 : 9;
  // Fills row 0 again over the teeth just drawn into all three rows, so that it joins them as the
  // bar.
  for (int32_t x = 0; x < w; ++x) rows[size_t(x)] = 9;
  ImagePtr comb = ImageOf(IMG_GRAY8, w, h, rows, IMG_STORE_TILES);
  ImagePtr bits = ImageOf(IMG_BITS1, w, h, {});
  // A record with all bits set shuts out nothing, so the expected region is still the whole comb
  // while the grow has to work under a limit.
  ImgFill(bits.get(), 255);
  ImgSetTransparency(comb.get(), MaskRecFromBitImage(bits.get()));
  int failures = 0, successes = 0;
  // 33 grows, from 0 to 2 MiB in steps of 64 KiB.
  for (uint64_t extra = 0; extra <= (2u << 20); extra += 64 << 10) {
    ImagePtr out = ImageOf(IMG_BITS1, w, h, {}, IMG_STORE_TILES);
    int result;
    {
      // The ceiling lasts for this block alone. The output is made before it and Pixels allocates
      // after it has gone, so a failure counted below comes from the grow itself.
      MemoryCeiling ceiling(extra);
      result = ImgGrowRegionBits(nullptr, out.get(), comb.get(), Ptr(GrayTolerance(0, 0)), 0, 0,
                                 nullptr);
    }
    // Asked whatever the result, because a grow that runs out of memory midway still has to unlock
    // its tiles in both images.
    EXPECT_FALSE(AnyTileLocked(out.get()) || AnyTileLocked(comb.get())) << extra;
    if (result) {
      ++successes;
      const auto got = Pixels(out.get());
      // An answer of 1 promises the full region: a span dropped for want of memory must show as a
      // failure, not as a gap.
      for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], rows[i] == 9) << extra;
    } else {
      ++failures;
    }
  }
  // Both outcomes have to occur; otherwise the ceilings were all too high or all too low to test
  // the failure paths.
  EXPECT_GT(failures, 1);
  EXPECT_GT(successes, 0);
}

}  // namespace
