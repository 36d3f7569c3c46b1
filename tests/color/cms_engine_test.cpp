// The engine binding and the slots, against the logging engine module: which profiles each
// slot's recipe chains, the intents of the settings, failures, worker threads, the lookup
// tables and the gamut warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "color/cms_device_rows.h"
#include "color/cms_engine.h"
#include "color/cms_folders.h"
#include "color/cms_module.h"
#include "color/cms_recipes.h"
#include "color/cms_rows.h"
#include "color/cms_slots.h"
#include "color/cms_state.h"
#include "color/color_text.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "tests/color/cms_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Every group present, and table data the logging engine never reads.
std::string DeviceProfile(const HeaderSpec& header = HeaderSpec{}) {
  const std::string tables[4] = {"display", "correction", "composite", "printer"};
  return DeviceProfileBytes(header, tables);
}

void SetSetting(UINT key, const char* value) {
  char section[RES_STRING_MAX];
  lstrcpynA(section, ResLoadString(CMS_STR_SETTINGS_SECTION), sizeof section);
  IniSetString(section, ResLoadString(key), value);
}

// The lines that open profiles or make pieces.
Lines Pieces(const Lines& lines) {
  Lines pieces;
  for (const std::string& l : lines) {
    if (l.rfind("piece ", 0) == 0) pieces.push_back(l);
  }
  return pieces;
}

class CmsEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseEngine(LIMNER_CMS_LOG_MODULE);
    Start(DeviceProfile());
  }
  void TearDown() override {
    CmsTableFree(table);
    unsetenv("LIMNER_CMS_FAIL_PIECE");
    unsetenv("LIMNER_CMS_MASK");
    for (UINT key = CMS_STR_INTENT_KEY; key < CMS_STR_INTENT_KEY + 4; ++key) SetSetting(key, nullptr);
    UseDeviceProfile(nullptr);
    UseEngine(nullptr);
  }
  void Start(const std::string& profile) {
    UseDeviceProfile(&profile);
    table = CmsTableCreate();
    ASSERT_NE(table, nullptr);
  }
  // Converts one pixel through the slot's engine transform.
  static int Apply(int slot) {
    uint8_t in[4] = {10, 20, 30, 0}, out[4];
    return CmsApplyTable3(out, 4, in, 4, 0, 1, 1, slot, 0);
  }

  EngineLog log;
  CmsProfileTable* table = nullptr;
};

TEST_F(CmsEngineTest, ASlotChainsTheProfilesOfItsRecipe) {
  ASSERT_EQ(Apply(0), 1);
  const Lines expected = {"init 8",          "open monitor.icc", "piece monitor.icc 1 1",
                          "close monitor.icc", "open srgb.icc",  "piece srgb.icc 2 1",
                          "close srgb.icc",  "join 2",           "free 1",
                          "free 1",          "convert 3 3"};
  EXPECT_EQ(log.Lines(), expected);
  // The table copied out of the device profile is the one the engine opened.
  char table[MAX_PATH];
  CmsTablePath("monitor.icc", table);
  EXPECT_EQ(ReadWhole(table), "correction");
  // Built once: the next conversion only converts.
  log.Clear();
  ASSERT_EQ(Apply(0), 1);
  EXPECT_EQ(log.Lines(), Lines{"convert 3 3"});
}

TEST_F(CmsEngineTest, IntentsComeFromTheSettings) {
  struct Case {
    int slot;
    Lines pieces;
  };
  // Defaults I1 1, I2 1, I3 2, I4 3: the first slot of a pair takes I4, the second I3.
  const Case defaults[] = {
      {3, {"piece srgb.icc 1 3", "piece printer.icc 2 3"}},
      {10, {"piece srgb.icc 1 2", "piece printer.icc 2 2"}},
      {5, {"piece srgb.icc 1 1", "piece printer.icc 4 3", "piece display.icc 2 1"}},
      {16, {"piece srgb.icc 1 2", "piece composite.icc 3 2"}},
      {43, {"piece labd50.icc 1 2", "piece composite.icc 3 0"}},
  };
  for (const Case& c : defaults) {
    log.Clear();
    ASSERT_EQ(Apply(c.slot), 1) << c.slot;
    EXPECT_EQ(Pieces(log.Lines()), c.pieces) << c.slot;
  }
  SetSetting(CMS_STR_INTENT_KEY + 3, "0");
  CmsReset();
  log.Clear();
  ASSERT_EQ(Apply(3), 1);
  EXPECT_EQ(Pieces(log.Lines()), (Lines{"piece srgb.icc 1 0", "piece printer.icc 2 0"}));
}

TEST_F(CmsEngineTest, TheGamutDeviceFollowsTheSimulationFlag) {
  CmsTableFree(table);
  HeaderSpec header;
  header.simulationFlag = 0;  // through the printer's CMYK: the printer's gamut
  Start(DeviceProfile(header));
  log.Clear();
  ASSERT_EQ(Apply(16), 1);
  EXPECT_EQ(Pieces(log.Lines()), (Lines{"piece srgb.icc 1 2", "piece printer.icc 3 2"}));
}

// A failing step clears the slot and frees the chain made so far; the build is not tried again
// until a reset. Built on a worker thread, the thread is attached around it and detached after.
TEST_F(CmsEngineTest, AFailedBuildWaitsForAReset) {
  ASSERT_EQ(CmsLoadEngine(), 1);
  setenv("LIMNER_CMS_FAIL_PIECE", "2", 1);
  log.Clear();
  int applied = -1;
  std::thread([&] { applied = Apply(0); }).join();
  EXPECT_EQ(applied, 0);
  const Lines expected = {"attach",        "open monitor.icc", "piece monitor.icc 1 1",
                          "close monitor.icc", "open srgb.icc", "piece srgb.icc 2 1",
                          "close srgb.icc", "free 1",          "detach"};
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(CmsGetSlot(0)->failed, 1);
  EXPECT_EQ(CmsSlotTransform(0), nullptr);

  log.Clear();
  EXPECT_EQ(Apply(0), 0);
  EXPECT_EQ(log.Lines(), Lines{});
  unsetenv("LIMNER_CMS_FAIL_PIECE");
  CmsReset();
  EXPECT_EQ(Apply(0), 1);
}

TEST_F(CmsEngineTest, AWorkerThreadIsAttachedAroundItsCalls) {
  ASSERT_EQ(Apply(23), 1);
  log.Clear();
  int applied = -1;
  std::thread([&] { applied = Apply(23); }).join();
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(log.Lines(), (Lines{"attach", "convert 3 3", "detach"}));
}

// Threads that need one slot at once build it once between them.
TEST_F(CmsEngineTest, ASlotIsBuiltOnceUnderTheLock) {
  ASSERT_EQ(CmsLoadEngine(), 1);
  log.Clear();
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([] { Apply(24); });
  for (std::thread& t : threads) t.join();
  const Lines lines = log.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "open srgb.icc"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "convert 3 3"), 8);
}

TEST_F(CmsEngineTest, WithoutTheDeviceTablesASlotFails) {
  CmsTableFree(table);
  HeaderSpec header;
  const std::string noTables = RiffForm("LDVP", {{"HEAD", HeaderBytes(header)}});
  Start(noTables);
  log.Clear();
  EXPECT_EQ(Apply(3), 0);
  // Lab and the working RGB need no device profile.
  EXPECT_EQ(Apply(23), 1);
}

// Three-channel tables interpolate along each channel's own axis; bytes of 248 and above take
// the top grid entry exactly.
TEST_F(CmsEngineTest, ThreeChannelTable) {
  ASSERT_EQ(CmsBuildLut(1), 1);
  const CmsSlot* slot = CmsGetSlot(1);
  ASSERT_NE(slot->plane0, nullptr);
  EXPECT_EQ(slot->plane1, slot->plane0 + CMS_LUT3_ENTRIES);
  EXPECT_EQ(slot->plane0[1], 255 - 8) << "the engine's answer for the grid colour";
  const uint8_t in[8] = {250, 255, 248, 4, 0, 0, 0, 0};
  uint8_t out[8] = {};
  ASSERT_EQ(CmsApplyLut3(out, in, 2, 1, 8, 1, 0), 1);
  const int top = CMS_LUT3_ENTRIES - 1;
  EXPECT_EQ(out[0], slot->plane0[top]);
  EXPECT_EQ(out[1], slot->plane1[top]);
  EXPECT_EQ(out[2], slot->plane2[top]);
  EXPECT_EQ(out[3], (slot->plane0[0] * 4 + slot->plane0[1] * 4) >> 3);
  // A slot without a table applies none.
  EXPECT_EQ(CmsApplyLut3(out, in, 1, 1, 4, 23, 0), 0);
}

TEST_F(CmsEngineTest, FourChannelTable) {
  ASSERT_EQ(CmsBuildLut(7), 1);
  const uint8_t in[8] = {15, 15, 15, 15, 16, 0, 0, 0};
  uint8_t out[8] = {};
  ASSERT_EQ(CmsApplyLut4(out, 8, in, 8, 2, 1, 7, 0), 1);
  const CmsSlot* slot = CmsGetSlot(7);
  EXPECT_EQ(out[0], slot->plane0[0]);
  EXPECT_EQ(out[1], slot->plane1[0]);
  EXPECT_EQ(out[2], slot->plane2[0]);
  EXPECT_EQ(out[3], slot->plane0[1]);
  EXPECT_EQ(out[5], slot->plane2[1]);
  EXPECT_EQ(out[5], 255 - 16) << "red, written third, answers cyan";
}

TEST_F(CmsEngineTest, ATableNeedsItsGroups) {
  CmsTableFree(table);
  HeaderSpec header;
  header.groups[CMS_GROUP_PRINTER] = 3;
  Start(DeviceProfile(header));
  EXPECT_EQ(CmsBuildLut(7), 0);
  EXPECT_EQ(CmsGetSlot(7)->plane0, nullptr);
  EXPECT_EQ(CmsBuildLut(1), 1);
}

// With every pixel inside the gamut the warning changes nothing; outside it every pixel takes
// the warning colour.
TEST_F(CmsEngineTest, GamutWarning) {
  const uint8_t in[8] = {10, 20, 30, 40, 50, 60, 0, 0};
  uint8_t plain[8] = {}, warned[8] = {};
  ASSERT_EQ(CmsApplyTable3(plain, 8, in, 8, 0, 2, 1, 1, 0), 1);
  ASSERT_EQ(CmsApplyTable3(warned, 8, in, 8, 0, 2, 1, 1, 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(warned, warned + 8), std::vector<uint8_t>(plain, plain + 8));
  ASSERT_EQ(CmsApplyLut3(warned, in, 2, 1, 8, 1, 1), 1);
  uint8_t lut[8] = {};
  ASSERT_EQ(CmsApplyLut3(lut, in, 2, 1, 8, 1, 0), 1);
  EXPECT_EQ(std::vector<uint8_t>(warned, warned + 6), std::vector<uint8_t>(lut, lut + 6));

  setenv("LIMNER_CMS_MASK", "255", 1);
  ASSERT_EQ(CmsApplyTable3(warned, 8, in, 8, 0, 2, 1, 1, 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(warned, warned + 6), (std::vector<uint8_t>{0, 255, 0, 0, 255, 0}));
  const uint8_t cmyk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(CmsApplyLut4(warned, 8, cmyk, 8, 2, 1, 15, 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(warned, warned + 6), (std::vector<uint8_t>{0, 255, 0, 0, 255, 0}));
}

// The module exports exactly the entry points the program calls, under the names of the
// strings; the spare names bind their fallbacks.
TEST(CmsEngineModule, ExportsTheCalledEntryPointsOnly) {
  const HMODULE module = LoadLibraryA(LIMNER_CMS_MODULE);
  ASSERT_NE(module, 0u);
  for (UINT id : {14742u, 14743u, 14744u, 14745u, 14746u, 14747u, 14749u, 14750u, 14751u, 14752u,
                  14759u}) {
    EXPECT_NE(GetProcAddress(module, ResLoadString(id)), nullptr) << id;
  }
  for (UINT id : {14748u, 14753u, 14757u, 14761u, 14770u}) {
    EXPECT_EQ(GetProcAddress(module, ResLoadString(id)), nullptr) << id;
  }
  FreeLibrary(module);
}

TEST(CmsEngineModule, WithoutTheModuleEveryCallFallsBack) {
  UseEngine(nullptr);
  EXPECT_EQ(CmsLoadEngineLibrary(), 0);
  CmsHandle handle = &handle, piece = &piece;
  EXPECT_EQ(g_cmsEngine.init(&handle, 0, 0, nullptr), CMS_ENGINE_NOT_STARTED);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(g_cmsEngine.openProfile(nullptr, "x", 0, &piece), CMS_ENGINE_MISSING);
  EXPECT_EQ(g_cmsEngine.makePiece(nullptr, 0, 1, &piece), CMS_ENGINE_MISSING);
  EXPECT_EQ(g_cmsEngine.join(2, nullptr, &piece, nullptr, 0, 0), CMS_ENGINE_MISSING);
  EXPECT_EQ(g_cmsEngine.pieceFromMemory(1, "x", &piece), CMS_ENGINE_MISSING);
  EXPECT_EQ(g_cmsEngine.convert(nullptr, nullptr, nullptr, 0, 0), CMS_ENGINE_MISSING);
  EXPECT_EQ(g_cmsEngine.shutdown(&handle), 0);
  EXPECT_EQ(g_cmsEngine.attach(nullptr, 0, 0), 0);
  EXPECT_EQ(g_cmsEngine.detach(nullptr), 0);
  EXPECT_EQ(g_cmsEngine.closeProfile(&piece), 0);
  EXPECT_EQ(g_cmsEngine.freeTransform(&piece), 0);

  // The module does not start, and is not tried again until the failure is cleared.
  CmsProfileTable* table = CmsTableCreate();
  EXPECT_EQ(CmsLoadEngine(), 0);
  EXPECT_EQ(CmsEngineFailed(), 1);
  UseEngine(LIMNER_CMS_LOG_MODULE);
  EXPECT_EQ(CmsLoadEngine(), 0);
  CmsClearEngineFailure();
  EXPECT_EQ(CmsLoadEngine(), 1);
  CmsTableFree(table);
  EXPECT_EQ(CmsEngineRunning(), 0);
  UseEngine(nullptr);
}

}  // namespace

namespace {

// The six-ink device is read whole from the profile of the output variant; without it the
// inks are the separation by the formula.
TEST_F(CmsEngineTest, TheSixInkDeviceOfTheOutputVariant) {
  const std::string device(300, 'x');
  InstallFixtureWrite("color/sixink0.icc", &device);
  ASSERT_EQ(CmsLoadEngine(), 1);
  log.Clear();
  const uint8_t rgb[4] = {30, 20, 10, 0};  // red 10, green 20, blue 30
  uint8_t inks[6] = {};
  ASSERT_EQ(CmsRgbToSixInkRows(nullptr, inks, rgb, 1, 1), 1);
  EXPECT_EQ(log.Lines(), (Lines{"memory 300", "convert 3 6"}));
  EXPECT_EQ(std::vector<uint8_t>(inks, inks + 6), (std::vector<uint8_t>{245, 235, 225, 0, 0, 0}));

  log.Clear();
  CmsSetOutputVariant(1);
  ASSERT_EQ(CmsRgbToSixInkRows(nullptr, inks, rgb, 1, 1), 1);
  EXPECT_EQ(log.Lines(), Lines{"free 1"}) << "variant 1 has no profile here";
  EXPECT_EQ(std::vector<uint8_t>(inks, inks + 6), (std::vector<uint8_t>{0, 0, 10, 20, 0, 225}));
  CmsSetOutputVariant(0);
  InstallFixtureWrite("color/sixink0.icc", nullptr);
}

// One colour inside the gamut stays; outside it is mapped into the gamut.
TEST_F(CmsEngineTest, GamutAdjust) {
  uint8_t color[3] = {10, 20, 30};
  EXPECT_EQ(CmsGamutAdjust(color, color, 0), 1);
  EXPECT_EQ(std::vector<uint8_t>(color, color + 3), (std::vector<uint8_t>{10, 20, 30}));
  setenv("LIMNER_CMS_MASK", "255", 1);
  uint8_t mapped[3] = {};
  EXPECT_EQ(CmsGamutAdjust(mapped, color, 0), 0);
  EXPECT_EQ(std::vector<uint8_t>(mapped, mapped + 3), (std::vector<uint8_t>{245, 235, 225}));

  // Without the composite group nothing can be tested: inside, and nothing written.
  CmsTableFree(table);
  HeaderSpec header;
  header.groups[CMS_GROUP_COMPOSITE] = 3;
  Start(DeviceProfile(header));
  uint8_t untouched[3] = {1, 2, 3};
  EXPECT_EQ(CmsGamutAdjust(untouched, color, 0), 1);
  EXPECT_EQ(std::vector<uint8_t>(untouched, untouched + 3), (std::vector<uint8_t>{1, 2, 3}));
}

// While colour management runs the warning colour comes from the settings.
TEST_F(CmsEngineTest, TheWarningColourOfTheSettings) {
  ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  char text[CLR_TEXT_BYTES];
  ClrFormatText(&red, text);
  SetSetting(CMS_STR_GAMUT_COLOR_KEY, text);
  CmsReset();
  EXPECT_EQ(std::vector<uint8_t>(CmsGamutColorBytes(), CmsGamutColorBytes() + 3),
            (std::vector<uint8_t>{0, 0, 255}));
  // A colour of another model is kept as RGB, converted through colour management (here the
  // logging engine's CMYK to RGB).
  const ColorRec cmyk = {CLR_CMYK, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 255}};
  CmsSetGamutColor(&cmyk);
  EXPECT_EQ(std::vector<uint8_t>(CmsGamutColorBytes(), CmsGamutColorBytes() + 3),
            (std::vector<uint8_t>{255, 255, 255}));
  SetSetting(CMS_STR_GAMUT_COLOR_KEY, nullptr);
  UseDeviceProfile(nullptr);
  CmsReset();
  EXPECT_EQ(std::vector<uint8_t>(CmsGamutColorBytes(), CmsGamutColorBytes() + 3),
            (std::vector<uint8_t>{0, 255, 0}));
}

}  // namespace
