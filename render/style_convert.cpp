/*
 * Makes changed copies of fills and pens: the source is copied to out, and the changes are then
 * made on the copy. Colours go through the filter chain, and a fountain that cannot be filtered
 * stop by stop gets twenty new stops. Tiles and fountains use the matrix without its translation,
 * since they hold sizes and directions.
 */
#include "render/style_convert.h"

#include <cmath>

#include "color/ramp.h"
#include "geometry/plane.h"

namespace {

void Filter(ClrFilterChain* chain, ColorRec* color) {
  ColorRec out;
  if (ClrFilterChainApplyColor(chain, color, &out)) *color = out;
}

// The vector (x, y) through the matrix, measured from the transformed origin.
void MapVector(const Matrix2D* m, double x, double y, double* outX, double* outY) {
  *outX = m->m0 * x + m->m1 * y;
  *outY = m->m3 * x + m->m4 * y;
}

int32_t Rounded(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

int FillDescFiltered(const FillDesc* fill, FillDesc* out, ClrFilterChain* chain) {
  FillDescCopy(out, fill);
  switch (out->kind) {
    case FILL_DESC_UNIFORM: Filter(chain, &out->uniform.color); return 1;
    case FILL_DESC_FOUNTAIN: {
      FountainDesc& f = out->fountain;
      const bool plain = f.blend == FILL_BLEND_DIRECT || f.blend == FILL_BLEND_STOPS;
      // A linear filter gives the same result before or after blending between two stops, so
      // filtering the stops is enough here.
      if (plain && ClrFilterChainIsLinear(chain)) {
        for (int i = 0; i < f.stopCount; ++i) Filter(chain, &f.stops[i].color);
        return 1;
      }
      // Blends the filter would not follow, and filters that mix the channels: the ramp
      // resampled into stops, each filtered.
      const int16_t steps = f.steps;
      // The fountain's own step count comes back before the failure check, so out has it on both
      // ways out.
      f.steps = FILL_FILTER_RAMP_STEPS;
      MemBlock* ramp = nullptr;
      const int made = ClrFountainRamp(0, &f, FILL_FILTER_RAMP_STEPS, &ramp);
      f.steps = steps;
      if (!made) return 0;
      const auto* colors = static_cast<const ColorRec*>(ramp->data);
      for (int i = 0; i < FILL_FILTER_RAMP_STEPS; ++i) {
        f.stops[i].color = colors[i];
        f.stops[i].position = static_cast<int16_t>(5 * i);
        Filter(chain, &f.stops[i].color);
      }
      // Positions run 0, 5, 10 and so on; the last, 5 * 19 = 95, is moved to 100 so that the stops
      // span the whole ramp.
      f.stops[FILL_FILTER_RAMP_STEPS - 1].position = 100;
      f.blend = FILL_BLEND_STOPS;
      f.stopCount = FILL_FILTER_RAMP_STEPS;
      MemBlockFree(ramp);
      return 1;
    }
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED:
      Filter(chain, &out->pattern.color0);
      Filter(chain, &out->pattern.color1);
      return 1;
    case FILL_DESC_NONE:
    case FILL_DESC_POSTSCRIPT:
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE:
    case FILL_DESC_TEXTURE_WHOLE: return 1;
    default: out->kind = FILL_DESC_NONE; return 1;
  }
}

int PenDescFiltered(const PenDesc* pen, PenDesc* out, ClrFilterChain* chain) {
  *out = *pen;
  Filter(chain, &out->color);
  return 1;
}

int FillDescMapped(const FillDesc* fill, FillDesc* out, const Matrix2D* matrix) {
  FillDescCopy(out, fill);
  TileSpec* tile = nullptr;
  switch (out->kind) {
    case FILL_DESC_PATTERN: tile = &out->pattern.tile; break;
    case FILL_DESC_TEXTURE:
    case FILL_DESC_TEXTURE_OPAQUE:
    case FILL_DESC_TEXTURE_WHOLE: tile = &out->texture.tile; break;
    case FILL_DESC_FOUNTAIN: {
      FountainDesc& f = out->fountain;
      const double radians = f.angle / 1e6 * M_PI / 180.0;
      double dx, dy;
      MapVector(matrix, std::cos(radians), std::sin(radians), &dx, &dy);
      const double length = std::hypot(dx, dy);
      // Scaling the direction to a length of 1000000 keeps its precision through the rounding to
      // integers.
      if (length > 0) f.angle = GeoAngleBetween(0, 0, 1000000, 0, Rounded(dx / length * 1e6), Rounded(dy / length * 1e6));
      double x, y, unitX, unitY;
      MapVector(matrix, f.centerX, f.centerY, &x, &y);
      MapVector(matrix, 100, 100, &unitX, &unitY);
      // The centre is relative, so pure scaling leaves it alone: under a doubling, 20 maps to 40
      // and the unit 100 to 200, and 40 * 100 / 200 is 20 again. A mirror still shows, because
      // fabs drops the unit's sign: 20 becomes -20.
      if (unitX != 0) f.centerX = Rounded(x * 100 / std::fabs(unitX));
      if (unitY != 0) f.centerY = Rounded(y * 100 / std::fabs(unitY));
      return 1;
    }
    default: return 1;
  }
  if (!(tile->flags & TILE_RELATIVE)) {
    double w, h;
    MapVector(matrix, tile->width, tile->height, &w, &h);
    tile->width = Rounded(w);
    tile->height = Rounded(h);
  }
  return 1;
}

int PenDescMapped(const PenDesc* pen, PenDesc* out, const Matrix2D* matrix) {
  *out = *pen;
  if (pen->flags & PEN_NO_OUTLINE) return 1;
  float sx, sy;
  MtxGetScale(matrix, &sx, &sy);
  sx = std::fabs(sx), sy = std::fabs(sy);
  // The width follows the y scale and the stretch takes up the rest: scales of 3 and 2 turn width
  // 10 into 20 and stretch 100 into 150.
  out->width = Rounded(pen->width * double(sy));
  if (sx != sy && sy != 0) out->stretch = static_cast<uint16_t>(pen->stretch * double(sx) / sy);
  out->angle = pen->angle + MtxGetAngle(matrix);
  return 1;
}
