#include "effects/engine/ripple.h"

#include <algorithm>
#include <cmath>

#include "effects/engine/distort_constants.h"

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

struct Setup {
  int32_t cx, cy;
  int32_t radius;  // kinds 0 and 1: the table's length
  double scaleX, scaleY;
  double turn;  // kind 2: the amplitude as a fraction
  int32_t period;
  int32_t count;  // kind 2: the damping table's length
};

}  // namespace

int FxRipplePiece(const FxPieceArgs* p, const void* params) {
  FxRippleParams r = *static_cast<const FxRippleParams*>(params);
  r.kind = std::clamp(r.kind, 0, 2);
  r.waves = std::clamp(r.waves, 1, 100);
  r.damping = std::clamp(r.damping, 1, 100);
  r.amplitude = r.kind == 2 ? std::clamp(r.amplitude, 1, 100) : std::clamp(r.amplitude, -100, 100);
  const RectL& a = p->area;
  const int32_t w = RectWidth(a), h = RectHeight(a);
  Setup s = {};
  s.cx = (a.x0 + a.x1) / 2;
  s.cy = (a.top + a.bottom) / 2;
  double* waveTable = nullptr;
  int32_t* damp = nullptr;
  if (r.kind < 2) {
    s.radius = std::min(w, h) / 2;
    if (s.radius > 0) {
      waveTable = static_cast<double*>(FxAlloc(sizeof(double) * size_t(s.radius)));
      if (!waveTable) return FX_NO_MEMORY;
      FxRippleTable(waveTable, s.radius, r.waves, r.amplitude * 150 / 100);
    }
    s.scaleX = h > w ? 1.0 : double(h) / w;
    s.scaleY = h > w ? double(w) / h : 1.0;
  } else {
    s.turn = r.amplitude * FX_DISTORT_KA;
    s.period = r.waves;
    s.count = int32_t(std::sqrt(double(s.cx) * s.cx + double(s.cy) * s.cy) + FX_DISTORT_KE);
    damp = static_cast<int32_t*>(FxAlloc(sizeof(int32_t) * size_t(s.count)));
    if (!damp) return FX_NO_MEMORY;
    for (int32_t i = 0; i < s.count; ++i)
      damp[i] = int32_t(std::exp(-(double(i) * r.damping) / (s.count * FX_RIPPLE_KD)) *
                        FX_RIPPLE_KS);
  }
  const bool smooth = p->type == IMG_RGB24 || p->type == IMG_CMYK32 || p->type == IMG_GRAY8;
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  const int result = FxEachPieceMapped(
      p, &f,
      [&](int32_t py, int32_t px0, int32_t n, FxMappedRun* run) {
        const int32_t sd = s.cy - py;
        for (int32_t i = 0; i < n; ++i) {
          const int32_t px = px0 + i, x = px - s.cx;
          double rx = px, ry = py;
          if (r.kind < 2) {
            const double rho = std::sqrt((x * s.scaleX) * (x * s.scaleX) +
                                         (sd * s.scaleY) * (sd * s.scaleY));
            const int32_t u = int32_t(rho);
            if (u < s.radius) {
              double d = waveTable[u];
              if (smooth && u + 1 < s.radius) {
                const double frac = rho - u;
                d = (1 - frac) * waveTable[u] + frac * waveTable[u + 1];
              }
              if (r.kind == 0) {
                rx = s.cx + x + d;
                ry = s.cy - sd - d;
              } else {
                const double theta = std::atan2(double(sd), double(x));
                rx = s.cx + x - d * std::cos(theta);
                ry = s.cy - sd + d * std::sin(theta);
              }
            }
          } else {
            const double rho = std::sqrt(double(x) * x + double(sd) * sd);
            const double theta = std::atan2(double(sd), double(x));
            const int32_t phase = int32_t(rho + 0.5) % s.period;
            const double c = std::cos(phase * FX_RIPPLE_KP / s.period);
            const int32_t at = int32_t(rho);
            const int32_t dv = at < s.count ? damp[at] : damp[s.count - 1];
            const double alpha = dv * s.turn * c * 2 * FX_PI * FX_RIPPLE_KF + theta;
            rx = s.cx + rho * std::cos(alpha);
            ry = s.cy - rho * std::sin(alpha);
          }
          FxSplitPosition(rx, &run->x[i], &run->fx[i]);
          FxSplitPosition(ry, &run->y[i], &run->fy[i]);
        }
      },
      [&](const FxMappedRun& run, int32_t n, uint8_t* out, uint8_t* outMask) {
        if (smooth && !outMask) return FxPutSampledRun(&f, a, true, run, n, out);
        return FxPutEach(n, f.bpp, out, outMask, [&](int32_t i, uint8_t* o, uint8_t* m) {
          if (m) return FxPutNearest(&f, p, FX_RULE_SKIP, run.x[i], run.y[i], o, m);
          return FxPutSampled(&f, a, false, true, run.x[i], run.y[i], run.fx[i], run.fy[i], o);
        });
      });
  FxFreeBlock(waveTable);
  FxFreeBlock(damp);
  return result;
}

int FxRippleRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, int32_t waves, int32_t amplitude,
                int32_t damping, int32_t kind) {
  const FxRippleParams params = {waves, amplitude, damping, kind};
  return FxPieceWalk(dst, dstRect, src, srcRect, area, progress, false, FxRipplePiece, &params);
}
