/*
 * Checks the functions that reach roll-up panels through a host pointer, first with no host and
 * then with a fake one. Without a host they return zero or do nothing. With one, calls pass to the
 * fake, which looks panels up in two lists, posts messages to their windows and records the rest
 * for the test to read. The host pointer is global and shared by both tests, so the one that sets
 * it must clear it again.
 */
#include "ui/controls/rollup_access.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/platform/user/user_fixture.h"

namespace {

constexpr UINT kNotice = WM_USER + 7;

// A host of two panel lists whose panels are logging windows; a negative id broadcasts to
// both lists, as the roll-up manager does.
class TestHost : public CRollupHost {
 public:
  std::vector<std::pair<int, HWND>> lists[2];
  std::map<int, int> flags;
  HWND owner = 0;
  std::vector<int> sized;

  // Searches both lists and gives 0 for an unknown id; the other methods build their answers on
  // that.
  HWND Find(int id) {
    for (auto& list : lists)
      for (auto& [panel, window] : list)
        if (panel == id) return window;
    return 0;
  }
  int GetPanelState(int id) override { return Find(id) ? 1 : 0; }
  HWND GetPanelWindow(int id) override { return Find(id); }
  BOOL PostToPanel(int id, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (id >= 0) return Find(id) ? PostMessageA(Find(id), message, wParam, lParam) : FALSE;
    // A broadcast succeeds if at least one window took the message; with both lists empty it
    // fails.
    BOOL ok = FALSE;
    for (auto& list : lists)
      for (auto& entry : list) ok |= PostMessageA(entry.second, message, wParam, lParam);
    return ok;
  }
  int SizePanel(int id, int, int, int width, int) override {
    sized.push_back(width);
    return Find(id) ? 1 : 0;
  }
  int GetPanelRect(int id, RECT* rect) override {
    *rect = {1, 2, 3, 4};
    return Find(id) ? 1 : 0;
  }
  void ShowAll(int show) override { flags[-100] = show; }
  UINT CommandForKey(UINT key) override { return key == 'K' ? 33050 : 0; }
  HWND GetOwner() override { return owner; }
  void SetPanelFlag(int id, int value) override { flags[id] = value; }
};

TEST(RollupAccess, ANullHostAnswersNeutrally) {
  RECT rect = {9, 9, 9, 9};
  EXPECT_EQ(g_rollupPanels, nullptr);
  EXPECT_EQ(RollupIsShown(nullptr, PANEL_MACRO), 0);
  EXPECT_FALSE(RollupPostMessage(nullptr, PANEL_ALL, kNotice, 0, 0));
  EXPECT_EQ(RollupGetWindow(nullptr, PANEL_MACRO), HWND(0));
  EXPECT_EQ(RollupSetPlacement(nullptr, PANEL_MACRO, 0, 0, 10, 10), 0);
  EXPECT_EQ(RollupGetRect(nullptr, PANEL_MACRO, &rect), 0);
  // The rectangle keeps its old values, so a caller must look at the result before using it.
  EXPECT_EQ(rect.left, 9);
  RollupHideAll(nullptr);
  RollupSendKeyCommand(nullptr, 'K');
  RollupSetPanelFlag(nullptr, PANEL_MACRO);
}

TEST(RollupAccess, PanelsAreReachedThroughTheHost) {
  RegisterLoggingClass("RollupTestPanel");
  MessageLog log;
  LogScope logging(&log);
  WindowScope windows;
  auto make = [&] {
    return windows.Add(CreateWindowExA(0, "RollupTestPanel", "", 0, 0, 0, 10, 10, 0, 0, 0, 0));
  };
  TestHost host;
  host.lists[0] = {{PANEL_OBJECTS, make()}, {PANEL_MACRO, make()}};
  host.lists[1] = {{PANEL_CHANNELS, make()}};
  host.owner = make();
  g_rollupHost = &host;
  EXPECT_EQ(g_rollupPanels, &host);  // one pointer under both names

  EXPECT_TRUE(RollupPostMessage(g_rollupPanels, PANEL_ALL, kNotice, 1, 2));
  EXPECT_TRUE(RollupPostMessage(g_rollupPanels, PANEL_MACRO, kNotice, 3, 4));
  EXPECT_FALSE(RollupPostMessage(g_rollupPanels, PANEL_LIBRARY, kNotice, 5, 6));
  RollupSendKeyCommand(g_rollupPanels, 'K');
  RollupSendKeyCommand(g_rollupPanels, 'Q');  // no command for the key: nothing
  // The messages are posted, so they reach the logging windows only when the queue is pumped. The
  // counts have to come after this.
  PumpIdle();
  EXPECT_EQ(log.Count(host.lists[0][0].second, kNotice), 1);
  // One from the broadcast and one addressed to this panel; the other two panels had the broadcast
  // alone.
  EXPECT_EQ(log.Count(host.lists[0][1].second, kNotice), 2);
  EXPECT_EQ(log.Count(host.lists[1][0].second, kNotice), 1);
  // Of the two keys only K has a command, and it goes to the host's owner window, not to a panel.
  EXPECT_EQ(log.Count(host.owner, WM_COMMAND), 1);

  EXPECT_EQ(RollupIsShown(g_rollupPanels, PANEL_MACRO), 1);
  EXPECT_EQ(RollupGetWindow(g_rollupPanels, PANEL_CHANNELS), host.lists[1][0].second);
  EXPECT_EQ(RollupSetPlacement(g_rollupPanels, PANEL_MACRO, 0, 0, 120, 80), 1);
  RECT rect;
  EXPECT_EQ(RollupGetRect(g_rollupPanels, PANEL_MACRO, &rect), 1);
  RollupSetPanelFlag(g_rollupPanels, PANEL_OBJECTS);
  RollupHideAll(g_rollupPanels);
  EXPECT_EQ(host.sized, std::vector<int>{120});
  EXPECT_EQ(host.flags[PANEL_OBJECTS], 1);
  EXPECT_EQ(host.flags[-100], 0);
  // The host is a local of this test, so the global pointer must not outlive it.
  g_rollupHost = nullptr;
}

}  // namespace
