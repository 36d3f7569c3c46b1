// The fill dialogs in the running application: a photo open, two pictures of the fill folder
// in the pattern file list, the current fill tiling the first, and the notices of a change of
// the current fill counted.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "foundation/res_string.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/platform/user/golden.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fountain_dialog.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_sources.h"
#include "ui/shell/image_app.h"

inline int g_notices = 0;

inline bool Convert(const std::string& args, const std::string& path) {
  const std::string command = "convert " + args + " PNG24:'" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// A click of the check box or radio button `id`, its state changing as a user's click does.
inline void Press(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The width and height of the image a record's block holds; 0 x 0 without one.
inline std::pair<int, int> BlockSize(uint32_t block) {
  ImageRef* image = PatternImageOf(block);
  ImgHandle* best = image ? ImageRefBestHandle(image) : nullptr;
  return best ? std::pair{int(best->image->width), int(best->image->height)} : std::pair{0, 0};
}

// The fountain fill dialog of the window; null for another window.
inline CFountainDlg* FountainDialogOf(HWND dialog) {
  return dynamic_cast<CFountainDlg*>(CWnd::FromHandlePermanent(dialog));
}

// The fountain type chosen in its drop-down as a user's choice is told.
inline void ChooseType(HWND dialog, int type) {
  const HWND combo = GetDlgItem(dialog, FFD_TYPE);
  SendMessageA(combo, CB_SETCURSEL, WPARAM(type - 1), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FFD_TYPE, CBN_SELCHANGE), LPARAM(combo));
}

// The dialog drawn whole with the focus on OK against its golden in tools/settings; then
// cancelled.
inline void ExpectLooksLikeGolden(HWND dialog, const char* golden) {
  SetFocus(GetDlgItem(dialog, IDOK));
  EffectDialogTest::Serve();
  RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EffectDialogTest::Serve();
  EXPECT_EQ(CompareWindowGolden(dialog, "tools/settings", golden), "");
  ClickItem(dialog, IDCANCEL);
}

class FillDialogs : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    ASSERT_NE(OpenPhoto(64, 48), nullptr);
    fills_ = FillFolder();
    std::filesystem::create_directories(fills_);
    ASSERT_TRUE(Convert("-size 20x30 gradient:red-blue", fills_ + "first.png"));
    ASSERT_TRUE(Convert("-size 16x12 xc:yellow -fill green -draw 'rectangle 0,0 7,5'",
                        fills_ + "second.png"));
    ASSERT_EQ(PatternFileAdd((fills_ + "first.png").c_str()), 0);
    ASSERT_EQ(PatternFileAdd((fills_ + "second.png").c_str()), 1);
    // The fill tiles the first entry, and every notice of a change is counted.
    char path[MAX_PATH];
    std::strcpy(path, (fills_ + "first.png").c_str());
    ASSERT_EQ(ImportCurrentFillPattern(path, 0), 1);
    ASSERT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_PATTERN);
    static FillNotifyHooks hooks;
    hooks = {};
    hooks.appContext = [] { return g_app->m_fillContext; };
    hooks.invalidateStatus = [](int) { ++g_notices; };
    FillSetNotifyHooks(&hooks);
    g_notices = 0;
  }
  void TearDown() override {
    AppInstallFillHooks(true);
    EffectDialogTest::TearDown();
    unsetenv("XDG_DATA_HOME");
  }

  // Editing the current fill opens no dialog, tells the message and notifies nobody.
  void ExpectEditToldAndNotOpened(UINT message) {
    bool opened = false;
    WhenTheDialogRuns([&](HWND dialog) {
      opened = true;
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(EditCurrentFill(), 0);
    EXPECT_FALSE(opened);
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_NE(g_boxes.back().find(ResLoadString(message)), std::string::npos);
    EXPECT_EQ(g_notices, 0);
  }

  std::string fills_;
};

