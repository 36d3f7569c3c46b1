/*
 * Converts runs of pixels between six pixel layouts and lists, for each source and destination
 * pair, the row functions a merge needs. The RowAdapt functions share one signature, so the same
 * function can be called directly, given to a template or put in the table. Pairs without a direct
 * conversion are chained by ThroughBgr over a small stack buffer, while CmsRow fits the colour
 * engine's block functions to the row signature. ImgKernelTypeIndex turns an image's type into a
 * row or column of g_convertTable, so its numbers and the table's order must change together.
 */
#include "raster/kernels/convert_rows.h"

#include <algorithm>

#include "color/cms_rows.h"
#include "raster/image_rec.h"
#include "raster/kernels/bit_rows.h"
#include "raster/kernels/pal_rows.h"

namespace {

// Rows through B, G, R in stretches: the first reads `InBits` per pixel from the input's bit
// offset, the second writes `OutBits` per pixel from the output's.
template <ConvertRow First, ConvertRow Second, int InBits, int OutBits>
void ThroughBgr(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  // The stretch must stay a multiple of 8 pixels: 256 one-bit pixels are exactly 32 bytes, so each
  // stretch begins at the same bit offset as the first. The size also fixes the stack buffer at
  // 768 bytes, whatever the count.
  constexpr int32_t kStretch = 256;
  uint8_t bgr[3 * kStretch];
  for (int32_t done = 0; done < count; done += kStretch) {
    const int32_t n = std::min(kStretch, count - done);
    // Positions are counted in 64 bits because a bit count outgrows 32 bits long before the pixel
    // count does: at 32 bits a pixel, 2^31 is reached after 67,108,864 pixels. For a 1-bit row at
    // offset 5, the second stretch starts at bit 261, which is byte 32, bit 5.
    const int64_t inBit = args->inBitOffset + int64_t{done} * InBits;
    const int64_t outBit = args->outBitOffset + int64_t{done} * OutBits;
    // Each stage gets just its own side of the arguments. The middle buffer holds whole bytes, so
    // the offset on that side is 0 and no palette applies to it.
    const ConvertRowArgs first = {int32_t(inBit & 7), args->inPalette, 0, nullptr};
    First(&first, n, bgr, in + (inBit >> 3));
    const ConvertRowArgs second = {0, nullptr, int32_t(outBit & 7), args->outPalette};
    Second(&second, n, out + (outBit >> 3), bgr);
  }
}

// The colour engine's default conversions, one row at a time.
template <int (*Rows)(const CmsProfileTable*, uint8_t*, const uint8_t*, int, int)>
void CmsRow(const ConvertRowArgs*, int32_t count, uint8_t* out, const uint8_t* in) {
  // The null profile table selects the default conversion, and the run is passed as a block one
  // row high.
  Rows(nullptr, out, in, count, 1);
}

}  // namespace

void RowAdaptRgbToGray(const RowAdaptContext*, int32_t count, uint8_t* out, const uint8_t* in) {
  for (int32_t i = 0; i < count; ++i, in += 3) {
    // Bytes lie in the order B, G, R, so in[2] is red. The weights add up to 10, which keeps white
    // at 2550 / 10 = 255; the division truncates, so pure red gives 765 / 10 = 76.
    out[i] = uint8_t((3 * in[2] + 6 * in[1] + in[0]) / 10);
  }
}

void RowAdaptRgbToCmyk(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  CmsRow<CmsRgbToCmykRows>(args, count, out, in);
}

void RowAdaptRgbToLab(const RowAdaptContext* args, int32_t count, uint8_t* out,
                      const uint8_t* in) {
  CmsRow<CmsRgbToLabRows>(args, count, out, in);
}

void RowAdaptCmykToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  CmsRow<CmsCmykToRgbRows>(args, count, out, in);
}

void RowAdaptLabToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                      const uint8_t* in) {
  CmsRow<CmsLabToRgbRows>(args, count, out, in);
}

void RowAdaptGrayToRgb(const RowAdaptContext*, int32_t count, uint8_t* out, const uint8_t* in) {
  for (int32_t i = 0; i < count; ++i, out += 3) out[0] = out[1] = out[2] = in[i];
}

void RowAdaptGrayToCmyk(const RowAdaptContext* args, int32_t count, uint8_t* out,
                        const uint8_t* in) {
  // The two sizes must match the first stage's input and the second stage's output, since later
  // stretches are located by them: here the second one reads from byte 256 and writes from byte
  // 1024.
  ThroughBgr<RowAdaptGrayToRgb, RowAdaptRgbToCmyk, 8, 32>(args, count, out, in);
}

void RowAdaptCmykToGray(const RowAdaptContext* args, int32_t count, uint8_t* out,
                        const uint8_t* in) {
  ThroughBgr<RowAdaptCmykToRgb, RowAdaptRgbToGray, 32, 8>(args, count, out, in);
}

// The threshold is taken on the weighted sum, not on the truncated grey, so this can differ from
// going through RowAdaptRgbToGray and RowAdaptBytesToBits. With R = G = 127 and B = 132 the sum is
// 1275 and the bit is set, though the grey is 127.
void RowAdaptRgbToBits(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  BitsFromRgb(out, args->outBitOffset, in, count);
}

void RowAdaptBytesToBits(const RowAdaptContext* args, int32_t count, uint8_t* out,
                         const uint8_t* in) {
  BitsFromBytes(out, args->outBitOffset, in, count);
}

void RowAdaptPalToBits(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  BitsFromPalette(out, args->outBitOffset, in, args->inPalette, count);
}

void RowAdaptBitsToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  BitsToRgb(out, in, args->inBitOffset, count);
}

void RowAdaptBitsToBytes(const RowAdaptContext* args, int32_t count, uint8_t* out,
                         const uint8_t* in) {
  BitsToBytes(out, in, args->inBitOffset, count);
}

void RowAdaptBitsToPal(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  BitsToPalIndexRow(out, args->outPalette, in, args->inBitOffset, count);
}

void RowAdaptRgbToPal(const RowAdaptContext* args, int32_t count, uint8_t* out,
                      const uint8_t* in) {
  RgbToPalIndexRow(out, args->outPalette, in, count);
}

void RowAdaptGrayToPal(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  GrayToPalIndexRow(out, args->outPalette, in, count);
}

void RowAdaptPalToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                      const uint8_t* in) {
  PalIndexToRgbRow(out, in, args->inPalette, count);
}

void RowAdaptPalToGray(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in) {
  PalIndexToGrayRow(out, in, args->inPalette, count);
}

namespace {

constexpr ConvertRow CmykToLab = CmsRow<CmsCmykToLabRows>;
constexpr ConvertRow LabToCmyk = CmsRow<CmsLabToCmykRows>;
constexpr ConvertRow GrayToLab = ThroughBgr<RowAdaptGrayToRgb, RowAdaptRgbToLab, 8, 24>;
// Goes straight from B, G, R to bits, which keeps the 1275 threshold of RowAdaptRgbToBits for CMYK
// sources too.
constexpr ConvertRow CmykToBits = ThroughBgr<RowAdaptCmykToRgb, RowAdaptRgbToBits, 32, 1>;
constexpr ConvertRow BitsToCmyk = ThroughBgr<RowAdaptBitsToRgb, RowAdaptRgbToCmyk, 1, 32>;
constexpr ConvertRow BitsToLab = ThroughBgr<RowAdaptBitsToRgb, RowAdaptRgbToLab, 1, 24>;
constexpr ConvertRow PalToCmyk = ThroughBgr<RowAdaptPalToRgb, RowAdaptRgbToCmyk, 8, 32>;
constexpr ConvertRow PalToLab = ThroughBgr<RowAdaptPalToRgb, RowAdaptRgbToLab, 8, 24>;
constexpr ConvertRow LabToGray = ThroughBgr<RowAdaptLabToRgb, RowAdaptRgbToGray, 24, 8>;
constexpr ConvertRow LabToBits = ThroughBgr<RowAdaptLabToRgb, RowAdaptRgbToBits, 24, 1>;

// Working types of the destination columns.
constexpr ConvertEntry Bgr(ConvertRow reader) { return {reader, nullptr, nullptr, 24, IMG_RGB24}; }
constexpr ConvertEntry Gray(ConvertRow reader) { return {reader, nullptr, nullptr, 8, IMG_GRAY8}; }
constexpr ConvertEntry Cmyk(ConvertRow reader) {
  return {reader, nullptr, nullptr, 32, IMG_CMYK32};
}
constexpr ConvertEntry Bits(ConvertRow reader) { return {reader, nullptr, nullptr, 1, IMG_BITS1}; }
// The reader and writer both work on the destination but look in different fields:
// RowAdaptPalToRgb takes its palette from inPalette, RowAdaptRgbToPal from outPalette. The
// argument block for reading the destination must therefore carry the destination's palette as
// inPalette.
constexpr ConvertEntry Pal(ConvertRow reader) {
  return {reader, RowAdaptPalToRgb, RowAdaptRgbToPal, 24, IMG_RGB24};
}
constexpr ConvertEntry Lab(ConvertRow reader) { return {reader, nullptr, nullptr, 24, IMG_LAB24}; }

}  // namespace

int ImgKernelTypeIndex(const ImageHeader* image) {
  if (!image) return -1;
  switch (image->type) {
    case IMG_RGB24: return 0;
    case IMG_GRAY8:
    // Masks share the index of grey images and so use the same conversions.
    case IMG_MASK8: return 1;
    case IMG_CMYK32: return 2;
    case IMG_BITS1: return 3;
    case IMG_PALETTED: return 4;
    case IMG_LAB24: return 5;
    // A caller must test for -1 before indexing g_convertTable.
    default: return -1;
  }
}

// Rows: source B, G, R; grey; CMYK; bits; palette; Lab. Columns: the destination, in the same
// order.
const ConvertEntry g_convertTable[6][6] = {
    {Bgr(nullptr), Gray(RowAdaptRgbToGray), Cmyk(RowAdaptRgbToCmyk), Bits(RowAdaptRgbToBits),
     Pal(nullptr), Lab(RowAdaptRgbToLab)},
    {Bgr(RowAdaptGrayToRgb), Gray(nullptr), Cmyk(RowAdaptGrayToCmyk), Bits(RowAdaptBytesToBits),
     Pal(RowAdaptGrayToRgb), Lab(GrayToLab)},
    {Bgr(RowAdaptCmykToRgb), Gray(RowAdaptCmykToGray), Cmyk(nullptr), Bits(CmykToBits),
     Pal(RowAdaptCmykToRgb), Lab(CmykToLab)},
    {Bgr(RowAdaptBitsToRgb), Gray(RowAdaptBitsToBytes), Cmyk(BitsToCmyk),
     {RowAdaptBitsToBytes, RowAdaptBitsToBytes, RowAdaptBytesToBits, 8, IMG_GRAY8},
     Pal(RowAdaptBitsToRgb), Lab(BitsToLab)},
    {Bgr(RowAdaptPalToRgb), Gray(RowAdaptPalToGray), Cmyk(PalToCmyk), Bits(RowAdaptPalToBits),
     Pal(RowAdaptPalToRgb), Lab(PalToLab)},
    {Bgr(RowAdaptLabToRgb), Gray(LabToGray), Cmyk(LabToCmyk), Bits(LabToBits),
     Pal(RowAdaptLabToRgb), Lab(nullptr)},
};
