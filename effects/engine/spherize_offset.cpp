#include "effects/engine/spherize_offset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/engine/distort_constants.h"
#include "effects/engine/fx_quad_table.h"
#include "raster/kernels/vector_clones.h"

namespace {

struct Spherize : FxEllipse {
  int32_t strength;
  double amount;
};

Spherize SpherizeOf(const RectL& a, int32_t strength) {
  Spherize s;
  static_cast<FxEllipse&>(s) = FxEllipseOf(a);
  s.strength = std::clamp(strength, -100, 100);
  s.amount = std::abs(s.strength) * FX_DISTORT_KA;
  return s;
}

// The factor of the offset of the pixels (+-adx, +-ady) from the centre, which depends only on
// the squared radius: 0 outside the ellipse, which keeps the pixels in place as the position
// is then the pixel's own plus a zero.
double Bend(const Spherize& s, int32_t adx, int32_t ady) {
  const double u = double(adx) / s.hw, v = double(ady) / s.hh;
  const double q = u * u + v * v;
  if (q >= 1) return 0;
  const double sn = std::sin(std::sqrt(q) * (FX_PI / 2));
  const double sq = sn * sn;
  return s.strength > 0 ? FX_DISTORT_KE - sq - 1 : sq - 1;
}

void FillBends(const FxQuadTable* table, int32_t ady, uint8_t* row, int32_t count,
               const void* data) {
  const Spherize& s = *static_cast<const Spherize*>(data);
  auto* out = reinterpret_cast<double*>(row);
  for (int32_t i = 0; i < count; ++i) out[i] = Bend(s, table->dx0 + i, ady);
}

// The positions of n pixels of a row from column x0 on, whose offsets from the centre are
// xr0 + i across and yr up, each moved by its factor: with `smooth` also their fractions in
// thousandths.
LIMNER_VECTOR_CLONES void BentRun(const double* bends, int32_t n, int32_t x0, int32_t xr0,
                                  int32_t y, int32_t yr, double amount, bool smooth,
                                  FxMappedRun* run) {
  for (int32_t i = 0; i < n; ++i) {
    const double rx = (x0 + i) + bends[i] * (xr0 + i) * amount, ry = y + bends[i] * yr * amount;
    const int32_t sx = int32_t(rx), sy = int32_t(ry);
    run->x[i] = sx;
    run->y[i] = sy;
    run->fx[i] = smooth ? int32_t((rx - sx) * 1000) : 0;
    run->fy[i] = smooth ? int32_t((ry - sy) * 1000) : 0;
  }
}

struct Params {
  int32_t strength;
  const FxQuadTable* table;  // or null
};

int SpherizePiece(const FxPieceArgs* p, const Params& params) {
  const RectL& a = p->area;
  const Spherize s = SpherizeOf(a, params.strength);
  const FxQuadTable* table = params.table && params.table->entries ? params.table : nullptr;
  const bool smooth = !p->mask && (p->type == IMG_RGB24 || p->type == IMG_CMYK32 ||
                                   p->type == IMG_GRAY8 || p->type == IMG_LAB24 ||
                                   p->type == IMG_MASK8);
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPieceMapped(
      p, &f,
      [&](int32_t y, int32_t x0, int32_t n, FxMappedRun* run) {
        const int32_t yr = y - s.cy, ady = std::abs(yr);
        const bool inside = !s.flat && ady < s.hh;
        const auto* held =
            inside && table ? reinterpret_cast<const double*>(FxQuadRow(table, ady)) : nullptr;
        // The factor is that of the pixel's own squared radius, the same for its mirrors.
        // Pixels whose sizes the table holds come in runs on each side of the centre, taken
        // from the row backwards on the left and forwards on the right.
        double bends[FX_MAP_CHUNK];
        const int32_t last = held ? std::min(table->dx1, s.hw - 1) : -1;
        for (int32_t i = 0; i < n;) {
          const int32_t xr = x0 + i - s.cx, adx = std::abs(xr);
          if (!held || adx < table->dx0 || adx > last) {
            bends[i++] = !inside || adx >= s.hw ? 0 : Bend(s, adx, ady);
            continue;
          }
          const double* from = held + (adx - table->dx0);
          if (xr < 0) {
            const int32_t m = std::min({n - i, adx - table->dx0 + 1, -xr});
            for (int32_t k = 0; k < m; ++k) bends[i + k] = from[-k];
            i += m;
          } else {
            const int32_t m = std::min(n - i, last - adx + 1);
            std::copy(from, from + m, bends + i);
            i += m;
          }
        }
        BentRun(bends, n, x0, x0 - s.cx, y, yr, s.amount, smooth, run);
      },
      [&](const FxMappedRun& run, int32_t n, uint8_t* out, uint8_t* outMask) {
        if (smooth) return FxPutSampledRun(&f, a, false, run, n, out);
        return FxPutEach(n, f.bpp, out, outMask, [&](int32_t i, uint8_t* o, uint8_t* m) {
          if (m) return FxPutNearest(&f, p, FX_RULE_SKIP, run.x[i], run.y[i], o, m);
          return FxPutSampled(&f, a, false, false, run.x[i], run.y[i], 0, 0, o);
        });
      });
}

int TabledPiece(const FxPieceArgs* p, const void* params) {
  return SpherizePiece(p, *static_cast<const Params*>(params));
}

}  // namespace

int FxSpherizePiece(const FxPieceArgs* p, const void* params) {
  return SpherizePiece(p, {*static_cast<const int32_t*>(params), nullptr});
}

int FxSpherizeRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                  const RectL* srcRect, const RectL* area, FxProgress* progress,
                  int32_t strength) {
  if (!dst || !src || !dstRect || !srcRect || !area) return FX_DONE;
  const Spherize s = SpherizeOf(*area, strength);
  // The pixels mirrored about the centre share their factor, worked out once.
  FxQuadTable table = {};
  if (!s.flat) {
    FxQuadTableMake(&table, FxWalkPositions(dstRect, srcRect), s, sizeof(double), FillBends,
                    &s);
  }
  const Params params = {strength, &table};
  const int result =
      FxPieceWalk(dst, dstRect, src, srcRect, area, progress, false, TabledPiece, &params);
  FxQuadTableFree(&table);
  return result;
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
