#include "effects/engine/table_rows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
const int g_widest = [] {
  __builtin_cpu_init();  // asked for while statics are made
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
    return FX_TABLE_ROWS_AVX512;
  return __builtin_cpu_supports("avx2") ? FX_TABLE_ROWS_AVX2 : FX_TABLE_ROWS_PLAIN;
}();
#else
const int g_widest = FX_TABLE_ROWS_PLAIN;
#endif
std::atomic<int> g_level{g_widest};

int Level() { return g_level.load(std::memory_order_relaxed); }

// Four bytes read as one little-endian word, each through the table of its place.
inline uint32_t MapWord(const uint8_t* in, const uint8_t* t0, const uint8_t* t1,
                        const uint8_t* t2, const uint8_t* t3) {
  uint32_t v;
  std::memcpy(&v, in, 4);
  return uint32_t{t0[v & 255]} | uint32_t{t1[(v >> 8) & 255]} << 8 |
         uint32_t{t2[(v >> 16) & 255]} << 16 | uint32_t{t3[v >> 24]} << 24;
}

inline void StoreWord(uint8_t* out, uint32_t v) { std::memcpy(out, &v, 4); }

void BytesPlain(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* t) {
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) StoreWord(out + i, MapWord(in + i, t, t, t, t));
  for (; i < count; ++i) out[i] = t[in[i]];
}

// Four pixels a step as three words.
void BgrPlain(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* red,
              const uint8_t* green, const uint8_t* blue) {
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, in += 12, out += 12) {
    const uint32_t a = MapWord(in, blue, green, red, blue);
    const uint32_t b = MapWord(in + 4, green, red, blue, green);
    const uint32_t c = MapWord(in + 8, red, blue, green, red);
    StoreWord(out, a);
    StoreWord(out + 4, b);
    StoreWord(out + 8, c);
  }
  for (; i < count; ++i, in += 3, out += 3) {
    const uint8_t b = blue[in[0]], g = green[in[1]], r = red[in[2]];
    out[0] = b;
    out[1] = g;
    out[2] = r;
  }
}

#if defined(__x86_64__)
#define FX_WIDE __attribute__((target("avx2")))

// Byte masks of the moves between 48 bytes of pixels (three vectors of a 128-bit lane) and
// their three channels of 16 bytes; 0x80 takes no byte.
struct Moves {
  uint8_t split[3][3][16];  // [channel][vector]: the channel's bytes that the vector holds
  uint8_t join[3][3][16];   // [vector][channel]: the vector's bytes that the channel holds
};

constexpr Moves MakeMoves() {
  Moves m{};
  for (int v = 0; v < 3; ++v)
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 16; ++j) {
        const int from = 3 * j + c;  // byte of pixel j's channel c
        m.split[c][v][j] = from / 16 == v ? uint8_t(from % 16) : 0x80;
        const int at = 16 * v + j;  // byte `at` is pixel at / 3's channel at % 3
        m.join[v][c][j] = at % 3 == c ? uint8_t(at / 3) : 0x80;
      }
  return m;
}
constexpr Moves kMoves = MakeMoves();

FX_WIDE inline __m256i Both(const uint8_t* mask) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask)));
}

FX_WIDE inline __m256i Load(const uint8_t* p, int64_t lane) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + lane));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

FX_WIDE inline void Store(uint8_t* p, int64_t lane, __m256i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + lane), _mm256_extracti128_si256(v, 1));
}

// 32 bytes through a table: each 16-byte part of it looked up by the low four bits and kept
// where the high four bits name the part.
FX_WIDE inline __m256i Lookup(__m256i x, const uint8_t* table) {
  const __m256i nibble = _mm256_set1_epi8(15);
  const __m256i low = _mm256_and_si256(x, nibble);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble);
  __m256i out = _mm256_shuffle_epi8(Both(table), low);
  for (int k = 1; k < 16; ++k) {
    const __m256i part = _mm256_shuffle_epi8(Both(table + 16 * k), low);
    out = _mm256_blendv_epi8(out, part, _mm256_cmpeq_epi8(high, _mm256_set1_epi8(char(k))));
  }
  return out;
}

// The whole steps of 32 bytes: the bytes done.
FX_WIDE int32_t BytesAvx2(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* t) {
  int32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Lookup(x, t));
  }
  return i;
}

// The whole steps of 32 pixels, 16 in each lane: split into channels, looked up and joined
// again. The pixels done.
FX_WIDE int32_t BgrAvx2(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* red,
                        const uint8_t* green, const uint8_t* blue) {
  const uint8_t* const tables[3] = {blue, green, red};
  int32_t i = 0;
  for (; i + 32 <= count; i += 32, in += 96, out += 96) {
    __m256i v[3], c[3];
    for (int k = 0; k < 3; ++k) v[k] = Load(in + 16 * k, 48);
    for (int ch = 0; ch < 3; ++ch) {
      __m256i bytes = _mm256_shuffle_epi8(v[0], Both(kMoves.split[ch][0]));
      bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(v[1], Both(kMoves.split[ch][1])));
      bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(v[2], Both(kMoves.split[ch][2])));
      c[ch] = Lookup(bytes, tables[ch]);
    }
    for (int k = 0; k < 3; ++k) {
      __m256i bytes = _mm256_shuffle_epi8(c[0], Both(kMoves.join[k][0]));
      bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(c[1], Both(kMoves.join[k][1])));
      bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(c[2], Both(kMoves.join[k][2])));
      Store(out + 16 * k, 48, bytes);
    }
  }
  return i;
}

#define FX_WIDEST __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// A table of 256 bytes in four registers, looked up 64 bytes at a time: the low seven bits pick
// a byte of either half and the top bit the half.
struct Table512 {
  __m512i part[4];
};

FX_WIDEST inline Table512 LoadTable(const uint8_t* t) {
  Table512 r;
  for (int k = 0; k < 4; ++k) r.part[k] = _mm512_loadu_si512(t + 64 * k);
  return r;
}

FX_WIDEST inline __m512i Lookup512(__m512i x, const Table512& t) {
  const __m512i low = _mm512_permutex2var_epi8(t.part[0], x, t.part[1]);
  const __m512i high = _mm512_permutex2var_epi8(t.part[2], x, t.part[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

// The first `bytes` of a register's 64 (none below 0, all past 64), for the rest of a run.
inline __mmask64 FirstBytes(int32_t bytes) {
  return bytes <= 0 ? 0 : bytes >= 64 ? ~__mmask64{0} : (__mmask64{1} << bytes) - 1;
}

// All the bytes, the rest of the run read and written under a mask.
FX_WIDEST void BytesAvx512(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* t) {
  const Table512 table = LoadTable(t);
  int32_t i = 0;
  for (; i + 64 <= count; i += 64)
    _mm512_storeu_si512(out + i, Lookup512(_mm512_loadu_si512(in + i), table));
  if (i < count) {
    const __mmask64 rest = FirstBytes(count - i);
    const __m512i x = _mm512_maskz_loadu_epi8(rest, in + i);
    _mm512_mask_storeu_epi8(out + i, rest, Lookup512(x, table));
  }
}

// The indices and masks that take 192 bytes of 64 pixels (three registers) apart into their
// three channels and put them together again. Two registers give any of 128 bytes; the third
// register's bytes are moved in under a mask.
struct Moves512 {
  uint8_t split[3][2][64];  // [channel][first two, third]: byte j is pixel j's channel
  uint8_t join[3][2][64];   // [register][channels 0 and 1, channel 2]: byte i of the register
  uint64_t splitThird[3];   // the channel's bytes from the third register
  uint64_t joinThird[3];    // the register's bytes of channel 2
};

constexpr Moves512 MakeMoves512() {
  Moves512 m{};
  for (int c = 0; c < 3; ++c)
    for (int j = 0; j < 64; ++j) {
      const int from = 3 * j + c;
      m.split[c][0][j] = uint8_t(from % 128);
      m.split[c][1][j] = uint8_t(from % 64);
      if (from >= 128) m.splitThird[c] |= uint64_t{1} << j;
    }
  for (int v = 0; v < 3; ++v)
    for (int i = 0; i < 64; ++i) {
      const int at = 64 * v + i, pixel = at / 3, channel = at % 3;
      m.join[v][0][i] = uint8_t(channel == 1 ? 64 + pixel : pixel);
      m.join[v][1][i] = uint8_t(pixel);
      if (channel == 2) m.joinThird[v] |= uint64_t{1} << i;
    }
  return m;
}
constexpr Moves512 kMoves512 = MakeMoves512();

FX_WIDEST inline __m512i Index(const uint8_t* bytes) { return _mm512_loadu_si512(bytes); }

// 64 pixels split, looked up and joined; with `Tail` only the bytes under the masks are read
// and written.
template <bool Tail>
FX_WIDEST inline void BgrStep512(uint8_t* out, const uint8_t* in, const Table512* tables,
                                 const __mmask64* masks) {
  const Moves512& m = kMoves512;
  __m512i v[3], c[3];
  for (int k = 0; k < 3; ++k) {
    v[k] = Tail ? _mm512_maskz_loadu_epi8(masks[k], in + 64 * k) : _mm512_loadu_si512(in + 64 * k);
  }
  for (int ch = 0; ch < 3; ++ch) {
    __m512i bytes = _mm512_permutex2var_epi8(v[0], Index(m.split[ch][0]), v[1]);
    bytes = _mm512_mask_permutexvar_epi8(bytes, m.splitThird[ch], Index(m.split[ch][1]), v[2]);
    c[ch] = Lookup512(bytes, tables[ch]);
  }
  for (int k = 0; k < 3; ++k) {
    __m512i bytes = _mm512_permutex2var_epi8(c[0], Index(m.join[k][0]), c[1]);
    bytes = _mm512_mask_permutexvar_epi8(bytes, m.joinThird[k], Index(m.join[k][1]), c[2]);
    if (Tail) {
      _mm512_mask_storeu_epi8(out + 64 * k, masks[k], bytes);
    } else {
      _mm512_storeu_si512(out + 64 * k, bytes);
    }
  }
}

// All the pixels, the last under 64 under masks.
FX_WIDEST void BgrAvx512(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* red,
                            const uint8_t* green, const uint8_t* blue) {
  const Table512 tables[3] = {LoadTable(blue), LoadTable(green), LoadTable(red)};
  int32_t i = 0;
  for (; i + 64 <= count; i += 64, in += 192, out += 192) {
    BgrStep512<false>(out, in, tables, nullptr);
  }
  if (i < count) {
    const int32_t bytes = 3 * (count - i);
    const __mmask64 masks[3] = {FirstBytes(bytes), FirstBytes(bytes - 64),
                                FirstBytes(bytes - 128)};
    BgrStep512<true>(out, in, tables, masks);
  }
}
#endif

}  // namespace

int FxTableRowsLimit(int level) {
  return g_level.exchange(std::clamp(level, int(FX_TABLE_ROWS_PLAIN), g_widest));
}

void FxTableBytes(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* table) {
  int32_t done = 0;
#if defined(__x86_64__)
  if (Level() >= FX_TABLE_ROWS_AVX512) {
    BytesAvx512(out, in, count, table);
    return;
  }
  if (Level() >= FX_TABLE_ROWS_AVX2) done = BytesAvx2(out, in, count, table);
#endif
  BytesPlain(out + done, in + done, count - done, table);
}

void FxTableBgr(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* red,
                const uint8_t* green, const uint8_t* blue) {
  int32_t done = 0;
#if defined(__x86_64__)
  if (Level() >= FX_TABLE_ROWS_AVX512) {
    BgrAvx512(out, in, count, red, green, blue);
    return;
  }
  if (Level() >= FX_TABLE_ROWS_AVX2) done = BgrAvx2(out, in, count, red, green, blue);
#endif
  BgrPlain(out + 3 * done, in + 3 * done, count - done, red, green, blue);
}

void FxTableFour(uint8_t* out, const uint8_t* in, int32_t count, const uint8_t* tables) {
  for (int32_t i = 0; i < count; ++i, in += 4, out += 4)
    StoreWord(out, MapWord(in, tables, tables + 256, tables + 512, tables + 768));
}
