// The palette bar page in a property sheet over a cell-list bar: it starts from the saved
// settings or, with none, from the live bar; OK applies what changed and saves every setting,
// Cancel changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/res_module.h"
#include "foundation/settings.h"
#include "framework/wnd/property_sheet.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "tests/ui/frame/frame_base_fixture.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/cell_list_bar.h"
#include "ui/frame/palette_bar_page.h"

namespace {

using Page = CDockedBarPage;

const std::string RES = std::string(LIMNER_TEST_DATA) + "/../../res/";

class PaletteBarPage : public FrameBaseTest {
 protected:
  PaletteBarPage()
      : FrameBaseTest("include \"" + RES + "styles.lrc\"\ninclude \"" + RES +
                      "customize_pages.lrc\"\n") {}
  void SetUp() override {
    FrameBaseTest::SetUp();
    previous_ = g_resModule;
    g_resModule = module_.handle();
    ASSERT_TRUE(VfRegisterClass());
    // A file of each case's own: the cases may run at once.
    ini_ = std::filesystem::path(testing::TempDir()) /
           (std::string("limner_palette_page_") +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
    std::filesystem::remove(ini_);
    IniSetPathOverride(ini_.c_str(), 1);
    ASSERT_TRUE(bar_.Create("Cells", "Cells", 8, base_, 1));
    bar_.SetCellCount(40);
  }
  void TearDown() override {
    if (bar_.m_hWnd) bar_.DestroyWindow();
    IniSetPathOverride(ini_.c_str(), 0);
    std::filesystem::remove(ini_);
    VfUnregisterClass();
    g_resModule = previous_;
    FrameBaseTest::TearDown();
  }

  // Opens the page in a sheet, lets `act` work on it, then ends the sheet with `button`.
  template <typename Act>
  void Run(Act act, int button) {
    CPropertySheet sheet("Customize", base_);
    Page page(&bar_);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(base_));
    Pump();
    ASSERT_TRUE(IsWindow(page.m_hWnd));
    act(page.m_hWnd);
    const HWND window = sheet.m_hWnd;
    SendMessageA(window, WM_COMMAND, WPARAM(button), 0);
    Pump();
    EXPECT_FALSE(IsWindow(window));
  }
  static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
  static bool Shown(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != 0; }
  static void Click(HWND page, int id) {
    SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0);
  }
  static int Rows(HWND page) { return int(VfGetValue(page, Page::ID_ROWS, 23)); }
  static int Stored(const char* key) { return IniGetInt("Cells", key, -1); }

  CCellListBar bar_;
  std::filesystem::path ini_;
  HINSTANCE previous_ = 0;
};

TEST_F(PaletteBarPage, WithNothingSavedItShowsTheLiveBarAndCancelKeepsEverything) {
  bar_.SetDepth(3);
  const uint32_t style = bar_.m_cellList->style;
  ASSERT_EQ(style & 0x1207u, 0x1004u) << "several cells, none allowed, left button only";
  Run(
      [](HWND page) {
        EXPECT_EQ(Rows(page), 3);
        EXPECT_TRUE(Checked(page, Page::ID_MULTIPLE));
        EXPECT_TRUE(Checked(page, Page::ID_ALLOW_NONE));
        EXPECT_FALSE(Checked(page, Page::ID_LARGE));
        EXPECT_TRUE(Checked(page, Page::ID_LEFT_ONLY));
        EXPECT_FALSE(Shown(page, Page::ID_RIGHT_NOTE));
        // The radio pair shows and hides the note at once; the rest waits for OK.
        Click(page, Page::ID_RIGHT_TOO);
        EXPECT_TRUE(Shown(page, Page::ID_RIGHT_NOTE));
        Click(page, Page::ID_LARGE);
        VfSetValue(page, Page::ID_ROWS, 6, 23);
      },
      IDCANCEL);
  EXPECT_EQ(bar_.m_depth, 3);
  EXPECT_EQ(bar_.CellWidth(), 16);
  EXPECT_EQ(bar_.m_cellList->style, style);
  for (const char* key : {CELL_BAR_KEY_ROWS, CELL_BAR_KEY_LARGE, CELL_BAR_KEY_STYLE})
    EXPECT_EQ(Stored(key), -1) << key;
}

TEST_F(PaletteBarPage, OkAppliesWhatChangedAndSavesEverySetting) {
  const uint32_t others = bar_.m_cellList->style & ~0x1207u;
  Run(
      [](HWND page) {
        Click(page, Page::ID_MULTIPLE);
        Click(page, Page::ID_ALLOW_NONE);
        Click(page, Page::ID_RIGHT_TOO);
        Click(page, Page::ID_LARGE);
        VfSetValue(page, Page::ID_ROWS, 5, 23);
      },
      IDOK);
  CCellListCtrl& list = *bar_.m_cellList;
  EXPECT_EQ(list.GetMode(), 2);
  EXPECT_FALSE(list.IsNoneAllowed());
  EXPECT_TRUE(list.style & CELL_RIGHTSELECT);
  EXPECT_EQ(bar_.CellWidth(), 32);
  EXPECT_EQ(bar_.CellHeight(), 32);
  EXPECT_EQ(bar_.m_depth, 5);
  EXPECT_EQ(Stored(CELL_BAR_KEY_ROWS), 5);
  EXPECT_EQ(Stored(CELL_BAR_KEY_LARGE), 1);
  EXPECT_EQ(uint32_t(Stored(CELL_BAR_KEY_STYLE)), others | 0x202u);

  // Opened again it shows what was saved; large cells off returns the base size.
  Run(
      [](HWND page) {
        EXPECT_EQ(Rows(page), 5);
        EXPECT_TRUE(Checked(page, Page::ID_LARGE));
        EXPECT_FALSE(Checked(page, Page::ID_MULTIPLE));
        EXPECT_TRUE(Checked(page, Page::ID_RIGHT_TOO));
        EXPECT_TRUE(Shown(page, Page::ID_RIGHT_NOTE));
        Click(page, Page::ID_LARGE);
      },
      IDOK);
  EXPECT_EQ(bar_.CellWidth(), 16);
  EXPECT_EQ(bar_.CellHeight(), 16);
  EXPECT_EQ(Stored(CELL_BAR_KEY_LARGE), 0);
}

// A saved word keeps its other bits; its low three become 4 or 2. OK with no change still
// writes all three values.
TEST_F(PaletteBarPage, ASavedStyleWordKeepsItsOtherBitsAndOkWritesWithoutChanges) {
  struct Case {
    int saved;
    int written;
  };
  const Case cases[] = {
      {0x8003, 0x8002},          // no bit 4: one cell at a time
      {0x8000 | 0x1205, 0x9204},  // bit 4 with the other two bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    IniSetInt("Cells", CELL_BAR_KEY_ROWS, 2);
    IniSetString("Cells", CELL_BAR_KEY_LARGE, nullptr);
    IniSetInt("Cells", CELL_BAR_KEY_STYLE, c.saved);
    Run([](HWND page) { EXPECT_EQ(Rows(page), 2); }, IDOK);
    EXPECT_EQ(Stored(CELL_BAR_KEY_ROWS), 2);
    EXPECT_EQ(Stored(CELL_BAR_KEY_LARGE), 0);
    EXPECT_EQ(Stored(CELL_BAR_KEY_STYLE), c.written);
  }
}

}  // namespace
