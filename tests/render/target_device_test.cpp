/*
 * Drives the target base class through a subclass that writes down the operations it receives, so
 * a composite call such as DrawText or DrawRectangle is judged by the order and number of simpler
 * calls it turns into. Filters and view maps are checked the same way: the base keeps the stacks,
 * and the overridden setters show what it makes current after a push or pop. The remaining tests
 * compare plain settings and results, then exercise the pointer list by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/filter.h"
#include "color/filter_chain.h"
#include "render/devices/ring_list.h"
#include "render/devices/target_device.h"

namespace {

// Logs the simpler operations the base breaks its composite ones into.
class CTraceTarget : public CTargetDevice {
 public:
  CTraceTarget() : CTargetDevice(nullptr) {}
  int32_t BeginTextObject(void*) override { return Log("object"); }
  int32_t EndTextObject() override { return Log("/object"); }
  int32_t BeginTextGroup(StyleRec* style, const Matrix2D*, const RectL*) override {
    return Log(std::string("group") + (style->fill ? " fill" : "") + (style->pen ? " pen" : ""));
  }
  int32_t EndTextGroup() override { return Log("/group"); }
  int32_t SetCharAttributes(StyleRec* style, int32_t, int32_t, int32_t, int32_t) override {
    // The group line tells which half of the style a pass draws, while this one tells whether the
    // attributes still received fill and pen together.
    return Log(style->fill && style->pen ? "attributes both" : "attributes");
  }
  int32_t DrawCharCode(uint16_t code, const PointL*) override {
    Log("char " + std::to_string(code));
    // A nonzero result for 'x' alone lets a test see whether a run of characters stops at a
    // failure.
    return code == 'x' ? 100 : 0;
  }
  int32_t DrawPath(StyleRec*, uint16_t count, const PointL*, const uint8_t*, const RectL*,
                   int32_t) override {
    return Log("path " + std::to_string(count));
  }
  void SetColorFilters(ClrFilterChain* chain) override {
    Log(chain ? "filters " + std::to_string(ClrFilterChainCount(chain)) : "filters off");
  }
  // Copies the map so its fields can be read after the call, then passes it on, because this
  // override would otherwise keep the base from seeing it.
  void SetViewMap(const ViewMap* map) override {
    lastMap = *map;
    CTargetDevice::SetViewMap(map);
  }
  // Returns 0, the success result, so an override can record itself and succeed in one expression.
  int32_t Log(std::string line) {
    log.push_back(std::move(line));
    return 0;
  }
  std::vector<std::string> log;
  ViewMap lastMap = {};
};

TEST(TargetDevice, TextRunsBreakDownIntoPassesOverTheStyle) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  PenDesc behind = {}, front = {}, none = {};
  behind.flags = PEN_PLAIN | PEN_BEHIND;
  front.flags = PEN_PLAIN;
  none.flags = PEN_NO_OUTLINE;
  // The closing 0 is needed because DrawText is given a count of -1 and has to find the end
  // itself.
  const uint16_t text[] = {'a', 'b', 0};
  struct Case {
    FillDesc* fill;
    PenDesc* pen;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {&fill, &behind, {"group pen", "group fill"}},
      {&fill, &front, {"group fill", "group pen"}},
      {nullptr, &none, {}},
  };
  for (const auto& c : cases) {
    CTraceTarget target;
    StyleRec style = {c.fill, c.pen, nullptr, 0, nullptr, nullptr};
    EXPECT_EQ(target.DrawText(&style, 0, 0, 0, 0, nullptr, nullptr, text, -1, nullptr), 0);
    std::vector<std::string> groups;
    // Matching at position 0 keeps the "/group" lines out.
    for (const auto& line : target.log)
      if (line.rfind("group", 0) == 0) groups.push_back(line);
    EXPECT_EQ(groups, c.groups);
    if (!c.groups.empty()) {
      EXPECT_EQ(target.log[2], "attributes both") << "the attributes keep the whole style";
      // Each pass is a whole text object: object, group, attributes, two characters, /group,
      // /object. Two passes therefore log 14 lines, and index 2 is the first pass's attributes.
      EXPECT_EQ(target.log.size(), 7u * c.groups.size());
    } else {
      EXPECT_TRUE(target.log.empty());
    }
  }
}

TEST(TargetDevice, NarrowTextWidensEachByteWithoutSign) {
  CTraceTarget target;
  StyleRec style = {};
  // Byte 0xE9 must arrive as 233; widened through a signed char it would be -23, or 65513 in 16
  // bits. The style has null fill and pen, which still gives one plain group, unlike the
  // PEN_NO_OUTLINE case above.
  EXPECT_EQ(target.DrawTextNarrow(&style, 0, 0, 0, 0, nullptr, nullptr, "a\xE9", -1, nullptr), 0);
  EXPECT_EQ(target.log, (std::vector<std::string>{"object", "group", "attributes", "char 97",
                                                 "char 233", "/group", "/object"}));
  target.log.clear();
  // A count of 0 is taken literally, unlike -1: no characters, but the object, group and
  // attributes are still sent.
  EXPECT_EQ(target.DrawTextNarrow(&style, 0, 0, 0, 0, nullptr, nullptr, "ab", 0, nullptr), 0);
  EXPECT_EQ(target.log,
            (std::vector<std::string>{"object", "group", "attributes", "/group", "/object"}));

  // Characters stop at the first that fails.
  target.log.clear();
  const uint16_t codes[] = {'a', 'x', 'b'};
  // The failing character's own result comes back, and 'b' is never tried.
  EXPECT_EQ(target.DrawCharCodes(3, codes, nullptr), 100);
  EXPECT_EQ(target.log, (std::vector<std::string>{"char 97", "char 120"}));
}

TEST(TargetDevice, ShapesBecomePaths) {
  CTraceTarget target;
  StyleRec style = {};
  EXPECT_EQ(target.DrawRectangle(&style, 0, 0, 10, 10, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(target.DrawRectangle(&style, 0, 0, 10, 10, 2, 0, nullptr, 0), 0);
  EXPECT_EQ(target.DrawEllipse(&style, 0, 0, 10, 10, 0, 360000000, 0, 0, nullptr, 0), 0);
  // The counts fit closed outlines: 5 is four corners plus the return to the start, 17 is a start,
  // four edges and four corner curves of three points, 13 is a start and four such curves.
  EXPECT_EQ(target.log, (std::vector<std::string>{"path 5", "path 17", "path 13"}));
}

TEST(TargetDevice, SuspendedFiltersComeBackAsTheyWere) {
  CTraceTarget target;
  const ColorRec red = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  ClrFilter* own = ClrFilterCreate(&red, 50, CLR_FILTER_TINT);
  ASSERT_EQ(target.PushColorFilter(own), 0);
  EXPECT_EQ(target.PushColorFilter(nullptr), 0);
  EXPECT_EQ(target.PushColorFilter(nullptr), 0);
  ClrFilterChain* three = ClrFilterChainCreate();
  for (int i = 0; i < 3; ++i) ClrFilterChainAdd(three, ClrFilterCreate(&red, 10, CLR_FILTER_ADD));
  EXPECT_EQ(target.PushColorFilters(three), 0);
  // Two null pushes and the three filters pushed while suspended make 5; the filter pushed before
  // them is not counted, so popping 5 brings it back.
  EXPECT_EQ(target.SuspensionDepth(), 5);
  EXPECT_EQ(target.PopColorFilters(5), 0);
  EXPECT_EQ(target.SuspensionDepth(), 0);
  EXPECT_EQ(target.log, (std::vector<std::string>{"filters 1", "filters off", "filters off",
                                                 "filters 1"}));
  // Copies of the chain's filters are the target's; popping more than it holds switches
  // filtering off.
  target.log.clear();
  // Outside a suspension the pushed filters join the one still there, 1 + 3 = 4.
  EXPECT_EQ(target.PushColorFilters(three), 0);
  EXPECT_EQ(target.PopColorFilters(9), 0);
  EXPECT_EQ(target.log, (std::vector<std::string>{"filters 4", "filters off"}));
  ClrFilterChainFree(three);
  ClrFilterFree(own);
}

TEST(TargetDevice, ViewMapsAreSavedAndRestored) {
  CTraceTarget target;
  // The second number is the upper y and the fourth the lower one, so the map starts at the lower
  // edge: the destination height is 60 - 10 = 50.
  const RectL source = {0, 100, 200, 0}, destination = {10, 60, 110, 10};
  ASSERT_EQ(target.PushViewMap(&source, &destination), 0);
  const ViewMap& map = target.lastMap;
  EXPECT_EQ(map.sourceX, 0);
  EXPECT_EQ(map.sourceY, 0);
  EXPECT_EQ(map.sourceWidth, 200);
  EXPECT_EQ(map.sourceHeight, 100);
  EXPECT_EQ(map.destX, 10);
  EXPECT_EQ(map.destY, 10);
  EXPECT_EQ(map.destWidth, 100);
  EXPECT_EQ(map.destHeight, 50);
  EXPECT_EQ(target.ViewMapDepth(), 1);
  const RectL flat = {0, 5, 0, 0};
  EXPECT_EQ(target.PushViewMap(&flat, &destination), 100) << "nothing to map from";
  // The refused push saved nothing: this pop undoes the first push, and the next finds the stack
  // empty and returns 100.
  EXPECT_EQ(target.PopViewMap(), 0);
  EXPECT_EQ(target.lastMap.sourceWidth, 0) << "the map before the push";
  EXPECT_EQ(target.PopViewMap(), 100);
  EXPECT_EQ(target.PushViewMap(&source, &destination), 0) << "freed with the target";
}

TEST(TargetDevice, SettingsAndFixedAnswers) {
  CTraceTarget target;
  EXPECT_EQ(target.SetTargetFlagA(2), 1);
  EXPECT_EQ(target.ExactFills(), 2);
  EXPECT_EQ(target.SetFillRule(2), 1);
  // The result is not the level just set; the getter below reads that.
  EXPECT_EQ(target.SetTargetLevel(300), 120);
  EXPECT_EQ(target.GetTargetLevel(), 300);
  EXPECT_EQ(target.SetOp32(0), 202);
  EXPECT_EQ(target.SetOp33(0), 202);
  EXPECT_EQ(target.Op65(), 202);
  EXPECT_EQ(target.Op93(), 50);
  EXPECT_EQ(target.PlayExchangeStream(nullptr), 350);
  const PointL in[2] = {{3, 4}, {5, 6}};
  PointL out[2] = {};
  EXPECT_EQ(target.MapPoints(2, in, out), 0);
  EXPECT_EQ(out[1].y, 6);
}

TEST(RingList, AStackASetAndAnOrderedCopy) {
  int a = 0, b = 0, c = 0;
  CRingList list;
  RingListPush(&list, &a);
  RingListPush(&list, &b);
  RingListPush(&list, &c);
  // The entries are addresses; all three ints hold 0, so their values could not tell them apart.
  EXPECT_TRUE(RingListContains(&list, &b));
  EXPECT_EQ(RingListPop(&list), &c);
  EXPECT_EQ(RingListPop(&list), &b);
  EXPECT_EQ(RingListPop(&list), &a);
  EXPECT_EQ(RingListPop(&list), nullptr);

  list.AppendAt(&a);
  list.AppendAt(&b);
  CRingList copy;
  RingListAssign(&copy, &list);
  // Assigning a list to itself must keep its entries, which emptying the destination before
  // copying would lose.
  RingListAssign(&copy, &copy);
  CRingListIter iter(copy);
  iter.Start();
  EXPECT_EQ(iter.Next(), &a);
  EXPECT_EQ(iter.Next(), &b);
  // Null marks the end of the walk, as it marks an empty list for RingListPop.
  EXPECT_EQ(iter.Next(), nullptr);
  RingListClear(&list);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
