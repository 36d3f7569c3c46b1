#include "raster/cache/tile_codec.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "raster/image_rec.h"
#include "raster/kernels/row_fill.h"

namespace {

constexpr int kHashSlots = 8191;
constexpr int kLzwCodes = 4096;
constexpr int kLzwClear = 256;
constexpr int kLzwEnd = 257;
constexpr int kLzwFirstFree = 258;
constexpr int kLzwLastAssigned = 4093;  // the table is cleared before 4094 would be assigned

// |v| of the signed byte v.
constexpr int Cost(uint8_t b) {
  const int v = static_cast<int8_t>(b);
  return v < 0 ? -v : v;
}

bool IsUnpredicted(int32_t type) { return type == IMG_BITS1 || type == IMG_PALETTED; }

// Horizontal prediction: per row for the multi-byte pixels, over the whole block as one run
// for the byte-per-pixel types; 0 for the types it leaves alone.
int HorizontalStep(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return 3;
    case IMG_CMYK32:
      return 4;
    case IMG_GRAY8:
    case IMG_PALETTED:
    case IMG_MASK8:
      return -1;  // one run over the whole block
    default:
      return 0;
  }
}

// Bit streams: bit i of the stream is bit (i mod 8) of byte (i div 8). Both sides keep a
// reservoir of bits and move whole words or bytes in and out of it.
class BitWriter {
 public:
  BitWriter(uint8_t* out, int32_t capacity) : out_(out), capacity_(capacity) {}

  void Put(uint32_t value, int bits) {
    acc_ |= uint64_t{value & ((1u << bits) - 1)} << count_;
    count_ += bits;
    if (count_ >= 32) {
      if (at_ + 4 <= capacity_) {
        LePutU32(out_ + at_, static_cast<uint32_t>(acc_));
      } else {
        overflow_ = true;
      }
      at_ += 4;
      acc_ >>= 32;
      count_ -= 32;
    }
  }

  // Writes the bits still held: whole bytes, then the last part byte (with `extra`, a byte
  // even when none is left over), whose bits above the stream stay as they were with
  // `keepAbove` and are zero otherwise. The length, or -1 when it does not fit.
  int32_t Finish(bool extra, bool keepAbove) {
    while (count_ >= 8) {
      if (!Byte(static_cast<uint8_t>(acc_), 0xFF, false)) return -1;
      acc_ >>= 8;
      count_ -= 8;
    }
    if ((count_ > 0 || extra) &&
        !Byte(static_cast<uint8_t>(acc_), static_cast<uint8_t>((1u << count_) - 1), keepAbove)) {
      return -1;
    }
    return overflow_ ? -1 : at_;
  }

  bool overflowed() const { return overflow_; }

 private:
  bool Byte(uint8_t bits, uint8_t mask, bool keepAbove) {
    if (overflow_ || at_ >= capacity_) return false;
    const uint8_t above = keepAbove ? static_cast<uint8_t>(out_[at_] & ~mask) : 0;
    out_[at_++] = static_cast<uint8_t>(above | (bits & mask));
    return true;
  }

  uint8_t* out_;
  int32_t capacity_;
  int32_t at_ = 0;
  uint64_t acc_ = 0;
  int count_ = 0;
  bool overflow_ = false;
};

class BitReader {
 public:
  BitReader(const uint8_t* in, int32_t bytes) : in_(in), end_(in + bytes) {}

  // False when the field would end beyond the data.
  bool Get(int bits, uint32_t* value) {
    if (count_ < bits) {
      while (count_ <= 56 && in_ < end_) {
        acc_ |= uint64_t{*in_++} << count_;
        count_ += 8;
      }
      if (count_ < bits) return false;
    }
    *value = static_cast<uint32_t>(acc_ & ((uint64_t{1} << bits) - 1));
    acc_ >>= bits;
    count_ -= bits;
    return true;
  }

 private:
  const uint8_t* in_;
  const uint8_t* end_;
  uint64_t acc_ = 0;
  int count_ = 0;
};

// Reads fields at any bit position straight from the data: 57 bits at a time from the byte that
// holds the position, the last bytes read one by one so that nothing beyond the data is touched.
class BitPeeker {
 public:
  BitPeeker(const uint8_t* in, int32_t bytes) : in_(in), bytes_(bytes) {}

  int64_t bits() const { return int64_t{bytes_} * 8; }

  uint64_t Peek(int64_t pos) const {
    const int64_t byte = pos >> 3;
    uint64_t word = 0;
    if (byte + 8 <= bytes_) {
      word = LeGetU32(in_ + byte) | uint64_t{LeGetU32(in_ + byte + 4)} << 32;
    } else {
      for (int64_t k = byte; k < bytes_; ++k) word |= uint64_t{in_[k]} << (8 * (k - byte));
    }
    return word >> (pos & 7);
  }

 private:
  const uint8_t* in_;
  int32_t bytes_;
};

int32_t WholeRows(int32_t length, int32_t stride) { return stride > 0 ? length / stride : 0; }

void HorizontalApply(uint8_t* buffer, int32_t stride, int32_t rows, int32_t length, int step) {
  if (step < 0) {
    for (int32_t i = length - 1; i >= 1; --i) buffer[i] -= buffer[i - 1];
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = buffer + int64_t{r} * stride;
    for (int32_t i = stride - 1; i >= step; --i) row[i] -= row[i - step];
  }
}

void HorizontalUndo(uint8_t* buffer, int32_t stride, int32_t rows, int32_t length, int step) {
  if (step < 0) {
    for (int32_t i = 1; i < length; ++i) buffer[i] += buffer[i - 1];
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = buffer + int64_t{r} * stride;
    for (int32_t i = step; i < stride; ++i) row[i] += row[i - step];
  }
}

// |v| of each signed byte of a residual, as an unsigned byte.
#if defined(__SSE2__)
inline __m128i AbsBytes(__m128i v) { return _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v)); }
#endif

// Each row but the first minus the row above; the sum of |residual| over those rows. The rows
// are taken from the last one down, so that each reads the row above as it was.
int64_t VerticalApply(uint8_t* buffer, int32_t stride, int32_t rows) {
  int64_t cost = 0;
  for (int32_t r = rows - 1; r >= 1; --r) {
    uint8_t* row = buffer + int64_t{r} * stride;
    const uint8_t* above = row - stride;
    int32_t i = 0;
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= stride; i += 16) {
      const __m128i d =
          _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), d);
      sums = _mm_add_epi64(sums, _mm_sad_epu8(AbsBytes(d), _mm_setzero_si128()));
    }
    cost += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
#endif
    for (; i < stride; ++i) {
      row[i] = static_cast<uint8_t>(row[i] - above[i]);
      cost += Cost(row[i]);
    }
  }
  return cost;
}

void VerticalUndo(uint8_t* buffer, int32_t stride, int32_t rows) {
  for (int32_t r = 1; r < rows; ++r) {
    uint8_t* row = buffer + int64_t{r} * stride;
    const uint8_t* above = row - stride;
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= stride; i += 16) {
      const __m128i sum =
          _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
#endif
    for (; i < stride; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
  }
}

int32_t TypeOfDepth(int32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return IMG_BITS1;
    case 8:
      return IMG_GRAY8;
    case 24:
      return IMG_RGB24;
    case 32:
      return IMG_CMYK32;
    default:
      return 0;
  }
}

}  // namespace

TileCodecState* TileCodecCreate() {
  auto* s = static_cast<TileCodecState*>(MemCalloc(1, sizeof(TileCodecState)));
  if (!s) return nullptr;
  s->slots = static_cast<uint32_t*>(MemAlloc(kHashSlots * sizeof(uint32_t)));
  s->starts = static_cast<uint32_t*>(MemAlloc(kLzwCodes * sizeof(uint32_t)));
  s->lengths = static_cast<uint16_t*>(MemAlloc(kLzwCodes * sizeof(uint16_t)));
  if (!s->slots || !s->starts || !s->lengths) {
    TileCodecFree(s);
    return nullptr;
  }
  return s;
}

void TileCodecFree(TileCodecState* state) {
  if (!state) return;
  MemFree(state->slots);
  MemFree(state->starts);
  MemFree(state->lengths);
  MemFree(state);
}

int TileCompress(uint8_t* buffer, int32_t stride, int32_t type, int32_t length, int16_t* mode) {
  const int32_t rows = WholeRows(length, stride);
  int64_t cost = 1;
  switch (*mode) {
    case TILE_PREDICT_COMBINED: {
      if (IsUnpredicted(type)) {
        *mode = TILE_PREDICT_NONE;
        return TILE_CODE_LZW;
      }
      const int b = ImgBytesPerPixel(type);
      const int64_t whole = int64_t{rows} * stride;
      std::memset(buffer + whole, 0, static_cast<size_t>(length - whole));
      cost = VerticalApply(buffer, stride, rows);
      if (rows > 0) {
        for (int32_t i = stride - 1; i >= b; --i) {
          buffer[i] = static_cast<uint8_t>(buffer[i] - buffer[i - b]);
          cost += Cost(buffer[i]);
        }
      }
      break;
    }
    case TILE_PREDICT_HORIZONTAL:
      if (const int step = HorizontalStep(type)) HorizontalApply(buffer, stride, rows, length, step);
      break;
    case TILE_PREDICT_VERTICAL:
      VerticalApply(buffer, stride, rows);
      break;
    default:
      break;
  }
  if (cost == 0) return TILE_CODE_SOLID;
  return cost > TILE_STORED_LIMIT ? TILE_CODE_STORED : TILE_CODE_RESIDUALS;
}

int TilePredict(uint8_t* buffer, int32_t stride, int32_t type, int32_t length, int16_t mode) {
  const int32_t rows = WholeRows(length, stride);
  switch (mode) {
    case TILE_PREDICT_COMBINED: {
      if (IsUnpredicted(type) || rows == 0) break;
      const int b = ImgBytesPerPixel(type);
      for (int32_t i = b; i < stride; ++i) buffer[i] = static_cast<uint8_t>(buffer[i] + buffer[i - b]);
      VerticalUndo(buffer, stride, rows);
      break;
    }
    case TILE_PREDICT_HORIZONTAL:
      if (const int step = HorizontalStep(type)) HorizontalUndo(buffer, stride, rows, length, step);
      break;
    case TILE_PREDICT_VERTICAL:
      VerticalUndo(buffer, stride, rows);
      break;
    default:
      break;
  }
  return 1;
}

int TileEncodeKind(TileCodecState* state, uint8_t* out, int32_t capacity, const uint8_t* buffer,
                   int32_t length, int kind) {
  switch (kind) {
    case TILE_CODE_LZW:
      return TileLzwEncode(state, out, capacity, buffer, length);
    case TILE_CODE_RESIDUALS:
      return TileDeltaPack(out, capacity, buffer, length);
    default:
      return -1;
  }
}

int TileLzwEncode(TileCodecState* state, uint8_t* out, int32_t capacity, const uint8_t* buffer,
                  int32_t length) {
  BitWriter bits(out, capacity);
  // A slot holds the key (c << 12 | prefix, 20 bits) above its 12-bit code; a string's code
  // depends only on the order strings are met, never on where the table keeps it.
  uint32_t* slots = state->slots;
  auto clearTable = [&] { std::fill(slots, slots + kHashSlots, ~0u); };
  clearTable();
  bits.Put(kLzwClear, 9);
  int width = 9;
  int next = kLzwFirstFree;
  int limit = 512;
  if (length > 0) {
    uint32_t prefix = buffer[0];
    for (int32_t i = 1; i < length; ++i) {
      const uint32_t c = buffer[i];
      const uint32_t key = c << 12 | prefix;
      int h = int(c << 4 ^ prefix);
      const int step = h == 0 ? 1 : kHashSlots - h;
      uint32_t slot;
      while ((slot = slots[h]) != ~0u && slot >> 12 != key) {
        h -= step;
        if (h < 0) h += kHashSlots;
      }
      if (slot != ~0u) {
        prefix = slot & 0xFFF;
        continue;
      }
      bits.Put(prefix, width);
      if (next > kLzwLastAssigned) {
        // The table is full: start again with 9-bit codes, adding no string.
        bits.Put(kLzwClear, width);
        clearTable();
        width = 9;
        next = kLzwFirstFree;
        limit = 512;
      } else {
        if (limit - next == 1) {
          ++width;
          limit = 1 << width;
        }
        slots[h] = key << 12 | uint32_t(next++);
      }
      prefix = c;
    }
    bits.Put(prefix, width);
  }
  bits.Put(kLzwEnd, width);
  return bits.Finish(false, true);
}

int TileLzwDecode(TileCodecState* state, uint8_t* out, int32_t capacity, const uint8_t* coded,
                  int32_t codedLength) {
  if (codedLength < 2) return 0;
  // A table string is the string of the code before it followed by one byte, so it stands
  // whole in the output already: each code keeps where it was first written and its length.
  BitReader bits(coded, codedLength);
  uint32_t* starts = state->starts;
  uint16_t* lengths = state->lengths;
  int width = 9;
  int highest = 511;
  int next = kLzwFirstFree;
  bool previous = false;  // none after a clear code
  bool grew = false;      // the width grew after the code before
  int32_t previousStart = 0, previousLength = 0;
  int32_t at = 0;
  uint32_t code;
  while (bits.Get(width, &code)) {
    const int x = static_cast<int>(code);
    if (x == kLzwEnd) break;
    // The coder writes its end code in the width it has, before the growth that the entry of
    // its last string makes here: read wider, the end code's bits lie below a bit that the
    // last byte held before, in a code that would otherwise be past the next free one.
    if (grew && x > next && (x & ((1 << (width - 1)) - 1)) == kLzwEnd) break;
    grew = false;
    if (x == kLzwClear) {
      width = 9;
      highest = 511;
      next = kLzwFirstFree;
      previous = false;
      continue;
    }
    int32_t length;
    if (x < 256) {
      length = 1;
      if (at >= capacity) return 0;
      out[at] = static_cast<uint8_t>(x);
    } else if (!previous) {
      return 0;
    } else if (x < next) {
      length = lengths[x];
      if (at + length > capacity) return 0;
      std::memcpy(out + at, out + starts[x], static_cast<size_t>(length));
    } else if (x == next) {
      // The string of the previous code followed by its own first byte.
      length = previousLength + 1;
      if (at + length > capacity) return 0;
      for (int32_t k = 0; k < previousLength; ++k) out[at + k] = out[previousStart + k];
      out[at + previousLength] = out[previousStart];
    } else {
      return 0;
    }
    if (previous && next < kLzwCodes - 1) {
      starts[next] = static_cast<uint32_t>(previousStart);
      lengths[next] = static_cast<uint16_t>(previousLength + 1);
      ++next;
      if (next == highest && width < 12) {
        ++width;
        highest = 2 * highest + 1;
        grew = true;
      }
    }
    previous = true;
    previousStart = at;
    previousLength = length;
    at += length;
  }
  return at;
}

namespace {

// Eight fields of B bits (B < 8) of the low bits of `word` laid into the bytes of a word, each
// sign-extended: the halves, quarters and eighths of the fields moved apart in three steps, the
// sign bits then spread in one.
template <int B>
uint64_t SpreadFields(uint64_t word) {
  constexpr uint64_t kHalf = (uint64_t{1} << (4 * B)) - 1;
  constexpr uint64_t kQuarter = ((uint64_t{1} << (2 * B)) - 1) * 0x0000000100000001ull;
  constexpr uint64_t kEighth = ((uint64_t{1} << B) - 1) * 0x0001000100010001ull;
  uint64_t x = (word & kHalf) | (word >> (4 * B) & kHalf) << 32;
  x = (x & kQuarter) | (x >> (2 * B) & kQuarter) << 16;
  x = (x & kEighth) | (x >> B & kEighth) << 8;
  // (x ^ s) - s in every byte, s its field's sign bit, with no borrow across bytes.
  constexpr uint64_t kSign = (uint64_t{1} << (B - 1)) * 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  return (((x ^ kSign) | kHigh) - kSign) ^ kHigh;
}

// Writes `n` fields of B bits from the stream at `pos`, each sign-extended to a byte: eight at a
// time (seven of whole bytes), from one peek of 57 bits.
template <int B>
void UnpackFields(uint8_t* out, const BitPeeker& bits, int64_t pos, int n) {
  constexpr int kChunk = B == 8 ? 7 : 8;
  int k = 0;
  for (; k + kChunk <= n; k += kChunk, pos += kChunk * B) {
    const uint64_t word = bits.Peek(pos);
    uint64_t bytes = 0;
    if constexpr (B < 8) {
      bytes = SpreadFields<B>(word);
    } else {
      bytes = word & 0x00FFFFFFFFFFFFFFull;
    }
    std::memcpy(out + k, &bytes, kChunk);
  }
  if (k == n) return;
  const uint64_t word = bits.Peek(pos);
  uint64_t bytes = 0;
  if constexpr (B < 8) {
    bytes = SpreadFields<B>(word);
  } else {
    bytes = word;
  }
  for (; k < n; ++k, bytes >>= 8) out[k] = static_cast<uint8_t>(bytes);
}

// UnpackFields for a block with at least `room` bytes of output from its start: whole words
// are stored, their bytes beyond the block written over by the blocks after it, while the last
// word fits in the room (else the block is written exactly).
template <int B>
void UnpackFieldsInRoom(uint8_t* out, const BitPeeker& bits, int64_t pos, int n, int32_t room) {
  constexpr int kChunk = B == 8 ? 7 : 8;
  if ((n - 1) / kChunk * kChunk + 8 > room) {
    UnpackFields<B>(out, bits, pos, n);
    return;
  }
  for (int k = 0; k < n; k += kChunk, pos += kChunk * B) {
    const uint64_t word = bits.Peek(pos);
    uint64_t bytes = word;
    if constexpr (B < 8) bytes = SpreadFields<B>(word);
    std::memcpy(out + k, &bytes, 8);
  }
}

using UnpackFn = void (*)(uint8_t*, const BitPeeker&, int64_t, int);
constexpr UnpackFn kUnpack[9] = {nullptr,          nullptr,          &UnpackFields<2>,
                                 &UnpackFields<3>, &UnpackFields<4>, &UnpackFields<5>,
                                 &UnpackFields<6>, &UnpackFields<7>, &UnpackFields<8>};

}  // namespace

int TileDeltaUnpack(uint8_t* out, const uint8_t* coded, int32_t codedLength, int32_t length) {
  const BitPeeker bits(coded, codedLength);
  const int64_t total = bits.bits();
  int64_t pos = 0;
  for (int32_t at = 0; at < length;) {
    if (pos + 8 > total) return 0;
    const uint32_t header = static_cast<uint32_t>(bits.Peek(pos)) & 0xFF;
    pos += 8;
    const int width = static_cast<int>(header >> 5);
    const int count = static_cast<int>(header & 31) + 1;
    const int written = std::min(count, length - at);
    if (width == 0) {
      std::memset(out + at, 0, static_cast<size_t>(written));
      at += written;
      continue;
    }
    // Fields of width + 1 bits, sign-extended; a block whose fields run past the data gives
    // what it has and fails.
    const int fieldBits = width + 1;
    const int64_t blockBits = int64_t{count} * fieldBits;
    if (pos + blockBits > total) {
      const int64_t present = (total - pos) / fieldBits;
      kUnpack[fieldBits](out + at, bits, pos, static_cast<int>(std::min<int64_t>(written, present)));
      return 0;
    }
    // Bytes past the block are written over by the blocks after it, as they all fit.
    const int32_t room = length - at;
    switch (fieldBits) {
      case 2: UnpackFieldsInRoom<2>(out + at, bits, pos, written, room); break;
      case 3: UnpackFieldsInRoom<3>(out + at, bits, pos, written, room); break;
      case 4: UnpackFieldsInRoom<4>(out + at, bits, pos, written, room); break;
      case 5: UnpackFieldsInRoom<5>(out + at, bits, pos, written, room); break;
      case 6: UnpackFieldsInRoom<6>(out + at, bits, pos, written, room); break;
      case 7: UnpackFieldsInRoom<7>(out + at, bits, pos, written, room); break;
      default: UnpackFieldsInRoom<8>(out + at, bits, pos, written, room); break;
    }
    at += written;
    pos += blockBits;
  }
  return 1;
}

int TileDecode(TileCodecState* state, uint8_t* out, const uint8_t* coded, int32_t codedLength,
               int32_t length, int32_t type, int32_t stride, int kind) {
  if (length < 0 || codedLength < 0) return 0;
  switch (kind) {
    case TILE_CODE_STORED:
      if (codedLength < length) return 0;
      std::memcpy(out, coded, static_cast<size_t>(length));
      return -1;
    case TILE_CODE_LZW:
      return TileLzwDecode(state, out, length, coded, codedLength);
    case TILE_CODE_NONE:
      return -1;
    case TILE_CODE_SOLID:
      if (codedLength < CLR_RECORD_BYTES) return 0;
      return TileFillSolid(type, out, stride, length, ClrRecordRead(coded)) == 0 ? 1 : 0;
    case TILE_CODE_RESIDUALS:
      return TileDeltaUnpack(out, coded, codedLength, length);
    default:
      return 0;
  }
}

int TileFillSolid(int32_t type, uint8_t* out, int32_t stride, int32_t length,
                  const ColorRec& color) {
  const uint8_t* c = color.comp;
  const PaintArgs args = {nullptr, 0, color};
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24: {
      const int32_t rows = WholeRows(length, stride);
      for (int32_t r = 0; r < rows; ++r) {
        ImgRowFillSolid24(&args, static_cast<uint32_t>(stride / 3), out + int64_t{r} * stride,
                          nullptr);
      }
      return 0;
    }
    case IMG_CMYK32:
      ImgRowFillSolid32(&args, static_cast<uint32_t>(length / 4), out, nullptr);
      return 0;
    case IMG_GRAY8:
    case IMG_PALETTED:
    case IMG_MASK8:
      std::memset(out, c[0], static_cast<size_t>(length));
      return 0;
    case IMG_BITS1:
      std::memset(out, (c[0] | c[1] | c[2] | c[3]) ? 0xFF : 0, static_cast<size_t>(length));
      return 0;
    default:
      return -1;
  }
}

int TileCodecEncodeCallback(TileCodecState* state, uint8_t* out, int32_t capacity,
                            uint8_t* buffer, int32_t stride, int32_t bitsPerPixel,
                            int32_t length, int16_t mode, int kind) {
  const int32_t type = TypeOfDepth(bitsPerPixel);
  if (type == 0) return -1;
  TileCompress(buffer, stride, type, length, &mode);
  return TileEncodeKind(state, out, capacity, buffer, length, kind);
}

int TileDecodeLoaded(TileCodecState* state, uint8_t* out, const uint8_t* coded, int32_t stride,
                     int32_t bitsPerPixel, int32_t codedLength, int32_t length, int16_t mode,
                     int kind) {
  const int32_t type = TypeOfDepth(bitsPerPixel);
  if (type == 0) return -1;
  if (TileDecode(state, out, coded, codedLength, length, type, stride, kind) == 0) return -1;
  return TilePredict(out, stride, type, length, mode);
}
