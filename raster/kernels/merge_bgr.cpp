// Merge kernels for pixels of three bytes: B, G, R images and Lab images (L, a + 128, b + 128),
// which share the per-byte operations and differ in the lighter and darker tests.
#include "raster/kernels/hsb.h"
#include "raster/kernels/merge_run.h"
#include "raster/kernels/merge_tables.h"

namespace {

using Walk3 = FixedWalk<3>;

inline uint32_t Brightness(const uint8_t* p) {
  uint32_t v = p[0] > p[1] ? p[0] : p[1];
  return v > p[2] ? v : p[2];
}

struct LighterBgr {
  static bool Takes(const uint8_t* d, const uint8_t* t) { return Brightness(d) < Brightness(t); }
};
struct DarkerBgr {
  static bool Takes(const uint8_t* d, const uint8_t* t) { return Brightness(d) >= Brightness(t); }
};

// Lab pixels compare their lightness byte alone, strictly both ways.
struct LighterLab {
  static bool Takes(const uint8_t* d, const uint8_t* t) { return d[0] < t[0]; }
};
struct DarkerLab {
  static bool Takes(const uint8_t* d, const uint8_t* t) { return t[0] < d[0]; }
};

struct GreyBgr {
  static uint32_t Of(const uint8_t* s) { return (s[0] + 6 * s[1] + 3 * s[2]) / 10; }
};

// Hue, saturation or brightness of the destination replaced by (or blended toward) the
// source's; every pixel passes through both conversions.
template <class Mix>
struct MergeHsb {
  static constexpr bool kReadsSource = true;
  static void Full(uint8_t* d, const uint8_t* s) {
    PixBgrOf(Mix::Full(PixHsbOf(d[2], d[1], d[0]), PixHsbOf(s[2], s[1], s[0])), d);
  }
  static void Cov(uint8_t* d, const uint8_t* s, uint32_t a) {
    PixBgrOf(Mix::Cov(PixHsbOf(d[2], d[1], d[0]), PixHsbOf(s[2], s[1], s[0]), a), d);
  }
};

// The hue moves along the numbers 0..359, not around the circle.
struct MixHue {
  static HsbValue Full(HsbValue d, HsbValue s) { return {s.hue, d.saturation, d.brightness}; }
  static HsbValue Cov(HsbValue d, HsbValue s, uint32_t a) {
    return {d.hue + (s.hue - d.hue) * int32_t(a) / 255, d.saturation, d.brightness};
  }
};
struct MixSaturation {
  static HsbValue Full(HsbValue d, HsbValue s) { return {d.hue, s.saturation, d.brightness}; }
  static HsbValue Cov(HsbValue d, HsbValue s, uint32_t a) {
    return {d.hue, int32_t(KrnBlend(d.saturation, s.saturation, a)), d.brightness};
  }
};
struct MixLightness {
  static HsbValue Full(HsbValue d, HsbValue s) { return {d.hue, d.saturation, s.brightness}; }
  static HsbValue Cov(HsbValue d, HsbValue s, uint32_t a) {
    return {d.hue, d.saturation, int32_t(KrnBlend(d.brightness, s.brightness, a))};
  }
};

constexpr MergeTable BgrTable() {
  MergeTable t{};
  t[MERGE_NORMAL] = MergeRow<EachByte<3, OpNormal>, Walk3>();
  t[MERGE_AND] = MergeRow<EachByte<3, OpAnd>, Walk3>();
  t[MERGE_OR] = MergeRow<EachByte<3, OpOr>, Walk3>();
  t[MERGE_XOR] = MergeRow<EachByte<3, OpXor>, Walk3>();
  t[MERGE_AND_NOT] = MergeRow<EachByte<3, OpAndNot>, Walk3>();
  t[MERGE_INVERT] = MergeRow<EachByte<3, OpInvert>, Walk3>();
  t[MERGE_INVERTED_SOURCE] = MergeRow<EachByte<3, OpInvertedSource>, Walk3>();
  t[MERGE_ADD] = MergeRow<EachByte<3, OpAdd>, Walk3>();
  t[MERGE_SUBTRACT] = MergeRow<EachByte<3, OpSubtract>, Walk3>();
  t[MERGE_MULTIPLY] = MergeRow<EachByte<3, OpMultiply>, Walk3>();
  t[MERGE_DIVIDE] = MergeRow<EachByte<3, OpDivide>, Walk3>();
  t[MERGE_IF_LIGHTER] = MergeRow<MergeChoose<3, LighterBgr>, Walk3>();
  t[MERGE_IF_DARKER] = MergeRow<MergeChoose<3, DarkerBgr>, Walk3>();
  t[MERGE_TEXTURIZE] = MergeRow<MergeGreyOp<3, GreyBgr, OpMultiply>, Walk3>();
  t[MERGE_LIGHTEN] = MergeRow<EachByte<3, OpLighten>, Walk3>();
  t[MERGE_HUE] = MergeRow<MergeHsb<MixHue>, Walk3>();
  t[MERGE_SATURATION] = MergeRow<MergeHsb<MixSaturation>, Walk3>();
  t[MERGE_LIGHTNESS] = MergeRow<MergeHsb<MixLightness>, Walk3>();
  t[MERGE_CHANNEL_0] = MergeRow<MergeChannel0, Walk3>();
  t[MERGE_CHANNEL_1] = MergeRowChannel<1, MergeChannel0, Walk3>();
  t[MERGE_CHANNEL_2] = MergeRowChannel<2, MergeChannel0, Walk3>();
  t[MERGE_DIFFERENCE] = MergeRow<EachByte<3, OpDifference>, Walk3>();
  t[MERGE_SUBTRACT_RAW] = MergeRow<EachByte<3, OpSubtractRaw>, Walk3>();
  t[MERGE_MULTIPLY_INVERSE] = MergeRow<EachByte<3, OpMultiplyInverse>, Walk3>();
  return t;
}

// Lab pixels keep the per-byte kernels, take their own lighter and darker tests, and leave the
// hue, saturation and lightness codes to a merge through B, G, R.
constexpr MergeTable LabTable() {
  MergeTable t = BgrTable();
  t[MERGE_IF_LIGHTER] = MergeRow<MergeChoose<3, LighterLab>, Walk3>();
  t[MERGE_IF_DARKER] = MergeRow<MergeChoose<3, DarkerLab>, Walk3>();
  t[MERGE_HUE] = t[MERGE_SATURATION] = t[MERGE_LIGHTNESS] = MergeKernelRow{};
  return t;
}

template <MergeTable (*Base)()>
constexpr MergeTable WithExactNormal() {
  MergeTable t = Base();
  t[MERGE_NORMAL] = MergeRowNormalExact<Walk3, 3>();
  return t;
}

}  // namespace

constexpr MergeTable g_mergeTableBgr = BgrTable();
constexpr MergeTable g_mergeTableBgrExact = WithExactNormal<BgrTable>();
constexpr MergeTable g_mergeTableLab = LabTable();
constexpr MergeTable g_mergeTableLabExact = WithExactNormal<LabTable>();
