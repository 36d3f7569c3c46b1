// What the conversion rows share: the signature of the dither rows that the tile converters and
// the screen display choose among, the progress every row loop reports, and writers that put
// bits and nibbles into a row from any offset without touching the pixels around them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/progress_steps.h"

struct DitherRec;
struct DrawContext;
struct PaletteRec;

// A dither row: `height` rows of `width` pixels, source row i into destination row i, rows the
// given row bytes apart (row 0 the lowest). The destination's first pixel sits at bit
// `dstBitOffset` of its first byte (1-bit rows 0..7, 4-bit rows 0 or 4); (x, y) is the absolute
// position of that pixel, which sets the phase of ordered patterns. The error buffer (from
// ImgErrorRowAlloc for `width`) is read by the diffusion rows only. 1, or 0 when the progress
// callback stops the loop or a table or inverse colour map cannot be had; rows already written
// stay.
using DitherRowFn = int (*)(DrawContext* ctx, const DitherRec* dither, int16_t* errors,
                            int32_t width, int32_t height, uint8_t* dst, int32_t dstRowBytes,
                            PaletteRec* dstPalette, int32_t dstBitOffset, const uint8_t* src,
                            int32_t srcRowBytes, const PaletteRec* srcPalette, int32_t x,
                            int32_t y);

// The parameters of a dither row, for declaring and defining the rows by their names (each row
// reads only those its method needs).
#define DITHER_ROW_PARAMS                                                             \
  [[maybe_unused]] DrawContext *ctx, [[maybe_unused]] const DitherRec *dither,        \
      [[maybe_unused]] int16_t *errors, int32_t width, int32_t height, uint8_t *dst,  \
      int32_t dstRowBytes, [[maybe_unused]] PaletteRec *dstPalette,                   \
      [[maybe_unused]] int32_t dstBitOffset, const uint8_t *src, int32_t srcRowBytes, \
      [[maybe_unused]] const PaletteRec *srcPalette, [[maybe_unused]] int32_t x,      \
      [[maybe_unused]] int32_t y

// The progress of a loop over `rows` rows, in the context's share of steps.
inline void RowStepsBegin(ProgressSteps* steps, DrawContext* ctx, int32_t rows) {
  ProgressStepsBegin(steps, ctx, uint32_t(rows > 0 ? rows : 0), ImgProgressLoopSteps(ctx));
}

// Calls fn(row number, destination row, source row) for each of `height` rows, reporting
// progress before each: 1, or 0 when the callback stops the loop.
template <typename Fn>
int ForEachRow(DrawContext* ctx, int32_t width, int32_t height, uint8_t* dst, int32_t dstRowBytes,
               const uint8_t* src, int32_t srcRowBytes, Fn fn) {
  if (width <= 0 || height <= 0) return 1;
  ProgressSteps steps;
  RowStepsBegin(&steps, ctx, height);
  for (int32_t i = 0; i < height; ++i) {
    if (!ProgressStepsAt(&steps, uint32_t(i))) return 0;
    fn(i, dst + ptrdiff_t(i) * dstRowBytes, src + ptrdiff_t(i) * srcRowBytes);
  }
  return 1;
}

// Writes bits one after another from a bit offset, most significant first, eight to a byte: the
// bits of the first byte before the offset and of the last byte after the end stay.
class BitSink {
 public:
  BitSink(uint8_t* row, int32_t bitOffset)
      : at_(row + (bitOffset >> 3)), count_(bitOffset & 7), bits_(uint32_t(*at_ >> (8 - count_))) {
    if (count_ == 0) bits_ = 0;
  }
  void Put(bool set) {
    bits_ = bits_ << 1 | (set ? 1u : 0u);
    if (++count_ == 8) {
      *at_++ = uint8_t(bits_);
      bits_ = 0;
      count_ = 0;
    }
  }
  // Stores a last partial byte; call once after the last bit.
  void Finish() {
    if (count_ == 0) return;
    const uint8_t keep = uint8_t(0xFF >> count_);
    *at_ = uint8_t((bits_ << (8 - count_)) | (*at_ & keep));
    count_ = 0;
  }

 private:
  uint8_t* at_;
  int32_t count_;
  uint32_t bits_;
};

// Writes 4-bit indices one after another from a nibble (offset 0 the high nibble of the first
// byte, 4 its low nibble), keeping the other nibble of a shared byte.
class NibbleSink {
 public:
  NibbleSink(uint8_t* row, int32_t bitOffset) : at_(row), low_(bitOffset >= 4) {}
  void Put(uint32_t index) {
    if (low_) {
      *at_ = uint8_t((*at_ & 0xF0) | (index & 0x0F));
      ++at_;
    } else {
      *at_ = uint8_t((*at_ & 0x0F) | (index << 4));
    }
    low_ = !low_;
  }

 private:
  uint8_t* at_;
  bool low_;
};

// Reads bits from a bit offset, most significant first.
class BitSource {
 public:
  BitSource(const uint8_t* row, int32_t bitOffset)
      : at_(row + (bitOffset >> 3)), mask_(0x80u >> (bitOffset & 7)) {}
  bool Next() {
    const bool set = (*at_ & mask_) != 0;
    if ((mask_ >>= 1) == 0) {
      mask_ = 0x80;
      ++at_;
    }
    return set;
  }

 private:
  const uint8_t* at_;
  uint32_t mask_;
};

// Reads 4-bit indices from a nibble offset (0 high, 4 low).
class NibbleSource {
 public:
  NibbleSource(const uint8_t* row, int32_t bitOffset) : at_(row), low_(bitOffset >= 4) {}
  uint32_t Next() {
    const uint32_t v = low_ ? *at_++ & 0x0Fu : uint32_t(*at_ >> 4);
    low_ = !low_;
    return v;
  }

 private:
  const uint8_t* at_;
  bool low_;
};
