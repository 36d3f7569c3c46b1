// Window filters: the mean, extremes, median and user kernel against brute-force windows on
// random tiled images of every type, the cases of each filter's settings, and the mask-aware
// form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "effects/engine/window_filter.h"
#include "engine_test_util.h"

namespace {

constexpr int32_t kTypes[] = {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_MASK8};

// The window values of channel c around (x, y), edges repeated.
std::vector<int32_t> Window(const Bytes& src, int32_t w, int32_t h, int32_t bpp, int32_t x,
                            int32_t y, int32_t c, int32_t r) {
  std::vector<int32_t> v;
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx) {
      const int32_t xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
      v.push_back(src[(size_t(yy) * w + xx) * bpp + c]);
    }
  return v;
}

using Reference = std::function<int32_t(const std::vector<int32_t>& window, int32_t x,
                                        int32_t channel, int32_t type)>;

Bytes Expected(const Bytes& src, int32_t type, int32_t w, int32_t h, int32_t r,
               const Reference& f) {
  const int32_t bpp = ImgBytesPerPixel(type);
  Bytes out(src.size());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < bpp; ++c) {
        const size_t at = (size_t(y) * w + x) * bpp + c;
        out[at] = uint8_t(f(Window(src, w, h, bpp, x, y, c, r), src[at], c, type));
      }
  return out;
}

TEST(WindowFilters, EqualBruteForceWindowsOnEveryType) {
  const Reference mean = [](const std::vector<int32_t>& v, int32_t, int32_t, int32_t) {
    int32_t s = 0;
    for (int32_t a : v) s += a;
    return s / int32_t(v.size());
  };
  const Reference most = [](const std::vector<int32_t>& v, int32_t x, int32_t c, int32_t type) {
    return type == IMG_LAB24 && c > 0 ? x : *std::max_element(v.begin(), v.end());
  };
  const Reference least = [](const std::vector<int32_t>& v, int32_t x, int32_t c, int32_t type) {
    return type == IMG_LAB24 && c > 0 ? x : *std::min_element(v.begin(), v.end());
  };
  const Reference median = [](std::vector<int32_t> v, int32_t, int32_t, int32_t) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  for (int32_t type : kTypes) {
    auto src = Grid(type, 45, 44, 17, 23);
    FillRandom(src->image(), uint32_t(type));
    const Bytes bytes = ReadAll(src->image());
    for (int32_t r : {1, 2, 7, 20}) {
      struct Filter {
        const char* name;
        EffectDesc* desc;
        const Reference* reference;
      };
      const Filter filters[] = {{"mean", FxMakeWindowMean(type, r, 100), &mean},
                                {"maximum", FxMakeMaximum(type, r, 100), &most},
                                {"minimum", FxMakeMinimum(type, r, 100), &least},
                                {"median", FxMakeMedian(type, r), &median}};
      for (const Filter& f : filters) {
        DescPtr desc(f.desc);
        EXPECT_EQ(Apply(desc.get(), src->image()), Expected(bytes, type, 45, 44, r, *f.reference))
            << f.name << " r " << r << " type " << type;
      }
    }
  }
}

// Every lower level of the median's rows gives the bytes of the best (shown above to be right),
// on blocks of small tiles and on whole rows of 1 to 210 pixels (every vector length, with and
// without a partial last vector); at radii 2 and 3 the plain code slides its histogram along the
// rows, the vector levels sort 5 x 5 windows through a network and slide their histograms down
// the byte columns.
TEST(WindowFilters, EveryFormOfTheMedianAgrees) {
  const int32_t best = FxWindowUseVectors(99);
  for (int32_t type : kTypes) {
    for (int32_t width : {83, 1, 5, 37, 150, 210}) {
      auto src = Grid(type, width, 21, 64, 16);
      FillRandom(src->image(), uint32_t(type + width) + 50);
      // Destination blocks of 19 x 13, or whole rows for the wider images.
      const int32_t blockWidth = width == 83 ? 19 : width;
      const auto run = [&](EffectDesc* desc) {
        auto dst = Grid(type, width, 21, blockWidth, 13);
        EXPECT_EQ(FxRunWhole(dst->image(), src->image(), desc, nullptr), FX_DONE);
        return ReadAll(dst->image());
      };
      for (int32_t r : {1, 2, 3, 7}) {
        for (EffectDesc* made : {FxMakeMedian(type, r), FxMakeDespeckle(type, r, 70)}) {
          DescPtr desc(made);
          const Bytes expected = run(desc.get());
          for (int32_t level = 0; level < best; ++level) {
            EXPECT_EQ(FxWindowUseVectors(level), level);
            EXPECT_EQ(run(desc.get()), expected)
                << "type " << type << " width " << width << " r " << r << " level " << level;
          }
          FxWindowUseVectors(best);
        }
      }
    }
  }
}

// The 3 x 3 median and despeckle of a part of the destination from a shifted part of the source,
// against brute-force windows: blocks cut by the rect, source rects across tile edges and image
// edges, blocks of several bands (each band's last source rows begin the next), tiles too small
// or rows too long for reading rows from the tiles, and a strip.
TEST(WindowFilters, ThreeByThreeMediansOfPartsEqualBruteForce) {
  struct Case {
    const char* name;
    int32_t type, width, height;
    int32_t srcTileW, srcTileH, dstTileW, dstTileH;  // dstTileW 0: a strip destination
    RectL rect;                                      // in the destination
    int32_t dx, dy;                                  // source minus destination
  };
  const Case cases[] = {
      {"shifted parts over small tiles", IMG_RGB24, 40, 30, 7, 5, 9, 6,
       RectOfBox(3, 2, 31, 24), 4, 1},
      {"shifted the other way to the edges", IMG_CMYK32, 40, 30, 11, 8, 9, 6,
       RectOfBox(2, 3, 36, 27), -2, -3},
      {"tiles too small to read from", IMG_GRAY8, 50, 9, 3, 2, 16, 4, RectOfBox(0, 0, 50, 9), 0, 0},
      {"tiles taller than a band, their rows back to back", IMG_RGB24, 48, 45, 16, 20, 16, 20,
       RectOfBox(0, 0, 48, 45), 0, 0},
      {"one row", IMG_LAB24, 20, 1, 6, 1, 8, 1, RectOfBox(0, 0, 20, 1), 0, 0},
      {"one column", IMG_MASK8, 1, 20, 1, 6, 1, 8, RectOfBox(0, 0, 1, 20), 0, 0},
      {"a strip of rows that fit", IMG_RGB24, 300, 12, 150, 5, 0, 0,
       RectOfBox(0, 0, 300, 12), 0, 0},
      {"a strip of rows too long", IMG_RGB24, 400, 12, 150, 5, 0, 0,
       RectOfBox(0, 1, 399, 11), 1, -1},
      {"the longest rows read, edges beside them", IMG_GRAY8, 1024, 6, 512, 4, 0, 0,
       RectOfBox(0, 0, 1024, 6), 0, 0},
  };
  for (const Case& c : cases) {
    const int32_t bpp = ImgBytesPerPixel(c.type);
    auto src = Grid(c.type, c.width, c.height, c.srcTileW, c.srcTileH);
    FillRandom(src->image(), uint32_t(c.width * 7 + c.type));
    const Bytes in = ReadAll(src->image());
    for (int32_t threshold : {-1, 40}) {
      DescPtr desc(threshold < 0 ? FxMakeMedian(c.type, 1) : FxMakeDespeckle(c.type, 1, threshold));
      std::unique_ptr<GridImage> grid;
      ImagePtr strip;
      ImageHeader* dst;
      if (c.dstTileW) {
        grid = Grid(c.type, c.width, c.height, c.dstTileW, c.dstTileH);
        dst = grid->image();
      } else {
        strip = Strip(c.type, c.width, c.height);
        dst = strip.get();
      }
      FillRandom(dst, 3);
      Bytes expected = ReadAll(dst);
      for (int32_t y = c.rect.bottom; y <= c.rect.top; ++y)
        for (int32_t x = c.rect.x0; x <= c.rect.x1; ++x)
          for (int32_t ch = 0; ch < bpp; ++ch) {
            std::vector<int32_t> v = Window(in, c.width, c.height, bpp, x + c.dx, y + c.dy, ch, 1);
            const int32_t centre = v[4];
            std::nth_element(v.begin(), v.begin() + 4, v.end());
            const bool keep = threshold >= 0 && std::abs(v[4] - centre) < threshold;
            expected[(size_t(y) * c.width + x) * bpp + ch] = uint8_t(keep ? centre : v[4]);
          }
      RectL from = c.rect;
      RectOffset(&from, c.dx, c.dy);
      const RectL bounds = Whole(src->image());
      ASSERT_EQ(FxRun(dst, src->image(), &c.rect, &from, &bounds, desc.get(), nullptr), FX_DONE)
          << c.name;
      EXPECT_EQ(ReadAll(dst), expected) << c.name << (threshold < 0 ? "" : ", despeckle");
    }
  }
}

TEST(WindowFilters, UserKernelsEqualBruteForceWeightedSums) {
  std::mt19937 rng(9);
  for (bool ring : {false, true}) {
    int32_t values[27];
    for (int32_t i = 0; i < 25; ++i) values[i] = int32_t(rng() % 21) - 8;
    if (ring) {
      for (int32_t i = 0; i < 25; ++i)
        if (i / 5 == 0 || i / 5 == 4 || i % 5 == 0 || i % 5 == 4) values[i] = 0;
    }
    values[25] = 7;
    values[26] = 20;
    const int32_t r = ring ? 1 : 2;
    const Reference weighted = [&](const std::vector<int32_t>& v, int32_t, int32_t, int32_t) {
      const int32_t n = 2 * r + 1, skip = 2 - r;
      int32_t s = 0;
      for (int32_t i = 0; i < n * n; ++i) s += v[i] * values[(i / n + skip) * 5 + i % n + skip];
      return std::clamp(values[26] + s / values[25], 0, 255);
    };
    for (int32_t type : kTypes) {
      auto src = Grid(type, 37, 29, 16, 16);
      FillRandom(src->image(), uint32_t(type) + 100);
      DescPtr desc(FxCreateUserKernel(type, values));
      EXPECT_EQ(static_cast<FxWindowFilter*>(desc->owned)->radius, r);
      EXPECT_EQ(Apply(desc.get(), src->image()), Expected(ReadAll(src->image()), type, 37, 29, r, weighted))
          << "type " << type << (ring ? " with a zero outer ring" : "");
    }
  }
}

// A grey image of one level with one bright pixel at (5, 5).
ImagePtr Spot(int32_t level, int32_t spot) {
  ImagePtr image = Strip(IMG_GRAY8, 11, 11);
  Bytes bytes(121, uint8_t(level));
  bytes[5 * 11 + 5] = uint8_t(spot);
  WriteAll(image.get(), bytes);
  return image;
}

TEST(WindowFilters, SettingsAndFlatAreas) {
  struct Case {
    const char* name;
    EffectDesc* desc;
    int32_t level, spot;
    int32_t atSpot, around;  // expected at the spot and at (0, 0); -1: the input itself
  };
  const Case cases[] = {
      {"mean of a flat area", FxMakeWindowMean(IMG_GRAY8, 1, 100), 90, 90, 90, 90},
      {"high pass of a flat area", FxMakeHighPass(IMG_GRAY8, 3, 100), 90, 90, 128, 128},
      {"median removes a lone pixel", FxMakeMedian(IMG_GRAY8, 1), 20, 250, 20, 20},
      {"despeckle at 255 keeps a 230 step", FxMakeDespeckle(IMG_GRAY8, 1, 255), 20, 250, 250, 20},
      {"despeckle at 255 takes a 255 step", FxMakeDespeckle(IMG_GRAY8, 1, 255), 0, 255, 0, 0},
      {"sharpen at strength 0", FxMakeWindowSharpen(IMG_GRAY8, 2, 0), 20, 250, -1, -1},
      {"mean at strength 0", FxMakeWindowMean(IMG_GRAY8, 2, 0), 20, 250, -1, -1},
      {"high pass at strength 0", FxMakeHighPass(IMG_GRAY8, 2, 0), 20, 250, -1, -1},
      {"maximum at strength 0", FxMakeMaximum(IMG_GRAY8, 2, 0), 20, 250, -1, -1},
      {"minimum at strength 0", FxMakeMinimum(IMG_GRAY8, 2, 0), 20, 250, -1, -1},
      {"relief of a flat area", FxMakeRelief(IMG_GRAY8, 3, 100, 30, 0, ColorRec{}), 70, 70, 70, 70},
      {"ring at amount 0", FxMakeRingKernel(IMG_GRAY8, 0), 20, 250, -1, -1},
  };
  for (const Case& c : cases) {
    DescPtr desc(c.desc);
    ImagePtr src = Spot(c.level, c.spot);
    const Bytes out = Apply(desc.get(), src.get());
    EXPECT_EQ(out[5 * 11 + 5], c.atSpot < 0 ? c.spot : c.atSpot) << c.name;
    EXPECT_EQ(out[0], c.around < 0 ? c.level : c.around) << c.name;
  }
  // The plain median and the despeckle at threshold 0 agree everywhere.
  auto noise = Grid(IMG_RGB24, 30, 30, 16, 16);
  FillRandom(noise->image(), 11);
  DescPtr median(FxMakeMedian(IMG_RGB24, 2));
  DescPtr despeckle(FxMakeDespeckle(IMG_RGB24, 2, 0));
  EXPECT_EQ(Apply(despeckle.get(), noise->image()), Apply(median.get(), noise->image()));
}

TEST(WindowFilters, KernelsOfTheRectBlurRingAndUserKernel) {
  DescPtr rect(FxMakeRectBlur(IMG_GRAY8, 3, 3));
  const auto* f = static_cast<const FxWindowFilter*>(rect->owned);
  EXPECT_EQ(f->radius, 1);
  EXPECT_EQ(std::vector<int32_t>(f->kernel, f->kernel + 11),
            (std::vector<int32_t>{1, 1, 1, 1, 2, 1, 1, 1, 1, 10, 0}));
  DescPtr tall(FxMakeRectBlur(IMG_GRAY8, 1000, -5));  // held to 41 rows, 1 column
  f = static_cast<const FxWindowFilter*>(tall->owned);
  EXPECT_EQ(f->radius, 20);
  EXPECT_EQ(f->kernel[41 * 41], 42);
  DescPtr ring(FxMakeRingKernel(IMG_GRAY8, 100));
  f = static_cast<const FxWindowFilter*>(ring->owned);
  EXPECT_EQ(f->radius, 2);
  EXPECT_EQ(f->kernel[25], 13);
  EXPECT_EQ(f->strength, 255);
  int32_t sum = 0;
  for (int32_t i = 0; i < 25; ++i) sum += f->kernel[i];
  EXPECT_EQ(sum, 13);
}

// Each point weighs 256, the one along the angle up and the other down: the grid sums to 0
// (a flat area gives 0), and its moment points along the angle.
TEST(WindowFilters, ReliefPointsLieAlongTheAngle) {
  for (int32_t angle : {0, 30, 45, 90, 135, 200, -60, 725}) {
    for (int32_t size : {3, 7, 41}) {
      std::vector<int32_t> grid(size_t(size) * size);
      FxReliefKernel(angle, size, grid.data());
      double sum = 0, mx = 0, my = 0;
      const int32_t c = size / 2;
      for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
          const int32_t w = grid[size_t(y) * size + x];
          sum += w;
          mx += w * (x - c);
          my += w * (y - c);
        }
      EXPECT_EQ(sum, 0) << angle << " " << size;
      const double expected = 2 * 256.0 * c;
      EXPECT_NEAR(mx, expected * std::cos(angle * M_PI / 180), expected * 0.02) << angle << " " << size;
      EXPECT_NEAR(my, expected * std::sin(angle * M_PI / 180), expected * 0.02) << angle << " " << size;
    }
  }
  // At 0 degrees the positive point is the middle right cell.
  int32_t grid[9];
  FxReliefKernel(0, 3, grid);
  EXPECT_EQ(grid[1 * 3 + 2], 256);
  EXPECT_EQ(grid[1 * 3 + 0], -256);
  // At 90 degrees the positive point is above, which is the last row.
  FxReliefKernel(90, 3, grid);
  EXPECT_EQ(grid[2 * 3 + 1], 256);
}

TEST(WindowFilters, ASmallImageNarrowsTheWindow) {
  auto src = Grid(IMG_RGB24, 3, 3, 2, 2);
  FillRandom(src->image(), 12);
  DescPtr wide(FxMakeWindowMean(IMG_RGB24, 20, 100));
  DescPtr narrow(FxMakeWindowMean(IMG_RGB24, 1, 100));
  EXPECT_EQ(Apply(wide.get(), src->image()), Apply(narrow.get(), src->image()));
}

TEST(WindowFilters, ExtremesOnLabChangeOnlyLightness) {
  auto src = Grid(IMG_LAB24, 20, 20, 8, 8);
  FillRandom(src->image(), 13);
  const Bytes in = ReadAll(src->image());
  DescPtr desc(FxMakeMaximum(IMG_LAB24, 2, 100));
  const Bytes out = Apply(desc.get(), src->image());
  int32_t changed = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (i % 3) {
      EXPECT_EQ(out[i], in[i]) << i;
    } else {
      changed += out[i] != in[i];
    }
  }
  EXPECT_GT(changed, 0);
}

// Masks that cover everything fully: the mean and median are the plain ones.
TEST(WindowFilters, FullMasksGiveThePlainMeanAndMedian) {
  for (int32_t type : {IMG_GRAY8, IMG_RGB24}) {
    ImagePtr src = Strip(type, 31, 25);
    FillRandom(src.get(), 14);
    ImagePtr dst = Strip(type, 31, 25);
    ImagePtr srcMask = Strip(IMG_MASK8, 31, 25);
    ImagePtr dstMask = Strip(IMG_MASK8, 31, 25);
    WriteAll(srcMask.get(), Bytes(31 * 25, 255));
    ImgSetMask(nullptr, nullptr, src.get(), srcMask.release(), nullptr);
    ImgSetMask(nullptr, nullptr, dst.get(), dstMask.release(), nullptr);
    for (EffectDesc* made : {FxMakeWindowMean(type, 3, 100), FxMakeMedian(type, 3)}) {
      DescPtr plain(made);
      const Bytes expected = Apply(plain.get(), src.get());
      FxSetWholeImage(plain.get());
      ASSERT_EQ(FxRunWhole(dst.get(), src.get(), plain.get(), nullptr), FX_DONE);
      EXPECT_EQ(ReadAll(dst.get()), expected) << "type " << type << " id " << plain->id;
    }
  }
}

// Uncovered pixels do not count: a median over a covered half ignores the other half.
TEST(WindowFilters, UncoveredPixelsDoNotCount) {
  ImagePtr src = Strip(IMG_GRAY8, 12, 12);
  Bytes bytes(144, 10), cover(144, 0);
  for (int32_t i = 0; i < 144; ++i) {
    if (i % 12 >= 6) bytes[i] = 200;  // the right half bright, and uncovered
    if (i % 12 < 6) cover[i] = 255;
  }
  WriteAll(src.get(), bytes);
  ImagePtr srcMask = Strip(IMG_MASK8, 12, 12);
  WriteAll(srcMask.get(), cover);
  ImgSetMask(nullptr, nullptr, src.get(), srcMask.release(), nullptr);
  ImagePtr dst = Strip(IMG_GRAY8, 12, 12);
  ImgSetMask(nullptr, nullptr, dst.get(), Strip(IMG_MASK8, 12, 12).release(), nullptr);
  DescPtr desc(FxSetWholeImage(FxMakeMaximum(IMG_GRAY8, 2, 100)));
  ASSERT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_DONE);
  const Bytes out = ReadAll(dst.get());
  EXPECT_EQ(out[5 * 12 + 5], 10) << "the bright uncovered neighbours are left out";
}

}  // namespace
