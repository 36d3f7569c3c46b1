// The texture and the displacement against plain per-pixel walks written from their rules, on
// every type they take, in strips and in tiles of 64 and 256 pixels at 1, 3 and 8 threads; the
// cases that must leave the image, the stretch that equals a doubled scale, the shift of a
// full red and the wrap, and paletted images keeping their own indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/picture_effects.h"
#include "engine_test_util.h"

namespace {

// A picture of blue, green, red bytes, rows from the bottom.
struct Picture {
  int32_t w, h;
  Bytes bgr;
};

Picture RandomPicture(int32_t w, int32_t h, uint32_t seed) {
  return {w, h, RandomBytes(size_t(w) * h * 3, seed)};
}

Picture FlatPicture(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Picture p = {w, h, {}};
  for (int32_t i = 0; i < w * h; ++i) p.bgr.insert(p.bgr.end(), {b, g, r});
  return p;
}

ImagePtr PictureImage(const Picture& p) {
  ImagePtr image = Strip(IMG_RGB24, p.w, p.h);
  WriteAll(image.get(), p.bgr);
  return image;
}

// The descriptor run over a source of `src` into a destination of zeros, in strips (tile 0) or
// tiles of that side, at the thread count.
Bytes Applied(EffectDesc* desc, int32_t type, int32_t w, int32_t h, const Bytes& src, int32_t tile,
          int32_t threads = 1) {
  ThreadCount count(threads);
  const ImagePair pair(type, w, h, tile, src, Bytes(src.size()));
  EXPECT_EQ(FxRunWhole(pair.dst(), pair.src(), desc, nullptr), FX_DONE);
  return ReadAll(pair.dst());
}

int32_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return int32_t(q * b > a ? q - 1 : q);
}

// ---- The texture's rule ----

struct Texture {
  int32_t type, w, h;
  int32_t A, D, B, C, E, mode;
};

// One axis: tiles of the scaled picture (the bounds' extent when stretched), moved by the
// shift, each after the last by the tile less its seam band.
struct Axis {
  int32_t pic, tile, shift, band, period;
  bool mirror;
};

Axis AxisFor(const Texture& t, int32_t extent, int32_t pic, int32_t shift) {
  const int32_t D = std::max(t.D, 1);
  Axis a;
  a.pic = pic;
  a.tile = t.mode == 2 ? extent : std::max(1, pic * D / 100);
  a.shift = shift * a.tile / 100;
  a.band = t.mode == 2 ? 0 : (a.tile - 1) * t.E / 100;
  a.period = a.tile - a.band;
  a.mirror = t.mode == 1;
  return a;
}

// The picture pixels (and the second's weight) at position u of tile k, at the pixel centre.
void Taps(const Axis& a, int32_t k, int32_t u, int32_t* i0, int32_t* i1, int32_t* f) {
  if (a.mirror && k % 2 != 0) u = a.tile - 1 - u;
  int64_t c = (2 * int64_t{u} + 1) * a.pic * 128 / a.tile - 128;
  if (c < 0) c = 0;
  *i0 = int32_t(c / 256);
  *f = int32_t(c % 256);
  if (*i0 >= a.pic - 1) {
    *i0 = a.pic - 1;
    *f = 0;
  }
  *i1 = std::min(*i0 + 1, a.pic - 1);
}

Bytes TextureReference(const Texture& t, const Bytes& src, const Picture& p) {
  std::vector<int32_t> lum(size_t(p.w) * p.h);
  for (size_t i = 0; i < lum.size(); ++i) lum[i] = FxPixelLuminance(&p.bgr[i * 3], IMG_RGB24);
  const Axis ax = AxisFor(t, t.w, p.w, t.B), ay = AxisFor(t, t.h, p.h, t.C);
  // The brightness at tile (kx, ky), positions (ux, uy).
  const auto sample = [&](int32_t kx, int32_t ux, int32_t ky, int32_t uy) {
    int32_t x0, x1, fx, y0, y1, fy;
    Taps(ax, kx, ux, &x0, &x1, &fx);
    Taps(ay, ky, uy, &y0, &y1, &fy);
    const auto L = [&](int32_t x, int32_t y) { return lum[size_t(y) * p.w + x]; };
    const int32_t bottom = L(x0, y0) * (256 - fx) + L(x1, y0) * fx;
    const int32_t top = L(x0, y1) * (256 - fx) + L(x1, y1) * fx;
    return (bottom * (256 - fy) + top * fy + 32768) >> 16;
  };
  const int32_t bpp = ImgBytesPerPixel(t.type);
  Bytes out = src;
  for (int32_t y = 0; y < t.h; ++y) {
    const int32_t ly = y - ay.shift, ky = FloorDiv(ly, ay.period), uy = ly - ky * ay.period;
    const int32_t wy = uy < ay.band ? (uy + 1) * 256 / (ay.band + 1) : 256;
    for (int32_t x = 0; x < t.w; ++x) {
      const int32_t lx = x - ax.shift, kx = FloorDiv(lx, ax.period), ux = lx - kx * ax.period;
      const int32_t wx = ux < ax.band ? (ux + 1) * 256 / (ax.band + 1) : 256;
      // Across the seams: the tile's own sample and, in a band, the one of the tile before.
      const auto rowBlend = [&](int32_t k, int32_t u) {
        int32_t v = sample(kx, ux, k, u) * wx;
        if (wx < 256) v += sample(kx - 1, ux + ax.period, k, u) * (256 - wx);
        return v;
      };
      int32_t T = rowBlend(ky, uy);
      T = wy < 256 ? (T * wy + rowBlend(ky - 1, uy + ay.period) * (256 - wy) + 32768) >> 16
                   : (T + 128) >> 8;
      const auto mix = [&](int32_t v) { return v * (25500 - t.A * (255 - T)) / 25500; };
      uint8_t* o = &out[(size_t(y) * t.w + x) * bpp];
      const int32_t channels = t.type == IMG_LAB24 ? 1 : bpp;
      for (int32_t c = 0; c < channels; ++c)
        o[c] = uint8_t(t.type == IMG_CMYK32 ? 255 - mix(255 - o[c]) : mix(o[c]));
    }
  }
  return out;
}

DescPtr MakeTexture(const Texture& t, const Picture& p) {
  ImagePtr picture = PictureImage(p);
  return DescPtr(FxCreateTexture(t.type, t.A, t.D, t.B, t.C, t.E, t.mode, picture.get()));
}

TEST(PictureEffects, TextureFollowsItsRuleOnEveryType) {
  const Picture picture = RandomPicture(23, 17, 5);
  const Texture cases[] = {
      {IMG_RGB24, 90, 70, 40, 80, 20, 80, 0, 0},    {IMG_RGB24, 90, 70, 100, 130, -30, 10, 0, 1},
      {IMG_RGB24, 90, 70, 60, 100, 20, -40, 35, 1}, {IMG_RGB24, 90, 70, 75, 0, 0, 0, 0, 0},
      {IMG_RGB24, 90, 70, 100, 50, 13, 25, 40, 2},  {IMG_CMYK32, 60, 50, 80, 60, 30, 0, 50, 1},
      {IMG_GRAY8, 70, 40, 100, 200, 50, 0, 100, 0}, {IMG_LAB24, 50, 60, 70, 90, 40, -50, 10, 2},
      {IMG_MASK8, 64, 32, 50, 40, 20, 60, 60, 0},
  };
  for (const Texture& t : cases) {
    const Bytes src = RandomBytes(size_t(t.w) * t.h * ImgBytesPerPixel(t.type), 9);
    DescPtr desc = MakeTexture(t, picture);
    ASSERT_TRUE(desc);
    EXPECT_EQ(Applied(desc.get(), t.type, t.w, t.h, src, 0), TextureReference(t, src, picture))
        << "type " << t.type << " mode " << t.mode << " E " << t.E;
  }
}

TEST(PictureEffects, TextureLeavesTheImageAndStretchEqualsADoubledScale) {
  const Bytes src = RandomBytes(size_t(64) * 48 * 3, 4);
  // No strength, or a white picture, leaves every byte.
  const Picture random = RandomPicture(20, 20, 3), white = FlatPicture(9, 7, 255, 255, 255);
  DescPtr none = MakeTexture({IMG_RGB24, 64, 48, 0, 100, 10, 10, 30, 1}, random);
  EXPECT_EQ(Applied(none.get(), IMG_RGB24, 64, 48, src, 16), src);
  DescPtr whiteOver = MakeTexture({IMG_RGB24, 64, 48, 100, 60, 0, 0, 40, 0}, white);
  EXPECT_EQ(Applied(whiteOver.get(), IMG_RGB24, 64, 48, src, 16), src);
  // Stretched over a picture half the bounds' size: the picture at 200 % (no seams); the seam
  // setting does not reach the stretch.
  const Picture half = RandomPicture(32, 24, 8);
  DescPtr stretched = MakeTexture({IMG_RGB24, 64, 48, 100, 100, 25, -10, 60, 2}, half);
  DescPtr doubled = MakeTexture({IMG_RGB24, 64, 48, 100, 200, 25, -10, 0, 0}, half);
  const Bytes out = Applied(stretched.get(), IMG_RGB24, 64, 48, src, 16);
  EXPECT_EQ(out, Applied(doubled.get(), IMG_RGB24, 64, 48, src, 16));
  EXPECT_NE(out, src);
  // Seams of 0 % blend nothing: the mirrored tiles at 0 % are the mirrored tiles of the rule
  // without any band, and a band changes pixels.
  DescPtr plain = MakeTexture({IMG_RGB24, 64, 48, 100, 50, 0, 0, 0, 1}, random);
  DescPtr blended = MakeTexture({IMG_RGB24, 64, 48, 100, 50, 0, 0, 50, 1}, random);
  const Bytes flat = Applied(plain.get(), IMG_RGB24, 64, 48, src, 0);
  EXPECT_EQ(flat, TextureReference({IMG_RGB24, 64, 48, 100, 50, 0, 0, 0, 1}, src, random));
  EXPECT_NE(flat, Applied(blended.get(), IMG_RGB24, 64, 48, src, 0));
}

// ---- The displacement's rule ----

struct Displace {
  int32_t type, w, h;
  int32_t P, Q, A, B;
};

int32_t Edge(int32_t i, int32_t n, bool wrap) {
  if (!wrap) return std::clamp(i, 0, n - 1);
  return ((i % n) + n) % n;
}

Bytes DisplaceReference(const Displace& d, const Bytes& src, const Picture& p) {
  const int32_t bpp = ImgBytesPerPixel(d.type);
  Bytes out(src.size());
  const auto at = [&](int32_t x, int32_t y, int32_t c) {
    return int32_t(src[(size_t(y) * d.w + x) * bpp + c]);
  };
  for (int32_t y = 0; y < d.h; ++y) {
    for (int32_t x = 0; x < d.w; ++x) {
      const int32_t px = d.P ? x * p.w / d.w : x % p.w, py = d.P ? y * p.h / d.h : y % p.h;
      const uint8_t* pixel = &p.bgr[(size_t(py) * p.w + px) * 3];
      const int64_t sx = int64_t{x} * 256 + int64_t{pixel[2] - 128} * d.A * d.w / 100;
      const int64_t sy = int64_t{y} * 256 + int64_t{pixel[1] - 128} * d.B * d.h / 100;
      uint8_t* o = &out[(size_t(y) * d.w + x) * bpp];
      if (d.type == IMG_PALETTED) {
        *o = uint8_t(at(Edge(FloorDiv(sx + 128, 256), d.w, d.Q),
                        Edge(FloorDiv(sy + 128, 256), d.h, d.Q), 0));
        continue;
      }
      const int32_t x0 = FloorDiv(sx, 256), y0 = FloorDiv(sy, 256);
      const int32_t fx = int32_t(sx - int64_t{x0} * 256), fy = int32_t(sy - int64_t{y0} * 256);
      const int32_t xa = Edge(x0, d.w, d.Q), xb = Edge(x0 + 1, d.w, d.Q);
      const int32_t ya = Edge(y0, d.h, d.Q), yb = Edge(y0 + 1, d.h, d.Q);
      for (int32_t c = 0; c < bpp; ++c) {
        const int32_t bottom = at(xa, ya, c) * (256 - fx) + at(xb, ya, c) * fx;
        const int32_t top = at(xa, yb, c) * (256 - fx) + at(xb, yb, c) * fx;
        o[c] = uint8_t((bottom * (256 - fy) + top * fy + 32768) >> 16);
      }
    }
  }
  return out;
}

DescPtr MakeDisplace(const Displace& d, const Picture& p) {
  ImagePtr picture = PictureImage(p);
  return DescPtr(FxCreateDisplace(d.type, d.P, d.Q, d.A, d.B, picture.get()));
}

TEST(PictureEffects, DisplacementFollowsItsRuleOnEveryType) {
  const Picture picture = RandomPicture(19, 13, 6);
  const Displace cases[] = {
      {IMG_RGB24, 90, 70, 0, 0, 10, 10},   {IMG_RGB24, 90, 70, 1, 1, 40, 25},
      {IMG_RGB24, 90, 70, 0, 1, 100, 0},   {IMG_CMYK32, 60, 50, 1, 0, 30, 30},
      {IMG_GRAY8, 70, 40, 0, 1, 20, 80},   {IMG_PALETTED, 80, 60, 1, 1, 50, 50},
      {IMG_LAB24, 50, 50, 0, 0, 60, 10},   {IMG_MASK8, 64, 32, 1, 0, 15, 100},
  };
  for (const Displace& d : cases) {
    const Bytes src = RandomBytes(size_t(d.w) * d.h * ImgBytesPerPixel(d.type), 2);
    DescPtr desc = MakeDisplace(d, picture);
    ASSERT_TRUE(desc);
    const Bytes want = DisplaceReference(d, src, picture);
    for (const int32_t tile : {0, 16}) {
      EXPECT_EQ(Applied(desc.get(), d.type, d.w, d.h, src, tile), want)
          << "type " << d.type << " P " << d.P << " Q " << d.Q << " tile " << tile;
    }
  }
}

TEST(PictureEffects, DisplacementShiftsByItsRedAndGreen) {
  const int32_t w = 256, h = 40;
  const Bytes src = RandomBytes(size_t(w) * h * 3, 7);
  // Grey 128 moves nothing at any strength.
  DescPtr grey = MakeDisplace({IMG_RGB24, w, h, 1, 1, 100, 100}, FlatPicture(5, 5, 128, 128, 128));
  EXPECT_EQ(Applied(grey.get(), IMG_RGB24, w, h, src, 64), src);
  // Full red at A = 100: 127 x W / 256 = 127 pixels to the right, held to the edge or wrapped.
  for (const int32_t Q : {0, 1}) {
    DescPtr red = MakeDisplace({IMG_RGB24, w, h, 0, Q, 100, 100}, FlatPicture(3, 3, 0, 128, 255));
    const Bytes out = Applied(red.get(), IMG_RGB24, w, h, src, 64);
    Bytes want(src.size());
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        std::copy_n(&src[(size_t(y) * w + size_t(Edge(x + 127, w, Q))) * 3], 3,
                    &want[(size_t(y) * w + x) * 3]);
    EXPECT_EQ(out, want) << "Q " << Q;
  }
}

TEST(PictureEffects, PalettedImagesKeepOnlyTheirOwnIndices) {
  const int32_t w = 70, h = 50;
  Bytes src(size_t(w) * h);
  for (size_t i = 0; i < src.size(); ++i)
    src[i] = uint8_t((i * 7 + i / w) % 3 == 0 ? 3 : i % 2 ? 7 : 200);
  DescPtr desc = MakeDisplace({IMG_PALETTED, w, h, 1, 0, 35, 45}, RandomPicture(11, 9, 1));
  for (const int32_t tile : {0, 16}) {
    const Bytes out = Applied(desc.get(), IMG_PALETTED, w, h, src, tile);
    EXPECT_EQ(std::set<uint8_t>(out.begin(), out.end()), (std::set<uint8_t>{3, 7, 200})) << tile;
    EXPECT_NE(out, src) << tile;
  }
}

TEST(PictureEffects, SameBytesAtAnyThreadCountAndTileSize) {
  const int32_t w = 300, h = 270;
  const Bytes src = RandomBytes(size_t(w) * h * 3, 12);
  const Picture picture = RandomPicture(61, 47, 13);
  const Texture t = {IMG_RGB24, w, h, 85, 120, 30, -20, 25, 1};
  DescPtr texture = MakeTexture(t, picture);
  const Bytes textureWant = TextureReference(t, src, picture);
  const Displace d = {IMG_RGB24, w, h, 0, 1, 20, 30};
  DescPtr displace = MakeDisplace(d, picture);
  const Bytes displaceWant = DisplaceReference(d, src, picture);
  for (const int32_t tile : {64, 256}) {
    for (const int32_t threads : {1, 3, 8}) {
      EXPECT_EQ(Applied(texture.get(), IMG_RGB24, w, h, src, tile, threads), textureWant)
          << tile << " " << threads;
      EXPECT_EQ(Applied(displace.get(), IMG_RGB24, w, h, src, tile, threads), displaceWant)
          << tile << " " << threads;
    }
  }
}

TEST(PictureEffects, FactoriesRefuseWhatTheyCannotTake) {
  ImagePtr picture = PictureImage(RandomPicture(4, 4, 1));
  EXPECT_EQ(FxCreateTexture(IMG_RGB24, 100, 100, 0, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(FxCreateTexture(IMG_PALETTED, 100, 100, 0, 0, 0, 0, picture.get()), nullptr);
  EXPECT_EQ(FxCreateDisplace(IMG_RGB24, 0, 0, 10, 10, nullptr), nullptr);
  EXPECT_EQ(FxCreateDisplace(IMG_BITS1, 0, 0, 10, 10, picture.get()), nullptr);
  // Values out of range are held: a mode of 5 is the stretch.
  DescPtr wild = DescPtr(FxCreateTexture(IMG_RGB24, 300, -5, 500, -500, 900, 5, picture.get()));
  DescPtr held = DescPtr(FxCreateTexture(IMG_RGB24, 100, 1, 100, -100, 100, 2, picture.get()));
  ASSERT_TRUE(wild && held);
  EXPECT_TRUE(std::equal(wild->param, wild->param + 13, held->param));
}

}  // namespace
