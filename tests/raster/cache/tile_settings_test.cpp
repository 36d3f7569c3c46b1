// Tile-cache settings: defaults, the limits they are held to, the swap folders under the
// user's cache folder, and the cache started from them unless the tile engine is off.
#include "raster/cache/tile_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "cache_fixture.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"

namespace {

// Both the settings file and XDG_CACHE_HOME are pointed into a scratch folder before a test reads
// anything, so neither the user's settings nor their cache folder can change a result. TearDown
// ends the override and sets the variable again.
class TileSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    const char* cache = getenv("XDG_CACHE_HOME");
    // getenv gives null for an unset variable, and a std::string cannot be assigned from null.
    savedCache_ = cache ? cache : "";
    setenv("XDG_CACHE_HOME", (scratch_.path() + "cache").c_str(), 1);
    settings_ = scratch_.path() + "limner.ini";
    IniSetPathOverride(settings_.c_str(), 1);
    // The section name is copied into the fixture, so Set can pass it next to the key name it
    // loads with a second ResLoadString call.
    lstrcpynA(section_, ResLoadString(TILE_STR_SECTION), sizeof section_);
  }
  void TearDown() override {
    IniSetPathOverride(settings_.c_str(), 0);
    setenv("XDG_CACHE_HOME", savedCache_.c_str(), 1);
    SetPhysicalMemory(0);
  }
  void Set(unsigned key, int value) { IniSetInt(section_, ResLoadString(key), value); }

  ScratchFolder scratch_;
  std::string savedCache_;
  std::string settings_;
  char section_[256];
};

TEST_F(TileSettingsTest, DefaultsAndLimits) {
  TileCacheSettings s = TileCacheReadSettings();
  EXPECT_EQ(s.engineOn, 1);
  EXPECT_EQ(s.memoryPercent, 60);
  EXPECT_EQ(s.pageBytes, 65536);
  EXPECT_EQ(s.blockPages, 20);
  EXPECT_EQ(s.compress, 1);
  EXPECT_EQ(s.swapFolder1, scratch_.path() + "cache/limner/swap1/");
  EXPECT_EQ(s.swapFolder2, scratch_.path() + "cache/limner/swap2/");

  Set(TILE_STR_MEMORY_PERCENT, 99);
  Set(TILE_STR_PAGE_BYTES, 4096);
  Set(TILE_STR_BLOCK_PAGES, 0);
  Set(TILE_STR_COMPRESS, 0);
  IniSetString(section_, ResLoadString(TILE_STR_SWAP_FOLDER_1), (scratch_.path() + "fast").c_str());
  // Values beyond a limit are pulled to that limit, not replaced by the default: 99 percent reads
  // as 95, and 0 block pages as 1. The folder was written without a closing slash and comes back
  // with one.
  s = TileCacheReadSettings();
  EXPECT_EQ(s.memoryPercent, 95);
  EXPECT_EQ(s.pageBytes, 65536) << "a page holds a whole tile";
  EXPECT_EQ(s.blockPages, 1);
  EXPECT_EQ(s.compress, 0);
  EXPECT_EQ(s.swapFolder1, scratch_.path() + "fast/");
  Set(TILE_STR_MEMORY_PERCENT, 3);
  EXPECT_EQ(TileCacheReadSettings().memoryPercent, 20);
}

TEST_F(TileSettingsTest, StartsTheCacheUnlessTheEngineIsOff) {
  // Sized for one default block, 20 pages of 65536 bytes, at the default 60 percent.
  SetPhysicalMemory(PhysicalMemoryFor(20 * 65536, 60));
  Set(TILE_STR_ENGINE_ON, 0);
  EXPECT_EQ(TileCacheStartFromSettings(nullptr), 0);
  EXPECT_FALSE(TileCacheIsStarted());
  Set(TILE_STR_ENGINE_ON, 1);
  ASSERT_EQ(TileCacheStartFromSettings(nullptr), 1);
  struct stat st;
  // SetUp names the cache folder but makes no swap folders, so a stat result of 0 shows that the
  // start created them.
  EXPECT_EQ(stat((scratch_.path() + "cache/limner/swap1").c_str(), &st), 0);
  EXPECT_EQ(stat((scratch_.path() + "cache/limner/swap2").c_str(), &st), 0);
  TileCacheStop();
  EXPECT_FALSE(TileCacheIsStarted());
}

}  // namespace
