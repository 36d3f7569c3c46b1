#include "effects/engine/page_curl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "raster/image.h"

namespace {

// Parameter words; the two colours are held in the work buffer.
enum { ORIENTATION = 0, WIDTH = 1, HEIGHT = 2, CORNER = 3, OPAQUE = 5 };

// The geometry's constants: the free edge at 0.6 of the diagonal's angle (C1) and the point T
// likewise (C2); the second line's angle (C3, C4), fitted so that the roll's radius is about a
// tenth of the region's shorter side for shapes from 1:3 to 3:1; the flat lines end two radii
// below the corner line (C5); W mirrors V about the roll's centre (C6); edge pixels mix over
// one pixel (C7, C13); the full scales of the shading index and of coverage (C9, C10).
constexpr double C1 = 0.6, C2 = 0.6, C3 = -0.19, C4 = 0.29, C5 = -2, C6 = 2, C7 = 1, C8 = 0;
constexpr double C9 = 512, C10 = 255, C11 = 0, C12 = 1, C13 = 1;

std::array<uint8_t, 513> ShadeTable() {
  std::array<uint8_t, 513> t{};
  for (int i = 0; i <= 512; ++i)
    t[size_t(i)] = uint8_t(std::lround(128 - 48 * std::cos(std::numbers::pi * i / 512)));
  return t;
}

struct Geometry {
  int32_t A, B;
  double s, theta, phi, tanPhi, xc, yc, R2, L1, L2, L3;
  int32_t sInt;
};

Geometry GeometryOf(int32_t A, int32_t B) {
  Geometry g;
  g.A = A;
  g.B = B;
  g.s = double(A) / B;
  g.theta = std::atan(g.s);
  g.phi = g.theta * C1;
  g.tanPhi = std::tan(g.phi);
  const double T = B * std::tan(g.theta * C2);
  const double psi = g.theta * C3 + C4;
  const double tanPsi = std::tan(psi);
  g.xc = -(B - A * tanPsi) / (tanPsi - B / T);
  g.yc = B - (B / T) * g.xc;
  g.R2 = (g.yc - 1) * (g.yc - 1);
  g.L1 = B + g.yc * C5;
  g.L2 = B - g.yc * (std::cos(psi * C6) + C7);
  g.L3 = B - g.yc * (C7 - std::sin(g.phi));
  g.sInt = std::max(1, int32_t(g.s));
  return g;
}

// One line's positions: the fold P (Q whole), the free edge U, the roll's near side V and far
// side W, and the shading slope G.
struct Line {
  double P, U, V, W, G, d;
  int32_t Q, Ui, Vi, Wi;
};

Line LineOf(const Geometry& g, int32_t j) {
  Line l;
  l.P = j * g.s;
  l.Q = int32_t(l.P);
  l.U = std::min(j * g.tanPhi + C8, l.P);
  l.d = g.B - j - g.yc;
  l.V = l.d > g.yc ? g.xc : g.xc - std::sqrt(g.yc * g.yc - l.d * l.d);
  l.U = std::min(l.U, l.V);
  l.W = g.L1 > j ? l.U : g.xc * C6 - l.V;
  l.Ui = int32_t(l.U);
  l.Vi = int32_t(l.V);
  l.Wi = int32_t(l.W);
  // A flap of no width has no slope.
  l.G = j == 0 || l.P <= l.U ? 0 : C9 / (l.P - l.U);
  return l;
}

// See-through back: the back value v over the pixel's component x.
int32_t SeeThrough(int32_t v, int32_t x) {
  return v <= 128 ? (v + ((v * x) >> 7)) >> 1 : (3 * v - 258 + ((x * (255 - v)) >> 7)) >> 1;
}
int32_t SeeThroughL(int32_t v, int32_t L) {
  return v <= 128 ? (v * L / 256 + 3 * v / 2) / 3 : (L * (255 - v) / 256 + 3 * (3 * v / 2) - 387) / 3;
}

// The painted back of one pixel into `out` (the pixel left).
void BackOf(int32_t type, int32_t bpp, const uint8_t* p, int32_t sh, const uint8_t* c,
            int32_t opaque, uint8_t* out) {
  if (type == IMG_LAB24) {
    const int32_t v = std::clamp(c[0] + (sh - 128) / 2, 0, 255);
    out[0] = uint8_t(opaque ? v : SeeThroughL(v, p[0]));
    for (int32_t k = 1; k < 3; ++k)
      out[k] = uint8_t(opaque ? c[k] : (v * c[k] + p[k] * (255 - v)) >> 8);
    return;
  }
  for (int32_t k = 0; k < bpp; ++k) {
    const int32_t v = std::clamp(c[k] + sh - 128, 0, 255);
    out[k] = uint8_t(opaque ? v : SeeThrough(v, p[k]));
  }
}

int32_t Darkened(int32_t x, int32_t n) { return (x * (3 * n + 512)) >> 11; }

struct Band {
  uint8_t* dst;
  int32_t dstStride;
  uint8_t* mask;
  int32_t maskStride;
  int32_t bpp;
  // Pixel (i, j) of the region lies at x0 + i * ix + j * jx, y0 + i * iy + j * jy.
  int32_t x0, y0, ix, iy, jx, jy;
  int32_t bx, by;  // the band's first pixel
  uint8_t* At(int32_t i, int32_t j) const {
    const int32_t x = x0 + i * ix + j * jx, y = y0 + i * iy + j * jy;
    return dst + int64_t{y - by} * dstStride + int64_t{x - bx} * bpp;
  }
  uint8_t* MaskAt(int32_t i, int32_t j) const {
    const int32_t x = x0 + i * ix + j * jx, y = y0 + i * iy + j * jy;
    return mask + int64_t{y - by} * maskStride + (x - bx);
  }
};

}  // namespace

const uint8_t* FxCurlShadeTable() {
  static const std::array<uint8_t, 513> table = ShadeTable();
  return table.data();
}

void FxCurlShadeCopy(uint8_t* work) { std::memcpy(work, FxCurlShadeTable(), 513); }

void FxBoxSmoothBytes(uint8_t* out, int32_t b, int32_t count, const uint8_t* in) {
  const int32_t half = b / 2;
  const auto at = [&](int32_t k) { return int32_t(in[std::clamp(k, 0, count - 1)]); };
  int32_t sum = 0;
  for (int32_t k = -half; k < -half + b; ++k) sum += at(k);
  for (int32_t i = 0; i < count; ++i) {
    out[i] = uint8_t(sum / b);
    sum += at(i - half + b) - at(i - half);
  }
}

void FxCurlShadeSmooth(uint8_t* work, int32_t span, int32_t* r) {
  if (span <= 0) span = 1;
  if (span >= *r) return;
  const int32_t b = std::max({769 / *r, 513 / span, 2});
  FxBoxSmoothBytes(work, b, 513, FxCurlShadeTable());
  *r = 513 / b;
}

void FxCurlPaintBack(int32_t type, int32_t bpp, uint8_t* p, int32_t sh, const uint8_t* c,
                     int32_t opaque) {
  uint8_t l[4];
  BackOf(type, bpp, p, sh, c, opaque, l);
  std::memcpy(p, l, size_t(bpp));
}

void FxCurlBlendEdge(int32_t type, int32_t bpp, uint8_t* p, int32_t alpha, int32_t sh,
                     const uint8_t* g, const uint8_t* c, int32_t opaque) {
  uint8_t l[4];
  BackOf(type, bpp, p, sh, c, opaque, l);
  for (int32_t k = 0; k < bpp; ++k)
    p[k] = uint8_t((alpha * l[k] + (256 - alpha) * (g ? g[k] : p[k])) >> 8);
}

void FxCurlBlendRim(int32_t type, int32_t bpp, uint8_t* p, int32_t alpha, int32_t sh, int32_t n,
                    const uint8_t* g, const uint8_t* c) {
  uint8_t h[4];
  if (g) {
    std::memcpy(h, g, size_t(bpp));
  } else {
    BackOf(type, bpp, p, sh, c, 0, h);
    if (type == IMG_LAB24) h[1] = c[1], h[2] = c[2];
  }
  for (int32_t k = 0; k < bpp; ++k) {
    const int32_t f = type == IMG_LAB24 && k ? p[k] : Darkened(p[k], n);
    p[k] = uint8_t((alpha * f + (256 - alpha) * h[k]) >> 8);
  }
}

void FxCurlDarken(int32_t type, int32_t bpp, uint8_t* p, int32_t n) {
  for (int32_t k = 0; k < (type == IMG_LAB24 ? 1 : bpp); ++k) p[k] = uint8_t(Darkened(p[k], n));
}

EffectDesc* FxCreatePageCurl(int32_t type, int32_t orientation, int32_t widthPercent,
                             int32_t heightPercent, int32_t corner, int32_t opaque,
                             const ColorRec& back, const ColorRec& background, int32_t) {
  EffectDesc* desc = FxCreate(0, type);
  if (!desc) return nullptr;
  auto* colours = static_cast<ColorRec*>(FxAlloc(2 * sizeof(ColorRec)));
  if (!colours) {
    FxFree(desc);
    return nullptr;
  }
  colours[0] = back;
  colours[1] = background;
  colours[0].name = colours[1].name = nullptr;
  desc->workBuffer = colours;
  desc->param[ORIENTATION] = orientation ? 1 : 0;
  desc->param[WIDTH] = std::clamp(widthPercent, 1, 100);
  desc->param[HEIGHT] = std::clamp(heightPercent, 1, 100);
  desc->param[CORNER] = std::clamp(corner, 0, 3);
  desc->param[OPAQUE] = opaque ? 1 : 0;
  desc->rowKernel = FxPageCurlBand;
  desc->maskedKernel = FxPageCurlKernel;
  desc->fillsBlocks = 1;
  desc->mapping = FxMappingSame;
  return desc;
}

int FxPageCurlBand(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                   int32_t srcHeight, const RectL* bounds, FxProgress* progress,
                   EffectDesc* desc) {
  const RectL whole = {0, srcHeight - 1, srcWidth - 1, 0};
  return FxPageCurlKernel(dst, dstStride, x, y, width, height, src, srcStride, &whole, nullptr, 0,
                          nullptr, 0, bounds, progress, desc);
}

int FxPageCurlKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                     int32_t height, const uint8_t* src, int32_t srcStride, const RectL*,
                     uint8_t* dstMask, int32_t dstMaskStride, const uint8_t* srcMask,
                     int32_t srcMaskStride, const RectL* bounds, FxProgress* progress,
                     EffectDesc* desc) {
  const int32_t type = desc->type, bpp = desc->bytesPerPixel;
  const bool masks = dstMask && srcMask;
  // 1. The band as the source.
  for (int32_t r = 0; r < height; ++r) {
    std::memcpy(dst + int64_t{r} * dstStride,
                src + int64_t{y + r} * srcStride + int64_t{x} * bpp, size_t(width) * bpp);
    if (masks)
      std::memcpy(dstMask + int64_t{r} * dstMaskStride, srcMask + int64_t{y + r} * srcMaskStride + x,
                  size_t(width));
  }
  // 2. The colours as pixels; the curl works on inverted CMYK.
  const auto* colours = static_cast<const ColorRec*>(desc->workBuffer);
  uint8_t back[4] = {}, ground1[4] = {}, ground2[4] = {};
  const int32_t form = FxColorForm(type);
  FxColorToPixel(colours[0], back, bpp, form);
  FxColorToPixel(colours[1], ground1, bpp, form);
  FxColorToPixel(colours[1], ground2, bpp, form);
  const bool cmyk = type == IMG_CMYK32;
  if (cmyk)
    for (int32_t k = 0; k < 4; ++k) back[k] = uint8_t(255 - back[k]), ground1[k] = uint8_t(255 - ground1[k]);
  // 3. The corner region.
  const RectL& a = *bounds;
  const int32_t cw = (a.x1 + 1 - a.x0) * desc->param[WIDTH] / 100;
  const int32_t ch = (a.top + 1 - a.bottom) * desc->param[HEIGHT] / 100;
  if (cw <= 0 || ch <= 0) return FX_DONE;
  const int32_t corner = desc->param[CORNER];
  const bool right = corner == 0 || corner == 2, top = corner == 0 || corner == 1;
  const RectL region = {right ? a.x1 - cw + 1 : a.x0, top ? a.top : a.bottom + ch - 1,
                        right ? a.x1 : a.x0 + cw - 1, top ? a.top - ch + 1 : a.bottom};
  // 4. Its part in the band.
  const RectL bandRect = {x, y + height - 1, x + width - 1, y};
  RectL part;
  if (!RectIntersect(&part, &region, &bandRect)) return FX_DONE;
  // 5. Lines along rows (orientation 0) or columns, i from the corner's edge inward, j from
  // the region's inner side toward the corner.
  const bool rows = desc->param[ORIENTATION] == 0;
  Band band = {dst, dstStride, dstMask, dstMaskStride, bpp, 0, 0, 0, 0, 0, 0, x, y};
  const int32_t edgeX = right ? region.x1 : region.x0, innerX = right ? region.x0 : region.x1;
  const int32_t edgeY = top ? region.top : region.bottom, innerY = top ? region.bottom : region.top;
  const int32_t stepX = right ? -1 : 1, stepY = top ? -1 : 1;  // inward
  int32_t A, B, iMin, iMax, jMin, jMax;
  if (rows) {
    A = cw;
    B = ch;
    band.x0 = edgeX, band.ix = stepX, band.y0 = innerY, band.jy = -stepY;
  } else {
    A = ch;
    B = cw;
    band.y0 = edgeY, band.iy = stepY, band.x0 = innerX, band.jx = -stepX;
  }
  {
    // The band part's i and j ranges.
    const int32_t i1 = rows ? (part.x0 - edgeX) * stepX : (part.bottom - edgeY) * stepY;
    const int32_t i2 = rows ? (part.x1 - edgeX) * stepX : (part.top - edgeY) * stepY;
    const int32_t j1 = rows ? (part.bottom - innerY) * -stepY : (part.x0 - innerX) * -stepX;
    const int32_t j2 = rows ? (part.top - innerY) * -stepY : (part.x1 - innerX) * -stepX;
    iMin = std::min(i1, i2), iMax = std::max(i1, i2), jMin = std::min(j1, j2), jMax = std::max(j1, j2);
  }
  // 6. The geometry, and the shading as it stands on the band's first line: the resolution
  // follows every line from the corner's, whatever band holds them.
  const Geometry g = GeometryOf(A, B);
  uint8_t shade[513];
  FxCurlShadeCopy(shade);
  int32_t resolution = 513;
  for (int32_t j = B - 1; j > jMax; --j) {
    const Line l = LineOf(g, j);
    FxCurlShadeSmooth(shade, l.Q - l.Ui, &resolution);
  }
  const int32_t opaque = desc->param[OPAQUE];
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(jMax - jMin + 1));
  for (int32_t j = jMax; j >= jMin; --j) {
    const Line l = LineOf(g, j);
    FxCurlShadeSmooth(shade, l.Q - l.Ui, &resolution);
    if (l.Q >= iMin) {
      const auto index = [&](int32_t i) {
        // Clamped as a double: a flap a hair wide has a very steep slope.
        return int32_t(std::clamp(l.G * i - l.G * l.U, 0.0, 512.0));
      };
      const auto pixel = [&](int32_t i) { return band.At(i, j); };
      const int32_t start = std::min(l.Q, iMax);
      // CMYK: the pixels the zones change, inverted before and after.
      const int32_t invertLow = std::max(g.L3 > j ? l.Ui : l.Vi + 1, iMin);
      const auto invert = [&] {
        for (int32_t i = start; i >= invertLow; --i)
          for (int32_t c = 0; c < 4; ++c) pixel(i)[c] = uint8_t(255 - pixel(i)[c]);
      };
      if (cmyk) invert();
      int32_t i = start;
      // The edge pixel at Ui: coverage of the back, scaled by the span when it is narrow.
      const auto edge = [&](double span, bool keep) {
        if (i != l.Ui || i < iMin) return;
        int32_t coverage = int32_t(C10 - C10 * (l.U - i));
        if (span < C7) coverage = keep ? int32_t((span + C11) * coverage * C12) & 0xFF : 0;
        if (masks) {
          FxCurlPaintBack(type, bpp, pixel(i), shade[0], back, opaque);
          uint8_t* m = band.MaskAt(i, j);
          *m = uint8_t(*m * coverage / 255);
        } else {
          FxCurlBlendEdge(type, bpp, pixel(i), coverage, shade[0], ground1, back, opaque);
        }
        --i;
      };
      // The roll between Vi and the cursor.
      const auto roll = [&](bool clampAlpha, bool overGround) {
        for (; i > l.Vi && i >= iMin; --i) {
          const double Z = (j - g.B + g.yc) * (j - g.B + g.yc) + (i - g.xc) * (i - g.xc);
          const int32_t n = index(i);
          if (Z <= g.R2) {
            FxCurlDarken(type, bpp, pixel(i), n);
            continue;
          }
          int32_t alpha = int32_t((g.yc - std::sqrt(Z)) * C10);
          if (clampAlpha) alpha = std::max(0, alpha);
          if (!overGround) {
            FxCurlBlendRim(type, bpp, pixel(i), alpha, shade[n], n, nullptr, back);
          } else if (masks) {
            FxCurlDarken(type, bpp, pixel(i), n);
            uint8_t* m = band.MaskAt(i, j);
            *m = uint8_t(alpha * *m / 255);
          } else {
            FxCurlBlendRim(type, bpp, pixel(i), alpha, shade[n], n, ground1, back);
          }
        }
      };
      // 7. Near the fold: its anti-aliased edge, then the back down to W.
      if (g.L2 > j) {
        const int32_t endA = std::max(l.Q - std::max(1, std::min(l.Q - l.Wi, g.sInt)) + 1, iMin);
        for (; i >= endA; --i) {
          int32_t alpha = int32_t((l.P - i) / g.sInt * C10);
          if (l.P - l.W < 1) {
            if (j == 0)
              alpha = int32_t((g.theta - g.phi) / std::atan(C7 / C13) * C10) & 0xFF;
            else
              alpha = l.P - l.W <= 0 ? 0 : int32_t((l.P - l.W + C11) * alpha * C12) & 0xFF;
          }
          FxCurlBlendEdge(type, bpp, pixel(i), alpha, shade[index(i)], nullptr, back, opaque);
        }
        for (const int32_t endB = std::max(l.Wi + 1, iMin); i >= endB; --i)
          FxCurlPaintBack(type, bpp, pixel(i), shade[index(i)], back, opaque);
      }
      // 8. The free edge on flat lines, or the roll.
      if (g.L1 > j) {
        edge(l.P - l.U, l.P - l.W > C13);
      } else if (g.L2 > j) {
        roll(false, false);
      } else {
        if (g.yc - 1 >= l.d) {
          const int32_t inner = int32_t(g.xc - std::sqrt(g.R2 - l.d * l.d));
          for (; i > inner && i >= iMin; --i) FxCurlDarken(type, bpp, pixel(i), index(i));
        }
        roll(true, g.L3 <= j);
      }
      // 9. Below the roll the back again, down to the free edge.
      if (g.L1 <= j && j < g.L3) {
        for (; i > l.Ui && i >= iMin; --i)
          FxCurlPaintBack(type, bpp, pixel(i), shade[index(i)], back, opaque);
        edge(l.V - l.U, true);
      }
      if (cmyk) invert();
      // 10. The ground the lifted corner uncovers.
      for (; i >= iMin; --i) {
        std::memcpy(pixel(i), ground2, size_t(bpp));
        if (masks) *band.MaskAt(i, j) = 0;
      }
    }
    if (!FxKernelAt(&k, uint32_t(jMax - j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}
