// Colour contexts: the correction the screen and the installation allow and the slot modes it
// sets, the module's life with its contexts, the owner's notifications, the settings texts, the
// custom palette a context starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "color/cms_context.h"
#include "color/cms_context_settings.h"
#include "color/cms_convert.h"
#include "color/cms_module.h"
#include "color/cms_screen.h"
#include "color/cms_state.h"
#include "color/pal_custom.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "foundation/install.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/color_test_util.h"
#include "tests/color/test_install.h"

namespace {

std::vector<HWND> g_notified;

class ColorContexts : public ::testing::Test {
 protected:
  void SetUp() override {
    CmsSetScreen({24, 1, 0});
    CmsSetOwnerNotify([](HWND owner) { g_notified.push_back(owner); });
    g_notified.clear();
  }
  void TearDown() override {
    for (ColorContext* c : contexts) CmsContextFree(c);
    CmsSetOwnerNotify(nullptr);
    CmsSetScreen({24, 1, 0});
    UseDeviceProfile(nullptr);
    UseEngine(nullptr);
  }
  ColorContext* Make(HWND owner = 0) {
    ColorContext* c = CmsContextCreate(settings.c_str(), owner, 5);
    if (c) contexts.push_back(c);
    return c;
  }
  void Free(ColorContext* c) {
    std::erase(contexts, c);
    CmsContextFree(c);
  }

  std::string settings = InstallFixtureFolder() + "colors.ini";
  std::vector<ColorContext*> contexts;
};

// What CmsSetSlotMode makes of mode c for a slot.
int Stored(int slot, int c) {
  const bool noTable = slot == 0 || slot == 2 || slot == 3 || slot == 9 || slot == 10 ||
                       (slot >= 17 && slot <= 20) || slot == 23 || slot == 24;
  if (slot == 23 && c == 0) return 1;
  return c == 2 && noTable ? 1 : c;
}

TEST_F(ColorContexts, CorrectionFlagsSetTheSlotModes) {
  UseEngine(LIMNER_CMS_LOG_MODULE);
  ColorContext* c = Make();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(CmsDeviceCaps(c), 15);
  struct Case {
    int flags;
    int accepted;
    int mode;
    int warning;
  };
  const Case cases[] = {
      {4, 0, 0, 0},   // simulation alone is no correction
      {1, 1, 2, 0},   // fast: the lookup tables
      {3, 3, 2, 0},   // fast wins over exact
      {2, 2, 1, 0},   // exact: the engine
      {5, 5, 2, 0},   // fast with the output device simulated
      {10, 10, 1, 8},  // exact with the gamut warning
      {8, 0, 0, 0},
      {0x12, 2, 1, 0},  // flags beyond what the screen allows are dropped
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CmsSetCorrection(c, k.flags | CMS_CORRECT_QUIET), k.accepted) << k.flags;
    EXPECT_EQ(CmsIsCorrecting(c), k.accepted) << k.flags;
    const bool simulate = k.accepted & CMS_CORRECT_SIMULATE;
    EXPECT_EQ(c->table->words[CMS_WORD_SIMULATION], simulate ? 1 : 0) << k.flags;
    EXPECT_EQ(c->table->words[CMS_WORD_GAMUT_WARNING], k.warning) << k.flags;
    for (int slot : {1, 2, 21, 23, 24, 26, 38}) {
      EXPECT_EQ(c->table->words[slot], Stored(slot, k.mode)) << k.flags << " slot " << slot;
    }
    for (int slot : {4, 12, 29, 36}) {
      EXPECT_EQ(c->table->words[slot], simulate ? Stored(slot, k.mode) : 0) << k.flags << " slot " << slot;
    }
    EXPECT_EQ(c->table->words[16], 0) << "gamut slots are never switched";
  }
  EXPECT_TRUE(g_notified.empty()) << "quiet flags tell nobody";
  CmsSetCorrection(c, 1);
  EXPECT_EQ(g_notified.size(), 1u);
}

TEST_F(ColorContexts, WhatTheScreenAndTheInstallationAllow) {
  // Without the engine library a true-colour screen allows nothing.
  ColorContext* plain = Make();
  EXPECT_EQ(CmsDeviceCaps(plain), 0);
  EXPECT_EQ(CmsSetCorrection(plain, 15), 0);
  EXPECT_EQ(CmsModuleLevel(), 0);
  Free(plain);

  UseEngine(LIMNER_CMS_LOG_MODULE);
  struct Screen {
    CmsScreen screen;
    bool paletteDevice;
    int caps;
  };
  const Screen screens[] = {
      {{24, 1, 0}, false, 15},
      {{8, 1, CMS_RC_PALETTE}, true, 15},
      {{8, 1, 0}, false, 0},
      {{4, 1, CMS_RC_PALETTE}, true, 15},
      {{2, 2, 0}, false, 0},
      {{1, 1, CMS_RC_PALETTE}, true, 0},
  };
  for (const Screen& s : screens) {
    CmsSetScreen(s.screen);
    g_notified.clear();
    ColorContext* c = Make(7);
    EXPECT_EQ(c->paletteDevice, s.paletteDevice) << s.screen.bitsPerPixel;
    EXPECT_EQ(CmsDeviceCaps(c), s.caps) << s.screen.bitsPerPixel;
    // A palette device's owner is asked to realise its palette once the context is set up.
    EXPECT_EQ(g_notified, s.paletteDevice ? std::vector<HWND>{7} : std::vector<HWND>{});
    Free(c);
  }
}

TEST_F(ColorContexts, TheInstalledGroupsSetTheModuleLevel) {
  UseEngine(LIMNER_CMS_LOG_MODULE);
  struct Case {
    unsigned char display, composite, printer;
    int level;
  };
  const Case cases[] = {{2, 3, 3, 3}, {2, 2, 3, 15}, {2, 3, 2, 15}, {3, 2, 2, 0}};
  for (const Case& k : cases) {
    HeaderSpec header;
    header.groups[CMS_GROUP_DISPLAY] = k.display;
    header.groups[CMS_GROUP_COMPOSITE] = k.composite;
    header.groups[CMS_GROUP_PRINTER] = k.printer;
    const std::string tables[4];
    const std::string bytes = DeviceProfileBytes(header, tables);
    UseDeviceProfile(&bytes);
    ColorContext* c = Make();
    EXPECT_EQ(CmsModuleLevel(), k.level);
    EXPECT_EQ(CmsDeviceCaps(c), k.level);
    Free(c);
  }
}

TEST_F(ColorContexts, TheModuleLivesFromTheFirstContextToTheLast) {
  ColorContext* first = Make(1);
  ColorContext* second = Make(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CmsContextCount(), 2);
  EXPECT_EQ(CmsCurrentContext(), first);
  EXPECT_NE(first->table, second->table);
  EXPECT_EQ(first->printerTableSwitch, 2);
  EXPECT_EQ(first->table->words[CMS_WORD_SET], 0);
  Free(second);
  EXPECT_TRUE(CmsModuleRunning());
  EXPECT_NE(CmsDefaultTable(), nullptr);
  EXPECT_EQ(CmsPrinterTable()->words[7], CMS_MODE_EXACT);
  EXPECT_EQ(CmsPrinterTable()->words[1], CMS_MODE_OFF);
  Free(first);
  EXPECT_FALSE(CmsModuleRunning());
  EXPECT_EQ(CmsDefaultTable(), nullptr);
  EXPECT_EQ(CmsCurrentContext(), nullptr);
}

TEST_F(ColorContexts, TableSwitches) {
  ColorContext* c = Make();
  EXPECT_EQ(CmsEnableTable(c, 1), 0);
  EXPECT_EQ(CmsEnableTable(c, 0), 1);
  EXPECT_EQ(CmsEnableTable(nullptr, 1), 0);
  EXPECT_EQ(CmsSetAltProfile(c, 0), 2);
  EXPECT_EQ(CmsSetAltProfile(c, 1), 0);
  EXPECT_EQ(CmsSetAltProfile(nullptr, 1), 0);
  CmsSetOutputMode(c, 1);
  EXPECT_EQ(CmsGetOutputMode(c), 1);
  CmsSetOutputMode(c, 0);
  // The forced mode decides the set selector over any table.
  CmsSetForcedMode(2);
  EXPECT_EQ(CmsTableMode(c->table), 1);
  CmsSetForcedMode(1);
  EXPECT_EQ(CmsTableMode(nullptr), 0);
  CmsSetForcedMode(0);
  EXPECT_EQ(CmsTableMode(nullptr), 1);
  CmsPushForcedMode(2);
  EXPECT_EQ(CmsGetForcedMode(), 2);
  CmsPopForcedMode();
  EXPECT_EQ(CmsGetForcedMode(), 0);
}

// On a palette device whose own screen palette is in force, what the monitor shows is the
// colour itself.
TEST_F(ColorContexts, AScreenPaletteInForceShowsColoursAsTheyAre) {
  UseEngine(LIMNER_CMS_LOG_MODULE);
  const std::string tables[4] = {"d", "c", "p", "q"};
  const std::string bytes = DeviceProfileBytes(HeaderSpec{}, tables);
  UseDeviceProfile(&bytes);
  ColorContext* c = Make();
  ASSERT_EQ(CmsSetCorrection(c, CMS_CORRECT_EXACT | CMS_CORRECT_QUIET), CMS_CORRECT_EXACT);
  const ColorRec red = Rgb(200, 10, 20);
  ColorRec shown = Rec(CLR_NONE, 0);
  ASSERT_EQ(CmsConvertColor(c, &shown, CMS_KIND_MONITOR, &red), 1);
  EXPECT_COLOR(shown, Rgb(55, 245, 235)) << "the logging engine's display";
  c->paletteDevice = true;
  c->screenPalette = 9;
  c->screenPalettePrepared = c->screenPaletteInForce = true;
  ASSERT_EQ(CmsConvertColor(c, &shown, CMS_KIND_MONITOR, &red), 1);
  EXPECT_COLOR(shown, red);
}

TEST_F(ColorContexts, SettingsTextsAsPaths) {
  ColorContext* c = Make();
  char data[MAX_PATH];
  ASSERT_GT(InstGetDataDir(data, sizeof data), 0);
  struct Case {
    const char* text;
    std::string path;
  };
  const Case cases[] = {
      {"ink.dat", std::string(data) + "ink.dat"},
      {"/elsewhere/ink.dat", "/elsewhere/ink.dat"},
      {"", std::string(data)},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(CmsSetSettingTextA(c, k.text), 1);
    ASSERT_EQ(CmsSetSettingTextB(c, k.text), 1);
    char a[MAX_PATH], b[MAX_PATH];
    CmsGetSettingPathA(c, a, sizeof a);
    CmsGetSettingPathB(c, b, sizeof b);
    EXPECT_EQ(a, k.path) << k.text;
    EXPECT_EQ(b, k.path) << k.text;
  }
  std::filesystem::remove(settings);
}

// A custom palette file that the settings name but that was never written starts the default
// palette (the installation's, while the user has none) without a word; one that is there but
// cannot be read is still reported, and the palette starts empty.
TEST_F(ColorContexts, ACustomPaletteNeverWrittenStartsTheDefaultQuietly) {
  PalEntry installed[2] = {{ClrPlain(CLR_RGB, 1, 2, 3, 0), "one"},
                           {ClrPlain(CLR_RGB, 4, 5, 6, 0), "two"}};
  const std::string shared = InstallFixtureFolder() + "custom.pal";
  ASSERT_EQ(PalWritePacked(shared.c_str(), installed, 2), 1);
  char user[MAX_PATH];
  ASSERT_EQ(PalUserFilePath(14415, user, MAX_PATH), 1);
  std::filesystem::remove(user);
  const std::string never = std::filesystem::path(user).parent_path() / "never.pal";
  const std::string unreadable = std::filesystem::path(user).parent_path() / "socket.pal";
  MakeUnopenableFile(unreadable);
  struct Case {
    std::string named;
    long boxes;
    int count;
  };
  const Case cases[] = {{never, 0, 2}, {unreadable, 1, 0}};
  for (const Case& k : cases) {
    ASSERT_TRUE(InstSetPath(k.named.c_str(), settings.c_str()));
    CaughtBoxes boxes;
    ColorContext* c = Make();
    ASSERT_NE(c, nullptr);
    // (The module's start may report catalogues of its own that this installation lacks.)
    const auto naming = [&k](const std::string& text) { return text.find(k.named) != text.npos; };
    EXPECT_EQ(std::count_if(boxes.texts().begin(), boxes.texts().end(), naming), k.boxes)
        << k.named;
    EXPECT_EQ(PalKindCount(c, PAL_KIND_CUSTOM), k.count) << k.named;
    Free(c);
  }
  std::filesystem::remove(unreadable);
  std::filesystem::remove(shared);
  std::filesystem::remove(settings);
}

}  // namespace
