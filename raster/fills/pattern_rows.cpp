#include "raster/fills/pattern_rows.h"

#include <cstring>

#include "raster/image_rec.h"
#include "raster/kernels/kernel_math.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

bool SecondAt(uint32_t phase) { return (phase & 8) != 0; }

const uint8_t* CellBytes(uint32_t phase, const ColorRec* first, const ColorRec* second) {
  return SecondAt(phase) ? second->comp : first->comp;
}

// N-byte pixels: one period of 16 pixels laid out once, then copied in whole periods.
template <int N>
void WriteCells(uint8_t* row, int32_t, int32_t count, uint32_t phase, const ColorRec* first,
                const ColorRec* second) {
  uint8_t period[16 * N];
  for (uint32_t k = 0; k < 16; ++k) {
    std::memcpy(period + k * N, CellBytes(phase + k, first, second), N);
  }
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) std::memcpy(row + i * N, period, sizeof period);
  std::memcpy(row + i * N, period, size_t(count - i) * N);
}

template <int N>
void BlendCells(uint8_t* row, int32_t, const uint8_t* mask, int32_t count, uint32_t phase,
                const ColorRec* first, const ColorRec* second, PaletteRec*) {
  for (int32_t k = 0; k < count; ++k, row += N) {
    const uint32_t m = mask[k];
    const uint8_t* cell = CellBytes(phase + uint32_t(k), first, second);
    for (int c = 0; c < N; ++c) {
      row[c] = uint8_t(KrnProduct(cell[c], 255 - m) + KrnProduct(m, row[c]));
    }
  }
}

void PutBit(uint8_t* row, int64_t at, bool on) {
  const uint8_t mask = uint8_t(0x80 >> (at & 7));
  row[at >> 3] = on ? uint8_t(row[at >> 3] | mask) : uint8_t(row[at >> 3] & ~mask);
}

// Eight bits from phase p on, most significant first: 1 for first-colour cells.
uint8_t BitsByte(uint32_t phase) { return uint8_t(0xFF00FF00u >> (24 - (phase & 15))); }

void RowBits(uint8_t* row, int32_t bit, int32_t count, uint32_t phase, const ColorRec*,
             const ColorRec*) {
  // Single bits up to a byte's start, whole bytes, then the bits of the last byte.
  int32_t k = 0;
  for (; k < count && (bit + k) % 8 != 0; ++k) {
    PutBit(row, bit + k, !SecondAt(phase + uint32_t(k)));
  }
  uint8_t* byte = row + (int64_t{bit} + k) / 8;
  for (; count - k >= 8; k += 8) *byte++ = BitsByte(phase + uint32_t(k));
  for (; k < count; ++k) PutBit(row, int64_t{bit} + k, !SecondAt(phase + uint32_t(k)));
}

void MaskedPal(uint8_t* row, int32_t, const uint8_t* mask, int32_t count, uint32_t phase,
               const ColorRec* first, const ColorRec* second, PaletteRec* palette) {
  PalInvMap* map = PalLookupMap(palette);
  if (!map) return;
  const uint8_t* entries = PalEntries(palette);
  const int32_t n = palette->count;
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t m = mask[k];
    const uint8_t cell = CellBytes(phase + uint32_t(k), first, second)[0];
    // An index the palette does not hold has no colour to blend.
    if (row[k] >= n || cell >= n) continue;
    const uint8_t* was = entries + 3 * row[k];
    const uint8_t* now = entries + 3 * cell;
    uint8_t bgr[3];
    for (int c = 0; c < 3; ++c) {
      bgr[c] = uint8_t(KrnProduct(now[c], 255 - m) + KrnProduct(m, was[c]));
    }
    row[k] = uint8_t(PalMapNearest(map, bgr[2], bgr[1], bgr[0], entries));
  }
}

void MaskedBits(uint8_t* row, int32_t bit, const uint8_t* mask, int32_t count, uint32_t phase,
                const ColorRec*, const ColorRec*, PaletteRec*) {
  for (int32_t k = 0; k < count; ++k) {
    if (mask[k] == 0) PutBit(row, int64_t{bit} + k, !SecondAt(phase + uint32_t(k)));
  }
}

}  // namespace

const PatternRowWriter ImgPatternRowRgb = WriteCells<3>;
const PatternRowWriter ImgPatternRowCmyk = WriteCells<4>;
const PatternRowWriter ImgPatternRowBytes = WriteCells<1>;
const PatternRowWriter ImgPatternRowBits = RowBits;
const PatternMaskedWriter ImgPatternMaskedRgb = BlendCells<3>;
const PatternMaskedWriter ImgPatternMaskedCmyk = BlendCells<4>;
const PatternMaskedWriter ImgPatternMaskedBytes = BlendCells<1>;
const PatternMaskedWriter ImgPatternMaskedPal = MaskedPal;
const PatternMaskedWriter ImgPatternMaskedBits = MaskedBits;

namespace {

PatternRowWriter RowWriterOf(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24: return ImgPatternRowRgb;
    case IMG_CMYK32: return ImgPatternRowCmyk;
    case IMG_GRAY8:
    case IMG_PALETTED:
    case IMG_MASK8: return ImgPatternRowBytes;
    case IMG_BITS1: return ImgPatternRowBits;
    default: return nullptr;
  }
}

PatternMaskedWriter MaskedWriterOf(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24: return ImgPatternMaskedRgb;
    case IMG_CMYK32: return ImgPatternMaskedCmyk;
    case IMG_GRAY8:
    case IMG_MASK8: return ImgPatternMaskedBytes;
    case IMG_PALETTED: return ImgPatternMaskedPal;
    case IMG_BITS1: return ImgPatternMaskedBits;
    default: return nullptr;
  }
}

// The column phase, with the colours swapped on rows whose phase has bit 3 set.
uint32_t WriterPhase(uint32_t columnPhase, uint32_t rowPhase) {
  return columnPhase + (rowPhase & 8);
}

}  // namespace

void ImgPatternRowDispatch(const ImageHeader* image, uint8_t* row, int32_t bit, int32_t count,
                           uint32_t columnPhase, uint32_t rowPhase, const ColorRec* first,
                           const ColorRec* second) {
  if (const PatternRowWriter writer = RowWriterOf(image->type)) {
    writer(row, bit, count, WriterPhase(columnPhase, rowPhase), first, second);
  }
}

void ImgPatternMaskedDispatch(const ImageHeader* image, uint8_t* row, int32_t bit,
                              const uint8_t* mask, int32_t count, uint32_t columnPhase,
                              uint32_t rowPhase, const ColorRec* first, const ColorRec* second) {
  if (const PatternMaskedWriter writer = MaskedWriterOf(image->type)) {
    writer(row, bit, mask, count, WriterPhase(columnPhase, rowPhase), first, second,
           image->palette);
  }
}
