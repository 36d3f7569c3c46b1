/*
 * Writes brush presets as comma-separated text under key 7153 of a settings section, applies them
 * to a ToolState and compares the resulting fields. The parsing tests go through Applied, which
 * starts from a zeroed state, and BrushValues, which lists the fields in text order. The later
 * tests also write: one stores a brush and reads it back, the other loads, edits, saves and
 * reloads through a brush family's settings file.
 */
#include "tools/brush_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/tools/tools_env.h"
#include "tools/tool_settings.h"
#include "tools/tool_settings_io.h"

namespace {

using PresetsTest = ToolsTest;

constexpr char SECTION[] = "Preset";

// Each call overwrites the text left in the shared section by the previous case. The tool and
// variant are set before the preset is applied because the text carries neither, and the brush
// type is taken from the variant.
ToolState Applied(int toolId, const std::string& text) {
  ToolSection(SECTION).SetText(7153, text.c_str());
  ToolState s{};
  s.toolId = toolId;
  s.variantId = 6520;
  BrushPresetApply(SECTION, &s);
  return s;
}

// The 26 values as the brush families read them, in order.
std::vector<int> BrushValues(const ToolState& s) {
  // The position here is the position in the text, so the order must not be tidied: value3 really
  // comes before value2. In the first test 14, 15 and 16 land in value1, value3 and value2.
  return {s.nib.mergeModeId, s.nib.amount, s.nib.nibShape, s.nib.size, s.nib.transparency,
          s.nib.angle, s.nib.roundness, s.nib.softness, s.nib.textureCoreDepth,
          s.nib.textureEdgeDepth, s.nib.pickup, s.nib.colorMix, s.nib.antiAlias,
          s.nib.maxExtraStep, s.nib.bristles, s.nib.spacing, s.nib.minStep, s.nib.scatter,
          s.nib.fade, s.value1, s.value3, s.value2, s.nib.airbrushOn, s.nib.airbrushRate,
          s.nib.liveSource, s.nibEntry};
}

// What an empty text yields. Applied starts from zeroes, so the nonzero entries, such as size 20,
// are filled in by BrushPresetApply.
const std::vector<int> DEFAULTS = {6350, 100, 0, 20, 0, 0, 100, 25, 0, 0, 0, 0, 1,
                                   10,   1,   25, 1, 0, 0, 0, 0, 0,  0, 100, 0, -1};

TEST_F(PresetsTest, TheValuesAreReadInOrder) {
  const ToolState s = Applied(34527, "6355,90,1,44,12,30,70,60,5,6,7,8,0,9,3,40,2,11,13,14,15,16,"
                                     "1,50,1,-1");
  EXPECT_EQ(BrushValues(s), (std::vector<int>{6355, 90, 1, 44, 12, 30, 70, 60, 5, 6, 7, 8, 0, 9,
                                              3, 40, 2, 11, 13, 14, 15, 16, 1, 50, 1, -1}));
  EXPECT_EQ(s.nib.brushType, 8);  // from the variant
}

TEST_F(PresetsTest, MissingAndBadNumbersKeepTheirDefaults) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> expected;
  };
  std::vector<int> shortList = DEFAULTS;
  shortList[0] = 6352;
  shortList[1] = 50;
  // A bad or empty item still uses up its place: in "abc,,12x,7" the 7 is the fourth item and
  // becomes the size. "12x" is rejected whole, not read as 12, so the nib shape stays 0.
  std::vector<int> holes = DEFAULTS;
  holes[3] = 7;
  std::vector<int> longList = DEFAULTS;
  longList[0] = 6351;
  const Case cases[] = {
      {"empty", "", DEFAULTS},
      {"short", "6352,50", shortList},
      {"not numbers", "abc,,12x,7", holes},
      {"out of range", "99999999999,1x,,7", holes},
      {"400 characters", "6351" + std::string(396, ','), longList},
      {"400 digits", std::string(400, '9'), DEFAULTS},
  };
  for (const Case& c : cases) EXPECT_EQ(BrushValues(Applied(34526, c.text)), c.expected) << c.what;
}

TEST_F(PresetsTest, SizesAreHeldAndStampValuesAreSound) {
  // A size of zero or below becomes 10, not the default 20 that a missing size gets, while one too
  // large is cut to 999.
  EXPECT_EQ(Applied(34526, "6350,100,0,0").nib.size, 10);
  EXPECT_EQ(Applied(34526, "6350,100,0,-7").nib.size, 10);
  EXPECT_EQ(Applied(34526, "6350,100,0,5000").nib.size, 999);
  struct Case {
    const char* text;
    int rows, columns, count, mode, first, last;
  };
  // The last six items are rows, columns, count, mode, first and last. In the fourth row -2 rows
  // become 1, first falls from 6 to the count of 4, and last, 2, is raised to first. A text that
  // ends early gives a single picture.
  const Case cases[] = {
      {"6350,20,0,1,25,1,0,0", 1, 1, 1, 0, 1, 1},
      {"6350,20,0,1,25,1,0,0,0,0,0,2,0,0", 1, 1, 1, 2, 1, 1},
      {"6350,20,0,1,25,1,0,0,3,4,12,1,5,9", 3, 4, 12, 1, 5, 9},
      {"6350,20,0,1,25,1,0,0,-2,3,4,1,6,2", 1, 3, 4, 1, 4, 4},
      {"6350,20,0,1,25,1,0,0,2,2,4,0,3,1", 2, 2, 4, 0, 3, 3},
  };
  for (const Case& c : cases) {
    const ToolState s = Applied(34531, c.text);
    EXPECT_EQ(s.stampRows, c.rows) << c.text;
    EXPECT_EQ(s.stampColumns, c.columns) << c.text;
    EXPECT_EQ(s.stampCount, c.count) << c.text;
    EXPECT_EQ(s.stampMode, c.mode) << c.text;
    EXPECT_EQ(s.stampFirst, c.first) << c.text;
    EXPECT_EQ(s.stampLast, c.last) << c.text;
  }
}

TEST_F(PresetsTest, StoreThenApplyGivesTheSameBrush) {
  ToolState s = Applied(34528, "6360,80,1,33,20,90,50,70,1,2,3,4,1,5,6,7,8,9,10,11,12,13,1,77,1");
  s.toolId = 34528;
  BrushPresetStore("Again", &s);
  ToolState back{};
  back.toolId = 34528;
  // The new state has no variant, so the brush type is not comparable; BrushValues leaves it out.
  BrushPresetApply("Again", &back);
  EXPECT_EQ(BrushValues(back), BrushValues(s));
  char text[200];
  ToolSection("Again").GetText(7153, "", text, sizeof text);
  EXPECT_EQ(std::count(text, text + std::strlen(text), ','), 27);  // the stamp grid follows
}

TEST_F(PresetsTest, ChangingAFamilyBrushKeepsTheNamedPreset) {
  g_currentToolId = 34526;
  ToolState* s = GetToolState();
  s->variantId = 6495;
  char variant[260], path[260];
  BrushVariantSection(s, variant);
  BrushFamilyFilePath(s, path);
  // A preset's section is named by the variant's section name with the preset's name appended
  // directly.
  const std::string named = std::string(variant) + "Mine";
  {
    const CAltSettingsFile family(path);
    const ToolSection section(variant);
    // Key 6547 holds the index of the preset in use: 1 leads to PresetName1, hence to "Mine" and
    // its size of 33.
    section.Set(6547, 1);
    section.SetText("PresetName1", "Mine");
    ToolSection(named.c_str()).SetText(7153, "6350,100,0,33");
  }
  ToolStateLoad(s, 1);
  EXPECT_EQ(s->presetIndex, 1);
  EXPECT_EQ(s->nib.size, 33);
  // A change on the property bar, then another tool.
  s->nib.size = 50;
  // With the edit flagged, saving switches the index to -1 and writes size 50 to the unnamed
  // preset, leaving "Mine" at 33.
  s->presetChanged = 1;
  ToolStateSave(s);
  char text[200];
  {
    const CAltSettingsFile family(path);
    EXPECT_EQ(ToolSection(variant).Get(6547, 0), -1);
    ToolSection(named.c_str()).GetText(7153, "", text, sizeof text);
    EXPECT_STREQ(text, "6350,100,0,33");
    char unnamed[260];
    BrushPresetName(s, unnamed, s->variantId, -1, variant);
    ToolSection((std::string(variant) + unnamed).c_str()).GetText(7153, "", text, sizeof text);
  }
  // Sixteen characters cover the first five items with their commas, enough to include the size.
  EXPECT_EQ(std::string(text).substr(0, 16), "6350,100,0,50,0,");
  // Back on the tool, the unnamed preset is the one in use.
  ToolState again{};
  // Only the tool is set, so the variant in the title below must come from the load.
  again.toolId = 34526;
  ToolStateLoad(&again, 1);
  EXPECT_EQ(again.presetIndex, -1);
  EXPECT_EQ(again.nib.size, 50);
  char title[260];
  BrushVariantTitle(&again, title);
  EXPECT_EQ(std::string(title), std::string(variant) + "Unnamed Paint 1");
}

}  // namespace
