// The Customize dialog's toolbars page in a property sheet beside the main frame: the groups of
// the command tree fill the preview with the buttons of their T entries, the description
// follows the chosen command, buttons dragged from the preview land on a toolbar (or in a new
// floating one, or nowhere over the sheet), and customising is on exactly while the page shows.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "foundation/app_folders.h"
#include "foundation/res_module.h"
#include "framework/wnd/property_sheet.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/customize_toolbars_page.h"
#include "ui/frame/toolbars/script_button.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/user_commands.h"

namespace {

using Page = CCustomizeToolbarsPage;

const std::string RES = std::string(LIMNER_TEST_DATA) + "/../../res/";

// Entries without a tab are T, M and A; "Beta" is a menus-only entry, 41099 has no button
// kind, "View" is no toolbar group, and every command of "Tools" is refused. Dialog 30996 is
// a second page of the sheet.
std::string Script() {
  return "include \"" + RES + "styles.lrc\"\ninclude \"" + RES + "customize_pages.lrc\"\n" +
         R"(dialog 30996 {
  rect 0 0 100 50
  style WS_CHILD | DS_CONTROL | DS_SETFONT
  caption "Other"
  font 8 "DejaVu Sans"
  control IDC_STATIC "Static" "Another page" rect 7 7 80 8 style WS_CHILD | WS_VISIBLE | SS_LEFT
}
strings {
  41050 "Names"
  41051 "Shortcuts"
}
menu 10997 {
  popup "&Edit" {
    item 41001 "&Alpha\tT"
    item 41002 "Beta\tM"
    separator
    item 41003 "Gamma"
    item 41099 "No kind"
  }
  popup "&View\tM" {
    item 41004 "Delta"
  }
  popup "Tools" {
    item 41010 "Toggle\tM"
  }
  popup "Nested" {
    popup "Inner" {
      item 41011 "Tool"
    }
  }
}
)";
}

// The user commands of a script folder: two scripts.
class FolderScripts : public CCommandProvider {
  DECLARE_DYNCREATE(FolderScripts)
 public:
  const char* GetName() override { return "Scripts"; }
  HANDLE FindFirst() override { return HANDLE(1); }
  const char* FindNext(HANDLE& handle) override {
    static const char* const items[] = {"Blur", "Sharpen"};
    const size_t at = size_t(handle) - 1;
    handle = at + 1 < std::size(items) ? HANDLE(at + 2) : HANDLE(0);
    return items[at];
  }
};
IMPLEMENT_DYNCREATE(FolderScripts, CCommandProvider)

class ToolbarsPage : public ToolbarTest {
 protected:
  ToolbarsPage() : ToolbarTest(Script()) {}
  void SetUp() override {
    ToolbarTest::SetUp();
    HeadlessClockStart(100000);
    previousModule_ = g_resModule;
    g_resModule = module_.handle();
    previousMenu_ = g_uiEnv.templateId;
    g_uiEnv.templateId = 10997;
  }
  void TearDown() override {
    if (sheet_.m_hWnd) sheet_.DestroyWindow();
    Pump();
    g_uiEnv.templateId = previousMenu_;
    g_resModule = previousModule_;
    HeadlessClockStop();
    ToolbarTest::TearDown();
  }
  // The sheet with the page and a second one, away from the frame's top toolbar.
  void Open() {
    sheet_.AddPage(&page_);
    sheet_.AddPage(&other_);
    ASSERT_TRUE(sheet_.Create(frame_));
    RECT r;
    GetWindowRect(sheet_.m_hWnd, &r);
    SetWindowPos(sheet_.m_hWnd, 0, 20, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    ASSERT_TRUE(IsWindow(page_.m_hWnd));
  }
  HTREEITEM Find(const char* text) {
    HTREEITEM item = page_.m_tree.FindItemByText(text, nullptr);
    EXPECT_NE(item, nullptr) << text;
    return item;
  }
  void Choose(const char* text) {
    page_.m_tree.SelectItem(Find(text));
    Pump();
  }
  std::vector<UINT> Commands(CAppToolbar* bar) {
    std::vector<UINT> ids;
    CBarItemArray* set = bar->GetCurrentSet();
    for (INT_PTR i = 0; set && i < set->GetSize(); ++i) ids.push_back(set->GetAt(i)->GetCommandId());
    return ids;
  }
  CString Description() {
    char text[200] = "";
    GetDlgItemTextA(page_.m_hWnd, Page::ID_DESCRIPTION, text, sizeof text);
    return text;
  }
  bool Shown(HWND window) { return IsWindowVisible(window) != 0; }
  POINT PreviewButton(int i) {
    POINT p = Centre(Item(&page_.m_preview, i));
    page_.m_preview.ClientToScreen(&p);
    return p;
  }
  // A press at `from`, a move to `to` and the release, all screen points.
  void Drag(POINT from, POINT to) {
    HeadlessClockAdvance(1000);
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    HeadlessMouseMove(to.x, to.y);
    HeadlessButton(BB_LEFT, false);
    Pump();
    EXPECT_EQ(GetCapture(), HWND(0));
  }

  CPropertySheet sheet_{"Customize", nullptr};
  Page page_;
  CPropertyPage other_{30996};
  HINSTANCE previousModule_ = 0;
  int previousMenu_ = 0;
};

TEST_F(ToolbarsPage, AGroupFillsThePreviewWithTheButtonsOfItsToolbarEntries) {
  Open();
  // The tree holds the T entries; an empty group stays, a group without T does not.
  EXPECT_EQ(page_.m_tree.FindItemByText("Beta", nullptr), nullptr);
  EXPECT_EQ(page_.m_tree.FindItemByText("View", nullptr), nullptr);
  Choose("Edit");
  EXPECT_EQ(Commands(&page_.m_preview), (std::vector<UINT>{CMD_A, 0, CMD_C}));
  EXPECT_TRUE(Shown(page_.m_preview.m_hWnd));
  EXPECT_FALSE(Shown(GetDlgItem(page_.m_hWnd, Page::ID_NO_BUTTONS)));
  // Every button usable, whatever the frame's handlers say.
  EXPECT_TRUE(Item(&page_.m_preview, 0)->IsEnabled());
  EXPECT_TRUE(Item(&page_.m_preview, 2)->IsEnabled());

  // Another command of the same group keeps the buttons and moves the selection.
  CBarItem* first = Item(&page_.m_preview, 0);
  Choose("Gamma");
  EXPECT_EQ(Item(&page_.m_preview, 0), first);
  EXPECT_EQ(g_customizeItem, Item(&page_.m_preview, 2));

  // A group whose entries are refused shows the note in the preview's place; a nested
  // pop-up is found by its name.
  Choose("Tools");
  EXPECT_EQ(Commands(&page_.m_preview), std::vector<UINT>{});
  EXPECT_EQ(g_customizeItem, nullptr) << "the selected button went with the others";
  EXPECT_TRUE(Shown(GetDlgItem(page_.m_hWnd, Page::ID_NO_BUTTONS)));
  EXPECT_FALSE(Shown(page_.m_preview.m_hWnd));
  Choose("Inner");
  EXPECT_EQ(Commands(&page_.m_preview), std::vector<UINT>{CMD_TOOL});
  EXPECT_FALSE(Shown(GetDlgItem(page_.m_hWnd, Page::ID_NO_BUTTONS)));
}

TEST_F(ToolbarsPage, TheDescriptionFollowsTheChosenCommand) {
  Open();
  Choose("Alpha");
  EXPECT_STREQ(Description(), "Prompt A");
  Choose("Inner");
  EXPECT_STREQ(Description(), "");
  Choose("Tool");
  EXPECT_STREQ(Description(), "");  // a string without a prompt
  Choose("Alpha");
  EXPECT_STREQ(Description(), "Prompt A");
}

TEST_F(ToolbarsPage, CustomisingIsOnWhileThePageShows) {
  // A modal sheet disables its frame; the page lets the frame take the mouse.
  EnableWindow(frame_->m_hWnd, FALSE);
  EXPECT_EQ(g_barCustomizeMode, 0);
  Open();
  EXPECT_EQ(g_barCustomizeMode, 1);
  EXPECT_TRUE(IsWindowEnabled(frame_->m_hWnd));
  Choose("Alpha");
  EXPECT_NE(g_customizeItem, nullptr);

  sheet_.SetActivePage(1);
  Pump();
  EXPECT_EQ(g_barCustomizeMode, 0);
  EXPECT_EQ(g_customizeItem, nullptr);
  EXPECT_FALSE(IsWindowEnabled(frame_->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(sheet_.m_hWnd));

  sheet_.SetActivePage(0);
  Pump();
  EXPECT_EQ(g_barCustomizeMode, 1);
  EXPECT_TRUE(IsWindowEnabled(frame_->m_hWnd));
  sheet_.DestroyWindow();
  EXPECT_EQ(g_barCustomizeMode, 0);
}

TEST_F(ToolbarsPage, ASheetOpeningOnThePageLeavesTheFrameEnabled) {
  // The modal run disables the frame after the sheet has shown its first page.
  sheet_.AddPage(&page_);
  sheet_.AddPage(&other_);
  ASSERT_TRUE(sheet_.Create(frame_));
  EXPECT_EQ(g_barCustomizeMode, 1);
  EnableWindow(frame_->m_hWnd, FALSE);
  Pump();
  EXPECT_EQ(g_barCustomizeMode, 1);
  EXPECT_TRUE(IsWindowEnabled(frame_->m_hWnd));
}

TEST_F(ToolbarsPage, APreviewButtonIsDroppedOnAToolbarInANewOneOrNowhere) {
  CAppToolbar* bar = MakeBar({int(CMD_B)});
  ASSERT_NE(bar, nullptr);
  Open();
  Choose("Edit");
  const size_t bars = FrameToolbars(frame_).size();
  RECT sheet;
  GetWindowRect(sheet_.m_hWnd, &sheet);

  // Onto the sheet: nothing happens.
  POINT tree = {0, 0};
  ClientToScreen(page_.m_tree.m_hWnd, &tree);
  EXPECT_STREQ(Description(), "");
  Drag(PreviewButton(0), {tree.x + 10, tree.y + 10});
  EXPECT_STREQ(Description(), "Prompt A") << "the dragged button's description";
  EXPECT_EQ(Commands(bar), std::vector<UINT>{CMD_B});
  EXPECT_EQ(FrameToolbars(frame_).size(), bars);

  // Onto the right half of the toolbar's button: the copy goes after it.
  RECT b;
  Item(bar, 0)->GetRect(&b, SIDE_OWN);
  POINT onBar = {b.right - 3, (b.top + b.bottom) / 2};
  bar->ClientToScreen(&onBar);
  Drag(PreviewButton(0), onBar);
  EXPECT_EQ(Commands(bar), (std::vector<UINT>{CMD_B, CMD_A}));
  EXPECT_EQ(Commands(&page_.m_preview), (std::vector<UINT>{CMD_A, 0, CMD_C}));

  // Onto empty space: a new floating toolbar with that one button.
  RECT client;
  frame_->GetClientRect(&client);
  POINT empty = {client.right - 60, client.bottom / 2};
  frame_->ClientToScreen(&empty);
  ASSERT_FALSE(PtInRect(&sheet, empty));
  ASSERT_EQ(BarFromPoint(empty), nullptr);
  Drag(PreviewButton(2), empty);
  const std::vector<CAppToolbar*> after = FrameToolbars(frame_);
  ASSERT_EQ(after.size(), bars + 1);
  CAppToolbar* made = after.back();
  EXPECT_EQ(Commands(made), std::vector<UINT>{CMD_C});
  EXPECT_TRUE(made->IsFloating());
}

TEST_F(ToolbarsPage, AScriptOffersItsScriptButtonsAndOneGoesOntoAToolbar) {
  UserCommandTable scripts;
  scripts.firstId = 34100;
  scripts.lastId = 34300;
  scripts.AddProvider(RUNTIME_CLASS(FolderScripts));
  CAppToolbar* bar = MakeBar({int(CMD_B)});
  ASSERT_NE(bar, nullptr);
  Open();
  Choose("Blur");
  EXPECT_TRUE(Shown(page_.m_preview.m_hWnd));
  EXPECT_FALSE(Shown(GetDlgItem(page_.m_hWnd, Page::ID_NO_BUTTONS)));
  CBarItemArray* set = page_.m_preview.GetCurrentSet();
  ASSERT_EQ(set->GetSize(), 42);
  const UINT id = scripts.FindCommandId("Scripts", "Blur");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(scripts.RefCount(id), 41) << "the forty and the last share the script's command";
  for (int i = 0; i < 42; ++i) {
    if (i == 40) {
      EXPECT_TRUE(set->GetAt(i)->IsSeparator());
      continue;
    }
    auto* button = dynamic_cast<CScriptButtonItem*>(set->GetAt(i));
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->scriptTitle, "Blur");
    EXPECT_EQ(button->GetCommandId(), id);
    EXPECT_EQ(button->glyphRow, i == 41 ? 1022u : 1022u + UINT(i / 10)) << i;
    EXPECT_EQ(button->glyphColumn, i == 41 ? 0u : UINT(i % 10)) << i;
    EXPECT_EQ(button->Pressed(), i == 41) << i;
  }

  // Dragged onto the toolbar, the copy runs the same script with the glyph chosen.
  RECT b;
  Item(bar, 0)->GetRect(&b, SIDE_OWN);
  POINT onBar = {b.right - 3, (b.top + b.bottom) / 2};
  bar->ClientToScreen(&onBar);
  Drag(PreviewButton(13), onBar);
  ASSERT_EQ(bar->GetCurrentSet()->GetSize(), 2);
  auto* copy = dynamic_cast<CScriptButtonItem*>(Item(bar, 1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCommandId(), id);
  EXPECT_EQ(copy->glyphRow, 1023u);
  EXPECT_EQ(copy->glyphColumn, 3u);
  CString tip;
  copy->GetTooltipText(tip);
  EXPECT_EQ(tip, "Blur");

  // The group itself offers none, and the preview's buttons give their references back.
  Choose("Scripts");
  EXPECT_EQ(page_.m_preview.GetCurrentSet()->GetSize(), 0);
  EXPECT_TRUE(Shown(GetDlgItem(page_.m_hWnd, Page::ID_NO_BUTTONS)));
  EXPECT_EQ(scripts.RefCount(id), 1);
}

// Starts with its second caption while customising.
class CaptionManager : public CUIManager {
 public:
  int GetModeCaptionId() override { return 41051; }
};

TEST_F(ToolbarsPage, TheCaptionsAreTheManagersGroupsAndWithoutThemTheTreeTakesTheirPlace) {
  const auto ready = g_uiEnv.ready;
  g_uiEnv.ready = 1;
  CaptionManager manager;
  manager.UiSetGroupIds(41050, 41051);
  UiSetManager(&manager);
  page_.m_caption = "Captions:";
  Open();
  const HWND combo = GetDlgItem(page_.m_hWnd, Page::ID_CAPTIONS);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  char text[64] = "";
  SendMessageA(combo, CB_GETLBTEXT, 0, LPARAM(text));
  EXPECT_STREQ(text, "Names");
  EXPECT_EQ(manager.customiseCaptionId, 41051);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  GetDlgItemTextA(page_.m_hWnd, Page::ID_CAPTIONS_LABEL, text, sizeof text);
  EXPECT_STREQ(text, "Captions:");
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(page_.m_hWnd, WM_COMMAND, MAKEWPARAM(Page::ID_CAPTIONS, CBN_SELCHANGE), LPARAM(combo));
  EXPECT_EQ(manager.customiseCaptionId, 41050);
  sheet_.DestroyWindow();
  UiSetManager(nullptr);
  g_uiEnv.ready = ready;

  // Without groups the combo and its label go and the tree reaches the combo's bottom.
  Page plain;
  CPropertySheet sheet("Customize", nullptr);
  sheet.AddPage(&plain);
  ASSERT_TRUE(sheet.Create(frame_));
  Pump();
  const HWND alone = GetDlgItem(plain.m_hWnd, Page::ID_CAPTIONS);
  EXPECT_FALSE(Shown(alone));
  EXPECT_FALSE(Shown(GetDlgItem(plain.m_hWnd, Page::ID_CAPTIONS_LABEL)));
  RECT tree, bottom;
  GetWindowRect(plain.m_tree.m_hWnd, &tree);
  GetWindowRect(alone, &bottom);
  EXPECT_EQ(tree.bottom, bottom.bottom);
  sheet.DestroyWindow();
}

TEST_F(ToolbarsPage, Looks) {
  Open();
  Choose("Alpha");
  EXPECT_EQ(CompareWindowGolden(sheet_.m_hWnd, "ui/frame", "customize_toolbars_page"), "");
}

}  // namespace
