// Merge kernels for C, M, Y, K pixels. The bytes are ink (255 full); the light operations run on
// 255 - value and store 255 - result, so they give the same result in light terms as the grey and
// B, G, R kernels. The bitwise, difference and raw operations work on the stored values.
#include "raster/kernels/merge_run.h"
#include "raster/kernels/merge_tables.h"

namespace {

using Walk4 = FixedWalk<4>;

// Brightness of a pixel's C, M, Y under the destination's K, which serves both compared pixels.
inline uint32_t Brightness(const uint8_t* p, uint32_t k) {
  uint32_t best = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t ink = p[c] + k;
    uint32_t light = ink >= 255 ? 0 : 255 - ink;
    best = light > best ? light : best;
  }
  return best;
}

struct LighterCmyk {
  static bool Takes(const uint8_t* d, const uint8_t* t) {
    return Brightness(d, d[3]) < Brightness(t, d[3]);
  }
};
struct DarkerCmyk {
  static bool Takes(const uint8_t* d, const uint8_t* t) {
    return Brightness(d, d[3]) >= Brightness(t, d[3]);
  }
};

// The source's grey (3 R + 6 G + B) / 10 of its light under its own K, given as ink so that the
// light of every destination byte is multiplied by the grey itself: a white texture leaves the
// image as it is, a black one turns it to full ink.
struct GreyInkCmyk {
  static uint32_t Of(const uint8_t* s) {
    uint32_t light[3];
    for (int c = 0; c < 3; ++c) {
      uint32_t ink = s[c] + s[3];
      light[c] = ink >= 255 ? 0 : 255 - ink;
    }
    return 255 - (3 * light[0] + 6 * light[1] + light[2]) / 10;
  }
};

constexpr MergeTable CmykTable() {
  MergeTable t{};
  t[MERGE_NORMAL] = MergeRow<EachByte<4, OpNormal>, Walk4>();
  t[MERGE_AND] = MergeRow<EachByte<4, OpAnd>, Walk4>();
  t[MERGE_OR] = MergeRow<EachByte<4, OpOr>, Walk4>();
  t[MERGE_XOR] = MergeRow<EachByte<4, OpXor>, Walk4>();
  t[MERGE_AND_NOT] = MergeRow<EachByte<4, OpAndNot>, Walk4>();
  t[MERGE_INVERT] = MergeRow<EachByte<4, OpInvert>, Walk4>();
  t[MERGE_INVERTED_SOURCE] = MergeRow<EachByte<4, OpInvertedSource>, Walk4>();
  t[MERGE_ADD] = MergeRow<EachByte<4, InkOp<OpAdd>>, Walk4>();
  t[MERGE_SUBTRACT] = MergeRow<EachByte<4, InkOp<OpSubtract>>, Walk4>();
  t[MERGE_MULTIPLY] = MergeRow<EachByte<4, InkOp<OpMultiply>>, Walk4>();
  t[MERGE_DIVIDE] = MergeRow<EachByte<4, InkOp<OpDivide>>, Walk4>();
  t[MERGE_IF_LIGHTER] = MergeRow<MergeChoose<4, LighterCmyk>, Walk4>();
  t[MERGE_IF_DARKER] = MergeRow<MergeChoose<4, DarkerCmyk>, Walk4>();
  t[MERGE_TEXTURIZE] = MergeRow<MergeGreyOp<4, GreyInkCmyk, InkOp<OpMultiply>>, Walk4>();
  t[MERGE_LIGHTEN] = MergeRow<EachByte<4, InkOp<OpLighten>>, Walk4>();
  t[MERGE_CHANNEL_0] = MergeRow<MergeChannel0, Walk4>();
  t[MERGE_CHANNEL_1] = MergeRowChannel<1, MergeChannel0, Walk4>();
  t[MERGE_CHANNEL_2] = MergeRowChannel<2, MergeChannel0, Walk4>();
  t[MERGE_CHANNEL_3] = MergeRowChannel<3, MergeChannel0, Walk4>();
  t[MERGE_DIFFERENCE] = MergeRow<EachByte<4, OpDifference>, Walk4>();
  t[MERGE_SUBTRACT_RAW] = MergeRow<EachByte<4, OpSubtractRaw>, Walk4>();
  t[MERGE_MULTIPLY_INVERSE] = MergeRow<EachByte<4, InkOp<OpMultiplyInverse>>, Walk4>();
  return t;
}

constexpr MergeTable CmykTableExact() {
  MergeTable t = CmykTable();
  t[MERGE_NORMAL] = MergeRowNormalExact<Walk4, 4>();
  return t;
}

}  // namespace

constexpr MergeTable g_mergeTableCmyk = CmykTable();
constexpr MergeTable g_mergeTableCmykExact = CmykTableExact();
