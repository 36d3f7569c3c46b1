// The roll-up panels: the panel base's title from its template, its tool tips and the command
// ids it lets through; the manager's definitions, its by-id services while a panel is closed
// and open, and where a panel comes back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/app_handles.h"
#include "foundation/ui/placement.h"
#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "tests/framework/framework_fixture.h"
#include "ui/frame/rollups/app_rollup_manager.h"

namespace {

// 30980 has no caption; 30981 has a menu and a class given by name before its caption; 30982
// is a page with one button; 12015 stands in for the tool settings page.
constexpr char ROLLUP_SCRIPT[] = R"(
strings {
  21941 "Roll-Up"
}
dialog 21710 { rect 0 0 100 40 style 0x80C80000 caption "" font 8 "DejaVu Sans" }
dialog 30980 { rect 0 0 80 40 style 0x40000000 caption "" font 8 "DejaVu Sans" }
dialog 30981 {
  rect 0 0 80 40 style 0x40000000 menu "SOMEMENU" class "SomeClass" caption "Found"
  font 8 "DejaVu Sans"
}
dialog 30982 {
  rect 0 0 80 40 style 0x40000000 caption "Page" font 8 "DejaVu Sans"
  control 100 "Button" "Go" rect 4 4 40 14 style 0x50000000
}
dialog 12015 {
  rect 0 0 90 50 style 0x40000000 caption "Tool Settings" font 8 "DejaVu Sans"
  control 100 "Button" "Go" rect 4 4 40 14 style 0x50000000
}
)";

// Notes the command ids offered to it and handles none.
class RecordingFrame : public CFrameWnd {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwCmdHandlerInfo* info) override {
    if (code == CN_COMMAND) commands.push_back(id);
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
  }
  std::vector<UINT> commands;
};

// The messages a page's procedure was given.
std::vector<UINT> g_pageMessages;
INT_PTR RecordingPage(HWND, UINT message, WPARAM, LPARAM) {
  if (message >= 1200 && message < 1300) g_pageMessages.push_back(message);
  return ROLLUP_NOT_CONSUMED;
}

class Rollups : public FrameworkTest {
 protected:
  Rollups() : FrameworkTest(ROLLUP_SCRIPT) {}
  void SetUp() override {
    FrameworkTest::SetUp();
    frame_ = new RecordingFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               {100, 100, 700, 500}));
    app_->m_pMainWnd = frame_;
    g_pageMessages.clear();
  }
  void TearDown() override {
    manager_.reset();
    frame_->DestroyWindow();
    app_->m_pMainWnd = nullptr;
    FrameworkTest::TearDown();
  }
  // The program's manager, the tool settings page running RecordingPage.
  CAppRollupManager& Manager() {
    manager_ = std::make_unique<CAppRollupManager>(frame_->m_hWnd);
    manager_->DefinePanels();
    const RollupPanelProc procs[] = {{PANEL_TOOL_SETTINGS, RecordingPage}};
    manager_->SetPanelProcedures(procs, 1);
    return *manager_;
  }
  HWND Window() {
    CTreeRollupPanel* page = manager_->FindRollUp(PANEL_TOOL_SETTINGS);
    return page ? page->m_window->m_hWnd : 0;
  }
  RECT WindowRect() {
    RECT r = {};
    GetWindowRect(Window(), &r);
    return r;
  }

  RecordingFrame* frame_ = nullptr;
  std::unique_ptr<CAppRollupManager> manager_;
};

TEST_F(Rollups, TheTitleIsTheTemplatesCaptionOrTheUntitledString) {
  struct Case { UINT templateId; const char* title; } cases[] = {
      {30980, "Roll-Up"}, {30981, "Found"}, {30982, "Page"}};
  for (const Case& c : cases) {
    CRollupPanel panel;
    panel.m_nIDTemplate = c.templateId;
    panel.LoadTitleFromTemplate();
    EXPECT_STREQ(panel.m_caption, c.title) << c.templateId;
  }
}

TEST_F(Rollups, OnlyCommandsFrom0x8000To0xEFFFReachTheFrame) {
  CRollupPanel panel;
  ASSERT_TRUE(panel.Create(30982, frame_, 0));
  EXPECT_EQ(panel.m_nIDHelp, 30982u) << "the help id is the template's";
  for (UINT id : {0x7FFFu, 0x8000u, 0x9123u, 0xEFFFu, 0xF000u, 0xE100u, 100u})
    panel.SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{0x8000, 0x9123, 0xEFFF, 0xE100}));
}

TEST_F(Rollups, TipsNeedTheTipWindowAndMouseMovesAreRelayedToIt) {
  CRollupPanel unmade;
  CWnd control;
  EXPECT_FALSE(unmade.AddTip(&control, 21941)) << "no tool-tip window before the dialog";

  CRollupPanel panel;
  ASSERT_TRUE(panel.Create(30982, frame_, 0));
  ASSERT_NE(panel.m_toolTip->m_hWnd, 0u);
  EXPECT_FALSE(panel.AddTip(nullptr, 21941));
  panel.ShowWindow(SW_SHOW);
  CWnd* button = panel.GetDlgItem(100);
  ASSERT_TRUE(panel.AddTip(button, 21941));
  EXPECT_EQ(panel.m_tipTexts.GetSize(), 1);

  // The relayed messages, as the tool tip gets them.
  static std::vector<std::pair<UINT, HWND>> relayed;
  static WNDPROC original = nullptr;
  relayed.clear();
  original = (WNDPROC)SetWindowLongPtrA(panel.m_toolTip->m_hWnd, GWLP_WNDPROC,
                                        (LONG_PTR)+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                          if (m == TTM_RELAYEVENT) {
                                            const MSG* msg = reinterpret_cast<const MSG*>(l);
                                            relayed.push_back({msg->message, msg->hwnd});
                                          }
                                          return CallWindowProcA(original, h, m, w, l);
                                        });
  RECT r;
  GetWindowRect(button->m_hWnd, &r);
  MSG move = {};
  move.hwnd = button->m_hWnd;
  move.message = WM_MOUSEMOVE;
  move.pt = {r.left + 3, r.top + 3};
  move.lParam = MAKELONG(3, 3);
  panel.PreTranslateMessage(&move);
  MSG key = move;
  key.message = WM_KEYDOWN;
  panel.PreTranslateMessage(&key);
  EXPECT_EQ(relayed, (std::vector<std::pair<UINT, HWND>>{{WM_MOUSEMOVE, button->m_hWnd}}));
  SetWindowLongPtrA(panel.m_toolTip->m_hWnd, GWLP_WNDPROC, (LONG_PTR)original);
}

TEST_F(Rollups, TheSixDefinitionsComeInOrderAndAClosedPanelIsToldNothing) {
  const int order[] = {12007, 12005, 12015, 12024, 12025, 12029};
  for (int i = 0; i < ROLLUP_PANEL_DEFS; ++i) EXPECT_EQ(g_rollupPanelDefs[i].panelId, order[i]);
  CAppRollupManager& m = Manager();
  EXPECT_EQ(g_rollupPanels, static_cast<CRollupHost*>(&m));
  EXPECT_TRUE(m.m_left.empty());
  ASSERT_EQ(m.m_right.size(), 5u) << "objects and channels share window 12250";
  EXPECT_EQ(m.FindWindowById(12250)->m_pages.size(), 2u);

  EXPECT_EQ(m.FindRollUp(12044), nullptr);
  EXPECT_EQ(m.OpenRollUp(12044, 1, 0, 0, 0, 0, 1), nullptr);
  CTreeRollupPanel* page = m.FindRollUp(PANEL_TOOL_SETTINGS);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->m_hWnd, 0u) << "nothing is made before it opens";
  EXPECT_EQ(RollupGetWindow(&m, PANEL_TOOL_SETTINGS), 0u);
  EXPECT_EQ(RollupIsShown(&m, PANEL_TOOL_SETTINGS), 0);
  EXPECT_FALSE(RollupPostMessage(&m, PANEL_TOOL_SETTINGS, PANEL_MASK_CHANGED, 0, 0));
  EXPECT_EQ(RollupSetPlacement(&m, PANEL_TOOL_SETTINGS, 0, 0, 100, 100), 0);

  ASSERT_TRUE(m.OpenPanel(PANEL_TOOL_SETTINGS));
  EXPECT_EQ(RollupIsShown(&m, PANEL_TOOL_SETTINGS), 1);
  EXPECT_EQ(RollupGetWindow(&m, PANEL_TOOL_SETTINGS), page->m_hWnd);
  EXPECT_EQ(m.RollUpFindByWindow(page->m_hWnd), page);
  EXPECT_EQ(m.RollUpFindByWindow(Window()), page->m_window);
  EXPECT_TRUE(RollupPostMessage(&m, PANEL_TOOL_SETTINGS, PANEL_MASK_CHANGED, 0, 0));
  Pump();
  EXPECT_EQ(g_pageMessages, (std::vector<UINT>{PANEL_MASK_CHANGED}));
  char title[32] = "";
  GetWindowTextA(Window(), title, sizeof title);
  EXPECT_STREQ(title, "Tool Settings");
}

TEST_F(Rollups, SetPlacementSizesThePanelAndAReopenedPanelComesBackAtItsPlace) {
  PlacementAddModule(AppGetInstance(), profile_.c_str(), "Options");
  PlacementEnable(AppGetInstance(), 1);
  CAppRollupManager& m = Manager();
  m.OpenPanel(PANEL_TOOL_SETTINGS);
  // First opened at the main frame's right edge.
  RECT frame;
  GetWindowRect(frame_->m_hWnd, &frame);
  EXPECT_EQ(WindowRect().right, frame.right);
  EXPECT_EQ(WindowRect().top, frame.top);

  ASSERT_EQ(RollupSetPlacement(&m, PANEL_TOOL_SETTINGS, 0, 0, 150, 90), 1);
  RECT client;
  GetClientRect(Window(), &client);
  EXPECT_EQ(client.right, 150);
  EXPECT_EQ(client.bottom, 90);
  RECT kept;
  ASSERT_TRUE(m.GetPageRect(PANEL_TOOL_SETTINGS, &kept));
  EXPECT_EQ(kept.right - kept.left, 150);

  SetWindowPos(Window(), 0, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Window(), 0u);
  EXPECT_EQ(RollupIsShown(&m, PANEL_TOOL_SETTINGS), 0);
  m.OpenPanel(PANEL_TOOL_SETTINGS);
  EXPECT_EQ(WindowRect().left, 40);
  EXPECT_EQ(WindowRect().top, 60);

  // A new manager (the next run) finds the stored place.
  SetWindowPos(Window(), 0, 80, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  Manager().OpenPanel(PANEL_TOOL_SETTINGS);
  EXPECT_NEAR(WindowRect().left, 80, 2);
  EXPECT_NEAR(WindowRect().top, 120, 2);
  PlacementRemoveModule(AppGetInstance(), profile_.c_str(), "Options");
}

}  // namespace
