// The dialog bases: a placed dialog reopens where it was left and saves once; a help dialog
// finds the control a right click means, shows What's This (or the control's own menu) and
// asks the help engine with its table, whose header pair gives the dialog's topic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/app_handles.h"
#include "foundation/ui/placement.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/screen.h"
#include "platform/help/help.h"
#include "platform/profile/profile.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "tests/platform/help/help_started.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/help_dlg.h"

namespace {

// The tests create dialogs from the script below, send them the messages that a right click, F1 or
// a command would send, and check what came of it. CTestHelpDlg copies the items of a pop-up as it
// opens and then closes it, so a SendMessage that tracks a menu returns by itself. Requests to the
// help engine end up in the fixture's recorder, and saved placements are read back from the
// profile file.
constexpr UINT HELP_DIALOG = 30991, PLAIN_DIALOG = 30992, CONTROL_MENUS = 30995;
constexpr int ID_NAME = 110, ID_TITLE = 111, ID_GROUP = 120, ID_IN_GROUP = 121;

// Dialog 30991: field 110, the label "&Title:" and field 111 after it, a group box with field
// 121 inside, the Help button; its help table starts with the header (0, 7000). Dialog 30992
// has no table.
constexpr char HELP_SCRIPT[] = R"(
dialog 30991 {
  rect 0 0 200 120
  style WS_POPUP | WS_CAPTION
  caption "Help"
  font 8 "DejaVu Sans"
  control 110 "Edit" ""                  rect 50 7 60 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
  control IDC_STATIC "Static" "&Title:"  rect 7 25 40 8 style WS_CHILD | WS_VISIBLE
  control 111 "Edit" ""                  rect 50 23 60 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
  control 120 "Button" "Group"           rect 7 40 120 50 style WS_CHILD | WS_VISIBLE | 7
  control 121 "Edit" ""                  rect 20 60 60 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
  control 9 "Button" "Help"              rect 140 100 50 14 style WS_CHILD | WS_VISIBLE
}
data 4096 30991 { u32 0 7000 110 7001 111 7002 121 7003 0 0 }
data 4097 7001 { "The name." }
data 4097 7002 { "The title." }
data 4097 7003 { "Inside the group." }
dialog 30992 {
  rect 0 0 100 60
  style WS_POPUP | WS_CAPTION
  caption "Plain"
  font 8 "DejaVu Sans"
  control 110 "Edit" "" rect 10 10 60 12 style WS_CHILD | WS_VISIBLE
  control 9 "Button" "Help" rect 10 30 50 14 style WS_CHILD | WS_VISIBLE
}
menu 30995 {
  popup "Zero" {
    item 500 "&Zero"
  }
  popup "One" {
    item 501 "&Copy"
    item 502 "&Paste"
  }
}
)";

// Equality lets whole menus be compared as vectors.
struct MenuItem {
  UINT id;
  std::string text;
  bool operator==(const MenuItem& o) const { return id == o.id && text == o.text; }
};

// Notes what each pop-up it tracks holds and ends the menu at once.
class CTestHelpDlg : public CHelpDlg {
 public:
  using CHelpDlg::CHelpDlg;
  // Called for a control that has a menu of its own; after the 0 returned here the menu is still
  // shown.
  int OnPrepareControlMenu(int, int, int controlId, CMenu*) override {
    prepared.push_back(controlId);
    return 0;
  }
  std::vector<MenuItem> shown;
  std::vector<int> prepared;

 protected:
  // Runs before the pop-up is drawn and keeps only the latest one. A separator has id 0 and no
  // text, so it is noted as {0, ""}.
  void OnInitMenuPopup(HMENU popup, UINT, BOOL) {
    shown.clear();
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      char text[64] = "";
      GetMenuStringA(popup, (UINT)i, text, sizeof text, MF_BYPOSITION);
      shown.push_back({GetMenuItemID(popup, i), text});
    }
  }
  // A menu waiting for input sends WM_ENTERIDLE to its owner. Ending it here lets the tracking
  // loop finish; without this the test would wait for a key or a click.
  LRESULT OnEnterIdle(WPARAM, LPARAM) {
    EndMenu();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestHelpDlg, CHelpDlg)
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_ENTERIDLE, &CTestHelpDlg::OnEnterIdle)
END_MESSAGE_MAP()

class DialogBases : public FieldTest {
 protected:
  DialogBases() : FieldTest(HELP_SCRIPT) {}
  void SetUp() override {
    FieldTest::SetUp();
    // The application's path is heap memory, so the old string is freed and the new one comes from
    // strdup, which keeps it fit for free later.
    std::free(const_cast<char*>(app_->m_pszHelpFilePath));
    app_->m_pszHelpFilePath = strdup("/nowhere/limner.hlp");
    HelpSetRecorder(&help_);
  }
  void TearDown() override {
    // Help is told to quit while the recorder is still set, and the recorder goes before help_ is
    // destroyed.
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    HelpSetRecorder(nullptr);
    FieldTest::TearDown();
  }
  // The centre of a control on the screen.
  static POINT CentreOf(HWND dialog, int id) {
    // Screen coordinates, as WM_CONTEXTMENU carries them.
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::string Started() const { return HelpStartedArgs(help_); }

  HelpRecorder help_;
};

TEST_F(DialogBases, APlacedDialogReopensWhereItWasLeftAndSavesOnce) {
  ASSERT_TRUE(GdiSetScreen(1280, 1024, 32));
  PlacementAddModule(AppGetInstance(), profile_.c_str(), "Options");
  PlacementEnable(AppGetInstance(), 1);
  // Reads the file anew on each call and gives an empty string when there is no entry.
  auto stored = [&] {
    char value[100] = "";
    GetPrivateProfileStringA(PLACEMENT_SECTION, "30992", "", value, sizeof value, profile_.c_str());
    return std::string(value);
  };
  {
    CPlacedDlg dialog(PLAIN_DIALOG, nullptr);
    ASSERT_TRUE(dialog.Create(PLAIN_DIALOG));
    dialog.SetWindowPos(nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.DestroyWindow();
    // The stored place fits a screen scaled to 640 by 480: 400 * 640 / 1280 = 200, and 300 * 480 /
    // 1024 = 140.6, cut to 140.
    EXPECT_EQ(stored(), "200;140;-1;Plain");
    // Made again, the same object restores and a second destroy writes nothing.
    WritePrivateProfileStringA(PLACEMENT_SECTION, "30992", "100;120;-1;Plain", profile_.c_str());
    ASSERT_TRUE(dialog.Create(PLAIN_DIALOG));
    RECT r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r.left, 200);
    // Back to pixels: 120 * 1024 / 480 = 256.
    EXPECT_EQ(r.top, 256);
    // Moved so that a second save would show: it would replace 100;120 with other numbers.
    dialog.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.DestroyWindow();
    EXPECT_EQ(stored(), "100;120;-1;Plain");
  }
  WritePrivateProfileStringA(PLACEMENT_SECTION, "30992", "200;140;-1;Plain", profile_.c_str());
  CPlacedDlg again(PLAIN_DIALOG, nullptr);
  ASSERT_TRUE(again.Create(PLAIN_DIALOG));
  RECT r;
  again.GetWindowRect(&r);
  EXPECT_EQ(r.left, 400);
  // 299 * 480 / 1024 = 140.2 is cut to 140, but 298 gives 139.7 and so 139. Rounding up on the way
  // back keeps a dialog from creeping up each time it is reopened.
  EXPECT_EQ(r.top, 299) << "the first place that saves as 140 again";
  again.DestroyWindow();
  // A default-made keeper does nothing.
  CPlacedDlg keeperless;
  EXPECT_EQ(keeperless.m_placement.enabled, 0);
  // The module and the screen size were set by this test and not by the fixture, so the test puts
  // them back itself.
  PlacementRemoveModule(AppGetInstance(), profile_.c_str(), "Options");
  GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
}

TEST_F(DialogBases, ARightClickMeansTheControlAndEndsWithWhatsThis) {
  CTestHelpDlg dialog(HELP_DIALOG, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(dialog.Create(HELP_DIALOG));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dialog.GetExStyle() & 0x400) << "the caption's help button";
  RECT group, title;
  GetWindowRect(GetDlgItem(dialog, ID_GROUP), &group);
  GetWindowRect(GetDlgItem(dialog, ID_TITLE), &title);
  // Left of the field and level with its middle, which is on the "&Title:" label.
  const POINT label = {title.left - 20, (title.top + title.bottom) / 2};
  // Just right of the group box near its top, where the script places no control.
  const POINT background = {group.right + 5, group.top + 2};
  struct Case {
    const char* what;
    HWND clicked;
    POINT at;
    int hitId;   // 0: the dialog's own default processing, no menu
  };
  // The keyboard case passes (-1, -1) in place of a point. The centre of the 200 by 120 dialog is
  // near (100, 60), inside the group box but right of field 121, which ends at 80, so the group
  // box is hit.
  const Case cases[] = {
      {"a label stands for the next control", dialog, label, ID_TITLE},
      {"inside a group box, the control under the point", dialog, CentreOf(dialog, ID_IN_GROUP),
       ID_IN_GROUP},
      {"the group box itself", dialog, {group.left + 3, group.bottom - 3}, ID_GROUP},
      {"a control clicked", GetDlgItem(dialog, ID_NAME), CentreOf(dialog, ID_NAME), ID_NAME},
      {"the keyboard: the clicked window's centre", dialog, {-1, -1}, ID_GROUP},
      {"the background", dialog, background, 0},
  };
  for (const Case& c : cases) {
    dialog.shown.clear();
    // Cleared for each case, so that a hit left from the case before can't pass for a new one.
    dialog.m_hitWnd = 0;
    dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)c.clicked, MAKELPARAM(c.at.x, c.at.y));
    if (c.hitId == 0) {
      // On the background the dialog itself is noted as hit, and no pop-up opens.
      EXPECT_EQ(dialog.m_hitWnd, dialog.m_hWnd) << c.what;
      EXPECT_TRUE(dialog.shown.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(dialog.m_hitId, c.hitId) << c.what;
    EXPECT_EQ(dialog.m_hitWnd, GetDlgItem(dialog, c.hitId)) << c.what;
    EXPECT_EQ(dialog.shown, (std::vector<MenuItem>{{ID_WHATS_THIS, "&What's This?"}})) << c.what;
  }
  dialog.DestroyWindow();
}

TEST_F(DialogBases, AControlsOwnMenuGetsWhatsThisAppended) {
  // Pairs of control id and sub-menu position, ended by a pair of zeros. Position 1 is the second
  // pop-up of menu 30995, "One".
  const uint32_t table[] = {ID_TITLE, 1, 0, 0};
  CTestHelpDlg dialog(HELP_DIALOG, CONTROL_MENUS, table, 0, nullptr);
  ASSERT_TRUE(dialog.Create(HELP_DIALOG));
  dialog.ShowWindow(SW_SHOW);
  const POINT title = CentreOf(dialog, ID_TITLE);
  dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)GetDlgItem(dialog, ID_TITLE), MAKELPARAM(title.x, title.y));
  // The control's own items come first, then a separator, then What's This.
  const std::vector<MenuItem> own = {{501, "&Copy"}, {502, "&Paste"}, {0, ""},
                                     {ID_WHATS_THIS, "&What's This?"}};
  EXPECT_EQ(dialog.shown, own);
  EXPECT_EQ(dialog.prepared, std::vector<int>{ID_TITLE});
  // A control the table leaves out gets the plain pop-up, unless a sub-menu is forced.
  const POINT name = CentreOf(dialog, ID_NAME);
  dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)GetDlgItem(dialog, ID_NAME), MAKELPARAM(name.x, name.y));
  EXPECT_EQ(dialog.shown, (std::vector<MenuItem>{{ID_WHATS_THIS, "&What's This?"}}));
  // Forces the pop-up at position 1 for the next right click only, though the table has no entry
  // for the name field.
  dialog.m_forcedSubMenu = 1;
  dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)GetDlgItem(dialog, ID_NAME), MAKELPARAM(name.x, name.y));
  // The same four items as the first time: What's This doesn't pile up when the pop-up is used
  // again.
  EXPECT_EQ(dialog.shown, own);
  EXPECT_EQ(dialog.m_forcedSubMenu, 0) << "cleared after the pop-up";
  dialog.DestroyWindow();
}

// The constructor gets no menu table here; the help pairs come from the data entry of the script
// with the dialog's number. After the header, 111 leads to 7002, "The title.", and 110 to 7001,
// "The name.".
TEST_F(DialogBases, HelpGoesToTheEngineByTheTableAfterItsHeader) {
  CTestHelpDlg dialog(HELP_DIALOG, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(dialog.Create(HELP_DIALOG));
  dialog.ShowWindow(SW_SHOW);
  // F1 on a control: its text, found in the pairs after the header.
  HWND title = GetDlgItem(dialog, ID_TITLE);
  HELPINFO info = {sizeof info, HELPINFO_WINDOW, ID_TITLE, title, 0, {0, 0}};
  // 1 means the request was handled; a dialog without a table answers 0.
  EXPECT_EQ(dialog.SendMessage(WM_HELP, 0, (LPARAM)&info), 1);
  // What's This names the control of the last right click.
  const POINT name = CentreOf(dialog, ID_NAME);
  dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)GetDlgItem(dialog, ID_NAME), MAKELPARAM(name.x, name.y));
  // The command carries no control, so the right click has to come first: it sets the control
  // whose text is shown.
  dialog.SendMessage(WM_COMMAND, ID_WHATS_THIS, 0);
  EXPECT_EQ(help_.popups, (std::vector<std::string>{"The title.", "The name."}));
  // The help command and the Help button open the header's topic.
  dialog.SendMessage(WM_COMMAND, ID_HELP, 0);
  dialog.SendMessage(WM_COMMAND, ID_HELP_BUTTON, 0);
  ASSERT_EQ(help_.starts.size(), 2u);
  // The topic is the header's 7000, not the number of the dialog.
  EXPECT_NE(Started().find("7000.html"), std::string::npos) << Started();
  EXPECT_EQ(Started().find("30991.html"), std::string::npos) << Started();
  dialog.DestroyWindow();
}

TEST_F(DialogBases, WithoutATableNoHelpIsAskedFor) {
  CTestHelpDlg dialog(PLAIN_DIALOG, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(dialog.Create(PLAIN_DIALOG));
  dialog.ShowWindow(SW_SHOW);
  EXPECT_EQ(HelpLoadTable(PLAIN_DIALOG), nullptr);
  HWND name = GetDlgItem(dialog, ID_NAME);
  HELPINFO info = {sizeof info, HELPINFO_WINDOW, ID_NAME, name, 0, {0, 0}};
  EXPECT_EQ(dialog.SendMessage(WM_HELP, 0, (LPARAM)&info), 0);
  const POINT at = CentreOf(dialog, ID_NAME);
  dialog.SendMessage(WM_CONTEXTMENU, (WPARAM)name, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(dialog.shown, (std::vector<MenuItem>{{ID_WHATS_THIS, "&What's This?"}}))
      << "the pop-up still shows";
  // The right click above has set a control, yet with no table neither this command nor the two
  // after it reach the engine.
  dialog.SendMessage(WM_COMMAND, ID_WHATS_THIS, 0);
  dialog.SendMessage(WM_COMMAND, ID_HELP, 0);
  dialog.SendMessage(WM_COMMAND, ID_HELP_BUTTON, 0);
  EXPECT_TRUE(help_.popups.empty());
  EXPECT_TRUE(help_.starts.empty());
  dialog.DestroyWindow();
}

}  // namespace
