// Engine start and stop, the shared tables, and the processor chooser.
#include "raster/kernels/engine.h"

#include <gtest/gtest.h>

#include <bit>

#include "raster/kernels/bit_tables.h"
#include "raster/kernels/cpu.h"
#include "raster/kernels/disc_tables.h"
#include "raster/kernels/product_table.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

TEST(Engine, ProductTable) {
  ASSERT_EQ(ImgEngineStart(), 1);
  const uint8_t* p = g_productTable;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[255 * 256 + 255], 255);
  // The exact quotient is 16384 / 255 = 64.25, so the entry is 64.
  EXPECT_EQ(p[128 * 256 + 128], 64);
  EXPECT_EQ(p[1 * 256 + 127], 0);  // halves round down
  EXPECT_EQ(p[1 * 256 + 128], 1);
  for (int a = 0; a < 256; ++a) {
    EXPECT_EQ(p[a * 256 + 255], a);
    EXPECT_EQ(p[a * 256], 0);
    // A difference below 128, counted in 255ths, leaves one integer possible for each pair: for
    // 128 × 128 = 16384, 64 × 255 is off by 64, while 65 × 255 would be off by 191.
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(p[a * 256 + b], p[b * 256 + a]);
      // Nearest to a × b / 255 (never exactly half-way).
      ASSERT_LT(std::abs(p[a * 256 + b] * 255 - a * b), 128) << a << " " << b;
    }
  }
  // Balances the start above; the counting test needs the user count back at 0 when it begins.
  ImgEngineStop();
}

TEST(Engine, CountedStartAndStop) {
  // The counts below are absolute, so each earlier start in this process must have had its stop.
  ASSERT_EQ(g_engineUsers, 0);
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_NE(g_bitCountTable, nullptr);  // built by the start, before any worker reads them
  // The addresses are kept so that a rebuild by the second start, or a free by the first stop,
  // shows as a changed pointer.
  uint8_t* product = g_productTable;
  uint8_t* disc = g_discTable1;
  uint8_t* bits = g_bitCountTable;

  // A second start rebuilds nothing.
  ASSERT_EQ(ImgEngineStart(), 1);
  EXPECT_EQ(g_engineUsers, 2);
  EXPECT_EQ(g_productTable, product);
  EXPECT_EQ(g_discTable1, disc);
  EXPECT_EQ(g_bitCountTable, bits);

  // Only the matching last stop frees.
  EXPECT_EQ(ImgEngineStop(), 1);
  // The count has gone from 2 to 1 here, so the remaining user still has its tables.
  EXPECT_EQ(g_productTable, product);
  EXPECT_EQ(g_bitCountTable, bits);
  EXPECT_EQ(ImgEngineStop(), 1);
  EXPECT_EQ(g_engineUsers, 0);
  EXPECT_EQ(g_productTable, nullptr);
  EXPECT_EQ(g_discTable1, nullptr);
  EXPECT_EQ(g_discTable2, nullptr);
  EXPECT_EQ(g_bitCountTable, nullptr);
  EXPECT_EQ(g_highBitTable, nullptr);

  // A start after that builds again.
  ASSERT_EQ(ImgEngineStart(), 1);
  EXPECT_NE(g_productTable, nullptr);
  EXPECT_NE(g_discTable2, nullptr);
  ImgEngineStop();
}

// Out of memory: the start fails with its count raised and no table kept; a later start builds.
TEST(Engine, StartFailsWithoutMemory) {
  {
    // The ceiling lives just for this inner scope, so the start after it can allocate again.
    MemoryCeiling ceiling;
    EXPECT_EQ(ImgEngineStart(), 0);
  }
  EXPECT_EQ(g_engineUsers, 1);
  EXPECT_EQ(g_productTable, nullptr);
  EXPECT_EQ(g_discTable1, nullptr);

  EXPECT_EQ(ImgEngineStart(), 1);
  EXPECT_NE(g_productTable, nullptr);
  // Two stops are needed because the failed start counted too: 0 to 1 on failure, 2 after the good
  // start, then back to 0, where the tables go.
  ImgEngineStop();
  ImgEngineStop();
  EXPECT_EQ(g_productTable, nullptr);
}

TEST(Engine, BitTables) {
  // The tables are built and freed directly here, without touching the engine's user count.
  ASSERT_EQ(ImgBuildBitTables(), 1);
  // Zero has no set bit, so its entry is -1; the loop below leaves index 0 out of the bit_width
  // check for that reason.
  EXPECT_EQ(g_highBitTable[0], -1);
  EXPECT_EQ(g_highBitTable[1], 0);
  EXPECT_EQ(g_highBitTable[2], 1);
  EXPECT_EQ(g_highBitTable[3], 1);
  EXPECT_EQ(g_highBitTable[255], 7);
  EXPECT_EQ(g_bitReverseTable[1], 128);
  EXPECT_EQ(g_bitReverseTable[3], 192);
  EXPECT_EQ(g_bitReverseTable[0xF0], 0x0F);
  for (unsigned i = 0; i < 256; ++i) {
    EXPECT_EQ(g_bitCountTable[i], std::popcount(i));
    unsigned reversed = 0;
    // Bit b moves to place 7 - b: for 3, bits 0 and 1 land on 7 and 6, giving 128 + 64 = 192.
    for (int b = 0; b < 8; ++b) reversed |= ((i >> b) & 1) << (7 - b);
    EXPECT_EQ(g_bitReverseTable[i], reversed);
    // Pair 0 is the top two bits and pair 3 the lowest: 0xE4 is 11 10 01 00, so its counts are 2,
    // 1, 1, 0.
    for (int pair = 0; pair < 4; ++pair) {
      EXPECT_EQ(g_pairCountTable[i][pair], std::popcount((i >> (6 - 2 * pair)) & 3u));
    }
    EXPECT_EQ(g_nibbleCountTable[i][0], std::popcount(i >> 4));
    EXPECT_EQ(g_nibbleCountTable[i][1], std::popcount(i & 15));
    // Rows have four entries but a byte has two nibbles; the OR is 0 only if both spare entries
    // are 0.
    EXPECT_EQ(g_nibbleCountTable[i][2] | g_nibbleCountTable[i][3], 0);
    if (i != 0) {
      EXPECT_EQ(g_highBitTable[i], std::bit_width(i) - 1);
    }
  }
  // The five tables are one block, in order.
  EXPECT_EQ(g_bitReverseTable, g_bitCountTable + 256);
  // The offsets add up in bytes, hence the casts: two tables of 256, then two of 256 rows of 4,
  // put the later starts at 512, 1536 and 2560.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(g_pairCountTable), g_bitCountTable + 512);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(g_nibbleCountTable), g_bitCountTable + 1536);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(g_highBitTable), g_bitCountTable + 2560);
  ImgFreeBitTables();
}

TEST(Engine, DiscTables) {
  // The distance counts in 128ths of a pixel. Arguments outside 0..255 give 0, so -1 does not
  // continue the half coverage found at 0.
  EXPECT_NEAR(ImgDiscCoverage(0), 0.5, 1e-12);
  EXPECT_EQ(ImgDiscCoverage(-1), 0.0);
  EXPECT_EQ(ImgDiscCoverage(256), 0.0);
  EXPECT_EQ(ImgDiscCoverage(128), 0.0);  // one pixel out
  for (int d = 1; d < 256; ++d) {
    EXPECT_LE(ImgDiscCoverage(d), ImgDiscCoverage(d - 1));
    EXPECT_GE(ImgDiscCoverage(d), 0.0);
  }

  ASSERT_EQ(ImgBuildAntialiasTables(), 1);
  struct Disc { const uint8_t* table; int bytes; int edge; };
  for (const Disc& disc : {Disc{g_discTable1, DISC_TABLE1_BYTES, 128},
                           Disc{g_discTable2, DISC_TABLE2_BYTES, 256}}) {
    EXPECT_EQ(disc.table[0], 255);
    // The edge index is where coverage has fallen to about half, 127 of 255; it lies twice as far
    // into the second table as into the first.
    EXPECT_NEAR(disc.table[disc.edge], 127, 1);
    EXPECT_EQ(disc.table[disc.bytes - 1], 0);
    for (int i = 1; i < disc.bytes; ++i) ASSERT_LE(disc.table[i], disc.table[i - 1]) << i;
  }
  ImgFreeAntialiasTables();
  EXPECT_EQ(g_discTable1, nullptr);
}

struct CpuCase {
  const char* what;
  CpuDescription cpu;
  int32_t cpuClass;
  uint32_t features;
  int exact;
};

TEST(Engine, ProcessorChooser) {
  // The family is bits 8 to 11 of the fourth value, so 0x6F2 is family 6. Family 15 falls back to
  // class 486 yet keeps its features, while another vendor or a missing leaf 1 gives 586 with
  // none. The exact set needs class 686 and enough features: full features in class 486 do not
  // take it, nor does class 686 with 0x1 alone.
  const CpuCase cases[] = {
      {"no identification", {0, "", 0, 0, 0}, 486, CPU_FEATURES_NONE, 0},
      {"other vendor", {1, "AuthenticAMD", 1, 0x600, 0xFFFFFFFF}, 586, CPU_FEATURES_NONE, 0},
      {"no leaf 1", {1, "GenuineIntel", 0, 0x600, 0xFFFFFFFF}, 586, CPU_FEATURES_NONE, 0},
      {"family 4", {1, "GenuineIntel", 1, 0x400, 0x1}, 486, 0x1, 0},
      {"family 5", {1, "GenuineIntel", 1, 0x500, 0x8001}, 586, 0x8001, 0},
      {"family 6", {1, "GenuineIntel", 2, 0x6F2, 0xFFFFFFFF}, 686, CPU_FEATURE_MASK, 1},
      {"family 6 without cmov", {1, "GenuineIntel", 1, 0x600, 0x1}, 686, 0x1, 0},
      {"family 15", {1, "GenuineIntel", 1, 0xF00, 0xFFFFFFFF}, 486, CPU_FEATURE_MASK, 0},
      {"nothing kept", {1, "GenuineIntel", 1, 0x600, 0x00000006}, 686, CPU_FEATURES_NONE, 0},
  };
  for (const auto& c : cases) {
    // The description is passed in, so the results do not depend on the processor running the
    // test.
    CpuClass got = ImgCpuClassify(c.cpu);
    EXPECT_EQ(got.cpuClass, c.cpuClass) << c.what;
    EXPECT_EQ(got.features, c.features) << c.what;
    EXPECT_EQ(ImgCpuTakesExactSet(got.cpuClass, got.features), c.exact) << c.what;
  }
}

// Whatever the processor, the engine classifies the fixed description, which takes the exact
// set; the processor found is kept.
TEST(Engine, StartSelectsTheExactSet) {
  ASSERT_EQ(ImgEngineStart(), 1);
  EXPECT_EQ(g_cpuClass, 686);
  EXPECT_TRUE(ImgCpuTakesExactSet(g_cpuClass, g_cpuFeatures));
#if defined(__x86_64__)
  // Every 64-bit x86 processor has the identification instruction, so these hold on any such host;
  // elsewhere they are left out.
  EXPECT_EQ(g_cpuDetected.identifiable, 1);
  EXPECT_GE(g_cpuDetected.highestLeaf, 1u);
#endif
  ImgEngineStop();
}

}  // namespace
