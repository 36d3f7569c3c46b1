// The library's counted start-up and shut-down, its classes for both modules, the start through
// the international settings, the far-east support under other code pages, and the engines'
// hooks.
#include "foundation/ui/ui_startup.h"

#include <gtest/gtest.h>

#include "foundation/app_folders.h"
#include "foundation/intl.h"
#include "foundation/ui/dial.h"
#include "foundation/ui/palette_cube.h"
#include "foundation/ui/push_button.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/locale.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// Does not start the library itself, because the tests check the start count from zero.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u); }
  // Stops whatever starts a failed test left behind, then puts the code page back and has the
  // far-east support read it again, so the next test begins from the same state.
  void TearDown() override {
    while (UiStartCount() > 0) UiShutdown();
    LocaleSetCodePage(0);
    DbcsStartup();
  }
  // True only when all three classes are found, so a false result proves just that at least one is
  // gone.
  static bool Registered(HINSTANCE module) {
    WNDCLASSA wc;
    return GetClassInfoA(module, SLIDER_CLASS, &wc) && GetClassInfoA(module, DIAL_CLASS, &wc) &&
           GetClassInfoA(module, PUSH_BUTTON_CLASS, &wc);
  }
};

TEST_F(Startup, TheLastShutdownRemovesKitAndClasses) {
  ASSERT_EQ(UiStartup(), 1);
  ASSERT_EQ(UiStartup(), 1);
  // Kept to show that the first of the two shutdowns leaves the very same kit in place. The
  // returns run 0, 1, 0: still in use, really stopped, nothing to stop.
  UiKit* kit = g_uiKit;
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(UiKitGetInstance(kit), g_resModule);
  EXPECT_TRUE(Registered(g_resModule));
  EXPECT_TRUE(Registered(AfxGetInstanceHandle())) << "and for the program module";
  EXPECT_EQ(UiShutdown(), 0);
  EXPECT_EQ(g_uiKit, kit);
  EXPECT_TRUE(Registered(AfxGetInstanceHandle()));
  EXPECT_NE(UiGetFont(), 0u);
  EXPECT_EQ(UiShutdown(), 1);
  EXPECT_EQ(g_uiKit, nullptr);
  EXPECT_FALSE(Registered(g_resModule));
  EXPECT_FALSE(Registered(AfxGetInstanceHandle()));
  EXPECT_EQ(UiGetFont(), 0u);
  EXPECT_EQ(UiShutdown(), 0) << "nothing left to stop";
}

TEST_F(Startup, TheInternationalSettingsStartTheLibraryOnce) {
  // The hooks must be in before IntlStartup, which reaches the user-interface library through
  // them.
  UiInstallEngineHooks();
  ASSERT_EQ(IntlStartup(), 1);
  EXPECT_EQ(UiStartCount(), 1);
  ASSERT_EQ(IntlStartup(), 1);
  EXPECT_EQ(UiStartCount(), 1) << "later starts only count";
  IntlShutdown();
  EXPECT_EQ(UiStartCount(), 1);
  IntlShutdown();
  EXPECT_EQ(UiStartCount(), 0);
  // Without this, a later test that starts the international settings would start this library as
  // well.
  IntlSetUiHooks(nullptr, nullptr);
}

TEST_F(Startup, CharacterSetsOfTheCodePages) {
  struct Case {
    UINT codePage;
    int charset;
  } cases[] = {{1252, 0}, {65001, 0}, {932, 128}, {936, 134}, {1251, 204}, {874, 222}};
  for (const Case& c : cases) {
    // The order matters: DbcsStartup derives the character set from the code page in force when it
    // runs.
    LocaleSetCodePage(c.codePage);
    DbcsStartup();
    EXPECT_EQ(DbcsGetCharset(), c.charset) << c.codePage;
  }
}

TEST_F(Startup, TheFarEastFaceAndTheCaret) {
  DbcsFindFont();
  EXPECT_STREQ(DbcsFontName(), "DejaVu Sans") << "no far-east code page: the default face";
  EXPECT_TRUE(DbcsSetCaret(3, 4));
  LocaleSetCodePage(932);
  DbcsStartup();
  // The face has to be looked up again after the code page changes. With no face found, placing
  // the caret fails too.
  DbcsFindFont();
  EXPECT_STREQ(DbcsFontName(), "") << "no installed face has the Japanese character set";
  EXPECT_FALSE(DbcsSetCaret(3, 4));
}

TEST(EngineHooks, TheEnvironmentsFontsGoAtItsEnd) {
  UiInstallEngineHooks();
  LOGFONTA lf = {};
  lf.lfHeight = -12;
  // The test never deletes this font; the environment's destructor does so through the installed
  // deleter, and GetObjectType then gives 0 for the dead handle.
  const HFONT font = CreateFontIndirectA(&lf);
  {
    UiEnv env;
    env.fonts[1] = font;
  }
  EXPECT_EQ(GetObjectType(font), 0u);
  // Takes the deleter out again so that it does not outlast this test.
  AppFoldersSetFontDeleter(nullptr);
}

TEST(PaletteCube, ACubeAndGreys) {
  const HPALETTE palette = PaletteCreateCube(256);
  ASSERT_NE(palette, 0u);
  WORD count = 0;
  // For a palette GetObjectA fills in a WORD with the number of entries: 216 + 20 = 236.
  GetObjectA(palette, sizeof count, &count);
  EXPECT_EQ(count, 236) << "6 x 6 x 6 and 20 greys";
  DeleteObject(palette);
  // Too few colours for a cube give no palette at all, not a smaller one.
  EXPECT_EQ(PaletteCreateCube(20), 0u);
}

}  // namespace
