/*
 * Converts rows of RGB, paletted or grey pixels to bits, nibbles, palette bytes or 32-level
 * channels, by comparing them with a repeating threshold matrix or by a plain nearest lookup. The
 * exported functions are thin: they pick a pixel reader or weight and hand over to a shared
 * template, or run their own loop where the rule is a simple lookup. ForEachRow drives the rows
 * and supplies the result. A missing converter for the table rules, or a missing inverse map,
 * gives 0 before the walk starts.
 */
#include "raster/convert/ordered_rows.h"

#include <algorithm>
#include <array>

#include "raster/convert/diffusion.h"
#include "raster/convert/dither.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/std_palettes.h"

namespace {

// 1-bit rows: thresholds scaled once, `scale` / levels per matrix step, against value(row, j).
template <typename Value>
int MatrixBits(DrawContext* ctx, const DitherRec* dither, int32_t scale, int32_t width,
               int32_t height, uint8_t* dst, int32_t dstRowBytes, int32_t dstBit,
               const uint8_t* src, int32_t srcRowBytes, int32_t x, int32_t y, Value value) {
  const DitherMatrix* m = ImgDitherMatrix(dither);
  // The size must be a power of two because positions are reduced with a bit mask, and at most 16
  // because t holds 16 x 16 thresholds. The levels must be positive as the scale is divided by
  // them. A matrix that fails this answers 0 with nothing written.
  if (!m || m->size <= 0 || m->size > 16 || (m->size & (m->size - 1)) || m->levels <= 0) return 0;
  const int32_t n = m->size, wrap = n - 1;
  int16_t t[256];
  // Whole-number step: 2560 over 64 levels gives 40, so matrix value 63 becomes 2520 and white,
  // weighing 2550, still passes it. The test below is strict, so black at 0 fails even a threshold
  // of 0.
  const int32_t step = scale / m->levels;
  for (int32_t k = 0; k < n * n; ++k) t[k] = int16_t(step * m->values[k]);
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t i, uint8_t* d, const uint8_t* s) {
                      // The mask also folds negative positions into the matrix: row -1 of a size 8
                      // matrix is row 7.
                      const int16_t* row = t + ((y + i) & wrap) * n;
                      BitSink out(d, dstBit);
                      for (int32_t j = 0; j < width; ++j)
                        out.Put(row[(x + j) & wrap] < value(s, j));
                      out.Finish();
                    });
}

// 6G + 3R + B of a pixel stored blue, green, red.
int32_t Weight(const uint8_t* bgr) { return 6 * bgr[1] + 3 * bgr[2] + bgr[0]; }

// Offsets into a 16 KB table by the standard matrix's row (y - i) and column (x + j).
inline int32_t TableAt(int32_t x, int32_t y, int32_t i, int32_t j) {
  // Eight rows of 2048 bytes, each made of eight columns of 256, one byte per channel level. The
  // row runs backwards as i grows: y 0 and i 1 give row 7, offset 14336. The largest offset,
  // 16128, plus a level of 255 ends on byte 16383.
  return ((y - i) & 7) * 2048 + ((x + j) & 7) * 256;
}

// The six-level rule for any pixel reader: one row of the table a row, one position a pixel.
template <class In>
int StdOrdered(const DitherRec* dither, DrawContext* ctx, int32_t width, int32_t height,
               uint8_t* dst, int32_t dstRowBytes, const uint8_t* src, int32_t srcRowBytes,
               int32_t x, int32_t y, const In& in) {
  // The row lambda reads the table without a check of its own, so a null converter has to stop
  // here.
  if (!dither) return 0;
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t i, uint8_t* d, const uint8_t* s) {
                      // Same layout as TableAt, split in two so that the row part is worked out
                      // once a row.
                      const uint8_t* row = dither->table + ((y - i) & 7) * 2048;
                      for (int32_t j = 0; j < width; ++j) {
                        int32_t v[3];
                        in.Read(s, j, v);
                        const uint8_t* level = row + ((x + j) & 7) * 256;
                        // Levels 0..5 form a base-six number with red as its highest digit: red 5,
                        // green 0, blue 2 give 182. The largest, 215, sits just below the extra
                        // greys that start at 216.
                        d[j] = uint8_t(36 * level[v[2]] + 6 * level[v[1]] + level[v[0]]);
                      }
                    });
}

// The 20 extra greys of the standard 236-colour palette, 255 k / 19 at index 216 + k: for each
// level the extra grey at or below it, and its share of the way to the next one in 64ths.
struct ExtraGreys {
  uint8_t base[256];
  // At most 63, and 0 when the level is exactly one of the greys, so that such a level is not
  // moved up.
  uint8_t part[256];
};

// Evaluated at compile time, so the rows read a finished table. Level 20 lies between the greys 13
// (k 1) and 26 (k 2): its base is 217 and its part (20 - 13) x 64 / 13 = 34.
constexpr ExtraGreys MakeExtraGreys() {
  ExtraGreys g{};
  for (int v = 0; v < 256; ++v) {
    // Finds the last k whose grey does not exceed v. The search must round 255 k / 19 down just as
    // low does, or v - low could turn negative.
    int k = 0;
    while (k < 19 && 255 * (k + 1) / 19 <= v) ++k;
    const int low = 255 * k / 19;
    g.base[v] = uint8_t(216 + k);
    // Only level 255 reaches k 19, which has no grey above it; part 0 holds it at index 235.
    g.part[v] = k == 19 ? 0 : uint8_t((v - low) * 64 / (255 * (k + 1) / 19 - low));
  }
  return g;
}
constexpr ExtraGreys kExtraGreys = MakeExtraGreys();

// The sixteen-colour rule: the index of a pixel's blue, green and red at standard matrix value d.
int Index16(const int32_t bgr[3], int32_t d) {
  int32_t s[3];
  // Rounds 0..255 to 0..64 rather than 0..63, so that full intensity lies above a matrix value of
  // 63: 255 gives 257 / 4 = 64.
  for (int k = 0; k < 3; ++k) s[k] = (bgr[k] + 2) / 4;
  // While m is at most 32 each channel simply doubles; above that, the stronger channels are
  // measured down from 64. Both branches agree where m + c is 64, so there is no jump: m 48 and c
  // 16 give 32 either way.
  const int32_t m = std::max({s[0], s[1], s[2]});
  // Equal channels get equal thresholds, the largest min(2m, 64).
  auto threshold = [m](int32_t c) { return m <= 32 || m + c <= 64 ? 2 * c : c - m + 64; };
  // The bright bit comes in only above half scale. Grey 192 scales to 48, with channel thresholds
  // 64 and bright 32: index 15 where d is below 32, and 7 for d from 32 to 63. Equal channels can
  // therefore give only 0, 7 or 15.
  const int32_t bright = m > 32 ? 2 * m - 64 : 0;
  return (d < threshold(s[2]) ? 1 : 0) + (d < threshold(s[1]) ? 2 : 0) +
         (d < threshold(s[0]) ? 4 : 0) + (d < bright ? 8 : 0);
}

// The standard matrix value of the rule at column (x + j), row (y - i): the first index from x.
inline int32_t Matrix16(int32_t x, int32_t y, int32_t i, int32_t j) {
  // The column selects the group of eight and the row the place within it, the transpose of how
  // DitherRowGrayToStdOrdered reads the same array. Column 2 with y - i = -1 gives 2 x 8 + 7 = 23.
  return g_ditherStandard8[((x + j) & 7) * 8 + ((y - i) & 7)];
}

// Shared by the 4-bit and byte forms: nibbles chooses between the sink, which starts at dstBit,
// and a plain store at d[j].
template <class In>
int Ordered16(DrawContext* ctx, int32_t width, int32_t height, uint8_t* dst, int32_t dstRowBytes,
              int32_t dstBit, const uint8_t* src, int32_t srcRowBytes, int32_t x, int32_t y,
              const In& in, bool nibbles) {
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t i, uint8_t* d, const uint8_t* s) {
                      NibbleSink out(d, dstBit);
                      for (int32_t j = 0; j < width; ++j) {
                        int32_t v[3];
                        in.Read(s, j, v);
                        const int index = Index16(v, Matrix16(x, y, i, j));
                        if (nibbles) {
                          out.Put(uint32_t(index));
                        } else {
                          d[j] = uint8_t(index);
                        }
                      }
                    });
}

// The larger a pixel's error is against the palette's bound, the more places of the matrix give it
// the alternate entry instead of the nearest.
template <class In>
int AlternateOrdered(DrawContext* ctx, const DitherRec* dither, int32_t width, int32_t height,
                     uint8_t* dst, int32_t dstRowBytes, PaletteRec* palette, const uint8_t* src,
                     int32_t srcRowBytes, const In& in) {
  PalInvMap* map = TargetMap(palette);
  if (!dither || !map) return 0;
  const uint8_t* entries = PalEntries(palette);
  const int64_t bound = PalInvMapErrorBound(map, entries);
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t i, uint8_t* d, const uint8_t* s) {
                      // Only i and j index this matrix, so the pattern restarts with each call;
                      // splitting an area at a row or column that is not a multiple of 8 from its
                      // start shifts the pattern.
                      const uint8_t* a = g_ditherAlternate8 + (i & 7) * 8;
                      for (int32_t j = 0; j < width; ++j) {
                        int32_t v[3];
                        in.Read(s, j, v);
                        // The lookup takes red, green, blue, while v and the entries are stored
                        // blue first; hence the reversed arguments here and the straight
                        // difference by k below.
                        const int p = PalMapNearest(map, v[2], v[1], v[0], entries);
                        const uint8_t* e = entries + 3 * p;
                        int64_t e2 = 0;
                        for (int k = 0; k < 3; ++k) e2 += (v[k] - e[k]) * (v[k] - e[k]);
                        // An exact match has e2 0 and keeps p. With bound 100 and e2 50 the test
                        // is 100 a < 3150, so matrix values up to 31 take the alternate. The table
                        // is indexed here by palette entry, not by position and level.
                        d[j] = bound * a[j & 7] < 63 * e2 ? dither->table[p] : uint8_t(p);
                      }
                    });
}

template <class In>
int Nearest16(DrawContext* ctx, int32_t width, int32_t height, uint8_t* dst, int32_t dstRowBytes,
              int32_t dstBit, const uint8_t* src, int32_t srcRowBytes, const In& in) {
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) {
                      NibbleSink out(d, dstBit);
                      for (int32_t j = 0; j < width; ++j) {
                        int32_t v[3];
                        in.Read(s, j, v);
                        // The mask keeps the index within the four bits of a nibble.
                        out.Put(uint32_t(PalIndex16(v[2], v[1], v[0]) & 0x0F));
                      }
                    });
}

}  // namespace

// The weights add up to 10, so the scale is 10 x 256 and the heaviest pixel reaches 2550.
int DitherRowRgbToBitsOrdered(DITHER_ROW_PARAMS) {
  return MatrixBits(ctx, dither, 2560, width, height, dst, dstRowBytes, dstBitOffset, src,
                    srcRowBytes, x, y,
                    [](const uint8_t* s, int32_t j) { return Weight(s + 3 * j); });
}

int DitherRowPalToBitsOrdered(DITHER_ROW_PARAMS) {
  // Weighs the 256 entries once, so that a pixel costs one lookup; the largest weight, 2550, fits
  // int16_t.
  std::array<int16_t, 256> w;
  for (uint32_t i = 0; i < 256; ++i) w[i] = int16_t(Weight(KrnPalEntry(srcPalette, i)));
  return MatrixBits(ctx, dither, 2560, width, height, dst, dstRowBytes, dstBitOffset, src,
                    srcRowBytes, x, y, [&w](const uint8_t* s, int32_t j) { return w[s[j]]; });
}

// The grey byte is compared directly, so the scale is 256: 64 levels give thresholds 4 apart.
int DitherRowGrayToBitsOrdered(DITHER_ROW_PARAMS) {
  return MatrixBits(ctx, dither, 256, width, height, dst, dstRowBytes, dstBitOffset, src,
                    srcRowBytes, x, y, [](const uint8_t* s, int32_t j) { return int32_t(s[j]); });
}

int DitherRowRgbToStdOrdered(DITHER_ROW_PARAMS) {
  return StdOrdered(dither, ctx, width, height, dst, dstRowBytes, src, srcRowBytes, x, y, RgbIn{});
}

int DitherRowPalToStdOrdered(DITHER_ROW_PARAMS) {
  return StdOrdered(dither, ctx, width, height, dst, dstRowBytes, src, srcRowBytes, x, y,
                    IndexIn{srcPalette});
}

int DitherRowGrayToStdOrdered(DITHER_ROW_PARAMS) {
  return ForEachRow(
      ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
      [&](int32_t i, uint8_t* d, const uint8_t* s) {
        const uint8_t* m = g_ditherStandard8 + ((y - i) & 7) * 8;
        for (int32_t j = 0; j < width; ++j) {
          const uint8_t v = s[j];
          // Level 20, with base 217 and part 34, becomes 218 where the matrix value is below 34
          // and 217 elsewhere.
          d[j] = uint8_t(kExtraGreys.base[v] + (m[(x + j) & 7] < kExtraGreys.part[v] ? 1 : 0));
        }
      });
}

int DitherRowRgbTo5BitOrdered(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t i, uint8_t* d, const uint8_t* s) {
                      for (int32_t j = 0; j < width; ++j) {
                        const uint8_t* level = dither->table + TableAt(x, y, i, j);
                        // The three channels share one matrix position, so equal channels come out
                        // equal and grey stays grey. The byte order of the source carries over.
                        for (int k = 0; k < 3; ++k) d[3 * j + k] = level[s[3 * j + k]];
                      }
                    });
}

int DitherRowGrayTo5BitOrdered(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t i, uint8_t* d, const uint8_t* s) {
                      // One lookup a pixel, giving the level that DitherRowRgbTo5BitOrdered gives
                      // equal channels at the same position.
                      for (int32_t j = 0; j < width; ++j)
                        d[j] = dither->table[TableAt(x, y, i, j) + s[j]];
                    });
}

int DitherRowRgbTo16Ordered(DITHER_ROW_PARAMS) {
  return Ordered16(ctx, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes, x, y,
                   RgbIn{}, true);
}

int DitherRowPalTo16Ordered(DITHER_ROW_PARAMS) {
  return Ordered16(ctx, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes, x, y,
                   IndexIn{srcPalette}, true);
}

int DitherRowGrayTo16Ordered(DITHER_ROW_PARAMS) {
  return Ordered16(ctx, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes, x, y,
                   GrayIn<3>{}, true);
}

// Whole bytes need no bit offset, so 0 is passed in place of dstBitOffset.
int DitherRowRgbTo16OrderedBytes(DITHER_ROW_PARAMS) {
  return Ordered16(ctx, width, height, dst, dstRowBytes, 0, src, srcRowBytes, x, y, RgbIn{}, false);
}

int DitherRowPalTo16OrderedBytes(DITHER_ROW_PARAMS) {
  return Ordered16(ctx, width, height, dst, dstRowBytes, 0, src, srcRowBytes, x, y,
                   IndexIn{srcPalette}, false);
}

int DitherRowGrayTo16OrderedBytes(DITHER_ROW_PARAMS) {
  return Ordered16(ctx, width, height, dst, dstRowBytes, 0, src, srcRowBytes, x, y, GrayIn<3>{},
                   false);
}

int DitherRowRgbToPalOrdered(DITHER_ROW_PARAMS) {
  return AlternateOrdered(ctx, dither, width, height, dst, dstRowBytes, dstPalette, src,
                          srcRowBytes, RgbIn{});
}

int DitherRowGrayToPalOrdered(DITHER_ROW_PARAMS) {
  return AlternateOrdered(ctx, dither, width, height, dst, dstRowBytes, dstPalette, src,
                          srcRowBytes, GrayIn<3>{});
}

int DitherRowRgbToStdNearest(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  // Four tables of 256 bytes in a row: the red, green and blue shares of the index, then at 768
  // the index for a grey level.
  const uint8_t* cube = dither->table;
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) {
                      for (int32_t j = 0; j < width; ++j, s += 3) {
                        // Equal channels take the grey table, so an RGB grey lands on the same
                        // entry as that level in DitherRowGrayToStdNearest.
                        d[j] = s[0] == s[1] && s[1] == s[2]
                                   ? cube[768 + s[0]]
                                   : uint8_t(cube[s[2]] + cube[256 + s[1]] + cube[512 + s[0]]);
                      }
                    });
}

int DitherRowGrayToStdNearest(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  const uint8_t* grey = dither->table + 768;
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) {
                      for (int32_t j = 0; j < width; ++j) d[j] = grey[s[j]];
                    });
}

int DitherRowPalToStdNearest(DITHER_ROW_PARAMS) {
  // Resolves the 256 entries before the walk, so a pixel is one lookup and the converter is not
  // read.
  uint8_t map[256];
  for (uint32_t i = 0; i < 256; ++i) {
    const uint8_t* e = KrnPalEntry(srcPalette, i);
    map[i] = uint8_t(PalStdIndex(e[2], e[1], e[0]));
  }
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) {
                      for (int32_t j = 0; j < width; ++j) d[j] = map[s[j]];
                    });
}

// Nearest16 gets no matrix position, so a colour maps to the same index wherever it stands.
int DitherRowRgbTo16Nearest(DITHER_ROW_PARAMS) {
  return Nearest16(ctx, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes, RgbIn{});
}

int DitherRowGrayTo16Nearest(DITHER_ROW_PARAMS) {
  return Nearest16(ctx, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes,
                   GrayIn<3>{});
}

int DitherRowPalTo16Nearest(DITHER_ROW_PARAMS) {
  return Nearest16(ctx, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes,
                   IndexIn{srcPalette});
}
