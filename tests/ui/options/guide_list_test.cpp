// The guide lists of the guide lines sheet: page order, duplicates, removal by position, growth,
// and which typed texts count as numbers.
#include "ui/options/guide_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kind and angle stay 0 from the initialiser, which is what marks a guide as horizontal; its
// position is a y.
GuideRec Horizontal(int32_t position) {
  GuideRec g = {};
  g.position = g.y1 = g.y2 = position;
  return g;
}

GuideRec Vertical(int32_t position) {
  GuideRec g = {};
  g.position = g.x1 = g.x2 = position;
  g.angle = GUIDE_ANGLE_VERTICAL;
  g.kind = GUIDE_VERTICAL;
  return g;
}

// Writes the list in its own order as "h" or "v" with the position, so one comparison covers
// order, kind and count.
std::string Positions(const GuideList& list) {
  std::string out;
  for (int i = 0; i < list.count; ++i) {
    if (!out.empty()) out += ' ';
    out += (list.records[i].kind ? "v" : "h") + std::to_string(list.records[i].position);
  }
  return out;
}

TEST(GuideList, KeepsHorizontalGuidesFirstByYThenVerticalOnesByX) {
  GuideList list = {};
  // The result is the index taken: 50 goes to 0, then 30 goes in front of it. The vertical -10
  // gets 1, because horizontal guides come first whatever their position.
  EXPECT_EQ(GuideListInsert(&list, Vertical(50)), 0);
  EXPECT_EQ(GuideListInsert(&list, Horizontal(30)), 0);
  EXPECT_EQ(GuideListInsert(&list, Vertical(-10)), 1);
  EXPECT_EQ(GuideListInsert(&list, Horizontal(-5)), 0);
  EXPECT_EQ(list.lastInsert, 0);
  EXPECT_EQ(Positions(list), "h-5 h30 v-10 v50");
  GuideListRemoveAt(&list, 0);
  EXPECT_EQ(list.lastInsert, 0) << "never below 0";
  GuideListFree(&list);
}

TEST(GuideList, FindsDuplicatesWithin100UnitsOfTheSameKind) {
  GuideList list = {};
  GuideListInsert(&list, Horizontal(1000));
  // The limit belongs to the range: a distance of 100 is a duplicate and 101 is not.
  EXPECT_TRUE(GuideListFindDuplicate(&list, Horizontal(1100)));
  EXPECT_TRUE(GuideListFindDuplicate(&list, Horizontal(900)));
  EXPECT_FALSE(GuideListFindDuplicate(&list, Horizontal(1101)));
  EXPECT_FALSE(GuideListFindDuplicate(&list, Vertical(1000)));
  GuideListFree(&list);
}

TEST(GuideList, RemovesOneGuideWithinAMillionthOfItsPosition) {
  GuideList list = {};
  for (int32_t p : {10000000, 10000005, 20000000}) GuideListInsert(&list, Horizontal(p));
  GuideListInsert(&list, Vertical(10000000));
  // A millionth of 10000008 is 10, so both 10000000 and 10000005 are near enough, 8 and 3 away.
  // Only one goes, and the vertical guide at the same place stays because its kind differs.
  GuideListRemove(&list, Horizontal(10000008));  // 10 units of slack: the later match goes
  EXPECT_EQ(Positions(list), "h10000000 h20000000 v10000000");
  GuideListRemove(&list, Horizontal(10000011));  // just outside: nothing
  EXPECT_EQ(list.count, 3);
  GuideListRemove(&list, Vertical(10000000));
  EXPECT_EQ(Positions(list), "h10000000 h20000000");
  GuideListFree(&list);
}

TEST(GuideList, GrowsBeyondItsStep) {
  GuideList list = {};
  // Falling positions put each new guide at the front, so every insertion shifts all the records
  // before it, also when the list has just grown.
  for (int i = 0; i < 3 * GUIDE_LIST_STEP + 1; ++i) ASSERT_GE(GuideListInsert(&list, Horizontal(-i * 200)), 0);
  EXPECT_EQ(list.count, 3 * GUIDE_LIST_STEP + 1);
  EXPECT_EQ(list.records[0].position, -3 * GUIDE_LIST_STEP * 200);
  // The count is one past the last index, so it is out of range like -1.
  EXPECT_EQ(GuideListGet(&list, list.count), nullptr);
  EXPECT_EQ(GuideListGet(&list, -1), nullptr);
  GuideListFree(&list);
}

TEST(GuideList, TellsNumbersFromOtherTexts) {
  struct Case {
    const char* text;
    bool number;
  };
  // A sign or a point needs a digit with it. Letters may follow a whole number directly, but after
  // a fraction they need a blank: "12abc" passes, "1.5mm" does not and "1.5 in" does.
  const Case cases[] = {
      {"12", true},   {"12 mm", true},  {"-3", true},     {" - 3", true},  {".5", true},
      {"1.5", true},  {"3, 4", true},   {"3 -4", true},   {"12abc", true}, {"1.5mm", false},
      {"abc", false}, {"", false},      {".", false},     {"-", false},    {"1.5 in", true},
  };
  for (const Case& c : cases) EXPECT_EQ(GuideTextIsNumber(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
