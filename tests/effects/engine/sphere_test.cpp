// The spherical distortion against a plain rendering of its formulas: the profile tables, the
// three forms on every pixel type in strips and tiles, at several thread counts, and the cases
// that keep pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/engine/sphere.h"
#include "engine_test_util.h"

namespace {

// One image with its effect area. Rect edges are inclusive and given as x0, top, x1, bottom, so
// {0, 279, 299, 0} fills 300 x 280.
struct Case {
  int32_t type;
  int32_t w, h;
  RectL area;     // the effect area, in source coordinates
  int32_t ox, oy;  // the destination rect lies this far from the source rect (= the area)
};

// Entry i of a profile table, the factor on the distance from the centre at squared radius i /
// 100, rounded to four decimals.
double Profile(bool swelling, int32_t i) {
  // Entry 0 uses 0.005 in place of 0, which avoids dividing by zero: swelling gives 0.6372 there.
  const double u = std::sqrt(i ? i / 100.0 : 0.005);
  // Swelling factors lie below 1 and fetch from nearer the centre, which enlarges it; shrinking
  // factors lie above 1. Both reach 1 at u = 1, so the picture joins at the rim.
  const double f = swelling ? 2 / std::numbers::pi * std::asin(u) / u
                            : std::sin(std::numbers::pi / 2 * u) / u;
  return std::round(f * 10000) / 10000;
}

// The destination's bytes after the run, from the Part's steps in plain loops.
Bytes Reference(const Case& s, const Bytes& src, const Bytes& before, int32_t amount,
                int32_t mode) {
  const int32_t bpp = ImgBytesPerPixel(s.type);
  const RectL& a = s.area;
  // Integer halves: width 101 gives hw = 50 and a centre 50 pixels in, while width 1 gives 0 and
  // leads to the plain copy below.
  const int32_t hw = (a.x1 - a.x0 + 1) / 2, cx = a.x0 + hw;
  const int32_t hh = (a.top - a.bottom + 1) / 2, cy = a.bottom + hh;
  const double st = amount / 100.0;
  // The sign of the amount picks the curve and its size the strength; 0 counts as swelling with k
  // = 0, which moves nothing.
  const bool swelling = st >= 0;
  const double k = swelling ? st : -st;
  // The other types take the nearest pixel whole, even where fx and fy are not zero.
  const bool bilinear = s.type == IMG_RGB24 || s.type == IMG_CMYK32 || s.type == IMG_GRAY8;
  const auto pixel = [&](int32_t x, int32_t y) { return &src[(size_t(y) * s.w + x) * bpp]; };
  // The offset from the centre moves by k (w - v) of the half size.
  const auto bend = [&](int32_t offset, int32_t half) {
    // The offset never exceeds half, so v stays within -1 to 1, where asin is defined. Swelling
    // with half 150, offset 75 and k = 0.5 gives 75 + 0.5 * (1/3 - 1/2) * 150 = 62.5.
    const double v = double(offset) / half;
    const double w = swelling ? std::asin(v) * 2 / std::numbers::pi : std::sin(v * std::numbers::pi / 2);
    return offset + k * (w - v) * half;
  };
  // Bytes outside the moved area must come out as they were before the run.
  Bytes out = before;
  for (int32_t y = a.bottom; y <= a.top; ++y) {
    for (int32_t x = a.x0; x <= a.x1; ++x) {
      uint8_t* o = &out[(size_t(y + s.oy) * s.w + x + s.ox) * bpp];
      int32_t sx = x, sy = y, fx = 0, fy = 0;
      if (hw == 0 || hh == 0) {
      } else if (mode == 0) {
        const double X = double(x - cx) / hw, V = double(y - cy) / hh;
        const double r2 = X * X + V * V;
        // The centre and everything on or outside the ellipse keep their place. The upper bound
        // also holds the table index to 0 to 99.
        if (r2 < 1 && r2 > 0) {
          const double t = Profile(swelling, int32_t(r2 * 100));
          // The table's factor is mixed with 1 by k: near the centre, amount 50 gives 1 + (0.6372
          // - 1) * 0.5 = 0.8186.
          const double px = (x - cx) * (1 + (t - 1) * k) + cx;
          const double py = (y - cy) * (1 + (t - 1) * k) + cy;
          sx = int32_t(px);
          sy = int32_t(py);
          // The fraction is cut to whole hundredths, the unit of the blend weights below.
          fx = int32_t((px - sx) * 100);
          fy = int32_t((py - sy) * 100);
        }
      } else if (mode == 1) {
        // Truncating before the centre is added rounds towards the centre on both sides: 62.5
        // gives 62 and -62.5 gives -62. The fractions stay 0, so modes 1 and 2 copy whole pixels
        // for every type.
        sy = int32_t(bend(y - cy, hh)) + cy;
      } else {
        sx = cx + int32_t(bend(x - cx, hw));
      }
      sx = std::clamp(sx, a.x0, a.x1);
      sy = std::clamp(sy, a.bottom, a.top);
      if (!bilinear || (fx == 0 && fy == 0)) {
        std::copy(pixel(sx, sy), pixel(sx, sy) + bpp, o);
        continue;
      }
      // The second column and row are limited by the image, not by the area, so a blend may read
      // one pixel beyond the area.
      const int32_t nx = std::min(sx + 1, s.w - 1), ny = std::min(sy + 1, s.h - 1);
      for (int32_t c = 0; c < bpp; ++c) {
        // The four weights total 10000. With fx = 25 and fy = 50 the left pixels count 3750 each
        // and the right ones 1250 each.
        const int32_t v = (pixel(sx, sy)[c] * (100 - fy) + pixel(sx, ny)[c] * fy) * (100 - fx) +
                          (pixel(nx, sy)[c] * (100 - fy) + pixel(nx, ny)[c] * fy) * fx;
        o[c] = uint8_t(std::clamp(v / 10000, 0, 255));
      }
    }
  }
  return out;
}

// Runs the sphere from a source of src into a destination holding before. Without a result pointer
// the run must end in FX_DONE; with one the caller judges the code.
Bytes Sphered(const Case& s, const Bytes& src, const Bytes& before, int32_t amount, int32_t mode,
          int32_t tile, int* result = nullptr) {
  // Tile 0: strips.
  const ImagePair pair(s.type, s.w, s.h, tile, src, before);
  ImageHeader* si = pair.src();
  ImageHeader* di = pair.dst();
  RectL dstRect = s.area;
  RectOffset(&dstRect, s.ox, s.oy);
  const int got = FxSphereRun(di, &dstRect, si, &s.area, &s.area, nullptr, amount, mode, 0, 1, 2);
  if (result)
    *result = got;
  else
    EXPECT_EQ(got, FX_DONE);
  return ReadAll(di);
}

TEST(Sphere, TheProfileTablesHoldTheirRoundedValues) {
  const double* swell = FxSphereProfile(true);
  const double* shrink = FxSphereProfile(false);
  // Exact comparison works because the tables hold values already rounded to these four decimals.
  EXPECT_EQ(swell[0], 0.6372);
  EXPECT_EQ(swell[1], 0.6377);
  EXPECT_EQ(swell[2], 0.6388);
  EXPECT_EQ(swell[99], 0.9409);
  EXPECT_EQ(shrink[0], 1.5676);
  EXPECT_EQ(shrink[1], 1.5643);
  EXPECT_EQ(shrink[2], 1.5579);
  EXPECT_EQ(shrink[99], 1.0050);
}

TEST(Sphere, EveryFormEqualsThePlainRendering) {
  // Every side is longer than 256, so even the largest tile size splits each image. The offset
  // rects still fit: x 40 to 256 moved by -30 becomes 10 to 226.
  const Case setups[] = {
      {IMG_RGB24, 300, 280, {0, 279, 299, 0}, 0, 0},
      {IMG_CMYK32, 290, 300, {17, 270, 250, 9}, 0, 0},
      {IMG_GRAY8, 270, 260, {3, 240, 266, 20}, 2, 11},
      {IMG_LAB24, 260, 270, {0, 268, 258, 1}, 1, 0},
      {IMG_MASK8, 257, 263, {40, 262, 256, 0}, -30, 0},
  };
  for (const Case& s : setups) {
    const int32_t bpp = ImgBytesPerPixel(s.type);
    const Bytes src = RandomBytes(size_t(s.w) * s.h * bpp, 3 + uint32_t(s.type));
    const Bytes before = RandomBytes(src.size(), 5);
    for (int32_t mode : {0, 1, 2}) {
      for (int32_t amount : {50, -100, 100, -37}) {
        const Bytes expected = Reference(s, src, before, amount, mode);
        for (int32_t tile : {0, 64, 256})
          EXPECT_EQ(Sphered(s, src, before, amount, mode, tile), expected)
              << "type " << s.type << " mode " << mode << " amount " << amount << " tile "
              << tile;
      }
    }
  }
}

TEST(Sphere, TheBytesDoNotDependOnTheThreads) {
  const Case s = {IMG_RGB24, 333, 301, {5, 299, 330, 2}, 0, 0};
  const Bytes src = RandomBytes(size_t(s.w) * s.h * 3, 8);
  const Bytes before = RandomBytes(src.size(), 9);
  for (int32_t mode : {0, 1, 2}) {
    // Nothing here is random, so one rendering serves all thread counts.
    const Bytes expected = Reference(s, src, before, 64, mode);
    for (int32_t threads : {1, 3, 8}) {
      ThreadCount count(threads);
      EXPECT_EQ(Sphered(s, src, before, 64, mode, 64), expected) << "mode " << mode << " " << threads;
    }
  }
}

TEST(Sphere, PixelsThatKeepTheirPlace) {
  const Case s = {IMG_RGB24, 101, 81, {0, 80, 100, 0}, 0, 0};
  const Bytes src = RandomBytes(size_t(s.w) * s.h * 3, 10);
  // A constant fill, so a pixel that was merely skipped would not match the random source.
  const Bytes before(src.size(), 7);
  // Amount 0 is the identity in every form.
  for (int32_t mode : {0, 1, 2}) EXPECT_EQ(Sphered(s, src, before, 0, mode, 64), src) << mode;
  // The centre and the corners outside the ellipse keep their own pixel.
  const Bytes out = Sphered(s, src, before, 80, 0, 64);
  // With the centre at (50, 40) and half sizes 50 and 40, the squared radius is 0 at the centre, 2
  // at the corners and about 1.79 at (3, 2).
  for (auto [x, y] : {std::pair{50, 40}, {0, 0}, {100, 80}, {0, 80}, {100, 0}, {3, 2}}) {
    const size_t at = (size_t(y) * s.w + x) * 3;
    EXPECT_TRUE(std::equal(&out[at], &out[at] + 3, &src[at])) << x << "," << y;
  }
  // Rules out a run that only copies, which would pass the checks above.
  EXPECT_NE(out, src);
  // An area one pixel wide or high copies in every form.
  for (RectL area : {RectL{30, 70, 30, 10}, RectL{10, 40, 90, 40}}) {
    const Case thin = {IMG_RGB24, 101, 81, area, 0, 0};
    // One half size is 0, so the rendering copies the area and keeps the 7s around it, whatever
    // the amount or mode.
    const Bytes expected = Reference(thin, src, before, 0, 0);
    for (int32_t mode : {0, 1, 2}) EXPECT_EQ(Sphered(thin, src, before, 90, mode, 32), expected);
  }
}

TEST(Sphere, LabAndPalettedImagesTakeTheNearestPixel) {
  for (int32_t type : {IMG_LAB24, IMG_PALETTED}) {
    const Case s = {type, 90, 70, {0, 69, 89, 0}, 0, 0};
    const int32_t bpp = ImgBytesPerPixel(type);
    const Bytes src = RandomBytes(size_t(s.w) * s.h * bpp, 11);
    // The source can stand in for the earlier destination bytes because the area covers the whole
    // image.
    const Bytes want = Reference(s, src, src, 70, 0);
    // Every byte of a pixel comes from one source pixel.
    for (size_t p = 0; p < want.size(); p += size_t(bpp)) {
      bool found = false;
      for (size_t q = 0; q < src.size() && !found; q += size_t(bpp))
        found = std::equal(&want[p], &want[p] + bpp, &src[q]);
      ASSERT_TRUE(found) << "type " << type << " pixel " << p / bpp;
    }
    for (const int32_t tile : {0, 32}) EXPECT_EQ(Sphered(s, src, src, 70, 0, tile), want) << tile;
  }
}

TEST(Sphere, AModeOutsideTheCodesWritesNothing) {
  const Case s = {IMG_GRAY8, 40, 30, {0, 29, 39, 0}, 0, 0};
  // Different seeds, so a copy of the source would not pass for an untouched destination.
  const Bytes src = RandomBytes(40 * 30, 12), before = RandomBytes(40 * 30, 13);
  int result = 0;
  EXPECT_EQ(Sphered(s, src, before, 50, 3, 16, &result), before);
  EXPECT_EQ(result, FX_UNSUPPORTED);
}

}  // namespace
