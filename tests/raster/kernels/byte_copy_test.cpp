// The aligned byte copy and the streamed copy of one buffer give the bytes of a plain copy for
// every length about their vector steps and every placement of source and destination, and
// write nothing outside the destination; the streamed copy of row bands gives each row its two
// parts, whatever the split, the bands, the chunks and lines the rows fall across, and the
// destination's alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/kernels/byte_copy.h"

namespace {

TEST(ByteCopy, EveryLengthAndPlacementCopiesExactlyTheBytes) {
  std::vector<uint8_t> src(1200);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 3);
  for (const auto copy : {KrnCopyBytes, KrnStreamBytes}) {
    for (size_t n : {0, 1, 15, 16, 17, 31, 32, 48, 63, 64, 65, 96, 127, 128, 129, 160, 255, 1000}) {
      // Placements every 4 bytes from a 64-byte boundary, off it by one, and odd ones.
      for (size_t to : {0, 1, 4, 8, 12, 16, 17, 20, 24, 28, 32, 37, 48, 63}) {
        for (size_t from = 0; from < 40; from += 7) {
          std::vector<uint8_t> dst(n + 200, 0xA5);
          uint8_t* const base = dst.data() + (64 - reinterpret_cast<uintptr_t>(dst.data()) % 64);
          // Its own streamed stores are seen by the thread that made them: no fence is needed.
          copy(base + to, src.data() + from, n);
          for (size_t i = 0; i < n + 64 + to; ++i) {
            const bool inside = i >= to && i < to + n;
            ASSERT_EQ(base[i], inside ? src[from + i - to] : 0xA5)
                << (copy == KrnStreamBytes ? "streamed " : "") << "length " << n << " to " << to
                << " from " << from << " at " << i;
          }
        }
      }
    }
  }
}

// Bands of a block's rows, each row's two parts from two sources whose rows lie a row apart:
// every byte of the block is the one its row and place name, and nothing past it is written.
TEST(ByteCopy, StreamedRowBandsGiveEachRowItsTwoParts) {
  struct Band {
    int32_t rows, split;
  };
  struct Case {
    int32_t rowBytes;
    std::vector<Band> bands;
  };
  const Case cases[] = {
      {432, {{151, 3}}},                // a shift by a pixel: three bytes from the left tile
      {432, {{151, 429}}},              // and the other way: the left part is most of the row
      {432, {{100, 0}, {51, 0}}},       // a shift by rows alone
      {432, {{40, 48}, {111, 48}}},     // by rows and pixels
      {256, {{256, 255}}},              // rows of whole lines
      {512, {{1, 4}, {127, 508}}},      // a band of one row
      {96, {{300, 95}}},                // rows shorter than two lines
      {15, {{700, 6}, {3, 9}}},         // rows shorter than a line, the block ending mid-line
      {432, {{0, 3}, {10, 430}, {0, 0}}},  // bands without rows
  };
  for (const Case& c : cases) {
    for (size_t misplace : {0, 1, 17}) {
      std::vector<KrnRowBand> bands;
      std::vector<std::vector<uint8_t>> sources;
      int64_t rows = 0;
      for (const Band& b : c.bands) rows += b.rows;
      // Each band reads two sources of its own, exactly as large as the bytes it takes.
      for (size_t i = 0; i < c.bands.size(); ++i) {
        const Band& b = c.bands[i];
        const size_t leftBytes = b.rows ? size_t(b.rows - 1) * c.rowBytes + b.split : 0;
        const size_t rightBytes = b.rows ? size_t(b.rows) * c.rowBytes - b.split : 0;
        for (size_t bytes : {leftBytes, rightBytes}) {
          std::vector<uint8_t> source(bytes);
          for (size_t k = 0; k < bytes; ++k) source[k] = uint8_t(k * 13 + sources.size() * 71 + 5);
          sources.push_back(std::move(source));
        }
        bands.push_back({b.rows, b.split, sources[2 * i].data(), sources[2 * i + 1].data()});
      }
      const size_t n = size_t(rows) * c.rowBytes;
      std::vector<uint8_t> expected(n);
      size_t at = 0;
      for (size_t i = 0; i < c.bands.size(); ++i) {
        for (int32_t r = 0; r < c.bands[i].rows; ++r) {
          for (int32_t k = 0; k < c.rowBytes; ++k, ++at) {
            const int32_t split = c.bands[i].split;
            expected[at] = k < split ? sources[2 * i][size_t(r) * c.rowBytes + k]
                                     : sources[2 * i + 1][size_t(r) * c.rowBytes + k - split];
          }
        }
      }
      std::vector<uint8_t> block(n + 64 + 64 + 80, 0xA5);
      const size_t aligned = (64 - reinterpret_cast<uintptr_t>(block.data()) % 64) % 64;
      uint8_t* dst = block.data() + aligned + misplace;
      KrnStreamRows(dst, c.rowBytes, bands.data(), int32_t(bands.size()));
      ASSERT_EQ(std::vector<uint8_t>(dst, dst + n), expected)
          << "rows of " << c.rowBytes << " in " << c.bands.size() << " bands, moved by "
          << misplace;
      for (const uint8_t* p = block.data(); p < block.data() + block.size(); ++p) {
        if (p < dst || p >= dst + n) {
          ASSERT_EQ(*p, 0xA5) << "written at " << (p - dst);
        }
      }
    }
  }
}

}  // namespace
