/*
 * Checks that a state's toolId decides which group of fields the accessors of ToolState read and
 * write, and how tolerances turn into colour matches. The cases set a tool number, write through a
 * setter or straight into a field, then compare what the getters, the matching functions or the
 * struct itself show. Only the tolerance colour case goes through stored settings, g_currentToolId
 * and GetToolState(); it relies on the fixture having reset the global state and emptied the
 * settings folder first. The image case hands ownership of its images to the state and lets
 * ToolStateFreeImages release them.
 */
#include "tools/tool_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <set>

#include "color/color_rec.h"
#include "color/hue.h"
#include "tests/tools/tools_env.h"
#include "tools/tool_settings_io.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_tolerance.h"
#include "raster/masks/mask_utils.h"

namespace {

using ToolStateTest = ToolsTest;

ToolState For(int toolId) {
  ToolState s{};
  s.toolId = toolId;
  return s;
}

TEST_F(ToolStateTest, SizeGetter) {
  struct Case {
    int tool, stored, expected;
  };
  // A zero or negative size reads as the default 10, except in the shape group, where zero is a
  // real answer: -3 stored for 34522 reads 0, while -5 stored for 34507 reads 10.
  const Case cases[] = {
      {34507, -5, 10}, {34507, 0, 10}, {34507, 30, 30},  // nib group
      {34521, 0, 0},   {34522, -3, 0}, {34523, 7, 7},    // shape group keeps 0
      {34502, 0, 10},  {34503, 44, 44},                  // mask pair
      {34514, 0, 10},  {34518, -1, 10},                  // the general size
  };
  for (const Case& c : cases) {
    ToolState s = For(c.tool);
    ToolStateSetSize(&s, c.stored);
    EXPECT_EQ(ToolStateGetSize(&s), c.expected) << c.tool << " " << c.stored;
  }
  // The groups keep sizes apart.
  ToolState s = For(34507);
  // One state goes through three tools, so each size must land in its own field. The general size
  // is never written and has to stay 0.
  ToolStateSetSize(&s, 12);
  s.toolId = 34521;
  ToolStateSetSize(&s, 3);
  s.toolId = 34502;
  ToolStateSetSize(&s, 40);
  EXPECT_EQ(s.nib.size, 12);
  EXPECT_EQ(s.shapeSize, 3);
  EXPECT_EQ(s.maskWidth, 40);
  EXPECT_EQ(s.general.size, 0);
}

TEST_F(ToolStateTest, GroupFieldsOutsideTheirGroupReadZeroAndStayUnchanged) {
  struct Field {
    const char* what;
    std::function<int(const ToolState*)> get;
    std::function<void(ToolState*, int)> set;
    int inside, outside;  // a tool of the group and one outside it
  };
  const Field fields[] = {
      {"tolerance mode", ToolStateGetToleranceMode, ToolStateSetToleranceMode, 34505, 34507},
      {"tolerance", ToolStateGetTolerance, ToolStateSetTolerance, 34525, 34502},
      {"hue tolerance", ToolStateGetTolerance2, ToolStateSetTolerance2, 34506, 34521},
      {"saturation tolerance", ToolStateGetTolerance3, ToolStateSetTolerance3, 34517, 34514},
      {"brightness tolerance", ToolStateGetTolerance4, ToolStateSetTolerance4, 34505, 34526},
      {"size mode", ToolStateGetMaskAttr7135, ToolStateSetMaskAttr7135, 34502, 34504},
      {"fixed height", ToolStateGetMaskAttr7136, ToolStateSetMaskAttr7136, 34503, 34534},
      {"feather", ToolStateGetMaskAttr7137, ToolStateSetMaskAttr7137, 34534, 34505},
      {"softness", ToolStateGetAttr7122, ToolStateSetAttr7122, 34519, 34521},
  };
  for (const Field& f : fields) {
    ToolState s{};
    // The fill makes every field non-zero, so a getter that returns 0 outside its group must have
    // checked the tool rather than read an empty field.
    std::memset(&s, 0x11, sizeof s);
    s.toolId = f.outside;
    // The copy is taken after toolId is set, so the comparison below sees only what the setter
    // changed.
    const ToolState before = s;
    EXPECT_EQ(f.get(&s), 0) << f.what;
    f.set(&s, 77);
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << f.what;
    s.toolId = f.inside;
    f.set(&s, 77);
    EXPECT_EQ(f.get(&s), 77) << f.what;
  }
}

TEST_F(ToolStateTest, ToolSets) {
  // 34518 and 34523 are here although SizeGetter lists them with the general and the shape sizes:
  // using a nib does not decide which size field a tool has.
  const std::set<int> nibTools = {34507, 34515, 34516, 34517, 34518, 34523,
                                  34526, 34527, 34528, 34531, 34533};
  for (int tool = TOOL_FIRST; tool <= TOOL_LAST; ++tool) {
    const ToolState s = For(tool);
    EXPECT_EQ(ToolUsesNib(&s), int(nibTools.count(tool))) << tool;
    EXPECT_EQ(ToolIsBrushFamily(&s), int(tool >= 34526 && tool <= 34528)) << tool;
  }
  EXPECT_EQ(IsTemporaryTool(34511) + IsTemporaryTool(34513) + IsTemporaryTool(34514), 3);
  EXPECT_EQ(IsTemporaryTool(34501), 0);
}

TEST_F(ToolStateTest, BrushTypesOfTheVariants) {
  // From 6515 to 6525 the listed types are the variant less 6512, so 6520 gives 8. The neighbours
  // 6514 and 6526 check the ends of that run, where the type falls back to 1.
  const std::pair<int, int> cases[] = {
      {6497, 2},  {6515, 3},  {6516, 4},  {6520, 8},  {6525, 13}, {6535, 14}, {6538, 14},
      {6536, 15}, {6537, 15}, {6495, 1},  {6514, 1},  {6526, 1},  {6539, 1},  {0, 1},
  };
  for (auto [variant, type] : cases) EXPECT_EQ(BrushTypeFromVariant(variant), type) << variant;
}

TEST_F(ToolStateTest, TheAntiAliasingOfEachGroup) {
  ToolState s = For(34509);
  ToolStateSetAntiAlias(&s, 1);
  // The sum is 2 only when the one call has set both flags.
  EXPECT_EQ(s.antiAlias34501 + s.antiAlias, 2);
  s = For(34522);
  ToolStateSetAntiAlias(&s, 1);
  EXPECT_EQ(s.shapeAntiAlias, 1);
  s = For(34524);
  ToolStateSetAntiAlias(&s, 1);
  EXPECT_EQ(s.textAntiAlias, 1);
  s = For(34527);
  ToolStateSetAntiAlias(&s, 1);
  EXPECT_EQ(s.nib.antiAlias, 1);
  EXPECT_EQ(s.antiAlias, 0);
}

// An RGB colour of a hue at full saturation and brightness.
std::array<int, 3> Hue(int hue) {
  int16_t r, g, b;
  ClrHsbToRgbValues(&r, &g, &b, hue, 255, 255);
  return {r, g, b};
}

TEST_F(ToolStateTest, ColourSimilarity) {
  ToolState s = For(34506);
  // 10 percent of 255 is 25.5, cut to 25. A component that differs by 25 matches and one that
  // differs by 26 does not, whichever way the difference goes.
  s.tolerance = 10;  // 25 levels
  EXPECT_TRUE(ToolStateColorMatch3(&s, 100, 100, 100, 125, 75, 100));
  EXPECT_FALSE(ToolStateColorMatch3(&s, 100, 100, 100, 126, 100, 100));
  EXPECT_TRUE(ToolStateColorMatch4(&s, 0, 0, 0, 25, 25, 25, 25, 0));
  EXPECT_FALSE(ToolStateColorMatch4(&s, 0, 0, 0, 26, 0, 0, 0, 0));
  EXPECT_TRUE(ToolStateByteMatch(&s, 30, 5));
  EXPECT_FALSE(ToolStateByteMatch(&s, 31, 5));
  s.toleranceMode = 1;
  // The limit is 10 percent of 180 degrees. Hues 10 and 352 are 18 apart across zero and match;
  // 355 and 15 are 20 apart and do not.
  s.toleranceHue = 10;  // 18 degrees
  s.toleranceSat = s.toleranceBright = 10;
  auto match = [&](std::array<int, 3> a, std::array<int, 3> b) {
    return ToolStateColorMatch3(&s, a[0], a[1], a[2], b[0], b[1], b[2]);
  };
  EXPECT_TRUE(match(Hue(355), Hue(5)));  // the short way round
  EXPECT_TRUE(match(Hue(10), Hue(352)));
  EXPECT_FALSE(match(Hue(355), Hue(15)));
  EXPECT_FALSE(match(Hue(90), Hue(200)));
  EXPECT_TRUE(ToolStateByteMatch(&s, 30, 5));  // the byte test stays per component
  // Saturation and brightness by their own tolerances.
  int16_t r, g, b;
  ClrHsbToRgbValues(&r, &g, &b, 120, 255, 200);
  EXPECT_FALSE(match(Hue(120), {r, g, b}));
  // Brightness 200 is 55 below 255. A tolerance of 10 allows 25 levels, and one of 30 allows 76.
  s.toleranceBright = 30;
  EXPECT_TRUE(match(Hue(120), {r, g, b}));
}

TEST_F(ToolStateTest, ToleranceColourComesFromTheWandWhenNoStateIsGiven) {
  ToolSection(7010u).Set(7131, 40);  // the wand's stored tolerance
  ColorRec out;
  ToolStateToleranceColor(nullptr, nullptr, 5, &out);
  EXPECT_EQ(out.model, CLR_GRAY);
  // 40 percent of 255 is 102.
  EXPECT_EQ(out.comp[0], 102);
  g_currentToolId = 34506;
  GetToolState()->tolerance = 100;
  ToolStateToleranceColor(nullptr, nullptr, 5, &out);
  EXPECT_EQ(out.comp[0], 255);
  ToolState hue = For(34505);
  hue.toleranceMode = 1;
  hue.toleranceHue = 50;
  hue.toleranceSat = 100;
  ToolStateToleranceColor(&hue, nullptr, 1, &out);
  EXPECT_EQ(out.model, CLR_HSB);
  // The hue fills the first word of the components, so the saturation, 100 percent as 255, follows
  // at index 2.
  EXPECT_EQ(ClrGetWord(out, 0), 180);
  EXPECT_EQ(out.comp[2], 255);
}

TEST_F(ToolStateTest, FreeingTheImagesFreesAllFour) {
  ToolState s{};
  ImageHeader* images[] = {NibMaskCreate(3, 3), NibMaskCreate(4, 4), NibMaskCreate(5, 5)};
  EXPECT_EQ(ToolStateSetNibImage(&s, images[0]), nullptr);
  s.nib.textureImage = images[1];
  s.image34531 = images[2];
  EXPECT_EQ(ToolStateSetNibMask(&s, MaskRecFromGray(images[0], nullptr, 1)), nullptr);
  ToolStateFreeImages(&s);
  EXPECT_EQ(s.nibImage, nullptr);
  EXPECT_EQ(s.nib.textureImage, nullptr);
  EXPECT_EQ(s.image34531, nullptr);
  EXPECT_EQ(s.nibMask, nullptr);
}

}  // namespace
