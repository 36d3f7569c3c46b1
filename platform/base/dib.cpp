#include "platform/base/dib.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/base/bytes.h"

namespace {

bool MaskUsable(uint32_t mask) {
  if (mask == 0) return false;
  const uint32_t low = mask & (~mask + 1);  // lowest set bit
  return ((mask + low) & mask) == 0;        // one run of ones
}

struct Channel {
  int shift = 0;
  int width = 0;
};

Channel ChannelOf(uint32_t mask) {
  Channel c;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++c.width;
  }
  return c;
}

// A channel value widened or cut to 8 bits: its bits repeated below 8 bits (so 0 stays 0 and the
// largest value becomes 255), the top 8 bits above.
inline uint32_t Widen(uint32_t value, const Channel& c) {
  const uint32_t v = (value >> c.shift) & ((uint32_t{1} << c.width) - 1);
  if (c.width == 8) return v;
  if (c.width > 8) return v >> (c.width - 8);
  uint32_t out = 0;
  int filled = 0;
  for (; filled < 8; filled += c.width) out = (out << c.width) | v;
  return out >> (filled - 8);
}

inline uint32_t Narrow(uint32_t component, const Channel& c) {
  const uint32_t v = c.width >= 8 ? component << (c.width - 8) : component >> (8 - c.width);
  return v << c.shift;
}

// Where index x of a row of 1-, 4- or 8-bit indices lies: its byte, and the shift of its bits
// there (the leftmost index in the highest bits).
struct IndexSlot {
  int byte;
  int shift;
};
inline IndexSlot SlotOf(int bits, int x) {
  const int perByte = 8 / bits;
  return {x / perByte, 8 - bits - (x % perByte) * bits};
}

inline uint64_t LeGetU64(const uint8_t* p) {
  return uint64_t{LeGetU32(p)} | uint64_t{LeGetU32(p + 4)} << 32;
}

#if defined(__x86_64__)
// Sixteen pixels a step by byte shuffles, where the processor has them: each 12 bytes of
// blue, green, red become four words with a zero top byte. The last step reads no further
// than the row's 48 bytes.
__attribute__((target("ssse3"))) int DecodeBgrShuffled(const uint8_t* p, int count,
                                                       uint32_t* out) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int i = 0;
  for (; i + 16 <= count; i += 16, p += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    auto* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(o + 1, _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread));
    _mm_storeu_si128(o + 2, _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread));
    _mm_storeu_si128(o + 3, _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread));
  }
  return i;
}

// Read before main: the processor's features are looked up first.
const bool g_shuffles = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

// Blue, green, red bytes to 0x00RRGGBB, sixteen pixels at a time by shuffles or eight (three
// 64-bit words) without: every row of the screen display goes through here.
void DecodeBgr(const uint8_t* p, int count, uint32_t* out) {
  int i = 0;
#if defined(__x86_64__)
  if (g_shuffles) {
    i = DecodeBgrShuffled(p, count, out);
    p += 3 * i;
  }
#endif
  for (; i + 8 <= count; i += 8, p += 24) {
    const uint64_t a = LeGetU64(p), b = LeGetU64(p + 8), c = LeGetU64(p + 16);
    out[i] = uint32_t(a) & 0xFFFFFF;
    out[i + 1] = uint32_t(a >> 24) & 0xFFFFFF;
    out[i + 2] = uint32_t(a >> 48 | b << 16) & 0xFFFFFF;
    out[i + 3] = uint32_t(b >> 8) & 0xFFFFFF;
    out[i + 4] = uint32_t(b >> 32) & 0xFFFFFF;
    out[i + 5] = uint32_t(b >> 56 | c << 8) & 0xFFFFFF;
    out[i + 6] = uint32_t(c >> 16) & 0xFFFFFF;
    out[i + 7] = uint32_t(c >> 40);
  }
  for (; i < count; ++i, p += 3) out[i] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

}  // namespace

bool DibReadHeader(const BITMAPINFOHEADER* header, UINT usage, DibLayout* layout) {
  if (header == nullptr || usage > DIB_PAL_COLORS) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, header, sizeof h);
  if (h.biSize != 40 && h.biSize != 52 && h.biSize != 56 && h.biSize != 108 && h.biSize != 124)
    return false;
  if (h.biWidth < 1 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return false;
  const int64_t height = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
  if (h.biWidth > DIB_MAX_SIDE || height > DIB_MAX_SIDE) return false;
  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  DibLayout l;
  l.width = h.biWidth;
  l.height = static_cast<int>(height);
  l.topDown = h.biHeight < 0;
  l.bits = bits;
  l.compression = h.biCompression;
  l.headerBytes = h.biSize;
  l.palIndices = usage == DIB_PAL_COLORS && bits <= 8;
  uint32_t maskBytes = 0;
  if (h.biCompression == BI_BITFIELDS) {
    if (bits != 16 && bits != 32) return false;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(header);
    // Masks follow a 40-byte header and lie inside the longer ones.
    if (h.biSize == 40) maskBytes = 12;
    for (int i = 0; i < 3; ++i) l.masks[i] = LeGetU32(raw + 40 + 4 * i);
    for (int i = 0; i < 3; ++i) {
      if (!MaskUsable(l.masks[i]) || (bits == 16 && l.masks[i] > 0xFFFF)) return false;
      for (int j = 0; j < i; ++j)
        if (l.masks[i] & l.masks[j]) return false;
    }
  } else if (h.biCompression == BI_RGB) {
    if (bits == 16) {
      l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else if (bits == 32) {
      l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
    }
  } else {
    return false;
  }
  // The colour table: the entries the header states (all of them when it states none).
  if (bits <= 8) {
    const uint32_t full = uint32_t{1} << bits;
    if (h.biClrUsed > full) return false;
    l.colorCount = h.biClrUsed ? h.biClrUsed : full;
  } else {
    if (h.biClrUsed > 256) return false;
    l.colorCount = h.biClrUsed;
  }
  const uint32_t entryBytes = l.palIndices ? 2 : 4;
  l.colorBytes = maskBytes + l.colorCount * entryBytes;
  const uint64_t rowBytes = (uint64_t{static_cast<uint32_t>(l.width)} * bits + 31) / 32 * 4;
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(l.height);
  if (imageBytes > 0x7FFFFFFF) return false;
  if (h.biSizeImage != 0 && h.biSizeImage < imageBytes) return false;
  l.rowBytes = static_cast<uint32_t>(rowBytes);
  l.imageBytes = static_cast<uint32_t>(imageBytes);
  *layout = l;
  return true;
}

bool DibCheckPacked(const void* dib, size_t bytes, UINT usage, DibLayout* layout) {
  if (dib == nullptr || bytes < sizeof(BITMAPINFOHEADER)) return false;
  const auto* raw = static_cast<const uint8_t*>(dib);
  const uint32_t size = LeGetU32(raw);
  if (size > bytes) return false;
  // The masks that follow a 40-byte header are read with it.
  if (size == 40 && LeGetU32(raw + 16) == BI_BITFIELDS && bytes < 52) return false;
  DibLayout l;
  if (!DibReadHeader(static_cast<const BITMAPINFOHEADER*>(dib), usage, &l)) return false;
  const uint64_t need = uint64_t{l.headerBytes} + l.colorBytes + l.imageBytes;
  if (need > bytes) return false;
  *layout = l;
  return true;
}

const uint8_t* DibRow(const DibLayout& layout, const uint8_t* bits, int y) {
  const int stored = layout.topDown ? y : layout.height - 1 - y;
  return bits + static_cast<size_t>(stored) * layout.rowBytes;
}

void DibColorTable(const BITMAPINFO* info, const DibLayout& layout, const uint32_t* palette,
                   int paletteCount, uint32_t* table) {
  const int entries = layout.bits <= 8 ? 1 << layout.bits : 0;
  for (int i = 0; i < entries; ++i) table[i] = 0;
  const uint8_t* colors = reinterpret_cast<const uint8_t*>(info) + layout.headerBytes +
                          (layout.colorBytes - layout.colorCount * (layout.palIndices ? 2 : 4));
  const int n = static_cast<int>(layout.colorCount) < entries ? layout.colorCount : entries;
  for (int i = 0; i < n; ++i) {
    if (layout.palIndices) {
      const int index = colors[2 * i] | (colors[2 * i + 1] << 8);
      table[i] = index < paletteCount ? palette[index] : 0;
    } else {
      const uint8_t* q = colors + 4 * i;  // B, G, R, 0
      table[i] = (uint32_t{q[2]} << 16) | (uint32_t{q[1]} << 8) | q[0];
    }
  }
}

void DibDecodeRow(const DibLayout& layout, const uint8_t* row, int x0, int count,
                  const uint32_t* table, uint32_t* out) {
  auto value = [table](uint32_t index) { return table ? table[index] : index; };
  switch (layout.bits) {
    case 1: {
      for (int i = 0; i < count; ++i) {
        const IndexSlot at = SlotOf(layout.bits, x0 + i);
        out[i] = value((row[at.byte] >> at.shift) & 1);
      }
      break;
    }
    case 4: {
      // Two pixels a byte, the left one in the high half.
      int i = 0, x = x0;
      if (count > 0 && (x & 1)) out[i++] = value(row[x++ / 2] & 0x0F);
      for (; i + 1 < count; i += 2, x += 2) {
        const uint8_t both = row[x / 2];
        out[i] = value(both >> 4);
        out[i + 1] = value(both & 0x0F);
      }
      if (i < count) out[i] = value(row[x / 2] >> 4);
      break;
    }
    case 8:
      for (int i = 0; i < count; ++i) out[i] = value(row[x0 + i]);
      break;
    case 24:
      DecodeBgr(row + 3 * x0, count, out);
      break;
    case 16:
    case 32: {
      const Channel r = ChannelOf(layout.masks[0]), g = ChannelOf(layout.masks[1]),
                    b = ChannelOf(layout.masks[2]);
      const bool plain32 = layout.bits == 32 && layout.masks[0] == 0xFF0000 &&
                           layout.masks[1] == 0xFF00 && layout.masks[2] == 0xFF;
      for (int i = 0; i < count; ++i) {
        const int x = x0 + i;
        const uint32_t v = layout.bits == 16 ? LeGetU16(row + 2 * x) : LeGetU32(row + 4 * x);
        out[i] = plain32 ? v & 0xFFFFFF : (Widen(v, r) << 16) | (Widen(v, g) << 8) | Widen(v, b);
      }
      break;
    }
  }
}

void DibEncodeRow(const DibLayout& layout, uint8_t* row, int x0, int count,
                  const uint32_t* values) {
  switch (layout.bits) {
    case 1:
    case 4:
    case 8: {
      const uint32_t mask = (1u << layout.bits) - 1;
      for (int i = 0; i < count; ++i) {
        const IndexSlot at = SlotOf(layout.bits, x0 + i);
        uint8_t& byte = row[at.byte];
        byte = static_cast<uint8_t>((byte & ~(mask << at.shift)) |
                                    ((values[i] & mask) << at.shift));
      }
      break;
    }
    case 24:
      for (int i = 0; i < count; ++i) {
        uint8_t* p = row + 3 * (x0 + i);
        p[0] = values[i] & 0xFF;
        p[1] = (values[i] >> 8) & 0xFF;
        p[2] = (values[i] >> 16) & 0xFF;
      }
      break;
    case 16:
    case 32: {
      const Channel r = ChannelOf(layout.masks[0]), g = ChannelOf(layout.masks[1]),
                    b = ChannelOf(layout.masks[2]);
      for (int i = 0; i < count; ++i) {
        const uint32_t c = values[i];
        const uint32_t v = Narrow((c >> 16) & 0xFF, r) | Narrow((c >> 8) & 0xFF, g) |
                           Narrow(c & 0xFF, b);
        if (layout.bits == 16) {
          LePutU16(row + 2 * (x0 + i), v);
        } else {
          LePutU32(row + 4 * (x0 + i), v);
        }
      }
      break;
    }
  }
}
