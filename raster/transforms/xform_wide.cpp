#include "raster/transforms/xform_wide.h"

#include <algorithm>
#include <cstring>

#include "raster/transforms/xform_kernel.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

const bool g_wide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Whether the lanes can hold the run: every position (those between the first and the last)
// and every byte offset of its 2 x 2 blocks in 32 bits, as in any tile of the cache; a strip
// can be larger.
bool LanesHold(int32_t rowBytes, int bytes, int64_t lx, int64_t ly, int64_t dx, int64_t dy,
               int64_t count) {
  if (count < 8) return false;
  const int64_t ex = lx + (count - 1) * dx, ey = ly + (count - 1) * dy;
  const int64_t most = INT32_MAX;
  for (const int64_t v : {lx, ly, ex, ey}) {
    if (v < -XFORM_UNIT || v > most) return false;
  }
  const int64_t far = ((std::max(ly, ey) >> XFORM_SHIFT) + 1) * rowBytes +
                      ((std::max(lx, ex) >> XFORM_SHIFT) + 1) * bytes + 4;
  return far <= most;
}

// Byte `c` of each 32-bit lane.
__attribute__((target("avx2"))) inline __m256i Channel(__m256i v, int c) {
  return _mm256_and_si256(_mm256_srli_epi32(v, 8 * c), _mm256_set1_epi32(0xFF));
}

// Each sample's 2 x 2 block read as four 32-bit words whose low bytes are its channels; the
// word of the right-hand pixel of 3-byte pixels is read from one byte before it and shifted, so
// that no read passes the block's last byte. 1-byte pixels read both pixels of a row in one
// word that ends at the right-hand one (or starts at the row's first byte) and shift them down.
template <int N>
__attribute__((target("avx2"))) int64_t BlendWide(const uint8_t* data, int32_t rowBytes, int64_t lx,
                                                  int64_t ly, int64_t dx, int64_t dy, int64_t count,
                                                  uint8_t* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i fraction = _mm256_set1_epi32(XFORM_UNIT - 1);
  const __m256i unit = _mm256_set1_epi32(XFORM_UNIT);
  const __m256i rows = _mm256_set1_epi32(rowBytes);
  const __m256i pixel = _mm256_set1_epi32(N);
  // Every position of the run lies inside the tile, so positions and their differences fit in
  // 32 bits.
  const __m256i stepX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int32_t(dx)));
  const __m256i stepY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int32_t(dy)));
  const int* low = reinterpret_cast<const int*>(data);
  const int* high = reinterpret_cast<const int*>(data + rowBytes);
  int64_t done = 0;
  for (; count - done >= 8; done += 8, out += 8 * N) {
    const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(int32_t(lx + done * dx)), stepX);
    const __m256i y = _mm256_add_epi32(_mm256_set1_epi32(int32_t(ly + done * dy)), stepY);
    const __m256i fx = _mm256_and_si256(x, fraction), fy = _mm256_and_si256(y, fraction);
    const __m256i restX = _mm256_sub_epi32(unit, fx), restY = _mm256_sub_epi32(unit, fy);
    const __m256i at =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(y, XFORM_SHIFT), rows),
                         _mm256_mullo_epi32(_mm256_srai_epi32(x, XFORM_SHIFT), pixel));
    __m256i w00, w01, w10, w11;
    if (N == 1) {
      const __m256i from =
          _mm256_max_epi32(_mm256_sub_epi32(at, _mm256_set1_epi32(2)), _mm256_setzero_si256());
      const __m256i shift = _mm256_slli_epi32(_mm256_sub_epi32(at, from), 3);
      w00 = _mm256_srlv_epi32(_mm256_i32gather_epi32(low, from, 1), shift);
      w01 = _mm256_srlv_epi32(_mm256_i32gather_epi32(high, from, 1), shift);
      w10 = _mm256_srli_epi32(w00, 8);
      w11 = _mm256_srli_epi32(w01, 8);
    } else {
      w00 = _mm256_i32gather_epi32(low, at, 1);
      w01 = _mm256_i32gather_epi32(high, at, 1);
      const int right = N == 3 ? 2 : N;
      w10 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(data + right), at, 1);
      w11 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(data + rowBytes + right), at, 1);
      if (N == 3) {
        w10 = _mm256_srli_epi32(w10, 8);
        w11 = _mm256_srli_epi32(w11, 8);
      }
    }
    __m256i result = _mm256_setzero_si256();
    for (int c = 0; c < N; ++c) {
      const __m256i c0 =
          _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(Channel(w00, c), restY),
                                             _mm256_mullo_epi32(Channel(w01, c), fy)),
                            XFORM_SHIFT);
      const __m256i c1 =
          _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(Channel(w10, c), restY),
                                             _mm256_mullo_epi32(Channel(w11, c), fy)),
                            XFORM_SHIFT);
      const __m256i v = _mm256_srli_epi32(
          _mm256_add_epi32(_mm256_mullo_epi32(c0, restX), _mm256_mullo_epi32(c1, fx)), XFORM_SHIFT);
      result = _mm256_or_si256(result, _mm256_slli_epi32(v, 8 * c));
    }
    alignas(32) uint32_t pixels[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), result);
    for (int k = 0; k < 8; ++k) std::memcpy(out + k * N, &pixels[k], N);
  }
  return done;
}

// The nearest pixel of eight samples at a time: each pixel read as a 32-bit word that ends at
// its last byte (or starts at the tile's first) and shifted down.
template <int N>
__attribute__((target("avx2"))) int64_t NearestWide(const uint8_t* data, int32_t rowBytes,
                                                    int64_t lx, int64_t ly, int64_t dx, int64_t dy,
                                                    int64_t count, uint8_t* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i stepX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int32_t(dx)));
  const __m256i stepY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(int32_t(dy)));
  const __m256i rows = _mm256_set1_epi32(rowBytes);
  const __m256i pixel = _mm256_set1_epi32(N);
  const __m256i back = _mm256_set1_epi32(4 - N);
  const int* base = reinterpret_cast<const int*>(data);
  int64_t done = 0;
  for (; count - done >= 8; done += 8, out += 8 * N) {
    // Positions between -1 and 0 pixel take pixel 0.
    const __m256i x =
        _mm256_max_epi32(_mm256_add_epi32(_mm256_set1_epi32(int32_t(lx + done * dx)), stepX), zero);
    const __m256i y =
        _mm256_max_epi32(_mm256_add_epi32(_mm256_set1_epi32(int32_t(ly + done * dy)), stepY), zero);
    const __m256i at =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(y, XFORM_SHIFT), rows),
                         _mm256_mullo_epi32(_mm256_srai_epi32(x, XFORM_SHIFT), pixel));
    const __m256i from = _mm256_max_epi32(_mm256_sub_epi32(at, back), zero);
    const __m256i shift = _mm256_slli_epi32(_mm256_sub_epi32(at, from), 3);
    const __m256i words = _mm256_srlv_epi32(_mm256_i32gather_epi32(base, from, 1), shift);
    alignas(32) uint32_t pixels[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), words);
    for (int k = 0; k < 8; ++k) std::memcpy(out + k * N, &pixels[k], N);
  }
  return done;
}

// The loops by pixel bytes (1, 3 and 4).
using WideLoop = int64_t (*)(const uint8_t* data, int32_t rowBytes, int64_t lx, int64_t ly,
                             int64_t dx, int64_t dy, int64_t count, uint8_t* out);
constexpr WideLoop kNearestLoops[5] = {nullptr, NearestWide<1>, nullptr, NearestWide<3>,
                                       NearestWide<4>};
constexpr WideLoop kBlendLoops[5] = {nullptr, BlendWide<1>, nullptr, BlendWide<3>, BlendWide<4>};

int64_t RunLoop(const WideLoop (&loops)[5], const uint8_t* data, int32_t rowBytes, int bytes,
                int64_t lx, int64_t ly, int64_t dx, int64_t dy, int64_t count, uint8_t* out) {
  if (!g_wide || bytes < 1 || bytes > 4 || !loops[bytes]) return 0;
  if (!LanesHold(rowBytes, bytes, lx, ly, dx, dy, count)) return 0;
  return loops[bytes](data, rowBytes, lx, ly, dx, dy, count, out);
}

}  // namespace

int64_t XformNearestWide(const uint8_t* data, int32_t rowBytes, int bytes, int64_t lx, int64_t ly,
                         int64_t dx, int64_t dy, int64_t count, uint8_t* out) {
  return RunLoop(kNearestLoops, data, rowBytes, bytes, lx, ly, dx, dy, count, out);
}

int64_t XformInteriorWide(const uint8_t* data, int32_t rowBytes, int bytes, int64_t lx, int64_t ly,
                          int64_t dx, int64_t dy, int64_t count, uint8_t* out) {
  return RunLoop(kBlendLoops, data, rowBytes, bytes, lx, ly, dx, dy, count, out);
}

#else

int64_t XformNearestWide(const uint8_t*, int32_t, int, int64_t, int64_t, int64_t, int64_t, int64_t,
                         uint8_t*) {
  return 0;
}

int64_t XformInteriorWide(const uint8_t*, int32_t, int, int64_t, int64_t, int64_t, int64_t, int64_t,
                          uint8_t*) {
  return 0;
}

#endif
