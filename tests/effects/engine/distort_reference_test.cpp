// The masked-area distortions against references written here from their formulas, over plain
// arrays: every pixel type an effect takes, tiles of 64 and 256 pixels, with and without masks
// (a source mask short of the area too), at 1, 3 and 8 threads; and the twirl and the ripple of
// a large image under a small tile cache.
#include <array>
#include <cmath>
#include <cstdlib>

#include "distort_util.h"
#include "effects/engine/curve_wave.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/ripple.h"
#include "effects/engine/scatter_drip.h"
#include "effects/engine/spherize_offset.h"
#include "effects/engine/twirl.h"
#include "effects/engine/vignette.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// A reference: the destination (holding its old bytes) after the effect of the source's area,
// written at the area moved by (ox, oy).
struct Frame {
  // The source is read only, while d starts as a copy of the old destination. Pixels a reference
  // leaves alone therefore keep their old bytes and are compared too.
  const Plain& s;
  Plain& d;
  // Both corners belong to the area, so its width is x1 - x0 + 1. Rows count upwards, with bottom
  // as the smallest y.
  RectL a;
  int32_t ox, oy;
  // Mask rules apply only when both images carry a mask; with just one, the pixel goes through the
  // unmasked path.
  bool masked() const { return s.masked() && d.masked(); }
  bool inArea(int32_t x, int32_t y) const {
    return x >= a.x0 && x <= a.x1 && y >= a.bottom && y <= a.top;
  }
  uint8_t* out(int32_t x, int32_t y) { return d.at(x + ox, y + oy); }
  uint8_t& outMask(int32_t x, int32_t y) { return d.m(x + ox, y + oy); }
  void copy(int32_t x, int32_t y, int32_t sx, int32_t sy) {
    std::memcpy(out(x, y), s.at(sx, sy), size_t(s.bpp));
  }
  // Rule zero or skip masked, held to the area unmasked.
  void nearest(int32_t x, int32_t y, int32_t sx, int32_t sy, bool zero) {
    // Masked, a source position outside the area or under a zero mask byte gives no pixel: with
    // zero set the target and its mask byte are cleared, otherwise both keep their old bytes.
    // Unmasked, the position is clamped to the area, so every target gets a pixel.
    if (masked()) {
      if (!inArea(sx, sy) || !s.m(sx, sy)) {
        if (zero) {
          std::memset(out(x, y), 0, size_t(s.bpp));
          outMask(x, y) = 0;
        }
        return;
      }
      copy(x, y, sx, sy);
      outMask(x, y) = s.m(sx, sy);
      return;
    }
    copy(x, y, std::clamp(sx, a.x0, a.x1), std::clamp(sy, a.bottom, a.top));
  }
  // The pixel and, masked, its mask byte whatever it is.
  void both(int32_t x, int32_t y, int32_t sx, int32_t sy) {
    // There is no area check here, so the caller must pass a position already brought inside, as
    // Edge does. Unlike nearest, a zero mask byte is copied along with its pixel.
    copy(x, y, sx, sy);
    if (masked()) outMask(x, y) = s.m(sx, sy);
  }
  // Bilinear blend in integer thousandths: fx and fy weigh the right and upper neighbours, and the
  // weights total 1000 * 1000, hence the division by 1000000, which truncates. With fy 0, fx 500,
  // p 10 and r 20 the result is 15.
  void sample(int32_t x, int32_t y, int32_t xi, int32_t yi, int64_t fx, int64_t fy) {
    const uint8_t* p = s.at(xi, yi);
    // Neighbours are limited by the image, not by the area. In the last column the right neighbour
    // falls back to the pixel itself, in the last row the upper one does, and the diagonal one
    // takes whichever neighbour still exists.
    const uint8_t* r = xi >= s.w - 1 ? p : s.at(xi + 1, yi);
    const uint8_t* u = yi >= s.h - 1 ? p : s.at(xi, yi + 1);
    const uint8_t* ur = yi >= s.h - 1 ? r : xi >= s.w - 1 ? u : s.at(xi + 1, yi + 1);
    for (int32_t c = 0; c < s.bpp; ++c) {
      const int64_t v =
          ((p[c] * (1000 - fy) + u[c] * fy) * (1000 - fx) + (r[c] * (1000 - fy) + ur[c] * fy) * fx) /
          1000000;
      out(x, y)[c] = uint8_t(std::clamp<int64_t>(v, 0, 255));
    }
  }
  template <class F>
  void each(F f) {
    for (int32_t y = a.bottom; y <= a.top; ++y)
      for (int32_t x = a.x0; x <= a.x1; ++x) f(x, y);
  }
};

using Reference = std::function<void(Frame&)>;

// Maps each target back to its source by rotating it about the centre in coordinates scaled to
// -1..1, so the twirl is an ellipse filling the area. Pixels on or outside the ellipse map to
// themselves.
void RefTwirl(Frame& f, int32_t degrees) {
  double angle = std::clamp(degrees, -3959, 3959) * PI / 180;
  // The sign only picks the direction of rotation; the amount is worked out from the absolute
  // angle.
  const bool mirror = angle < 0;
  angle = std::fabs(angle);
  const int32_t hw = RectWidth(f.a) / 2, hh = RectHeight(f.a) / 2;
  const int32_t cx = f.a.x0 + hw, cy = f.a.bottom + hh;
  f.each([&](int32_t x, int32_t y) {
    int32_t sx = x, sy = y;
    // An area one pixel wide or high has a zero half size; the test avoids dividing by it and
    // leaves the position unchanged.
    if (hw && hh) {
      const double v = (y - cy) / double(hh), u = (x - cx) / double(hw), q = u * u + v * v;
      if (q < 1) {
        // The full angle applies at the centre and fades to 0 at the rim. For 90 degrees, halfway
        // out (q = 0.25), the factor is 1 - sin(45 degrees), about 0.29, which turns the pixel by
        // about 26 degrees.
        const double t = (1 - std::sin(std::sqrt(q) * PI / 2)) * angle;
        // The conversion truncates the offset from the centre, not the final coordinate, so
        // positions round towards the centre on both sides. Truncating the sum instead would shift
        // the left and lower halves by a pixel.
        sx = cx + int32_t(hw * (mirror ? u * std::cos(t) + v * std::sin(t)
                                       : u * std::cos(t) - v * std::sin(t)));
        sy = cy + int32_t(hh * (mirror ? v * std::cos(t) - u * std::sin(t)
                                       : u * std::sin(t) + v * std::cos(t)));
      }
    }
    f.nearest(x, y, sx, sy, true);
  });
}

// Conversion to int truncates towards zero, so negatives are stepped down by one. The fraction is
// in thousandths, as sample takes it: -0.25 gives -1 and 750.
int32_t Floor(double v, int32_t* fraction) {
  int32_t i = int32_t(v);
  if (v < 0) i -= 1;
  *fraction = int32_t((v - i) * 1000);
  return i;
}

// Kinds 0 and 1 displace pixels by a ring profile looked up by distance from the centre. Kind 2
// turns them about the centre by an angle that oscillates and dies away with distance.
void RefRipple(Frame& f, int32_t waves, int32_t amplitude, int32_t damping, int32_t kind) {
  const int32_t w = RectWidth(f.a), h = RectHeight(f.a);
  const int32_t cx = (f.a.x0 + f.a.x1) / 2, cy = (f.a.top + f.a.bottom) / 2;
  // Only these types are interpolated here; the others take the nearest pixel. The set is narrower
  // than the one in RefSpherize.
  const bool smooth = f.s.type == IMG_RGB24 || f.s.type == IMG_CMYK32 || f.s.type == IMG_GRAY8;
  const int32_t radius = std::min(w, h) / 2;
  std::vector<double> table(static_cast<size_t>(std::max(radius, 1)));
  // Integer arithmetic, truncated before it becomes a double: an amplitude of 40 gives 60, and -70
  // gives -105.
  const double amp = amplitude * 150 / 100;
  // The ring width is kept both exact (dd, for the sine) and whole (e, for the index). With the
  // test's area the radius is 122, so 5 waves give 24.4 and 24. The minimum of 1 for e prevents a
  // modulo by zero when there are more waves than radius pixels.
  const double dd = double(radius) / waves;
  const int32_t e = std::max(1, int32_t(dd));
  // Each ring starts at 0, since sin(-PI / 2) is -1, and swells to its peak near the middle. The
  // factor (waves - i / e) / waves lowers each ring further out, so with 5 waves the second ring
  // has 4/5 of the height.
  for (int32_t i = 0; i < radius; ++i)
    table[i] = (1 + std::sin(2 * PI * (i % e) / dd - PI / 2)) * (double(waves - i / e) / waves) *
               amp * 0.5;
  // Shrinks distances along the longer axis so that the round profile becomes an ellipse reaching
  // both pairs of sides. A 282 x 245 area uses sx of about 0.87 and sy of 1.
  const double sx = h > w ? 1 : double(h) / w, sy = h > w ? double(w) / h : 1;
  // The damping table is sized by the centre's distance from the image origin, not by the area's
  // half diagonal. A centre of (149, 128) gives 198 entries. Larger distances use the last entry.
  const int32_t n = int32_t(std::sqrt(double(cx) * cx + double(cy) * cy) + 2);
  std::vector<int32_t> damp(static_cast<size_t>(n));
  // Damping is fixed point with 1024 as full strength, truncated. With n 198 and damping 30, entry
  // 0 is 1024 and entry 1 is already 49.
  for (int32_t i = 0; i < n; ++i)
    damp[i] = int32_t(std::exp(-(double(i) * damping) / (n * (1.0 / 20))) * 1024);
  f.each([&](int32_t px, int32_t py) {
    // s points towards smaller y, opposite to the image rows. That is why the sine terms are
    // subtracted from cy below, or added to a position already written as cy - s.
    const int32_t x = px - cx, s = cy - py;
    double rx = px, ry = py;
    if (kind < 2) {
      const double rho = std::sqrt((x * sx) * (x * sx) + (s * sy) * (s * sy));
      const int32_t u = int32_t(rho);
      if (u < radius) {
        double d = table[u];
        // Interpolating between table entries keeps the displacement from stepping at whole radii.
        // The last entry has no successor and is used as it is.
        if (smooth && u + 1 < radius) d = (1 - (rho - u)) * table[u] + (rho - u) * table[u + 1];
        const double theta = std::atan2(double(s), double(x));
        // Kind 0 moves every pixel along the same diagonal by d. Kind 1 moves the sampling point
        // along the radius, towards the centre for positive d and away from it for negative d.
        rx = kind == 0 ? cx + x + d : cx + x - d * std::cos(theta);
        ry = kind == 0 ? cy - s - d : cy - s + d * std::sin(theta);
      }
    } else {
      const double rho = std::sqrt(double(x) * x + double(s) * s);
      const double theta = std::atan2(double(s), double(x));
      // The cosine repeats every waves pixels of rounded radius, so here waves acts as a
      // wavelength rather than a number of rings.
      const double c = std::cos((int32_t(rho + 0.5) % waves) * (2 * PI) / waves);
      const int32_t dv = int32_t(rho) < n ? damp[int32_t(rho)] : damp[n - 1];
      // The constants reduce to (dv / 1024) * (amplitude / 100) * c / 2 radians added to theta.
      // Amplitude 60 with undamped dv and c = 1 turns by 0.3 radians. The radius is unchanged.
      const double alpha = dv * (amplitude * (1.0 / 100)) * c * 2 * PI * (1.0 / (4 * PI * 1024)) + theta;
      rx = cx + rho * std::cos(alpha);
      ry = cy - rho * std::sin(alpha);
    }
    int32_t fx, fy;
    int32_t xi = Floor(rx, &fx), yi = Floor(ry, &fy);
    // Masked runs never interpolate, and where the source gives nothing the destination stays as
    // it was.
    if (f.masked()) return f.nearest(px, py, xi, yi, false);
    const int32_t hx = std::clamp(xi, f.a.x0, f.a.x1), hy = std::clamp(yi, f.a.bottom, f.a.top);
    // A clamped coordinate is exactly on the border, so its old fraction no longer means anything.
    // Keeping it would blend in the neighbouring column or row.
    if (hx != xi) fx = 0;
    if (hy != yi) fy = 0;
    if (!smooth || (!fx && !fy))
      f.copy(px, py, hx, hy);
    else
      f.sample(px, py, hx, hy, fx, fy);
  });
}

// Wraps, holds or fills a source position outside the area; false when filled.
bool Edge(Frame& f, int32_t x, int32_t y, int32_t* sx, int32_t* sy, int32_t mode,
          const uint8_t* fill) {
  // Positions inside the area pass unchanged in every mode, so the modes below deal only with
  // those outside.
  if (f.inArea(*sx, *sy)) return true;
  const int32_t w = RectWidth(f.a), h = RectHeight(f.a);
  if (mode == 0) {
    // One step of the area's size is enough only while shifts stay within that size. With x0 9 and
    // width 282, sx -10 becomes 272.
    if (*sx < f.a.x0) *sx += w;
    if (*sx > f.a.x1) *sx -= w;
    if (*sy < f.a.bottom) *sy += h;
    if (*sy > f.a.top) *sy -= h;
    return true;
  }
  if (mode == 1) {
    *sx = std::clamp(*sx, f.a.x0, f.a.x1);
    *sy = std::clamp(*sy, f.a.bottom, f.a.top);
    return true;
  }
  // Masked, a filled pixel becomes zero with a zero mask byte and the fill colour is not used; the
  // colour applies only without masks.
  if (f.masked()) {
    std::memset(f.out(x, y), 0, size_t(f.s.bpp));
    f.outMask(x, y) = 0;
  } else {
    std::memcpy(f.out(x, y), fill, size_t(f.s.bpp));
  }
  return false;
}

// The curve is laid along the height when direction is 0 and moves rows sideways; otherwise it is
// laid along the width and moves columns up or down.
void RefCurveShift(Frame& f, int32_t strength, int32_t direction, int32_t mode,
                   const uint8_t* curve, const uint8_t* fill) {
  const int64_t w = RectWidth(f.a), h = RectHeight(f.a);
  auto shiftAt = [&](int64_t t) {
    const int64_t p = direction ? w : h, size = direction ? h : w;
    // n is the curve entry and t * 256 - n * p the remainder towards the next one. At t = 122 with
    // p = 245, n is 127 and the remainder 117, a little under halfway.
    const int64_t n = std::min<int64_t>(t * 256 / p, 255);
    const int64_t c0 = curve[n], c1 = curve[std::min<int64_t>(n + 1, 255)];
    // A curve value of 128 means no shift. The bracket is p times (128 minus the interpolated
    // curve), and the divisions truncate from left to right, so reordering them changes results. A
    // flat curve value of 228 with size 282 and strength 80 gives -88.
    return int32_t(((c0 - c1) * (t * 256 - n * p) + (128 - c0) * p) * size / p * strength / 25500);
  };
  f.each([&](int32_t x, int32_t y) {
    int32_t sx = x, sy = y;
    if (direction)
      sy += shiftAt(x - f.a.x0);
    else
      sx += shiftAt(y - f.a.bottom);
    if (Edge(f, x, y, &sx, &sy, mode, fill)) f.both(x, y, sx, sy);
  });
}

void RefWave(Frame& f, int32_t mode, bool second, int32_t wavelength, int32_t amp, int32_t angle) {
  const int32_t w = RectWidth(f.a), h = RectHeight(f.a);
  // o is the length of which wavelength is a percentage: the width, the height or, for a slanted
  // wave, the shorter of the two slanted spans across the area. At 35 degrees over 282 x 245 it is
  // 344, so a wavelength of 30 gives a period of 103 pixels.
  int32_t o;
  if (mode == 2 || (mode == 3 && (angle == 0 || angle == 180))) {
    o = w;
  } else if (mode == 1 || angle == 90) {
    o = h;
  } else {
    const int32_t r = angle > 90 ? 180 - angle : angle;
    o = std::min(int32_t(h / std::cos((90 - r) * PI / 180)), int32_t(w / std::cos(r * PI / 180)));
  }
  const int32_t degrees = mode == 1 ? 90 : mode == 2 ? 0 : angle;
  // The quarter turns exactly.
  const double sinPhi = degrees == 90 ? 1 : degrees % 180 == 0 ? 0 : std::sin(degrees * PI / 180);
  // std::cos(PI / 2) in doubles is a tiny number rather than 0, so exact values keep the two axes
  // apart before the truncations below.
  const double cosPhi = degrees == 90 ? 0 : degrees == 0 ? 1 : degrees == 180 ? -1
                                                                : std::cos(degrees * PI / 180);
  const int32_t t = std::max(1, wavelength * o / 100);
  // The second wave has half the period and half the amplitude. With t = 1 it would have period 0,
  // and the test of u below then drops it instead of taking a modulo by zero.
  const int32_t u = second ? int32_t(t * 0.5) : 0;
  f.each([&](int32_t x, int32_t y) {
    const int32_t X = x - f.a.x0, Y = y - f.a.bottom;
    // g is the distance along the wave's direction and the shift acts across it: at 90 degrees g
    // depends only on Y and pixels move sideways, at 0 it depends only on X and they move
    // vertically.
    const int32_t g = int32_t(X * cosPhi - Y * sinPhi);
    double shift = amp * std::sin(2 * PI / t * (g % t));
    if (u) shift += amp * 0.5 * std::sin(2 * PI / u * (g % u));
    f.nearest(x, y, f.a.x0 + int32_t(sinPhi * shift + X), f.a.bottom + int32_t(cosPhi * shift + Y),
              false);
  });
}

void RefSpherize(Frame& f, int32_t strength) {
  const double amount = std::abs(strength) * (1.0 / 100);
  const int32_t hh = RectHeight(f.a) / 2, hw = RectWidth(f.a) / 2;
  const int32_t cy = f.a.bottom + hh, cx = f.a.x0 + hw;
  const int32_t t = f.s.type;
  // Palette indices are left out because the average of two indices names an unrelated colour.
  // Masked runs take the nearest pixel.
  const bool smooth = !f.masked() && (t == IMG_RGB24 || t == IMG_CMYK32 || t == IMG_GRAY8 ||
                                      t == IMG_LAB24 || t == IMG_MASK8);
  f.each([&](int32_t x, int32_t y) {
    int32_t sx = x, sy = y, fx = 0, fy = 0;
    const int32_t yr = y - cy, xr = x - cx;
    const double v = hh ? double(yr) / hh : 1, u = hw ? double(xr) / hw : 1;
    if (hw && hh && u * u + v * v < 1) {
      // s runs from 0 at the centre to 1 at the rim, so the displacement vanishes at the rim and
      // joins the untouched pixels without a step.
      const double s = std::pow(std::sin(std::sqrt(u * u + v * v) * PI / 2), 2);
      // A positive strength samples further out and shrinks the middle; a negative one samples
      // closer in and enlarges it. At strength 100, ten pixels right of a centre at x = 150 with
      // hw 141, rx is about 169.876, giving sx 169 and fx 876.
      const double m = strength > 0 ? 2 - s - 1 : s - 1;
      const double rx = cx + xr + m * xr * amount, ry = cy + yr + m * yr * amount;
      sx = int32_t(rx);
      sy = int32_t(ry);
      if (smooth) {
        fx = int32_t((rx - sx) * 1000);
        fy = int32_t((ry - sy) * 1000);
      }
    }
    if (f.masked()) return f.nearest(x, y, sx, sy, false);
    sx = std::clamp(sx, f.a.x0, f.a.x1);
    sy = std::clamp(sy, f.a.bottom, f.a.top);
    if (!smooth || (!fx && !fy))
      f.copy(x, y, sx, sy);
    else
      f.sample(x, y, sx, sy, fx, fy);
  });
}

void RefOffset(Frame& f, int32_t dx, int32_t dy, int32_t mode, const uint8_t* fill) {
  f.each([&](int32_t x, int32_t y) {
    // A positive dx moves the picture right, and a positive dy moves it towards smaller y, hence
    // the opposite signs.
    int32_t sx = x - dx, sy = y + dy;
    // Offset modes count from 1 and Edge's from 0: 1 wraps, 2 holds the border, 3 fills. With dx
    // 37, the target at x = 20 asks for -17 and wraps to 265.
    if (Edge(f, x, y, &sx, &sy, mode - 1, fill)) f.both(x, y, sx, sy);
  });
}

// Shapes 1 and 2 are an ellipse and a circle, 3 and 4 a rectangle and a square. The circle and the
// square take the smaller of the two extents.
void RefVignette(Frame& f, int32_t shape, int32_t size, int32_t softness, const uint8_t* colour) {
  const int32_t w = RectWidth(f.a), h = RectHeight(f.a);
  const int32_t cx = (f.a.x0 + f.a.x1) / 2, cy = (f.a.bottom + f.a.top) / 2, j = 100 - softness;
  // The ellipse test multiplies four lengths, and radii of 300 already give 8.1e9, beyond 32 bits;
  // hence int64_t.
  int64_t rx = std::max(size * w / 200, 1), ry = std::max(size * h / 200, 1);
  if (shape == 2) rx = ry = std::min(rx, ry);
  // The fade starts at j percent of the radius, squared because q is a squared distance. Softness
  // 75 gives k 0.0625 and b 272, so a squared distance of 0.5 makes part 119 of 255. Softness 0
  // sets k to 1 and avoids dividing by zero, leaving a hard edge.
  const double k = softness ? (j / 100.0) * (j / 100.0) : 1, b = softness ? 255 / (1 - k) : 0;
  int32_t hx = w / 2, hy = h / 2;
  if (shape == 4) hx = hy = std::min(hx, hy);
  // ox and oy are the outer half sizes, ix and iy those of the untouched core. Size 90 and
  // softness 60 over 282 x 245 give 126, 109, 50 and 43.
  const int32_t ox = size * hx / 100, oy = size * hy / 100, ix = j * ox / 100, iy = j * oy / 100;
  const int32_t bx = ox - ix, by = oy - iy;
  f.each([&](int32_t px, int32_t py) {
    const int64_t x = px - cx, y = py - cy;
    bool outside;
    int32_t part = 0, scale;
    if (shape <= 2) {
      scale = 255;
      outside = x * x * ry * ry + y * y * rx * rx >= rx * rx * ry * ry;
      const double q = double(x * x * ry * ry + y * y * rx * rx) / double(rx * rx * ry * ry) - k;
      if (!outside && q > 0) part = int32_t(q * b);
    } else {
      scale = 100;
      outside = std::llabs(x) >= ox || std::llabs(y) >= oy;
      if (!outside && !(std::llabs(x) < ix && std::llabs(y) < iy)) {
        // The axis that is further into its band decides, and starting from 0 discards an axis
        // still inside the core. With ix 50 and bx 76, x = 88 on the centre row gives 50 percent.
        int64_t most = 0;
        if (by) most = std::max<int64_t>(most, (std::llabs(y) - iy) * 100 / by);
        if (bx) most = std::max<int64_t>(most, (std::llabs(x) - ix) * 100 / bx);
        part = int32_t(most);
      }
    }
    const uint8_t* s = f.s.at(px, py);
    // Masked, the vignette fades the mask and leaves the colour unused: outside, the mask byte
    // becomes 0 and the pixel keeps its old bytes; inside, the source pixel is copied and its mask
    // byte scaled down.
    if (f.masked()) {
      if (outside) {
        f.outMask(px, py) = 0;
        return;
      }
      f.copy(px, py, px, py);
      f.outMask(px, py) = uint8_t((scale - part) * f.s.m(px, py) / scale);
      return;
    }
    for (int32_t c = 0; c < f.s.bpp; ++c)
      f.out(px, py)[c] = outside ? colour[c] : uint8_t((colour[c] * part + s[c] * (scale - part)) / scale);
  });
}

void RefScatter(Frame& f, int32_t bw, int32_t bh, int32_t percent, uint64_t seed) {
  // The largest move, as a percentage of the block size: blocks of 17 at 200 percent travel up to
  // 34 pixels. Offsets are never negative, so blocks move only towards larger x and y.
  const double mx = percent * bw * (1.0 / 100), my = percent * bh * (1.0 / 100);
  const int32_t sw = RectWidth(f.a), sh = RectHeight(f.a), sx = f.a.x0, sy = f.a.bottom;
  // Only pixels that land set mask bytes, so the whole destination mask is cleared first;
  // otherwise old coverage would show in the gaps.
  if (f.masked()) std::fill(f.d.mask.begin(), f.d.mask.end(), 0);
  std::vector<int32_t> dx(static_cast<size_t>(sw)), dy(static_cast<size_t>(sw));
  for (int32_t i = 0; i < sh; ++i) {
    const int32_t y = sy + i;
    // Blocks align to image coordinates, not to the area's corner, so the first row and column of
    // blocks may be cut short. With x0 9 and blocks of 10, the first is a single column and the
    // next starts at 10.
    if (i == 0 || y % bh == 0) {
      for (int32_t k = 0; k < sw; ++k) {
        if (k == 0 || (sx + k) % bw == 0) {
          // The hash takes the block's first position inside the area. Its low 15 bits give the x
          // offset and the next 15 the y offset, with 32767 standing for the full move.
          const uint64_t hash = FxPositionHash(seed, sx + k, y);
          dx[k] = int32_t((hash & 0x7fff) * mx * (1.0 / 32767));
          dy[k] = int32_t(((hash >> 15) & 0x7fff) * my * (1.0 / 32767));
        } else {
          dx[k] = dx[k - 1];
          dy[k] = dy[k - 1];
        }
      }
    }
    for (int32_t k = 0; k < sw; ++k) {
      // Targets relative to the area's corner, in the destination.
      const int32_t tx = sx + k + dx[k], ty = sy + i + dy[k];
      // Pixels pushed out of the area are dropped. Where several land on one target the last in
      // row order wins, so these loops must keep their order.
      if (!f.inArea(tx, ty)) continue;
      std::memcpy(f.out(tx, ty), f.s.at(sx + k, y), size_t(f.s.bpp));
      if (f.masked()) f.outMask(tx, ty) = f.s.m(sx + k, y);
    }
  }
}

// Brightness weighted 30, 59 and 11 for red, green and blue. RGB bytes are stored blue first. For
// CMYK, black is added to each ink and capped at 255, so full black gives 0. Other types use their
// first byte.
int32_t Luma(const uint8_t* p, int32_t type) {
  if (type == IMG_RGB24) return (30 * p[2] + 59 * p[1] + 11 * p[0]) / 100;
  if (type == IMG_CMYK32)
    return (25500 - 30 * std::min(p[3] + p[0], 255) - 59 * std::min(p[3] + p[1], 255) -
            11 * std::min(p[3] + p[2], 255)) /
           100;
  return p[0];
}

void RefDrip(Frame& f, int32_t strength, int32_t run, uint64_t seed) {
  RectL area = f.a;
  // Unmasked, the area's top row reads the old destination pixel above it; only the image's last
  // row reads itself. Masked, the area's top row has no row above to draw from.
  if (!f.masked()) area.top = f.s.h - 1;
  const int32_t bpp = f.s.bpp;
  // Rows go from the top down because each reads the result just written above it. That carries a
  // drip over many rows; the opposite order would let it travel one row only.
  for (int32_t y = f.a.top; y >= f.a.bottom; --y) {
    for (int32_t x = f.a.x0; x <= f.a.x1; ++x) {
      const uint8_t* p = f.s.at(x, y);
      const bool own = y >= area.top || y >= f.s.h - 1;
      Bytes a(own ? p : f.out(x, y + 1), (own ? p : f.out(x, y + 1)) + bpp);
      const int32_t m = f.masked() ? f.s.m(x, y) : 255;
      const int32_t ma = f.masked() ? (own ? f.s.m(x, y) : f.outMask(x, y + 1)) : 255;
      int32_t u = 0;
      const int32_t r = int32_t(FxPositionHash(seed, x, y) & 0x7fff);
      // r % 51 lies in 0..50, so a larger setting lets more pixels drip: 0 admits about one in 51,
      // and 50 or more admits all.
      if (std::abs(run) >= r % 51) {
        // A positive run lets brighter pixels flow over darker ones, a negative run the reverse. A
        // pixel without coverage counts as brightness 0, so a negative run never spills into
        // uncovered pixels.
        u = Luma(a.data(), f.s.type) - (m ? Luma(p, f.s.type) : 0);
        if (run < 0) u = -u;
      }
      uint8_t* o = f.out(x, y);
      auto blend = [&] {
        for (int32_t c = 0; c < bpp; ++c) o[c] = uint8_t((p[c] * (100 - strength) + a[c] * strength) / 100);
      };
      if (!f.masked()) {
        if (u > 0)
          blend();
        else
          std::memcpy(o, p, size_t(bpp));
        continue;
      }
      // Over covered pixels the drip blends and sets full coverage. Over uncovered ones it takes
      // the upper pixel whole with partial coverage, 178 for strength 70, which is nonzero and so
      // can run on to the next row. Otherwise the pixel stays and its mask byte becomes 0 or 255.
      if (ma && u > 0 && m) {
        blend();
        f.outMask(x, y) = 255;
      } else if (ma && u > 0) {
        std::memcpy(o, a.data(), size_t(bpp));
        f.outMask(x, y) = uint8_t(strength * 255 / 100);
      } else {
        std::memcpy(o, p, size_t(bpp));
        f.outMask(x, y) = m ? 255 : 0;
      }
    }
  }
}

// Pairs an effect call with the reference that must produce the same bytes. Both sides must be
// given the same settings.
struct Case {
  const char* name;
  std::vector<int32_t> types;
  DistortRun run;
  Reference reference;
};

const std::vector<int32_t> ALL = {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_MASK8,
                                  IMG_PALETTED};

// The fill and vignette colour of each type: the grey level 200 as its pixel.
Bytes ColourOf(int32_t type) {
  // Always four zeroed bytes whatever the type; the references read only the first bpp of them.
  uint8_t out[4] = {};
  FxColorToPixelByType(ClrPlain(CLR_GRAY, 200, 0, 0, 0), out, type);
  return Bytes(out, out + 4);
}

uint8_t g_curve[256];
constexpr uint64_t SEED = 0x5eed1234abcdull;

std::vector<Case> Cases() {
  // Values swing between 28 and 228 around the neutral 128, so the curve shifts both ways. The
  // lambdas read this array when they run, so it must stay alive and unchanged after Cases
  // returns.
  for (int32_t i = 0; i < 256; ++i) g_curve[i] = uint8_t(128 + 100 * std::sin(i / 30.0));
  std::vector<Case> cases;
  // Covers a plain turn, a mirrored one of more than a full circle, and the limit RefTwirl clamps
  // to.
  for (int32_t angle : {90, -400, 3959}) {
    cases.push_back({"twirl", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxTwirlRun(d, dr, s, sr, a, nullptr, angle);
                     },
                     [=](Frame& f) { RefTwirl(f, angle); }});
  }
  for (const auto& row : {std::array<int32_t, 4>{5, 40, 80, 0}, {3, -70, 80, 1},
                                        {12, 60, 30, 2}}) {
    const int32_t waves = row[0], amp = row[1], damp = row[2], kind = row[3];
    cases.push_back({"ripple", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxRippleRun(d, dr, s, sr, a, nullptr, waves, amp, damp, kind);
                     },
                     [=](Frame& f) { RefRipple(f, waves, amp, damp, kind); }});
  }
  for (const auto& row : {std::pair{0, 0}, {1, 1}, {0, 2}, {1, 2}}) {
    const int32_t direction = row.first, mode = row.second;
    cases.push_back({"curve shift", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxCurveShiftRun(d, dr, s, sr, a, nullptr, 80, direction, mode,
                                              g_curve, ClrPlain(CLR_GRAY, 200, 0, 0, 0));
                     },
                     [=](Frame& f) {
                       RefCurveShift(f, 80, direction, mode, g_curve, ColourOf(f.s.type).data());
                     }});
  }
  for (const auto& row : {std::array<int32_t, 3>{1, 0, 90}, {2, 1, 0}, {3, 1, 35}, {3, 0, 120}}) {
    const int32_t mode = row[0], second = row[1], angle = row[2];
    cases.push_back({"wave", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxWaveRun(d, dr, s, sr, a, nullptr, mode, second, 30, 12, angle);
                     },
                     [=](Frame& f) { RefWave(f, mode, second, 30, 12, angle); }});
  }
  for (int32_t strength : {100, 45, -60}) {
    cases.push_back({"spherize", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxSpherizeRun(d, dr, s, sr, a, nullptr, strength);
                     },
                     [=](Frame& f) { RefSpherize(f, strength); }});
  }
  for (const auto& row : {std::array<int32_t, 3>{37, -20, 1}, {-50, 61, 2}, {70, 15, 3}}) {
    const int32_t dx = row[0], dy = row[1], mode = row[2];
    cases.push_back({"offset", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       const Bytes fill = ColourOf(d->type);
                       return FxOffsetRun(d, dr, s, sr, a, nullptr, dx, dy, 0, mode, fill.data());
                     },
                     [=](Frame& f) { RefOffset(f, dx, dy, mode, ColourOf(f.s.type).data()); }});
  }
  for (const auto& row : {std::array<int32_t, 3>{1, 100, 75}, {2, 120, 40},
                                       {3, 90, 60}, {4, 70, 0}}) {
    const int32_t shape = row[0], size = row[1], softness = row[2];
    cases.push_back({"vignette", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxVignetteRun(d, dr, s, sr, a, nullptr, 3, shape, size, softness,
                                            ClrPlain(CLR_GRAY, 200, 0, 0, 0));
                     },
                     [=](Frame& f) { RefVignette(f, shape, size, softness, ColourOf(f.s.type).data()); }});
  }
  for (const auto& row : {std::array<int32_t, 3>{10, 10, 50}, {17, 6, 200}}) {
    const int32_t bw = row[0], bh = row[1], percent = row[2];
    cases.push_back({"scatter", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       // The destination keeps its own pixels as background: the source
                       // composited from the corner would be them here too.
                       const FxScatterArgs args = {d, *dr, s, *sr, *a, nullptr, bw, bh, percent, 4,
                                                   ClrPlain(CLR_GRAY, 0, 0, 0, 0), SEED};
                       return FxScatterImage(&args);
                     },
                     [=](Frame& f) {
                       // The background must be laid before RefScatter runs, since that writes
                       // only where pixels land.
                       if (!f.masked()) {
                         // Background 4: the source from the origin at the destination rect.
                         const int32_t w = RectWidth(f.a), h = RectHeight(f.a);
                         for (int32_t y = 0; y < h; ++y)
                           for (int32_t x = 0; x < w; ++x)
                             std::memcpy(f.out(f.a.x0 + x, f.a.bottom + y), f.s.at(x, y), size_t(f.s.bpp));
                       }
                       RefScatter(f, bw, bh, percent, SEED);
                     }});
  }
  for (const auto& row : {std::pair{70, 45}, {100, -30}, {40, 0}}) {
    const int32_t strength = row.first, setting = row.second;
    cases.push_back({"drip", ALL,
                     [=](ImageHeader* d, const RectL* dr, ImageHeader* s, const RectL* sr, const RectL* a) {
                       return FxDripRun(d, dr, s, sr, a, nullptr, strength, setting, SEED);
                     },
                     [=](Frame& f) { RefDrip(f, strength, setting, SEED); }});
  }
  return cases;
}

// The area of the source, and where it lands in the destination.
constexpr int32_t W = 300, H = 260, OX = 3, OY = 2;
// The fields are x0, top, x1 and bottom: 282 x 245 pixels. With the offset added it still fits the
// image and leaves a margin on every side, where stray writes would show.
const RectL AREA = {9, 250, 290, 6};

void ExpectSame(const Plain& got, const Plain& want, const std::string& what) {
  // Whole images are compared, pixels outside the area included. EXPECT_TRUE on the comparison
  // keeps a failure from printing both buffers.
  EXPECT_TRUE(got.px == want.px) << what;
  EXPECT_TRUE(got.mask == want.mask) << what << " (mask)";
}

TEST(DistortReference, EveryRunEqualsItsReferenceOnEveryTypeTilingAndMask) {
  ThreadCount one(1);
  const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    for (int32_t type : c.types) {
      for (bool masked : {false, true}) {
        const Plain src = RandomPlain(type, W, H, masked, uint32_t(type) * 13 + masked);
        const Plain dst = RandomPlain(type, W, H, masked, uint32_t(type) * 17 + 5);
        // Starts from the destination's old bytes, because some references leave pixels untouched.
        Plain want = dst;
        Frame frame = {src, want, AREA, OX, OY};
        c.reference(frame);
        // Guards against a case that passes because neither the effect nor its reference does
        // anything.
        EXPECT_FALSE(want.px == dst.px) << c.name << " changes nothing";
        // Source and destination get different tile sizes, so their tile borders fall in different
        // places.
        for (auto [srcTile, dstTile] : {std::pair{64, 256}, {256, 64}}) {
          const Plain got = RunDistort(c.run, src, dst, AREA, OX, OY, srcTile, dstTile);
          ExpectSame(got, want, std::string(c.name) + ", type " + std::to_string(type) +
                                    (masked ? ", masked" : "") + ", tiles " +
                                    std::to_string(srcTile));
        }
      }
    }
  }
}

TEST(DistortReference, ThreadCountsGiveTheSameBytes) {
  const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    for (bool masked : {false, true}) {
      const Plain src = RandomPlain(IMG_RGB24, W, H, masked, 41 + masked);
      const Plain dst = RandomPlain(IMG_RGB24, W, H, masked, 43);
      Plain want = dst;
      Frame frame = {src, want, AREA, OX, OY};
      c.reference(frame);
      for (int32_t threads : {3, 8}) {
        // Lives for one pass of the loop, so each run has its own thread count; the reference
        // above was computed without any effect call.
        ThreadCount count(threads);
        ExpectSame(RunDistort(c.run, src, dst, AREA, OX, OY, 64, 64), want,
                   std::string(c.name) + (masked ? ", masked, " : ", ") +
                       std::to_string(threads) + " threads");
      }
    }
  }
}

// An object's mask under the document mask's larger area: the source's mask covers only part of
// the area, and every run reads it as 0 beyond its edge, as a mask of the whole image holding 0
// there.
TEST(DistortReference, ASourceMaskShortOfTheAreaReadsAsZeroBeyondItsEdge) {
  ThreadCount one(1);
  const RectL part = Box(60, 40, 150, 120);
  for (const Case& c : Cases()) {
    // The reference sees a mask of full size with zeros outside part, while the run below gets
    // only the strip covering part.
    Plain src = RandomPlain(IMG_RGB24, W, H, true, 51);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        if (x < part.x0 || x > part.x1 || y < part.bottom || y > part.top) src.m(x, y) = 0;
    const Plain dst = RandomPlain(IMG_RGB24, W, H, true, 53);
    Plain want = dst;
    Frame frame = {src, want, AREA, OX, OY};
    c.reference(frame);
    Tiled s = MakeTiled(src, 64);
    ImagePtr shortMask = Strip(IMG_MASK8, RectWidth(part), RectHeight(part));
    Bytes cover;
    for (int32_t y = part.bottom; y <= part.top; ++y)
      for (int32_t x = part.x0; x <= part.x1; ++x) cover.push_back(src.m(x, y));
    WriteAll(shortMask.get(), cover);
    ImageHeader* whole = nullptr;
    // release() gives up the strip, so the smart pointer no longer frees it. Whatever comes back
    // in whole belongs to the test and is freed at once.
    ImgSetMask(&whole, nullptr, s.image(), shortMask.release(), &part);
    ImgFree(whole);
    Tiled d = MakeTiled(dst, 64);
    RectL to = AREA;
    RectOffset(&to, OX, OY);
    ASSERT_EQ(c.run(d.image(), &to, s.image(), &AREA, &AREA), FX_DONE) << c.name;
    ExpectSame(ReadPlain(d.image()), want, c.name);
  }
}

// The twirl and the ripple of a 6000 x 4000 RGB image in a tile cache that holds a quarter of
// it give the bytes of the run in memory, and leave no tile locked.
TEST(DistortReference, RunsUnderASmallCacheBudgetEqualRunsInMemory) {
  const int32_t w = 6000, h = 4000;
  const int64_t bytes = int64_t{w} * h * 3;
  // Declared before the images so that it outlives them. The two images together need eight times
  // this budget, so tiles have to leave memory during the runs.
  BudgetTileCache cache(bytes / 4);
  ASSERT_TRUE(cache.started());
  {
    ThreadCount threads(8);
    Bytes pixels = RandomBytes(size_t(bytes), 5);
    ImagePtr src(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    ImagePtr dst(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    // Without this check the test could compare two runs in memory and prove nothing about tiles.
    ASSERT_TRUE(src && dst && ImgIsTiled(src.get()) && ImgIsTiled(dst.get()));
    WriteAll(src.get(), pixels);
    Bytes outMemory(pixels.size());
    const RectL whole = {0, h - 1, w - 1, 0};
    for (int kind : {0, 1}) {
      auto run = [&](ImageHeader* d, ImageHeader* s) {
        return kind == 0 ? FxTwirlRun(d, &whole, s, &whole, &whole, nullptr, 90)
                         : FxRippleRun(d, &whole, s, &whole, &whole, nullptr, 20, 50, 80, 1);
      };
      ImagePtr a(ImgWrapBuffer(IMG_RGB24, w, h, 72, 72, pixels.data()));
      ImagePtr b(ImgWrapBuffer(IMG_RGB24, w, h, 72, 72, outMemory.data()));
      // The run over plain buffers comes first and supplies the expected bytes for the tiled run.
      ASSERT_EQ(run(b.get(), a.get()), FX_DONE);
      ASSERT_EQ(run(dst.get(), src.get()), FX_DONE);
      EXPECT_TRUE(ReadAll(dst.get()) == outMemory) << kind;
      // Checked after each effect and on both images, so a tile left locked is reported for the
      // run that left it.
      for (ImageHeader* image : {src.get(), dst.get()})
        for (int32_t r = 0; r < image->tilesDown; ++r)
          for (int32_t c = 0; c < image->tilesAcross; ++c)
            ASSERT_FALSE(TileIsLocked(&image->tileRows[r][c])) << r << " " << c;
    }
  }
}

}  // namespace
