// The page curl: the reviewed pictures of every corner and orientation, the pixel helpers and
// the shading, the bands it must leave, CMYK, masks, the two orientations as each other's
// turn, and the same bytes whatever the tiles or threads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/page_curl.h"
#include "engine_test_util.h"
#include "tests/raster/golden_png.h"

namespace {

constexpr int32_t kW = 240, kH = 160;

// Colour ramps with a checkered field; bytes B, G, R, rows from the bottom.
Bytes Picture(int32_t w, int32_t h) {
  Bytes bytes(size_t(w) * h * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &bytes[(size_t(y) * w + x) * 3];
      // Cells are 20 pixels wide and high. With the 240 x 160 picture both branches stay within a
      // byte: 60 + y reaches 219 and 230 - x / 2 falls to 111, so no channel wraps.
      const bool check = ((x / 20) + (y / 20)) % 2;
      p[0] = uint8_t(check ? 60 + y : 200 - y / 2);
      p[1] = uint8_t(x * 255 / w);
      p[2] = uint8_t(check ? 230 - x / 2 : 40 + y);
    }
  return bytes;
}

// Reference() hard-codes the same two colours, 127 for the back of the sheet and 255 for the
// ground. A change here has to be made there too, or every comparison with the plain loops fails.
DescPtr Curl(int32_t type, int32_t orientation, int32_t corner, int32_t w = 50, int32_t h = 50,
             int32_t opaque = 1) {
  return DescPtr(FxCreatePageCurl(type, orientation, w, h, corner, opaque,
                                  ClrPlain(CLR_RGB, 127, 127, 127, 0),
                                  ClrPlain(CLR_RGB, 255, 255, 255, 0), 0));
}

TEST(PageCurl, EveryCornerAndOrientationMatchesItsReviewedPicture) {
  const Bytes picture = Picture(kW, kH);
  auto src = Grid(IMG_RGB24, kW, kH, 64, 64);
  WriteAll(src->image(), picture);
  for (int32_t corner = 0; corner < 4; ++corner) {
    for (int32_t orientation = 0; orientation < 2; ++orientation) {
      DescPtr desc = Curl(IMG_RGB24, orientation, corner);
      const Bytes out = Apply(desc.get(), src->image());
      std::vector<uint8_t> rgb(out.size());
      // Image rows run from the bottom with bytes B, G, R, while the golden picture wants rows
      // from the top with R, G, B. Row 0 therefore goes to row 159, and output channel c is taken
      // from byte 2 - c.
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
          for (int32_t c = 0; c < 3; ++c)
            rgb[(size_t(kH - 1 - y) * kW + x) * 3 + c] = out[(size_t(y) * kW + x) * 3 + 2 - c];
      const std::string name = "curl_corner" + std::to_string(corner) + "_orient" +
                               std::to_string(orientation);
      ExpectGoldenPng(std::string(LIMNER_TEST_DATA) + "/effects/engine/" + name + ".png", kW, kH,
                      rgb,
                      [&](int32_t x, int32_t y) {
                        // The y handed in counts from the top of the picture, so it is turned back
                        // to name the image's own row: picture row 0 is reported as 159.
                        return name + " at (" + std::to_string(x) + ", " +
                               std::to_string(kH - 1 - y) + ")";
                      },
                      name + ".actual.png");
    }
  }
}

// The curl in plain loops over the whole region, each position's zone decided on its own
// from the line's positions, the pixel helpers doing the painting. `pixels` (and `mask`) hold
// the whole image, already copied from the source.
void Reference(int32_t type, int32_t w, int32_t h, const RectL& a, int32_t orientation,
               int32_t corner, int32_t wp, int32_t hp, int32_t opaque, Bytes* pixels,
               Bytes* mask) {
  const int32_t bpp = ImgBytesPerPixel(type);
  // Both edges of the area are inclusive, hence the + 1, and the division truncates. For x from 5
  // to 290 at 50 percent this is 286 * 50 / 100 = 143 columns. Either size coming out as 0 means
  // no curl, and the buffers stay as they were.
  const int32_t cw = (a.x1 + 1 - a.x0) * wp / 100, ch = (a.top + 1 - a.bottom) * hp / 100;
  if (!cw || !ch) return;
  uint8_t back[4] = {}, ground[4] = {}, groundInv[4] = {};
  FxColorToPixel(ClrPlain(CLR_RGB, 127, 127, 127, 0), back, bpp, FxColorForm(type));
  FxColorToPixel(ClrPlain(CLR_RGB, 255, 255, 255, 0), ground, bpp, FxColorForm(type));
  std::copy_n(ground, 4, groundInv);
  const bool cmyk = type == IMG_CMYK32;
  // CMYK pixels are complemented before they are painted and again afterwards, so the colours
  // mixed in between must be complemented as well. `ground` itself stays as converted, because it
  // is also copied straight into finished pixels.
  if (cmyk)
    for (int32_t c = 0; c < 4; ++c) back[c] = uint8_t(255 - back[c]), groundInv[c] = uint8_t(255 - ground[c]);
  const bool right = corner == 0 || corner == 2, top = corner < 2;
  // A is the region's length along a line and B the number of lines. Orientation 1 only exchanges
  // the two, so all the geometry below is written once.
  const int32_t A = orientation ? ch : cw, B = orientation ? cw : ch;
  // Region position (i, j) as image coordinates.
  const auto xy = [&](int32_t i, int32_t j, int32_t* x, int32_t* y) {
    // i counts inward from the area's edge on the corner's side, and j counts towards the corner.
    // The corner pixel itself is therefore i = 0, j = B - 1, and j = 0 is the line farthest from
    // it.
    const int32_t along = i, across = j;
    if (!orientation) {
      *x = right ? a.x1 - along : a.x0 + along;
      *y = top ? a.top - ch + 1 + across : a.bottom + ch - 1 - across;
    } else {
      *y = top ? a.top - along : a.bottom + along;
      *x = right ? a.x1 - cw + 1 + across : a.x0 + cw - 1 - across;
    }
  };
  // s is how far the curled part grows with each line. The angles derived from it place the free
  // edge (phi) and the roll, so for A = B the slope is 1, theta is 45 degrees and phi is 27.
  const double s = double(A) / B, theta = std::atan(s), phi = theta * 0.6;
  const double T = B * std::tan(theta * 0.6), psi = theta * -0.19 + 0.29, tp = std::tan(psi);
  // The roll is a circle of radius yc centred at i = xc, j = B - yc, so it touches j = B. R2 is
  // the square of a radius one pixel smaller, and the ring between the two is the soft rim. For A
  // = B = 100, xc is about 47.1 and yc about 7.5.
  const double xc = -(B - A * tp) / (tp - B / T), yc = B - (B / T) * xc, R2 = (yc - 1) * (yc - 1);
  // These are the lines where the painting changes: below L1 the circle is not reached, below L2
  // the sheet's back is still drawn up to the line's end, and below L3 the free edge still shows.
  // For A = B = 100 they are about 85.0, 85.3 and 95.9.
  const double L1 = B - 2 * yc, L2 = B - yc * (std::cos(2 * psi) + 1), L3 = B - yc * (1 - std::sin(phi));
  // A slope below 1 would truncate to 0, and this value is both a divisor and the length of the
  // soft end, so it is held to at least 1.
  const int32_t sInt = std::max(1, int32_t(s));
  uint8_t shade[513];
  FxCurlShadeCopy(shade);
  int32_t r = 513;
  // The order from the corner inward matters: the shade table and its resolution r carry over from
  // line to line, and r decides whether the next line smooths the table again.
  for (int32_t j = B - 1; j >= 0; --j) {
    const double P = j * s;
    const int32_t Q = int32_t(P);
    const double d = B - j - yc;
    // V is where line j enters the circle. A line with d > yc misses it, and the square root would
    // be of a negative number, so V falls back to the centre.
    const double V = d > yc ? xc : xc - std::sqrt(yc * yc - d * d);
    const double U = std::min({j * std::tan(phi), P, V});
    // On lines that cross the circle, 2 * xc - V is the point where they leave it, the mirror
    // image of V about the centre.
    const double W = L1 > j ? U : 2 * xc - V;
    const int32_t Ui = int32_t(U), Vi = int32_t(V), Wi = int32_t(W);
    FxCurlShadeSmooth(shade, Q - Ui, &r);
    // This scales the shade index so that it runs from 0 at U to 512 at P. With U = 10 and P = 74,
    // G is 8 and i = 42 gets index 256. An empty span gets 0 instead of a division by zero.
    const double G = j == 0 || P <= U ? 0 : 512 / (P - U);
    // The last pixels of the line, at least one and at most sInt, form its soft end. With Q = 74,
    // Wi = 10 and sInt = 3, endA is 72 and i = 72 to 74 are blended.
    const int32_t endA = Q - std::max(1, std::min(Q - Wi, sInt)) + 1;
    const int32_t inner = yc - 1 >= d ? int32_t(xc - std::sqrt(R2 - d * d)) : Q;
    // Only positions from `low` upward can receive paint, so CMYK pixels are complemented from
    // there. Everything below it ends as plain ground.
    const int32_t low = L3 > j ? Ui : Vi + 1;
    for (int32_t i = Q; i >= 0; --i) {
      int32_t x, y;
      xy(i, j, &x, &y);
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      uint8_t* p = &(*pixels)[(size_t(y) * w + x) * bpp];
      uint8_t* m = mask ? &(*mask)[size_t(y) * w + x] : nullptr;
      const int32_t n = std::clamp(int32_t(G * i - G * U), 0, 512);
      if (cmyk && i >= low)
        for (int32_t c = 0; c < 4; ++c) p[c] = uint8_t(255 - p[c]);
      const auto edgeAt = [&](double span, bool keep) {
        // Coverage is the part of the pixel beyond the edge: with U = 10.25 the pixel i = 10 gets
        // int(255 - 63.75) = 191. A span under one pixel scales it down further, or drops it when
        // `keep` is false.
        int32_t coverage = int32_t(255 - 255 * (U - i));
        if (span < 1) coverage = keep ? int32_t(span * coverage) & 0xFF : 0;
        if (m) {
          // With a mask the pixel takes the full paint and the mask carries the softness, so the
          // coverage is not applied twice. A mask of 200 at coverage 191 becomes 200 * 191 / 255 =
          // 149.
          FxCurlPaintBack(type, bpp, p, shade[0], back, opaque);
          *m = uint8_t(*m * coverage / 255);
        } else {
          FxCurlBlendEdge(type, bpp, p, coverage, shade[0], groundInv, back, opaque);
        }
      };
      const auto rollAt = [&](bool clampAlpha, bool overGround) {
        const double Z = (j - B + yc) * (j - B + yc) + (i - xc) * (i - xc);
        // Inside the smaller circle the picture is only darkened. Outside it the alpha falls with
        // the distance to the full circle: 0.4 pixels within it gives 102, and a point beyond it
        // would go negative, which clampAlpha holds at 0.
        if (Z <= R2) return FxCurlDarken(type, bpp, p, n);
        int32_t alpha = int32_t((yc - std::sqrt(Z)) * 255);
        if (clampAlpha) alpha = std::max(0, alpha);
        if (!overGround) return FxCurlBlendRim(type, bpp, p, alpha, shade[n], n, nullptr, back);
        if (m) {
          FxCurlDarken(type, bpp, p, n);
          *m = uint8_t(alpha * *m / 255);
          return;
        }
        FxCurlBlendRim(type, bpp, p, alpha, shade[n], n, groundInv, back);
      };
      bool painted = true;
      if (L2 > j && i >= endA) {
        int32_t alpha = int32_t((P - i) / sInt * 255);
        if (P - W < 1) alpha = j == 0 ? int32_t((theta - phi) / std::atan(1.0) * 255) & 0xFF
                               : P - W <= 0 ? 0 : int32_t((P - W) * alpha) & 0xFF;
        FxCurlBlendEdge(type, bpp, p, alpha, shade[n], nullptr, back, opaque);
      } else if (L2 > j && i > Wi) {
        FxCurlPaintBack(type, bpp, p, shade[n], back, opaque);
      } else if (L1 > j) {
        if (i == Ui) edgeAt(P - U, P - W > 1);
        else painted = false;
      } else if (i > Vi && (L2 > j || i <= inner)) {
        rollAt(L2 <= j, L2 <= j && L3 <= j);
      } else if (L2 <= j && i > Vi) {
        FxCurlDarken(type, bpp, p, n);
      } else if (j < L3 && i > Ui) {
        FxCurlPaintBack(type, bpp, p, shade[n], back, opaque);
      } else if (j < L3 && i == Ui) {
        edgeAt(V - U, true);
      } else {
        painted = false;
      }
      if (cmyk && i >= low)
        for (int32_t c = 0; c < 4; ++c) p[c] = uint8_t(255 - p[c]);
      if (!painted) {
        // The ground goes in after the second complement, since it is stored as converted. A zero
        // mask marks the pixel as uncovered by the sheet.
        std::copy_n(ground, bpp, p);
        if (m) *m = 0;
      }
    }
  }
}

struct Ran {
  Bytes pixels, mask;
};
// The destination starts as a copy of the source, so pixels the effect does not touch compare
// equal to Reference(), which also paints over a copy. Without `cover` no masks are made and the
// returned mask is empty.
Ran RunCurl(int32_t type, int32_t w, int32_t h, const Bytes& src, const Bytes* cover,
            const RectL& area, int32_t orientation, int32_t corner, int32_t wp, int32_t hp,
            int32_t opaque, int32_t tile) {
  ImagePair images(type, w, h, tile, src, src);
  if (cover) {
    ImagePair::Mask(images.src(), *cover);
    ImagePair::Mask(images.dst(), *cover);
  }
  DescPtr desc = Curl(type, orientation, corner, wp, hp, opaque);
  // EXPECT is needed here because a fatal ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_EQ(FxRun(images.dst(), images.src(), &area, &area, &area, desc.get(), nullptr), FX_DONE);
  return {ReadAll(images.dst()), cover ? ReadAll(images.dst()->mask) : Bytes()};
}

TEST(PageCurl, EveryTypeEqualsThePlainLoops) {
  const int32_t w = 300, h = 260;
  // The area stays clear of all four image edges, so a mix-up between the area's corners and the
  // image's shows up as a difference.
  const RectL area = {5, 250, 290, 7};
  for (int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_MASK8}) {
    const int32_t bpp = ImgBytesPerPixel(type);
    const Bytes src = RandomBytes(size_t(w) * h * bpp, 70 + uint32_t(type));
    const Bytes cover = RandomBytes(size_t(w) * h, 71);
    struct Case {
      int32_t orientation, corner, wp, hp, opaque;
    };
    for (const Case& c : {Case{0, 0, 50, 50, 1}, Case{1, 1, 80, 30, 0}, Case{0, 2, 25, 90, 0},
                          Case{1, 3, 100, 100, 1}, Case{0, 3, 40, 60, 1}, Case{1, 2, 60, 45, 0}}) {
      for (bool masks : {false, true}) {
        Bytes expected = src, expectedMask = cover;
        Reference(type, w, h, area, c.orientation, c.corner, c.wp, c.hp, c.opaque, &expected,
                  masks ? &expectedMask : nullptr);
        // This guards the comparison itself: if the plain loops painted nothing, an effect that
        // did nothing would pass.
        ASSERT_NE(expected, src);
        for (int32_t tile : {0, 64, 256}) {
          const Ran ran = RunCurl(type, w, h, src, masks ? &cover : nullptr, area, c.orientation,
                                  c.corner, c.wp, c.hp, c.opaque, tile);
          EXPECT_TRUE(ran.pixels == expected) << "type " << type << " corner " << c.corner << " orientation "
                                              << c.orientation << " masks " << masks << " tile " << tile;
          if (masks) {
            EXPECT_TRUE(ran.mask == expectedMask) << "type " << type << " corner " << c.corner;
          }
        }
      }
    }
  }
}

TEST(PageCurl, TheHelpersAndTheShading) {
  uint8_t p[3] = {200, 100, 4};
  // Index 0 keeps a quarter of the value, 200 to 50, and index 512 keeps all of it.
  FxCurlDarken(IMG_RGB24, 3, p, 0);
  EXPECT_EQ(p[0], 50);
  EXPECT_EQ(p[1], 25);
  EXPECT_EQ(p[2], 1);
  FxCurlDarken(IMG_RGB24, 3, p, 512);
  EXPECT_EQ(p[0], 50);
  // Lab darkens its lightness only.
  uint8_t lab[3] = {200, 90, 160};
  FxCurlDarken(IMG_LAB24, 3, lab, 0);
  EXPECT_EQ(lab[0], 50);
  EXPECT_EQ(lab[1], 90);
  EXPECT_EQ(lab[2], 160);
  // The base table: a half cosine from 80 at the free edge to 176 at the fold.
  const uint8_t* base = FxCurlShadeTable();
  EXPECT_EQ(base[0], 80);
  EXPECT_EQ(base[256], 128);
  EXPECT_EQ(base[512], 176);
  // A span shorter than the resolution smooths with window max(769 / r, 513 / span, 2).
  struct Case {
    int32_t r, span, window;
  };
  // For r = 513 and span 100 the candidates are 769 / 513 = 1, 513 / 100 = 5 and 2, so the window
  // is 5 and r becomes 102. The second case starts from that r, where 769 / 102 = 7 wins over 513
  // / 90 = 5.
  for (const Case& c : {Case{513, 100, 5}, Case{102, 90, 7}, Case{513, 400, 2}, Case{20, 3, 171}}) {
    uint8_t work[513], expected[513];
    FxCurlShadeCopy(work);
    int32_t r = c.r;
    FxCurlShadeSmooth(work, c.span, &r);
    FxBoxSmoothBytes(expected, c.window, 513, base);
    EXPECT_EQ(r, 513 / c.window) << c.r << " " << c.span;
    EXPECT_TRUE(std::equal(work, work + 513, expected)) << c.r << " " << c.span;
  }
  uint8_t work[513];
  FxCurlShadeCopy(work);
  int32_t r = 60;
  FxCurlShadeSmooth(work, 60, &r);  // not shorter: nothing happens
  EXPECT_EQ(r, 60);
  EXPECT_TRUE(std::equal(work, work + 513, base));
  // The running mean repeats its ends.
  uint8_t ramp[513], out[513];
  for (int32_t i = 0; i < 513; ++i) ramp[i] = uint8_t(i / 2 + (i % 7));
  FxBoxSmoothBytes(out, 6, 513, ramp);
  for (int32_t i : {0, 1, 2, 200, 510, 512}) {
    int32_t sum = 0;
    // An even window of 6 covers i - 3 to i + 2. At i = 0 the first entry is therefore counted
    // four times.
    for (int32_t k = i - 3; k < i + 3; ++k) sum += ramp[std::clamp(k, 0, 512)];
    EXPECT_EQ(out[i], sum / 6) << i;
  }
}

TEST(PageCurl, BandsItLeavesAndTheTurnedOrientation) {
  // An area narrower than 100 pixels at 1 percent: no curl at all.
  const Bytes small = RandomBytes(60 * 50 * 3, 80);
  const RectL smallArea = {0, 49, 59, 0};
  EXPECT_TRUE(RunCurl(IMG_RGB24, 60, 50, small, nullptr, smallArea, 0, 0, 1, 50, 1, 32).pixels == small);
  // The first line (j = 0), whose slope is 0, changes only its pixel at the image edge (its
  // shade is the work table's entry 0, as the plain loops above show for every line).
  const int32_t w = 200, h = 120;
  const Bytes src = RandomBytes(size_t(w) * h * 3, 81);
  const RectL area = {0, h - 1, w - 1, 0};
  const Ran ran = RunCurl(IMG_RGB24, w, h, src, nullptr, area, 0, 0, 50, 50, 1, 64);
  const size_t edge = (size_t(h - 60) * w + w - 1) * 3;  // i = 0, j = 0 of corner 0
  EXPECT_FALSE(std::equal(&src[edge], &src[edge] + 3, &ran.pixels[edge]));
  // Of the line's 100 region pixels, the 99 to the left of the edge pixel must still be the
  // source's.
  EXPECT_TRUE(std::equal(&src[edge - 3 * 99], &src[edge], &ran.pixels[edge - 3 * 99]));
  // Outside the corner region every pixel is the source's.
  for (int32_t yy = 0; yy < h; ++yy)
    for (int32_t xx = 0; xx < w; ++xx)
      if (xx < w - 100 || yy < h - 60) {
        ASSERT_TRUE(std::equal(&ran.pixels[(size_t(yy) * w + xx) * 3], &ran.pixels[(size_t(yy) * w + xx) * 3] + 3,
                               &src[(size_t(yy) * w + xx) * 3]))
            << xx << "," << yy;
      }
  // Orientation 1 at corner 0 is orientation 0 on the turned image, A and B exchanged.
  Bytes turned(src.size());
  // Pixel (x, y) moves to (y, x), so the turned image is 120 wide and 200 high. Both runs then
  // have A = 60 and B = 84, once from 30 percent of the width and once from 30 percent of the
  // height.
  for (int32_t yy = 0; yy < h; ++yy)
    for (int32_t xx = 0; xx < w; ++xx)
      std::copy_n(&src[(size_t(yy) * w + xx) * 3], 3, &turned[(size_t(xx) * h + yy) * 3]);
  const RectL turnedArea = {0, w - 1, h - 1, 0};
  const Ran rows = RunCurl(IMG_RGB24, w, h, src, nullptr, area, 0, 0, 30, 70, 1, 64);
  const Ran columns = RunCurl(IMG_RGB24, h, w, turned, nullptr, turnedArea, 1, 0, 70, 30, 1, 64);
  for (int32_t yy = 0; yy < h; ++yy)
    for (int32_t xx = 0; xx < w; ++xx)
      ASSERT_TRUE(std::equal(&rows.pixels[(size_t(yy) * w + xx) * 3], &rows.pixels[(size_t(yy) * w + xx) * 3] + 3,
                             &columns.pixels[(size_t(xx) * h + yy) * 3]))
          << xx << "," << yy;
}

TEST(PageCurl, CmykAndMasks) {
  const int32_t w = 180, h = 140;
  const RectL area = {0, h - 1, w - 1, 0};
  const Bytes src = RandomBytes(size_t(w) * h * 4, 90);
  const Bytes cover = RandomBytes(size_t(w) * h, 91);
  const Ran cmyk = RunCurl(IMG_CMYK32, w, h, src, &cover, area, 0, 3, 50, 50, 1, 64);
  uint8_t ground[4];
  FxColorToPixel(ClrPlain(CLR_RGB, 255, 255, 255, 0), ground, 4, 1);
  // Corner 3 (bottom-left): the pixel at the corner is ground, as converted, with mask 0; one
  // far from the region is the source's.
  EXPECT_TRUE(std::equal(ground, ground + 4, &cmyk.pixels[0]));
  EXPECT_EQ(cmyk.mask[0], 0);
  const size_t far = (size_t(h - 1) * w + w - 1) * 4;
  EXPECT_TRUE(std::equal(&src[far], &src[far] + 4, &cmyk.pixels[far]));
  // Some edge pixels keep a part of their mask.
  int32_t scaled = 0;
  // Counts masks that were reduced but not cleared, which only the soft edge and rim produce;
  // ground pixels have mask 0.
  for (size_t i = 0; i < cover.size(); ++i) scaled += cmyk.mask[i] && cmyk.mask[i] < cover[i];
  EXPECT_GT(scaled, 0);
  // The same ground without masks keeps the background colour everywhere it shows.
  const Ran plain = RunCurl(IMG_CMYK32, w, h, src, nullptr, area, 0, 3, 50, 50, 1, 64);
  EXPECT_TRUE(std::equal(ground, ground + 4, &plain.pixels[0]));
}

TEST(PageCurl, TheBytesDoNotDependOnTheThreads) {
  const int32_t w = 333, h = 301;
  const RectL area = {0, h - 1, w - 1, 0};
  const Bytes src = RandomBytes(size_t(w) * h * 3, 92);
  Bytes expected = src;
  Reference(IMG_RGB24, w, h, area, 0, 1, 70, 60, 0, &expected, nullptr);
  for (int32_t threads : {1, 3, 8}) {
    ThreadCount count(threads);
    EXPECT_TRUE(RunCurl(IMG_RGB24, w, h, src, nullptr, area, 0, 1, 70, 60, 0, 64).pixels == expected) << threads;
  }
}

}  // namespace
