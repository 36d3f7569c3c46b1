// The runs of bytes through level tables on every path against a lookup byte by byte.
#include "effects/engine/table_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Input and tables stay fixed while each of the three kernels runs, and one check then repeats the
// lookup a byte at a time. Count 0 checks no bytes, but the guard byte still has to survive.
TEST(TableRows, EveryPathMapsEachByteThroughTheTableOfItsPlace) {
  std::mt19937 rng(7);
  Bytes tables(1024);
  for (uint8_t& b : tables) b = uint8_t(rng());
  // Runs shorter than a vector step, of whole steps and with rests, every level in each.
  for (const int level : {FX_TABLE_ROWS_AVX512, FX_TABLE_ROWS_AVX2, FX_TABLE_ROWS_PLAIN}) {
    // The call returns the limit that was in force, which is put back after the counts so that
    // later tests run on the path they expect.
    const int before = FxTableRowsLimit(level);
    for (const int32_t count : {0, 3, 31, 32, 77, 114, 256}) {
      Bytes in(size_t(count) * 4);
      for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i < 256 ? i : rng());
      const auto check = [&](const Bytes& out, int32_t bytes, int32_t places, const char* what) {
        for (int32_t i = 0; i < count * bytes; ++i) {
          // Three-byte pixels take their tables in reverse: byte 0 of a pixel uses table 2 (offset
          // 512), byte 2 uses table 0. Four-byte pixels go straight, and plain runs use table 0.
          const int k = places == 3 ? 2 - i % 3 : places == 4 ? i % 4 : 0;
          ASSERT_EQ(out[size_t(i)], tables[size_t(256 * k + in[size_t(i)])])
              << what << " count " << count << " byte " << i << " level " << level;
        }
      };
      // The extra byte holds 9 as a guard just past the output.
      Bytes out(in.size() + 1, 9);
      FxTableBytes(out.data(), in.data(), count * 3, tables.data());
      check(out, 3, 1, "bytes");
      EXPECT_EQ(out[size_t(count) * 3], 9) << "a byte past the run";
      FxTableBgr(out.data(), in.data(), count, tables.data(), tables.data() + 256,
                 tables.data() + 512);
      check(out, 3, 3, "bgr");
      EXPECT_EQ(out[size_t(count) * 3], 9) << "a byte past the run";
      FxTableFour(out.data(), in.data(), count, tables.data());
      check(out, 4, 4, "four");
      // In place.
      Bytes same = in;
      // `in` stays untouched, since the check looks its bytes up again.
      FxTableBgr(same.data(), same.data(), count, tables.data(), tables.data() + 256,
                 tables.data() + 512);
      check(same, 3, 3, "bgr in place");
    }
    FxTableRowsLimit(before);
  }
}

}  // namespace
