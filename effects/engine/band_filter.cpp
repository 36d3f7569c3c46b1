#include "effects/engine/band_filter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

using Complex = std::complex<double>;

struct FreeBlock {
  void operator()(void* block) const { FxFreeBlock(block); }
};
using Block = std::unique_ptr<void, FreeBlock>;

// Parameter words.
enum { INNER = 0, OUTER = 1, GAIN_A = 2, GAIN_B = 3, GAIN_C = 4, PREVIEW = 5 };

constexpr uint32_t DIRECT = 0xC0000;  // straight into the pixels, no mask or transparency
constexpr int32_t GROUP = 16;         // rows or columns a job transforms

// One run: the bounds' pixels, the plane being filtered and the gains.
struct Band {
  const uint8_t* pixels;  // the bounds, rows from the bottom
  int32_t stride;
  int32_t bpp;
  int32_t type;
  int32_t width, height;  // of the bounds
  int32_t pw, ph;         // of the extension
  Complex* plane;         // ph rows of pw
  int32_t first, second;  // the channels in the real and imaginary parts (-1: luminance, none)
  bool filter;            // gains applied; else the forward transform only
  bool single;            // one channel: rows transformed in pairs, half the spectrum kept
  int32_t columns;        // the columns transformed: pw, or pw / 2 + 1 for one channel
  int32_t reach;          // beyond this distance from 0 a column's gains are all zero
  int32_t lo, hi;         // the columns [lo, hi) left out: all zero after the gains
  double gain[3];
  int64_t inner2, outer2;
  uint8_t* out;  // the filtered bounds, laid out as `pixels`
  const Complex* rowTwiddles;
  const Complex* columnTwiddles;
  int32_t pass;
};

int32_t Mirror(int32_t i, int32_t n) { return i < n ? i : 2 * n - 1 - i; }

double Sample(const Band& b, int32_t channel, int32_t x, int32_t y) {
  const uint8_t* p = b.pixels + int64_t{y} * b.stride + int64_t{x} * b.bpp;
  return channel < 0 ? FxPixelLuminance(p, b.type) : p[channel];
}

// Lane values from the bounds and their mirror images: the real parts from channel `c1` of
// row y1 (-1 the luminance), the imaginary parts from channel `c2` of row y2, or zeros when
// `c2` is -1.
void Fill(const Band& b, int32_t y1, int32_t c1, int32_t y2, int32_t c2, Complex* lane,
          int32_t n) {
  for (int32_t x = 0; x < b.width; ++x)
    lane[int64_t{x} * n] = {Sample(b, c1, x, y1), c2 >= 0 ? Sample(b, c2, x, y2) : 0.0};
  for (int32_t x = b.width; x < b.pw; ++x)
    lane[int64_t{x} * n] = lane[int64_t{Mirror(x, b.width)} * n];
}

// FxClampByte(lround(v)) without the library call: halves away from zero.
uint8_t RoundByte(double v) {
  if (!(v >= 0.5)) return 0;
  if (v >= 254.5) return 255;
  const int32_t t = int32_t(v);
  return uint8_t(t + (v - t >= 0.5));
}

// The signed frequency of index k of n.
int64_t Signed(int32_t k, int32_t n) { return k < n / 2 ? k : k - n; }

double Gain(const Band& b, int32_t ku, int32_t kv) {
  if (!ku && !kv) return 1.0;
  const int64_t u = Signed(ku, b.pw), v = Signed(kv, b.ph);
  const int64_t rho2 = u * u + v * v;
  return rho2 < b.inner2 ? b.gain[0] : rho2 <= b.outer2 ? b.gain[1] : b.gain[2];
}

// The factors of one radix-4 butterfly: that of the first stage, of the second, and the
// second's turned a quarter.
struct Factors {
  double w1r, w1i, w2r, w2i, w3r, w3i;
};

// The butterflies spelled out over the lanes [from, end) of a quarter-spaced four (doubles,
// real and imaginary parts in turn): std::complex's product also guards against infinities,
// which the factors and pixels never are.
inline void FourPlain(double* p0, double* p1, double* p2, double* p3, int32_t from, int32_t end,
                      const Factors& f) {
  for (int32_t b = from; b < end; b += 2) {
    const double x1r = p1[b] * f.w1r - p1[b + 1] * f.w1i, x1i = p1[b] * f.w1i + p1[b + 1] * f.w1r;
    const double x3r = p3[b] * f.w1r - p3[b + 1] * f.w1i, x3i = p3[b] * f.w1i + p3[b + 1] * f.w1r;
    const double s0r = p0[b] + x1r, s0i = p0[b + 1] + x1i;
    const double s1r = p0[b] - x1r, s1i = p0[b + 1] - x1i;
    const double s2r = p2[b] + x3r, s2i = p2[b + 1] + x3i;
    const double s3r = p2[b] - x3r, s3i = p2[b + 1] - x3i;
    const double u2r = s2r * f.w2r - s2i * f.w2i, u2i = s2r * f.w2i + s2i * f.w2r;
    const double u3r = s3r * f.w3r - s3i * f.w3i, u3i = s3r * f.w3i + s3i * f.w3r;
    p0[b] = s0r + u2r;
    p0[b + 1] = s0i + u2i;
    p2[b] = s0r - u2r;
    p2[b + 1] = s0i - u2i;
    p1[b] = s1r + u3r;
    p1[b + 1] = s1i + u3i;
    p3[b] = s1r - u3r;
    p3[b + 1] = s1i - u3i;
  }
}

// The radix-2 transform, `four` doing the lanes of each quarter-spaced four.
template <bool Single, class Four>
[[gnu::always_inline]] inline void Transform(Complex* data, int32_t n, int64_t step,
                                             int32_t batch, const Complex* twiddles,
                                             bool inverse, Four four) {
  const int32_t lanes = Single ? 1 : batch;
  for (int32_t i = 1, j = 0; i < n; ++i) {
    int32_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j)
      for (int32_t b = 0; b < lanes; ++b) std::swap(data[i * step + b], data[j * step + b]);
  }
  auto* d = reinterpret_cast<double*>(data);
  const double sign = inverse ? -1.0 : 1.0;
  const auto factor = [&](int32_t t, int32_t len, double* wr, double* wi) {
    const Complex& w = twiddles[int64_t{t} * (n / len)];
    *wr = w.real();
    *wi = sign * w.imag();
  };
  int32_t len = 2;
  // With an odd count of stages the first goes alone, the others two at a time.
  if (std::countr_zero(uint32_t(n)) % 2) {
    for (int32_t start = 0; start < n; start += 2) {
      double* a = d + 2 * start * step;
      double* c = d + 2 * (start + 1) * step;
      for (int32_t b = 0; b < 2 * lanes; ++b) {
        const double v = c[b];
        c[b] = a[b] - v;
        a[b] += v;
      }
    }
    len = 4;
  }
  // Stages len and 2 len at once: the pairs (0, 1) and (2, 3) of each quarter-spaced four by
  // the factor of len, then (0, 2) and (1, 3) by that of 2 len and the same turned a quarter.
  for (; 2 * len <= n; len *= 4) {
    const int32_t q = len / 2;
    for (int32_t start = 0; start < n; start += 2 * len) {
      for (int32_t t = 0; t < q; ++t) {
        Factors f;
        factor(t, len, &f.w1r, &f.w1i);
        factor(t, 2 * len, &f.w2r, &f.w2i);
        // The second stage's other factor: w2 times -i forward, times i inverse.
        f.w3r = sign * f.w2i;
        f.w3i = -sign * f.w2r;
        double* p0 = d + 2 * (start + t) * step;
        double* p1 = p0 + 2 * q * step;
        double* p2 = p1 + 2 * q * step;
        double* p3 = p2 + 2 * q * step;
        four(p0, p1, p2, p3, 2 * lanes, f);
      }
    }
  }
}

void FourierPlain(Complex* data, int32_t n, int64_t step, int32_t batch, const Complex* twiddles,
                  bool inverse) {
  const auto four = [](double* p0, double* p1, double* p2, double* p3, int32_t end,
                       const Factors& f) { FourPlain(p0, p1, p2, p3, 0, end, f); };
  if (batch == 1) Transform<true>(data, n, step, 1, twiddles, inverse, four);
  else Transform<false>(data, n, step, batch, twiddles, inverse, four);
}

#if defined(__x86_64__)
// Two lanes a vector, with the same products and sums in the same order as FourPlain, so
// both give the same bits (no fused multiply-adds).
__attribute__((target("avx2"))) inline __m256d TimesAvx2(__m256d x, double wr, double wi) {
  return _mm256_addsub_pd(_mm256_mul_pd(x, _mm256_set1_pd(wr)),
                          _mm256_mul_pd(_mm256_permute_pd(x, 0b0101), _mm256_set1_pd(wi)));
}

__attribute__((target("avx2"))) void FourierAvx2(Complex* data, int32_t n, int64_t step,
                                                 int32_t batch, const Complex* twiddles,
                                                 bool inverse) {
  const auto four = [](double* p0, double* p1, double* p2, double* p3, int32_t end,
                       const Factors& f) __attribute__((target("avx2"))) {
    int32_t b = 0;
    for (; b + 4 <= end; b += 4) {
      const __m256d x1 = TimesAvx2(_mm256_loadu_pd(p1 + b), f.w1r, f.w1i);
      const __m256d x3 = TimesAvx2(_mm256_loadu_pd(p3 + b), f.w1r, f.w1i);
      const __m256d a0 = _mm256_loadu_pd(p0 + b), a2 = _mm256_loadu_pd(p2 + b);
      const __m256d s0 = _mm256_add_pd(a0, x1), s1 = _mm256_sub_pd(a0, x1);
      const __m256d u2 = TimesAvx2(_mm256_add_pd(a2, x3), f.w2r, f.w2i);
      const __m256d u3 = TimesAvx2(_mm256_sub_pd(a2, x3), f.w3r, f.w3i);
      _mm256_storeu_pd(p0 + b, _mm256_add_pd(s0, u2));
      _mm256_storeu_pd(p2 + b, _mm256_sub_pd(s0, u2));
      _mm256_storeu_pd(p1 + b, _mm256_add_pd(s1, u3));
      _mm256_storeu_pd(p3 + b, _mm256_sub_pd(s1, u3));
    }
    FourPlain(p0, p1, p2, p3, b, end, f);
  };
  if (batch == 1) Transform<true>(data, n, step, 1, twiddles, inverse, four);
  else Transform<false>(data, n, step, batch, twiddles, inverse, four);
}

const bool kAvx2 = __builtin_cpu_supports("avx2");
#endif

// `count` rows transformed side by side in a work area, a few at a time, so that each
// butterfly runs across them: `load(k, lane, n)` puts the pw values of row k at lane[x n],
// `store(k, lane, n)` takes them after.
template <class Load, class Store>
bool TransformRows(const Band& b, EffectDesc* desc, int32_t count, bool inverse, Load load,
                   Store store) {
  constexpr int32_t LANES = 8;
  auto* lanes = static_cast<Complex*>(FxScratch(desc, 1, int64_t{b.pw} * LANES * 16));
  if (!lanes) return false;
  for (int32_t r0 = 0; r0 < count; r0 += LANES) {
    const int32_t n = std::min(LANES, count - r0);
    for (int32_t r = 0; r < n; ++r) load(r0 + r, lanes + r, n);
    FxFourier(lanes, b.pw, n, n, b.rowTwiddles, inverse);
    for (int32_t r = 0; r < n; ++r) store(r0 + r, lanes + r, n);
  }
  return true;
}

// The plane keeps only the columns whose gains are not all zero: u below lo or from hi on.
bool Kept(const Band& b, int32_t u) { return u < b.lo || u >= b.hi; }

// A row of the plane from a lane, its kept columns below `end`.
void StoreKept(const Band& b, const Complex* lane, int32_t n, Complex* row, int32_t end) {
  for (int32_t x = 0; x < std::min(b.lo, end); ++x) row[x] = lane[int64_t{x} * n];
  for (int32_t x = b.hi; x < end; ++x) row[x] = lane[int64_t{x} * n];
}

// The mirrored row that is row y's, if the extension has it: its kept columns below `end`.
void CopyMirrored(const Band& b, int32_t y, int32_t end) {
  const int32_t m = 2 * b.height - 1 - y;
  if (m >= b.ph) return;
  const Complex* row = b.plane + int64_t{y} * b.pw;
  Complex* to = b.plane + int64_t{m} * b.pw;
  std::memcpy(to, row, sizeof(Complex) * size_t(std::min(b.lo, end)));
  if (b.hi < end) std::memcpy(to + b.hi, row + b.hi, sizeof(Complex) * size_t(end - b.hi));
}

// The pixel bytes of channel `channel` of row y from the parts of a transformed lane.
void StoreBytes(const Band& b, const Complex* lane, int32_t n, int32_t y, int32_t channel,
                bool imag) {
  const double scale = 1.0 / (double(b.pw) * b.ph);
  uint8_t* out = b.out + int64_t{y} * b.stride + channel;
  for (int32_t x = 0; x < b.width; ++x) {
    const Complex& z = lane[int64_t{x} * n];
    out[int64_t{x} * b.bpp] = RoundByte((imag ? z.imag() : z.real()) * scale);
  }
}

// The first of the column groups of job `index`, and their count: the kept columns below
// lo first, then those from hi on.
int32_t ColumnGroup(const Band& b, int32_t index, int32_t* count) {
  const int32_t end = std::min(b.lo, b.columns), start = std::max(b.hi, end);
  const int32_t lowJobs = (end + GROUP - 1) / GROUP;
  const int32_t c0 = index < lowJobs ? index * GROUP : start + (index - lowJobs) * GROUP;
  *count = std::min(GROUP, (index < lowJobs ? end : b.columns) - c0);
  return c0;
}

int32_t ColumnJobs(const Band& b) {
  const int32_t end = std::min(b.lo, b.columns), start = std::max(b.hi, end);
  return (end + GROUP - 1) / GROUP + (std::max(b.columns - start, 0) + GROUP - 1) / GROUP;
}

// Pass 0: the rows of the bounds filled and transformed (the mirrored rows copied from
// theirs). Pass 1: the columns transformed, scaled and (filtering) transformed back. Pass 2:
// the rows of the bounds transformed back into the output.
int BandJob(const FxJobRun* job, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const Band& b = *static_cast<const Band*>(job->data);
  FxKernelProgress k;
  FxKernelBegin(&k, progress, 1);
  if (b.pass == 1) {
    // The group's columns side by side in a work area: in the plane their rows lie a power of
    // two apart, which the caches cannot hold together.
    int32_t n;
    const int32_t c0 = ColumnGroup(b, index, &n);
    auto* group = static_cast<Complex*>(FxScratch(desc, 0, int64_t{b.ph} * n * 16));
    if (!group) return FX_NO_MEMORY;
    Complex* base = b.plane + c0;
    const size_t bytes = sizeof(Complex) * size_t(n);
    for (int32_t kv = 0; kv < b.ph; ++kv)
      std::memcpy(group + int64_t{kv} * n, base + int64_t{kv} * b.pw, bytes);
    FxFourier(group, b.ph, n, n, b.columnTwiddles, false);
    if (b.filter) {
      for (int32_t kv = 0; kv < b.ph; ++kv)
        for (int32_t i = 0; i < n; ++i) group[int64_t{kv} * n + i] *= Gain(b, c0 + i, kv);
      FxFourier(group, b.ph, n, n, b.columnTwiddles, true);
    }
    for (int32_t kv = 0; kv < b.ph; ++kv)
      std::memcpy(base + int64_t{kv} * b.pw, group + int64_t{kv} * n, bytes);
    return FxKernelAt(&k, 1) ? FX_DONE : FX_CANCELLED;
  }
  const int32_t y0 = index * GROUP, y1 = std::min(b.height, y0 + GROUP);
  bool done;
  if (b.pass == 0) {
    done = TransformRows(
        b, desc, y1 - y0, false,
        [&](int32_t r, Complex* lane, int32_t n) {
          Fill(b, y0 + r, b.first, y0 + r, b.second, lane, n);
        },
        [&](int32_t r, const Complex* lane, int32_t n) {
          StoreKept(b, lane, n, b.plane + int64_t{y0 + r} * b.pw, b.pw);
          CopyMirrored(b, y0 + r, b.pw);
        });
  } else {
    done = TransformRows(
        b, desc, y1 - y0, true,
        [&](int32_t r, Complex* lane, int32_t n) {
          const Complex* row = b.plane + int64_t{y0 + r} * b.pw;
          for (int32_t x = 0; x < b.lo; ++x) lane[int64_t{x} * n] = row[x];
          for (int32_t x = b.lo; x < b.hi; ++x) lane[int64_t{x} * n] = Complex();
          for (int32_t x = b.hi; x < b.pw; ++x) lane[int64_t{x} * n] = row[x];
        },
        [&](int32_t r, const Complex* lane, int32_t n) {
          StoreBytes(b, lane, n, y0 + r, b.first, false);
          if (b.second >= 0) StoreBytes(b, lane, n, y0 + r, b.second, true);
        });
  }
  if (!done) return FX_NO_MEMORY;
  return FxKernelAt(&k, 1) ? FX_DONE : FX_CANCELLED;
}

// The rows of one channel two at a time, as the real and imaginary parts of one transform.
// Their spectra are even in their real and odd in their imaginary parts, so each is told from
// the other, and of each only the frequencies 0 to pw / 2 are kept: those of the rest are
// the conjugates (and so are the columns'). Pass 0 and pass 2 as in BandJob; a lone last row
// goes with zeros.
int RealRowsJob(const FxJobRun* job, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const Band& b = *static_cast<const Band*>(job->data);
  FxKernelProgress k;
  FxKernelBegin(&k, progress, 1);
  const int32_t y0 = index * GROUP, y1 = std::min(b.height, y0 + GROUP), half = b.pw / 2;
  const int32_t pairs = (y1 - y0 + 1) / 2;
  bool done;
  if (b.pass == 0) {
    done = TransformRows(
        b, desc, pairs, false,
        [&](int32_t r, Complex* lane, int32_t n) {
          const int32_t y = y0 + 2 * r;
          Fill(b, y, b.first, y + 1, y + 1 < b.height ? b.first : -1, lane, n);
        },
        [&](int32_t r, const Complex* lane, int32_t n) {
          const int32_t y = y0 + 2 * r;
          const bool pair = y + 1 < b.height;
          Complex* row = b.plane + int64_t{y} * b.pw;
          Complex* next = row + b.pw;
          const int32_t end = std::min(b.lo, half + 1);
          for (int32_t u = 0; u < end; ++u) {
            const Complex z = lane[int64_t{u} * n];
            if (!pair) {
              row[u] = z;
              continue;
            }
            const Complex w = std::conj(lane[int64_t{(b.pw - u) % b.pw} * n]);
            row[u] = 0.5 * (z + w);
            next[u] = Complex(0, -0.5) * (z - w);
          }
          for (int32_t m = y; m < y + (pair ? 2 : 1); ++m) CopyMirrored(b, m, end);
        });
  } else {
    done = TransformRows(
        b, desc, pairs, true,
        [&](int32_t r, Complex* lane, int32_t n) {
          const int32_t y = y0 + 2 * r;
          const bool pair = y + 1 < b.height;
          const Complex* row = b.plane + int64_t{y} * b.pw;
          const Complex* next = row + b.pw;
          // The high frequencies from the low ones, which are joined as they are.
          for (int32_t u = 0; u <= half; ++u)
            lane[int64_t{u} * n] =
                !Kept(b, u) ? Complex() : pair ? row[u] + Complex(0, 1) * next[u] : row[u];
          for (int32_t u = half + 1; u < b.pw; ++u)
            lane[int64_t{u} * n] =
                !Kept(b, u) ? Complex()
                            : std::conj(row[b.pw - u]) +
                                  (pair ? Complex(0, 1) * std::conj(next[b.pw - u]) : 0.0);
        },
        [&](int32_t r, const Complex* lane, int32_t n) {
          const int32_t y = y0 + 2 * r;
          StoreBytes(b, lane, n, y, b.first, false);
          if (y + 1 < b.height) StoreBytes(b, lane, n, y + 1, b.first, true);
        });
  }
  if (!done) return FX_NO_MEMORY;
  return FxKernelAt(&k, 1) ? FX_DONE : FX_CANCELLED;
}

// The passes over the plane, each a bracket unit of the run's progress.
int RunPasses(Band& b, EffectDesc* desc, FxProgress* progress, FxProgressBlock* block) {
  b.columns = b.single ? b.pw / 2 + 1 : b.pw;
  const int32_t reach = b.filter ? b.reach : b.pw;
  b.lo = std::min(reach + 1, b.pw);
  b.hi = std::max(b.pw - reach, b.lo);
  const int32_t rowJobs = (b.height + GROUP - 1) / GROUP;
  const int32_t columnJobs = ColumnJobs(b);
  for (int32_t pass = 0; pass < (b.filter ? 3 : 2); ++pass) {
    b.pass = pass;
    const int32_t count = pass == 1 ? columnJobs : rowJobs;
    FxJobRun run = {desc, progress, count, count, b.single && pass != 1 ? RealRowsJob : BandJob,
                    nullptr, &b};
    if (const int result = FxRunJobs(&run)) return result;
    if (!FxProgressStep(block, 1)) return FX_CANCELLED;
  }
  return FX_DONE;
}

// The centred log spectrum of the plane's forward transform as a grey image.
ImageHeader* Spectrum(const Band& b, int32_t resolution) {
  double largest = 0;
  for (int32_t kv = 0; kv < b.ph; ++kv)
    for (int32_t ku = 0; ku < b.pw; ++ku)
      if (ku || kv) largest = std::max(largest, std::abs(b.plane[int64_t{kv} * b.pw + ku]));
  const double top = std::log1p(largest);
  const int32_t stride = FxStride(b.pw, 1);
  std::vector<uint8_t> rows(size_t(stride) * b.ph);
  for (int32_t y = 0; y < b.ph; ++y) {
    const int32_t kv = (y + b.ph / 2) % b.ph;
    for (int32_t x = 0; x < b.pw; ++x) {
      const int32_t ku = (x + b.pw / 2) % b.pw;
      const double m = std::abs(b.plane[int64_t{kv} * b.pw + ku]);
      rows[size_t(y) * stride + x] =
          top > 0 ? FxClampByte(int32_t(std::lround(255 * std::log1p(m) / top))) : 0;
    }
  }
  ImageHeader* image =
      ImgCreate(IMG_GRAY8, b.pw, b.ph, resolution, resolution, IMG_STORE_STRIP, nullptr, nullptr);
  if (image && !ImgWriteRect(image, 0, 0, b.pw, b.ph, stride, rows.data(), DIRECT)) {
    ImgFree(image);
    image = nullptr;
  }
  return image;
}

}  // namespace

int32_t FxBandFilterSide(int32_t n) {
  int32_t side = 1;
  while (side < n + 1) side *= 2;
  return side;
}

void FxFourierTwiddles(int32_t n, Complex* out) {
  for (int32_t k = 0; k < n / 2; ++k) out[k] = std::polar(1.0, -2 * std::numbers::pi * k / n);
}

void FxFourier(Complex* data, int32_t n, int64_t step, int32_t batch, const Complex* twiddles,
               bool inverse) {
#if defined(__x86_64__)
  if (kAvx2) return FourierAvx2(data, n, step, batch, twiddles, inverse);
#endif
  FourierPlain(data, n, step, batch, twiddles, inverse);
}

EffectDesc* FxCreateBandFilter(int32_t type, int32_t inner, int32_t outer, int32_t gainA,
                               int32_t gainB, int32_t gainC, ImageHeader** preview,
                               int32_t previewFlag) {
  EffectDesc* desc = FxCreate(FX_ID_BAND_FILTER, type);
  if (!desc) return nullptr;
  desc->param[INNER] = inner;
  desc->param[OUTER] = outer;
  desc->param[GAIN_A] = std::clamp(gainA, 0, 100);
  desc->param[GAIN_B] = std::clamp(gainB, 0, 100);
  desc->param[GAIN_C] = std::clamp(gainC, 0, 100);
  desc->param[PREVIEW] = previewFlag && preview ? 1 : 0;
  desc->owned = preview;  // the caller's (FX_OWN_NONE)
  desc->wholeImage = FxBandFilterImage;
  return desc;
}

int FxBandFilterImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                      const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                      FxProgress* progress) {
  RectL whole, area;
  RectOfImage(&whole, dst);
  if (!RectIntersect(&area, dstRect, &whole) || RectIsEmpty(bounds)) return FX_DONE;
  Band b = {};
  b.type = desc->type;
  b.bpp = desc->bytesPerPixel;
  b.width = RectWidth(*bounds);
  b.height = RectHeight(*bounds);
  b.pw = FxBandFilterSide(b.width);
  b.ph = FxBandFilterSide(b.height);
  b.stride = FxStride(b.width, b.bpp);
  b.gain[0] = desc->param[GAIN_A] / 100.0;
  b.gain[1] = desc->param[GAIN_B] / 100.0;
  b.gain[2] = desc->param[GAIN_C] / 100.0;
  b.inner2 = int64_t{desc->param[INNER]} * desc->param[INNER];
  b.outer2 = int64_t{desc->param[OUTER]} * desc->param[OUTER];
  // A column u reaches the inner size's gain only while |u| < inner, the outer's while
  // |u| <= outer; past both, with no gain beyond the outer size, it is all zero.
  const int64_t inner = std::abs(int64_t{desc->param[INNER]});
  const int64_t outer = std::abs(int64_t{desc->param[OUTER]});
  int64_t reach = b.gain[2] != 0 ? b.pw : 0;
  if (b.gain[0] != 0) reach = std::max(reach, inner - 1);
  if (b.gain[1] != 0) reach = std::max(reach, outer);
  b.reach = int32_t(std::min<int64_t>(reach, b.pw));
  const size_t bytes = size_t(b.stride) * b.height;
  const Block pixels(FxAlloc(bytes)), out(FxAlloc(bytes));
  const Block plane(FxAlloc(sizeof(Complex) * size_t(b.pw) * b.ph));
  const Block twiddles(FxAlloc(sizeof(Complex) * size_t(b.pw / 2 + b.ph / 2)));
  if (!pixels || !out || !plane || !twiddles) return FX_NO_MEMORY;
  auto* factors = static_cast<Complex*>(twiddles.get());
  FxFourierTwiddles(b.pw, factors);
  FxFourierTwiddles(b.ph, factors + b.pw / 2);
  b.rowTwiddles = factors;
  b.columnTwiddles = factors + b.pw / 2;
  b.pixels = static_cast<uint8_t*>(pixels.get());
  b.out = static_cast<uint8_t*>(out.get());
  b.plane = static_cast<Complex*>(plane.get());
  ImgReadRequest read = {src, bounds->x0, bounds->bottom, b.width, b.height,
                         static_cast<uint8_t*>(pixels.get())};
  if (!ImgReadRect(&read)) return FX_NO_MEMORY;
  const bool preview = desc->param[PREVIEW] != 0;
  const int32_t packs = (b.bpp + 1) / 2;
  FxProgressPrepare(progress);
  FxProgressBlock block;
  FxProgressBegin(&block, progress, 1, 3 * packs + (preview ? 2 : 0));
  int result = FX_DONE;
  // Two channels a transform, as its real and imaginary parts: the gains are the same at
  // opposite frequencies, so the two stay apart.
  b.filter = true;
  for (int32_t pack = 0; pack < packs && !result; ++pack) {
    b.first = 2 * pack;
    b.second = 2 * pack + 1 < b.bpp ? 2 * pack + 1 : -1;
    b.single = b.second < 0;
    result = RunPasses(b, desc, progress, &block);
  }
  if (!result && preview) {
    b.filter = false;
    b.single = false;
    b.first = b.second = -1;
    result = RunPasses(b, desc, progress, &block);
    auto** slot = static_cast<ImageHeader**>(desc->owned);
    ImgFree(*slot);
    *slot = result ? nullptr : Spectrum(b, src->resolutionX);
    if (!result && !*slot) result = FX_NO_MEMORY;
  }
  FxProgressEnd(&block, progress);
  // The work areas go with the run.
  FxReleaseBuffers(desc);
  if (result) return result;
  // The destination from the filtered bounds, source positions held to them.
  const int32_t dx = srcRect->x0 - dstRect->x0, dy = srcRect->bottom - dstRect->bottom;
  const int32_t aw = RectWidth(area), ah = RectHeight(area), astride = FxStride(aw, b.bpp);
  std::vector<uint8_t> rows(size_t(astride) * ah);
  // Column i reads column i + shift of the bounds: those within them in one copy, the others
  // from its edges.
  const int32_t shift = area.x0 + dx - bounds->x0;
  const int32_t i0 = std::clamp(-shift, 0, aw), i1 = std::clamp(b.width - shift, i0, aw);
  for (int32_t j = 0; j < ah; ++j) {
    const int32_t sy = std::clamp(area.bottom + j + dy, bounds->bottom, bounds->top);
    const uint8_t* from = b.out + size_t(sy - bounds->bottom) * b.stride;
    uint8_t* to = &rows[size_t(j) * astride];
    const auto edge = [&](int32_t i) {
      const int32_t sx = std::clamp(i + shift, 0, b.width - 1);
      std::memcpy(to + size_t(i) * b.bpp, from + size_t(sx) * b.bpp, size_t(b.bpp));
    };
    for (int32_t i = 0; i < i0; ++i) edge(i);
    if (i1 > i0)
      std::memcpy(to + size_t(i0) * b.bpp, from + size_t(i0 + shift) * b.bpp,
                  size_t(i1 - i0) * b.bpp);
    for (int32_t i = i1; i < aw; ++i) edge(i);
  }
  return ImgWriteRect(dst, area.x0, area.bottom, aw, ah, astride, rows.data(), DIRECT)
             ? FX_DONE
             : FX_NO_MEMORY;
}
