/*
 * Converts the rows of one area by error diffusion to 1-bit, standard-palette, five-bit or
 * free-palette output. The 1-bit rows go through BitsRows; standard palettes and five-bit output
 * go through ChannelRows, which joins the pixel reader, quantiser and row writer each entry point
 * picks; free-palette rows call the kernels with the target's inverse map. The caller's error
 * buffer links the rows, and without it a converter returns 0, except that ChannelRows first
 * reports an empty area as done.
 */
#include "raster/convert/diffuse_rows.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/convert/diffusion.h"
#include "raster/convert/dither.h"
#include "raster/image.h"
#include "raster/kernels/diffuse.h"
#include "raster/kernels/pal_nearest.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/std_palettes.h"

namespace {

// The error line is used as it comes: nothing here clears it, so its contents count as the errors
// of a row before the first. It needs width + 2 entries, with pixel 0 at errors[1], because each
// pixel also reads both neighbours.
template <class Level>
int BitsRows(DrawContext* ctx, int16_t* errors, int32_t width, int32_t height, uint8_t* dst,
             int32_t dstRowBytes, int32_t dstBit, const uint8_t* src, int32_t srcRowBytes,
             const Level& level) {
  if (!errors) return 0;
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) {
                      BitSink out(d, dstBit);
                      Diffusion diffusion = {errors + 1, 0, 0};
                      for (int32_t j = 0; j < width; ++j) out.Put(Quantise(diffusion, level(s, j)));
                      diffusion.End();
                      out.Finish();
                    });
}

// The entries of a standard palette target: its own, or the standard ones when it has too few.
const uint8_t* StandardEntries(const PaletteRec* palette, int count) {
  // The result is borrowed, either from the caller's palette, which must outlive the rows, or from
  // a static filled once on first need.
  if (palette && palette->count >= count) return PalEntries(palette);
  static const struct Std {
    uint8_t std236[PAL_STD236_COUNT * 3];
    uint8_t std16[PAL_STD16_COUNT * 3];
    Std() {
      PalFillStd236(std236);
      PalFill16(std16);
    }
  } standard;
  return count == PAL_STD236_COUNT ? standard.std236 : standard.std16;
}

// Quantisers of the channel rows: Choose takes the held values (blue, green, red or one grey)
// and gives the entry's index and its components; Plain gives the components of the choice
// without diffusion, from which a row's left errors are taken.
struct StdQuant {
  // The flags steer the row code: kPrime runs the first row once without output, kSelfLeft starts
  // a row with its first pixel's undiffused error, and kHeldErrors measures errors from the
  // clamped value instead of the raw one.
  static constexpr bool kPrime = true, kSelfLeft = true, kHeldErrors = true;
  const uint8_t* cube;
  const uint8_t* entries;
  int Choose(const int32_t v[3], int32_t comp[3]) const {
    // Values index the tables directly, so they must already lie in 0..255.
    const int index = v[0] == v[1] && v[1] == v[2] ? cube[768 + v[0]] : CubeIndex(v);
    for (int k = 0; k < 3; ++k) comp[k] = entries[3 * index + k];
    return index;
  }
  void Plain(const int32_t v[3], int32_t comp[3]) const {
    // This stays with the cube even for equal channels, so a grey pixel's left error can differ
    // from the one Choose would leave.
    const int index = CubeIndex(v);
    for (int k = 0; k < 3; ++k) comp[k] = entries[3 * index + k];
  }
  int CubeIndex(const int32_t v[3]) const {
    // The blocks hold scaled levels, so their sum is the index: blue 200, green 100, red 50 are
    // levels 4, 2 and 1 and give 36 + 12 + 4 = 52.
    return cube[v[2]] + cube[256 + v[1]] + cube[512 + v[0]];
  }
};

struct StdGrayQuant {
  static constexpr bool kPrime = true, kSelfLeft = true, kHeldErrors = true;
  const uint8_t* cube;
  const uint8_t* entries;
  int Choose(const int32_t v[1], int32_t comp[1]) const {
    const int index = cube[768 + v[0]];
    comp[0] = entries[3 * index + 2];
    return index;
  }
  void Plain(const int32_t v[1], int32_t comp[1]) const { Choose(v, comp); }
};

struct Std16Quant {
  // Rows start with 0 on their left and the line as the caller left it. Errors come from unclamped
  // values: 270 against a component of 255 leaves 15, where the held rule would leave 0.
  static constexpr bool kPrime = false, kSelfLeft = false, kHeldErrors = false;
  const uint8_t* entries;
  int Choose(const int32_t v[3], int32_t comp[3]) const {
    const int index = PalIndex16(v[2], v[1], v[0]) & 0x0F;
    for (int k = 0; k < 3; ++k) comp[k] = entries[3 * index + k];
    return index;
  }
  // ChannelRow calls Plain for each quantiser but ignores the result when kSelfLeft is false.
  void Plain(const int32_t*, int32_t*) const {}
};

template <int C>
struct FiveBitQuant {
  static constexpr bool kPrime = true, kSelfLeft = true, kHeldErrors = true;
  int Choose(const int32_t v[C], int32_t comp[C]) const {
    // Clearing three bits rounds down, so a held value leaves an error of 0 to 7: 205 gives 200
    // and leaves 5. The index is a dummy, as ComponentOut ignores it.
    for (int k = 0; k < C; ++k) comp[k] = v[k] & ~7;
    return 0;
  }
  void Plain(const int32_t v[C], int32_t comp[C]) const { Choose(v, comp); }
};

// Row writers: one per row, given each pixel's index and components.
struct IndexOut {
  uint8_t* row;
  int32_t x = 0;
  // The unused bit offset lets ChannelRows construct each writer in the same way.
  IndexOut(uint8_t* r, int32_t) : row(r) {}
  void Put(int index, const int32_t*) { row[x++] = uint8_t(index); }
};

struct NibbleOut {
  NibbleSink sink;
  NibbleOut(uint8_t* r, int32_t bit) : sink(r, bit) {}
  void Put(int index, const int32_t*) { sink.Put(uint32_t(index)); }
};

template <int C>
struct ComponentOut {
  uint8_t* row;
  ComponentOut(uint8_t* r, int32_t) : row(r) {}
  void Put(int, const int32_t* comp) {
    for (int k = 0; k < C; ++k) *row++ = uint8_t(comp[k]);
  }
};

// One row of a channel diffusion into `out` (none for the priming pass).
template <class In, class Quant, class Out>
void ChannelRow(const In& in, const Quant& q, const uint8_t* src, int32_t width,
                int16_t* const line[], Out* out) {
  constexpr int C = In::kChannels;
  Diffusion d[C];
  int32_t v[C], comp[C] = {};
  // Pixel 0 is read before the loop, so width must be at least 1; ChannelRows turns smaller widths
  // away.
  in.Read(src, 0, v);
  q.Plain(v, comp);
  // Five-bit grey, first pixel 205 over a zero line: the left error is 5, the value becomes (3280
  // + 35) / 16 = 207, the output is 200 and 7 is carried on.
  for (int k = 0; k < C; ++k) d[k] = {line[k], Quant::kSelfLeft ? v[k] - comp[k] : 0, 0};
  for (int32_t x = 0; x < width; ++x) {
    in.Read(src, x, v);
    int32_t held[C];
    for (int k = 0; k < C; ++k) {
      // All channels are worked out before Choose, since one entry answers for them together.
      // Value also stores the error of pixel x - 1, so it must run once a pixel, before carried is
      // replaced.
      v[k] = d[k].Value(v[k]);
      held[k] = std::clamp(v[k], 0, 255);
    }
    const int index = q.Choose(held, comp);
    for (int k = 0; k < C; ++k) {
      d[k].carried = (Quant::kHeldErrors ? held[k] : v[k]) - comp[k];
      ++d[k].x;
    }
    if (out) out->Put(index, comp);
  }
  for (int k = 0; k < C; ++k) d[k].End();
}

template <class In, class Quant, class Out>
int ChannelRows(DrawContext* ctx, int16_t* errors, int32_t width, int32_t height, uint8_t* dst,
                int32_t dstRowBytes, int32_t dstBit, const uint8_t* src, int32_t srcRowBytes,
                const In& in, const Quant& q) {
  if (width <= 0 || height <= 0) return 1;
  if (!errors) return 0;
  constexpr int C = In::kChannels;
  int16_t* line[C];
  // Lines lie width + 1 apart, so the entry after one line is also the entry before the next; they
  // can share it because Diffusion never writes there. For width 10 and three channels the lines
  // start at 1, 12 and 23, and the buffer needs 34 entries.
  for (int k = 0; k < C; ++k) line[k] = errors + k * (ptrdiff_t(width) + 1) + 1;
  if (Quant::kPrime) {
    // The first row's own errors stand for the row before it, whatever the buffer held.
    for (int k = 0; k < C; ++k) std::fill(line[k], line[k] + width, int16_t{0});
    // A null writer gives no type to deduce, hence the explicit arguments.
    ChannelRow<In, Quant, Out>(in, q, src, width, line, nullptr);
  }
  return ForEachRow(ctx, width, height, dst, dstRowBytes, src, srcRowBytes,
                    [&](int32_t, uint8_t* d, const uint8_t* s) {
                      Out out(d, dstBit);
                      ChannelRow(in, q, s, width, line, &out);
                    });
}

StdQuant StdQuantOf(const DitherRec* dither, const PaletteRec* palette) {
  // The quantiser indexes up to byte 1023 of the table, so the converter must be one that holds
  // the cube layout.
  return {dither->table, StandardEntries(palette, PAL_STD236_COUNT)};
}

}  // namespace

int DitherRowRgbToBitsDiffuse(DITHER_ROW_PARAMS) {
  return BitsRows(ctx, errors, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes,
                  RgbLevel{});
}

int DitherRowPalToBitsDiffuse(DITHER_ROW_PARAMS) {
  return BitsRows(ctx, errors, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes,
                  IndexLevel(srcPalette));
}

int DitherRowGrayToBitsDiffuse(DITHER_ROW_PARAMS) {
  return BitsRows(ctx, errors, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes,
                  GrayLevel{});
}

int DitherRowRgbToStdDiffuse(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  return ChannelRows<RgbIn, StdQuant, IndexOut>(ctx, errors, width, height, dst, dstRowBytes, 0,
                                                src, srcRowBytes, RgbIn{},
                                                StdQuantOf(dither, dstPalette));
}

int DitherRowPalToStdDiffuse(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  return ChannelRows<IndexIn, StdQuant, IndexOut>(ctx, errors, width, height, dst, dstRowBytes, 0,
                                                  src, srcRowBytes, IndexIn{srcPalette},
                                                  StdQuantOf(dither, dstPalette));
}

int DitherRowGrayToStdDiffuse(DITHER_ROW_PARAMS) {
  if (!dither) return 0;
  const StdGrayQuant q = {dither->table, StandardEntries(dstPalette, PAL_STD236_COUNT)};
  return ChannelRows<GrayIn<1>, StdGrayQuant, IndexOut>(
      ctx, errors, width, height, dst, dstRowBytes, 0, src, srcRowBytes, GrayIn<1>{}, q);
}

// The converter record is not read for 16 colours, so dither may be null here.
int DitherRowRgbTo16Diffuse(DITHER_ROW_PARAMS) {
  const Std16Quant q = {StandardEntries(dstPalette, PAL_STD16_COUNT)};
  return ChannelRows<RgbIn, Std16Quant, NibbleOut>(ctx, errors, width, height, dst, dstRowBytes,
                                                   dstBitOffset, src, srcRowBytes, RgbIn{}, q);
}

int DitherRowPalTo16Diffuse(DITHER_ROW_PARAMS) {
  const Std16Quant q = {StandardEntries(dstPalette, PAL_STD16_COUNT)};
  return ChannelRows<IndexIn, Std16Quant, NibbleOut>(ctx, errors, width, height, dst, dstRowBytes,
                                                     dstBitOffset, src, srcRowBytes,
                                                     IndexIn{srcPalette}, q);
}

// Grey is read as three equal channels because the chosen entry's components may differ; each
// channel then keeps its own error, and the buffer needs three lines.
int DitherRowGrayTo16Diffuse(DITHER_ROW_PARAMS) {
  const Std16Quant q = {StandardEntries(dstPalette, PAL_STD16_COUNT)};
  return ChannelRows<GrayIn<3>, Std16Quant, NibbleOut>(
      ctx, errors, width, height, dst, dstRowBytes, dstBitOffset, src, srcRowBytes, GrayIn<3>{}, q);
}

int DitherRowRgbTo5BitDiffuse(DITHER_ROW_PARAMS) {
  return ChannelRows<RgbIn, FiveBitQuant<3>, ComponentOut<3>>(
      ctx, errors, width, height, dst, dstRowBytes, 0, src, srcRowBytes, RgbIn{}, {});
}

int DitherRowGrayTo5BitDiffuse(DITHER_ROW_PARAMS) {
  return ChannelRows<GrayIn<1>, FiveBitQuant<1>, ComponentOut<1>>(
      ctx, errors, width, height, dst, dstRowBytes, 0, src, srcRowBytes, GrayIn<1>{}, {});
}

int DitherRowRgbToPalDiffuse(DITHER_ROW_PARAMS) {
  // The map is made before errors is tested, so a call without a buffer can still leave one
  // attached to the palette.
  PalInvMap* map = TargetMap(dstPalette);
  if (!map || !errors) return 0;
  return ImgDiffuseToPalette(ctx, width, height, dst, dstPalette, dstRowBytes, src, srcRowBytes,
                             errors, 0, map);
}

int DitherRowPalToPalDiffuse(DITHER_ROW_PARAMS) {
  PalInvMap* map = TargetMap(dstPalette);
  if (!map || !errors) return 0;
  return ImgDiffuseToPalette8(ctx, width, height, dst, dstPalette, dstRowBytes, src, srcPalette,
                              srcRowBytes, errors, 0, map);
}

int DitherRowGrayToPalDiffuse(DITHER_ROW_PARAMS) {
  PalInvMap* map = TargetMap(dstPalette);
  if (!map || !errors) return 0;
  return ImgDiffuseToPaletteGray(ctx, width, height, dst, dstPalette, dstRowBytes, src, srcRowBytes,
                                 errors, 0, map);
}
