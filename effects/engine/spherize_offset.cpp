#include "effects/engine/spherize_offset.h"

#include <algorithm>
#include <cmath>

#include "effects/engine/distort_constants.h"

int FxSpherizePiece(const FxPieceArgs* p, const void* params) {
  const int32_t strength = std::clamp(*static_cast<const int32_t*>(params), -100, 100);
  const double amount = std::abs(strength) * FX_DISTORT_KA;
  const RectL& a = p->area;
  const int32_t hw = RectWidth(a) / 2, hh = RectHeight(a) / 2;
  const int32_t cx = a.x0 + hw, cy = a.bottom + hh;
  const bool flat = !hw || !hh;  // an area one pixel across is copied
  const bool smooth = !p->mask && (p->type == IMG_RGB24 || p->type == IMG_CMYK32 ||
                                   p->type == IMG_GRAY8 || p->type == IMG_LAB24 ||
                                   p->type == IMG_MASK8);
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPieceMapped(
      p, &f,
      [&](int32_t y, int32_t x0, int32_t n, FxMappedRun* run) {
        const int32_t yr = y - cy;
        const double v = flat ? 0 : double(yr) / hh;
        for (int32_t i = 0; i < n; ++i) {
          const int32_t x = x0 + i;
          int32_t sx = x, sy = y, fx = 0, fy = 0;
          if (!flat) {
            const int32_t xr = x - cx;
            const double u = double(xr) / hw;
            const double q = u * u + v * v;
            if (q < 1) {
              const double sn = std::sin(std::sqrt(q) * (FX_PI / 2));
              const double s = sn * sn;
              const double m = strength > 0 ? FX_DISTORT_KE - s - 1 : s - 1;
              const double rx = cx + xr + m * xr * amount, ry = cy + yr + m * yr * amount;
              sx = int32_t(rx);
              sy = int32_t(ry);
              if (smooth) {
                fx = int32_t((rx - sx) * 1000);
                fy = int32_t((ry - sy) * 1000);
              }
            }
          }
          run->x[i] = sx;
          run->y[i] = sy;
          run->fx[i] = fx;
          run->fy[i] = fy;
        }
      },
      [&](const FxMappedRun& run, int32_t i, uint8_t* out, uint8_t* outMask) {
        if (outMask) return FxPutNearest(&f, p, FX_RULE_SKIP, run.x[i], run.y[i], out, outMask);
        return FxPutSampled(&f, a, smooth, false, run.x[i], run.y[i], run.fx[i], run.fy[i], out);
      });
}

int FxSpherizeRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                  const RectL* srcRect, const RectL* area, FxProgress* progress,
                  int32_t strength) {
  return FxPieceWalk(dst, dstRect, src, srcRect, area, progress, false, FxSpherizePiece,
                     &strength);
}

int FxOffsetPiece(const FxPieceArgs* p, const void* params) {
  const auto& o = *static_cast<const FxOffsetParams*>(params);
  const RectL& a = p->area;
  const int32_t w = RectWidth(a), h = RectHeight(a);
  int32_t dx, dy;
  if (o.percent) {
    dx = std::clamp(o.dx, -100, 100) * w / 100;
    dy = std::clamp(o.dy, -100, 100) * h / 100;
  } else {
    dx = std::clamp(o.dx, -w, w);
    dy = std::clamp(o.dy, -h, h);
  }
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPieceRow(p, &f, [&](int32_t y, uint8_t* out, uint8_t* outMask) {
    return FxEdgeRow(p, &f, a.bottom + y + dy, -dx, o.edge - 1, o.fill, out, outMask);
  });
}

int FxOffsetRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, int32_t dx, int32_t dy,
                int32_t percent, int32_t edge, const uint8_t* fill) {
  const FxOffsetParams params = {dx, dy, percent, std::clamp(edge, 1, 3), fill};
  return FxPieceWalk(dst, dstRect, src, srcRect, area, progress, true, FxOffsetPiece, &params);
}
