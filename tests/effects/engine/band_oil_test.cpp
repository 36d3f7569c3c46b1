// The frequency band filter and oil paint: the filter against a plain two-dimensional DFT of
// the mirrored extension, its neutral and flat gains, a cosine in and out of a band, the
// spectrum it leaves for a preview; oil paint against a plain histogram per pixel, its radius
// from the resolution; both alike at every thread count and tiling.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

#include "effects/engine/band_filter.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/oil_paint.h"
#include "engine_test_util.h"

namespace {

using Complex = std::complex<double>;

// Inner and outer are distances from zero frequency. The gains are percentages: a applies below
// inner, b from inner to outer with both ends included, and c beyond.
struct Gains {
  int32_t inner, outer, a, b, c;
};

// The filter as first described, a direct DFT of each channel's mirrored extension.
Bytes BandReference(const Bytes& src, int32_t w, int32_t h, int32_t bpp, const Gains& g) {
  // The sides come from the engine's own function, so this reference does not check them by
  // itself; the tests below that write out 64 by 32 and 512 by 256 do.
  const int32_t pw = FxBandFilterSide(w), ph = FxBandFilterSide(h);
  // Reflects with the edge pixel repeated: for n = 45, index 45 reads 44 and index 63 reads 26. It
  // holds up to 2n - 1, which reads 0, so a side may be at most twice the image's.
  const auto mirror = [](int32_t i, int32_t n) { return i < n ? i : 2 * n - 1 - i; };
  // Transforms count lines of n values in place. Line s starts at s * stride and its values lie
  // step apart, so one routine serves rows and columns. A sign of -1 goes forward and 1 goes back,
  // and neither direction scales.
  const auto dft = [](std::vector<Complex>& v, int32_t n, int32_t step, int32_t count,
                      int32_t stride, double sign) {
    for (int32_t s = 0; s < count; ++s) {
      // Every output needs all n inputs, so the line is written back only once it is complete.
      std::vector<Complex> out(n);
      for (int32_t k = 0; k < n; ++k)
        for (int32_t j = 0; j < n; ++j)
          out[k] += v[size_t(s) * stride + size_t(j) * step] *
                    std::polar(1.0, sign * 2 * std::numbers::pi * j * k / n);
      for (int32_t k = 0; k < n; ++k) v[size_t(s) * stride + size_t(k) * step] = out[k];
    }
  };
  Bytes out(src.size());
  for (int32_t c = 0; c < bpp; ++c) {
    std::vector<Complex> f(size_t(pw) * ph);
    for (int32_t y = 0; y < ph; ++y)
      for (int32_t x = 0; x < pw; ++x)
        f[size_t(y) * pw + x] = src[(size_t(mirror(y, h)) * w + mirror(x, w)) * bpp + c];
    // Rows first, with neighbours one apart, then columns, with neighbours pw apart; the way back
    // below uses the same two calls.
    dft(f, pw, 1, ph, pw, -1);
    dft(f, ph, pw, pw, 1, -1);
    for (int32_t v = 0; v < ph; ++v) {
      for (int32_t u = 0; u < pw; ++u) {
        // The upper half of the indices stands for negative frequencies: with a side of 64, index
        // 63 is -1 and index 32 is -32. Without this the distance would grow towards the far
        // corner instead of being symmetric.
        const int32_t su = u < pw / 2 ? u : u - pw, sv = v < ph / 2 ? v : v - ph;
        const double rho = std::sqrt(double(su * su + sv * sv));
        // The first test wins, so with inner 4 and outer 2 everything below 4 takes a, the rest
        // takes c, and b is never used.
        const int32_t percent = rho < g.inner ? g.a : rho <= g.outer ? g.b : g.c;
        // The zero frequency carries the mean and keeps full gain whatever the settings, which is
        // why zero gains leave a flat image and not a black one.
        const double gain = !u && !v ? 1 : percent / 100.0;
        f[size_t(v) * pw + u] *= gain;
      }
    }
    dft(f, pw, 1, ph, pw, 1);
    dft(f, ph, pw, pw, 1, 1);
    // Only the original w by h corner is kept. The division by pw * ph makes up for the unscaled
    // transforms, and the clamp is needed because removing frequencies can push values outside a
    // byte.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        out[(size_t(y) * w + x) * bpp + c] =
            FxClampByte(int32_t(std::lround(f[size_t(y) * pw + x].real() / (pw * ph))));
  }
  return out;
}

// A failed run is reported with EXPECT, since gtest's ASSERT macros cannot be used in a function
// that returns a value.
Bytes Band(const Bytes& src, int32_t type, int32_t w, int32_t h, const Gains& g, int32_t tile = 0) {
  ImagePair pair(type, w, h, tile, src, Bytes(src.size()));
  DescPtr desc(FxCreateBandFilter(type, g.inner, g.outer, g.a, g.b, g.c, nullptr, 0));
  EXPECT_EQ(FxRunWhole(pair.dst(), pair.src(), desc.get(), nullptr), FX_DONE);
  return ReadAll(pair.dst());
}

TEST(BandFilter, AgreesWithADirectTransformWithinOne) {
  // An odd height leaves a lone row where the rows of one channel go in pairs.
  for (const auto& [w, h] : {std::pair{12, 10}, std::pair{11, 9}}) {
    for (const int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8}) {
      const int32_t bpp = ImgBytesPerPixel(type);
      const Bytes src = RandomBytes(size_t(w) * h * bpp, 7 + type);
      // Without the outside gain the columns beyond the band are left out of the transforms.
      for (const Gains& g : {Gains{3, 5, 30, 100, 60}, Gains{1, 2, 100, 0, 40},
                             Gains{2, 9, 0, 70, 100}, Gains{2, 4, 60, 100, 0},
                             Gains{4, 2, 100, 30, 0}}) {
        const Bytes want = BandReference(src, w, h, bpp, g);
        const Bytes got = Band(src, type, w, h, g);
        // A difference of one is allowed, as two ways of computing the same sum may round to
        // neighbouring bytes.
        for (size_t i = 0; i < want.size(); ++i)
          ASSERT_LE(std::abs(int(want[i]) - int(got[i])), 1)
              << w << " x " << h << " type " << type << " byte " << i;
      }
    }
  }
}

TEST(BandFilter, FullGainsKeepTheImageAndNoGainsLeaveTheMean) {
  // The extended sides are written out here, so the expected mean does not depend on the engine's
  // choice of size.
  const int32_t w = 45, h = 30, pw = 64, ph = 32;
  const Bytes src = RandomBytes(size_t(w) * h * 3, 3);
  EXPECT_EQ(Band(src, IMG_RGB24, w, h, {25, 50, 100, 100, 100}), src);
  // Flat: each channel the mean of its extension.
  const Bytes flat = Band(src, IMG_RGB24, w, h, {25, 50, 0, 0, 0});
  for (int32_t c = 0; c < 3; ++c) {
    double sum = 0;
    for (int32_t y = 0; y < ph; ++y)
      for (int32_t x = 0; x < pw; ++x) {
        const int32_t sx = x < w ? x : 2 * w - 1 - x, sy = y < h ? y : 2 * h - 1 - y;
        sum += src[(size_t(sy) * w + sx) * 3 + c];
      }
    const int mean = int(std::lround(sum / (pw * ph)));
    for (size_t i = c; i < flat.size(); i += 3) ASSERT_EQ(flat[i], mean) << "channel " << c;
  }
}

TEST(BandFilter, ACosineInTheBandPassesAtFullGainAndGoesAtNone) {
  // Across 32 columns, symmetric about the mirror: its extension to 64 is the pure cosine of
  // frequency 10.
  const int32_t n = 32;
  // The values run from about 28 to 228, so nothing is clipped and the wave stays a single
  // frequency beside its mean of 128.
  Bytes src(size_t(n) * n);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x)
      src[size_t(y) * n + x] =
          uint8_t(std::lround(128 + 100 * std::cos(2 * std::numbers::pi * 10 * (x + 0.5) / 64)));
  // Frequency 10 lies in the band from 5 to 15. The first run keeps only the band and the mean,
  // which is the whole image; the second removes the band and leaves 128. The tolerance of 2 takes
  // in the rounding of the source to bytes.
  const Bytes kept = Band(src, IMG_GRAY8, n, n, {5, 15, 0, 100, 0});
  const Bytes gone = Band(src, IMG_GRAY8, n, n, {5, 15, 100, 0, 100});
  for (size_t i = 0; i < src.size(); ++i) {
    ASSERT_LE(std::abs(int(kept[i]) - int(src[i])), 2) << i;
    ASSERT_LE(std::abs(int(gone[i]) - 128), 2) << i;
  }
}

TEST(BandFilter, ThePreviewFlagLeavesTheCentredSpectrum) {
  const int32_t w = 300, h = 200;
  const Bytes src = RandomBytes(size_t(w) * h * 3, 11);
  ImagePair pair(IMG_RGB24, w, h, 0, src, Bytes(src.size()));
  ImageHeader* preview = nullptr;
  DescPtr desc(FxCreateBandFilter(IMG_RGB24, 25, 50, 100, 100, 100, &preview, 1));
  ASSERT_EQ(FxRunWhole(pair.dst(), pair.src(), desc.get(), nullptr), FX_DONE);
  ASSERT_NE(preview, nullptr);
  // Takes over the preview that the filter left, so that it is released even if a later check
  // fails.
  ImagePtr held(preview);
  EXPECT_EQ(preview->type, IMG_GRAY8);
  EXPECT_EQ(preview->width, 512);
  EXPECT_EQ(preview->height, 256);
  // The spectrum has the extended size, 512 by 256, so its centre is row 128, column 256.
  const Bytes spectrum = ReadAll(preview);
  // The mean, larger than every other, is full white at the centre.
  EXPECT_EQ(spectrum[size_t(128) * 512 + 256], 255);
  EXPECT_EQ(ReadAll(pair.dst()), src);
  // Without the flag nothing is left.
  ImageHeader* none = nullptr;
  // The pointer starts as null and is still handed over, so finding it null afterwards shows that
  // the flag decides and not the address.
  DescPtr plain(FxCreateBandFilter(IMG_RGB24, 25, 50, 100, 100, 100, &none, 0));
  ASSERT_EQ(FxRunWhole(pair.dst(), pair.src(), plain.get(), nullptr), FX_DONE);
  EXPECT_EQ(none, nullptr);
}

// Oil paint as first described: per pixel a histogram of the window within the bounds.
Bytes OilReference(const Bytes& src, int32_t type, int32_t w, const RectL& b, int32_t r,
                   const Bytes& before) {
  const int32_t bpp = ImgBytesPerPixel(type);
  // Starting from the old destination makes the result keep every pixel outside the bounds.
  Bytes out = before;
  for (int32_t y = b.bottom; y <= b.top; ++y) {
    for (int32_t x = b.x0; x <= b.x1; ++x) {
      int32_t count[256] = {};
      int64_t sum[256][4] = {};
      // Both ends are inclusive, and the window is cut at the bounds, not at the image's edge: in
      // a corner of the bounds a radius of 1 leaves 2 by 2 pixels.
      for (int32_t j = std::max(y - r, b.bottom); j <= std::min(y + r, b.top); ++j)
        for (int32_t i = std::max(x - r, b.x0); i <= std::min(x + r, b.x1); ++i) {
          const uint8_t* p = &src[(size_t(j) * w + i) * bpp];
          const int32_t l = FxPixelLuminance(p, type);
          ++count[l];
          for (int32_t c = 0; c < bpp; ++c) sum[l][c] += p[c];
        }
      // Only a strictly larger count replaces the best, so among tied bins the lowest luminance
      // wins. The chosen bin is never empty, because the window contains the pixel itself, so the
      // division below is defined; it rounds down.
      int32_t best = 0;
      for (int32_t l = 1; l < 256; ++l)
        if (count[l] > count[best]) best = l;
      for (int32_t c = 0; c < bpp; ++c)
        out[(size_t(y) * w + x) * bpp + c] = uint8_t(sum[best][c] / count[best]);
    }
  }
  return out;
}

TEST(OilPaint, EqualsAPlainHistogramPerPixelAtEveryThreadCountAndTiling) {
  const int32_t w = 150, h = 120;
  const RectL bounds = {7, 111, 140, 4};
  for (const int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24}) {
    const int32_t bpp = ImgBytesPerPixel(type);
    // Few levels, so that bins tie.
    Bytes src = RandomBytes(size_t(w) * h * bpp, 5 + type);
    // Leaves eight values from 0 to 210: a byte of 13 becomes 5 * 30 = 150.
    for (uint8_t& v : src) v = uint8_t((v & 7) * 30);
    const Bytes before = RandomBytes(src.size(), 9);
    for (const int32_t r : {1, 3, 6}) {
      const Bytes want = OilReference(src, type, w, bounds, r, before);
      for (const int32_t threads : {1, 3, 8}) {
        for (const int32_t tile : {0, 64, 256}) {
          ThreadCount count(threads);
          ImagePair pair(type, w, h, tile, src, before);
          DescPtr desc(FxCreateOilPaint(type, r, 0, 0));
          ASSERT_EQ(FxRun(pair.dst(), pair.src(), &bounds, &bounds, &bounds, desc.get(), nullptr),
                    FX_DONE);
          ASSERT_EQ(ReadAll(pair.dst()), want)
              << "type " << type << " r " << r << " threads " << threads << " tile " << tile;
        }
      }
    }
  }
}

TEST(OilPaint, KeepsAUniformImageAndTakesItsRadiusFromTheResolution) {
  // With one colour all pixels fall into one bin, whose average is that colour at any radius and
  // at the borders.
  const Bytes grey(size_t(40) * 30 * 3, 93);
  ImagePair pair(IMG_RGB24, 40, 30, 0, grey, Bytes(grey.size()));
  DescPtr desc(FxCreateOilPaint(IMG_RGB24, 9, 0, 0));
  ASSERT_EQ(FxRunWhole(pair.dst(), pair.src(), desc.get(), nullptr), FX_DONE);
  EXPECT_EQ(ReadAll(pair.dst()), grey);
  // An inch is 0.0000254 km, so 300 dots per inch become 11811024 per kilometre.
  const auto perKm = [](double dpi) { return int32_t(std::lround(dpi / 0.0000254)); };
  // The expected values fit a scale of dpi / 150: 3 at 300 gives 6, and 3 at 72 gives 1.44, so 1.
  // For 9 at 1200 that would be 72, but the result is held at 32. With the flag at 0 the radius
  // stays as given.
  EXPECT_EQ(FxOilPaintRadius(3, 1, perKm(300)), 6);
  EXPECT_EQ(FxOilPaintRadius(3, 1, perKm(72)), 1);
  EXPECT_EQ(FxOilPaintRadius(9, 1, perKm(1200)), 32);
  EXPECT_EQ(FxOilPaintRadius(3, 0, perKm(300)), 3);
  EXPECT_EQ(FxCreateOilPaint(IMG_PALETTED, 3, 0, 0), nullptr);
}

TEST(BandFilter, TheSameBytesAtEveryThreadCountAndTiling) {
  const int32_t w = 130, h = 70;
  const Bytes src = RandomBytes(size_t(w) * h * 4, 21);
  const Gains g = {6, 20, 40, 100, 10};
  Bytes first;
  for (const int32_t threads : {1, 3, 8}) {
    for (const int32_t tile : {0, 64, 256}) {
      ThreadCount count(threads);
      const Bytes got = Band(src, IMG_CMYK32, w, h, g, tile);
      // The first pass, one thread and no tiling, becomes the standard for all the others.
      if (first.empty()) first = got;
      ASSERT_EQ(got, first) << "threads " << threads << " tile " << tile;
    }
  }
}

}  // namespace
