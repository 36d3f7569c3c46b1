/*
 * Checks two layouts of item lists kept in one resizable memory block: one addressed by index, the
 * other by tag with room for the owner's own bytes. Both begin with the total size, the item count
 * and the offset of a table of item offsets, whose extra last entry marks the end of the data.
 * Tests change a list through its block handle, then read the raw words or copy the items out to
 * see that header, table and bytes still agree. Calls such as TagListCount and TagListItemAt take
 * the locked memory instead of the handle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/tag_list.h"
#include "tests/foundation/memory/mem_test_util.h"

namespace {

// The tests call this again after changing a list, so they do not rely on the address surviving a
// resize.
const uint32_t* Words(MemBlock* list) { return static_cast<const uint32_t*>(MemBlockLock(list)); }

// Items carry no terminator, so each is copied by its reported length; the strings stay valid when
// the list later changes or is released.
std::vector<std::string> Items(MemBlock* list) {
  std::vector<std::string> items;
  void* b = MemBlockLock(list);
  for (int32_t i = 0; i < TagListCount(b); i++) {
    int32_t n;
    auto* p = static_cast<const char*>(TagListItemAt(b, i, &n));
    items.emplace_back(p, size_t(n));
  }
  return items;
}

// Answers reports of the list module (the reporter's box) with OK.
class TagLists : public ::testing::Test {
 protected:
  // Built anew for each test, so shown() starts from 0, and the earlier message box function comes
  // back when the fixture is destroyed.
  BoxScript box{IDOK};
};

TEST_F(TagLists, IndexedAppendsGrowTheTableIntoTheBlock) {
  MemBlock* list = TagListNew();
  ASSERT_NE(list, nullptr);
  // An empty indexed list is 12 header bytes plus one table entry, the end offset: 16.
  EXPECT_EQ(MemBlockSize(list), 16u);
  EXPECT_EQ(TagListAppend(list, "abc", 3), 1);
  // Zero-length items are refused and not counted, so the next append returns 2.
  EXPECT_EQ(TagListAppend(list, "xyz", 0), -1);
  EXPECT_EQ(TagListAppend(list, "defgh", 5), 2);
  const uint32_t* w = Words(list);
  EXPECT_EQ(w[0], 32u);
  EXPECT_EQ(w[1], 2u);
  EXPECT_EQ(w[2], 12u);
  // Three entries of 4 bytes after the 12-byte header put the first item at 24. Lengths are
  // differences: 27 - 24 = 3 for "abc", 32 - 27 = 5 for "defgh".
  EXPECT_EQ(std::vector<uint32_t>(w + 3, w + 6), (std::vector<uint32_t>{24, 27, 32}));
  EXPECT_EQ(MemBlockSize(list), 32u);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"abc", "defgh"}));
  TagListRelease(list);
}

TEST_F(TagLists, IndexedInsertRemoveReplaceKeepTheLayout) {
  MemBlock* list = TagListNew();
  for (const char* s : {"one", "two", "three", "four"}) TagListAppend(list, s, int32_t(strlen(s)));
  EXPECT_EQ(TagListInsert(list, 1, "ONE-AND-A-HALF", 14), 5);
  // An index past the end appends; the result is the new item count.
  EXPECT_EQ(TagListInsert(list, 99, "last", 4), 6);
  EXPECT_EQ(TagListInsert(list, 0, "x", 0), -1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"one", "ONE-AND-A-HALF", "two", "three", "four", "last"}));
  char buffer[8] = {};
  // Removes "three" whole but copies out only the 3 bytes that the buffer size allows, and returns
  // the 5 items left.
  EXPECT_EQ(TagListRemoveAt(list, 3, buffer, 3), 5);
  EXPECT_STREQ(buffer, "thr");
  EXPECT_EQ(TagListReplaceAt(list, 0, "ONE", 3), 5);  // same length: in place
  EXPECT_EQ(TagListReplaceAt(list, 1, "1.5", 3), 5);
  // Replacing with nothing still takes the old item, "two", out of the list, though the call
  // returns -1.
  EXPECT_EQ(TagListReplaceAt(list, 2, nullptr, 0), -1);  // removed, and 0 bytes refused
  EXPECT_EQ(Items(list), (std::vector<std::string>{"ONE", "1.5", "four", "last"}));
  // Every layout rule holds: total at the end, a gap of at most 7 bytes.
  const uint32_t* w = Words(list);
  uint32_t count = w[1];
  EXPECT_EQ(w[3 + count], w[0]);
  // The subtraction is unsigned, so a first item that overlapped the table would wrap to a huge
  // number and fail here too.
  EXPECT_LE(w[3] - (12 + 4 * (count + 1)), 7u);
  EXPECT_EQ(MemBlockSize(list), w[0]);
  while (TagListLength(list) > 0) TagListRemoveAt(list, 0, nullptr, 0);
  // The emptied list need not be back at 16 bytes; its stated total must only match the block.
  EXPECT_EQ(Words(list)[0], MemBlockSize(list));
  EXPECT_EQ(TagListAppend(list, "again", 5), 1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"again"}));
  TagListRelease(list);
}

TEST_F(TagLists, IndexedReadsAndWalks) {
  MemBlock* list = TagListNew();
  TagListAppend(list, "alpha", 5);
  TagListAppend(list, "beta", 4);
  char buffer[16] = {};
  EXPECT_EQ(TagListGetAt(list, 0, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "alp");
  EXPECT_EQ(TagListGetAt(list, 1, buffer, 16), 4);
  EXPECT_EQ(TagListGetAt(list, 1, buffer, 0), 0);
  // Reading one past the last item gives -1 without a message box, as the zero count below
  // confirms; TagListItemAt does report the same index.
  EXPECT_EQ(TagListGetAt(list, 2, buffer, 16), -1);
  EXPECT_EQ(box.shown(), 0);
  // Bad arguments and a null list are reported, once each.
  EXPECT_EQ(TagListGetAt(list, 0, nullptr, 16), -1);
  EXPECT_EQ(TagListRemoveAt(list, 5, nullptr, 0), -1);
  EXPECT_EQ(TagListLength(nullptr), -1);
  EXPECT_EQ(TagListItemAt(MemBlockLock(list), 2, nullptr), nullptr);
  EXPECT_EQ(box.shown(), 4);
  EXPECT_EQ(TagListLength(list), 2);
  int seen = 0;
  auto stopAtSecond = [](void*, int32_t, int32_t, void* user) {
    return ++*static_cast<int*>(user) < 2 ? 1 : 0;
  };
  // The callback returns 1 for the first item and 0 for the second, which stops the walk; the
  // result is 1 although the callback ran twice.
  EXPECT_EQ(TagListForEach(list, stopAtSecond, &seen), 1);
  EXPECT_EQ(TagListBytes(MemBlockLock(list)), int32_t(MemBlockSize(list)));
  TagListRelease(list);
}

TEST_F(TagLists, TaggedItemsStayInDescendingTagOrder) {
  MemBlock* list = TagListCreate(8);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(MemBlockSize(list), 28u);
  const uint32_t* w = Words(list);
  // Total 28, no items, table at 24, tag index at 28, then 8 zeroed owner bytes at 16 and the
  // table's single end offset, 28. The owner bytes are filled next, to show that later sets carry
  // them along when the table moves.
  EXPECT_EQ(std::vector<uint32_t>(w, w + 7), (std::vector<uint32_t>{28, 0, 24, 28, 0, 0, 28}));
  memcpy(static_cast<uint8_t*>(MemBlockLock(list)) + 16, "OWNER123", 8);

  EXPECT_EQ(TagListSet(list, 5, "five", 4), 0);
  EXPECT_EQ(TagListSet(list, 9, "nine", 4), 0);
  EXPECT_EQ(TagListSet(list, 7, "seven", 5), 0);
  // Null data with a length of 3 stores three zero bytes. Compared as signed, this tag would be
  // negative and come last instead of first.
  EXPECT_EQ(TagListSet(list, 0x80000000u, nullptr, 3), 0);  // tags compare unsigned
  std::vector<std::pair<uint32_t, std::string>> seen;
  auto collect = [](void* p, uint32_t tag, int32_t n, void* user) {
    static_cast<std::vector<std::pair<uint32_t, std::string>>*>(user)->emplace_back(
        tag, std::string(static_cast<char*>(p), size_t(n)));
    return 1;
  };
  EXPECT_EQ(TagListEnum(list, collect, &seen), 4);
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, std::string>>{
                      {0x80000000u, std::string(3, '\0')}, {9, "nine"}, {7, "seven"}, {5, "five"}}));
  // The layout: tag index right behind the table, ascending in memory, total at the end.
  w = Words(list);
  EXPECT_EQ(w[1], 4u);
  // Four items need five offsets, so the tag index starts 20 bytes after the table.
  EXPECT_EQ(w[3], w[2] + 4 * 5);
  EXPECT_EQ(std::vector<uint32_t>(w + w[3] / 4, w + w[3] / 4 + 4),
            (std::vector<uint32_t>{5, 7, 9, 0x80000000u}));
  EXPECT_EQ(w[w[2] / 4 + 4], w[0]);
  EXPECT_EQ(memcmp(static_cast<uint8_t*>(MemBlockLock(list)) + 16, "OWNER123", 8), 0);
  TagListDestroy(list);
}

TEST_F(TagLists, TaggedSetReplacesRemovesAndReads) {
  MemBlock* list = TagListCreate(0);
  TagListSet(list, 1, "a", 1);
  TagListSet(list, 2, "bb", 2);
  TagListSet(list, 3, "ccc", 3);
  uint32_t before = uint32_t(MemBlockSize(list));
  // Null data with length 0 means remove; a tag that is not there counts as success and leaves the
  // size alone.
  EXPECT_EQ(TagListSet(list, 4, nullptr, 0), 0);  // nothing to remove
  EXPECT_EQ(MemBlockSize(list), before);
  EXPECT_EQ(TagListSet(list, 2, "BBBBBB", 6), 0);
  EXPECT_EQ(TagListSet(list, 3, "C", 1), 0);
  char buffer[8] = {};
  EXPECT_EQ(TagListGet(list, 2, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "BBBB");
  // Without a buffer the full length comes back, whatever size is passed, so a caller can ask how
  // much room it needs.
  EXPECT_EQ(TagListGet(list, 2, nullptr, 100), 6);
  EXPECT_EQ(TagListGet(list, 8, buffer, 4), 0);
  EXPECT_EQ(TagListGet(nullptr, 2, buffer, 4), -1);
  EXPECT_EQ(TagListFind(list, 3), 1);
  EXPECT_EQ(TagListSet(list, 2, nullptr, 0), 0);
  EXPECT_EQ(TagListFind(list, 2), 0);
  EXPECT_EQ(TagListFind(nullptr, 2), 0);
  // The 20 bytes of an empty list, one byte each for "a" and "C", then 4 bytes of offset and 4 of
  // tag for each of the two items; item data is not padded.
  EXPECT_EQ(MemBlockSize(list), 20u + 1 + 1 + 8 + 8);
  int32_t n;
  auto* p = static_cast<char*>(TagListLookup(MemBlockLock(list), 1, &n));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, size_t(n)), "a");
  EXPECT_EQ(TagListLookup(MemBlockLock(list), 2, &n), nullptr);
  // The lookup before left 1 in n, so the 0 must have been written by the failed lookup.
  EXPECT_EQ(n, 0);
  TagListSet(list, 1, nullptr, 0);
  TagListSet(list, 3, nullptr, 0);
  // Removing the last items gives back their offsets and tags too, down to the exact words of a
  // new list with no owner bytes.
  EXPECT_EQ(MemBlockSize(list), 20u);
  EXPECT_EQ(std::vector<uint32_t>(Words(list), Words(list) + 5), (std::vector<uint32_t>{20, 0, 16, 20, 20}));
  TagListDestroy(list);
}

}  // namespace
