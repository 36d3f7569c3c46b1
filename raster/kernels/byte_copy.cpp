#include "raster/kernels/byte_copy.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

const bool g_wide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

#define KRN_WIDE __attribute__((target("avx2")))

KRN_WIDE inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Copies n >= 64 bytes: the first and last 32 unaligned, the rest with stores aligned to the
// destination, four vectors a step. The source is read in address order, the last 32 bytes
// after the rest: reading a short row's last line first waits on a line the processor has not
// yet fetched ahead of the others.
KRN_WIDE void CopyWide(uint8_t* dst, const uint8_t* src, size_t n) {
  const __m256i first = Load(src);
  size_t i = (32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31;
  for (; i + 128 <= n; i += 128) {
    const __m256i a = Load(src + i), b = Load(src + i + 32);
    const __m256i c = Load(src + i + 64), d = Load(src + i + 96);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 32), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 64), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 96), d);
  }
  for (; i + 32 <= n; i += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), Load(src + i));
  }
  const __m256i last = Load(src + n - 32);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), first);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 32), last);
}

// A streamed copy gathers this many bytes of the destination at a time in a buffer that stays
// in the first-level cache, and streams them on from there.
constexpr int64_t kChunk = 4096;
// The chunks ahead of the one streamed whose source lines are asked for meanwhile.
constexpr int64_t kAhead = 2;

// Where a band's rows read their bytes: the source of most of each row's bytes (`base`, along
// which the rows lie on one run) and that of the rest of each row (`other`, from `otherFrom` to
// `otherTo` in the row), as offsets from the band's first byte.
struct BandRuns {
  const uint8_t* base;       // the source of the band's byte 0 along the base run
  int64_t baseFrom, baseTo;  // the band's bytes the base run may be read for
  const uint8_t* other;      // the source of the first row's byte `otherFrom`
  int64_t otherFrom, otherTo;
};

inline const uint8_t* Offset(const uint8_t* from, int64_t offset) {
  return reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(from) + uintptr_t(offset));
}

BandRuns RunsOf(const KrnRowBand& band, int64_t rowBytes) {
  const int64_t bytes = band.rows * rowBytes, split = band.split;
  if (2 * split >= rowBytes) {
    return {band.left, 0, bytes - rowBytes + split, band.right, split, rowBytes};
  }
  return {Offset(band.right, -split), split, bytes, band.left, 0, split};
}

// Copies the bands' bytes [from, to) (within one chunk) into `chunk`: the base run of each band
// met in one move, then the other part of each row over it.
void GatherChunk(uint8_t* chunk, int64_t from, int64_t to, int64_t rowBytes,
                 const KrnRowBand* bands, int32_t count) {
  int64_t start = 0;
  for (int32_t b = 0; b < count && start < to; start += bands[b++].rows * rowBytes) {
    const int64_t end = start + bands[b].rows * rowBytes;
    if (end <= from) continue;
    const BandRuns runs = RunsOf(bands[b], rowBytes);
    const int64_t lo = std::max(from, start) - start, hi = std::min(to, end) - start;
    const int64_t baseLo = std::max(lo, runs.baseFrom), baseHi = std::min(hi, runs.baseTo);
    if (baseHi > baseLo) {
      KrnCopyBytes(chunk + (start + baseLo - from), Offset(runs.base, baseLo),
                   size_t(baseHi - baseLo));
    }
    if (runs.otherTo == runs.otherFrom) continue;
    // The rows the chunk cuts take their clipped part, those between it whole.
    const auto clipped = [&](int64_t row) {
      const int64_t rowStart = row * rowBytes;
      const int64_t a = std::max(lo, rowStart + runs.otherFrom);
      const int64_t z = std::min(hi, rowStart + runs.otherTo);
      if (z > a) {
        KrnCopyFew(chunk + (start + a - from), Offset(runs.other, a - runs.otherFrom),
                   size_t(z - a));
      }
    };
    const int64_t first = lo / rowBytes, last = (hi - 1) / rowBytes;
    clipped(first);
    if (last == first) continue;
    const size_t bytes = size_t(runs.otherTo - runs.otherFrom);
    uint8_t* at = chunk + (start + (first + 1) * rowBytes + runs.otherFrom - from);
    const uint8_t* source = Offset(runs.other, (first + 1) * rowBytes);
    for (int64_t row = first + 1; row < last; ++row, at += rowBytes, source += rowBytes) {
      KrnCopyFew(at, source, bytes);
    }
    clipped(last);
  }
}

// Streams `lines` whole lines from the chunk to dst, asking meanwhile for the line at `ahead`
// (and those after it) to be brought in.
KRN_WIDE void StreamLines(uint8_t* dst, const uint8_t* chunk, int64_t lines,
                          const uint8_t* ahead) {
  for (int64_t i = 0; i < lines; ++i) {
    if (ahead) _mm_prefetch(reinterpret_cast<const char*>(ahead) + 64 * i, _MM_HINT_T0);
    const __m256i a = Load(chunk + 64 * i), b = Load(chunk + 64 * i + 32);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + 64 * i), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + 64 * i + 32), b);
  }
}

// The base run's source of the band byte at `at`, or null past the bands.
const uint8_t* BaseSource(int64_t at, int64_t rowBytes, const KrnRowBand* bands, int32_t count) {
  int64_t start = 0;
  for (int32_t b = 0; b < count; start += bands[b++].rows * rowBytes) {
    if (at < start + bands[b].rows * rowBytes) {
      return Offset(RunsOf(bands[b], rowBytes).base, at - start);
    }
  }
  return nullptr;
}

void StreamRows(uint8_t* dst, int64_t rowBytes, const KrnRowBand* bands, int32_t count) {
  int64_t n = 0;
  for (int32_t b = 0; b < count; ++b) n += bands[b].rows * rowBytes;
  // The lines the first chunks read are asked for at once: later chunks ask for theirs while the
  // chunk two before them is streamed.
  int64_t start = 0;
  for (int32_t b = 0; b < count && start < kAhead * kChunk; start += bands[b++].rows * rowBytes) {
    const uint8_t* base = RunsOf(bands[b], rowBytes).base;
    const int64_t end = std::min(start + bands[b].rows * rowBytes, kAhead * kChunk);
    for (int64_t at = start; at < end; at += 64) {
      _mm_prefetch(reinterpret_cast<const char*>(Offset(base, at - start)), _MM_HINT_T0);
    }
  }
  alignas(64) uint8_t chunk[kChunk];
  for (int64_t from = 0; from < n; from += kChunk) {
    const int64_t to = std::min(from + kChunk, n);
    GatherChunk(chunk, from, to, rowBytes, bands, count);
    const int64_t lines = (to - from) / 64;
    StreamLines(dst + from, chunk, lines,
                BaseSource(from + kAhead * kChunk, rowBytes, bands, count));
    std::memcpy(dst + from + lines * 64, chunk + lines * 64, size_t(to - from - lines * 64));
  }
  // Streamed lines are ordered with later stores of other threads only after a fence.
  _mm_sfence();
}

// Streams 16 bytes to a 16-byte boundary.
KRN_WIDE inline void Stream16(uint8_t* dst, const uint8_t* src) {
  _mm_stream_si128(reinterpret_cast<__m128i*>(dst),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
}

// KrnStreamBytes to a dst on a 16-byte boundary: 16 bytes up to the first 32-byte boundary,
// then 32 at a time, then 16, and what is left plainly.
KRN_WIDE void StreamBytes(uint8_t* dst, const uint8_t* src, size_t n) {
  size_t i = 0;
  if ((reinterpret_cast<uintptr_t>(dst) & 31) != 0 && n >= 16) {
    Stream16(dst, src);
    i = 16;
  }
  for (; i + 32 <= n; i += 32) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), Load(src + i));
  }
  if (i + 16 <= n) {
    Stream16(dst + i, src + i);
    i += 16;
  }
  std::memcpy(dst + i, src + i, n - i);
}

bool StreamsLines(const uint8_t* dst) {
  return g_wide && (reinterpret_cast<uintptr_t>(dst) & 63) == 0;
}

}  // namespace

void KrnCopyBytes(uint8_t* dst, const uint8_t* src, size_t n) {
  if (n >= 64 && g_wide) {
    CopyWide(dst, src, n);
  } else {
    std::memcpy(dst, src, n);
  }
}

#else

void KrnCopyBytes(uint8_t* dst, const uint8_t* src, size_t n) { std::memcpy(dst, src, n); }

#endif

void KrnStreamBytes(uint8_t* dst, const uint8_t* src, size_t n) {
#if defined(__x86_64__) || defined(__i386__)
  if (g_wide && (reinterpret_cast<uintptr_t>(dst) & 15) == 0) {
    StreamBytes(dst, src, n);
    return;
  }
#endif
  std::memcpy(dst, src, n);
}

void KrnStreamRows(uint8_t* dst, int32_t rowBytes, const KrnRowBand* bands, int32_t count) {
#if defined(__x86_64__) || defined(__i386__)
  if (StreamsLines(dst)) {
    StreamRows(dst, rowBytes, bands, count);
    return;
  }
#endif
  for (int32_t b = 0; b < count; ++b) {
    const KrnRowBand& band = bands[b];
    for (int32_t r = 0; r < band.rows; ++r, dst += rowBytes) {
      const int64_t step = int64_t{r} * rowBytes;
      if (band.split > 0) KrnCopyBytes(dst, band.left + step, size_t(band.split));
      if (band.split < rowBytes) {
        KrnCopyBytes(dst + band.split, band.right + step, size_t(rowBytes - band.split));
      }
    }
  }
}
