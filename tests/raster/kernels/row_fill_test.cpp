// Solid row fills of 1-, 3- and 4-byte pixels.
#include "raster/kernels/row_fill.h"

#include <gtest/gtest.h>

#include "tests/raster/kernels/paint_test_util.h"
#include "tests/raster/kernels/wide_path.h"

namespace {

// Each fill writes exactly its run, short or many cycles of its pattern long, from any place
// within 32 bytes, on the 256-bit path and off it, and leaves the guard bytes around it.
TEST(RowFill, WritesExactlyTheRun) {
  struct Case { PaintKernel fill; int bytes; };
  const Case cases[] = {{ImgRowFillSolid8, 1}, {ImgRowFillSolid24, 3}, {ImgRowFillSolid32, 4}};
  const uint8_t colour[4] = {0x11, 0x22, 0x33, 0x44};
  const PaintArgs args = PaintColour({0x11, 0x22, 0x33, 0x44});
  for (const bool wide : {false, g_krnWideBlends}) {
    const WidePath path(wide);
    for (const auto& c : cases) {
      for (uint32_t n = 0; n <= 200; ++n) {
        for (int align = 0; align < 32; ++align) {
          std::vector<uint8_t> buffer(size_t(align) + n * c.bytes + 1, 0xEE);
          c.fill(&args, n, buffer.data() + align, nullptr);
          for (int i = 0; i < align; ++i) ASSERT_EQ(buffer[i], 0xEE);
          for (uint32_t i = 0; i < n * c.bytes; ++i) {
            ASSERT_EQ(buffer[align + i], colour[i % c.bytes]) << c.bytes << " bytes, n " << n;
          }
          ASSERT_EQ(buffer.back(), 0xEE) << c.bytes << " bytes, n " << n;
        }
      }
    }
  }
}

}  // namespace
