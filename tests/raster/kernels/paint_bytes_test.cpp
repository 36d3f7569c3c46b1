// Paint kernels for grey, B, G, R, Lab and C, M, Y, K pixels, and the choice of a paint row.
#include <gtest/gtest.h>

#include "raster/kernels/engine.h"
#include "raster/kernels/hsb.h"
#include "raster/kernels/row_fill.h"
#include "tests/raster/kernels/kernel_test_util.h"
#include "tests/raster/kernels/paint_test_util.h"

namespace {

struct ByteFormat {
  const char* name;
  const PaintTable* paint;
  const MergeTable* merge;
  int bytes;
};

const ByteFormat kFormats[] = {
    {"gray", &g_paintTableGray, &g_mergeTableGray, 1},
    {"gray exact", &g_paintTableGrayExact, &g_mergeTableGrayExact, 1},
    {"bgr", &g_paintTableBgr, &g_mergeTableBgr, 3},
    {"bgr exact", &g_paintTableBgrExact, &g_mergeTableBgrExact, 3},
    {"lab", &g_paintTableLab, &g_mergeTableLab, 3},
    {"lab exact", &g_paintTableLabExact, &g_mergeTableLabExact, 3},
    {"cmyk", &g_paintTableCmyk, &g_mergeTableCmyk, 4},
    {"cmyk exact", &g_paintTableCmykExact, &g_mergeTableCmykExact, 4},
};

Bytes Paint(const PaintTable& table, int code, int variant, Bytes d, const Bytes& colour,
            uint8_t k = 0, const Bytes& row = {}) {
  const int bytes = int(colour.size());
  CallPaint(table, code, variant, d.data(), uint32_t(d.size() / bytes), PaintColour(colour),
            {row.empty() ? nullptr : row.data(), row.empty() ? nullptr : row.data(), k});
  return d;
}

// Wherever the merge kernels read a source pixel, the paint kernels use the colour: every row
// gives the merge of a source run of the colour, over runs longer than the kernels' stretches,
// and a paint row exists exactly where the format has merge kernels.
TEST(PaintBytes, PaintIsTheMergeOfTheColour) {
  std::mt19937 rng(41);
  for (const auto& f : kFormats) {
    for (int code = 0; code < MERGE_CODES; ++code) {
      ASSERT_EQ((*f.paint)[code].entry[COV_NONE] != nullptr,
                (*f.merge)[code].entry[COV_NONE] != nullptr)
          << f.name << " code " << code;
      if (!(*f.paint)[code].entry[COV_NONE]) continue;
      for (int v = 0; v < COV_VARIANTS; ++v) {
        for (uint32_t n : {0u, 1u, 7u, 600u}) {
          Bytes colour = RandomBytes(rng, size_t(f.bytes));
          Bytes d = RandomBytes(rng, n * f.bytes + 1), expected = d;
          Bytes source;  // one pixel more than the run, so that it never is empty
          for (uint32_t i = 0; i <= n; ++i) {
            source.insert(source.end(), colour.begin(), colour.end());
          }
          Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
          const KernelCoverage cov = {r0.data(), r1.data(), uint8_t(rng())};
          CallKernel(*f.merge, code, v, expected.data(), source.data(), n, cov);
          CallPaint(*f.paint, code, v, d.data(), n, PaintColour(colour), cov);
          ASSERT_EQ(d, expected) << f.name << " code " << code << " variant " << v << " n " << n;
        }
      }
    }
  }
}

// Full coverage through any variant gives the full-coverage result, and coverage 0 leaves the
// pixels, in every code but hue, saturation and lightness, whose conversions may round.
TEST(PaintBytes, FullAndZeroCoverage) {
  std::mt19937 rng(43);
  const uint32_t n = 50;
  const Bytes full(n, 255), zero(n, 0);
  struct Coverage { int variant; const Bytes* r0; const Bytes* r1; uint8_t k; };
  const Coverage fullCases[] = {{COV_CONST, &zero, &zero, 255}, {COV_ROW, &full, &zero, 0},
                                {COV_TWO_ROWS, &full, &full, 0},
                                {COV_ROW_CONST, &full, &zero, 255},
                                {COV_TWO_ROWS_CONST, &full, &full, 255}};
  const Coverage zeroCases[] = {{COV_CONST, &full, &full, 0}, {COV_ROW, &zero, &full, 9},
                                {COV_TWO_ROWS, &full, &zero, 9},
                                {COV_ROW_CONST, &full, &full, 0},
                                {COV_TWO_ROWS_CONST, &zero, &full, 255}};
  for (const auto& f : kFormats) {
    for (int code = 0; code < MERGE_CODES; ++code) {
      if (!(*f.paint)[code].entry[COV_NONE]) continue;
      const Bytes colour = RandomBytes(rng, size_t(f.bytes));
      const Bytes d = RandomBytes(rng, n * f.bytes);
      Bytes expected = d;
      CallPaint(*f.paint, code, COV_NONE, expected.data(), n, PaintColour(colour), {});
      for (const auto& c : fullCases) {
        Bytes got = d;
        CallPaint(*f.paint, code, c.variant, got.data(), n, PaintColour(colour),
                  {c.r0->data(), c.r1->data(), c.k});
        ASSERT_EQ(got, expected) << f.name << " code " << code << " variant " << c.variant;
      }
      if (code == MERGE_HUE || code == MERGE_SATURATION || code == MERGE_LIGHTNESS) continue;
      for (const auto& c : zeroCases) {
        Bytes got = d;
        CallPaint(*f.paint, code, c.variant, got.data(), n, PaintColour(colour),
                  {c.r0->data(), c.r1->data(), c.k});
        ASSERT_EQ(got, d) << f.name << " code " << code << " variant " << c.variant;
      }
    }
  }
}

TEST(PaintBytes, RowsByTypeAndSet) {
  struct Case { int32_t type, bits, code; const PaintTable* first; const PaintTable* exact; };
  const Case cases[] = {
      {1, 24, MERGE_HUE, &g_paintTableBgr, &g_paintTableBgrExact},
      {3, 32, MERGE_CHANNEL_3, &g_paintTableCmyk, &g_paintTableCmykExact},
      {5, 8, MERGE_DIVIDE, &g_paintTableGray, &g_paintTableGrayExact},
      {99, 8, MERGE_NORMAL, &g_paintTableGray, &g_paintTableGrayExact},
      {11, 24, MERGE_IF_LIGHTER, &g_paintTableLab, &g_paintTableLabExact},
      {6, 1, MERGE_INVERTED_SOURCE, &g_paintTableBits, &g_paintTableBits},
      {10, 8, MERGE_NORMAL, &g_paintTablePal8, &g_paintTablePal8},
      // Codes without kernels in the format.
      {1, 24, MERGE_CHANNEL_3, nullptr, nullptr},  {3, 32, MERGE_LIGHTNESS, nullptr, nullptr},
      {5, 8, MERGE_CHANNEL_0, nullptr, nullptr},   {11, 24, MERGE_SATURATION, nullptr, nullptr},
      {6, 1, MERGE_ADD, nullptr, nullptr},         {10, 8, MERGE_XOR, nullptr, nullptr},
      {10, 4, MERGE_NORMAL, nullptr, nullptr},     {4, 24, MERGE_NORMAL, nullptr, nullptr},
      {1, 24, MERGE_CODES, nullptr, nullptr},      {1, 24, -1, nullptr, nullptr},
  };
  ForEachTableSet([&](int exact) {
    for (const auto& c : cases) {
      const PaintTable* t = exact ? c.exact : c.first;
      EXPECT_EQ(ImgPaintTable(c.type, c.bits, c.code), t ? (*t)[c.code].entry : nullptr)
          << c.type << " code " << c.code << " exact " << exact;
    }
  });

  // The engine's fixed processor description selects the exact rows on every machine.
  ASSERT_EQ(ImgEngineStart(), 1);
  EXPECT_EQ(ImgPaintTable(3, 32, MERGE_NORMAL), g_paintTableCmykExact[MERGE_NORMAL].entry);
  ImgEngineStop();

  // A full-coverage MERGE_NORMAL paint is the solid fill in both sets.
  EXPECT_EQ(g_paintTableGray[MERGE_NORMAL].entry[COV_NONE], &ImgRowFillSolid8);
  EXPECT_EQ(g_paintTablePal8[MERGE_NORMAL].entry[COV_NONE], &ImgRowFillSolid8);
  EXPECT_EQ(g_paintTableBgrExact[MERGE_NORMAL].entry[COV_NONE], &ImgRowFillSolid24);
  EXPECT_EQ(g_paintTableLab[MERGE_NORMAL].entry[COV_NONE], &ImgRowFillSolid24);
  EXPECT_EQ(g_paintTableCmykExact[MERGE_NORMAL].entry[COV_NONE], &ImgRowFillSolid32);
}

TEST(PaintBytes, ThreeByteVectors) {
  const PaintTable& exact = g_paintTableBgrExact;
  EXPECT_EQ(Paint(exact, MERGE_NORMAL, COV_CONST, Bytes(3, 100), Bytes(3, 99), 1), Bytes(3, 99));
  EXPECT_EQ(Paint(exact, MERGE_NORMAL, COV_CONST, Bytes(3, 99), Bytes(3, 100), 1), Bytes(3, 99));
  EXPECT_EQ(Paint(g_paintTableBgr, MERGE_NORMAL, COV_CONST, Bytes(3, 100), Bytes(3, 99), 1),
            Bytes(3, 100));
  // Divide by a zero colour byte: 255 at full coverage, d + a(255 - d)/255 with coverage; a
  // black destination stays black for any other colour.
  EXPECT_EQ(Paint(exact, MERGE_DIVIDE, COV_NONE, {7, 0, 200}, {0, 0, 0}), Bytes(3, 255));
  EXPECT_EQ(Paint(exact, MERGE_DIVIDE, COV_CONST, {7, 0, 200}, {0, 0, 0}, 100),
            (Bytes{7 + 100 * 248 / 255, 100, 200 + 100 * 55 / 255}));
  EXPECT_EQ(Paint(exact, MERGE_DIVIDE, COV_NONE, {0, 0, 0}, {1, 9, 255}), Bytes(3, 0));
  // Texturize by the colour's grey: white keeps the run, black makes it black.
  const Bytes d = {10, 130, 250};
  EXPECT_EQ(Paint(exact, MERGE_TEXTURIZE, COV_NONE, d, Bytes(3, 255)), d);
  EXPECT_EQ(Paint(exact, MERGE_TEXTURIZE, COV_NONE, d, Bytes(3, 0)), Bytes(3, 0));
  // A colour as bright as the pixel: only IF_DARKER takes it.
  EXPECT_EQ(Paint(exact, MERGE_IF_LIGHTER, COV_NONE, d, {250, 0, 0}), d);
  EXPECT_EQ(Paint(exact, MERGE_IF_DARKER, COV_NONE, d, {250, 0, 0}), (Bytes{250, 0, 0}));
}

TEST(PaintBytes, HueSaturationLightness) {
  const PaintTable& t = g_paintTableBgrExact;
  const Bytes grey = {90, 90, 90}, colour = {50, 100, 200};  // B, G, R; saturation 191
  EXPECT_EQ(Paint(t, MERGE_HUE, COV_NONE, grey, colour), grey);
  // Hue 0 (red) with the colour's saturation and the grey's brightness.
  EXPECT_EQ(Paint(t, MERGE_SATURATION, COV_NONE, grey, colour), (Bytes{23, 23, 90}));
  EXPECT_EQ(Paint(t, MERGE_LIGHTNESS, COV_NONE, grey, colour), Bytes(3, 200));
  EXPECT_EQ(Paint(t, MERGE_LIGHTNESS, COV_NONE, {10, 130, 250}, Bytes(3, 0)), Bytes(3, 0));
  // Hue 350 toward hue 10 at coverage 128 moves along the numbers: 180.
  Bytes cyanish = Paint(t, MERGE_HUE, COV_CONST, {43, 0, 255}, {0, 43, 255}, 128);
  ColorRec hsb;
  PixRgbToHsb(&hsb, cyanish[2], cyanish[1], cyanish[0]);
  EXPECT_EQ(ClrGetWord(hsb, 0), 180);
}

TEST(PaintBytes, LabLighterAndDarkerJudgeLightnessAlone) {
  const PaintTable& t = g_paintTableLabExact;
  const Bytes d = {100, 10, 250};
  EXPECT_EQ(Paint(t, MERGE_IF_LIGHTER, COV_NONE, d, {100, 200, 0}), d);
  EXPECT_EQ(Paint(t, MERGE_IF_DARKER, COV_NONE, d, {100, 200, 0}), d);
  EXPECT_EQ(Paint(t, MERGE_IF_LIGHTER, COV_NONE, d, {101, 128, 128}), (Bytes{101, 128, 128}));
  EXPECT_EQ(Paint(t, MERGE_IF_DARKER, COV_NONE, d, {101, 128, 128}), d);
  // With coverage the candidate is the table blend: L 100 toward 0 by 1 stays 100, by 2 gives
  // 99 and takes the blended a and b too.
  const PaintTable& first = g_paintTableLab;
  EXPECT_EQ(Paint(first, MERGE_IF_DARKER, COV_CONST, d, {0, 128, 128}, 1), d);
  EXPECT_EQ(Paint(first, MERGE_IF_DARKER, COV_CONST, d, {0, 128, 128}, 2), (Bytes{99, 11, 249}));
}

TEST(PaintBytes, FourByteVectors) {
  const PaintTable& exact = g_paintTableCmykExact;
  EXPECT_EQ(Paint(g_paintTableCmyk, MERGE_NORMAL, COV_CONST, Bytes(4, 255), Bytes(4, 254), 1),
            Bytes(4, 255));
  EXPECT_EQ(Paint(exact, MERGE_NORMAL, COV_CONST, Bytes(4, 255), Bytes(4, 254), 1),
            Bytes(4, 254));
  EXPECT_EQ(Paint(exact, MERGE_NORMAL, COV_CONST, Bytes(4, 100), Bytes(4, 101), 128),
            Bytes(4, 101));
  EXPECT_EQ(Paint(exact, MERGE_DIVIDE, COV_NONE, {10, 0, 200, 255}, Bytes(4, 255)), Bytes(4, 0));
  EXPECT_EQ(Paint(exact, MERGE_DIVIDE, COV_CONST, Bytes(4, 10), Bytes(4, 255), 100), Bytes(4, 7));
  EXPECT_EQ(Paint(exact, MERGE_ADD, COV_NONE, {10, 100, 200, 255}, Bytes(4, 0)), Bytes(4, 0));
  EXPECT_EQ(Paint(exact, MERGE_ADD, COV_NONE, {10, 100, 200, 255}, Bytes(4, 255)),
            (Bytes{10, 100, 200, 255}));
  EXPECT_EQ(Paint(exact, MERGE_SUBTRACT, COV_NONE, {10, 100, 55, 0}, {245, 155, 200, 255}),
            Bytes(4, 255));
  EXPECT_EQ(Paint(exact, MERGE_MULTIPLY, COV_NONE, {10, 100, 200, 30}, Bytes(4, 0)),
            (Bytes{10, 100, 200, 30}));
  EXPECT_EQ(Paint(exact, MERGE_MULTIPLY, COV_NONE, {10, 100, 200, 30}, Bytes(4, 255)),
            Bytes(4, 255));
  // Black ink is judged under the destination's K of 0, so it counts as bright.
  EXPECT_EQ(Paint(exact, MERGE_IF_LIGHTER, COV_NONE, {50, 50, 50, 0}, {0, 0, 0, 255}),
            (Bytes{0, 0, 0, 255}));
  // Texturize multiplies the light by the colour's grey: white keeps, black is full ink.
  EXPECT_EQ(Paint(exact, MERGE_TEXTURIZE, COV_NONE, {10, 100, 200, 30}, Bytes(4, 0)),
            (Bytes{10, 100, 200, 30}));
  EXPECT_EQ(Paint(exact, MERGE_TEXTURIZE, COV_NONE, {10, 100, 200, 30}, {0, 0, 0, 255}),
            Bytes(4, 255));
  EXPECT_EQ(Paint(exact, MERGE_CHANNEL_2, COV_NONE, {1, 2, 3, 4, 5, 6, 7, 8}, {9, 9, 9, 9}),
            (Bytes{1, 2, 9, 4, 5, 6, 9, 8}));
}

TEST(PaintBytes, OneByteVectors) {
  const PaintTable& t = g_paintTableGrayExact;
  const Bytes d = {0, 1, 100, 254, 255};
  struct Case { int code; uint8_t colour; Bytes expected; };
  const Case cases[] = {
      {MERGE_DIVIDE, 0, Bytes(5, 255)},          {MERGE_DIVIDE, 255, d},
      {MERGE_SUBTRACT, 255, d},                  {MERGE_ADD, 0, d},
      {MERGE_MULTIPLY, 0, Bytes(5, 0)},          {MERGE_TEXTURIZE, 0, Bytes(5, 0)},
      {MERGE_INVERTED_SOURCE, 55, Bytes(5, 200)}, {MERGE_INVERT, 0, {255, 254, 155, 1, 0}},
      {MERGE_INVERT, 77, {255, 254, 155, 1, 0}},  {MERGE_IF_DARKER, 100, {0, 1, 100, 100, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Paint(t, c.code, COV_NONE, d, {c.colour}), c.expected) << "code " << c.code;
  }
}

}  // namespace
