// The choice of a kernel row by image type, bits and code, in both table sets.
#include "raster/kernels/merge_tables.h"

#include <gtest/gtest.h>

#include "raster/kernels/engine.h"
#include "tests/raster/kernels/kernel_test_util.h"

namespace {

// Checks which kernel row ImgKernelTable picks for an image type, bit count and merge code. Each
// case names the table expected under either table set, and the pointer comparison proves the row
// itself was chosen. Formats served by one table in both sets, such as type 6, name it twice.
struct SetCase { int32_t type; int32_t bits; const MergeTable* first; const MergeTable* exact; };

TEST(KernelTable, RowsByTypeAndSet) {
  const SetCase cases[] = {
      {1, 24, &g_mergeTableBgr, &g_mergeTableBgrExact},
      {3, 32, &g_mergeTableCmyk, &g_mergeTableCmykExact},
      {5, 8, &g_mergeTableGray, &g_mergeTableGrayExact},
      {99, 8, &g_mergeTableGray, &g_mergeTableGrayExact},
      {6, 1, &g_mergeTableBits, &g_mergeTableBits},
      {10, 8, &g_mergeTablePal8, &g_mergeTablePal8},
      {11, 24, &g_mergeTableLab, &g_mergeTableLabExact},
  };
  ForEachTableSet([&](int exact) {
    for (const auto& c : cases) {
      const MergeTable* t = exact ? c.exact : c.first;
      EXPECT_EQ(ImgKernelTable(c.type, c.bits, MERGE_NORMAL), (*t)[MERGE_NORMAL].entry) << c.type;
    }
  });
}

TEST(KernelTable, CodesWithoutKernels) {
  // The checks after this one are EXPECT, so a mismatch still reaches ImgEngineStop.
  ASSERT_EQ(ImgEngineStart(), 1);
  struct Case { int32_t type, bits, code; bool found; };
  // A code can exist in one format and not another: MERGE_HUE is found for type 1 but not type 3,
  // MERGE_CHANNEL_3 the other way round. MERGE_CODES and -1 lie just past either end of the codes
  // and must give null.
  const Case cases[] = {
      {1, 24, MERGE_CHANNEL_3, false}, {1, 24, MERGE_HUE, true},
      {3, 32, MERGE_CHANNEL_3, true},  {3, 32, MERGE_HUE, false},
      {11, 24, MERGE_HUE, false},      {11, 24, MERGE_IF_LIGHTER, true},
      {5, 8, MERGE_CHANNEL_0, false},  {6, 1, MERGE_ADD, false},
      {10, 8, MERGE_NORMAL, true},     {10, 8, MERGE_XOR, false},
      {10, 4, MERGE_NORMAL, false},    {4, 24, MERGE_NORMAL, false},
      {1, 24, MERGE_CODES, false},     {1, 24, -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImgKernelTable(c.type, c.bits, c.code) != nullptr, c.found)
        << c.type << " " << c.code;
  }
  // The engine's fixed processor description selects the exact rows.
  EXPECT_EQ(ImgKernelTable(1, 24, MERGE_NORMAL), g_mergeTableBgrExact[MERGE_NORMAL].entry);
  ImgEngineStop();
}

// Paletted images merge directly only by a plain copy between images of one palette.
TEST(KernelTable, PalettedRowIsTheCopyAlone) {
  const MergeKernel* row = ImgKernelTable(10, 8, MERGE_NORMAL);
  // The lines below index the row, so a null one has to end the test here.
  ASSERT_NE(row, nullptr);
  for (int v = COV_ROW; v < COV_VARIANTS; ++v) EXPECT_EQ(row[v], nullptr);
  uint8_t d[3] = {1, 2, 3}, s[3] = {7, 8, 9};
  MergeArgs args = {};
  row[COV_NONE](&args, 3, d, s, nullptr);
  // The copied bytes sum to 7 + 8 + 9 = 24, against 6 before the call.
  EXPECT_EQ(d[0] + d[1] + d[2], 24);
}

}  // namespace
