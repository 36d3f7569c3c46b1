// The roll-up panels: the panel base's title from its template, its tool tips and the command
// ids it lets through; the manager's definitions, its by-id services while a panel is closed
// and open, and where a panel comes back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "tests/ui/frame/rollups/rollup_fixture.h"

namespace {

using Rollups = RollupTest;

// No window is made here: an m_nIDTemplate set by hand is enough for LoadTitleFromTemplate to fill
// m_caption.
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

TEST_F(Rollups, OnlyCommandsFrom0x8000To0xEFFFReachTheFrameAndTheApplication) {
  CRollupPanel panel;
  ASSERT_TRUE(panel.Create(30982, frame_, 0));
  EXPECT_EQ(panel.m_nIDHelp, 30982u) << "the help id is the template's";
  std::vector<UINT> offered;
  std::vector<std::string> handled;
  // The application records into these two local vectors through raw pointers, so both pointers
  // must be null again before the vectors go out of scope.
  app_->offered = &offered;
  app_->route = &handled;
  // The ids straddle both limits: 0x7FFF and 0xF000 lie just outside, 0x8000 and 0xEFFF just
  // inside. 0xE100 comes after the refused ones, which shows that a refusal does not stop later
  // commands.
  for (UINT id : {0x7FFFu, 0x8000u, 0x9123u, 0xEFFFu, 0xF000u, 0xFFFFu, 0xE100u, 100u,
                  UINT(ID_APP_ONLY)})
    panel.SendMessage(WM_COMMAND, id, 0);
  app_->offered = nullptr;
  app_->route = nullptr;
  const std::vector<UINT> passed = {0x8000, 0x9123, 0xEFFF, 0xE100};
  EXPECT_EQ(frame_->commands, passed);
  // One command may be offered to the application several times in a row, so neighbouring repeats
  // are folded. No id is sent twice running, so the folding cannot hide a command.
  std::vector<UINT> reached;  // each once, in order
  for (UINT id : offered)
    if (reached.empty() || reached.back() != id) reached.push_back(id);
  EXPECT_EQ(reached, passed);
  EXPECT_TRUE(handled.empty()) << "the application's own command below 0x8000 stays in the panel";
}

TEST_F(Rollups, TipsNeedTheTipWindowAndMouseMovesAreRelayedToIt) {
  CRollupPanel unmade;
  CWnd control;
  EXPECT_FALSE(unmade.AddTip(&control, 21941)) << "no tool-tip window before the dialog";

  CRollupPanel panel;
  ASSERT_TRUE(panel.Create(30982, frame_, 0));
  ASSERT_NE(panel.m_toolTip->m_hWnd, 0u);
  // A null control is refused even though the tip window now exists; the count of 1 below shows
  // that this call kept no text.
  EXPECT_FALSE(panel.AddTip(nullptr, 21941));
  panel.ShowWindow(SW_SHOW);
  CWnd* button = panel.GetDlgItem(100);
  ASSERT_TRUE(panel.AddTip(button, 21941));
  EXPECT_EQ(panel.m_tipTexts.GetSize(), 1);

  // The relayed messages, as the tool tip gets them.
  static std::vector<std::pair<UINT, HWND>> relayed;
  // The hook is a lambda without captures, as a window procedure must be, so it can reach the list
  // and the old procedure only because both are static.
  static WNDPROC original = nullptr;
  // A static list outlives the test, so a repeated run in the same process would otherwise start
  // with old entries.
  relayed.clear();
  original = (WNDPROC)SetWindowLongPtrA(panel.m_toolTip->m_hWnd, GWLP_WNDPROC,
                                        (LONG_PTR)+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                          if (m == TTM_RELAYEVENT) {
                                            const MSG* msg = reinterpret_cast<const MSG*>(l);
                                            relayed.push_back({msg->message, msg->hwnd});
                                          }
                                          // Every message still goes on to the tool tip's own
                                          // procedure; the hook only listens.
                                          return CallWindowProcA(original, h, m, w, l);
                                        });
  RECT r;
  GetWindowRect(button->m_hWnd, &r);
  MSG move = {};
  move.hwnd = button->m_hWnd;
  move.message = WM_MOUSEMOVE;
  // pt is in screen coordinates and lParam in the button's client coordinates; both name a point 3
  // pixels in from the top left corner.
  move.pt = {r.left + 3, r.top + 3};
  move.lParam = MAKELONG(3, 3);
  panel.PreTranslateMessage(&move);
  // The copy differs from the mouse move only in its message, so its absence from the list is due
  // to the message alone.
  MSG key = move;
  key.message = WM_KEYDOWN;
  panel.PreTranslateMessage(&key);
  EXPECT_EQ(relayed, (std::vector<std::pair<UINT, HWND>>{{WM_MOUSEMOVE, button->m_hWnd}}));
  SetWindowLongPtrA(panel.m_toolTip->m_hWnd, GWLP_WNDPROC, (LONG_PTR)original);
}

TEST_F(Rollups, TheSixDefinitionsComeInOrderAndAClosedPanelIsToldNothing) {
  // The loop below indexes this array up to ROLLUP_PANEL_DEFS, so the two must grow together.
  const int order[] = {12007, 12005, 12015, 12024, 12025, 12029};
  for (int i = 0; i < ROLLUP_PANEL_DEFS; ++i) EXPECT_EQ(g_rollupPanelDefs[i].panelId, order[i]);
  CAppRollupManager& m = Manager();
  EXPECT_EQ(g_rollupPanels, static_cast<CRollupHost*>(&m));
  EXPECT_TRUE(m.m_left.empty());
  ASSERT_EQ(m.m_right.size(), 6u) << "objects and channels share window 12250; the group page";
  EXPECT_EQ(m.FindWindowById(12250)->m_pages.size(), 2u);

  // 12044 is none of the ids in the definitions, so it can be neither found nor opened.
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
  // The lookup takes either handle: the page's own gives the page, the outer window's gives the
  // window object that holds it.
  EXPECT_EQ(m.RollUpFindByWindow(page->m_hWnd), page);
  EXPECT_EQ(m.RollUpFindByWindow(Window()), page->m_window);
  EXPECT_TRUE(RollupPostMessage(&m, PANEL_TOOL_SETTINGS, PANEL_MASK_CHANGED, 0, 0));
  Pump();
  // A single entry also proves that the message posted while the panel was closed was dropped and
  // not queued for its opening.
  EXPECT_EQ(g_pageMessages, (std::vector<UINT>{PANEL_MASK_CHANGED}));
  char title[32] = "";
  GetWindowTextA(Window(), title, sizeof title);
  EXPECT_STREQ(title, "Tool Settings");
}

TEST_F(Rollups, SetPlacementSizesThePanelAndAReopenedPanelComesBackAtItsPlace) {
  CAppRollupManager& m = Manager();
  m.OpenPanel(PANEL_TOOL_SETTINGS);
  // Docked: against the right edge of the frame's client area, at its top.
  RECT client;
  GetClientRect(frame_->m_hWnd, &client);
  // The count of 2 converts the RECT as two points, from client to screen coordinates, to match
  // WindowRect.
  MapWindowPoints(frame_->m_hWnd, 0, (LPPOINT)&client, 2);
  EXPECT_EQ(WindowRect().right, client.right);
  EXPECT_EQ(WindowRect().top, client.top);

  ASSERT_EQ(RollupSetPlacement(&m, PANEL_TOOL_SETTINGS, 0, 0, 150, 90), 1);
  CRollupGroupPanel* w = WindowOf(PANEL_TOOL_SETTINGS);
  FinishAnimation(w);
  RECT inner;
  // This measures the page, not the outer window around it, and only once the animation has ended.
  GetWindowRect(m.GetPageHandle(PANEL_TOOL_SETTINGS), &inner);
  EXPECT_EQ(inner.right - inner.left, 150);
  EXPECT_EQ(inner.bottom - inner.top, 90);
  RECT kept;
  ASSERT_TRUE(m.GetPageRect(PANEL_TOOL_SETTINGS, &kept));
  EXPECT_EQ(kept.right - kept.left, 150);

  // Moved away by the window manager, it floats; closed, it comes back there.
  SetWindowPos(Window(), 0, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(w->m_docked, 0);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  // Closing destroys the window, so the position checked after the reopening was remembered
  // outside it.
  EXPECT_EQ(Window(), 0u);
  EXPECT_EQ(RollupIsShown(&m, PANEL_TOOL_SETTINGS), 0);
  m.OpenPanel(PANEL_TOOL_SETTINGS);
  EXPECT_EQ(WindowRect().left, 40);
  EXPECT_EQ(WindowRect().top, 60);

  // The next run finds it in the layout.
  SetWindowPos(Window(), 0, 80, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(m.Shutdown(1));
  // Manager() is asked again after the shutdown instead of using m. The place 80, 120 differs from
  // the earlier 40, 60, so a stale position would fail the checks.
  Manager().OpenPanel(PANEL_TOOL_SETTINGS);
  EXPECT_EQ(WindowRect().left, 80);
  EXPECT_EQ(WindowRect().top, 120);
}

}  // namespace
