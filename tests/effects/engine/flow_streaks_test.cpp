// The noise flow streaks against a plain rendering of the whole area from its formulas: every
// type in strips and tiles, masked and not, at several thread counts and with the destination
// rect away from the source's; the noise block's layout and taps, and what a zero radius, a
// seed and transparent samples do.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/engine/flow_streaks.h"
#include "engine_test_util.h"

namespace {

// One case to render: the type and size of the image, then the effect's settings, the angle in
// degrees. The tests fill it by position, so the order of the fields matters.
struct Flow {
  int32_t type, w, h;
  int32_t turbulence, angle, scale, radius, oneSided;
  uint32_t seed;
};

// The whole effect area in plain loops: turbulence, the noise, its gradient and flow, then each
// pixel's streak. `dst` and its mask receive the area moved by (ox, oy).
void Reference(const Flow& f, const RectL& area, int32_t ox, int32_t oy, Bytes src,
               const Bytes* cover, Bytes* dst, Bytes* dstMask) {
  const int32_t bpp = ImgBytesPerPixel(f.type), R = f.radius;
  // The generator, the permutation and the gradients.
  uint32_t state = f.seed;
  // The unsigned state wraps at 32 bits and each draw gives 15 of them, 0 to 32767. Seed 0 makes
  // the state 2531011, whose first draw is 38.
  const auto draw = [&] {
    state = state * 214013u + 2531011u;
    return int32_t((state >> 16) & 0x7FFF);
  };
  std::vector<int32_t> P(4096);
  for (int32_t i = 0; i < 4096; ++i) P[i] = i;
  // The swap partner comes from the whole table, not just from the entries still to be visited,
  // and swaps alone keep P a permutation. The gradients below go on from the same state, so the
  // order and the number of draws must stay as they are.
  for (int32_t n = 4095; n >= 0; --n) std::swap(P[n], P[draw() & 0xFFF]);
  std::vector<double> G(264);
  for (int32_t i = 263; i >= 0; --i) G[i] = draw() * (1.0 / 32767) * 2 - 1;
  std::vector<double> k(2 * R + 1, 1.0);
  if (R) {
    double all = 0, half = 0;
    for (int32_t t = 0; t <= 2 * R; ++t) {
      // The bell falls to exp(-2), about 0.135, at both ends. For radius 1 the raw weights are
      // 0.135, 1, 0.135. A two-sided streak divides by 1.271; a one-sided one, which uses only the
      // centre and one flank, divides by 1.135, so the weights in use add up to 1 either way.
      k[t] = std::exp(-2.0 * double(t - R) * (t - R) / (double(R) * R));
      all += k[t];
      if (t <= R) half += k[t];
    }
    for (double& t : k) t /= f.oneSided ? half : all;
  }
  const auto px = [&](int32_t x, int32_t y) { return &src[(size_t(y) * f.w + x) * bpp]; };
  // This changes `src`, which is a copy for that reason, over the whole area before any streak is
  // drawn, because a streak samples neighbours that must already carry the turbulence.
  if (f.turbulence) {
    for (int32_t y = area.bottom; y <= area.top; ++y)
      for (int32_t x = area.x0; x <= area.x1; ++x) {
        // The mask with 0xFFF also folds negative values into the table: y = 0 gives -8923, which
        // becomes 3365. n runs from -128 to 127, so at turbulence 100 the factor lies between 0.5
        // and just under 1.5.
        const int32_t n = (P[P[(x + 589) & 0xFFF] ^ ((y - 8923) & 0xFFF)] & 0xFF) - 128;
        const double factor = 1 + n * (1.0 / 128) * f.turbulence * (1.0 / 200);
        // One factor serves all the channels of a pixel, but in Lab only the first channel is
        // scaled.
        for (int32_t c = 0; c < (f.type == IMG_LAB24 ? 1 : bpp); ++c)
          px(x, y)[c] = uint8_t(std::clamp(int32_t(px(x, y)[c] * factor), 0, 255));
      }
  }
  const int32_t W = RectWidth(area), H = RectHeight(area);
  // An area 233 by 202 at scale 5 gets 233 / 6 = 38 by 202 / 6 = 33 noise cells; a coarse scale or
  // a small area still gets two each way.
  const int32_t cellsX = std::max(2, W / (f.scale + 1)), cellsY = std::max(2, H / (f.scale + 1));
  const auto hash = [&](int32_t a, int32_t b) { return P[P[a & 0xFFF] ^ (b & 0xFFF)] & 0xFF; };
  // The hash is at most 255, so the highest entry read is 257, inside the 264 of G. The last term
  // adds only zero.
  const auto dot = [&](int32_t h, double ex, double ey) { return G[h + 1] * ex + G[h + 2] * ey + G[h] * 0.0; };
  std::vector<double> N(size_t(W) * H), flow(size_t(W) * H * 2);
  for (int32_t y = area.bottom; y <= area.top; ++y)
    for (int32_t x = area.x0; x <= area.x1; ++x) {
      // x and y are positions in the source, not offsets into the area, so moving the area also
      // changes the noise.
      const double u = x * (double(cellsX) / W), v = y * (double(cellsY) / H);
      const int32_t i = int32_t(u), j = int32_t(v), i1 = (i + 1) % W, j1 = (j + 1) % H;
      const double fu = u - i, fv = v - j;
      // The smooth step 3t² - 2t³ is flat at 0 and 1, so neighbouring cells join without a crease:
      // t = 0.25 gives 0.0625 * 2.5 = 0.15625.
      const double su = fu * fu * (3 + -2 * fu), sv = fv * fv * (3 + -2 * fv);
      N[size_t(y - area.bottom) * W + (x - area.x0)] =
          dot(hash(i, j), fu, fv) * (1 - su) * (1 - sv) + dot(hash(i1, j), fu - 1, fv) * su * (1 - sv) +
          dot(hash(i, j1), fu, fv - 1) * (1 - su) * sv + dot(hash(i1, j1), fu - 1, fv - 1) * su * sv;
    }
  const auto n = [&](int32_t i, int32_t j) { return N[size_t(j) * W + i]; };
  const double c = std::cos(f.angle * std::numbers::pi / 180), s = std::sin(f.angle * std::numbers::pi / 180);
  for (int32_t j = 0; j < H; ++j)
    for (int32_t i = 0; i < W; ++i) {
      double gx = 0, gy = 0;
      // Inside, the difference spans two pixels; at an edge it spans only one and is doubled to
      // match. An area one pixel wide has no neighbour to read and keeps a gradient of 0.
      if (W > 1) gx = i == 0 ? (n(1, j) - n(0, j)) * 2 : i == W - 1 ? (n(W - 1, j) - n(W - 2, j)) * 2 : n(i + 1, j) - n(i - 1, j);
      if (H > 1) gy = j == 0 ? (n(i, 1) - n(i, 0)) * 2 : j == H - 1 ? (n(i, H - 1) - n(i, H - 2)) * 2 : n(i, j + 1) - n(i, j - 1);
      const double len = std::sqrt(gx * gx + gy * gy);
      // The gradient is scaled to length 1 and turned by the angle, so a step moves one pixel: at
      // 0 degrees a streak climbs the noise, at 90 it follows its contours. Where the noise is
      // level the flow is 0 and the streak stays in place.
      flow[(size_t(j) * W + i) * 2] = len ? (gx * c + gy * s) / len : 0;
      flow[(size_t(j) * W + i) * 2 + 1] = len ? (gy * c - gx * s) / len : 0;
    }
  const auto mask = [&](int32_t x, int32_t y) { return (*cover)[size_t(y) * f.w + x]; };
  for (int32_t y = area.bottom; y <= area.top; ++y)
    for (int32_t x = area.x0; x <= area.x1; ++x) {
      // The offset is taken away: with (25, 17) the source pixel (40, 30) lands at (15, 13).
      uint8_t* out = &(*dst)[(size_t(y - oy) * f.w + x - ox) * bpp];
      if (R == 0) {
        std::copy_n(px(x, y), bpp, out);
        if (cover) (*dstMask)[size_t(y - oy) * f.w + x - ox] = mask(x, y);
        continue;
      }
      // `weight` gathers the mask on its scale of 0 to 255, while `missing` gathers the share, 0
      // to 1, of the kernel that fell on closed pixels.
      double acc[4] = {}, weight = 0, missing = 0;
      if (!cover || mask(x, y)) {
        for (int32_t ch = 0; ch < bpp; ++ch) acc[ch] = px(x, y)[ch] * k[R];
        if (cover) weight = mask(x, y) * k[R];
      } else {
        missing = k[R];
      }
      // The first pass follows the flow with the weights above the centre, the second starts again
      // at the pixel and goes against the flow with those below it. The centre was counted once,
      // above.
      for (int32_t pass = 0; pass < (f.oneSided ? 1 : 2); ++pass) {
        double sx = x, sy = y;
        for (int32_t step = 1; step <= R; ++step) {
          const int32_t t = pass ? R - step : R + step;
          // The flow is read at the truncated position before the move, so the walk is a chain in
          // which each step depends on the one before.
          const double* fl = &flow[(size_t(int32_t(sy) - area.bottom) * W + (int32_t(sx) - area.x0)) * 2];
          sx += pass ? -fl[0] : fl[0];
          sy += pass ? -fl[1] : fl[1];
          // Stopping one short of the far edge keeps the corner L + 1 inside the area. This needs
          // an area at least two pixels wide and high, or the bounds of the clamp would cross.
          sx = std::clamp(sx, double(area.x0), double(area.x1) - 1);
          sy = std::clamp(sy, double(area.bottom), double(area.top) - 1);
          const int32_t L = int32_t(sx), M = int32_t(sy);
          const int32_t fx = int32_t((sx - L) * 1024), fy = int32_t((sy - M) * 1024);
          // The weights add up to 1024 * 1024, hence the shift by 20. Fractions of 0.25 and 0.5
          // give fx = 256, fy = 512 and the weights 393216, 131072, 393216 and 131072.
          const int32_t wts[4] = {(1024 - fx) * (1024 - fy), fx * (1024 - fy), (1024 - fx) * fy, fx * fy};
          const int32_t cxs[4] = {L, L + 1, L, L + 1}, cys[4] = {M, M, M + 1, M + 1};
          if (!cover) {
            for (int32_t ch = 0; ch < bpp; ++ch) {
              int32_t sum = 0;
              for (int32_t q = 0; q < 4; ++q) sum += px(cxs[q], cys[q])[ch] * wts[q];
              acc[ch] += k[t] * (sum >> 20);
            }
            continue;
          }
          // With masks each corner is rounded by itself, not the sum of the four, so the two paths
          // can differ: four corners of 201 at equal weights give 4 * 50 = 200 here but 201
          // without masks.
          for (int32_t q = 0; q < 4; ++q) {
            const int32_t m = mask(cxs[q], cys[q]);
            if (!m) {
              missing += k[t] * wts[q] * std::pow(2.0, -20);
              continue;
            }
            weight += k[t] * ((m * wts[q] + 0x80000) >> 20);
            for (int32_t ch = 0; ch < bpp; ++ch) acc[ch] += k[t] * ((px(cxs[q], cys[q])[ch] * wts[q] + 0x80000) >> 20);
          }
        }
      }
      if (!cover) {
        for (int32_t ch = 0; ch < bpp; ++ch) out[ch] = uint8_t(std::clamp(int32_t(acc[ch]), 0, 255));
        continue;
      }
      const int32_t got = std::clamp(int32_t(weight), 0, 255);
      (*dstMask)[size_t(y - oy) * f.w + x - ox] = uint8_t(got);
      // A weight below 1 truncates to 0; the mask then says 0 and the destination's pixel is left
      // as it was.
      if (!got) continue;
      // With a quarter of the kernel missing, a sum of 150 is brought back to about 200. The tests
      // compare bytes exactly and the result is truncated, so even an equivalent rewriting of this
      // arithmetic may change a pixel.
      for (int32_t ch = 0; ch < bpp; ++ch)
        out[ch] = uint8_t(std::clamp(int32_t(missing != 0 ? acc[ch] * (1 / (1 - missing)) : acc[ch]), 0, 255));
    }
}

struct Ran {
  Bytes pixels, mask;
};
// The run into a destination of random bytes (tile 0: strips), the destination rect the area
// moved by -(ox, oy).
Ran RunFlow(const Flow& f, const Bytes& src, const Bytes* cover, const RectL& area, int32_t ox,
            int32_t oy, int32_t tile) {
  ImagePair images(f.type, f.w, f.h, tile, src, RandomBytes(src.size(), 61));
  if (cover) {
    ImagePair::Mask(images.src(), *cover);
    ImagePair::Mask(images.dst(), RandomBytes(cover->size(), 62));
  }
  DescPtr desc(FxCreateFlowStreaks(f.type, f.turbulence, f.angle, f.scale, f.radius, f.oneSided, f.seed));
  RectL dstRect = area;
  RectOffset(&dstRect, -ox, -oy);
  EXPECT_EQ(FxRun(images.dst(), images.src(), &dstRect, &area, &area, desc.get(), nullptr), FX_DONE);
  return {ReadAll(images.dst()), cover ? ReadAll(images.dst()->mask) : Bytes()};
}

Ran Expected(const Flow& f, const Bytes& src, const Bytes* cover, const RectL& area, int32_t ox,
             int32_t oy) {
  // The seeds are those RunFlow fills its destination with, so pixels outside the area or left
  // alone by the effect compare equal too.
  Ran e = {RandomBytes(src.size(), 61), cover ? RandomBytes(cover->size(), 62) : Bytes()};
  Reference(f, area, ox, oy, src, cover, &e.pixels, cover ? &e.mask : nullptr);
  return e;
}

TEST(FlowStreaks, TheNoiseBlockAndItsTaps) {
  for (int32_t R : {0, 3, 10, 30}) {
    // The kernels of radius 0 to R hold 1 + 3 + ... + (2R + 1) = (R + 1)² doubles, and the
    // directory four bytes for each; together that is the last term, 144 bytes for R = 3.
    EXPECT_EQ(FxFlowNoiseBytes(R), 18512 + 3 * (R + 82) * (R + 82) * 32 + (8 * R + 12) * (R + 1));
    for (int32_t oneSided : {0, 1}) {
      DescPtr desc(FxCreateFlowStreaks(IMG_RGB24, 0, 0, 5, R, oneSided, 1));
      const auto* block = static_cast<const FlowNoiseBlock*>(desc->workBuffer);
      // Everything the block holds lies inside the one allocation.
      EXPECT_EQ(block->directory + 4 * (R + 1), FxFlowNoiseBytes(R));
      for (int32_t i = 0; i <= R; ++i) {
        const double* k = FxFlowGaussian(block, i);
        double sum = 0;
        // A one-sided kernel is scaled to add up to 1 from its centre on, so the entries before
        // the centre stay out of the sum.
        for (int32_t t = oneSided ? i : 0; t <= 2 * i; ++t) sum += k[t];
        EXPECT_NEAR(sum, 1.0, 1e-12) << R << " " << i << " " << oneSided;
      }
    }
  }
  // The radius is held to 0..30.
  DescPtr wide(FxCreateFlowStreaks(IMG_GRAY8, 0, 0, 5, 45, 0, 1));
  EXPECT_EQ(static_cast<const FlowNoiseBlock*>(wide->workBuffer)->radius, 30u);
  DescPtr none(FxCreateFlowStreaks(IMG_GRAY8, 0, 0, 5, -2, 0, 1));
  EXPECT_EQ(static_cast<const FlowNoiseBlock*>(none->workBuffer)->radius, 0u);
  // Blocks of a destination's tile size, at most 160 a side.
  ImagePtr strip = Strip(IMG_RGB24, 400, 300);
  auto tiles = Grid(IMG_RGB24, 400, 300, 64, 256);
  int32_t w, h;
  FxFlowBlockSize(strip.get(), &w, &h);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 160);
  FxFlowBlockSize(tiles->image(), &w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 160);
}

TEST(FlowStreaks, EveryTypeEqualsThePlainRendering) {
  const RectL area = {4, 203, 236, 2};
  for (int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_MASK8}) {
    const int32_t bpp = ImgBytesPerPixel(type);
    const Bytes src = RandomBytes(size_t(240) * 210 * bpp, 40 + uint32_t(type));
    Bytes cover = RandomBytes(size_t(240) * 210, 41);
    // Besides scattered holes, columns 101 to 119 are closed. The longest streak here reaches 6
    // pixels and one more for its corner, so around column 110 nothing open is met and the pixel
    // must be kept.
    for (size_t i = 0; i < cover.size(); ++i)
      if (cover[i] < 80 || (i % 240 > 100 && i % 240 < 120)) cover[i] = 0;
    const Flow flows[] = {{type, 240, 210, 0, 30, 5, 3, 0, 7},
                          {type, 240, 210, 60, -45, 2, 6, 1, 8},
                          {type, 240, 210, 100, 200, 12, 1, 0, 9}};
    for (const Flow& f : flows) {
      for (bool masks : {false, true}) {
        const Ran expected = Expected(f, src, masks ? &cover : nullptr, area, 0, 0);
        // The expected bytes are made once, since tiling must not show in the result; a tile of
        // 256 holds the whole image.
        for (int32_t tile : {0, 64, 256}) {
          const Ran ran = RunFlow(f, src, masks ? &cover : nullptr, area, 0, 0, tile);
          EXPECT_TRUE(ran.pixels == expected.pixels)
              << "type " << type << " radius " << f.radius << " masks " << masks << " tile " << tile;
          EXPECT_TRUE(ran.mask == expected.mask) << "type " << type << " tile " << tile;
        }
      }
    }
  }
}

TEST(FlowStreaks, ThreadsSeedsAndADestinationAwayFromTheSource) {
  const Flow f = {IMG_RGB24, 330, 300, 30, 15, 4, 4, 0, 21};
  const Bytes src = RandomBytes(size_t(f.w) * f.h * 3, 50);
  // Moved by (25, 17) the area still fits the image, and as neither number is a multiple of 64 the
  // tile borders cut source and destination at different pixels.
  const RectL area = {40, 290, 320, 30};
  // The destination rect moved toward the origin: the pixels land at the source's place less
  // the offset.
  const Ran expected = Expected(f, src, nullptr, area, 25, 17);
  for (int32_t threads : {1, 3, 8}) {
    ThreadCount count(threads);
    EXPECT_TRUE(RunFlow(f, src, nullptr, area, 25, 17, 64).pixels == expected.pixels) << threads;
  }
  // The same seed repeats, another differs.
  Flow other = f;
  other.seed = 22;
  EXPECT_TRUE(RunFlow(f, src, nullptr, area, 0, 0, 64).pixels ==
              RunFlow(f, src, nullptr, area, 0, 0, 256).pixels);
  EXPECT_FALSE(RunFlow(other, src, nullptr, area, 0, 0, 64).pixels ==
               RunFlow(f, src, nullptr, area, 0, 0, 64).pixels);
}

TEST(FlowStreaks, RadiusZeroCopiesAfterTheTurbulence) {
  const RectL area = {0, 99, 119, 0};
  const Bytes src = RandomBytes(120 * 100 * 3, 51);
  const Bytes cover = RandomBytes(120 * 100, 52);
  EXPECT_TRUE(RunFlow({IMG_RGB24, 120, 100, 0, 0, 5, 0, 0, 3}, src, nullptr, area, 0, 0, 64).pixels == src);
  const Ran masked = RunFlow({IMG_RGB24, 120, 100, 0, 0, 5, 0, 0, 3}, src, &cover, area, 0, 0, 64);
  // At radius 0 the colours are copied even where the mask is 0, unlike a streak that finds
  // nothing open.
  EXPECT_TRUE(masked.pixels == src);
  EXPECT_TRUE(masked.mask == cover);
  const Flow turbulent = {IMG_RGB24, 120, 100, 80, 0, 5, 0, 0, 3};
  const Ran ran = RunFlow(turbulent, src, nullptr, area, 0, 0, 64);
  EXPECT_TRUE(ran.pixels == Expected(turbulent, src, nullptr, area, 0, 0).pixels);
  // Without this, a turbulence that did nothing in both renderings would pass.
  EXPECT_FALSE(ran.pixels == src);
}

TEST(FlowStreaks, TransparentSamplesAreRenormalisedOrLeaveThePixel) {
  const int32_t w = 90, h = 80;
  const RectL area = {0, h - 1, w - 1, 0};
  const Bytes src(size_t(w) * h, 200);
  // Open on the left half, closed on the right.
  Bytes cover(size_t(w) * h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < 45; ++x) cover[size_t(y) * w + x] = 255;
  const Flow f = {IMG_GRAY8, w, h, 0, 0, 3, 5, 0, 4};
  const Ran ran = RunFlow(f, src, &cover, area, 0, 0, 32);
  const Bytes before = RandomBytes(src.size(), 61);
  // With radius 5, column 10 samples only open pixels and column 80 only closed ones, the open
  // half ending at column 44.
  for (int32_t y = 0; y < h; ++y) {
    // Deep inside the open half the grey stays 200 and the mask full (but for the
    // truncations); far into the closed half the mask is 0 and the destination keeps its pixel.
    EXPECT_NEAR(ran.pixels[size_t(y) * w + 10], 200, 1) << y;
    EXPECT_GE(ran.mask[size_t(y) * w + 10], 254) << y;
    EXPECT_EQ(ran.mask[size_t(y) * w + 80], 0) << y;
    EXPECT_EQ(ran.pixels[size_t(y) * w + 80], before[size_t(y) * w + 80]) << y;
  }
  // Near the edge the colour is renormalised, not darkened by the missing weight: about 200
  // (the per-corner roundings weigh more where little is covered) wherever weight is left.
  int32_t partial = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 40; x < 50; ++x) {
      const int32_t m = ran.mask[size_t(y) * w + x];
      if (m > 0 && m < 250) ++partial;
      if (m >= 16) {
        EXPECT_NEAR(ran.pixels[size_t(y) * w + x], 200, 8) << x << "," << y << " " << m;
      }
    }
  // Shows that the loop did meet partly covered pixels.
  EXPECT_GT(partial, 0);
}

}  // namespace
