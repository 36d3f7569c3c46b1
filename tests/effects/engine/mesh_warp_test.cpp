// The mesh warp and its line resampler: the resampler against a plain rendering of its rule on
// monotone and folding maps, identical meshes as the identity, meshes that miss the area's
// edges refused before anything moves, masks warped after the image (a source mask short of the
// area as 0 beyond its edge), and the same bytes at any thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "effects/engine/fx_progress.h"
#include "effects/engine/mesh_warp.h"
#include "engine_test_util.h"

namespace {

// Destination pixel d takes the source where the piecewise-linear map first reaches it, and
// beyond the map's reach the source at its first least or greatest entry.
Bytes ReferenceLine(const std::vector<float>& map, const Bytes& in, const Bytes& before,
                    int32_t bpp) {
  const int32_t n = int32_t(map.size());
  const auto least = std::min_element(map.begin(), map.end());
  const auto greatest = std::max_element(map.begin(), map.end());
  Bytes out = before;
  for (int32_t d = 0; d < n; ++d) {
    double u = -1;
    if (n == 1 && map[0] == 0) u = 0;
    for (int32_t k = 0; k + 1 < n && u < 0; ++k) {
      const double a = map[k], b = map[k + 1];
      if (d < std::min(a, b) || d > std::max(a, b)) continue;
      u = a == b ? k : k + (d - a) / (b - a);
    }
    if (n > 1 && d < *least) u = double(least - map.begin());
    if (n > 1 && d > *greatest) u = double(greatest - map.begin());
    if (u < 0) continue;
    const int64_t q = std::llround(u * 256);
    const int32_t i0 = int32_t(q >> 8), i1 = std::min(i0 + 1, n - 1), f = int32_t(q & 255);
    for (int32_t c = 0; c < bpp; ++c)
      out[size_t(d) * bpp + c] =
          uint8_t((in[size_t(i0) * bpp + c] * (256 - f) + in[size_t(i1) * bpp + c] * f + 128) >> 8);
  }
  return out;
}

TEST(MeshWarp, TheLineResamplerFollowsItsRule) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> jitter(-0.6f, 0.6f), scale(0.3f, 2.5f);
  for (int trial = 0; trial < 24; ++trial) {
    const int32_t n = 37 + trial * 5;
    std::vector<float> map(n);
    const bool folding = trial % 2;
    const float s = scale(rng), shift = jitter(rng) * 20;
    for (int32_t i = 0; i < n; ++i) {
      map[i] = shift + s * i;
      if (folding) map[i] += 9 * std::sin(i * 0.35f) + jitter(rng) * 3;
    }
    for (int32_t direction : {1, 0}) {
      const int32_t type = direction ? IMG_RGB24 : IMG_GRAY8, bpp = ImgBytesPerPixel(type);
      const int32_t w = direction ? n + 4 : 5, h = direction ? 3 : n + 6;
      auto src = Grid(type, w, h, 16, 16), dst = Grid(type, w, h, 16, 16);
      const Bytes srcAll = RandomBytes(size_t(w) * h * bpp, trial), dstAll = RandomBytes(srcAll.size(), 50 + trial);
      WriteAll(src->image(), srcAll);
      WriteAll(dst->image(), dstAll);
      // The line: row 1 from x 2, or column 3 from y 4, into row 2 from x 1 or column 1 from y 2.
      const auto line = [&](const Bytes& all, int32_t x, int32_t y) {
        Bytes out;
        for (int32_t i = 0; i < n; ++i) {
          const int32_t px = direction ? x + i : x, py = direction ? y : y + i;
          out.insert(out.end(), &all[(size_t(py) * w + px) * bpp], &all[(size_t(py) * w + px) * bpp] + bpp);
        }
        return out;
      };
      const int32_t sx = direction ? 2 : 3, sy = direction ? 1 : 4;
      const int32_t dx = direction ? 1 : 1, dy = direction ? 2 : 2;
      const Bytes expected = ReferenceLine(map, line(srcAll, sx, sy), line(dstAll, dx, dy), bpp);
      ASSERT_NE(FxResampleLine(map.data(), src->image(), sx, sy, dst->image(), dx, dy, n, direction), 0);
      EXPECT_EQ(line(ReadAll(dst->image()), dx, dy), expected) << "trial " << trial << " direction " << direction;
    }
  }
  // A rising map with flat steps and whole-pixel ends: each pixel from the first interval
  // reaching it.
  std::vector<float> stepped(41);
  for (int32_t i = 0; i < 41; ++i) stepped[i] = float(i / 3 * 2) + (i % 3 == 2 ? 0.5f : 0.0f);
  const Bytes line = RandomBytes(41 * 3, 7), before = RandomBytes(41 * 3, 8);
  Bytes work = before, marks(41);
  FxResampleSpan(stepped.data(), line.data(), work.data(), 41, 3, 3, marks.data());
  EXPECT_EQ(work, ReferenceLine(stepped, line, before, 3));
  // Folds that turn on whole pixels, rest there, and pass both ends of the line: each pixel from
  // the first interval reaching it, whichever way the map runs then.
  const std::vector<std::vector<float>> folds = {
      {3, 5, 7, 5, 2, 0, -2, 1, 4, 8, 11, 9},
      {12, 9, 9, 6, 6, 8, 10, 10, 4, 1, 3, 14},
      {-3, -1, -1, 2, 2, 2, 0, 5, 5, 3, 11, 6},
      {6.5f, 6.5f, 4.25f, 8.75f, 3, 11.5f, 0.5f, 2, 2, 15, -4, 7},
      {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
  };
  for (size_t f = 0; f < folds.size(); ++f) {
    const Bytes pixels = RandomBytes(12 * 3, 11), was = RandomBytes(12 * 3, 12);
    Bytes folded = was, seen(12);
    FxResampleSpan(folds[f].data(), pixels.data(), folded.data(), 12, 3, 3, seen.data());
    EXPECT_EQ(folded, ReferenceLine(folds[f], pixels, was, 3)) << "fold " << f;
  }
  // A map a fraction short of both ends, as a spline through nodes just past the line gives:
  // the end pixels take the line's own ends.
  std::vector<float> short_(30);
  for (int32_t i = 0; i < 30; ++i) short_[i] = 0.4f + float(i) * 0.96f;
  const Bytes ends = RandomBytes(30 * 3, 9);
  Bytes shrunk(90, 0), marked(30);
  FxResampleSpan(short_.data(), ends.data(), shrunk.data(), 30, 3, 3, marked.data());
  EXPECT_EQ(shrunk, ReferenceLine(short_, ends, Bytes(90, 0), 3));
  EXPECT_TRUE(std::equal(ends.begin(), ends.begin() + 3, shrunk.begin()));
  EXPECT_TRUE(std::equal(ends.end() - 3, ends.end(), shrunk.end() - 3));
  // The identity copies the line exactly.
  std::vector<float> identity(50);
  for (int32_t i = 0; i < 50; ++i) identity[i] = float(i);
  const Bytes in = RandomBytes(150, 3);
  Bytes out(150, 0), reached(50);
  FxResampleSpan(identity.data(), in.data(), out.data(), 50, 3, 3, reached.data());
  EXPECT_EQ(out, in);
}

// A regular mesh over a w x h area, and a copy whose inner nodes move by up to a third of a
// cell.
struct Meshes {
  float sx[121] = {}, sy[121] = {}, dx[121] = {}, dy[121] = {};
};

Meshes Regular(int32_t cols, int32_t rows, int32_t w, int32_t h, uint32_t seed, bool move) {
  Meshes m;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> third(-1.0f / 3, 1.0f / 3);
  const float cw = float(w - 1) / (cols - 1), ch = float(h - 1) / (rows - 1);
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t k = 0; k < cols; ++k) {
      const int32_t at = j * FX_MESH_STRIDE + k;
      m.sx[at] = m.dx[at] = k * cw;
      m.sy[at] = m.dy[at] = j * ch;
      if (move && j > 0 && k > 0 && j < rows - 1 && k < cols - 1) {
        m.dx[at] += third(rng) * cw;
        m.dy[at] += third(rng) * ch;
      }
    }
  }
  return m;
}

int Warp(ImageHeader* dst, ImageHeader* src, int32_t w, int32_t h, const Meshes& m, int32_t cols,
         int32_t rows, FxProgress* progress = nullptr) {
  return FxWarpMesh(dst, 0, 0, src, 0, 0, w, h, progress, cols, rows, m.sx, m.sy, m.dx, m.dy);
}

// The bytes of an image of the type warped alone, unmasked: what a masked warp's image or mask
// must give.
Bytes WarpedAlone(int32_t type, const Bytes& bytes, int32_t w, int32_t h, const Meshes& m,
                  int32_t cols, int32_t rows) {
  auto src = Grid(type, w, h, 32, 32), dst = Grid(type, w, h, 32, 32);
  WriteAll(src->image(), bytes);
  EXPECT_EQ(Warp(dst->image(), src->image(), w, h, m, cols, rows), FX_DONE);
  return ReadAll(dst->image());
}

TEST(MeshWarp, IdenticalMeshesLeaveTheImage) {
  for (int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8}) {
    const int32_t w = 150, h = 97, bpp = ImgBytesPerPixel(type);
    Meshes m = Regular(7, 5, w, h, 1, true);
    // Both meshes the moved one.
    std::copy(m.dx, m.dx + 121, m.sx);
    std::copy(m.dy, m.dy + 121, m.sy);
    const Bytes pixels = RandomBytes(size_t(w) * h * bpp, 2);
    auto src = Grid(type, w, h, 64, 64), dst = Grid(type, w, h, 64, 64);
    WriteAll(src->image(), pixels);
    WriteAll(dst->image(), RandomBytes(pixels.size(), 3));
    ASSERT_EQ(Warp(dst->image(), src->image(), w, h, m, 7, 5), FX_DONE);
    EXPECT_EQ(ReadAll(dst->image()), pixels) << "type " << type;
  }
}

TEST(MeshWarp, MeshesThatMissTheEdgesAreRefusedBeforeAnythingMoves) {
  const int32_t w = 80, h = 60;
  const Bytes pixels = RandomBytes(size_t(w) * h * 3, 4), before = RandomBytes(pixels.size(), 5);
  struct Case {
    const char* name;
    int32_t node;   // the node moved
    bool x;
    float by;
  };
  const Case cases[] = {
      {"first column", 2 * FX_MESH_STRIDE, true, 2},     {"last column", 3 * FX_MESH_STRIDE + 4, true, -3},
      {"first row", 2, false, 1.5f},                     {"last row", 4 * FX_MESH_STRIDE + 1, false, -2},
      {"second pass first column", 1 * FX_MESH_STRIDE, true, 0.5f},
  };
  for (const Case& c : cases) {
    Meshes m = Regular(5, 5, w, h, 6, true);
    (c.x ? m.sx : m.sy)[c.node] += c.by;
    auto src = Grid(IMG_RGB24, w, h, 32, 32), dst = Grid(IMG_RGB24, w, h, 32, 32);
    WriteAll(src->image(), pixels);
    WriteAll(dst->image(), before);
    EXPECT_EQ(Warp(dst->image(), src->image(), w, h, m, 5, 5), FX_UNSUPPORTED) << c.name;
    EXPECT_EQ(ReadAll(dst->image()), before) << c.name;
    EXPECT_EQ(ReadAll(src->image()), pixels) << c.name;
  }
  // Fewer than three nodes either way.
  Meshes m = Regular(2, 5, w, h, 6, false);
  auto src = Grid(IMG_RGB24, w, h, 32, 32), dst = Grid(IMG_RGB24, w, h, 32, 32);
  EXPECT_EQ(Warp(dst->image(), src->image(), w, h, m, 2, 5), FX_UNSUPPORTED);
}

int Record(uint32_t done, uint32_t, uint32_t, void* data) {
  static_cast<std::vector<uint32_t>*>(data)->push_back(done);
  return 1;
}

TEST(MeshWarp, MasksAreWarpedAfterTheImageInTheSecondHalf) {
  const int32_t w = 90, h = 70;
  const Meshes m = Regular(5, 4, w, h, 7, true);
  const Bytes pixels = RandomBytes(size_t(w) * h * 3, 8), cover = RandomBytes(size_t(w) * h, 9);
  // The mask as an image of its own, warped alone.
  const Bytes mask = WarpedAlone(IMG_MASK8, cover, w, h, m, 5, 4);
  const Bytes plain = WarpedAlone(IMG_RGB24, pixels, w, h, m, 5, 4);

  auto src = Grid(IMG_RGB24, w, h, 32, 32), dst = Grid(IMG_RGB24, w, h, 32, 32);
  WriteAll(src->image(), pixels);
  ImagePtr sm = Strip(IMG_MASK8, w, h);
  WriteAll(sm.get(), cover);
  ImgSetMask(nullptr, nullptr, src->image(), sm.release(), nullptr);
  ImgSetMask(nullptr, nullptr, dst->image(), Strip(IMG_MASK8, w, h).release(), nullptr);
  std::vector<uint32_t> reports;
  FxProgress progress = {};
  progress.callback = Record;
  progress.userData = &reports;
  progress.stepCount = 10;
  progress.span = 100;
  progress.granularity = 1;
  ASSERT_EQ(Warp(dst->image(), src->image(), w, h, m, 5, 4, &progress), FX_DONE);
  EXPECT_EQ(ReadAll(dst->image()), plain);
  EXPECT_EQ(ReadAll(dst->image()->mask), mask);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_NE(std::find(reports.begin(), reports.end(), 50u), reports.end());
  EXPECT_EQ(reports.back(), 100u);
}

// An object's mask under a larger area: the mask reads as 0 beyond its edge, as the same mask
// pasted into an empty one of the area's size would.
TEST(MeshWarp, ASourceMaskShortOfTheAreaIsWarpedAsZeroBeyondItsEdge) {
  const int32_t w = 90, h = 70, mw = 50, mh = 40, mx = 20, my = 15;
  const Meshes m = Regular(5, 5, w, h, 12, true);
  const Bytes pixels = RandomBytes(size_t(w) * h * 3, 13), cover = RandomBytes(size_t(mw) * mh, 14);
  Bytes placed(size_t(w) * h, 0);
  for (int32_t y = 0; y < mh; ++y)
    std::copy_n(cover.begin() + int64_t{y} * mw, mw, placed.begin() + int64_t{y + my} * w + mx);
  const Bytes mask = WarpedAlone(IMG_MASK8, placed, w, h, m, 5, 5);
  const Bytes plain = WarpedAlone(IMG_RGB24, pixels, w, h, m, 5, 5);

  auto src = Grid(IMG_RGB24, w, h, 32, 32), dst = Grid(IMG_RGB24, w, h, 32, 32);
  WriteAll(src->image(), pixels);
  ImagePtr sm = Strip(IMG_MASK8, mw, mh);
  WriteAll(sm.get(), cover);
  const RectL at = {mx, my + mh - 1, mx + mw - 1, my};
  ImgSetMask(nullptr, nullptr, src->image(), sm.release(), &at);
  ImgSetMask(nullptr, nullptr, dst->image(), Strip(IMG_MASK8, w, h).release(), nullptr);
  ASSERT_EQ(Warp(dst->image(), src->image(), w, h, m, 5, 5), FX_DONE);
  EXPECT_EQ(ReadAll(dst->image()), plain);
  EXPECT_EQ(ReadAll(dst->image()->mask), mask);
}

TEST(MeshWarp, TheBytesDoNotDependOnTheThreadsOrTiles) {
  const int32_t w = 301, h = 203;
  const Meshes m = Regular(11, 11, w, h, 10, true);
  const Bytes pixels = RandomBytes(size_t(w) * h * 3, 11);
  Bytes first, firstPass;
  for (int32_t tile : {0, 64, 256}) {
    for (int32_t threads : {1, 3, 8}) {
      ThreadCount count(threads);
      auto srcGrid = Grid(IMG_RGB24, w, h, tile ? tile : 1, tile ? tile : 1);
      auto dstGrid = Grid(IMG_RGB24, w, h, tile ? tile : 1, tile ? tile : 1);
      ImagePtr srcStrip = Strip(IMG_RGB24, w, h), dstStrip = Strip(IMG_RGB24, w, h);
      ImageHeader* s = tile ? srcGrid->image() : srcStrip.get();
      ImageHeader* d = tile ? dstGrid->image() : dstStrip.get();
      WriteAll(s, pixels);
      WriteAll(d, pixels);
      ASSERT_EQ(Warp(d, s, w, h, m, 11, 11), FX_DONE);
      const Bytes out = ReadAll(d), between = ReadAll(s);
      if (first.empty()) {
        first = out;
        firstPass = between;
        EXPECT_NE(out, pixels);
      }
      EXPECT_EQ(out, first) << "tile " << tile << " threads " << threads;
      // The source holds the first pass's result.
      EXPECT_EQ(between, firstPass) << "tile " << tile << " threads " << threads;
    }
  }
}

}  // namespace
