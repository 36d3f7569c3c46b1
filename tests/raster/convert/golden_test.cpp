// Golden conversions: a 64 x 64 photo-like pattern, from RGB and from grey, into 1 bit, the
// standard 16 and 236 palettes and a custom palette in dither modes 1 to 6, laid out as one
// picture per source (modes across, targets down) and compared byte for byte with the reviewed
// PNG files in tests/data/raster/convert. LIMNER_UPDATE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "raster/convert/convert.h"
#include "tests/raster/convert/convert_fixture.h"
#include "tests/raster/golden_png.h"

namespace {

using Golden = ConvertTest;

constexpr int32_t kSide = 64;

// Smooth colour gradients, a ring of hues, a grey wedge and hard edges.
int PatternByte(int32_t x, int32_t y, int k) {
  const double cx = x - 40.0, cy = y - 24.0, angle = std::atan2(cy, cx);
  const double radius = std::sqrt(cx * cx + cy * cy);
  if (y >= 56) return x * 4;                // grey wedge at the top
  if (x < 8) return (y / 8) % 2 ? 255 : 0;  // black and white bars
  if (radius < 18) {
    const double hue = angle + k * 2.0944;  // a wheel of hues
    return int(127.5 + 127.5 * std::cos(hue) * (radius / 18));
  }
  const int r = x * 4, g = y * 4, b = 255 - (x + y) * 2;
  return std::clamp(k == 0 ? b : k == 1 ? g : r, 0, 255);
}

PalettePtr CustomPalette() {
  // 24 colours: red 0, 85, 170, 255 by green 0, 128, 255 by blue 0, 255.
  PalettePtr palette(PalCreate(PAL_COLORS, 24));
  int i = 0;
  for (int r : {0, 85, 170, 255}) {
    for (int g : {0, 128, 255}) {
      for (int b : {0, 255}) PalSetEntry(palette.get(), i++, r, g, b);
    }
  }
  return palette;
}

struct Target {
  const char* name;
  PaletteRec* palette;  // null: 1 bit
  int32_t bits;
};

// The picture of one source: rows of targets, columns of modes, each cell the conversion shown
// as RGB, or magenta where the conversion answers 0.
std::vector<uint8_t> Picture(ImageHeader* source, const std::vector<Target>& targets) {
  const int32_t width = 6 * kSide, height = int32_t(targets.size()) * kSide;
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (size_t t = 0; t < targets.size(); ++t) {
    for (int32_t mode = 1; mode <= 6; ++mode) {
      ImagePtr out = targets[t].palette ? PalettedImage(targets[t].palette, targets[t].bits, kSide,
                                                        kSide, IMG_STORE_STRIP)
                                        : Strip(IMG_BITS1, kSide, kSide);
      CtxPtr ctx = Context(mode);
      const int ok = ImgConvert(ctx.get(), out.get(), 0, 0, source, 0, 0, kSide, kSide);
      ImagePtr shown = Strip(IMG_RGB24, kSide, kSide);
      EXPECT_EQ(ImgConvert(nullptr, shown.get(), 0, 0, out.get(), 0, 0, kSide, kSide), 1);
      const std::vector<int> v = Values(shown.get());
      for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
          // PNG rows run top-down and hold red, green, blue; image rows run upwards.
          const size_t to =
              ((size_t(t) * kSide + (kSide - 1 - y)) * width + (mode - 1) * kSide + x) * 3;
          const size_t from = (size_t(y) * kSide + x) * 3;
          rgb[to] = uint8_t(ok ? v[from + 2] : 255);
          rgb[to + 1] = uint8_t(ok ? v[from + 1] : 0);
          rgb[to + 2] = uint8_t(ok ? v[from] : 255);
        }
      }
    }
  }
  return rgb;
}

void ExpectGolden(const std::string& name, ImageHeader* source,
                  const std::vector<Target>& targets) {
  const std::vector<uint8_t> rgb = Picture(source, targets);
  const int32_t width = 6 * kSide, height = int32_t(targets.size()) * kSide;
  const std::string path = std::string(LIMNER_TEST_DATA) + "/raster/convert/" + name + ".png";
  ExpectGoldenPng(path, width, height, rgb,
                  [&](int32_t x, int32_t y) {
                    return "in " + name + ", target " + targets[size_t(y / kSide)].name +
                           ", mode " + std::to_string(x / kSide + 1) + ", at (" +
                           std::to_string(x % kSide) + ", " +
                           std::to_string(kSide - 1 - y % kSide) + ")";
                  },
                  name + ".actual.png");
}

TEST_F(Golden, PatternInEveryModeAndTarget) {
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  PalettePtr custom = CustomPalette();
  const std::vector<Target> targets = {{"1 bit", nullptr, 1},
                                       {"standard 16", std16.get(), 4},
                                       {"standard 236", std236.get(), 8},
                                       {"custom 24", custom.get(), 8}};
  ImagePtr rgb = Strip(IMG_RGB24, kSide, kSide);
  Fill(rgb.get(), PatternByte);
  ExpectGolden("pattern_rgb", rgb.get(), targets);
  ImagePtr grey = Strip(IMG_GRAY8, kSide, kSide);
  ASSERT_EQ(ImgConvert(nullptr, grey.get(), 0, 0, rgb.get(), 0, 0, kSide, kSide), 1);
  ExpectGolden("pattern_grey", grey.get(), targets);
}

}  // namespace
