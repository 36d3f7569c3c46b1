// The current palette kind of a colour context, the entries of a kind and the emptying of the
// list of a kind.
#include <gtest/gtest.h>

#include "color/cms_context.h"
#include "color/pal_kind.h"

#include <cstring>
#include <string>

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

TEST(PalKind, AppendedEntriesAreCountedAndHandedOut) {
  ColorContext context = {};
  const ColorRec red = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  const std::string longName(40, 'n');
  EXPECT_EQ(PalKindAppend(&context, 4, &red, "first"), 0);
  EXPECT_EQ(PalKindAppend(&context, 4, &red, longName.c_str()), 1);
  EXPECT_EQ(PalKindCount(&context, 4), 2);
  EXPECT_EQ(context.kind4List.modified, 1);
  ColorRec out;
  char name[32];
  ASSERT_TRUE(PalKindEntry(&context, 4, 1, &out, name));
  EXPECT_EQ(out.comp[0], 255);
  EXPECT_EQ(std::string(name), longName.substr(0, 31)) << "names are cut to 31 characters";
  EXPECT_FALSE(PalKindEntry(&context, 4, 2, &out, name));
  EXPECT_FALSE(PalKindEntry(&context, 4, -1, nullptr, nullptr));
  // Only kinds 4 and 5 take entries; a named kind of the shared list hands its kind out.
  EXPECT_EQ(PalKindAppend(&context, 7, &red, "x"), -1);
  EXPECT_EQ(PalKindAppend(&context, 5, &red, nullptr), 0);
  context.sharedList.kind = 7;
  context.sharedList.storage = MemBlockAlloc(2 * sizeof(PalEntry));
  context.sharedList.count = 1;
  static_cast<PalEntry*>(MemBlockLock(context.sharedList.storage))->color = red;
  MemBlockUnlock(context.sharedList.storage);
  ASSERT_TRUE(PalKindEntry(&context, 7, 0, &out, nullptr));
  EXPECT_EQ(out.kind, 7);
  // A count beyond the storage is held to it.
  context.sharedList.count = 50;
  EXPECT_EQ(PalKindCount(&context, 7), 2);
  EXPECT_EQ(PalKindCount(&context, 17), 0);
  for (int kind : {4, 5, 7}) PalKindClear(&context, kind);
}

TEST(PalKind, AFullListTakesNoMore) {
  ColorContext context = {};
  const ColorRec grey = ClrPlain(CLR_GRAY, 128, 0, 0, 0);
  for (int i = 0; i < PAL_MAX_ENTRIES; ++i) ASSERT_EQ(PalKindAppend(&context, 5, &grey, "g"), i);
  EXPECT_EQ(PalKindAppend(&context, 5, &grey, "g"), PAL_MAX_ENTRIES - 1);
  EXPECT_EQ(PalKindCount(&context, 5), PAL_MAX_ENTRIES);
  PalKindClear(&context, 5);
}

}  // namespace
