// Serpentine error diffusion of B, G, R, grey and paletted rows into palette indices.
#include "raster/kernels/diffuse.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "tests/raster/kernels/kernel_test_util.h"
#include "tests/raster/kernels/palette_test_util.h"

namespace {

using Pixels = std::vector<std::array<int, 3>>;  // blue, green, red

// The diffusion written out over whole rows of errors: even rows left to right, odd rows right to
// left; the previous row's errors count 1 behind the pixel, 5 at it and 3 ahead of it in the
// row's direction, the pixel converted just before 7; the first row sees no previous row.
Bytes ReferenceDiffuse(const PaletteRec* target, int width, int rows, const Pixels& pixels) {
  Bytes out(size_t(width) * rows);
  std::vector<std::array<int, 3>> previous(width, {0, 0, 0}), current(width);
  auto above = [&](int x, int k) { return x < 0 || x >= width ? 0 : previous[x][k]; };
  for (int y = 0; y < rows; ++y) {
    const int d = y % 2 ? -1 : 1;
    std::array<int, 3> carried = {0, 0, 0};
    for (int n = 0, x = d > 0 ? 0 : width - 1; n < width; ++n, x += d) {
      std::array<int, 3> v;
      for (int k = 0; k < 3; ++k) {
        int sum = 16 * pixels[size_t(y) * width + x][k] + 7 * carried[k];
        if (y > 0) sum += above(x - d, k) + 5 * above(x, k) + 3 * above(x + d, k);
        v[k] = std::clamp(sum / 16, 0, 255);
      }
      const int index = SearchNearest(target, v[0], v[1], v[2]);
      out[size_t(y) * width + x] = uint8_t(index);
      for (int k = 0; k < 3; ++k) {
        carried[k] = v[k] - PalEntries(target)[3 * index + k];
        current[x][k] = carried[k];
      }
    }
    previous = current;
  }
  return out;
}

// An error buffer inside guard entries that hold a large value, so that a read outside the
// lines changes the result and a write outside them shows.
struct GuardedErrors {
  static constexpr int kPad = 16;
  static constexpr int16_t kGuard = 20000;
  explicit GuardedErrors(int width) : lines(3 * (width + 1) + 1), entries(kPad + lines + kPad, 0) {
    std::fill(entries.begin(), entries.begin() + kPad, kGuard);
    std::fill(entries.end() - kPad, entries.end(), kGuard);
  }
  int16_t* data() { return entries.data() + kPad; }
  bool Intact(int width) const {
    for (int i = 0; i < kPad; ++i) {
      if (entries[i] != kGuard || entries[kPad + lines + i] != kGuard) return false;
    }
    for (int k = 0; k <= 3; ++k) {
      if (entries[kPad + k * (width + 1)] != 0) return false;  // the zero guards between lines
    }
    return true;
  }
  int lines;
  std::vector<int16_t> entries;
};

enum Source { SOURCE_BGR, SOURCE_GRAY, SOURCE_INDEX };

// Runs one of the three routines on rows laid out with gaps at both strides; the gaps must stay.
Bytes Diffuse(Source source, const PaletteRec* target, const PaletteRec* sourcePalette, int width,
              int rows, const Bytes& in, int inPixelBytes, GuardedErrors& errors) {
  const int outStride = width + 3, inStride = inPixelBytes * width + 5;
  Bytes laidIn(size_t(inStride) * rows, 0x77), laidOut(size_t(outStride) * rows, 0xEE);
  for (int y = 0; y < rows; ++y) {
    std::copy_n(in.begin() + size_t(y) * inPixelBytes * width, inPixelBytes * width,
                laidIn.begin() + size_t(y) * inStride);
  }
  int result = 0;
  switch (source) {
    case SOURCE_BGR:
      result = ImgDiffuseToPalette(nullptr, width, rows, laidOut.data(), target, outStride,
                                   laidIn.data(), inStride, errors.data(), 0, target->invMap);
      break;
    case SOURCE_GRAY:
      result = ImgDiffuseToPaletteGray(nullptr, width, rows, laidOut.data(), target, outStride,
                                       laidIn.data(), inStride, errors.data(), 0, target->invMap);
      break;
    case SOURCE_INDEX:
      result = ImgDiffuseToPalette8(nullptr, width, rows, laidOut.data(), target, outStride,
                                    laidIn.data(), sourcePalette, inStride, errors.data(), 0,
                                    target->invMap);
      break;
  }
  EXPECT_EQ(result, 1);
  Bytes out;
  for (int y = 0; y < rows; ++y) {
    const auto row = laidOut.begin() + size_t(y) * outStride;
    out.insert(out.end(), row, row + width);
    EXPECT_EQ(Bytes(row + width, row + outStride), Bytes(3, 0xEE)) << "row " << y;
  }
  return out;
}

// All three routines give the written-out diffusion with the nearest entries (ties to the lower
// index) and touch nothing outside their error lines and output rows. A buffer kept from the
// call before holds that call's last errors, which the first row of the next call does not see.
TEST(Diffuse, MatchesTheReference) {
  std::mt19937 rng(67);
  PalettePtr target = RandomMappedPalette(rng, 24);
  PalettePtr sourcePalette = RandomMappedPalette(rng, 20);
  const int sizes[][2] = {{1, 6}, {2, 5}, {7, 4}, {33, 3}};
  for (Source source : {SOURCE_BGR, SOURCE_GRAY, SOURCE_INDEX}) {
    for (const auto& size : sizes) {
      const int width = size[0], rows = size[1];
      const int pixelBytes = source == SOURCE_BGR ? 3 : 1;
      GuardedErrors errors(width);
      for (int call = 0; call < 2; ++call) {
        Bytes in = RandomBytes(rng, size_t(pixelBytes) * width * rows);
        Pixels pixels(size_t(width) * rows);
        for (size_t i = 0; i < pixels.size(); ++i) {
          if (source == SOURCE_BGR) {
            pixels[i] = {in[3 * i], in[3 * i + 1], in[3 * i + 2]};
          } else if (source == SOURCE_GRAY) {
            pixels[i] = {in[i], in[i], in[i]};
          } else {
            in[i] = uint8_t(in[i] % 24);  // indices 20 to 23 lie past the palette: black
            const uint8_t* e = PalEntries(sourcePalette.get()) + 3 * in[i];
            pixels[i] = in[i] < 20 ? std::array<int, 3>{e[0], e[1], e[2]}
                                   : std::array<int, 3>{0, 0, 0};
          }
        }
        EXPECT_EQ(Diffuse(source, target.get(), sourcePalette.get(), width, rows, in,
                          pixelBytes, errors),
                  ReferenceDiffuse(target.get(), width, rows, pixels))
            << "source " << source << " width " << width << " call " << call;
        EXPECT_TRUE(errors.Intact(width)) << "source " << source << " width " << width;
      }
    }
  }
}

PalettePtr BlackAndWhite() {
  PalettePtr palette(PalCreate(PAL_BW, 0));
  PalSetLookupMode(palette.get(), PAL_LOOKUP_INVERSE_MAP);
  return palette;
}

TEST(Diffuse, GreyRowOntoBlackAndWhite) {
  PalettePtr bw = BlackAndWhite();
  GuardedErrors errors(4);
  EXPECT_EQ(Diffuse(SOURCE_GRAY, bw.get(), nullptr, 4, 1, Bytes(4, 128), 1, errors),
            (Bytes{1, 0, 1, 0}));
  // Each line keeps the row's errors, pixel x of channel k at k × 5 + 1 + x.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(std::vector<int16_t>(errors.data() + k * 5 + 1, errors.data() + k * 5 + 5),
              (std::vector<int16_t>{-127, 72, -96, 86}));
  }
  EXPECT_TRUE(errors.Intact(4));

  // Pure palette colours give their own indices and no error.
  GuardedErrors pure(3);
  EXPECT_EQ(Diffuse(SOURCE_GRAY, bw.get(), nullptr, 3, 2, {0, 255, 255, 255, 0, 0}, 1, pure),
            (Bytes{0, 1, 1, 1, 0, 0}));
  EXPECT_EQ(std::count(pure.entries.begin() + GuardedErrors::kPad,
                       pure.entries.begin() + GuardedErrors::kPad + pure.lines, 0),
            pure.lines);
}

// The second row starts at its right end: its grey pixels come out in the mirror order.
TEST(Diffuse, OddRowsRunRightToLeft) {
  PalettePtr bw = BlackAndWhite();
  GuardedErrors errors(4);
  EXPECT_EQ(Diffuse(SOURCE_GRAY, bw.get(), nullptr, 4, 2, {128, 128, 0, 0, 0, 0, 128, 128}, 1,
                    errors),
            (Bytes{1, 0, 0, 0, 0, 0, 0, 1}));
}

struct ProgressLog {
  std::vector<uint32_t> done;
  uint32_t total = 0;
  int answer = 1;
};

int LogProgress(uint32_t done, uint32_t total, void* data) {
  auto* log = static_cast<ProgressLog*>(data);
  log->done.push_back(done);
  log->total = total;
  return log->answer;
}

// 103 rows in 20 steps: a report after the first 3 rows, then every 5, each before the next row;
// a callback that answers 0 stops the rows there.
TEST(Diffuse, ReportsProgressAndStops) {
  PalettePtr bw = BlackAndWhite();
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  ProgressLog log;
  ctx->progress = LogProgress;
  ctx->progressData = &log;
  int16_t* errors = ImgErrorRowAlloc(1);
  ASSERT_NE(errors, nullptr);
  const Bytes in(103, 255);
  Bytes out(103, 0xEE);
  EXPECT_EQ(ImgDiffuseToPaletteGray(ctx, 1, 103, out.data(), bw.get(), 1, in.data(), 1, errors, 0,
                                    bw->invMap),
            1);
  std::vector<uint32_t> expected;
  for (uint32_t d = 3; d < 103; d += 5) expected.push_back(d);
  EXPECT_EQ(log.done, expected);
  EXPECT_EQ(log.total, 103u);

  log = {};
  log.answer = 0;
  out.assign(103, 0xEE);
  EXPECT_EQ(ImgDiffuseToPaletteGray(ctx, 1, 103, out.data(), bw.get(), 1, in.data(), 1, errors, 0,
                                    bw->invMap),
            0);
  EXPECT_EQ(log.done, std::vector<uint32_t>{3});
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{1, 1, 1, 0xEE}));
  MemFree(errors);
  CtxFree(ctx);
}

TEST(Diffuse, ErrorBufferIsZeroedAndSized) {
  int16_t* errors = ImgErrorRowAlloc(10);
  ASSERT_NE(errors, nullptr);
  EXPECT_GE(MemSize(errors), 10u * 6 + 24);
  EXPECT_EQ(std::count(errors, errors + 3 * (10 + 4), 0), 3 * (10 + 4));
  MemFree(errors);
  EXPECT_EQ(ImgErrorRowAlloc(-1), nullptr);
}

}  // namespace
