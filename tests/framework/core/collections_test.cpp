/*
 * Fixes the growth steps, element order and lookup rules of the array, list and map classes. Each
 * test builds its own containers and shares nothing with the others. The pointer containers hold
 * addresses of local variables, so they must not delete what they hold.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/array.h"
#include "framework/core/list.h"
#include "framework/core/map.h"

namespace {

// The step is the size divided by 8, raised to 4 or cut to 1024. For 40 it is 5, giving 45; for 8
// it would be 1 and becomes 4, giving 12; for 20000 it would be 2500 and becomes 1024, giving
// 21024.
TEST(Array, GrowsByAnEighthHeldBetweenFourAnd1024) {
  // Capacity after the add that overflows an array of `size` elements.
  struct Case {
    INT_PTR size;
    INT_PTR capacity;
  };
  const Case cases[] = {
      {0, 4},   {4, 8},       {8, 12},       {32, 36},       {40, 45},
      {64, 72}, {8192, 9216}, {9216, 10240}, {20000, 21024},
  };
  for (const Case& c : cases) {
    CPtrArray array;
    array.SetSize(c.size);
    // Trims the capacity to the size, so that the next Add has to grow the storage.
    array.FreeExtra();
    array.Add(nullptr);
    EXPECT_EQ(array.GetCapacity(), c.capacity) << c.size;
  }

  // A grow step of the array's own, and a request larger than one step.
  CPtrArray stepped;
  stepped.SetSize(0, 10);
  stepped.Add(nullptr);
  EXPECT_EQ(stepped.GetCapacity(), 10);
  // One step of 10 would reach only 20, so the requested size itself becomes the capacity.
  stepped.SetSize(25);
  EXPECT_EQ(stepped.GetCapacity(), 25);
  CPtrArray sized;
  sized.SetSize(50);
  sized.Add(nullptr);
  // SetSize set no step of the array's own, so the eighth applies: 50 / 8 is 6, giving 56.
  EXPECT_EQ(sized.GetCapacity(), 56);
}

TEST(Array, InsertsRemovesAndGrowsElementsInPlace) {
  CStringArray array;
  array.Add("b");
  array.InsertAt(0, "a");
  array.InsertAt(2, "d", 2);
  array.InsertAt(2, "c");
  array.SetAtGrow(7, "h");  // the gap is empty strings
  std::vector<std::string> got;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) got.emplace_back(array[i]);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d", "d", "", "", "h"}));

  // Takes out "b", "c" and the first "d"; the next line drops the "h" at the end.
  array.RemoveAt(1, 3);
  array.RemoveAt(array.GetUpperBound());
  got.clear();
  for (INT_PTR i = 0; i < array.GetSize(); ++i) got.emplace_back(array[i]);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "d", "", ""}));

  // An element of the array itself can be added while the storage moves.
  CStringArray self;
  self.Add("x");
  // self[0] refers into the storage that Add may be replacing, so the value must be copied before
  // the old storage is released.
  for (int i = 0; i < 20; ++i) self.Add(self[0]);
  EXPECT_STREQ(self[20], "x");
  self.InsertAt(0, self[5], 3);
  EXPECT_EQ(self.GetSize(), 24);

  int values[3] = {1, 2, 3};
  CTypedPtrArray<CPtrArray, int*> typed;
  for (int& v : values) typed.Add(&v);
  EXPECT_EQ(*typed[2], 3);
  typed.SetAtGrow(4, &values[0]);
  // The gap that SetAtGrow leaves is filled with null pointers.
  EXPECT_EQ(typed[3], nullptr);
}

TEST(List, KeepsOrderThroughInsertsAndRemovals) {
  CStringList list;
  const POSITION b = list.AddTail("b");
  list.AddHead("a");
  list.InsertAfter(b, "d");
  list.InsertBefore(list.Find("d"), "c");
  // A null position means the head of the list.
  list.InsertBefore(nullptr, "0");
  std::vector<std::string> got;
  for (POSITION pos = list.GetHeadPosition(); pos;) got.emplace_back(list.GetNext(pos));
  EXPECT_EQ(got, (std::vector<std::string>{"0", "a", "b", "c", "d"}));

  EXPECT_EQ(list.FindIndex(3), list.Find("c"));
  EXPECT_EQ(list.FindIndex(5), nullptr);
  // The search starts after the given position, so the only "b" is not found again.
  EXPECT_EQ(list.Find("b", list.Find("b")), nullptr);
  list.RemoveAt(list.Find("b"));
  EXPECT_STREQ(list.RemoveHead(), "0");
  EXPECT_STREQ(list.RemoveTail(), "d");
  got.clear();
  for (POSITION pos = list.GetTailPosition(); pos;) got.emplace_back(list.GetPrev(pos));
  EXPECT_EQ(got, (std::vector<std::string>{"c", "a"}));
}

TEST(List, ReusesNodesOfItsBlocks) {
  // Many more nodes than one block, removed from both ends and added again.
  CTypedPtrList<CPtrList, int*> list(3);
  int values[40];
  for (int round = 0; round < 3; ++round) {
    for (int& v : values) list.AddTail(&v);
    for (int i = 0; i < 15; ++i) list.RemoveHead();
    for (int i = 0; i < 15; ++i) list.RemoveTail();
    // Each round adds 40 and removes 30. The first leaves values 15 to 24; the second leaves 5 to
    // 24 of its own, as its 15 head removals take the 10 left over and 5 more.
    EXPECT_EQ(list.GetCount(), 10 * (round + 1));
  }
  // Left: 20..24 of the second round's values, then 0..24 of the third.
  EXPECT_EQ(list.GetHead(), &values[20]);
  EXPECT_EQ(list.GetTail(), &values[24]);
  while (!list.IsEmpty()) list.RemoveHead();
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddHead(&values[0]);
  EXPECT_EQ(list.GetTail(), &values[0]);
}

TEST(Map, IteratesBucketsInOrderNewestFirst) {
  // Key >> 4 modulo 17: 0x110 lies in bucket 0, 0x10 and 0x120 in bucket 1, 0x20 in bucket 2.
  CMap<UINT, UINT, int, int> map;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  map[0x10] = 1;
  map[0x20] = 2;
  map[0x110] = 3;
  map[0x120] = 4;
  std::vector<UINT> keys;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    UINT key;
    int value;
    map.GetNextAssoc(pos, key, value);
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<UINT>{0x110, 0x120, 0x10, 0x20}));

  int value = 0;
  EXPECT_TRUE(map.Lookup(0x10, value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(map.RemoveKey(0x120));
  EXPECT_FALSE(map.RemoveKey(0x120));
  // 0x120 stood before 0x10 in the same bucket, so removing it must keep the rest of the chain
  // linked.
  EXPECT_TRUE(map.Lookup(0x10, value));
  EXPECT_FALSE(map.Lookup(0x30, value));
  EXPECT_EQ(map.GetCount(), 3);
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(Map, PointerAndStringKeys) {
  int a, b, pool[50];
  CMapPtrToPtr pointers;
  pointers.SetAt(&a, &b);
  void* found = nullptr;
  EXPECT_TRUE(pointers.Lookup(&a, found));
  EXPECT_EQ(found, &b);
  EXPECT_FALSE(pointers.Lookup(&b, found));

  CMapStringToPtr names;
  // With 5 buckets for 50 keys some bucket holds at least 10, so a lookup must compare the keys
  // themselves and not just find the bucket.
  names.InitHashTable(5);
  for (int i = 0; i < 50; ++i) {
    CString key;
    key.Format("name%d", i);
    names[key] = &pool[i];
  }
  EXPECT_TRUE(names.Lookup("name42", found));
  EXPECT_EQ(found, &pool[42]);
  EXPECT_FALSE(names.Lookup("Name42", found));  // keys compare with case
  EXPECT_TRUE(names.RemoveKey("name0"));
  INT_PTR visited = 0;
  // GetNextAssoc moves pos on and sets it to null after the last entry, so the loop visits the 49
  // keys left after "name0" is removed.
  for (POSITION pos = names.GetStartPosition(); pos; ++visited) {
    CString key;
    names.GetNextAssoc(pos, key, found);
  }
  EXPECT_EQ(visited, 49);
}

}  // namespace
