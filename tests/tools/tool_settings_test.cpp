/*
 * Checks how tool settings travel between a ToolState and the sections of the ini file. Most tests
 * write raw keys through ToolSection, load a state for one tool id and compare its fields, and
 * some save it and read the keys back. Missing, out-of-range and unusual values are covered along
 * with the ordinary ones. The last test drives the keyed tools through a load and a save, using a
 * key table built from the resource strings. The file behind IniGetPath and g_toolState are
 * shared, so the order of writing, loading and saving matters within a test.
 */
#include "tools/tool_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/profile/profile.h"
#include "tests/tools/tools_env.h"
#include "tools/tool_settings_io.h"

namespace {

using ToolSettingsTest = ToolsTest;

// The tool id has to be set before the load, since it selects the settings that are read. The
// state is taken by value, so a caller can pass one with fields already set and see which of them
// the load replaces.
ToolState Loaded(int toolId, ToolState state = ToolState{}) {
  state.toolId = toolId;
  ToolStateLoad(&state, 1);
  return state;
}

TEST_F(ToolSettingsTest, AnEmptyFileGivesTheDefaults) {
  struct Case {
    int tool;
    const char* what;
    std::function<int(const ToolState&)> value;
    int expected;
  };
  // Getters and plain fields are both wrapped in lambdas so that one table can hold them. A field
  // can serve different tools in different ways: transparencyStart is the level of tool 34533.
  const Case cases[] = {
      {34507, "softness", [](const ToolState& s) { return ToolStateGetAttr7122(&s); }, 80},
      {34507, "roundness", [](const ToolState& s) { return ToolStateGetAttr7108(&s); }, 100},
      {34507, "size", [](const ToolState& s) { return ToolStateGetSize(&s); }, 20},
      {34525, "tolerance", [](const ToolState& s) { return ToolStateGetTolerance(&s); }, 100},
      {34506, "tolerance", [](const ToolState& s) { return ToolStateGetTolerance(&s); }, 10},
      {34530, "end transparency", [](const ToolState& s) { return s.transparencyEnd; }, 100},
      {34533, "level", [](const ToolState& s) { return s.transparencyStart; }, 128},
      {34533, "from snapshot", [](const ToolState& s) { return s.combineFlag; }, 1},
      {34521, "pen width", [](const ToolState& s) { return ToolStateGetSize(&s); }, 0},
      {34518, "join", [](const ToolState& s) { return s.joinStyle; }, 601},
      {34503, "fixed height", [](const ToolState& s) { return ToolStateGetMaskAttr7136(&s); }, 20},
      {34529, "inner variant", [](const ToolState& s) { return s.pathStamp.innerVariantId; }, 6495},
      {34524, "line spacing", [](const ToolState& s) { return s.textLineSpacing; }, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value(Loaded(c.tool)), c.expected) << c.tool << " " << c.what;
}

// The file holds 0 to 3 and the state 601 to 604. A stored number is first held to that range,
// then 601 is added: 5 becomes 3 and loads as 604, -3 becomes 0 and loads as 601. Saving subtracts
// again, so 603 is written as 2.
TEST_F(ToolSettingsTest, JoinStylesAreHeldToTheirFour) {
  const ToolSection section(7003u);  // the line tool's
  for (auto [stored, loaded] : {std::pair{5, 604}, {-3, 601}, {2, 603}, {0, 601}}) {
    section.Set(7118, stored);
    EXPECT_EQ(Loaded(34518).joinStyle, loaded) << stored;
  }
  ToolState s = Loaded(34518);
  s.joinStyle = 603;
  ToolStateSave(&s);
  EXPECT_EQ(section.Get(7118, -1), 2);
}

// The program's first tool is chosen with no tool before it, whose settings are saved first:
// that save must not write the empty state over the rectangle mask's sizes.
TEST_F(ToolSettingsTest, SavingWhileNoToolIsChosenWritesNoToolsSection) {
  // The zeroed state has toolId 0. If its sizes of 0 were saved to section 7016, the load below
  // would find them in place of the default 20.
  ToolState none{};
  ToolStateSave(&none);
  const ToolState s = Loaded(34502);
  EXPECT_EQ(ToolStateGetSize(&s), 20);
  EXPECT_EQ(ToolStateGetMaskAttr7136(&s), 20);
  EXPECT_EQ(ToolSection(7016u).Get(7100, -1), -1) << "nothing written";
}

TEST_F(ToolSettingsTest, OutOfRangeValuesKeepTheDefault) {
  const ToolSection section(7011u);  // tool 34507's
  // Written as text because "x" is no number. Unlike the join style, these values are not moved to
  // the nearest limit: 250 leaves the softness at its default 80, not at a maximum.
  section.SetText(7122, "250");
  section.SetText(7108, "x");
  section.SetText(7100, "70000");
  const ToolState s = Loaded(34507);
  EXPECT_EQ(ToolStateGetAttr7122(&s), 80);
  EXPECT_EQ(ToolStateGetAttr7108(&s), 100);
  EXPECT_EQ(ToolStateGetSize(&s), 20);
}

TEST_F(ToolSettingsTest, ThePickToolsAntiAliasingAlsoSetsTheGeneralOne) {
  ToolSection(7022u).Set(7110, 0);
  ToolState s{};
  // Starts as 1 so that the 0 expected below can only come from the load, which copies the tool's
  // own setting into the general field.
  s.antiAlias = 1;
  s = Loaded(34501, s);
  EXPECT_EQ(s.antiAlias34501, 0);
  EXPECT_EQ(s.antiAlias, 0);
}

TEST_F(ToolSettingsTest, TextFontAndPressureOptions) {
  const ToolSection font(7021u), defaults(35u);
  // The loaded values are not always the stored ones: a weight of 600 becomes 400 while 700 is
  // kept, and a hook tool of 34600 is replaced by 34516.
  font.Set(7147, 35109);
  font.Set(7144, 600);
  font.SetText(7150, "Serif Face");
  defaults.Set(54, 34600);
  defaults.Set(25, 5);
  TextFontLoad();
  EXPECT_EQ(g_toolState.textAlign, TEXT_ALIGN_LEFT);
  EXPECT_EQ(g_toolState.textFont.lfWeight, 400);
  EXPECT_STREQ(g_toolState.textFont.lfFaceName, "Serif Face");
  font.Set(7147, 35108);
  font.Set(7144, 700);
  TextFontLoad();
  EXPECT_EQ(g_toolState.textAlign, TEXT_ALIGN_RIGHT);
  EXPECT_EQ(g_toolState.textFont.lfWeight, 700);
  ToolDefaultsLoad(&g_toolState);
  EXPECT_EQ(g_toolState.hookTool, 34516);
  EXPECT_EQ(g_toolState.pressureFlags, 5);
  g_toolState.hookTool = 34520;
  g_toolState.pressureAmounts[8] = 44;
  ToolDefaultsSave(&g_toolState);
  // A fresh record, so the values compared below must have come through the file and not from
  // g_toolState.
  ToolState back{};
  ToolDefaultsLoad(&back);
  EXPECT_EQ(back.hookTool, 34520);
  EXPECT_EQ(back.pressureAmounts[8], 44);
}

TEST_F(ToolSettingsTest, RecentNamesCountToTheFirstGap) {
  // Slot 2 is left empty. The count stops there and gives 2, yet slot 3 can still be read by its
  // index.
  for (int n : {0, 1, 3}) RecentListSet(&g_toolState, n, ("figure" + std::to_string(n)).c_str());
  EXPECT_EQ(RecentListCount(&g_toolState), 2);
  char name[260];
  EXPECT_EQ(RecentListGet(&g_toolState, 3, name, sizeof name), 1);
  EXPECT_STREQ(name, "figure3");
  EXPECT_EQ(RecentListGet(&g_toolState, 2, name, sizeof name), 0);
}

// Every key of the tools' settings, with a value in its range that differs from its default.
int ValueOf(UINT key) {
  // The default turns a key into a number of its own, such as 7145 into 145, so a value read from
  // the wrong key shows up. Keys 7131 to 7134 get 21 to 24, and the cases above are keys for which
  // that rule is not used.
  switch (key) {
    case 7100: return 33;
    case 7101: return 1;
    case 7102: return 30;
    case 7108: return 70;
    case 7109: return 45;
    case 7112: return 15;
    case 7118: return 2;
    case 7121: return 2;
    case 7122: return 60;
    case 7123: return 6355;
    case 7130: return 1;
    case 7162: return 34527;
    default: return (key >= 7131 && key <= 7134) ? int(key) - 7110 : int(key) - 7000;
  }
}

// The tools whose settings are keys of their own section.
bool KeyedTool(int tool) {
  return tool != 34526 && tool != 34527 && tool != 34528 && tool != 34531;
}

// Turns the lookup round, from the name in the file to the id. The names come from the resource
// strings, so two ids with the same string would share one entry and the later would win.
std::map<std::string, UINT> KeyIds() {
  std::map<std::string, UINT> ids;
  for (UINT key = 7100; key <= 7188; ++key) ids[ResLoadString(key)] = key;
  ids[ResLoadString(7027)] = 7027;
  ids[ResLoadString(7613)] = 7613;
  return ids;
}

std::vector<std::string> List(const char* section) {
  std::vector<char> buffer(8192);
  // A null key lists the key names of a section, and a null section lists the section names. The
  // names come back one after another, each ended by a null, with an empty one at the end, where
  // the loop stops.
  GetPrivateProfileStringA(section, nullptr, "", buffer.data(), DWORD(buffer.size()), IniGetPath());
  std::vector<std::string> names;
  for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) names.emplace_back(p);
  return names;
}

TEST_F(ToolSettingsTest, EveryToolsRowRoundTripsAndTouchesOnlyItsFields) {
  const std::map<std::string, UINT> keys = KeyIds();
  const UINT sections[] = {7001, 7002, 7003, 7004, 7005, 7006, 7007, 7009, 7010, 7011,
                           7012, 7013, 7014, 7015, 7016, 7017, 7018, 7021, 7022, 7023,
                           7024, 7025, 7026, 7028};
  // Every key of every tool section holds its value.
  std::string every;
  for (UINT id : sections) {
    every += std::string("[") + ToolSection(id).name + "]\n";
    for (const auto& [name, key] : keys)
      if (key != 7613) every += name + "=" + std::to_string(ValueOf(key)) + "\n";
  }
  // Counts equal bytes over the whole record, padding included, so it needs no list of the fields.
  auto equalBytes = [](const ToolState& a, const ToolState& b) {
    size_t n = 0;
    for (size_t i = 0; i < sizeof a; ++i)
      n += reinterpret_cast<const uint8_t*>(&a)[i] == reinterpret_cast<const uint8_t*>(&b)[i];
    return n;
  };
  for (int tool = TOOL_FIRST; tool <= TOOL_LAST; ++tool) {
    if (!KeyedTool(tool)) continue;
    WriteFileBytes(IniGetPath(), every);
    // The tool loaded into two records of different contents: what both agree on was loaded.
    ToolState a, b;
    // The two fill bytes differ in every bit, so a byte that is equal in both records was written
    // by the same code with the same value.
    std::memset(&a, 0x5A, sizeof a);
    std::memset(&b, 0xA5, sizeof b);
    for (ToolState* s : {&a, &b}) {
      // The fill would leave wild pointers in these members, so they are cleared before the load
      // can use them. Both records now agree on them, which is why the equal bytes are counted
      // before loading and subtracted.
      s->nibImage = s->nib.textureImage = s->image34531 = nullptr;
      s->nibMask = nullptr;
      s->toolId = tool;
      s->presetIndex = 0;
    }
    const size_t before = equalBytes(a, b);
    ToolStateLoad(&a, 1);
    ToolStateLoad(&b, 1);
    const size_t loaded = equalBytes(a, b) - before;
    // Saved alone, the tool writes back exactly the values it read.
    std::remove(IniGetPath());
    // The file was removed just before, so what List finds afterwards was written by this save.
    // The next tool gets the full file again at the top of the loop.
    ToolStateSave(&a);
    int written = 0;
    for (const std::string& section : List(nullptr))
      for (const std::string& key : List(section.c_str())) {
        // An unknown name gives id 0 and fails the assertion below. Key 7613 was left out of the
        // prepared file, so it has no expected value and is not counted.
        const UINT id = keys.count(key) ? keys.at(key) : 0;
        if (id == 7613) continue;
        ++written;
        ASSERT_NE(id, 0u) << tool << " " << key;
        EXPECT_EQ(IniGetInt(section.c_str(), key.c_str(), -99999), ValueOf(id))
            << tool << " [" << section << "] " << key;
      }
    EXPECT_EQ(written > 0, tool != 34510 && tool != 34512 && tool != 34513 && tool != 34520)
        << tool;
    // Bounds the fields a load may touch by the keys the tool saves, at four bytes each with some
    // room to spare: 10 written keys allow (10 + 3) * 4 + 8 = 60 bytes. A load that also filled
    // another tool's fields would go over.
    EXPECT_LE(loaded, size_t(written + 3) * 4 + 8) << tool;  // its fields and its nib entries
  }
}

}  // namespace
