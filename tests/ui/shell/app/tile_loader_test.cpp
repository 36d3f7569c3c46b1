// Delivery of a tile read from a document's file: whole tiles, raw pixels after the two words,
// and the lengths, kinds and coded data that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/cache/tile_codec.h"
#include "ui/shell/tile_loader.h"

namespace {

// Builds file data that opens with two 16-bit words in the machine's byte order and goes on with
// `rest`. On a little-endian machine Words(4, 0, {7, 7, 7}) gives the seven bytes 4, 0, 0, 0, 7,
// 7, 7.
std::vector<uint8_t> Words(int16_t kind, int16_t value, std::vector<uint8_t> rest) {
  std::vector<uint8_t> data(4 + rest.size());
  std::memcpy(data.data(), &kind, 2);
  std::memcpy(data.data() + 2, &value, 2);
  std::copy(rest.begin(), rest.end(), data.begin() + 4);
  return data;
}

struct DeliverCase {
  const char* name;
  std::vector<uint8_t> data;
  int delivered;
  int raw;
  std::vector<uint8_t> page;  // the first bytes of the page afterwards
};

TEST(TileLoader, DeliversWhatTheFileGaveAndRefusesTheRest) {
  constexpr int32_t EXPECTED = 8;
  TileCodecState* codec = TileCodecCreate();
  ASSERT_NE(codec, nullptr);
  const DeliverCase cases[] = {
      {"a whole tile", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"raw pixels after the words", Words(4, 0, {7, 7, 7}), 1, 1, {7, 7, 7, 0}},
      {"stored data short of the tile", Words(TILE_CODE_STORED, 0, {5, 6, 7}), 0, 0, {0, 0}},
      {"shorter than the words", {4, 0, 0}, 0, 0, {0, 0, 0}},
      {"nothing", {}, 0, 0, {0}},
      {"an unknown kind", Words(9, 0, {1, 2}), 0, 0, {0, 0}},
      {"a negative kind", Words(-1, 0, {1, 2}), 0, 0, {0, 0}},
  };
  for (const DeliverCase& c : cases) {
    // The page starts at zero, so bytes that a short or refused delivery leaves alone can be told
    // from delivered ones: three raw bytes of 7 must leave 7, 7, 7, 0.
    std::vector<uint8_t> page(EXPECTED, 0);
    // Starts at -1, which no case expects, so a call that returns without setting the flag fails
    // the check below, even when it refuses the data.
    int raw = -1;
    EXPECT_EQ(TileDeliver(page.data(), EXPECTED, c.data.data(), (int32_t)c.data.size(), codec,
                          EXPECTED, 8, &raw),
              c.delivered)
        << c.name;
    EXPECT_EQ(raw, c.raw) << c.name;
    for (size_t i = 0; i < c.page.size(); ++i) EXPECT_EQ(page[i], c.page[i]) << c.name << " " << i;
  }
  int raw = 0;
  uint8_t page[4];
  EXPECT_EQ(TileDeliver(page, 4, nullptr, 4, codec, 4, 8, &raw), 0) << "no data";
  // The source pointer is valid here, so the refusal can come from the length alone.
  EXPECT_EQ(TileDeliver(page, 4, page, -1, codec, 4, 8, &raw), 0) << "a negative length";
  TileCodecFree(codec);
}

}  // namespace
