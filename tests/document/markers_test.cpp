// The guide list and its packed block in files.
#include "document/markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"

namespace {

// None of the tests deletes what this returns; each marker goes straight into CMarkerList::Append.
CMarker* Guide(int32_t x, int32_t y, int32_t horizontal, int32_t tag = 0) {
  auto* m = new CMarker;
  m->x = x;
  m->y = y;
  m->horizontal = horizontal;
  m->tag = tag;
  return m;
}

// Pack hands out a block through its pointer argument and returns the size in bytes. The bytes are
// copied into the vector before MemFree, so a caller has nothing to release.
std::vector<uint8_t> Packed(const CMarkerList& list) {
  uint8_t* block = nullptr;
  const uint32_t size = list.Pack(&block);
  std::vector<uint8_t> bytes(block, block + size);
  MemFree(block);
  return bytes;
}

struct Fields {
  int32_t tag, x, y, horizontal;
  bool operator==(const Fields&) const = default;
};
// Flattens the list into plain values, so that two lists compare by content and order rather than
// by marker addresses.
std::vector<Fields> FieldsOf(const CMarkerList& list) {
  std::vector<Fields> out;
  // GetNext returns the marker at pos and then moves pos on; pos becomes null after the tail,
  // which ends the loop.
  for (POSITION pos = list.list.GetHeadPosition(); pos;) {
    const CMarker* m = list.list.GetNext(pos);
    out.push_back({m->tag, m->x, m->y, m->horizontal});
  }
  return out;
}

TEST(Markers, ThreeGuidesPackIntoTheirLayout) {
  CMarkerList list;
  list.Append(Guide(5, 300, 1));
  list.Append(Guide(-2, 7, 0, 9));
  list.Append(Guide(0x01020304, -1, 1));
  const std::vector<uint8_t> bytes = Packed(list);
  // 4 bytes of count, 3 records of 16 bytes and 1 closing byte make 53.
  ASSERT_EQ(bytes.size(), 53u);
  // A record is tag, horizontal, x, y, each four bytes with the lowest first: 300 is 0x12c and
  // gives 0x2c, 1, while -2 gives 0xfe and three times 0xff.
  const std::vector<uint8_t> expected = {
      3, 0, 0, 0,                                                                   // count
      0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0x2c, 1, 0, 0,                            // first
      9, 0, 0, 0, 0, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 7, 0, 0, 0,                   // second
      0, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1, 0xff, 0xff, 0xff, 0xff,                   // third
      0};
  EXPECT_EQ(bytes, expected);
  CMarkerList back;
  ASSERT_TRUE(back.Unpack(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(FieldsOf(back), FieldsOf(list)) << "tag, orientation and both coordinates come back";
}

// The count is one signed byte: 127 guides come back whole; of a longer list the first 127 are
// packed, never a count that reads back negative.
TEST(Markers, AtMost127GuidesArePacked) {
  // The limit itself, the first count past it, and one whose low byte alone would read as 44 (300
  // is 0x12c).
  for (int count : {127, 128, 300}) {
    CMarkerList list;
    for (int i = 0; i < count; ++i) list.Append(Guide(i, 1000 - i, i % 2));
    const std::vector<uint8_t> bytes = Packed(list);
    ASSERT_EQ(bytes.size(), 16u * 127 + 5) << count;
    EXPECT_EQ(MarkerPackCount(list), 127);
    CMarkerList back;
    ASSERT_TRUE(back.Unpack(bytes.data(), uint32_t(bytes.size()))) << count;
    std::vector<Fields> first = FieldsOf(list);
    first.resize(127);
    EXPECT_EQ(FieldsOf(back), first) << count;
  }
}

TEST(Markers, BlocksThatDoNotHoldTheirCountAreRefused) {
  CMarkerList two;
  two.Append(Guide(1, 2, 1));
  two.Append(Guide(3, 4, 0));
  std::vector<uint8_t> bytes = Packed(two);
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    bool read;
  };
  std::vector<uint8_t> negative = bytes;
  // As a signed byte 0x80 is -128; the records behind it stay whole, so the count alone causes the
  // refusal.
  negative[0] = 0x80;
  // The whole block is 4 + 2 * 16 + 1 = 37 bytes. A cut at 30 falls ten bytes into the second
  // record, which starts at 20.
  const Case cases[] = {
      {"whole", bytes, true},
      {"without its closing byte", {bytes.begin(), bytes.end() - 1}, false},
      {"cut inside a record", {bytes.begin(), bytes.begin() + 30}, false},
      {"a count that reads back negative", negative, false},
      {"shorter than the head", {0, 0, 0}, false},
      {"no guides", {0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    CMarkerList list;
    EXPECT_EQ(list.Unpack(c.block.data(), uint32_t(c.block.size())), c.read) << c.what;
    if (!c.read) { EXPECT_EQ(list.GetCount(), 0) << c.what << ": nothing is appended"; }
  }
}

TEST(Markers, ACopyOwnsGuidesOfItsOwn) {
  CMarkerList list;
  list.pickTolerance = 5;
  list.Append(Guide(1, 2, 0, 3));
  CMarkerList copy(list);
  EXPECT_EQ(copy.pickTolerance, 5);
  EXPECT_EQ(FieldsOf(copy), FieldsOf(list));
  // Equal fields at different addresses: the write of 40 through the copy must then leave the 1 in
  // the source.
  EXPECT_NE(copy.list.GetHead(), list.list.GetHead());
  copy.list.GetHead()->x = 40;
  EXPECT_EQ(list.list.GetHead()->x, 1);
}

}  // namespace
