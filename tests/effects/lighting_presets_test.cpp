// The lighting presets' file: the index kept dense through saves and deletes, the reserved and
// unsafe names refused before anything is written, element lines read back (a short or damaged
// preset giving the default setup, lines past the count left unread, the last line's shared
// values, grey levels on grey images), and the integer reads.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/engine/fx_presets.h"
#include "foundation/res_module.h"

namespace {

class LightingPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    // A settings folder of the process's own, so that cases run side by side keep their files.
    static const bool own = [] {
      const char* tmp = std::getenv("TEST_TMPDIR");
      std::string folder = std::string(tmp ? tmp : "/tmp/") + "presets-XXXXXX";
      return mkdtemp(folder.data()) && setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
    }();
    ASSERT_TRUE(own);
    if (!g_resModule) {
      ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    }
    std::remove(FxPresetIniPath());
  }
  void TearDown() override { std::remove(FxPresetIniPath()); }

  static std::string Get(const char* section, const char* key) {
    char buf[400];
    FxPresetIniGetString(section, key, "<none>", buf, sizeof buf);
    return buf;
  }
  // The index as its count and the names of keys 1 .. count + 1.
  static std::vector<std::string> Index() {
    const int n = FxPresetIniGetInt("Presets", "Count", 0);
    std::vector<std::string> out = {std::to_string(n)};
    for (int i = 1; i <= n + 1; ++i)
      out.push_back(Get("Presets", ("Preset" + std::to_string(i)).c_str()));
    return out;
  }
};

// `count` elements of kind 2 whose extents tell them apart, and a shared record.
struct Lights {
  FxElementRec elements[FX_MAX_ELEMENTS] = {};
  FxElementShared shared = {-3, 20, 30, 110};
  int32_t count = 0;
  explicit Lights(int n, int first = 10) : count(n) {
    for (int i = 0; i < n; ++i) {
      FxElementDefaults(&elements[i], FX_LIGHT_POINT, nullptr);
      elements[i].extent = first + i;
      elements[i].sharedRef = &shared;
    }
  }
};

void SaveNamed(const char* name, int n = 1) {
  Lights s(n);
  ASSERT_EQ(FxPresetSave(name, s.elements, s.count, s.shared), FX_PRESET_DONE) << name;
}

TEST_F(LightingPresets, TheIndexStaysDenseThroughSavesAndDeletes) {
  // A new name appends as n + 1; saving a listed name again leaves the index.
  for (const char* name : {"a", "b", "c", "d", "e"}) SaveNamed(name);
  SaveNamed("C", 2);
  EXPECT_EQ(Index(), (std::vector<std::string>{"5", "a", "b", "c", "d", "e", "<none>"}));
  EXPECT_EQ(FxPresetList(), (std::vector<std::string>{"a", "b", "c", "d", "e", "Default"}));

  // Deleting preset 2 of 5 moves preset 5 into its place and takes its section.
  ASSERT_EQ(FxPresetDelete("b"), FX_PRESET_DONE);
  EXPECT_EQ(Index(), (std::vector<std::string>{"4", "a", "e", "c", "d", "<none>"}));
  EXPECT_EQ(Get("b", "Lights"), "<none>");
  EXPECT_EQ(FxPresetDelete("b"), FX_PRESET_NOT_FOUND);
  for (const char* name : {"a", "e", "c", "d"}) ASSERT_EQ(FxPresetDelete(name), FX_PRESET_DONE);
  // Deleting the only preset leaves n = 0 and no numbered name.
  EXPECT_EQ(Index(), (std::vector<std::string>{"0", "<none>"}));
  EXPECT_EQ(FxPresetList(), (std::vector<std::string>{"Default"}));

  // The last-used setup goes to the end of the index each time it is saved.
  SaveNamed("x");
  Lights last(3);
  ASSERT_EQ(FxPresetSaveLast(last.elements, 3, last.shared), FX_PRESET_DONE);
  SaveNamed("y");
  ASSERT_EQ(FxPresetSaveLast(last.elements, 2, last.shared), FX_PRESET_DONE);
  EXPECT_EQ(Index(), (std::vector<std::string>{"3", "x", "y", "Last used", "<none>"}));
  EXPECT_EQ(Get("Last used", "Lights"), "2");
  EXPECT_EQ(FxPresetFind("last USED"), 3);
}

TEST_F(LightingPresets, ReservedAndUnsafeNamesAreRefusedBeforeAnythingIsWritten) {
  SaveNamed("kept");
  struct Case {
    const char* name;
    int result;
  };
  const std::string forty(40, 'n');
  const Case cases[] = {
      {"Default", FX_PRESET_RESERVED}, {"default", FX_PRESET_RESERVED},
      {"Last used", FX_PRESET_RESERVED}, {"a]b", FX_PRESET_BAD_NAME},
      {"a=b", FX_PRESET_BAD_NAME},     {"a\nb", FX_PRESET_BAD_NAME},
      {";a", FX_PRESET_BAD_NAME},      {"[a", FX_PRESET_BAD_NAME},
      {"", FX_PRESET_BAD_NAME},        {forty.c_str(), FX_PRESET_BAD_NAME},
      {"presets", FX_PRESET_BAD_NAME},  // the index's own section
  };
  std::FILE* f = std::fopen(FxPresetIniPath(), "rb");
  ASSERT_NE(f, nullptr);
  std::string before(4096, 0);
  before.resize(std::fread(before.data(), 1, before.size(), f));
  std::fclose(f);
  Lights s(2);
  for (const Case& c : cases) {
    EXPECT_EQ(FxPresetSave(c.name, s.elements, s.count, s.shared), c.result) << c.name;
  }
  EXPECT_EQ(FxPresetDelete("Default"), FX_PRESET_RESERVED);
  EXPECT_EQ(FxPresetDelete("Last used"), FX_PRESET_RESERVED);
  f = std::fopen(FxPresetIniPath(), "rb");
  ASSERT_NE(f, nullptr);
  std::string after(4096, 0);
  after.resize(std::fread(after.data(), 1, after.size(), f));
  std::fclose(f);
  EXPECT_EQ(after, before);
  // 39 bytes is the longest name.
  SaveNamed(std::string(39, 'n').c_str());
}

TEST_F(LightingPresets, ElementLinesReadBackOrGiveTheDefaultSetup) {
  // Written in the file's own form, read back whole, the shared values from the last line.
  Lights saved(3);
  saved.elements[2].colour = ClrPlain(CLR_RGB, 30, 20, 255, 0);  // red 255, green 20, blue 30
  saved.elements[0].posX = 0.25f;
  ASSERT_EQ(FxPresetSave("three", saved.elements, 3, saved.shared), FX_PRESET_DONE);
  EXPECT_EQ(Get("three", "Light3"),
            "2, 0.100000, 0.166667, 12, 135, 45, 100, 90, 110, 67, -3, 20, 30, 30, 255, 20, 30");
  FxPresetIniSetString("three", "Light3",
                       "2, 0.1, 0.2, 12, 135, 45, 100, 90, 150, 67, -4, 21, 30, 31, 255, 20, 30");
  Lights loaded(0);
  int32_t count = 7;
  ASSERT_TRUE(FxPresetLoad("three", false, loaded.elements, &count, &loaded.shared));
  EXPECT_EQ(count, 3);
  EXPECT_FLOAT_EQ(loaded.elements[0].posX, 0.25f);
  EXPECT_EQ(loaded.elements[1].extent, 11);
  EXPECT_EQ((std::vector<int>{loaded.shared.source, loaded.shared.sharedLevel1,
                              loaded.shared.sharedLevel2, loaded.shared.sharedLevel3}),
            (std::vector<int>{-4, 21, 31, 150}));
  EXPECT_EQ(loaded.elements[2].sharedRef, &loaded.shared);
  EXPECT_EQ((std::vector<int>{loaded.elements[2].colour.model, loaded.elements[2].colour.comp[2],
                              loaded.elements[2].colour.comp[0]}),
            (std::vector<int>{CLR_RGB, 255, 30}));

  // On a grey image the colour is its level, and the image's own channels the grey one.
  FxPresetIniSetString("three", "Light3",
                       "2, 0.1, 0.2, 12, 135, 45, 100, 90, 150, 67, 3, 21, 30, 31, 255, 0, 0");
  ASSERT_TRUE(FxPresetLoad("three", true, loaded.elements, &count, &loaded.shared));
  EXPECT_EQ((std::vector<int>{loaded.elements[2].colour.model, loaded.elements[2].colour.comp[0],
                              loaded.shared.source}),
            (std::vector<int>{CLR_GRAY, 76, 1}));

  // A shorter save leaves the old lines, which the count keeps unread.
  ASSERT_EQ(FxPresetSave("three", saved.elements, 2, saved.shared), FX_PRESET_DONE);
  EXPECT_NE(Get("three", "Light3"), "<none>");
  ASSERT_TRUE(FxPresetLoad("three", false, loaded.elements, &count, &loaded.shared));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(loaded.shared.sharedLevel3, 110);

  // Damaged presets: the two default elements with their places.
  const char* good = "1, 0.5, 0.5, 75, 0, 90, 35, 180, 100, 100, 0, 0, 0, 0, 1, 2, 3";
  struct Case {
    const char* what;
    const char* count;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"four said, three there", "4", {good, good, good}},
      {"sixteen numbers", "1", {"1, 0.5, 0.5, 75, 0, 90, 35, 180, 100, 100, 0, 0, 0, 0, 1, 2"}},
      {"eighteen numbers",
       "1",
       {"1, 0.5, 0.5, 75, 0, 90, 35, 180, 100, 100, 0, 0, 0, 0, 1, 2, 3, 4"}},
      {"a word", "1", {"1, 0.5, 0.5, 75, x, 90, 35, 180, 100, 100, 0, 0, 0, 0, 1, 2, 3"}},
      {"a kind of 4", "1", {"4, 0.5, 0.5, 75, 0, 90, 35, 180, 100, 100, 0, 0, 0, 0, 1, 2, 3"}},
      {"a colour of 256",
       "1",
       {"1, 0.5, 0.5, 75, 0, 90, 35, 180, 100, 100, 0, 0, 0, 0, 256, 2, 3"}},
      {"not a number place",
       "1",
       {"1, nan, 0.5, 75, 0, 90, 35, 180, 100, 100, 0, 0, 0, 0, 1, 2, 3"}},
      {"a count of 21", "21", {good}},
      {"a count of -1", "-1", {good}},
  };
  for (const Case& c : cases) {
    FxPresetIniSetString("bad", nullptr, nullptr);
    FxPresetIniSetString("bad", "Lights", c.count);
    for (size_t i = 0; i < c.lines.size(); ++i)
      FxPresetIniSetString("bad", ("Light" + std::to_string(i + 1)).c_str(), c.lines[i]);
    Lights got(5);
    count = 5;
    EXPECT_FALSE(FxPresetLoad("bad", false, got.elements, &count, &got.shared)) << c.what;
    EXPECT_EQ((std::vector<int>{count, got.elements[0].kind, got.elements[1].kind,
                                got.shared.sharedLevel1, got.shared.sharedLevel3}),
              (std::vector<int>{2, 0, 1, 50, 100}))
        << c.what;
    EXPECT_FLOAT_EQ(got.elements[0].posX, 0.5f) << c.what;
    EXPECT_FLOAT_EQ(got.elements[1].posY, 1.0f / 6) << c.what;
  }
  // A missing preset takes the current count as its count and finds no lines.
  Lights none(1);
  count = 1;
  EXPECT_FALSE(FxPresetLoad("Default", false, none.elements, &count, &none.shared));
  EXPECT_EQ(count, 2);
}

TEST_F(LightingPresets, IntegerReads) {
  FxPresetIniSetString("s", "word", "abc");
  FxPresetIniSetString("s", "lead", "12abc");
  FxPresetIniSetInt("s", "minus", -7);
  EXPECT_EQ(FxPresetIniGetInt("s", "word", 9), 0);
  EXPECT_EQ(FxPresetIniGetInt("s", "lead", 9), 12);
  EXPECT_EQ(FxPresetIniGetInt("s", "minus", 9), -7);
  EXPECT_EQ(FxPresetIniGetInt("s", "missing", 9), 9);
  EXPECT_EQ(FxPresetIniGetInt("nowhere", "missing", 4), 4);
}

}  // namespace
