// The current palette kind of a colour context and the emptying of the list of a kind.
#include <gtest/gtest.h>

#include "color/cms_context.h"
#include "color/pal_kind.h"

namespace {

TEST(PalKind, KindsInRangeBecomeCurrent) {
  ColorContext context = {};
  EXPECT_TRUE(PalSetCurrentKind(&context, 13));
  EXPECT_EQ(context.currentKind, 13);
  EXPECT_FALSE(PalSetCurrentKind(&context, 0));
  EXPECT_FALSE(PalSetCurrentKind(&context, 17));
  EXPECT_FALSE(PalSetCurrentKind(nullptr, 3));
  EXPECT_EQ(context.currentKind, 13);
}

TEST(PalKind, ClearingEmptiesOnlyTheListThatHoldsTheKind) {
  ColorContext context = {};
  context.kind4List.storage = MemBlockAlloc(64);
  context.kind4List.count = 3;
  context.sharedList.kind = 7;
  context.sharedList.storage = MemBlockAlloc(64);
  context.sharedList.count = 2;
  EXPECT_TRUE(PalKindClear(&context, 4));
  EXPECT_EQ(context.kind4List.storage, nullptr);
  EXPECT_EQ(context.kind4List.count, 0);
  EXPECT_FALSE(PalKindClear(&context, 9));  // the shared list holds kind 7
  EXPECT_EQ(context.sharedList.count, 2);
  EXPECT_TRUE(PalKindClear(&context, 7));
  EXPECT_EQ(context.sharedList.storage, nullptr);
  EXPECT_TRUE(PalKindClear(&context, 4));  // an empty list stays empty
  EXPECT_FALSE(PalKindClear(nullptr, 4));
}

}  // namespace
