/*
 * Holds the arithmetic between pairs of colour models, done in integers throughout this code. Most
 * converters first let Expect check the source model, then compute from the source bytes and
 * replace the whole output record through ClrPlain. The conversions between RGB and Lab offset
 * form go through the row converters instead and set just the components and the model. Source
 * values are read, or the source is copied, before the output is written, which is what lets both
 * be the same record.
 */
#include "color/pairwise.h"

#include <algorithm>
#include <cstdint>

#include "color/cms_rows.h"
#include "color/hue.h"

namespace {

// A converter's check of its source model; a wrong one leaves an empty plain colour behind.
bool Expect(ColorRec* out, const ColorRec* src, int model) {
  // A match writes nothing, so src is still intact when it is the same record as out. On a
  // mismatch the components keep their old bytes and only model, kind and name change.
  if (src->model == model) return true;
  out->model = CLR_NONE;
  out->kind = CLR_KIND_PLAIN;
  out->name = nullptr;
  return false;
}

// Takes red first but stores blue first, so comp[0] is blue and comp[2] red. Red, Green and Blue
// below read the same order and must change together with it.
void PutRgb(ColorRec* out, int red, int green, int blue) {
  *out = ClrPlain(CLR_RGB, blue, green, red, 0);
}

int Red(const ColorRec* c) { return c->comp[2]; }
int Green(const ColorRec* c) { return c->comp[1]; }
int Blue(const ColorRec* c) { return c->comp[0]; }

// Takes 64 bits so that fixed-point results are clamped before they are narrowed to int.
int Clamp255(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); }

// a x b / c rounded half away from zero.
int MulDivRound(int a, int b, int c) {
  // Widened before the product so that it cannot overflow. The divisor must be positive: 50
  // percent gives (50 * 255 + 50) / 100 = 128, and 128 goes back as (12800 + 127) / 255 = 50.
  const int64_t n = static_cast<int64_t>(a) * b;
  return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

// The weights add up to 1000, so white stays 255. The division truncates, while the luma in
// ClrRgbToLumaChroma is rounded.
int Gray(int red, int green, int blue) { return (299 * red + 587 * green + 114 * blue) / 1000; }

// The NTSC YIQ matrix. I spans +-151.98 and Q +-133.37; each is scaled by 127 over a slightly
// wider span and offset by 128.5 so that truncation rounds it into 1..255.
constexpr int64_t YIQ_I_SPAN = 152000;
constexpr int64_t YIQ_Q_SPAN = 134000;
// The inverse matrix in millionths; Y is in whole units, I and Q in thousandths times 127.
constexpr int64_t YIQ_INVERSE[3][2] = {{956171, 621433}, {-272689, -646813}, {-1103744, 1700623}};
constexpr int64_t YIQ_UNIT = 1000000LL * 1000 * 127;

// CIE L*a*b* with L* = L x 100 / 255 and a*, b* the signed bytes, relative to the D50 white;
// XYZ bytes are 255 x the tristimulus value (Y of white 1). Fixed point in millionths.
constexpr int64_t LAB_WHITE_X = 964220;
constexpr int64_t LAB_WHITE_Z = 825210;

// f^-1 of CIE 1976: the cube above 6/29, the linear segment 3 (6/29)^2 (t - 4/29) below.
int64_t LabInverseF(int64_t t) {
  // The threshold is compared as t * 29 so that 6/29 needs no rounding. Dividing between the
  // multiplications keeps the cube in millionths. Negative t takes the linear branch and stays
  // negative until the caller clamps it.
  if (t * 29 > 6000000) return t * t / 1000000 * t / 1000000;
  return 108 * (29 * t - 4000000) / 24389;
}

// f of CIE 1976 in millionths: the cube root above (6/29)^3, the linear segment below.
int64_t LabF(int64_t t) {
  if (t * 24389 <= 216000000) return t * 841 / 108 + 4000000 / 29;
  // With f in millionths, its cube is t times 10^12, so the search looks for the largest integer
  // whose cube does not exceed n. For t = 1000000 that is 1000000.
  const int64_t n = t * 1000000000000LL;
  // The upper bound limits the root to 2.0; its cube, 8 * 10^18, still fits in 64 signed bits, so
  // a much larger bound would overflow.
  int64_t lo = 0, hi = 2000000;
  while (lo < hi) {
    // Rounded up so that lo = mid makes progress when only two candidates are left; rounding down
    // would loop forever.
    const int64_t mid = (lo + hi + 1) / 2;
    if (mid * mid * mid <= n) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

}  // namespace

void ClrHsbToRgb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_HSB)) return;
  int16_t r, g, b;
  // The hue is a 16-bit word in the first two components, low byte first as ClrRgbToHsb stores it:
  // a hue of 300 is held as 44 and 1.
  ClrHsbToRgbValues(&r, &g, &b, static_cast<int16_t>(ClrGetWord(*src, 0)), src->comp[2],
                    src->comp[3]);
  PutRgb(out, r, g, b);
}

void ClrHlsToRgb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_HLS)) return;
  int16_t r, g, b;
  ClrHlsToRgbValues(&r, &g, &b, static_cast<int16_t>(ClrGetWord(*src, 0)), src->comp[2],
                    src->comp[3]);
  PutRgb(out, r, g, b);
}

void ClrCmyToRgb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_CMY)) return;
  PutRgb(out, 255 - src->comp[0], 255 - src->comp[1], 255 - src->comp[2]);
}

void ClrRgbToCmy(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_RGB)) return;
  *out = ClrPlain(CLR_CMY, 255 - Red(src), 255 - Green(src), 255 - Blue(src), 0);
}

void ClrRgbToGray(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_RGB)) return;
  *out = ClrPlain(CLR_GRAY, Gray(Red(src), Green(src), Blue(src)), 0, 0, 0);
}

// The top bit decides: gray 127 becomes 0 and 128 becomes 1.
void ClrGrayToBw(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_GRAY)) return;
  *out = ClrPlain(CLR_BW, src->comp[0] >> 7, 0, 0, 0);
}

// Hue and saturation have no say, so a strong colour gets the gray of its brightness alone.
void ClrHsbToGray(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_HSB)) return;
  *out = ClrPlain(CLR_GRAY, src->comp[3], 0, 0, 0);
}

void ClrBwToGray(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_BW)) return;
  *out = ClrPlain(CLR_GRAY, src->comp[0] ? 255 : 0, 0, 0, 0);
}

void ClrBwToRgb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_BW)) return;
  const int v = src->comp[0] ? 255 : 0;
  PutRgb(out, v, v, v);
}

void ClrGrayToRgb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_GRAY)) return;
  const int v = src->comp[0];
  PutRgb(out, v, v, v);
}

void ClrRgbToHsb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_RGB)) return;
  int16_t h, s, v;
  ClrRgbToHsbValues(&h, &s, &v, Red(src), Green(src), Blue(src));
  *out = ClrPlain(CLR_HSB, h & 0xFF, h >> 8, s, v);
}

void ClrRgbToHls(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_RGB)) return;
  int16_t h, l, s;
  ClrRgbToHlsValues(&h, &l, &s, Red(src), Green(src), Blue(src));
  *out = ClrPlain(CLR_HLS, h & 0xFF, h >> 8, l, s);
}

// Pure red gives y = 76745 / 1000 = 76, i = 151980 stored as 255, and q = 53805 stored as 179. The
// coefficients of i and of q each add up to zero, so a neutral gray stores 128 in both.
void ClrRgbToLumaChroma(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_RGB)) return;
  const int64_t r = Red(src), g = Green(src), b = Blue(src);
  const int y = static_cast<int>((299 * r + 587 * g + 114 * b + 500) / 1000);
  const int64_t i = 596 * r - 274 * g - 322 * b;
  const int64_t q = 211 * r - 523 * g + 312 * b;
  *out = ClrPlain(CLR_YIQ, y, Clamp255((i * 127 + YIQ_I_SPAN * 128 + YIQ_I_SPAN / 2) / YIQ_I_SPAN),
                  Clamp255((q * 127 + YIQ_Q_SPAN * 128 + YIQ_Q_SPAN / 2) / YIQ_Q_SPAN), 0);
}

void ClrLumaChromaToRgb(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_YIQ)) return;
  const int64_t y = src->comp[0] * YIQ_UNIT;
  const int64_t i = (src->comp[1] - 128) * YIQ_I_SPAN;
  const int64_t q = (src->comp[2] - 128) * YIQ_Q_SPAN;
  int rgb[3];
  for (int c = 0; c < 3; ++c) {
    // Clamped before rounding, so the division below sees no negative value and adding half a unit
    // rounds correctly. The stored red 76, 255, 179 comes back as 255, 0, 0.
    const int64_t v =
        std::clamp<int64_t>(y + YIQ_INVERSE[c][0] * i + YIQ_INVERSE[c][1] * q, 0, 255 * YIQ_UNIT);
    rgb[c] = static_cast<int>((v + YIQ_UNIT / 2) / YIQ_UNIT);
  }
  PutRgb(out, rgb[0], rgb[1], rgb[2]);
}

// Percent components above 100 are held at 255.
void ClrCmykPercentToCmyk(ColorRec* out, const ColorRec* src) {
  if (!Expect(out, src, CLR_CMYK_PERCENT)) return;
  int c[4];
  for (int i = 0; i < 4; ++i) c[i] = std::min(MulDivRound(src->comp[i], 255, 100), 255);
  *out = ClrPlain(CLR_CMYK, c[0], c[1], c[2], c[3]);
}

void ClrCmykToCmykPercent(ColorRec* out, const ColorRec* src) {
  if (src->model == CLR_CMYK_ALT) {
    // Relabels a copy as model 3, because src is const and the check below accepts only that
    // label.
    ColorRec cmyk = *src;
    cmyk.model = CLR_CMYK;
    ClrCmykToCmykPercent(out, &cmyk);
    return;
  }
  if (!Expect(out, src, CLR_CMYK)) return;
  int c[4];
  for (int i = 0; i < 4; ++i) c[i] = MulDivRound(src->comp[i], 100, 255);
  *out = ClrPlain(CLR_CMYK_PERCENT, c[0], c[1], c[2], c[3]);
}

// Flipping the top bit turns a signed byte into one offset by 128: 0 becomes 128 and -1 (0xFF)
// becomes 127. The same flip undoes it. The source model is not checked.
void ClrLabToLabOffset(ColorRec* out, const ColorRec* src) {
  *out = ClrPlain(CLR_LAB_OFFSET, src->comp[0], src->comp[1] ^ 0x80, src->comp[2] ^ 0x80, 0);
}

void ClrLabOffsetToLab(ColorRec* out, const ColorRec* src) {
  *out = ClrPlain(CLR_LAB, src->comp[0], src->comp[1] ^ 0x80, src->comp[2] ^ 0x80, 0);
}

void ClrRgbToLabOffset(ColorRec* out, const ColorRec* src) {
  // Copied first, since the row converter would otherwise read and write the same bytes when out
  // is src.
  const ColorRec rgb = *src;
  CmsRgbToLabRows(nullptr, out->comp, rgb.comp, 1, 1);
  out->model = CLR_LAB_OFFSET;
}

void ClrRgbToLab(ColorRec* out, const ColorRec* src) {
  ColorRec offset = *src;
  ClrRgbToLabOffset(&offset, src);
  ClrLabOffsetToLab(out, &offset);
}

void ClrLabOffsetToRgb(ColorRec* out, const ColorRec* src) {
  const ColorRec lab = *src;
  CmsLabToRgbRows(nullptr, out->comp, lab.comp, 1, 1);
  out->model = CLR_RGB;
}

void ClrLabToRgb(ColorRec* out, const ColorRec* src) {
  ColorRec offset;
  ClrLabToLabOffset(&offset, src);
  ClrLabOffsetToRgb(out, &offset);
}

void ClrXyzToLab(ColorRec* out, const ColorRec* src) {
  // Gives the byte's share of the white point in millionths; a Y byte of 255 gives exactly
  // 1000000.
  const auto ratio = [](int byte, int64_t white) { return byte * 1000000000000LL / (255 * white); };
  const int64_t fx = LabF(ratio(src->comp[0], LAB_WHITE_X));
  const int64_t fy = LabF(ratio(src->comp[1], 1000000));
  const int64_t fz = LabF(ratio(src->comp[2], LAB_WHITE_Z));
  // Here 116 * fy / 1000 - 16000 is L* in thousandths, so fy = 1000000 gives 100000 and the byte
  // 255.
  const int l = Clamp255(MulDivRound(static_cast<int>(116 * fy / 1000 - 16000), 255, 100000));
  const auto signedByte = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -128, 127));
  };
  // Half a unit is added in the direction of the sign, so a* and b* round to nearest on both sides
  // of zero.
  const int a = signedByte((500 * (fx - fy) + (fx >= fy ? 500000 : -500000)) / 1000000);
  const int b = signedByte((200 * (fy - fz) + (fy >= fz ? 500000 : -500000)) / 1000000);
  *out = ClrPlain(CLR_LAB, l, static_cast<uint8_t>(a), static_cast<uint8_t>(b), 0);
}

// Out-of-gamut values are held to the byte range.
void ClrLabToXyz(ColorRec* out, const ColorRec* src) {
  // Inverts L* = 116 f - 16: byte 255 gives (100000000 + 16000000) / 116 = 1000000. The factors
  // 2000 and 5000 are 1/500 and 1/200 in millionths. White (255, 0, 0) ends as X 245, Y 255, Z
  // 210, as the bytes are truncated.
  const int64_t fy = (src->comp[0] * 100000000LL / 255 + 16000000) / 116;
  const int64_t fx = fy + static_cast<int8_t>(src->comp[1]) * 2000;
  const int64_t fz = fy - static_cast<int8_t>(src->comp[2]) * 5000;
  const auto toByte = [](int64_t v, int64_t white) {
    return Clamp255(v * white / 1000000 * 255 / 1000000);
  };
  *out = ClrPlain(CLR_XYZ, toByte(LabInverseF(fx), LAB_WHITE_X), toByte(LabInverseF(fy), 1000000),
                  toByte(LabInverseF(fz), LAB_WHITE_Z), 0);
}
