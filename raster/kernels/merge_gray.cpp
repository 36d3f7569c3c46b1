// Merge kernels for pixels of one byte (grey and mask images), the channel merges, which are the
// same operations on one byte of pixels of any width, and the table of 8-bit paletted images.
#include "raster/kernels/merge_run.h"
#include "raster/kernels/merge_tables.h"

namespace {

template <class Walk>
constexpr MergeTable ByteTable() {
  MergeTable t{};
  t[MERGE_NORMAL] = MergeRow<EachByte<1, OpNormal>, Walk>();
  t[MERGE_AND] = MergeRow<EachByte<1, OpAnd>, Walk>();
  t[MERGE_OR] = MergeRow<EachByte<1, OpOr>, Walk>();
  t[MERGE_XOR] = MergeRow<EachByte<1, OpXor>, Walk>();
  t[MERGE_AND_NOT] = MergeRow<EachByte<1, OpAndNot>, Walk>();
  t[MERGE_INVERT] = MergeRow<EachByte<1, OpInvert>, Walk>();
  t[MERGE_INVERTED_SOURCE] = MergeRow<EachByte<1, OpInvertedSource>, Walk>();
  t[MERGE_ADD] = MergeRow<EachByte<1, OpAdd>, Walk>();
  t[MERGE_SUBTRACT] = MergeRow<EachByte<1, OpSubtract>, Walk>();
  t[MERGE_MULTIPLY] = MergeRow<EachByte<1, OpMultiply>, Walk>();
  t[MERGE_DIVIDE] = MergeRow<EachByte<1, OpDivide>, Walk>();
  t[MERGE_IF_LIGHTER] = MergeRow<EachByte<1, OpIfLighter>, Walk>();
  t[MERGE_IF_DARKER] = MergeRow<EachByte<1, OpIfDarker>, Walk>();
  // The grey level of a one-byte source is the byte itself.
  t[MERGE_TEXTURIZE] = t[MERGE_MULTIPLY];
  t[MERGE_LIGHTEN] = MergeRow<EachByte<1, OpLighten>, Walk>();
  t[MERGE_DIFFERENCE] = MergeRow<EachByte<1, OpDifference>, Walk>();
  t[MERGE_SUBTRACT_RAW] = MergeRow<EachByte<1, OpSubtractRaw>, Walk>();
  t[MERGE_MULTIPLY_INVERSE] = MergeRow<EachByte<1, OpMultiplyInverse>, Walk>();
  return t;
}

template <class Walk>
constexpr MergeTable ByteTableExact() {
  MergeTable t = ByteTable<Walk>();
  t[MERGE_NORMAL] = MergeRowNormalExact<Walk, 1>();
  return t;
}

}  // namespace

constexpr MergeTable g_mergeTableGray = ByteTable<FixedWalk<1>>();
constexpr MergeTable g_mergeTableGrayExact = ByteTableExact<FixedWalk<1>>();

// Serves every processor, with the exact MERGE_NORMAL blend.
constexpr MergeTable g_channelMergeTable = ByteTableExact<StridedWalk>();

// Palette indices have no arithmetic meaning: only the plain copy between images of one palette
// merges directly; every other merge goes through a working type.
constexpr MergeTable g_mergeTablePal8 = [] {
  MergeTable t{};
  t[MERGE_NORMAL].entry[COV_NONE] = g_mergeTableGray[MERGE_NORMAL].entry[COV_NONE];
  return t;
}();
