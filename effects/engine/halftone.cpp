#include "effects/engine/halftone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "effects/engine/fx_helpers.h"

namespace {

// Parameter words.
enum { RADIUS = 1, ANGLE = 2 };

// The cell's work area.
constexpr int CELL_SUMS = 0;

constexpr double PI = 3.14159265358979323846;
// Screen positions: a pixel is 8 eighths, an eighth 65536 units.
constexpr int64_t UNITS_PER_PIXEL = 8 * 65536;

int32_t Side(const EffectDesc* desc) { return 2 * std::clamp(desc->param[RADIUS], 2, 10) + 1; }

// The area a dot of radius rho covers in a cell of half-side h, both in pixels.
double Covered(double rho, double h) {
  if (rho <= h) return PI * rho * rho;
  if (rho >= h * std::sqrt(2.0)) return 4 * h * h;
  const double segment = rho * rho * std::acos(h / rho) - h * std::sqrt(rho * rho - h * h);
  return PI * rho * rho - 4 * segment;
}

// For each ink 0..255 the square of the radius, in units, of the dot that covers ink / 255 of
// a cell `side` pixels wide: no dot for 0, the whole cell for 255.
void DotTable(int32_t side, int64_t* out) {
  const double h = side / 2.0;
  out[0] = 0;
  out[255] = std::numeric_limits<int64_t>::max();
  for (int32_t ink = 1; ink < 255; ++ink) {
    const double share = ink / 255.0 * side * side;
    double lo = 0, hi = h * std::sqrt(2.0);
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      (Covered(mid, h) < share ? lo : hi) = mid;
    }
    const double r = hi * UNITS_PER_PIXEL;
    out[ink] = static_cast<int64_t>(r * r);
  }
}

inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A channel's screen: grid coordinates u and v along the axes turned by its angle, of points
// given in eighths of a pixel from the area's bottom-left corner.
struct Screen {
  int64_t c, s;  // cosine and sine, in 1/65536
  int64_t cell;  // the cell's side in units

  Screen(int32_t degrees, int32_t side)
      : c(std::llround(std::cos(degrees * PI / 180) * 65536)),
        s(std::llround(std::sin(degrees * PI / 180) * 65536)),
        cell(side * UNITS_PER_PIXEL) {}
  int64_t U(int64_t px, int64_t py) const { return px * c + py * s; }
  int64_t V(int64_t px, int64_t py) const { return py * c - px * s; }
};

// Where a point lies on the screen: its cell and its place in it, 0..cell - 1 on each axis.
struct Place {
  int64_t iu, iv;
  int64_t lu, lv;
};

Place PlaceOf(const Screen& screen, int64_t px, int64_t py) {
  const int64_t u = screen.U(px, py), v = screen.V(px, py);
  Place p;
  p.iu = FloorDiv(u, screen.cell);
  p.iv = FloorDiv(v, screen.cell);
  p.lu = u - p.iu * screen.cell;
  p.lv = v - p.iv * screen.cell;
  return p;
}

// One pixel to the right: u grows by under a cell, v falls by under a cell.
inline void StepRight(const Screen& screen, Place* p) {
  p->lu += 8 * screen.c;
  if (p->lu >= screen.cell) {
    p->lu -= screen.cell;
    ++p->iu;
  }
  p->lv -= 8 * screen.s;
  if (p->lv < 0) {
    p->lv += screen.cell;
    --p->iv;
  }
}

// The cells that meet a rect (in eighths from the origin).
struct CellRange {
  int64_t iu0, iv0;
  int64_t across, down;
  int64_t Count() const { return across * down; }
  // The index of a cell, or -1 outside the range.
  int64_t IndexOf(int64_t iu, int64_t iv) const {
    const int64_t a = iu - iu0, d = iv - iv0;
    return a < 0 || a >= across || d < 0 || d >= down ? -1 : d * across + a;
  }
};

CellRange RangeOf(const Screen& screen, int64_t px0, int64_t py0, int64_t px1, int64_t py1) {
  const int64_t us[4] = {screen.U(px0, py0), screen.U(px1, py0), screen.U(px0, py1),
                         screen.U(px1, py1)};
  const int64_t vs[4] = {screen.V(px0, py0), screen.V(px1, py0), screen.V(px0, py1),
                         screen.V(px1, py1)};
  const int64_t iu0 = FloorDiv(*std::min_element(us, us + 4), screen.cell);
  const int64_t iu1 = FloorDiv(*std::max_element(us, us + 4), screen.cell);
  const int64_t iv0 = FloorDiv(*std::min_element(vs, vs + 4), screen.cell);
  const int64_t iv1 = FloorDiv(*std::max_element(vs, vs + 4), screen.cell);
  return {iu0, iv0, iu1 - iu0 + 1, iv1 - iv0 + 1};
}

struct Band {
  int32_t x, y, width, height;
  int32_t ox, oy;  // the area's bottom-left corner
};

CellRange BandCells(const Screen& screen, const Band& b) {
  return RangeOf(screen, 8 * int64_t{b.x - b.ox}, 8 * int64_t{b.y - b.oy},
                 8 * int64_t{b.x + b.width - b.ox}, 8 * int64_t{b.y + b.height - b.oy});
}

// Every cell's ink from the source pixels in `rect` whose centres lie in it; `sums` holds two
// words a cell, the first of which becomes the ink.
void CellInks(const Screen& screen, const CellRange& range, const Band& b, const RectL& rect,
              const uint8_t* src, int32_t srcStride, int32_t bpp, int32_t channel,
              int32_t* sums) {
  std::memset(sums, 0, size_t(range.Count()) * 2 * sizeof(int32_t));
  for (int32_t sy = rect.bottom; sy <= rect.top; ++sy) {
    Place p = PlaceOf(screen, 8 * int64_t{rect.x0 - b.ox} + 4, 8 * int64_t{sy - b.oy} + 4);
    const uint8_t* in = src + int64_t{sy} * srcStride + int64_t{rect.x0} * bpp + channel;
    for (int32_t sx = rect.x0; sx <= rect.x1; ++sx, in += bpp, StepRight(screen, &p)) {
      const int64_t i = range.IndexOf(p.iu, p.iv);
      if (i < 0) continue;
      sums[2 * i] += *in;
      ++sums[2 * i + 1];
    }
  }
  for (int64_t i = 0; i < range.Count(); ++i) {
    const int32_t count = sums[2 * i + 1];
    sums[2 * i] = count ? 255 - sums[2 * i] / count : 0;
  }
}

// The channel's byte of every pixel of the band, lowered by its samples under the dots.
void RenderChannel(const Screen& screen, const CellRange& range, const Band& b,
                   const int32_t* inks, const int64_t* dots, uint8_t* dst, int32_t dstStride,
                   int32_t bpp, int32_t channel) {
  // The 4 x 4 samples at -3, -1, 1 and 3 eighths from the pixel's centre on each axis.
  int64_t du[16], dv[16];
  for (int k = 0; k < 16; ++k) {
    const int64_t ex = 2 * (k % 4) - 3, ey = 2 * (k / 4) - 3;
    du[k] = screen.U(ex, ey);
    dv[k] = screen.V(ex, ey);
  }
  const int64_t half = screen.cell / 2;
  for (int32_t j = 0; j < b.height; ++j) {
    Place p = PlaceOf(screen, 8 * int64_t{b.x - b.ox} + 4, 8 * int64_t{b.y + j - b.oy} + 4);
    uint8_t* out = dst + int64_t{j} * dstStride + channel;
    for (int32_t i = 0; i < b.width; ++i, out += bpp, StepRight(screen, &p)) {
      int32_t covered = 0;
      for (int k = 0; k < 16; ++k) {
        int64_t su = p.lu + du[k], sv = p.lv + dv[k], iu = p.iu, iv = p.iv;
        if (su < 0) su += screen.cell, --iu;
        else if (su >= screen.cell) su -= screen.cell, ++iu;
        if (sv < 0) sv += screen.cell, --iv;
        else if (sv >= screen.cell) sv -= screen.cell, ++iv;
        const int64_t at = range.IndexOf(iu, iv);
        if (at < 0) continue;
        const int64_t eu = su - half, ev = sv - half;
        covered += eu * eu + ev * ev < dots[inks[2 * at]];
      }
      *out = uint8_t(255 - 255 * covered / 16);
    }
  }
}

int32_t AngleOf(const EffectDesc* desc, int32_t channel) {
  return std::clamp(desc->param[ANGLE + channel], 0, 359) % 90;
}

}  // namespace

EffectDesc* FxCreateHalftone(int32_t type, int32_t radius, int32_t angle1, int32_t angle2,
                             int32_t angle3) {
  EffectDesc* desc = FxCreate(FX_ID_HALFTONE, type);
  if (!desc) return nullptr;
  desc->param[RADIUS] = radius;
  desc->param[ANGLE] = angle1;
  desc->param[ANGLE + 1] = angle2;
  desc->param[ANGLE + 2] = angle3;
  auto* dots = static_cast<int64_t*>(FxAlloc(256 * sizeof(int64_t)));
  if (!dots) {
    FxFree(desc);
    return nullptr;
  }
  DotTable(Side(desc), dots);
  desc->workBuffer = dots;
  desc->rowKernel = FxHalftoneRows;
  desc->mapping = FxHalftoneSourceRect;
  return desc;
}

void FxHalftoneSourceRect(const EffectDesc* desc, const RectL* band, const RectL* area,
                          RectL* out) {
  const int32_t margin = 2 * Side(desc);
  FxGrowWithin(band, area, margin, margin, out);
}

int FxHalftoneRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                   const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const int32_t bpp = desc->bytesPerPixel;
  const int32_t channels = std::clamp(bpp, 0, 3);
  const int32_t side = Side(desc);
  const Band band = {x, y, width, height, bounds->x0, bounds->bottom};
  const RectL box = RectOfBox(x, y, width, height);
  RectL rect;
  FxHalftoneSourceRect(desc, &box, bounds, &rect);
  const bool anySource = !RectIsEmpty(&rect);
  // The cells' sums for the channel that meets the most.
  int64_t most = 1;
  for (int32_t c = 0; c < channels; ++c)
    most = std::max(most, BandCells(Screen(AngleOf(desc, c), side), band).Count());
  auto* sums = static_cast<int32_t*>(FxScratch(desc, CELL_SUMS, most * 2 * sizeof(int32_t)));
  if (!sums) return FX_NO_MEMORY;

  for (int32_t j = 0; j < height; ++j)
    std::memset(dst + int64_t{j} * dstStride, 255, size_t(width) * bpp);
  const auto* dots = static_cast<const int64_t*>(desc->workBuffer);
  for (int32_t c = 0; c < channels; ++c) {
    const Screen screen(AngleOf(desc, c), side);
    const CellRange range = BandCells(screen, band);
    if (anySource) {
      CellInks(screen, range, band, rect, src, srcStride, bpp, c, sums);
      RenderChannel(screen, range, band, sums, dots, dst, dstStride, bpp, c);
    }
    if (progress && progress->callback) {
      const uint32_t done = uint32_t(int64_t{height} * (c + 1) / channels);
      if (!progress->callback(done, done, uint32_t(height), progress->userData))
        return FX_CANCELLED;
    }
  }
  return FX_DONE;
}
