// Dialog placement in the module's settings file, the main window's placement, and the shared
// fonts and brushes of the user interface.
#include "foundation/ui/placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/screen.h"
#include "platform/gdi/text.h"
#include "platform/profile/profile.h"
#include "platform/user/metrics.h"
#include "tests/foundation/env_fixture.h"
#include "tests/foundation/ui/ui_fixture.h"

namespace {

// Checks how window positions survive between runs, and the fonts and brushes the user interface
// shares. Dialog places are kept per module in a settings file as "x;y;page;title", scaled to a
// 640 x 480 reference screen, while the main window's placement is six comma-separated numbers in
// an entry of its own. A module has to be registered before its dialogs can be saved, and its
// enabled flag decides whether a restore uses the stored place or centres the dialog. The font and
// brush tests pair UiInitResources with UiFreeResources, as those objects are shared by the whole
// process.
constexpr HINSTANCE MODULE = 77;
// Holds the module's enabled flag only; the places themselves go under PLACEMENT_SECTION.
constexpr char SECTION[] = "Options";

class Placement : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    file = scratch.File("limner.ini");
  }
  void TearDown() override {
    // Registrations are keyed by module and the first one wins, so a record left behind would tie
    // the next test to this test's file. The answer is ignored because a test may have removed the
    // record already or never added one.
    PlacementRemoveModule(MODULE, file.c_str(), SECTION);
    ControlHost::TearDown();
  }
  // The title is longer than what is stored, so that the cut shows. The fixture's scope takes
  // charge of the window.
  HWND Dialog(int x, int y, int cx, int cy, HWND owner = 0) {
    return scope.Add(CreateWindowExA(0, "ControlHost", "Brightness and contrast settings of it all",
                                     WS_POPUP, x, y, cx, cy, owner, 0, 0, nullptr));
  }
  // Reads the file directly and not through the placement code, so the tests see the exact text
  // written.
  std::string Stored(const char* key) {
    char value[100];
    GetPrivateProfileStringA(PLACEMENT_SECTION, key, "", value, sizeof value, file.c_str());
    return value;
  }
  ScratchFolder scratch;
  std::string file;
};

RECT WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

TEST_F(Placement, StoredScaledToTheReferenceScreenAndBack) {
  PlacementAddModule(MODULE, file.c_str(), SECTION);
  PlacementEnable(MODULE, 1);
  // On the default 1280 x 1024 screen x is stored as 100 x 640 / 1280 = 50 and y as 50 x 480 /
  // 1024 = 23.4, cut to 23.
  const HWND dialog = Dialog(100, 50, 200, 120);
  ASSERT_TRUE(DlgSavePlacement(MODULE, dialog, 12006));
  // The title is cut to 39 bytes; no property sheet answers, so the page is -1.
  EXPECT_EQ(Stored("12006"), "50;23;-1;Brightness and contrast settings of it");
  EXPECT_EQ(DlgGetSavedPage(MODULE, 12006), -1);
  // Moves the dialog away first; otherwise a restore that did nothing would pass.
  SetWindowPos(dialog, 0, 700, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(DlgRestorePlacement(MODULE, dialog, 12006), 1);
  const RECT r = WindowRect(dialog);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50) << "23 x 1024 / 480 = 49.07 comes back at 50, which saves as 23 again";
  EXPECT_EQ(r.right - r.left, 200) << "the size stays";
}

// Saved and restored over and over, a dialog stays where the first restore put it: at most one
// reference unit up and to the left of where the user left it, and never further.
TEST_F(Placement, ASavedPlaceComesBackAtEveryScreenSize) {
  PlacementAddModule(MODULE, file.c_str(), SECTION);
  PlacementEnable(MODULE, 1);
  const SIZE screens[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1366, 768},
                          {1920, 1080}, {320, 240}};
  // Negative places are included because a dialog may hang off the top left, and 239 is the last
  // row of the smallest screen.
  const POINT places[] = {{0, 0}, {1, 1}, {100, 50}, {333, 211}, {-37, -5}, {300, 239}};
  const HWND dialog = Dialog(0, 0, 200, 120);
  for (const SIZE screen : screens) {
    ASSERT_TRUE(GdiSetScreen(screen.cx, screen.cy, 32));
    for (const POINT place : places) {
      SetWindowPos(dialog, 0, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      ASSERT_TRUE(DlgSavePlacement(MODULE, dialog, 12006));
      const std::string stored = Stored("12006");
      DlgRestorePlacement(MODULE, dialog, 12006);
      const RECT first = WindowRect(dialog);
      const std::string where = std::to_string(screen.cx) + " x " + std::to_string(screen.cy) +
                                " at " + std::to_string(place.x) + ", " + std::to_string(place.y);
      EXPECT_LE(std::abs(first.left), std::abs(place.x)) << where;
      // The added term is one reference unit in pixels, rounded up: (1920 + 639) / 640 = 3, so at
      // 1920 wide less than 3 pixels may be lost. Absolute values make the same bound hold for
      // negative places, which move towards zero.
      EXPECT_GT(std::abs(first.left) + (screen.cx + 639) / 640, std::abs(place.x)) << where;
      EXPECT_LE(std::abs(first.top), std::abs(place.y)) << where;
      EXPECT_GT(std::abs(first.top) + (screen.cy + 479) / 480, std::abs(place.y)) << where;
      // Up to 640 wide a reference unit is no more than one pixel, so nothing is lost in scaling.
      if (screen.cx <= 640) { EXPECT_EQ(first.left, place.x) << where; }
      if (screen.cy <= 480) { EXPECT_EQ(first.top, place.y) << where; }
      // The rounding must settle after one restore: saving the restored place has to give the same
      // text again, or the dialog would creep a little with each use.
      for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(DlgSavePlacement(MODULE, dialog, 12006));
        EXPECT_EQ(Stored("12006"), stored) << where;
        DlgRestorePlacement(MODULE, dialog, 12006);
        EXPECT_EQ(WindowRect(dialog).left, first.left) << where;
        EXPECT_EQ(WindowRect(dialog).top, first.top) << where;
      }
    }
  }
  // The screen size is shared by all tests in the process, and others here expect figures from the
  // default one.
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
}

TEST_F(Placement, APropertySheetStoresItsSelectedPage) {
  PlacementAddModule(MODULE, file.c_str(), SECTION);
  const HWND sheet = Dialog(0, 0, 100, 100);
  const HWND tab = scope.Add(CreateWindowExA(0, "ControlHost", "", WS_CHILD, 0, 0, 10, 10, sheet, 0, 0, nullptr));
  // Plain windows play the sheet and its tab control: the sheet answers with the tab's handle, the
  // tab with index 2, and that 2 is stored as the page where an ordinary dialog gets -1.
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* result) {
    if (h == sheet && m == 0x474) *result = (LRESULT)tab;   // the sheet's tab control
    else if (h == tab && m == 0x130B) *result = 2;          // its selected tab
    else return false;
    return true;
  };
  // The entry is keyed by a name here instead of a dialog number.
  ASSERT_TRUE(DlgSavePlacementText(MODULE, sheet, "Print"));
  EXPECT_EQ(DlgGetSavedPageText(MODULE, "Print"), 2);
}

TEST_F(Placement, WithSavingOffRestoreCentresButSaveStillWrites) {
  PlacementAddModule(MODULE, file.c_str(), SECTION);
  // A usable place is stored, but the module has not been enabled. Were it used, the dialog would
  // land at x 10 x 1280 / 640 = 20 and not in the centre.
  WritePrivateProfileStringA(PLACEMENT_SECTION, "12006", "10;10;-1;x", file.c_str());
  const HWND owner = Dialog(200, 100, 400, 300);
  const HWND dialog = Dialog(0, 0, 100, 60, owner);
  EXPECT_EQ(DlgRestorePlacement(MODULE, dialog, 12006), 0);
  RECT r = WindowRect(dialog);
  // 200 + (400 - 100) / 2 = 350 across, and 100 + (300 - 60) / 2 = 220 down.
  EXPECT_EQ(r.left, 350) << "centred on its owner";
  EXPECT_EQ(r.top, 220);
  EXPECT_TRUE(DlgSavePlacement(MODULE, dialog, 12006));
  // The centred place in reference units: 350 / 2 = 175 and 220 x 480 / 1024 = 103.1, cut to 103.
  // Ten characters leave out the title.
  EXPECT_EQ(Stored("12006").substr(0, 10), "175;103;-1");
}

TEST_F(Placement, RegistrationKeepsTheFirstRecordAndStoresTheFlagWhenRemoved) {
  // Written before the module is added, so that registration finds a flag to read.
  WritePrivateProfileStringA(SECTION, PLACEMENT_ENABLED_KEY, "1", file.c_str());
  PlacementAddModule(MODULE, file.c_str(), SECTION);
  // A second registration of the same module is ignored, file name included.
  PlacementAddModule(MODULE, "/elsewhere.ini", SECTION);
  ASSERT_NE(PlacementFindModule(MODULE), nullptr);
  EXPECT_STREQ(PlacementFindModule(MODULE)->file, file.c_str());
  EXPECT_EQ(PlacementIsEnabled(MODULE), 1) << "the first record's flag, read from its file";
  // The file said "1", so the "0" read back after the removal shows that the changed flag was
  // written out.
  PlacementEnable(MODULE, 0);
  EXPECT_TRUE(PlacementRemoveModule(MODULE, file.c_str(), SECTION));
  char flag[4];
  GetPrivateProfileStringA(SECTION, PLACEMENT_ENABLED_KEY, "", flag, sizeof flag, file.c_str());
  EXPECT_STREQ(flag, "0");
  // Without a record nothing is saved and the page queries answer 0.
  const HWND dialog = Dialog(10, 10, 50, 50);
  // A second removal finds no record and says so.
  EXPECT_FALSE(PlacementRemoveModule(MODULE, file.c_str(), SECTION));
  EXPECT_FALSE(DlgSavePlacement(MODULE, dialog, 1));
  EXPECT_EQ(DlgGetSavedPage(MODULE, 1), 0);
  EXPECT_EQ(PlacementEnable(MODULE, 1), 0);
  EXPECT_EQ(DlgRestorePlacement(MODULE, dialog, 1), 0);
}

TEST(PlacementFields, FieldsOfASemicolonText) {
  // PlacementField cuts the text in place after the field it reads. Once field 0 of
  // "50;23;-1;Title" is read only "50" is left, so a caller wanting several fields from one buffer
  // has to read the last one first.
  struct Case {
    const char* text;
    int n;
    int value;
    const char* cut;
  } cases[] = {
      {"50;23;-1;Title", 0, 50, "50"},
      {"50;23;-1;Title", 2, -1, "50;23;-1"},
      {"50;23", 2, 0, "50;23"},  // a missing field reads as 0
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    // A writable copy is needed because the call changes its text.
    char text[32];
    std::strcpy(text, c.text);
    EXPECT_EQ(PlacementField(text, c.n), c.value) << c.text;
    EXPECT_STREQ(text, c.cut) << c.text;
  }
}

// Points the program's settings file at a scratch file for each test. The path override is
// process-wide, so TearDown has to clear it.
class MainPlacementFile : public ::testing::Test {
 protected:
  void SetUp() override {
    IniSetPathOverride(scratch.File("main.ini").c_str(), 1);
    // The section and key names are strings in this module, so it must be loaded before a
    // placement is read or saved.
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  }
  void TearDown() override { IniSetPathOverride(nullptr, 0); }
  ScratchFolder scratch;
};

TEST_F(MainPlacementFile, RoundTripAndTheScreenCheck) {
  MainPlacement p;
  IniLoadMainPlacement(&p);
  // The default leaves 20 free on each side: 1280 - 40 = 1240 wide and 1024 - 40 = 984 high.
  EXPECT_EQ(p.left, 20) << "nothing stored: the screen less 40";
  EXPECT_EQ(p.width, 1240);
  EXPECT_EQ(p.height, 984);
  // The order is left, top, width, height, maximised, second flag.
  const MainPlacement stored = {30, 40, 800, 600, 5, 0};
  ASSERT_TRUE(IniSaveMainPlacement(&stored));
  IniLoadMainPlacement(&p);
  EXPECT_EQ(p.left, 30);
  EXPECT_EQ(p.height, 600);
  EXPECT_EQ(p.maximised, 1) << "a nonzero flag is stored as 1";
  EXPECT_EQ(p.secondFlag, 0);
  // A left edge of 5000 is beyond the 1280 wide screen, so the default rectangle replaces the
  // stored one as a whole, while the stored second flag is kept.
  const MainPlacement away = {5000, 40, 800, 600, 0, 1};
  IniSaveMainPlacement(&away);
  IniLoadMainPlacement(&p);
  EXPECT_EQ(p.left, 20);
  EXPECT_EQ(p.top, 20);
  EXPECT_EQ(p.width, GetSystemMetrics(SM_CXSCREEN) - 40);
  EXPECT_EQ(p.height, GetSystemMetrics(SM_CYSCREEN) - 40);
  EXPECT_EQ(p.secondFlag, 1);
  // Two numbers where six are expected.
  IniSetString(ResLoadString(PLACEMENT_STR_MAIN_SECTION), ResLoadString(PLACEMENT_STR_MAIN_KEY), "7,8");
  IniLoadMainPlacement(&p);
  EXPECT_EQ(p.left, 20) << "a damaged text reads as nothing stored";
}

TEST_F(MainPlacementFile, IsStoredInASectionOfItsOwnNotNamedByAMessage) {
  const MainPlacement stored = {30, 40, 800, 600, 0, 0};
  ASSERT_TRUE(IniSaveMainPlacement(&stored));
  const std::string section = ResLoadString(PLACEMENT_STR_MAIN_SECTION);
  char text[64];
  EXPECT_GT(IniGetString(section.c_str(), ResLoadString(PLACEMENT_STR_MAIN_KEY), "", text,
                         sizeof text),
            0);
  // The same key is looked up in the section that an error message's text would name, and must not
  // be found there.
  EXPECT_EQ(IniGetString(ResLoadString(REPORT_STR_ERROR_TEXT),
                         ResLoadString(PLACEMENT_STR_MAIN_KEY), "", text, sizeof text),
            0);
}

// The placement lives under a section of its own; the one earlier runs wrote (named by the
// memory message, string 2) is read once and goes with the next save.
TEST_F(MainPlacementFile, TheSectionOfEarlierRunsIsReadOnce) {
  const std::string file = scratch.File("main.ini");
  const std::string old = ResLoadString(PLACEMENT_STR_OLD_MAIN_SECTION);
  const std::string key = ResLoadString(PLACEMENT_STR_MAIN_KEY);
  // If both names were equal, the checks below could not tell the old entry from the new one.
  ASSERT_NE(old, ResLoadString(PLACEMENT_STR_MAIN_SECTION));
  // Written straight to the file, as the saving code itself uses the new section.
  WritePrivateProfileStringA(old.c_str(), key.c_str(), "31,41,700,500,1,0", file.c_str());
  MainPlacement p;
  IniLoadMainPlacement(&p);
  EXPECT_EQ(p.left, 31);
  EXPECT_EQ(p.maximised, 1);
  // The save writes the new section and removes the old entry in one go; the load before it took
  // its numbers from the old one.
  ASSERT_TRUE(IniSaveMainPlacement(&p));
  char text[64];
  GetPrivateProfileStringA(old.c_str(), key.c_str(), "", text, sizeof text, file.c_str());
  EXPECT_STREQ(text, "") << "the earlier entry is gone";
  GetPrivateProfileStringA(ResLoadString(PLACEMENT_STR_MAIN_SECTION), key.c_str(), "", text,
                           sizeof text, file.c_str());
  // All six numbers carry over unchanged.
  EXPECT_STREQ(text, "31,41,700,500,1,0");
}

TEST(UiFonts, UnitsAnswerZeroBeforeTheFontsAreMeasured) {
  // Set to 1 beforehand, so the 0 found afterwards must have been written by the call.
  SIZE units = {1, 1};
  EXPECT_EQ(UiGetDialogUnits(&units), 0);
  EXPECT_EQ(units.cx, 0);
}

// Refuses fonts of weight 400 as long as the count allows.
int g_refusals = 0;
// A positive count refuses that many requests and then lets them through, a negative one is never
// counted down and refuses for good, and 0 refuses nothing. Other weights are always made.
HFONT RefuseNormalWeight(const LOGFONTA* lf) {
  if (lf->lfWeight == FW_NORMAL && g_refusals != 0) {
    if (g_refusals > 0) --g_refusals;
    return 0;
  }
  return CreateFontIndirectA(lf);
}

TEST(UiFonts, FromTheHiddenDialogWithFallbacks) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  ASSERT_EQ(UiInitResources(), 1);
  SIZE units;
  ASSERT_EQ(UiGetDialogUnits(&units), 1);
  EXPECT_GT(units.cx, 0);
  EXPECT_EQ(UiGetCharHeight(), units.cy);
  LOGFONTA ui, small, vertical;
  ASSERT_EQ(GetObjectA(UiGetFont(), sizeof ui, &ui), (int)sizeof ui);
  EXPECT_EQ(ui.lfWeight, FW_NORMAL);
  EXPECT_STREQ(ui.lfFaceName, "DejaVu Sans");
  GetObjectA(UiGetSmallFont(), sizeof small, &small);
  // Integer arithmetic, cut towards zero: a height of -13 would give -65 / 6 = -10.
  EXPECT_EQ(small.lfHeight, ui.lfHeight * 5 / 6);
  EXPECT_EQ(small.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
  ASSERT_NE(UiGetVerticalFont(), 0u);
  GetObjectA(UiGetVerticalFont(), sizeof vertical, &vertical);
  // Escapement is in tenths of a degree, so 900 is text turned by 90 degrees.
  EXPECT_EQ(vertical.lfEscapement, 900);
  EXPECT_EQ(vertical.lfClipPrecision, CLIP_LH_ANGLES);
  UiFreeResources();

  // The dialog's font as it is when weight 400 cannot be made; the stock font when nothing can.
  g_refusals = 1;
  // Has to be in place before UiInitResources, which makes the fonts. The creator is process-wide,
  // so the earlier one is put back at the end.
  const UiFontCreator before = UiSetFontCreator(RefuseNormalWeight);
  UiInitResources();
  // Only the first request of weight 400 was refused, so the fallback is a real font and not yet
  // the stock one.
  EXPECT_NE(UiGetFont(), (HFONT)GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(GetObjectType(UiGetFont()), (DWORD)OBJ_FONT);
  UiFreeResources();
  g_refusals = -1;
  UiInitResources();
  EXPECT_EQ(UiGetFont(), (HFONT)GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(UiGetSmallFont(), UiGetFont()) << "no small font: the UI font";
  EXPECT_EQ(UiGetDialogUnits(&units), 1) << "measured in the stock font";
  UiFreeResources();
  UiSetFontCreator(before);
}

TEST_F(Placement, TheUiFontGoesToAWindowAndEveryWindowBelowIt) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  UiInitResources();
  const HWND edit = Make(WC_EDITA, "", 0, 10, 10, 50, 20, 3);
  // An edit inside the edit gives a second level, which a loop over the host's direct children
  // alone would miss.
  const HWND inner = scope.Add(CreateWindowExA(0, WC_EDITA, "", WS_CHILD, 0, 0, 5, 5, edit, 0, 0, nullptr));
  UiSetFontAll(host);
  EXPECT_EQ((HFONT)SendMessageA(edit, WM_GETFONT, 0, 0), UiGetFont());
  EXPECT_EQ((HFONT)SendMessageA(inner, WM_GETFONT, 0, 0), UiGetFont());
  UiFreeResources();
}

// A line of the label's font, descenders included, fits the label's 8 dialog units, whether the
// UI font is not made yet (the dialog keeps its own font) or has been given to the dialog.
TEST_F(Placement, AnEightUnitLabelHoldsALineOfItsFont) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  for (const bool made : {false, true}) {
    if (made) UiInitResources();
    const HWND dialog = CreateDialogParamA(g_resModule, MAKEINTRESOURCEA(20514), 0, UiNoDlgProc, 0);
    ASSERT_NE(dialog, 0u);
    UiSetFontAll(dialog);
    const HWND label = GetWindow(dialog, GW_CHILD);  // "&Name:", 8 units high
    RECT client;
    GetClientRect(label, &client);
    // Vertical dialog units are eighths of the dialog font's character height, so 8 units are one
    // character high.
    RECT units = {0, 0, 0, 8};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(client.bottom, units.bottom) << made;
    // A control without a font draws in the system font.
    const auto font = (HFONT)SendMessageA(label, WM_GETFONT, 0, 0);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT line = {0, 0, client.right, 0};
    // DT_CALCRECT draws nothing and only sets the rectangle to the size the text needs.
    DrawTextA(dc, "Typy", -1, &line, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_LE(line.bottom, client.bottom) << made;
    // Controls keep the font handle they were given without owning the font, so the dialog goes
    // before the fonts are freed.
    DestroyWindow(dialog);
    if (made) UiFreeResources();
  }
}

TEST(UiBrushes, GreyTextDiffersFromTheColourGiven) {
  // Blue differs from the system grey, so the system grey is used; only a clash calls for a
  // substitute.
  EXPECT_EQ(UiGrayTextColor(RGB(0, 0, 255)), GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(UiGrayTextColor(RGB(128, 128, 128)), RGB(0, 0, 0)) << "the system grey is that grey";
  SchemeScope black({{COLOR_GRAYTEXT, RGB(0, 0, 0)}});
  EXPECT_EQ(UiGrayTextColor(RGB(128, 128, 128)), RGB(0, 0, 0)) << "the system grey is black";
  // A black system grey is replaced by mid grey, unless mid grey is the very colour given, as in
  // the case before, where black is used after all.
  EXPECT_EQ(UiGrayTextColor(RGB(0, 0, 255)), RGB(128, 128, 128));
}

TEST(UiBrushes, RemadeWhenTheSystemColoursChange) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  UiInitResources();
  ASSERT_NE(UiGetPatternBrush(), 0u);
  LOGBRUSH lb;
  {
    SchemeScope scheme({{COLOR_BTNFACE, RGB(1, 2, 3)}});
    // The brush is fetched again after each colour change, because a handle kept from before may
    // belong to a brush that has since been replaced.
    GetObjectA(UiGetFaceBrush(), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  }
  // The scheme's scope has ended, so the colours are back and the brush must have followed a
  // second time.
  GetObjectA(UiGetFaceBrush(), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  UiFreeResources();
  EXPECT_EQ(UiGetFaceBrush(), 0u);
}

}  // namespace
