#include "effects/engine/twirl.h"

#include <algorithm>
#include <cmath>

#include "effects/engine/distort_constants.h"

int FxTwirlPiece(const FxPieceArgs* p, const void* params) {
  const int32_t angle = std::clamp(*static_cast<const int32_t*>(params), -3959, 3959);
  double turn = angle * FX_PI / 180.0;
  const bool mirrored = turn < 0;
  if (mirrored) turn = -turn;
  const RectL& a = p->area;
  const int32_t hw = RectWidth(a) / 2, hh = RectHeight(a) / 2;
  const int32_t cx = a.x0 + hw, cy = a.bottom + hh;
  // An area one pixel across has no ellipse to turn: it is copied.
  const bool flat = !hw || !hh;
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPieceMapped(
      p, &f,
      [&](int32_t ry, int32_t rx0, int32_t n, FxMappedRun* run) {
        const int32_t y = a.bottom + ry;
        const double v = flat ? 0 : double(y - cy) / hh;
        for (int32_t i = 0; i < n; ++i) {
          const int32_t x = a.x0 + rx0 + i;
          int32_t sx = x, sy = y;
          if (!flat) {
            const double u = double(x - cx) / hw;
            const double q = u * u + v * v;
            if (q < 1) {
              const double theta = (1 - std::sin(std::sqrt(q) * (FX_PI / 2))) * turn;
              double s, c;
              sincos(theta, &s, &c);
              if (mirrored) {
                sx = cx + int32_t(hw * (u * c + v * s));
                sy = cy + int32_t(hh * (v * c - u * s));
              } else {
                sx = cx + int32_t(hw * (u * c - v * s));
                sy = cy + int32_t(hh * (u * s + v * c));
              }
            }
          }
          run->x[i] = sx;
          run->y[i] = sy;
        }
      },
      [&](const FxMappedRun& run, int32_t i, uint8_t* out, uint8_t* outMask) {
        return FxPutNearest(&f, p, FX_RULE_ZERO, run.x[i], run.y[i], out, outMask);
      });
}

int FxTwirlRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
               const RectL* area, FxProgress* progress, int32_t angle) {
  return FxPieceWalk(dst, dstRect, src, srcRect, area, progress, true, FxTwirlPiece, &angle);
}
