// The lighting and glow renderers against plain renderings of their rules: the cases that keep
// the image, blacken it or light it evenly, the relief turned over by a negative texture amount,
// the glow's centre, and random images at several thread counts and tile sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "color/convert.h"
#include "effects/engine/glow.h"
#include "effects/engine/lighting.h"
#include "effects/engine/light_elements.h"
#include "engine_test_util.h"

namespace {

constexpr double DEG = std::numbers::pi / 180;

// Each light keeps a pointer to this scene's shared record, so a copied or moved scene would have
// lights that still point into the old one. The helpers therefore take it by const reference.
struct Scene {
  FxElementShared shared = {0, 0, 0, 100};
  std::vector<FxElementRec> lights;
  // The defaults go in first and are then overridden. The returned reference is good only until
  // the next Add, which may make the vector reallocate, so callers finish editing one light before
  // adding another. Colour components are stored blue first.
  FxElementRec& Add(int32_t kind, int r, int g, int b, int intensity) {
    FxElementRec e;
    FxElementDefaults(&e, kind, nullptr);
    e.colour = ClrPlain(CLR_RGB, b, g, r, 0);
    e.level2 = intensity;
    e.sharedRef = &shared;
    lights.push_back(e);
    return lights.back();
  }
};

// The heights of the rule: the byte or the luminance, then the box of radius smoothing / 10.
std::vector<int> Heights(const Bytes& tex, int32_t bpp, int32_t w, int32_t h, int32_t code,
                         int32_t smoothing) {
  std::vector<int> v(size_t(w) * h), t(v.size());
  for (size_t p = 0; p < v.size(); ++p) {
    const uint8_t* px = &tex[p * bpp];
    // One-byte images use the byte whatever the code is. In colour images code 1 is a truncated
    // luminance: red 200, green 100, blue 50 give 12450 / 100 = 124. Codes 2, 3 and 4 pick red,
    // green and blue, which are bytes 2, 1 and 0.
    v[p] = bpp == 1    ? px[0]
           : code == 1 ? (30 * px[2] + 59 * px[1] + 11 * px[0]) / 100
                       : px[4 - code];
  }
  // The division truncates, so smoothing 35 gives radius 3 and anything from 0 to 9 leaves the
  // heights as they are.
  const int r = smoothing / 10;
  if (!r) return v;
  // Rows are averaged first, then columns, with rounding after each pass, so swapping the passes
  // could change the result.
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        int sum = 0, n = 0;
        for (int d = -r; d <= r; ++d) {
          const int32_t xx = pass ? x : x + d, yy = pass ? y + d : y;
          // The box is cut off at the borders instead of repeating the edge, and n counts what is
          // left: at radius 3 the first pixel of a row averages 4 values.
          if (xx < 0 || xx >= w || yy < 0 || yy >= h) continue;
          sum += v[size_t(yy) * w + xx];
          ++n;
        }
        // Adding n / 2 rounds to nearest: a sum of 10 over 4 values gives 12 / 4 = 3.
        t[size_t(y) * w + x] = (sum + n / 2) / n;
      }
    }
    v.swap(t);
  }
  return v;
}

// A zero vector is left as it is instead of being divided by zero.
void Unit(double* v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n > 0)
    for (int i = 0; i < 3; ++i) v[i] *= 1 / n;
}

// The lit image by the rule, every pixel of it in the work area.
Bytes LitReference(const Bytes& src, int32_t bpp, int32_t w, int32_t h, const Scene& s,
                   const std::vector<int>* heights) {
  Bytes out(src.size());
  const double diag = std::sqrt(double(w) * w + double(h) * h);
  // A texture amount of 40 gives a slope of 1.6. A negative amount flips the sideways parts of the
  // normal and leaves its upward part alone.
  const double slope = s.shared.sharedLevel1 / 25.0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      double n[3] = {0, 0, 1};
      if (heights) {
        const auto at = [&](int32_t xx, int32_t yy) {
          return (*heights)[size_t(std::clamp(yy, 0, h - 1)) * w + std::clamp(xx, 0, w - 1)];
        };
        // The normal leans away from rising ground. With slope 1.6 and neighbours of 100 and 150
        // its x part is -1.6 * 50 / 2 = -40 against an upward part of 255, before scaling to
        // length 1. At the borders the clamped neighbour is the pixel itself.
        n[0] = -slope * (at(x + 1, y) - at(x - 1, y)) / 2.0;
        n[1] = -slope * (at(x, y + 1) - at(x, y - 1)) / 2.0;
        n[2] = 255;
        Unit(n);
      }
      double sum[3] = {}, shine[3] = {};
      for (const FxElementRec& e : s.lights) {
        double k[3];
        const int rgb[3] = {e.colour.comp[2], e.colour.comp[1], e.colour.comp[0]};
        // Colour images use the light's channels in byte order, blue first. One-byte images use
        // its luminance, truncated to an integer before scaling: 255, 240, 200 give 239925 / 1000
        // = 239.
        for (int c = 0; c < 3; ++c)
          k[c] = (bpp == 3 ? rgb[2 - c] : (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000) /
                 255.0 * (e.level2 / 100.0);
        // Ambient light ignores the surface normal and adds no shine.
        if (e.kind == FX_LIGHT_AMBIENT) {
          for (int c = 0; c < 3; ++c) sum[c] += k[c];
          continue;
        }
        const double a = e.angle * DEG, el = e.level1 * DEG;
        double l[3], spot = 1;
        if (e.kind == FX_LIGHT_DIRECTIONAL) {
          // The direction is the same for every pixel. Angle 0 points towards higher rows and
          // angle 90 towards higher columns, and an elevation of 90 points straight up.
          l[0] = std::sin(a) * std::cos(el);
          l[1] = std::cos(a) * std::cos(el);
          l[2] = std::sin(el);
        } else {
          // The position is a fraction of the image counted from the top, while rows count from
          // the bottom, hence 1 - posY: 0.2 of 110 rows gives 88. The light's height scales with
          // the diagonal, so an extent of 40 on 150 x 110 is about 37 pixels.
          l[0] = e.posX * w - x;
          l[1] = (1.0 - e.posY) * h - y;
          l[2] = e.extent / 200.0 * diag;
          Unit(l);
          if (e.kind == FX_LIGHT_SPOT) {
            const double axis[3] = {std::sin(a) * std::cos(el), std::cos(a) * std::cos(el),
                                    -std::sin(el)};
            // The vector l runs from the surface to the light, so it is negated to compare the ray
            // with the cone's axis. The result is the cosine of the angle between them.
            const double along = -(l[0] * axis[0] + l[1] * axis[1] + l[2] * axis[2]);
            // The cone angle is the full opening, so half of it is the limit: an opening of 60
            // cuts off below cos 30, about 0.87. Inside, the light falls off as a power of that
            // cosine.
            spot = along < std::cos(e.level3 / 2.0 * DEG) ? 0 : std::pow(along, e.level4 / 10.0);
          }
        }
        // Surfaces turned away from a light get nothing from it; without the lower bound they
        // would take light away from the others.
        const double d = std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) * spot;
        // The viewer is taken to be straight above, so the half vector is the light direction plus
        // (0, 0, 1), scaled to length 1.
        double half[3] = {l[0], l[1], l[2] + 1};
        Unit(half);
        const double nh = std::max(0.0, n[0] * half[0] + n[1] * half[1] + n[2] * half[2]);
        for (int c = 0; c < 3; ++c) {
          sum[c] += d * k[c];
          // Shine is summed apart from the diffuse light because it is not multiplied by the
          // source pixel, so even a black pixel can show a highlight.
          shine[c] += e.level5 / 100.0 * 255 * std::pow(nh, 16) * k[c];
        }
      }
      for (int c = 0; c < bpp; ++c) {
        const size_t p = (size_t(y) * w + x) * bpp + c;
        // Several lights can add up to more than full strength, so the value is clamped first.
        // Adding 0.5 afterwards rounds it, and 255.5 still truncates to 255.
        const double v = src[p] * (s.shared.sharedLevel3 / 100.0) * sum[c] + shine[c];
        out[p] = uint8_t(std::clamp(v, 0.0, 255.0) + 0.5);
      }
    }
  }
  return out;
}

// The renderer over the whole of `src` into an image of `tile` tiles (a strip for 0).
Bytes Lit(ImageHeader* src, const Scene& s, const FxBumpMap* bump, int32_t tile) {
  // A tile size of 0 selects the strip. The grid is then built with tiles of 1 only to have a
  // valid size, and is not used.
  auto grid = Grid(src->type, src->width, src->height, tile ? tile : 1, tile ? tile : 1);
  ImagePtr strip = Strip(src->type, src->width, src->height);
  ImageHeader* dst = tile ? grid->image() : strip.get();
  const RectL all = Whole(src);
  EXPECT_EQ(FxLightingRender(dst, &all, src, &all, &all, nullptr, s.lights.data(),
                             int32_t(s.lights.size()), s.shared, bump),
            FX_DONE);
  return ReadAll(dst);
}

TEST(LightingRender, KeepsBlackensAndLightsEvenly) {
  ImagePtr src = Strip(IMG_RGB24, 70, 50);
  FillRandom(src.get(), 4);
  const Bytes before = ReadAll(src.get());
  Scene white;
  // White ambient light at 100 multiplies each byte by exactly 1, as the shared record also scales
  // the source by 100 percent.
  white.Add(FX_LIGHT_AMBIENT, 255, 255, 255, 100);
  EXPECT_EQ(Lit(src.get(), white, nullptr, 0), before);

  Scene dark;
  // An intensity of 0 makes every light's colour factor 0, which removes its shine as well, so all
  // four kinds together give black.
  for (int32_t kind : {0, 1, 2, 3}) dark.Add(kind, 255, 200, 100, 0);
  EXPECT_EQ(Lit(src.get(), dark, nullptr, 0), Bytes(before.size(), 0));

  // A light straight above a flat surface lights every pixel of one colour alike.
  ImagePtr flat = Strip(IMG_RGB24, 70, 50);
  WriteAll(flat.get(), Bytes(size_t(70) * 50 * 3, 120));
  Scene above;
  above.Add(FX_LIGHT_DIRECTIONAL, 255, 128, 60, 80).level1 = 90;
  const Bytes even = Lit(flat.get(), above, nullptr, 64);
  // Each byte is compared with the same channel of the first pixel. The check after the loop makes
  // sure that the light changed the image at all.
  for (size_t p = 3; p < even.size(); ++p) ASSERT_EQ(even[p], even[p % 3]) << p;
  EXPECT_NE(even[0], 120);
}

TEST(LightingRender, ANegativeTextureAmountTurnsTheReliefOver) {
  ImagePtr src = Strip(IMG_GRAY8, 60, 40), tex = Strip(IMG_GRAY8, 60, 40);
  ImagePtr inverse = Strip(IMG_GRAY8, 60, 40);
  FillRandom(src.get(), 8);
  FillRandom(tex.get(), 9);
  Bytes flipped = ReadAll(tex.get());
  // Inverting the texture turns the sign of every height difference: 150 - 100 = 50 becomes 105 -
  // 155 = -50. A negated amount then cancels this exactly.
  for (uint8_t& b : flipped) b = uint8_t(255 - b);
  WriteAll(inverse.get(), flipped);
  const RectL all = Whole(src.get());
  FxBumpMap* up = FxBumpMapBuild(tex.get(), &all, 1, 0);
  FxBumpMap* down = FxBumpMapBuild(inverse.get(), &all, 1, 0);
  ASSERT_TRUE(up && down);
  Scene s;
  // The light has to be slanted. From straight above, turning the relief over would not change the
  // shading, and the inequality below would fail.
  s.Add(FX_LIGHT_DIRECTIONAL, 255, 255, 255, 100).level1 = 30;
  s.shared.sharedLevel1 = 60;
  const Bytes raised = Lit(src.get(), s, up, 0);
  EXPECT_NE(raised, Lit(src.get(), s, down, 0));
  s.shared.sharedLevel1 = -60;
  EXPECT_EQ(Lit(src.get(), s, down, 0), raised);
  FxBumpMapFree(up);
  FxBumpMapFree(down);
  // Codes an image does not have make no map.
  EXPECT_EQ(FxBumpMapBuild(tex.get(), &all, 2, 0), nullptr);
}

TEST(LightingRender, EqualsTheRuleAtEveryThreadCountAndTileSize) {
  struct Case {
    int32_t type;
    int32_t code;  // texture: 0 none, else the code over the image itself
    int32_t smoothing;
  };
  const Case cases[] = {{IMG_RGB24, 0, 0}, {IMG_RGB24, 1, 35}, {IMG_RGB24, 3, 0},
                        {IMG_GRAY8, 1, 20}, {IMG_MASK8, 1, 0}};
  for (const Case& c : cases) {
    const int32_t w = 150, h = 110, bpp = ImgBytesPerPixel(c.type);
    ImagePtr src = Strip(c.type, w, h);
    FillRandom(src.get(), uint32_t(c.type * 10 + c.code));
    const Bytes before = ReadAll(src.get());
    Scene s;
    s.shared = {c.code, 40, c.smoothing, 90};
    s.Add(FX_LIGHT_AMBIENT, 90, 100, 110, 30);
    // The spot light is edited through its reference before the next Add, and the point light
    // likewise.
    FxElementRec& spot = s.Add(FX_LIGHT_SPOT, 255, 240, 200, 120);
    spot.posX = 0.3f;
    spot.posY = 0.2f;
    spot.angle = 150;
    spot.level1 = 50;
    FxElementRec& point = s.Add(FX_LIGHT_POINT, 100, 255, 50, 90);
    point.posX = 0.8f;
    point.posY = 0.7f;
    point.extent = 40;
    s.Add(FX_LIGHT_DIRECTIONAL, 200, 200, 255, 60).angle = 300;
    const RectL all = Whole(src.get());
    FxBumpMap* bump = c.code ? FxBumpMapBuild(src.get(), &all, c.code, c.smoothing) : nullptr;
    ASSERT_EQ(!bump, !c.code);
    const std::vector<int> heights = Heights(before, bpp, w, h, c.code, c.smoothing);
    const Bytes want = LitReference(before, bpp, w, h, s, c.code ? &heights : nullptr);
    // The expected image is computed once and compared byte for byte, so neither the split into
    // threads nor the tile borders may show in the result.
    for (int32_t threads : {1, 3, 8}) {
      ImgWorkersSetCount(threads);
      for (int32_t tile : {0, 64, 256})
        EXPECT_EQ(Lit(src.get(), s, bump, tile), want) << c.type << " " << c.code << " " << tile;
    }
    // The worker count is global, so it is set back to 0 before the next case or test.
    ImgWorkersSetCount(0);
    FxBumpMapFree(bump);
  }
}

TEST(LightingRender, OutsideTheWorkRectPixelsAreCopied) {
  ImagePtr src = Strip(IMG_RGB24, 40, 30), dst = Strip(IMG_RGB24, 40, 30);
  FillRandom(src.get(), 5);
  const Bytes before = ReadAll(src.get());
  Scene dark;
  dark.Add(FX_LIGHT_AMBIENT, 255, 255, 255, 0);
  // Rectangles are left, top, right, bottom with inclusive edges, and the top is the larger row
  // number because rows count from the bottom. This one covers columns 10 to 29 and rows 5 to 20.
  const RectL all = Whole(src.get()), work = {10, 20, 29, 5};
  ASSERT_EQ(FxLightingRender(dst.get(), &all, src.get(), &all, &work, nullptr, dark.lights.data(),
                             1, dark.shared, nullptr),
            FX_DONE);
  const Bytes out = ReadAll(dst.get());
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const size_t p = (size_t(y) * 40 + x) * 3;
      const bool inside = x >= 10 && x <= 29 && y >= 5 && y <= 20;
      ASSERT_EQ(out[p], inside ? 0 : before[p]) << x << "," << y;
    }
}

// The glowed image by the rule.
Bytes GlowReference(const Bytes& src, int32_t w, int32_t h, const FxGlowParams& p) {
  Bytes out = src;
  // At amount 100 the radius is an eighth of the diagonal. For 160 x 120 the diagonal is 200, so
  // amount 120 gives 30. The early return also keeps a zero radius out of the divisions below.
  const double r = p.amount / 100.0 * std::hypot(double(w), double(h)) / 8;
  if (r <= 0) return out;
  // The centre is given from the top, so row 30 of 120 becomes row 89.
  const double cx = p.centreX, cy = h - 1 - p.centreY;
  const double mx = (w - 1) / 2.0, my = (h - 1) / 2.0;
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &p.colour);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const double ux = (x - cx) / r, uy = (y - cy) / r;
      double sum = std::exp(-ux * ux) * std::exp(-uy * uy);
      const double d = std::hypot(x - cx, y - cy);
      // Style 1 adds a ring at twice the radius, at most half as strong as the centre. With r = 30
      // it peaks 60 pixels out.
      if (p.style == 1) sum += 0.5 * std::exp(-std::pow((d - 2 * r) / (r / 4), 2));
      if (p.style == 2) {
        // Style 2 adds five discs on the line from the glow's centre through the middle of the
        // image. Factor 1 is the middle and 2 the mirrored centre: a centre at column 40 with the
        // middle at 79.5 gives 119. Overlapping discs add up.
        for (double f : {0.6, 1.0, 1.3, 1.7, 2.0}) {
          const double dx = x - (cx + f * (mx - cx)), dy = y - (cy + f * (my - cy));
          if (dx * dx + dy * dy <= (r / 3) * (r / 3)) sum += 0.3;
        }
      }
      const double a = std::min(1.0, sum);
      for (int c = 0; c < 3; ++c) {
        uint8_t& v = out[(size_t(y) * w + x) * 3 + c];
        // Screening can only brighten: strength 0 keeps the byte, while byte 100 with colour 250
        // at full strength gives 255 - 155 * 5 / 255, rounded to 252.
        v = uint8_t(255 - (255 - v) * (255 - rgb.comp[c] * a) / 255 + 0.5);
      }
    }
  }
  return out;
}

// The parameters are passed by value, so the tables made by one rendering stay in this copy and
// are released here, and the caller's record can be used again. The image is glowed in place.
Bytes Glowed(const Bytes& src, int32_t w, int32_t h, FxGlowParams p, int32_t tile) {
  auto grid = Grid(IMG_RGB24, w, h, tile ? tile : 1, tile ? tile : 1);
  ImagePtr strip = Strip(IMG_RGB24, w, h);
  ImageHeader* dst = tile ? grid->image() : strip.get();
  WriteAll(dst, src);
  const RectL all = Whole(dst);
  EXPECT_EQ(FxGlowRender(dst, &all, nullptr, &p), FX_DONE);
  EXPECT_NE(p.columnGlow, nullptr);
  FxGlowRelease(&p);
  EXPECT_EQ(p.columnGlow, nullptr);
  return ReadAll(dst);
}

TEST(GlowRender, EqualsTheRuleAndScreensTheColourAtTheCentre) {
  const int32_t w = 160, h = 120;
  const Bytes src = RandomBytes(size_t(w) * h * 3, 12);
  FxGlowParams p = {40, 30, 0, 0, ClrPlain(CLR_RGB, 40, 160, 250, 0), nullptr, nullptr};
  FxGlowParams none = p;
  // With amount 0 the call returns FX_DONE even without an image or a rectangle.
  EXPECT_EQ(FxGlowRender(nullptr, nullptr, nullptr, &none), FX_DONE);
  auto zero = Grid(IMG_RGB24, w, h, 64, 64);
  WriteAll(zero->image(), src);
  const RectL all = {0, h - 1, w - 1, 0};
  EXPECT_EQ(FxGlowRender(zero->image(), &all, nullptr, &none), FX_DONE);
  EXPECT_EQ(ReadAll(zero->image()), src);  // amount 0

  for (int32_t style : {0, 1, 2}) {
    p.amount = 120;
    p.style = style;
    const Bytes want = GlowReference(src, w, h, p);
    for (int32_t threads : {1, 3, 8}) {
      ImgWorkersSetCount(threads);
      for (int32_t tile : {0, 64, 256}) EXPECT_EQ(Glowed(src, w, h, p, tile), want) << style;
    }
    ImgWorkersSetCount(0);
    if (style) continue;
    // The centre: column 40, row 30 from the top, screened with the colour at full strength.
    const size_t at = (size_t(h - 1 - 30) * w + 40) * 3;
    for (int c = 0; c < 3; ++c) {
      const int v = src[at + c], colour = p.colour.comp[c];
      // This checks the reference itself by hand; the renderer is tied to it by the comparisons
      // above. At the centre both exponentials are exactly 1, so the strength is 1.
      EXPECT_EQ(want[at + c], uint8_t(255 - (255 - v) * (255 - colour) / 255.0 + 0.5));
    }
  }
}

}  // namespace
