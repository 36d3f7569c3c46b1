// The run blends of both sets toward a run of pixels and toward one colour: every vector width
// gives the bytes of the per-byte blend, for every pixel size and run length, onto itself too,
// and writes nothing beyond the run (the guard bytes after it stay).
#include "raster/kernels/blend_pixels.h"

#include <gtest/gtest.h>

#include "raster/kernels/blend_wide.h"
#include "raster/kernels/kernel_math.h"
#include "tests/raster/kernels/kernel_test_util.h"
#include "tests/raster/kernels/wide_path.h"

namespace {

struct BlendSet {
  const char* name;
  void (*pixels)(uint8_t*, const uint8_t*, const uint8_t*, uint32_t, int);
  void (*colour)(uint8_t*, const uint8_t*, const uint8_t*, uint32_t, int);
  uint32_t (*one)(uint32_t, uint32_t, uint32_t);
};

const BlendSet kSets[] = {
    {"table", KrnBlendPixels, KrnBlendColor, KrnBlend},
    {"exact", KrnBlendPixelsExact, KrnBlendColorExact, KrnExactBlend},
};

TEST(BlendPixels, EveryPathGivesTheBytesOfTheByteBlend) {
  std::mt19937 rng(5);
  const bool wide = g_krnWideBlends;
  for (bool on : {false, wide}) {
    WidePath path(on);
    for (const BlendSet& set : kSets) {
      for (int n : {1, 3, 4}) {
        for (uint32_t count = 0; count <= 300; count += count < 40 ? 1 : 37) {
          const Bytes d0 = RandomBytes(rng, count * n + 8), s = RandomBytes(rng, count * n);
          const Bytes cov = RandomCoverage(rng, count), colour = RandomBytes(rng, size_t(n));
          Bytes expectedRun = d0, expectedColour = d0, expectedOnto = d0;
          for (uint32_t b = 0; b < count * n; ++b) {
            expectedRun[b] = uint8_t(set.one(d0[b], s[b], cov[b / n]));
            expectedColour[b] = uint8_t(set.one(d0[b], colour[b % n], cov[b / n]));
            expectedOnto[b] = uint8_t(set.one(d0[b], d0[b], cov[b / n]));
          }
          Bytes run = d0, toColour = d0, onto = d0;
          set.pixels(run.data(), s.data(), cov.data(), count, n);
          set.colour(toColour.data(), colour.data(), cov.data(), count, n);
          ASSERT_EQ(run, expectedRun) << set.name << " wide " << on << " n " << n << " " << count;
          ASSERT_EQ(toColour, expectedColour) << set.name << " wide " << on << " n " << n;
          set.pixels(onto.data(), onto.data(), cov.data(), count, n);
          ASSERT_EQ(onto, expectedOnto) << set.name << " wide " << on << " n " << n;
        }
      }
    }
  }
}

// All 65536 pairs of bytes at every coverage, through each path.
TEST(BlendPixels, EveryTripleOnEveryPath) {
  Bytes d(65536), s(65536), cov(65536);
  for (bool on : {false, g_krnWideBlends}) {
    WidePath path(on);
    for (const BlendSet& set : kSets) {
      for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t i = 0; i < 65536; ++i) {
          d[i] = uint8_t(i >> 8);
          s[i] = uint8_t(i);
          cov[i] = uint8_t(a);
        }
        set.pixels(d.data(), s.data(), cov.data(), 65536, 1);
        for (uint32_t i = 0; i < 65536; ++i) {
          ASSERT_EQ(d[i], set.one(i >> 8, i & 255, a)) << set.name << " wide " << on << " " << i;
        }
      }
    }
  }
}

}  // namespace
