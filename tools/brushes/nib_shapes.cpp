#include "tools/brushes/nib_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/masks/mask_bounds.h"
#include "raster/rect.h"
#include "raster/runs/row_access.h"
#include "raster/transforms/transform.h"

// The grids are evaluated pixel by pixel from tables of the terms that depend on the column or
// the row alone, each term computed by the same operations in the same order as the formula
// names them, so that every pixel is exactly the formula's value (this file is compiled without
// floating-point contraction). Half the rows are computed; the other half are their mirror
// images, the nibs being point-symmetric.

namespace {

constexpr double PI = 3.14159265358979323846;

// Degrees in radians.
double Radians(double degrees) { return degrees * PI / 180; }

uint8_t* Row(ImageHeader* image, int32_t y) { return ImgPixelAddress(image, 0, y); }

// The half-pixel coordinate of column or row i of a grid of side n.
double Half(int i, int n) { return double(2 * i - (n - 1)); }

// Writes the computed row `y` (from the top half) also as row n - 1 - y reversed.
void Mirror(ImageHeader* image, int n, int y) {
  const uint8_t* from = Row(image, y);
  uint8_t* to = Row(image, n - 1 - y);
  for (int j = 0; j < n; ++j) to[n - 1 - j] = from[j];
}

}  // namespace

void NibSoftProfile(int32_t profile[NIB_PROFILE_STEPS], int softness) {
  for (int i = 0; i < NIB_PROFILE_STEPS; ++i) {
    const double p = (1.0 - std::sqrt(i / 255.0)) * 25500.0 / softness;
    profile[i] = p >= 255.0 ? 255 : int32_t(p);
  }
}

int NibRoundGridSide(int size, int antiAlias) { return size + (antiAlias ? 2 : 0); }

int NibSquareGridSide(int size, int antiAlias) {
  int n = (3 * size + 1) / 2;
  if ((n - size) % 2 != 0) --n;
  return n + (antiAlias ? 2 : 0);
}

ImageHeader* NibMaskCreate(int32_t width, int32_t height) {
  return ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
}

ImageHeader* NibBuildRound(int a, int b, int c, int d, int antiAlias, const int32_t* profile) {
  if (a < 1) return nullptr;
  const int n = NibRoundGridSide(a, antiAlias);
  ImageHeader* image = NibMaskCreate(n, n);
  if (!image) return nullptr;
  // The quadratic form whose value is a squared on the rim.
  const double theta = Radians(c + 90);
  const double f = (100 - b) / 100.0;
  const double l = 1 / f;
  const double cs = std::cos(theta), sn = std::sin(theta);
  const double A = l * cs * cs + sn * sn;
  const double C = l * sn * sn + cs * cs;
  const double X = 2 * (1 - l) * sn * cs;
  const double a2 = double(a * a);
  const double rim = double((a + 1) * (a + 1));
  const double ring = 4.0 * a;
  const bool soft = d > 0;
  std::vector<double> ax2(static_cast<size_t>(n)), xX(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const double x = Half(j, n);
    ax2[size_t(j)] = A * x * x;
    xX[size_t(j)] = X * x;
  }
  // Image rows go upwards: the top half has y >= 0.
  for (int r = n - 1; r >= 0; --r) {
    const double y = Half(r, n);
    if (y < 0) break;
    const double cy2 = C * y * y;
    uint8_t* out = Row(image, r);
    for (int j = 0; j < n; ++j) {
      const double T = ax2[size_t(j)] + xX[size_t(j)] * y + cy2;
      const double V = T * 255 / a2;
      double W = V <= 0 ? 255.0 : V >= 255 ? 0.0 : soft ? double(profile[int(V)]) : 255.0;
      if (antiAlias) {
        const double Z = rim - T;
        if (Z >= 0 && Z <= ring) W = Z / ring * (soft ? W : 255.0);
      }
      out[j] = uint8_t(W);
    }
    Mirror(image, n, r);
  }
  return image;
}

ImageHeader* NibBuildSquare(int a, int b, int c, int d, int antiAlias) {
  if (a < 1) return nullptr;
  const int n = NibSquareGridSide(a, antiAlias);
  ImageHeader* image = NibMaskCreate(n, n);
  if (!image) return nullptr;
  const double theta = Radians(c);
  const double sn = std::sin(theta), cs = std::cos(theta);
  const double Lb = a - 1;
  const double Ub = a * (100 - b) / 100.0 - 1;
  const bool soft = d > 0;
  const double k = soft ? 25500.0 / (a * d) : 0.0;
  std::vector<double> xs(static_cast<size_t>(n)), xc(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const double x = Half(j, n);
    xs[size_t(j)] = x * sn;
    xc[size_t(j)] = x * cs;
  }
  for (int r = n - 1; r >= 0; --r) {
    const double y = Half(r, n);
    if (y < 0) break;
    const double yc = y * cs, ys = y * sn;
    uint8_t* out = Row(image, r);
    for (int j = 0; j < n; ++j) {
      const double G = xs[size_t(j)] + yc;
      const double H = xc[size_t(j)] - ys;
      const double L = std::fabs(H) - Lb;
      const double K = std::fabs(G) - Ub;
      double W = soft ? (2 - std::max(L, K)) * k : 255.0;
      if (L >= 2 || K >= 2) W = 0;
      W = W <= 0 ? 0.0 : W >= 255 ? 255.0 : W;
      if (antiAlias && W != 0) {
        if (L > 0 && L < 2) W = W * (2 - L) / 2;
        if (K > 0 && K < 2) W = W * (2 - K) / 2;
      }
      out[j] = uint8_t(W);
    }
    Mirror(image, n, r);
  }
  return image;
}

namespace {

// An 8-bit strip copy of the source's levels.
ImageHeader* CopyLevels(ImageHeader* source) {
  ImageHeader* copy = NibMaskCreate(source->width, source->height);
  if (copy && !ImgReadRectBytes(source, 0, 0, source->width, source->height, copy->rowBytes,
                                Row(copy, 0))) {
    ImgFree(copy);
    return nullptr;
  }
  return copy;
}

// The image stretched to w x h through the context.
ImageHeader* Scale(DrawContext* ctx, ImageHeader* image, int32_t w, int32_t h) {
  ImageHeader* scaled = NibMaskCreate(w, h);
  if (scaled && !ImgComposite(ctx, scaled, 0, 0, w, h, nullptr, image, 0, 0, image->width,
                              image->height, nullptr, 0)) {
    ImgFree(scaled);
    return nullptr;
  }
  return scaled;
}

// The image shortened in y by the flatness, turned by the angle about its centre and centred
// in a square of side n.
ImageHeader* Turn(DrawContext* ctx, ImageHeader* image, int b, int c, int n) {
  ImageHeader* turned = NibMaskCreate(n, n);
  if (!turned) return nullptr;
  const double g = std::max(1.0, n * (100 - b) / 100.0) / n;
  const double cs = std::cos(Radians(c)), sn = std::sin(Radians(c));
  const double cx = image->width / 2.0, cy = image->height / 2.0, half = n / 2.0;
  const double m0 = cs, m1 = -g * sn, m3 = sn, m4 = g * cs;
  if (!ImgTransform(ctx, image, turned, nullptr, m0, m1, half - m0 * cx - m1 * cy, m3, m4,
                    half - m3 * cx - m4 * cy)) {
    ImgFree(turned);
    return nullptr;
  }
  return turned;
}

}  // namespace

ImageHeader* NibBuildImage(DrawContext* ctx, ImageHeader* source, int a, int b, int c,
                           int* builtSize) {
  if (!source || a < 1 || source->width < 1 || source->height < 1) return nullptr;
  ImageHeader* image = CopyLevels(source);
  if (!image) return nullptr;
  const int32_t side = std::max(image->width, image->height);
  if (a != side) {
    const double r = double(a) / side;
    const int32_t w = std::max<int32_t>(1, int32_t(image->width * r));
    const int32_t h = std::max<int32_t>(1, int32_t(image->height * r));
    ImageHeader* scaled = Scale(ctx, image, w, h);
    ImgFree(image);
    if (!(image = scaled)) return nullptr;
  }
  *builtSize = std::max(image->width, image->height);
  if (b == 0 && c == 0) return image;
  const int n = int(std::sqrt(double(image->width) * image->width +
                              double(image->height) * image->height)) + 1;
  ImageHeader* turned = Turn(ctx, image, b, c, n);
  ImgFree(image);
  if (turned) *builtSize = n;
  return turned;
}

ImageHeader* NibTrim(ImageHeader* image) {
  RectL box;
  if (!ImgMaskBounds(&box, image)) RectOfImage(&box, image);
  const int32_t w = RectWidth(box), h = RectHeight(box);
  ImageHeader* trimmed = NibMaskCreate(w, h);
  if (trimmed && !ImgReadRectBytes(image, box.x0, box.bottom, w, h, trimmed->rowBytes,
                                   Row(trimmed, 0))) {
    ImgFree(trimmed);
    return nullptr;
  }
  return trimmed;
}
