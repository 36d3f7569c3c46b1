// Spreading a mask by colour similarity: refused areas, strength 0 reading nothing, the progress
// total, the similarity of grey and colour pixels, the mask raised line by line, and random
// cases against a plain line-by-line reference.
#include "raster/masks/edge_similarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "raster/kernels/engine.h"
#include "tests/raster/cache/cache_fixture.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;
using grow_test::ImageOf;

// Checks how ImgMaskEdgeSimilarity raises a mask around its pixels at 255, by running it on small
// images and comparing the levels read back. Hand-worked cases pin down the similarity of two
// pixels and the rise along one line, and random images go through Reference, which applies the
// rule on plain arrays. Rows come first, then columns, then the two diagonal directions, and a
// pixel raised to 255 on one line can feed a later line, so the order counts. The test that counts
// tile loads runs on a cache fixture of its own.
class EdgeSimilarityTest : public TiledMaskTest {};

// A mask of 255 at the listed pixels of a w x h area, 0 elsewhere.
ImagePtr MaskAt(int32_t w, int32_t h, const std::vector<std::pair<int32_t, int32_t>>& full) {
  Levels8 levels(size_t(w) * h, 0);
  for (auto [x, y] : full) levels[size_t(y) * w + x] = 255;
  return MaskOf(w, h, levels);
}

// A side of 2 is refused even when the other is 5, and so are a null source and a 1-bit one. After
// these four calls the mask still equals a freshly made one, so a refusal writes nothing.
TEST_F(EdgeSimilarityTest, RefusalsAndTheFullMask) {
  ImagePtr gray = ImageOf(IMG_GRAY8, 5, 5, std::vector<uint8_t>(25, 9));
  ImagePtr mask = MaskAt(5, 5, {{2, 2}});
  EXPECT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, gray.get(), 0, 0, 2, 5, 50), 0);
  EXPECT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, gray.get(), 0, 0, 5, 2, 50), 0);
  EXPECT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, nullptr, 0, 0, 5, 5, 50), 0);
  ImagePtr bits = ImageOf(IMG_BITS1, 5, 5, {});
  EXPECT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, bits.get(), 0, 0, 5, 5, 50), 0);
  EXPECT_EQ(Levels(mask.get()), Levels(MaskAt(5, 5, {{2, 2}}).get()));
  // Without a 255 pixel no candidate arises, even where every colour is alike.
  ImagePtr soft = MaskOf(5, 5, Levels8(25, 254));
  ASSERT_EQ(ImgMaskEdgeSimilarity(nullptr, soft.get(), nullptr, gray.get(), 0, 0, 5, 5, 200), 1);
  EXPECT_EQ(Levels(soft.get()), Levels8(25, 254));
}

// Two pixels a and b as raw bytes, the strength, and the level b must reach beside a at 255. With
// one channel, a difference of 10 at strength 50 gives (50 - 10) x 255 / 50 = 204. With several,
// the summed differences count against strength times channels: the LAB case gives (120 - 10) x
// 255 / 120 = 233, rounded down.
struct Similar {
  int32_t type;
  std::vector<uint8_t> a, b;
  int32_t strength;
  int want;
};

TEST_F(EdgeSimilarityTest, SimilarityOfTwoPixels) {
  // A pixel at 255 beside one of another colour: the latter takes the similarity.
  const Similar cases[] = {
      {IMG_GRAY8, {100}, {110}, 50, 204},
      {IMG_GRAY8, {100}, {150}, 50, 0},
      {IMG_GRAY8, {100}, {149}, 50, 5},
      {IMG_MASK8, {7}, {7}, 1, 255},
      {IMG_RGB24, {30, 0, 0}, {0, 0, 0}, 30, 170},
      {IMG_RGB24, {30, 30, 30}, {0, 0, 0}, 30, 0},
      {IMG_RGB24, {31, 0, 0}, {0, 0, 0}, 30, 0},
      {IMG_LAB24, {10, 20, 30}, {0, 20, 30}, 40, 233},
      {IMG_CMYK32, {0, 0, 0, 40}, {0, 0, 0, 0}, 40, 191},
      {IMG_CMYK32, {40, 40, 40, 40}, {0, 0, 0, 0}, 40, 0},
  };
  for (const Similar& c : cases) {
    // The pair in the middle of a 3 x 3 area: (1, 1) at 255 and (2, 1) beside it; the rest
    // far off in colour.
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 3; ++x) {
        // The filler sits at the far end from a's first byte, 255 for a grey of 100, so that no
        // pixel around the pair adds to the result.
        const std::vector<uint8_t> far(c.a.size(), c.a[0] < 128 ? 255 : 0);
        const auto& p = y == 1 && x == 1 ? c.a : y == 1 && x == 2 ? c.b : far;
        rows.insert(rows.end(), p.begin(), p.end());
      }
    }
    ImagePtr source = ImageOf(c.type, 3, 3, rows);
    ImagePtr mask = MaskAt(3, 3, {{1, 1}});
    ASSERT_EQ(
        ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, source.get(), 0, 0, 3, 3, c.strength),
        1);
    // Index 5 is pixel (2, 1): 1 x 3 + 2.
    EXPECT_EQ(Levels(mask.get())[5], c.want) << c.type << " " << c.strength;
  }
}

TEST_F(EdgeSimilarityTest, TheMaskRisesLineByLine) {
  // A 5 x 3 grey source, middle row 100 100 100 110 150, outer rows 0; 255 at the middle row's
  // third pixel; strength 50.
  std::vector<uint8_t> rows(15, 0);
  const uint8_t middle[5] = {100, 100, 100, 110, 150};
  std::copy(middle, middle + 5, rows.begin() + 5);
  ImagePtr source = ImageOf(IMG_GRAY8, 5, 3, rows);
  ImagePtr mask = MaskAt(5, 3, {{2, 1}});
  ASSERT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, source.get(), 0, 0, 5, 3, 50), 1);
  // Pixel 1 of the middle row rises to 255, yet pixel 0 of the same colour stays 0: a level raised
  // on a line is not passed on within that line, and no later line joins the two as neighbours.
  // Pixel 3 gets 204 and, being short of 255, passes nothing on.
  EXPECT_EQ(Levels(mask.get()), (Levels8{0, 0, 0, 0, 0, 0, 255, 255, 204, 0, 0, 0, 0, 0, 0}));
  // A record is stamped in first, clearing the area around it.
  ImagePtr stamped = MaskOf(5, 3, Levels8(15, 77));
  RecordPtr record =
      grow_test::Selection(5, 3, [](int32_t x, int32_t y) { return x == 2 && y == 1; });
  ASSERT_EQ(
      ImgMaskEdgeSimilarity(nullptr, stamped.get(), record.get(), source.get(), 0, 0, 5, 3, 50), 1);
  EXPECT_EQ(Levels(stamped.get()), Levels(mask.get()));
}

struct Reports {
  std::vector<uint32_t> done;
  uint32_t total = 0;
};

int Record(uint32_t done, uint32_t total, void* data) {
  auto* r = static_cast<Reports*>(data);
  r->done.push_back(done);
  r->total = total;
  return 1;
}

TEST_F(EdgeSimilarityTest, ProgressRunsOverEveryLine) {
  ImagePtr source = ImageOf(IMG_GRAY8, 40, 30, std::vector<uint8_t>(1200, 5));
  ImagePtr mask = MaskAt(40, 30, {{3, 3}});
  CtxPtr ctx(CtxCreate());
  Reports reports;
  ctx->progress = Record;
  ctx->progressData = &reports;
  ASSERT_EQ(ImgMaskEdgeSimilarity(ctx.get(), mask.get(), nullptr, source.get(), 0, 0, 40, 30, 9),
            1);
  // 30 rows, 40 columns and 40 + 30 - 1 = 69 diagonals each way make 208 lines.
  EXPECT_EQ(reports.total, 3u * 40 + 3 * 30 - 2);
  // 20 steps of 10 lines after the 8 left over.
  ASSERT_EQ(reports.done.size(), 21u);
  EXPECT_EQ(reports.done.front(), 8u);
  EXPECT_EQ(reports.done[1], 18u);
  EXPECT_EQ(reports.done.back(), 208u);
}

// Counts the tiles opened from a source, each filled with the level the source names.
int g_loads = 0;
// The level is read through the pointer given to ImgCreate each time a tile is loaded, so that int
// has to live as long as the image can still load tiles.
int CountingLoader(uint8_t* page, int32_t, int32_t, int* solid, void* source) {
  ++g_loads;
  std::memset(page, *static_cast<const int*>(source), 65536);
  *solid = 0;
  return 1;
}

class EdgeSimilarityReads : public CacheTest {};

TEST_F(EdgeSimilarityReads, StrengthZeroReadsNoPixel) {
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_TRUE(Start(4 * kOneBlock, 1, CountingLoader));
  static int gray = 90, full = 255;
  ImagePtr source(ImgCreate(IMG_GRAY8, 600, 600, 0, 0, IMG_STORE_TILES, nullptr, &gray));
  ImagePtr mask(ImgCreate(IMG_MASK8, 600, 600, 0, 0, IMG_STORE_TILES, nullptr, &full));
  // Reset once both images exist, so that only loads made by the calls below count.
  g_loads = 0;
  EXPECT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, source.get(), 0, 0, 600, 600, 0),
            1);
  EXPECT_EQ(g_loads, 0);
  EXPECT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, source.get(), 0, 0, 600, 600, 40),
            1);
  // 600 pixels need three tiles each way, so 9 an image and 18 for both. A tile dropped and loaded
  // again would raise the count, so the cache has to hold them all.
  EXPECT_EQ(g_loads, 18) << "every tile of both, read once the strength asks";
  mask.reset();
  source.reset();
  ImgEngineStop();
}

// The line-by-line rule written out plainly on whole arrays.
Levels8 Reference(const std::vector<uint8_t>& px, int32_t bytes, int32_t w, int32_t h, Levels8 mask,
                  int d) {
  // A lone channel returns in the first turn of the loop and scores 0 once the difference reaches
  // d. With more channels a difference equal to d still counts, and one above it makes the whole
  // pixel 0.
  auto sim = [&](size_t a, size_t b) {
    int sum = 0;
    for (int32_t i = 0; i < bytes; ++i) {
      const int diff = std::abs(px[a * bytes + i] - px[b * bytes + i]);
      if (bytes == 1) return diff < d ? (d - diff) * 255 / d : 0;
      if (diff > d) return 0;
      sum += diff;
    }
    return (bytes * d - sum) * 255 / (bytes * d);
  };
  // Raises the line that starts at (x, y) and runs in steps of (dx, dy) to the area's edge.
  // Candidates gather in best while mask stays untouched; writing them at once would let a pixel
  // just raised to 255 feed the next one on the same line.
  auto line = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
    std::vector<size_t> at;
    for (; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy) at.push_back(size_t(y) * w + x);
    std::vector<int> best(at.size(), 0);
    for (size_t k = 0; k < at.size(); ++k) {
      if (mask[at[k]] != 255) continue;
      if (k + 1 < at.size()) best[k + 1] = std::max(best[k + 1], sim(at[k], at[k + 1]));
      if (k > 0) best[k - 1] = std::max(best[k - 1], sim(at[k], at[k - 1]));
    }
    // The larger of old level and candidate is kept, so the mask can rise but not fall.
    for (size_t k = 0; k < at.size(); ++k)
      mask[at[k]] = uint8_t(std::max<int>(mask[at[k]], best[k]));
  };
  for (int32_t y = 0; y < h; ++y) line(0, y, 1, 0);
  for (int32_t x = 0; x < w; ++x) line(x, 0, 0, 1);
  // x + y = s along each line. Once s passes the last row the start moves right: with h = 290, s =
  // 295 starts at (6, 289).
  for (int32_t s = 0; s < w + h - 1; ++s) {
    const int32_t x = std::max(0, s - (h - 1));
    line(x, s - x, 1, -1);
  }
  // x - y = t along each line: with h = 290, t = -289 is the single pixel (0, 289), and t = 5
  // starts at (5, 0).
  for (int32_t t = -(h - 1); t < w; ++t) {
    const int32_t x = std::max(0, t);
    line(x, x - t, 1, 1);
  }
  return mask;
}

TEST_F(EdgeSimilarityTest, RandomCasesEqualTheLineByLineRule) {
  std::mt19937 rng(21);
  const int32_t w = 300, h = 290;
  for (int32_t type : {IMG_GRAY8, IMG_RGB24, IMG_CMYK32, IMG_LAB24}) {
    const int32_t bytes = ImgBytesPerPixel(type);
    std::vector<uint8_t> px(size_t(w) * h * bytes);
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = uint8_t(128 + 40 * std::sin(double(i % 997) / 90) + rng() % 9);
    const Levels8 blobs = Blobs(w, h, 20, 30, 6, uint32_t(type));
    ImagePtr source = ImageOf(type, w, h, px, IMG_STORE_TILES);
    ImagePtr mask = MaskOf(w, h, blobs);
    const int d = 20 + int(rng() % 100);
    ASSERT_EQ(ImgMaskEdgeSimilarity(nullptr, mask.get(), nullptr, source.get(), 0, 0, w, h, d), 1);
    const Levels8 want = Reference(px, bytes, w, h, blobs, d);
    // If the blobs came back unchanged, the next check would pass even for a call that does
    // nothing.
    EXPECT_NE(want, blobs) << type;
    EXPECT_EQ(Levels(mask.get()), want) << type;
  }
}

}  // namespace
