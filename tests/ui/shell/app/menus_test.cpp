// The menu tree over an open photo: the ten pop-ups opened by their access keys against their
// goldens, what the frame's route makes of a dozen items (an item no target handles is
// greyed), and clicks on the greyed items of every pop-up, which run nothing and leave the
// menu open.
#include <filesystem>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "framework/wnd/fw_ids.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"

namespace {

// The photo open and read to its end, so that its commands stand as they will.
void WaitIdle(CImageApp* app) {
  CImageDocument* doc = app->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  while (doc->IsBusy()) AfxGetApp()->PumpMessage();
  Pump();
}

// The state the frame's route gives an item, greyed without a handler as the menus do.
struct RoutedState : CCmdUI {
  int enabled = -1;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    enabled = on ? 1 : 0;
  }
};

// A pop-up's raised frame and its separators' height in the platform's menu layout; an item is
// a menu bar's height less one.
constexpr int POPUP_FRAME = 3, SEPARATOR_HEIGHT = 8;

// Clicks, while a pop-up waits for input, on each of its greyed items in turn, each once the
// menu waits again; the menu is closed after the last. What the frame saw is kept.
struct GreyedClicks {
  WNDPROC frameProc = nullptr;
  HMENU popup = 0;         // the last pop-up about to show
  HWND popupWindow = 0;    // the window of the pop-up first waiting
  std::vector<POINT> at;   // the greyed items' centres on the screen
  std::vector<UINT> ids;
  size_t clicked = 0, seenOpen = 0;  // clicks given; waits after a click on the same pop-up
  bool done = false;
  std::vector<UINT> commands;  // WM_COMMAND ids the frame got
};
GreyedClicks g_clicks;

// Escape as often as pop-ups and the bar are open.
void CloseMenu(int levels) {
  g_clicks.done = true;
  for (int i = 0; i < levels; ++i) HeadlessPress(VK_ESCAPE);
}

void FindGreyedItems(HWND shown) {
  RECT window;
  GetWindowRect(shown, &window);
  int y = window.top + POPUP_FRAME;
  const int itemHeight = GetSystemMetrics(SM_CYMENU) - 1;
  for (int i = 0; i < GetMenuItemCount(g_clicks.popup); ++i) {
    const UINT state = GetMenuState(g_clicks.popup, UINT(i), MF_BYPOSITION);
    if (!(state & MF_POPUP) && (state & MF_SEPARATOR)) {
      y += SEPARATOR_HEIGHT;
      continue;
    }
    if (state & (MF_GRAYED | MF_DISABLED)) {
      g_clicks.at.push_back({(window.left + window.right) / 2, y + itemHeight / 2});
      g_clicks.ids.push_back(GetMenuItemID(g_clicks.popup, i));
    }
    y += itemHeight;
  }
}

LRESULT ClickSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) g_clicks.popup = HMENU(wParam);
  if (message == WM_COMMAND) g_clicks.commands.push_back(LOWORD(wParam));
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !g_clicks.done) {
    const HWND shown = HWND(lParam);
    if (g_clicks.popupWindow == 0) {
      g_clicks.popupWindow = shown;
      FindGreyedItems(shown);
    } else if (shown == g_clicks.popupWindow && IsWindowVisible(shown)) {
      ++g_clicks.seenOpen;
    }
    if (g_clicks.seenOpen < g_clicks.clicked) {
      CloseMenu(3);  // closed, or a sub-menu opened
    } else if (g_clicks.clicked < g_clicks.at.size()) {
      const POINT p = g_clicks.at[g_clicks.clicked++];
      HeadlessClick(p.x, p.y);
    } else {
      CloseMenu(2);
    }
  }
  return CallWindowProcA(g_clicks.frameProc, window, message, wParam, lParam);
}

TEST_F(MainRoad, MenusEachPopupOpensByItsKey) {
  // From the photo's own folder the recent-file entry is its bare name, wherever the tree lies.
  const std::string photo = WritePhoto(640, 480);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(photo).parent_path());
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{before};
  ASSERT_TRUE(Start(photo));
  WaitIdle(app_.get());
  const HWND frame = app_->m_pMainWnd->m_hWnd;
  const struct {
    UINT key;
    const char* golden;
  } popups[] = {{'F', "menu_file"},  {'E', "menu_edit"},    {'V', "menu_view"},
                {'I', "menu_image"}, {'C', "menu_effects"}, {'M', "menu_mask"},
                {'O', "menu_object"}, {'T', "menu_tools"},  {'W', "menu_window"},
                {'H', "menu_help"}};
  for (const auto& popup : popups)
    EXPECT_EQ(MenuScreen(frame, popup.key, popup.golden, {}, true), "") << popup.golden;
}

TEST_F(MainRoad, MenusAClickOnAGreyedItemRunsNothingAndKeepsTheMenuOpen) {
  ASSERT_TRUE(Start(WritePhoto(640, 480)));
  WaitIdle(app_.get());
  const HWND frame = app_->m_pMainWnd->m_hWnd;
  size_t greyed = 0;
  for (UINT key : {'F', 'E', 'V', 'I', 'C', 'M', 'O', 'T', 'W', 'H'}) {
    g_clicks = GreyedClicks{};
    g_clicks.frameProc = WNDPROC(SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(ClickSpy)));
    HeadlessKey(VK_MENU, true);
    HeadlessPress(key);
    HeadlessKey(VK_MENU, false);
    Pump();
    SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(g_clicks.frameProc));
    const std::string popup(1, char(key));
    EXPECT_TRUE(g_clicks.done) << popup << ": the menu waited for input";
    EXPECT_EQ(g_clicks.seenOpen, g_clicks.at.size()) << popup << ": open after each click";
    for (UINT id : g_clicks.ids)
      for (UINT command : g_clicks.commands) EXPECT_NE(command, id) << popup;
    greyed += g_clicks.at.size();
    Pump();
  }
  EXPECT_GT(greyed, 10u) << "greyed items were found and clicked";
}

TEST_F(MainRoad, MenusItemsWithoutAHandlerAreGreyed) {
  ASSERT_TRUE(Start(WritePhoto(640, 480)));
  WaitIdle(app_.get());
  const struct {
    UINT id;
    int enabled;
    const char* what;
  } cases[] = {
      {ID_FILE_NEW, 1, "New"},
      {ID_FILE_SAVE_AS, 1, "Save As"},
      {33050, 0, "Undo before an edit"},
      {0xE125, 0, "Paste: no handler yet"},
      {34800, 0, "Revert: no handler yet"},
      {34501, 1, "the pick tool"},
      {34534, 1, "the trace mask tool"},
      {0xD066, 0, "Customize: no handler yet"},
      {34812, 0, "Preferences: no handler yet"},
      {34365, 1, "Blur on an RGB photo"},
      {34313, 1, "Brightness and Contrast on an RGB photo"},
      {0xE801, 1, "Status Bar"},
      {0xE140, 1, "About"},
  };
  for (const auto& c : cases) {
    RoutedState state;
    state.m_nID = c.id;
    state.DoUpdate(g_app->m_pMainWnd, TRUE);
    EXPECT_EQ(state.enabled, c.enabled) << c.what;
  }
}

}  // namespace
