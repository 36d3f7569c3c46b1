// The rows that serve the screen as well: paletted sources convert as the colours of their
// entries would, and the 5-bit rows keep five significant bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/memory/memory.h"
#include "raster/convert/diffuse_rows.h"
#include "raster/convert/dither.h"
#include "raster/convert/ordered_rows.h"
#include "raster/kernels/diffuse.h"
#include "tests/raster/convert/convert_fixture.h"

namespace {

using ScreenRows = ConvertTest;

// Twenty-four pixels fill whole bytes at each depth the cases use: (24 * 1 + 7) / 8 = 3 bytes a
// row at 1 bit, 12 at 4 bits, 24 at 8 bits, so no spare bits at a row's end enter the comparison.
constexpr int32_t kWidth = 24, kHeight = 6;

// Both functions have the one signature and take the same converter, so the only difference
// between the two runs is how the source pixels are given: as indices with a palette, or as three
// bytes each.
struct Pair {
  const char* name;
  DitherRowFn fromPalette;
  DitherRowFn fromRgb;
  int32_t mode;  // of the converter, made for `target`
  int32_t kind;
  int32_t dstBits;
};

TEST_F(ScreenRows, PalettedSourcesConvertAsTheirEntries) {
  PalettePtr source(PalCreate(PAL_COLORS, 7));
  for (int i = 0; i < 7; ++i) PalSetEntry(source.get(), i, i * 40, 255 - i * 30, (i * 97) % 256);
  PalettePtr std236(PalCreate(PAL_STD236, 0));
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  PalettePtr custom(PalCreate(PAL_COLORS, 9));
  for (int i = 0; i < 9; ++i) PalSetEntry(custom.get(), i, i * 30, i * 20, 255 - i * 25);
  std::vector<uint8_t> indices(size_t(kWidth) * kHeight), rgb(indices.size() * 3);
  for (size_t i = 0; i < indices.size(); ++i) {
    // Stays within 0..6, the seven entries made above. As 5 and 7 share no factor, seven
    // neighbouring pixels use seven different entries, and each row starts two entries on from the
    // last: pixel 24 gives (120 + 1) % 7 = 2.
    indices[i] = uint8_t((i * 5 + i / kWidth) % 7);
    // The entry's three bytes are copied as the palette holds them, so both sources carry the same
    // colours in the same byte order.
    std::memcpy(&rgb[3 * i], PalEntries(source.get()) + 3 * indices[i], 3);
  }
  const struct {
    Pair pair;
    PaletteRec* target;
  } cases[] = {
      {{"bits diffuse", DitherRowPalToBitsDiffuse, DitherRowRgbToBitsDiffuse, 2, 0, 1}, nullptr},
      {{"bits ordered", DitherRowPalToBitsOrdered, DitherRowRgbToBitsOrdered, 5, 0, 1}, nullptr},
      {{"std diffuse", DitherRowPalToStdDiffuse, DitherRowRgbToStdDiffuse, 2, 1, 8}, std236.get()},
      {{"std ordered", DitherRowPalToStdOrdered, DitherRowRgbToStdOrdered, 3, 1, 8}, std236.get()},
      {{"16 diffuse", DitherRowPalTo16Diffuse, DitherRowRgbTo16Diffuse, 2, 1, 4}, std16.get()},
      {{"16 ordered", DitherRowPalTo16Ordered, DitherRowRgbTo16Ordered, 6, 1, 4}, std16.get()},
      {{"16 bytes", DitherRowPalTo16OrderedBytes, DitherRowRgbTo16OrderedBytes, 6, 1, 8},
       std16.get()},
      {{"16 nearest", DitherRowPalTo16Nearest, DitherRowRgbTo16Nearest, 1, 1, 4}, std16.get()},
      {{"any palette", DitherRowPalToPalDiffuse, DitherRowRgbToPalDiffuse, 2, 1, 8}, custom.get()},
  };
  for (const auto& c : cases) {
    const Pair& p = c.pair;
    DitherRec* dither = ImgDitherCreate(p.mode, c.target, p.kind);
    const int32_t rowBytes = (kWidth * p.dstBits + 7) / 8;
    std::vector<uint8_t> a(size_t(rowBytes) * kHeight), b(a.size());
    int16_t* errors = ImgErrorRowAlloc(kWidth);
    ASSERT_EQ(p.fromPalette(nullptr, dither, errors, kWidth, kHeight, a.data(), rowBytes, c.target,
                            0, indices.data(), kWidth, source.get(), 3, 2),
              1)
        << p.name;
    // The two runs share one error row, so it is cleared in between; errors left by the first run
    // would otherwise shift the second and the outputs could differ. The size comes to 24 * 6 + 24
    // = 168 bytes, or 84 values.
    std::memset(errors, 0, size_t(kWidth) * 6 + 24);
    ASSERT_EQ(p.fromRgb(nullptr, dither, errors, kWidth, kHeight, b.data(), rowBytes, c.target, 0,
                        rgb.data(), kWidth * 3, nullptr, 3, 2),
              1)
        << p.name;
    EXPECT_EQ(a, b) << p.name;
    MemFree(errors);
    ImgDitherFree(dither);
  }
}

TEST_F(ScreenRows, FiveBitRowsKeepFiveSignificantBits) {
  std::vector<uint8_t> grey(size_t(kWidth) * kHeight), rgb(grey.size() * 3);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(100 + i % 7);
  // The row is 72 bytes without padding, so i % 3 is the channel: the three channels stay near
  // 100, 130 and 160, and a mixed-up channel would miss its source by about 30.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(30 * (i % 3) + 100 + i % 5);
  DitherRec* thirtyTwo = ImgDitherCreate(3, nullptr, DITHER_KIND_TRUE);
  int16_t* errors = ImgErrorRowAlloc(kWidth);
  std::vector<uint8_t> out(rgb.size());
  const DitherRowFn rows[] = {DitherRowGrayTo5BitDiffuse, DitherRowGrayTo5BitOrdered,
                              DitherRowRgbTo5BitDiffuse, DitherRowRgbTo5BitOrdered};
  // The first two functions take one byte a pixel, the last two three. Output has the sample
  // layout of its input, so one row size serves both sides, and the grey runs fill only the first
  // 144 bytes of out.
  for (int r = 0; r < 4; ++r) {
    const bool colour = r >= 2;
    const std::vector<uint8_t>& in = colour ? rgb : grey;
    const int32_t bytes = colour ? 3 * kWidth : kWidth;
    ASSERT_EQ(rows[r](nullptr, thirtyTwo, errors, kWidth, kHeight, out.data(), bytes, nullptr, 0,
                      in.data(), bytes, nullptr, 0, 0),
              1);
    // Each value a multiple of 8 next to its source, and the mean kept within a step.
    int64_t sumIn = 0, sumOut = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(out[i] % 8, 0) << r;
      // The bytes are promoted to int before subtracting, so a negative difference does not wrap.
      // Dithering may pass over the nearest level: a source of 100 may become 88, 96, 104 or 112.
      ASSERT_LE(std::abs(out[i] - in[i]), 15) << r << " " << i;
      sumIn += in[i];
      sumOut += out[i];
    }
    // Four is half the step of 8 between levels, so the total may drift by 576 over the 144 grey
    // samples and by 1728 over the 432 colour samples.
    EXPECT_LE(std::abs(sumIn - sumOut), int64_t(in.size()) * 4) << r;
  }
  MemFree(errors);
  ImgDitherFree(thirtyTwo);
}

}  // namespace
