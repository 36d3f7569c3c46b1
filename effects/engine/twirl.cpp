#include "effects/engine/twirl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "effects/engine/distort_constants.h"
#include "effects/engine/fx_quad_table.h"

namespace {

struct Twirl : FxEllipse {
  double turn;    // radians, without its sign
  bool mirrored;  // the angle turns the other way
};

Twirl TwirlOf(const RectL& a, int32_t angle) {
  Twirl t;
  static_cast<FxEllipse&>(t) = FxEllipseOf(a);
  t.turn = std::clamp(angle, -3959, 3959) * FX_PI / 180.0;
  t.mirrored = t.turn < 0;
  if (t.mirrored) t.turn = -t.turn;
  return t;
}

// The moves of the four pixels (+-adx, +-ady) from the centre, from the turned normalised
// offset (u, v) = (adx / hw, ady / hh): with a = u cos, b = v sin, e = u sin, g = v cos, the
// whole parts of hw (a - b), hw (a + b), hh (e + g) and hh (e - g). A pixel's own offset takes
// one of each pair with its sign (Moved); the products of its signed u and v differ from these
// only in sign, so the moves are those of the pixel's own arithmetic.
struct Moves {
  int32_t d[2], e[2];
};
struct PackedMoves {
  int16_t d[2], e[2];  // d[0] OUTSIDE: the pixel keeps its position
};
constexpr int16_t OUTSIDE = INT16_MIN;

bool Turned(const Twirl& t, int32_t adx, int32_t ady, Moves* m) {
  const double u = double(adx) / t.hw, v = double(ady) / t.hh;
  const double q = u * u + v * v;
  if (q >= 1) return false;
  const double theta = (1 - std::sin(std::sqrt(q) * (FX_PI / 2))) * t.turn;
  double s, c;
  sincos(theta, &s, &c);
  const double a = u * c, b = v * s, e = u * s, g = v * c;
  m->d[0] = int32_t(t.hw * (a - b));
  m->d[1] = int32_t(t.hw * (a + b));
  m->e[0] = int32_t(t.hh * (e + g));
  m->e[1] = int32_t(t.hh * (e - g));
  return true;
}

void FillMoves(const FxQuadTable* table, int32_t ady, uint8_t* row, int32_t count,
               const void* data) {
  const Twirl& t = *static_cast<const Twirl*>(data);
  auto* out = reinterpret_cast<PackedMoves*>(row);
  for (int32_t i = 0; i < count; ++i) {
    Moves m;
    if (!Turned(t, table->dx0 + i, ady, &m)) {
      out[i].d[0] = OUTSIDE;
      continue;
    }
    out[i] = {{int16_t(m.d[0]), int16_t(m.d[1])}, {int16_t(m.e[0]), int16_t(m.e[1])}};
  }
}

struct Params {
  int32_t angle;
  const FxQuadTable* table;  // or null
};

int TwirlPiece(const FxPieceArgs* p, const Params& params) {
  const RectL& a = p->area;
  const Twirl t = TwirlOf(a, params.angle);
  const FxQuadTable* table = params.table && params.table->entries ? params.table : nullptr;
  FxSourceFetch f;
  FxFetchBegin(&f, p->src, p->mask != nullptr);
  return FxEachPieceMapped(
      p, &f,
      [&](int32_t ry, int32_t rx0, int32_t n, FxMappedRun* run) {
        const int32_t y = a.bottom + ry;
        const int32_t ady = std::abs(y - t.cy);
        const bool below = y < t.cy;
        const auto* held = table ? reinterpret_cast<const PackedMoves*>(FxQuadRow(table, ady))
                                 : nullptr;
        for (int32_t i = 0; i < n; ++i) {
          const int32_t x = a.x0 + rx0 + i;
          run->x[i] = x;
          run->y[i] = y;
          if (t.flat || ady >= t.hh) continue;
          const int32_t adx = std::abs(x - t.cx);
          if (adx >= t.hw) continue;
          Moves m;
          if (held && adx >= table->dx0 && adx <= table->dx1) {
            const PackedMoves& pm = held[adx - table->dx0];
            if (pm.d[0] == OUTSIDE) continue;
            m = {{pm.d[0], pm.d[1]}, {pm.e[0], pm.e[1]}};
          } else if (!Turned(t, adx, ady, &m)) {
            continue;
          }
          // A pixel left of the centre negates a, e; one below it b, g.
          const bool left = x < t.cx;
          const int32_t k = (left != below) ^ t.mirrored;
          const int32_t sign = left ? -1 : 1;
          run->x[i] = t.cx + sign * m.d[k];
          run->y[i] = t.cy + (t.mirrored ? -sign : sign) * m.e[k];
        }
      },
      [&](const FxMappedRun& run, int32_t n, uint8_t* out, uint8_t* outMask) {
        return FxPutEach(n, f.bpp, out, outMask, [&](int32_t i, uint8_t* o, uint8_t* m) {
          return FxPutNearest(&f, p, FX_RULE_ZERO, run.x[i], run.y[i], o, m);
        });
      });
}

int TabledPiece(const FxPieceArgs* p, const void* params) {
  return TwirlPiece(p, *static_cast<const Params*>(params));
}

}  // namespace

int FxTwirlPiece(const FxPieceArgs* p, const void* params) {
  return TwirlPiece(p, {*static_cast<const int32_t*>(params), nullptr});
}

int FxTwirlRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
               const RectL* area, FxProgress* progress, int32_t angle) {
  if (!dst || !src || !dstRect || !srcRect || !area) return FX_DONE;
  const Twirl t = TwirlOf(*area, angle);
  // The pixels mirrored about the centre share their turn, worked out once; the moves are kept
  // in 16 bits, which hold every move of an ellipse up to 32767 pixels across.
  FxQuadTable table = {};
  if (!t.flat && t.hw <= INT16_MAX && t.hh <= INT16_MAX) {
    const RectL positions = FxWalkPositions(dstRect, srcRect);
    FxQuadTableMake(&table, positions, t, sizeof(PackedMoves), FillMoves, &t);
  }
  const Params params = {angle, &table};
  const int result =
      FxPieceWalk(dst, dstRect, src, srcRect, area, progress, true, TabledPiece, &params);
  FxQuadTableFree(&table);
  return result;
}
