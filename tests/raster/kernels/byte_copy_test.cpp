// The aligned byte copy gives the bytes of a plain copy for every length about its vector steps
// and every placement of source and destination, and writes nothing outside the destination.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/kernels/byte_copy.h"

namespace {

TEST(ByteCopy, EveryLengthAndPlacementCopiesExactlyTheBytes) {
  std::vector<uint8_t> src(1200);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 3);
  for (size_t n : {0, 1, 31, 63, 64, 65, 96, 127, 128, 129, 160, 255, 1000}) {
    for (size_t to = 0; to < 40; to += 3) {
      for (size_t from = 0; from < 40; from += 7) {
        std::vector<uint8_t> dst(n + 80, 0xA5);
        KrnCopyBytes(dst.data() + to, src.data() + from, n);
        for (size_t i = 0; i < dst.size(); ++i) {
          const bool inside = i >= to && i < to + n;
          ASSERT_EQ(dst[i], inside ? src[from + i - to] : 0xA5)
              << "length " << n << " to " << to << " from " << from << " at " << i;
        }
      }
    }
  }
}

}  // namespace
