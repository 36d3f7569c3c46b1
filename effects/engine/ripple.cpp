#include "effects/engine/ripple.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/engine/distort_constants.h"
#include "effects/engine/fx_quad_table.h"
#include "raster/kernels/vector_clones.h"

void FxRippleTable(double* table, int32_t count, int32_t waves, double amplitude) {
  const double d = double(count) / waves;
  const int32_t e = std::max(int32_t(d), 1);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t k = i / e, r = i % e;
    table[i] = (1 + std::sin(2 * FX_PI * r / d - FX_PI / 2)) * (double(waves - k) / waves) *
               amplitude * 0.5;
  }
}

namespace {

// The settings held to their ranges and what the kernel works out from them once.
struct Setup {
  FxRippleParams r;
  int32_t cx, cy;
  int32_t radius;  // kinds 0 and 1: the table's length
  double scaleX, scaleY;
  double turn;  // kind 2: the amplitude as a fraction
  int32_t period;
  int32_t count;  // kind 2: the damping table's length
  bool smooth;    // sampled between four pixels
  double* waveTable;
  int32_t* damp;
};

int SetupOf(const RectL& a, FxRippleParams r, int32_t type, Setup* s) {
  r.kind = std::clamp(r.kind, 0, 2);
  r.waves = std::clamp(r.waves, 1, 100);
  r.damping = std::clamp(r.damping, 1, 100);
  r.amplitude = r.kind == 2 ? std::clamp(r.amplitude, 1, 100) : std::clamp(r.amplitude, -100, 100);
  const int32_t w = RectWidth(a), h = RectHeight(a);
  *s = {};
  s->r = r;
  s->cx = (a.x0 + a.x1) / 2;
  s->cy = (a.top + a.bottom) / 2;
  s->smooth = type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_GRAY8;
  if (r.kind < 2) {
    s->radius = std::min(w, h) / 2;
    if (s->radius > 0) {
      s->waveTable = static_cast<double*>(FxAlloc(sizeof(double) * size_t(s->radius)));
      if (!s->waveTable) return FX_NO_MEMORY;
      FxRippleTable(s->waveTable, s->radius, r.waves, r.amplitude * 150 / 100);
    }
    s->scaleX = h > w ? 1.0 : double(h) / w;
    s->scaleY = h > w ? double(w) / h : 1.0;
    return FX_DONE;
  }
  s->turn = r.amplitude * FX_DISTORT_KA;
  s->period = r.waves;
  s->count = int32_t(std::sqrt(double(s->cx) * s->cx + double(s->cy) * s->cy) + FX_DISTORT_KE);
  s->damp = static_cast<int32_t*>(FxAlloc(sizeof(int32_t) * size_t(s->count)));
  if (!s->damp) return FX_NO_MEMORY;
  for (int32_t i = 0; i < s->count; ++i)
    s->damp[i] = int32_t(std::exp(-(double(i) * r.damping) / (s->count * FX_RIPPLE_KD)) *
                         FX_RIPPLE_KS);
  return FX_DONE;
}

void Release(Setup* s) {
  FxFreeBlock(s->waveTable);
  FxFreeBlock(s->damp);
}

// Kinds 0 and 1: the radius of the pixel (x, sd) from the centre (sd up) in the wave's scale,
// and the wave's height there, false where the radius lies beyond the table and the pixel keeps
// its place.
inline double RadiusOf(const Setup& s, int32_t x, int32_t sd) {
  return std::sqrt((x * s.scaleX) * (x * s.scaleX) + (sd * s.scaleY) * (sd * s.scaleY));
}
inline bool HeightAt(const Setup& s, double rho, double* d) {
  const int32_t u = int32_t(rho);
  if (u >= s.radius) return false;
  *d = s.waveTable[u];
  if (s.smooth && u + 1 < s.radius) {
    const double frac = rho - u;
    *d = (1 - frac) * s.waveTable[u] + frac * s.waveTable[u + 1];
  }
  return true;
}

// The source position of the pixel (x, sd) from the centre.
void Moved(const Setup& s, int32_t x, int32_t sd, double* rx, double* ry) {
  *rx = s.cx + x;
  *ry = s.cy - sd;
  if (s.r.kind < 2) {
    double d;
    if (!HeightAt(s, RadiusOf(s, x, sd), &d)) return;
    if (s.r.kind == 0) {
      *rx = s.cx + x + d;
      *ry = s.cy - sd - d;
    } else {
      const double theta = std::atan2(double(sd), double(x));
      const double along = d * std::cos(theta), up = d * std::sin(theta);
      *rx = s.cx + x - along;
      *ry = s.cy - sd + up;
    }
    return;
  }
  const double rho = std::sqrt(double(x) * x + double(sd) * sd);
  const double theta = std::atan2(double(sd), double(x));
  const int32_t phase = int32_t(rho + 0.5) % s.period;
  const double c = std::cos(phase * FX_RIPPLE_KP / s.period);
  const int32_t at = int32_t(rho);
  const int32_t dv = at < s.count ? s.damp[at] : s.damp[s.count - 1];
  const double alpha = dv * s.turn * c * 2 * FX_PI * FX_RIPPLE_KF + theta;
  *rx = s.cx + rho * std::cos(alpha);
  *ry = s.cy - rho * std::sin(alpha);
}

// Kind 1 moves the pixels (x, sd) and (x, -sd) by the same height along directions whose
// angles differ only in sign, so that the sines differ only in sign and the cosines not at
// all: one angle gives both positions. The table keeps, for each size pair (|x|, |sd|), the
// positions of the four pixels as moves from their own place in whole pixels and thousandths:
// one word for x = +|x| and one for -|x|, each holding the move across and the moves up of
// the pixels above and below the centre. The height is at most 150 pixels, so each move's
// whole part fits in 10 bits with its sign, and a fraction (up to 1000) in 10 more.
constexpr int32_t FIELD = 10, BIAS = 512;

inline uint64_t Packed(double real, int32_t own) {
  int32_t whole, fraction;
  FxSplitPosition(real, &whole, &fraction);
  return uint64_t(whole - own + BIAS) << FIELD | uint64_t(fraction);
}
void Unpacked(uint64_t field, int32_t own, int32_t* whole, int32_t* fraction) {
  *fraction = int32_t(field & ((1u << FIELD) - 1));
  *whole = own + int32_t(field >> FIELD & ((1u << FIELD) - 1)) - BIAS;
}

// The positions of pixels i .. i + m - 1 of a run, from column px on in row py, out of every
// `step`-th table word from `from`: the move up `shift` bits up in each.
LIMNER_VECTOR_CLONES void UnpackRun(const uint64_t* from, int32_t step, int32_t px, int32_t py,
                                    int32_t shift, int32_t m, FxMappedRun* run, int32_t i) {
  for (int32_t k = 0; k < m; ++k) {
    const uint64_t e = from[k * step];
    Unpacked(e, px + k, &run->x[i + k], &run->fx[i + k]);
    Unpacked(e >> shift, py, &run->y[i + k], &run->fy[i + k]);
  }
}

// Entry k of a run of sizes from adx0 on is the pixel x = +-(adx0 + k / 2), minus for odd k.
inline int32_t SignedX(int32_t adx0, int32_t k) {
  const int32_t adx = adx0 + k / 2;
  return k % 2 ? -adx : adx;
}

// The radii of the pixels of n entries at |sd| = ady, in the wave's scale.
LIMNER_VECTOR_CLONES void Radii(const Setup& s, int32_t adx0, int32_t ady, int32_t n,
                                double* rho) {
  for (int32_t k = 0; k < n; ++k) rho[k] = RadiusOf(s, SignedX(adx0, k), ady);
}

// The table words of n entries from their moves along and up the direction, 0 for a pixel
// that keeps its place (its own position less or plus a zero is that position).
LIMNER_VECTOR_CLONES void PackEntries(const Setup& s, int32_t adx0, int32_t ady, int32_t n,
                                      const double* along, const double* up, uint64_t* out) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t x = SignedX(adx0, k);
    const double rx = s.cx + x - along[k], above = s.cy - ady + up[k],
                 below = s.cy + ady + -up[k];
    out[k] = Packed(rx, s.cx + x) | Packed(above, s.cy - ady) << 2 * FIELD |
             Packed(below, s.cy + ady) << 4 * FIELD;
  }
}

void FillRadial(const FxQuadTable* table, int32_t ady, uint8_t* row, int32_t count,
                const void* data) {
  const Setup& s = *static_cast<const Setup*>(data);
  auto* out = reinterpret_cast<uint64_t*>(row);
  // A chunk of entries at a time, each step over all of them, so that the angles' calls follow
  // one another with their arguments at hand and the other steps run in loops of their own.
  constexpr int32_t CHUNK = 256;
  double rho[CHUNK], along[CHUNK], up[CHUNK];
  for (int32_t k0 = 0; k0 < 2 * count; k0 += CHUNK) {
    const int32_t n = std::min(2 * count - k0, CHUNK), adx0 = table->dx0 + k0 / 2;
    Radii(s, adx0, ady, n, rho);
    for (int32_t k = 0; k < n; ++k) {
      along[k] = up[k] = 0;
      double d;
      if (!HeightAt(s, rho[k], &d)) continue;
      const double theta = std::atan2(double(ady), double(SignedX(adx0, k)));
      along[k] = d * std::cos(theta);
      up[k] = d * std::sin(theta);
    }
    PackEntries(s, adx0, ady, n, along, up, out + k0);
  }
}

struct Params {
  const Setup* setup;
  const FxQuadTable* table;  // or null
};

int RipplePiece(const FxPieceArgs* p, const Setup& s, const FxQuadTable* table) {
  const RectL& a = p->area;
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPieceMapped(
      p, &f,
      [&](int32_t py, int32_t px0, int32_t n, FxMappedRun* run) {
        const int32_t sd = s.cy - py, ady = std::abs(sd);
        const auto* held = table ? reinterpret_cast<const uint64_t*>(FxQuadRow(table, ady))
                                 : nullptr;
        const int32_t shift = sd < 0 ? 4 * FIELD : 2 * FIELD;
        for (int32_t i = 0; i < n;) {
          const int32_t px = px0 + i, x = px - s.cx, adx = std::abs(x);
          if (held && adx >= table->dx0 && adx <= table->dx1) {
            // The pixels the table holds on this side of the centre, from the row backwards
            // on the left and forwards on the right.
            const bool left = x < 0;
            const int32_t m = left ? std::min({n - i, adx - table->dx0 + 1, -x})
                                   : std::min(n - i, table->dx1 - adx + 1);
            UnpackRun(held + 2 * (adx - table->dx0) + left, left ? -2 : 2, px, py, shift, m, run,
                      i);
            i += m;
            continue;
          }
          double rx, ry;
          Moved(s, x, sd, &rx, &ry);
          FxSplitPosition(rx, &run->x[i], &run->fx[i]);
          FxSplitPosition(ry, &run->y[i], &run->fy[i]);
          ++i;
        }
      },
      [&](const FxMappedRun& run, int32_t n, uint8_t* out, uint8_t* outMask) {
        if (s.smooth && !outMask) return FxPutSampledRun(&f, a, true, run, n, out);
        return FxPutEach(n, f.bpp, out, outMask, [&](int32_t i, uint8_t* o, uint8_t* m) {
          if (m) return FxPutNearest(&f, p, FX_RULE_SKIP, run.x[i], run.y[i], o, m);
          return FxPutSampled(&f, a, false, true, run.x[i], run.y[i], run.fx[i], run.fy[i], o);
        });
      });
}

int TabledPiece(const FxPieceArgs* p, const void* params) {
  const auto& tabled = *static_cast<const Params*>(params);
  return RipplePiece(p, *tabled.setup, tabled.table);
}

}  // namespace

int FxRipplePiece(const FxPieceArgs* p, const void* params) {
  Setup s;
  int result = SetupOf(p->area, *static_cast<const FxRippleParams*>(params), p->type, &s);
  if (!result) result = RipplePiece(p, s, nullptr);
  Release(&s);
  return result;
}

int FxRippleRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, int32_t waves, int32_t amplitude,
                int32_t damping, int32_t kind) {
  if (!dst || !src || !dstRect || !srcRect || !area) return FX_DONE;
  Setup s;
  if (SetupOf(*area, {waves, amplitude, damping, kind}, dst->type, &s)) {
    Release(&s);
    return FX_NO_MEMORY;
  }
  // Kind 1 takes the positions of pixels mirrored about the centre from one table, filled
  // first over the sizes up to the ellipse's half axes (the pixels beyond keep their place).
  FxQuadTable table = {};
  if (s.r.kind == 1 && s.radius > 0) {
    const FxEllipse reach = {int32_t(s.radius / s.scaleX) + 1, int32_t(s.radius / s.scaleY) + 1,
                             s.cx, s.cy, false};
    FxQuadTableMake(&table, FxWalkPositions(dstRect, srcRect), reach, 2 * sizeof(uint64_t),
                    FillRadial, &s);
  }
  const Params params = {&s, table.entries ? &table : nullptr};
  const int result =
      FxPieceWalk(dst, dstRect, src, srcRect, area, progress, false, TabledPiece, &params);
  FxQuadTableFree(&table);
  Release(&s);
  return result;
}
