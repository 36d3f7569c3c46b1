// Screen presets: the list in the print settings, the preset files in the shared or the data
// folder, their resolutions, rulings and lines, and the screens a line or the defaults give the
// plates. Damaged lists and files are refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/mem_block.h"
#include "print/plate_list.h"
#include "print/print_settings.h"
#include "print/screen_presets.h"
#include "tests/print/print_fixture.h"

namespace {

class ScreenPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[MAX_PATH];
    ASSERT_GT(InstGetSharedDir(folder, sizeof folder), 0);
    folder_ = folder;
    plates_ = PrnPlateListCreate();
    ASSERT_NE(plates_, nullptr);
    // A spot plate after the ten fixed ones.
    ColorRec spot = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
    ClrSetWord(&spot, 0, 3);
    ASSERT_EQ(PrnPlateListAddColor(plates_, &spot, nullptr, nullptr), 1);
  }
  void TearDown() override {
    for (const std::string& name : written_) std::filesystem::remove(folder_ + name);
    WritePrintSetting(PRN_SCREEN_PRESETS_SECTION, nullptr, nullptr);
    MemBlockFree(plates_);
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ + name) << text;
    written_.push_back(name);
    return folder_ + name;
  }
  PlateListData* Plates() { return static_cast<PlateListData*>(MemBlockLock(plates_)); }
  std::vector<double> Screens() {
    std::vector<double> values;
    PlateListData* d = Plates();
    for (uint32_t k : {0u, 1u, 2u, 3u, 4u, 10u}) {
      values.push_back(d->entries[k].screenAngle);
      values.push_back(d->entries[k].screenFrequency);
    }
    MemBlockUnlock(plates_);
    return values;
  }

  std::string folder_;
  std::vector<std::string> written_;
  MemBlock* plates_ = nullptr;
};

TEST_F(ScreenPresets, ListKeepsFileOrderAndLeavesOutLongNames) {
  WritePrintSetting(PRN_SCREEN_PRESETS_SECTION, "offset.scr", "Offset press");
  WritePrintSetting(PRN_SCREEN_PRESETS_SECTION, "thirteen.char", "Too long a name");
  WritePrintSetting(PRN_SCREEN_PRESETS_SECTION, "laser.scr", "Laser printer");
  const std::vector<ScreenPreset> presets = ScrReadPresetList();
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].key, "offset.scr");
  EXPECT_EQ(presets[0].text, "Offset press");
  EXPECT_EQ(presets[1].key, "laser.scr");
  // A name too long for a preset file is no preset file either.
  Write("thirteen.char", "[300]\n");
  EXPECT_EQ(ScrFindPresetFile("thirteen.char"), "");
  EXPECT_EQ(ScrFindPresetFile("missing.scr"), "");
  EXPECT_EQ(ScrFindPresetFile("../x"), "");
}

TEST_F(ScreenPresets, FileGivesResolutionsRulingsAndScreens) {
  const std::string path = Write("offset.scr",
                                 "; angles of C, M, Y, K, then their frequencies\n"
                                 "[1200]\n100 lpi=15,75,0,45,100,100,100,100\n"
                                 "[2400]\n133 lpi=15.5, 75, 0, 45.75, 133, 133, 133, 133.6\n150 lpi=7,8,9,10,150,150,150,150\n");
  EXPECT_EQ(ScrFindPresetFile("offset.scr"), path);
  EXPECT_EQ(ScrPresetResolutions(path), (std::vector<std::string>{"1200", "2400"}));
  EXPECT_EQ(ScrPresetRulings(path, "2400"), (std::vector<std::string>{"133 lpi", "150 lpi"}));
  ASSERT_EQ(ApplyScreenPreset(path.c_str(), "2400", "133 lpi", Plates(), 0), 1);
  MemBlockUnlock(plates_);
  // The ink plate keeps its screen; the spot plate takes the black plate's, rounded down.
  EXPECT_EQ(Screens(), (std::vector<double>{15.5, 133, 75, 133, 0, 133, 45.75, 133.6, 45, 0, 45, 133}));
  EXPECT_TRUE(ScrPresetRulings(path, "600").empty());
  EXPECT_TRUE(ScrPresetResolutions(folder_ + "missing.scr").empty());
}

TEST_F(ScreenPresets, DamagedLinesChangeNoPlate) {
  const std::string path = Write("damaged.scr",
                                 "[600]\nseven=15,75,0,45,60,60,60\nword=15,75,0,45,60,60,60,x\n"
                                 "empty=\nhuge=1e999,75,0,45,60,60,60,60\nnine=1,2,3,4,5,6,7,8,9\n");
  const std::vector<double> before = Screens();
  for (const char* ruling : {"seven", "word", "empty", "huge", "missing"}) {
    EXPECT_EQ(ApplyScreenPreset(path.c_str(), "600", ruling, Plates(), 0), 0) << ruling;
    MemBlockUnlock(plates_);
    EXPECT_EQ(Screens(), before) << ruling;
  }
  // Numbers past the eighth are not read.
  double values[SCREEN_PRESET_NUMBERS];
  ASSERT_EQ(ScrReadPresetLine(path, "600", "nine", values), 1);
  EXPECT_EQ(values[7], 8);
}

TEST_F(ScreenPresets, DefaultsWithoutAFile) {
  ASSERT_EQ(ApplyScreenPreset(nullptr, nullptr, nullptr, Plates(), 85), 1);
  MemBlockUnlock(plates_);
  EXPECT_EQ(Screens(), (std::vector<double>{15, 85, 75, 85, 0, 85, 45, 85, 45, 85, 45, 85}));
}

}  // namespace
