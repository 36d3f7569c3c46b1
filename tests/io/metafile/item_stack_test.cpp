/*
 * Checks a stack of fixed-size items in one growing block: the steps it grows by, the options that
 * shape it, and what pushing, popping and peeking answer, also when there is no item to give.
 */
#include "io/metafile/item_stack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ItemStack, GrowsByItsSteps) {
  ItemStack s;
  ItemStackInit(&s, 4);
  for (int32_t i = 0; i < 9; ++i) {
    ASSERT_NE(ItemStackPush(&s, &i), nullptr);
    // The first block has room for 8 items and the ninth push adds 32, giving 40.
    EXPECT_EQ(s.capacity, i < 8 ? 8 : 40) << i;
  }
  EXPECT_EQ(ItemStackCount(&s), 9);
  int32_t out = -1;
  for (int32_t i = 8; i >= 0; --i) {
    ASSERT_EQ(ItemStackPopCopy(&s, &out), &out);
    EXPECT_EQ(out, i);
  }
  EXPECT_EQ(ItemStackPop(&s), nullptr);  // empty: nothing, the count stays 0
  EXPECT_EQ(ItemStackCount(&s), 0);
  EXPECT_EQ(ItemStackPopCopy(&s, &out), nullptr);
  ItemStackFree(&s);
  EXPECT_EQ(s.block, nullptr);
}

TEST(ItemStack, AlignmentOnlyBeforeTheFirstPush) {
  ItemStack s;
  ItemStackInit(&s, 12);
  EXPECT_FALSE(ItemStackConfigure(&s, ITEM_STACK_ALIGN, 0));
  EXPECT_TRUE(ItemStackConfigure(&s, ITEM_STACK_ALIGN, 8));
  // The 12-byte item is rounded up to the next multiple of 8.
  EXPECT_EQ(s.stride, 16);
  EXPECT_FALSE(ItemStackConfigure(&s, ITEM_STACK_FIRST_ALLOCATION, 0));
  EXPECT_TRUE(ItemStackConfigure(&s, ITEM_STACK_FIRST_ALLOCATION, 2));
  EXPECT_TRUE(ItemStackConfigure(&s, ITEM_STACK_GROWTH, 1));
  EXPECT_FALSE(ItemStackConfigure(&s, 4, 1));
  const char a[12] = "first item", b[12] = "second one", c[12] = "third item";
  char* first = static_cast<char*>(ItemStackPush(&s, a));
  char* second = static_cast<char*>(ItemStackPush(&s, b));
  // Both items fit the first allocation of 2, so the block need not move between the pushes and
  // the pointers can be compared.
  EXPECT_EQ(second - first, 16);
  ItemStackPush(&s, c);
  // The third push finds 2 places taken and grows by the step of 1.
  EXPECT_EQ(s.capacity, 3);
  // The items already lie 16 bytes apart, so the spacing can no longer change.
  EXPECT_FALSE(ItemStackConfigure(&s, ITEM_STACK_ALIGN, 4));
  EXPECT_EQ(s.stride, 16);

  // Depth counts from the top: 0 is the newest item, 2 the oldest of three.
  EXPECT_STREQ(static_cast<char*>(ItemStackPeek(&s, 0)), "third item");
  EXPECT_STREQ(static_cast<char*>(ItemStackPeek(&s, 2)), "first item");
  EXPECT_EQ(ItemStackPeek(&s, 3), nullptr);
  EXPECT_EQ(ItemStackPeek(&s, -1), nullptr);
  char copy[12];
  EXPECT_STREQ(static_cast<char*>(ItemStackPeekCopy(&s, 1, copy)), "second one");
  // A popped item stays readable until the next push.
  const char* popped = static_cast<char*>(ItemStackPop(&s));
  EXPECT_STREQ(popped, "third item");
  EXPECT_EQ(ItemStackCount(&s), 2);
  ItemStackFree(&s);
}

}  // namespace
