// The other forms of packed DIBs made plain: run-length rows with runs, line ends, deltas and
// padded absolute runs, codes cut off by the block's end, the core header's colour triples, the
// 64-byte OS/2 header and the compressions that are refused; and 24-bit rows decoded to
// colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/dib_expand.h"
#include "tests/platform/base/dib_builder.h"

namespace {

// A bitmap of `width` x `height` whose rows are the run-length stream.
std::vector<uint8_t> RleDib(int width, int height, int bits, const std::vector<uint8_t>& code) {
  std::vector<uint32_t> table(size_t{1} << bits);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint32_t(i * 0x010101);
  PackedDib d = MakePackedDib(width, 1, bits, table, bits == 8 ? BI_RLE8 : BI_RLE4);
  LePutU32(d.bytes.data() + 8, uint32_t(height));
  d.bytes.resize(d.bitsAt);
  d.bytes.insert(d.bytes.end(), code.begin(), code.end());
  return d.bytes;
}

// The indices of the plain rows, from the top row down.
std::vector<int> Indices(const std::vector<uint8_t>& plain) {
  DibLayout l;
  EXPECT_TRUE(DibCheckPacked(plain.data(), plain.size(), DIB_RGB_COLORS, &l));
  std::vector<int> out;
  const uint8_t* bits = plain.data() + l.headerBytes + l.colorBytes;
  std::vector<uint32_t> row(size_t(l.width));
  for (int y = 0; y < l.height; ++y) {
    DibDecodeRow(l, DibRow(l, bits, y), 0, l.width, nullptr, row.data());
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

int Expand(const std::vector<uint8_t>& dib, std::vector<uint8_t>* plain, size_t rowsOffset = 0) {
  DibSource s;
  const int read = DibReadAny(dib.data(), dib.size(), rowsOffset, &s);
  if (read != DIB_OK) return read;
  plain->assign(s.plainBytes, 0xEE);
  return DibExpand(s, plain->data());
}

struct RleCase {
  const char* what;
  int width, height, bits;
  std::vector<uint8_t> code;
  int result;
  std::vector<int> top;  // indices from the top row down
};

TEST(DibExpand, RunLengthRows) {
  const RleCase cases[] = {
      {"runs and line ends", 4, 3, 8, {3, 5, 0, 0, 4, 1, 0, 1}, DIB_OK, {0, 0, 0, 0, 1, 1, 1, 1, 5, 5, 5, 0}},
      {"a run past its row is cut", 4, 2, 8, {6, 2, 0, 0, 1, 3, 0, 1}, DIB_OK, {3, 0, 0, 0, 2, 2, 2, 2}},
      {"an absolute run, padded", 4, 1, 8, {0, 3, 7, 8, 9, 0, 1, 4, 0, 1}, DIB_OK, {7, 8, 9, 4}},
      {"a delta; unreached pixels are 0", 4, 2, 8, {1, 5, 0, 2, 1, 1, 1, 6, 0, 1}, DIB_OK, {0, 0, 6, 0, 5, 0, 0, 0}},
      {"a delta past the last row ends it", 4, 2, 8, {1, 5, 0, 2, 0, 5, 1, 7}, DIB_OK, {0, 0, 0, 0, 5, 0, 0, 0}},
      {"line ends past the last row", 2, 2, 8, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 9}, DIB_OK, {2, 0, 1, 0}},
      {"no end code", 2, 1, 8, {2, 5}, DIB_OK, {5, 5}},
      {"no end code, within the last row", 2, 2, 8, {2, 5, 0, 0, 1, 7}, DIB_OK, {7, 0, 5, 5}},
      {"codes that end before the last row", 2, 3, 8, {2, 5, 0, 0, 1, 7}, DIB_CUT, {}},
      {"a code cut off", 2, 1, 8, {2}, DIB_CUT, {}},
      {"an absolute run cut off", 4, 1, 8, {0, 4, 1, 2}, DIB_CUT, {}},
      {"a delta cut off", 4, 1, 8, {0, 2, 1}, DIB_CUT, {}},
      {"4-bit runs and absolute runs", 5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1}, DIB_OK,
       {3, 4, 5, 0, 0, 1, 2, 1, 2, 1}},
      {"4-bit absolute run, padded", 5, 1, 4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, DIB_OK, {1, 2, 3, 4, 5}},
      {"4-bit run past its row", 3, 1, 4, {7, 0xAB, 0, 1}, DIB_OK, {10, 11, 10}},
  };
  for (const RleCase& c : cases) {
    std::vector<uint8_t> plain;
    EXPECT_EQ(Expand(RleDib(c.width, c.height, c.bits, c.code), &plain), c.result) << c.what;
    if (c.result == DIB_OK) {
      EXPECT_EQ(Indices(plain), c.top) << c.what;
    }
  }
}

TEST(DibExpand, HeadersOfOtherForms) {
  // The core header: a 12-byte header, triples of blue, green, red, rows.
  std::vector<uint8_t> core = {12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 1, 0};
  const uint8_t triples[] = {0, 0, 0, 255, 255, 255};
  core.insert(core.end(), triples, triples + 6);
  core.insert(core.end(), {0xA0, 0, 0, 0, 0x40, 0, 0, 0});  // rows 101 (bottom), 010 (top)
  std::vector<uint8_t> plain;
  ASSERT_EQ(Expand(core, &plain), DIB_OK);
  EXPECT_EQ(LeGetU32(plain.data()), 40u);
  EXPECT_EQ(Indices(plain), (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(LeGetU32(plain.data() + 40 + 4), 0x00FFFFFFu);

  // The 64-byte OS/2 header, read by its first 40 bytes; two of its compressions are refused.
  PackedDib os2 = MakePackedDib(2, 1, 24);
  os2.bytes.insert(os2.bytes.begin() + 40, 24, 0);
  LePutU32(os2.bytes.data(), 64);
  os2.bytes[64] = 0x11;
  ASSERT_EQ(Expand(os2.bytes, &plain), DIB_OK);
  EXPECT_EQ(plain[40], 0x11);
  for (auto [compression, refusal] : {std::pair{3, DIB_HUFFMAN}, std::pair{4, DIB_RLE24}}) {
    LePutU32(os2.bytes.data() + 16, uint32_t(compression));
    EXPECT_EQ(Expand(os2.bytes, &plain), refusal) << compression;
  }

  // Rows at an offset of their own, behind a gap.
  PackedDib gap = MakePackedDib(1, 1, 8, std::vector<uint32_t>(256));
  gap.bytes.insert(gap.bytes.begin() + long(gap.bitsAt), 16, 0xEE);
  gap.bytes.back() = 0;
  gap.bytes[gap.bitsAt + 16] = 42;
  ASSERT_EQ(Expand(gap.bytes, &plain, gap.bitsAt + 16), DIB_OK);
  EXPECT_EQ(Indices(plain), (std::vector<int>{42}));

  // Rows cut off, and a header of a size no form has.
  PackedDib cut = MakePackedDib(4, 4, 24);
  cut.bytes.resize(cut.bytes.size() - 1);
  EXPECT_EQ(Expand(cut.bytes, &plain), DIB_CUT);
  LePutU32(cut.bytes.data(), 30);
  EXPECT_EQ(Expand(cut.bytes, &plain), DIB_DAMAGED);
}

}  // namespace

namespace {

// 24-bit rows of every length up to three shuffle steps and a tail, from each start column:
// each pixel's blue, green and red bytes become 0x00RRGGBB.
TEST(DibDecodeRow, TwentyFourBitRowsOfEveryLength) {
  DibLayout layout;
  layout.bits = 24;
  std::vector<uint8_t> row(3 * 64);
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 7 + 1);
  for (int x0 : {0, 1, 5}) {
    for (int count = 0; count + x0 <= 60; ++count) {
      std::vector<uint32_t> out(size_t(count) + 1, 0xDEADBEEF);
      DibDecodeRow(layout, row.data(), x0, count, nullptr, out.data());
      for (int i = 0; i < count; ++i) {
        const uint8_t* p = &row[size_t(3 * (x0 + i))];
        ASSERT_EQ(out[size_t(i)], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
            << x0 << " " << count << " " << i;
      }
      EXPECT_EQ(out[size_t(count)], 0xDEADBEEFu) << count;  // nothing past the count
    }
  }
}

}  // namespace
