#include "raster/kernels/convert_rows.h"

#include <algorithm>

#include "color/cms_rows.h"
#include "raster/image_rec.h"
#include "raster/runs/bit_rows.h"
#include "raster/runs/pal_rows.h"

namespace {

void BgrToGray(const ConvertRowArgs*, int32_t count, uint8_t* out, const uint8_t* in) {
  for (int32_t i = 0; i < count; ++i, in += 3) {
    out[i] = uint8_t((3 * in[2] + 6 * in[1] + in[0]) / 10);
  }
}

void GrayToBgr(const ConvertRowArgs*, int32_t count, uint8_t* out, const uint8_t* in) {
  for (int32_t i = 0; i < count; ++i, out += 3) out[0] = out[1] = out[2] = in[i];
}

void BitsToBgr(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  BitsToRgb(out, in, args->inBitOffset, count);
}

void BgrToBits(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  BitsFromRgb(out, args->outBitOffset, in, count);
}

void BitsToGray(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  BitsToBytes(out, in, args->inBitOffset, count);
}

void GrayToBits(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  BitsFromBytes(out, args->outBitOffset, in, count);
}

void PalToBgr(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  PalIndexToRgbRow(out, in, args->inPalette, count);
}

void BgrToPal(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  RgbToPalIndexRow(out, args->outPalette, in, count);
}

void PalToGray(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  PalIndexToGrayRow(out, in, args->inPalette, count);
}

void PalToBits(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  BitsFromPalette(out, args->outBitOffset, in, args->inPalette, count);
}

// The colour engine's default conversions, one row at a time.
template <int (*Rows)(const CmsProfileTable*, uint8_t*, const uint8_t*, int, int)>
void CmsRow(const ConvertRowArgs*, int32_t count, uint8_t* out, const uint8_t* in) {
  Rows(nullptr, out, in, count, 1);
}

constexpr ConvertRow CmykToBgr = CmsRow<CmsCmykToRgbRows>;
constexpr ConvertRow BgrToCmyk = CmsRow<CmsRgbToCmykRows>;
constexpr ConvertRow LabToBgr = CmsRow<CmsLabToRgbRows>;
constexpr ConvertRow BgrToLab = CmsRow<CmsRgbToLabRows>;
constexpr ConvertRow CmykToLab = CmsRow<CmsCmykToLabRows>;
constexpr ConvertRow LabToCmyk = CmsRow<CmsLabToCmykRows>;

// Two rows through B, G, R in stretches: the first reads `InBits` per pixel from the input's bit
// offset, the second writes `OutBits` per pixel from the output's.
template <ConvertRow First, ConvertRow Second, int InBits, int OutBits>
void ThroughBgr(const ConvertRowArgs* args, int32_t count, uint8_t* out, const uint8_t* in) {
  constexpr int32_t kStretch = 256;
  uint8_t bgr[3 * kStretch];
  for (int32_t done = 0; done < count; done += kStretch) {
    const int32_t n = std::min(kStretch, count - done);
    const int64_t inBit = args->inBitOffset + int64_t{done} * InBits;
    const int64_t outBit = args->outBitOffset + int64_t{done} * OutBits;
    const ConvertRowArgs first = {int32_t(inBit & 7), args->inPalette, 0, nullptr};
    First(&first, n, bgr, in + (inBit >> 3));
    const ConvertRowArgs second = {0, nullptr, int32_t(outBit & 7), args->outPalette};
    Second(&second, n, out + (outBit >> 3), bgr);
  }
}

constexpr ConvertRow GrayToCmyk = ThroughBgr<GrayToBgr, BgrToCmyk, 8, 32>;
constexpr ConvertRow GrayToLab = ThroughBgr<GrayToBgr, BgrToLab, 8, 24>;
constexpr ConvertRow CmykToGray = ThroughBgr<CmykToBgr, BgrToGray, 32, 8>;
constexpr ConvertRow CmykToBits = ThroughBgr<CmykToBgr, BgrToBits, 32, 1>;
constexpr ConvertRow BitsToCmyk = ThroughBgr<BitsToBgr, BgrToCmyk, 1, 32>;
constexpr ConvertRow BitsToLab = ThroughBgr<BitsToBgr, BgrToLab, 1, 24>;
constexpr ConvertRow PalToCmyk = ThroughBgr<PalToBgr, BgrToCmyk, 8, 32>;
constexpr ConvertRow PalToLab = ThroughBgr<PalToBgr, BgrToLab, 8, 24>;
constexpr ConvertRow LabToGray = ThroughBgr<LabToBgr, BgrToGray, 24, 8>;
constexpr ConvertRow LabToBits = ThroughBgr<LabToBgr, BgrToBits, 24, 1>;

// Working types of the destination columns.
constexpr ConvertEntry Bgr(ConvertRow reader) { return {reader, nullptr, nullptr, 24, IMG_RGB24}; }
constexpr ConvertEntry Gray(ConvertRow reader) { return {reader, nullptr, nullptr, 8, IMG_GRAY8}; }
constexpr ConvertEntry Cmyk(ConvertRow reader) {
  return {reader, nullptr, nullptr, 32, IMG_CMYK32};
}
constexpr ConvertEntry Bits(ConvertRow reader) { return {reader, nullptr, nullptr, 1, IMG_BITS1}; }
constexpr ConvertEntry Pal(ConvertRow reader) {
  return {reader, PalToBgr, BgrToPal, 24, IMG_RGB24};
}
constexpr ConvertEntry Lab(ConvertRow reader) { return {reader, nullptr, nullptr, 24, IMG_LAB24}; }

}  // namespace

int ImgKernelTypeIndex(const ImageHeader* image) {
  if (!image) return -1;
  switch (image->type) {
    case IMG_RGB24: return 0;
    case IMG_GRAY8:
    case IMG_MASK8: return 1;
    case IMG_CMYK32: return 2;
    case IMG_BITS1: return 3;
    case IMG_PALETTED: return 4;
    case IMG_LAB24: return 5;
    default: return -1;
  }
}

// Rows: source B, G, R; grey; CMYK; bits; palette; Lab. Columns: the destination, in the same
// order.
const ConvertEntry g_convertTable[6][6] = {
    {Bgr(nullptr), Gray(BgrToGray), Cmyk(BgrToCmyk), Bits(BgrToBits), Pal(nullptr),
     Lab(BgrToLab)},
    {Bgr(GrayToBgr), Gray(nullptr), Cmyk(GrayToCmyk), Bits(GrayToBits), Pal(GrayToBgr),
     Lab(GrayToLab)},
    {Bgr(CmykToBgr), Gray(CmykToGray), Cmyk(nullptr), Bits(CmykToBits), Pal(CmykToBgr),
     Lab(CmykToLab)},
    {Bgr(BitsToBgr), Gray(BitsToGray), Cmyk(BitsToCmyk),
     {BitsToGray, BitsToGray, GrayToBits, 8, IMG_GRAY8}, Pal(BitsToBgr),
     Lab(BitsToLab)},
    {Bgr(PalToBgr), Gray(PalToGray), Cmyk(PalToCmyk), Bits(PalToBits), Pal(PalToBgr),
     Lab(PalToLab)},
    {Bgr(LabToBgr), Gray(LabToGray), Cmyk(LabToCmyk), Bits(LabToBits), Pal(LabToBgr),
     Lab(nullptr)},
};
