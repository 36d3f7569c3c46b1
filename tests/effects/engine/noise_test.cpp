// Noise: the shape table and its search, the three families' deviations, each pixel's own
// generator, and what the density, the amplitude and the per-channel flag leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "effects/engine/fx_random.h"
#include "effects/engine/noise.h"
#include "engine_test_util.h"

namespace {

TEST(Noise, TheShapeTableAscendsThroughItsFixedPoints) {
  // Entry 32(k + 1) is pinned for each k, so the seven checks sit at indices 32, 64, ... 224. With
  // the two ends below they hold the curve's shape, and the strict ascent gives each level a
  // single index.
  const int32_t at[7] = {39, 156, 464, 1180, 2656, 5364, 9807};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(g_noiseShapeTable[32 * (k + 1)], at[k]) << k;
  EXPECT_EQ(g_noiseShapeTable[0], 0);
  EXPECT_EQ(g_noiseShapeTable[255], 16384);
  for (int k = 1; k < 256; ++k) EXPECT_LT(g_noiseShapeTable[k - 1], g_noiseShapeTable[k]) << k;
  // The search from each bracket finds what a search of the whole table finds.
  for (int32_t w = 0; w <= 16384; ++w) {
    // The last entry is 16384, so the search never runs off the end for these w. Ties go to the
    // entry itself: w = 39 gives index 32, w = 40 gives 33.
    const auto first = std::lower_bound(g_noiseShapeTable.begin(), g_noiseShapeTable.end(), w);
    ASSERT_EQ(FxNoiseShapeMagnitude(w), first - g_noiseShapeTable.begin()) << w;
  }
}

TEST(Noise, DeviationsOfEachFamily) {
  int32_t least = 0, most = 0;
  std::set<int32_t> spikes;
  int32_t spiking = 0;
  // Covers the whole 15-bit range of a draw, 0 to 32767.
  for (int32_t u = 0; u < 32768; ++u) {
    const int32_t d = FxNoiseUniformDeviation(1024, u);
    least = std::min(least, d);
    most = std::max(most, d);
    const int32_t s = FxNoiseSpikeDeviation(256, u);
    spikes.insert(s);
    // Counts each value of u / 128 once, at the first u that has it.
    if (u % 128 == 0 && s != 0) ++spiking;
    const int32_t shaped = FxNoiseShapedDeviation(256, u);
    ASSERT_LE(std::abs(shaped), 255) << u;
    // The upper half of the draws gives the negative deviations. A magnitude of 0 has no sign, so
    // it is let through in either half.
    ASSERT_EQ(shaped < 0, u > 16383 && shaped != 0) << u;
  }
  // The range is lopsided because u / 128 - 128 runs from -128 to 127: 1024 x -128 / 128 = -1024,
  // but 1024 x 127 / 128 = 1016.
  EXPECT_EQ(least, -1024);
  EXPECT_EQ(most, 1016);
  EXPECT_EQ(spikes, (std::set<int32_t>{-255, 0, 255}));
  EXPECT_EQ(spiking, 22) << "of the 256 values of u / 128";
  // Draws 0 and 32767 give the largest deviations at full amplitude, so a 0 here comes from the
  // amplitude alone.
  EXPECT_EQ(FxNoiseUniformDeviation(0, 0), 0);
  EXPECT_EQ(FxNoiseSpikeDeviation(0, 32767), 0);
}

// Grey 128 everywhere under uniform and spike noise at 100 % density and amplitude: each
// pixel's first draw from its own generator decides it and, for these families, sets it.
TEST(Noise, EachPixelDrawsFromItsOwnGenerator) {
  const int32_t w = 64, h = 48;
  ImagePtr src = Strip(IMG_GRAY8, w, h);
  WriteAll(src.get(), Bytes(size_t(w) * h, 128));
  for (int32_t kind : {FX_NOISE_UNIFORM, FX_NOISE_SPIKE}) {
    DescPtr desc(FxCreateNoise(IMG_GRAY8, kind, 100, 100, 0));
    // Seeding twice with the same number lets the test read the 64-bit value that the run then
    // draws as its own seed. Any other draw between the second seeding and the run would shift
    // every expected pixel.
    FxRandomSeed(77);
    const uint64_t seed = FxRandom64();
    FxRandomSeed(77);
    const Bytes out = Apply(desc.get(), src.get());
    int32_t passed = 0;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        // One step of a linear congruential generator, wrapping at 32 bits; bits 16 to 30 of the
        // state are the draw.
        uint32_t state = uint32_t(FxPositionHash(seed, x, y)) * 214013u + 2531011u;
        const int32_t v = int32_t((state >> 16) & 0x7FFF);
        int32_t want = 128;
        // The low seven bits decide whether the pixel is touched, the bits above them by how much.
        // A draw of 16010 is 125 x 128 + 10: 10 passes, and 1024 x (125 - 128) / 128 = -24 makes
        // the pixel 104.
        if (kind == FX_NOISE_UNIFORM && v % 128 < 127) {
          want = std::clamp(128 + ((1024 * ((v / 128) % 256 - 128)) >> 7), 0, 255);
          ++passed;
        }
        if (kind == FX_NOISE_SPIKE && v % 256 < 255) {
          const int32_t e = (v / 128) % 256;
          // Values 234 to 244 take 255 away and 245 to 255 add it, eleven each; from 128 both
          // clamp to the ends.
          want = e < 234 ? 128 : e < 245 ? 0 : 255;
          ++passed;
        }
        ASSERT_EQ(out[size_t(y) * w + x], want) << kind << " at " << x << "," << y;
      }
    }
    // Pixels that fail the gate are expected at 128, as is an untouched image, so most of them
    // must have passed for the comparison to mean something.
    EXPECT_GT(passed, w * h * 9 / 10);
  }
}

TEST(Noise, DensityOrAmplitudeZeroLeavesThePixels) {
  for (int32_t type : {IMG_GRAY8, IMG_RGB24, IMG_LAB24, IMG_CMYK32}) {
    ImagePtr src = Strip(type, 33, 21);
    FillRandom(src.get(), 4);
    const Bytes in = ReadAll(src.get());
    for (int32_t kind : {FX_NOISE_SHAPED, FX_NOISE_SPIKE, FX_NOISE_UNIFORM}) {
      DescPtr sparse(FxCreateNoise(type, kind, 100, 0, 1));
      DescPtr flat(FxCreateNoise(type, kind, 0, 100, 1));
      EXPECT_EQ(Apply(sparse.get(), src.get()), in) << type << " kind " << kind;
      EXPECT_EQ(Apply(flat.get(), src.get()), in) << type << " kind " << kind;
      // The control: with both settings at 100 the same image must change, so the equalities above
      // are not met by an effect that does nothing.
      DescPtr loud(FxCreateNoise(type, kind, 100, 100, 1));
      EXPECT_NE(Apply(loud.get(), src.get()), in) << type << " kind " << kind;
    }
  }
}

// One deviation a pixel keeps a grey pixel grey and a Lab pixel's a and b; one a channel does
// neither.
TEST(Noise, OneDeviationAPixelKeepsGreysAndLabColours) {
  const int32_t w = 40, h = 30;
  ImagePtr grey = Strip(IMG_RGB24, w, h);
  Bytes greys(size_t(w) * h * 3);
  // The three bytes of a pixel share i / 3 and so one level, from 60 to 199.
  for (size_t i = 0; i < greys.size(); ++i) greys[i] = uint8_t(60 + (i / 3) % 140);
  WriteAll(grey.get(), greys);
  ImagePtr lab = Strip(IMG_LAB24, w, h);
  FillRandom(lab.get(), 5);
  const Bytes labIn = ReadAll(lab.get());
  for (int32_t kind : {FX_NOISE_SHAPED, FX_NOISE_SPIKE, FX_NOISE_UNIFORM}) {
    for (int32_t perChannel : {0, 1}) {
      DescPtr onGrey(FxCreateNoise(IMG_RGB24, kind, 80, 100, perChannel));
      DescPtr onLab(FxCreateNoise(IMG_LAB24, kind, 80, 100, perChannel));
      const Bytes g = Apply(onGrey.get(), grey.get()), l = Apply(onLab.get(), lab.get());
      bool allGrey = true, abKept = true, lightChanged = false;
      // Both images have three bytes a pixel and the same size, so one index walks the two.
      for (size_t i = 0; i < g.size(); i += 3) {
        allGrey &= g[i] == g[i + 1] && g[i + 1] == g[i + 2];
        abKept &= l[i + 1] == labIn[i + 1] && l[i + 2] == labIn[i + 2];
        lightChanged |= l[i] != labIn[i];
      }
      // Checked both ways: with a deviation for each channel, at least one pixel must lose its
      // grey, and one its a or b.
      EXPECT_EQ(allGrey, !perChannel) << kind;
      EXPECT_EQ(abKept, !perChannel) << kind;
      EXPECT_TRUE(lightChanged) << kind;
    }
  }
}

TEST(Noise, TwoRunsDiffer) {
  ImagePtr src = Strip(IMG_RGB24, 30, 20);
  FillRandom(src.get(), 6);
  DescPtr desc(FxCreateNoise(IMG_RGB24, FX_NOISE_SHAPED, 50, 50, 1));
  // Nothing reseeds the generator between the runs, so the second takes a different seed from the
  // same descriptor.
  EXPECT_NE(Apply(desc.get(), src.get()), Apply(desc.get(), src.get()));
}

}  // namespace
