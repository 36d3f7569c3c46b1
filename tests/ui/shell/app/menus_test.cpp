// The menu tree over an open photo: the ten pop-ups opened by their access keys against their
// goldens, the frame commands over an animation, what the frame's route makes of a dozen items
// (an item no target handles is greyed), clicks on the greyed items of every pop-up, which run
// nothing and leave the menu open, and the plug-in filters at the end of the Effects menu.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "framework/wnd/fw_ids.h"
#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugin_menu.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/rollup_commands.h"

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

// The macro panel's procedure as the program's automation windows give it: View > Macros is
// then enabled, as it is in the program.
INT_PTR StandInMacroPanel(HWND, UINT, WPARAM, LPARAM) { return ROLLUP_NOT_CONSUMED; }

TEST_F(MainRoad, MenusEachPopupOpensByItsKey) {
  ShellSetMacroPanel(StandInMacroPanel, nullptr);
  struct Unset {
    ~Unset() { ShellSetMacroPanel(nullptr, nullptr); }
  } unset;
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

// Image > Frames over an animation on its first frame: the steps back and the commands of a
// partly read file greyed, the making of a sequence too, since there is one.
TEST_F(MainRoad, MenusTheFramesOfAnAnimation) {
  const std::string gif = (folder_ / "anim.gif").string();
  ASSERT_EQ(RunTool({"convert", "-delay", "20", "-size", "64x64", "xc:red", "xc:green", "xc:blue",
                     gif}),
            0);
  ASSERT_TRUE(Start(gif));
  WaitIdle(app_.get());
  ASSERT_NE(app_->GetActiveDocument()->record->frames, nullptr);
  EXPECT_EQ(MenuScreen(app_->m_pMainWnd->m_hWnd, 'I', "menu_image_frames", {'E'}, true), "");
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
      {0xE125, 0, "Paste with nothing on the clipboard"},
      {34800, 0, "Revert of a file without changes"},
      {0xE107, 1, "Print on an open image"},
      {34501, 1, "the pick tool"},
      {34534, 1, "the trace mask tool"},
      {0xD066, 1, "Customize Toolbars"},
      {0xD067, 1, "Customize Menus"},
      {0xD068, 1, "Customize Keyboard Shortcuts"},
      {0xD069, 1, "Customize Roll-ups"},
      {0xD06A, 1, "Customize Palette Bar"},
      {34812, 1, "Preferences"},
      {34365, 1, "Blur on an RGB photo"},
      {34313, 1, "Brightness and Contrast on an RGB photo"},
      {0xE801, 1, "Status Bar"},
      {0xE140, 1, "About"},
      {33500, 0, "the plug-in filters' placeholder while none is installed"},
      {33501, 0, "a plug-in filter while none is loaded"},
  };
  for (const auto& c : cases) {
    RoutedState state;
    state.m_nID = c.id;
    state.DoUpdate(g_app->m_pMainWnd, TRUE);
    EXPECT_EQ(state.enabled, c.enabled) << c.what;
  }
}

// The filters' about boxes (the filter's index and the window each belongs to) and the starts
// of their runs (the filter's index).
std::vector<std::pair<int, HWND>> g_abouts;
std::vector<int> g_starts;

int AboutOrNothing(PlugInFilterRequest* request, const PlugInFilterEntry*, int selector) {
  if (selector == PLUGIN_ABOUT) g_abouts.push_back({request->filterIndex, request->parent});
  if (selector == PLUGIN_START) g_starts.push_back(request->filterIndex);
  return 0;
}

TEST_F(MainRoad, MenusPlugInFiltersExpandAtTheEndOfEffectsRunAndShowTheirAboutOnF1) {
  ASSERT_TRUE(Start(WritePhoto(640, 480)));
  WaitIdle(app_.get());
  auto* frame = static_cast<CMainFrame*>(app_->m_pMainWnd);
  const struct {
    const char *category, *title;
    uint32_t modes;
  } filters[] = {{"Lab only", "Grain", 1u << 9}, {"Colour", "Warm", ~0u}, {"Colour", "Cool", ~0u}};
  for (const auto& f : filters) {
    PlugInFilterEntry entry = {};
    std::snprintf(entry.category, sizeof entry.category, "%s", f.category);
    std::snprintf(entry.title, sizeof entry.title, "%s", f.title);
    entry.modes = f.modes;
    entry.kind = PLUGIN_KIND_OLD;
    entry.run = AboutOrNothing;
    ASSERT_GE(PlugInRegisterFilter(entry), 0);
  }
  g_abouts.clear();
  g_starts.clear();
  // The Effects pop-up updated through the frame's route, and a filter's pop-up after it.
  const HMENU bar = GetMenu(frame->m_hWnd);
  const HMENU effects = GetSubMenu(bar, 4);
  const int count = GetMenuItemCount(effects);
  ASSERT_EQ(GetMenuItemID(effects, count - 1), 33500u);
  frame->SendMessage(WM_INITMENUPOPUP, WPARAM(effects), 4);
  ASSERT_EQ(GetMenuItemCount(effects), count + 1);
  EXPECT_EQ(GetMenuState(effects, UINT(count - 2), MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
  const HMENU colour = GetSubMenu(effects, count - 1);
  const HMENU lab = GetSubMenu(effects, count);
  ASSERT_NE(colour, HMENU(0));
  ASSERT_NE(lab, HMENU(0));
  EXPECT_EQ(GetMenuItemID(colour, 0), 33501u);  // Colour: Cool, Warm; Lab only: Grain
  EXPECT_EQ(GetMenuItemID(colour, 1), 33502u);
  EXPECT_EQ(GetMenuItemID(lab, 0), 33503u);
  frame->SendMessage(WM_INITMENUPOPUP, WPARAM(lab), count);
  EXPECT_TRUE(GetMenuState(lab, 0, MF_BYPOSITION) & MF_GRAYED) << "no Lab filter on an RGB photo";
  frame->SendMessage(WM_INITMENUPOPUP, WPARAM(colour), count - 1);
  EXPECT_FALSE(GetMenuState(colour, 1, MF_BYPOSITION) & MF_GRAYED);

  // The prompt of a filter's item is its name; F1 on it shows its about box, not help.
  CString prompt;
  frame->GetMessageString(33502, prompt);
  EXPECT_EQ(std::string(prompt), "Warm");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(33502, 0), LPARAM(colour));
  frame->SendMessage(WM_COMMAND, ID_HELP);
  ASSERT_EQ(g_abouts.size(), 1u);
  EXPECT_EQ(g_abouts[0], std::make_pair(1, frame->m_hWnd));
  EXPECT_TRUE(g_starts.empty());
  // The item's command runs its filter on the photo.
  frame->SendMessage(WM_COMMAND, 33502);
  Pump();
  EXPECT_EQ(g_starts, std::vector<int>{1});
  EXPECT_EQ(g_plugInLastCommand, 33502);

  // Taken out again, the placeholder ends the pop-up as before.
  EXPECT_TRUE(PlugInUpdateMenu());
  EXPECT_EQ(GetMenuItemCount(effects), count);
  EXPECT_EQ(GetMenuItemID(effects, count - 1), 33500u);
  PlugInFreeFilters();
}

}  // namespace
