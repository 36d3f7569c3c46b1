// Tracking menus: the menu bar by keys (Alt, F10, arrows, Home, End, Enter, Esc, mnemonics,
// posted keys) and by mouse, pop-ups of TrackPopupMenu, the owner's notifications, owner-drawn
// items, and thread hooks that drop input while posted keys drive the menu.
#include <gtest/gtest.h>

#include <functional>

#include "platform/kernel/threads.h"
#include "platform/user/hooks.h"
#include "platform/user/menu.h"
#include "platform/user/snapshot.h"
#include "platform/user/timer.h"
#include "tests/platform/user/menu_fixture.h"

namespace {

// File (New, separator, Exit), Edit (Undo, separator, Copy, More > (First, Second)), Help.
HMENU MakeBar() {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 101, "&New\tCtrl+N");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, 102, "E&xit");
  const HMENU edit = CreatePopupMenu();
  AppendMenuA(edit, MF_STRING, 201, "&Undo");
  AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(edit, MF_STRING, 202, "&Copy");
  const HMENU more = CreatePopupMenu();
  AppendMenuA(more, MF_STRING, 211, "&First");
  AppendMenuA(more, MF_STRING, 212, "&Second");
  AppendMenuA(edit, MF_POPUP, (UINT_PTR)more, "&More");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit, "&Edit");
  AppendMenuA(bar, MF_STRING, 300, "&Help");
  return bar;
}

class MenuTrack : public MenuFrameTest {
 protected:
  // The commands the frame got (WM_COMMAND's wParam), in order.
  std::vector<WPARAM> Commands(UINT message = WM_COMMAND) const {
    std::vector<WPARAM> out;
    for (const LoggedMsg& e : log.entries)
      if (e.hwnd == frame && e.message == message) out.push_back(e.wParam);
    return out;
  }
  std::vector<LoggedMsg> Of(UINT message) const {
    std::vector<LoggedMsg> out;
    for (const LoggedMsg& e : log.entries)
      if (e.message == message) out.push_back(e);
    return out;
  }
  void PostKey(UINT vk) {
    PostMessageA(frame, WM_KEYDOWN, vk, 1);
    PostMessageA(frame, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
  }
  // Runs the next step each time the menu loop waits for input: mouse input reaches the loop
  // only once it holds the capture.
  void OnIdle(std::vector<std::function<void()>> steps) {
    idleSteps_ = std::move(steps);
    nextStep_ = 0;
    log.handler = [this](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
      if (message == WM_ENTERIDLE && nextStep_ < idleSteps_.size()) idleSteps_[nextStep_++]();
      return false;
    };
  }
  // The screen rectangle of the frame's client area: the menu bar lies above it.
  RECT ClientOnScreen() const {
    RECT r;
    GetClientRect(frame, &r);
    MapWindowPoints(frame, 0, (LPPOINT)&r, 2);
    return r;
  }

  std::vector<std::function<void()>> idleSteps_;
  size_t nextStep_ = 0;
};

TEST_F(MenuTrack, KeysRunTheItemsCommand) {
  struct Case {
    const char* what;
    std::vector<UINT> keys;  // after Alt opens the bar
    std::vector<WPARAM> commands;
  };
  const Case cases[] = {
      {"first pop-up, last item", {VK_DOWN, VK_DOWN, VK_RETURN}, {102}},
      {"up wraps to the last item", {VK_DOWN, VK_UP, VK_RETURN}, {102}},
      {"right moves along the bar", {VK_RIGHT, VK_DOWN, VK_RETURN}, {201}},
      {"left wraps along the bar", {VK_LEFT, VK_RETURN}, {300}},
      {"right opens a sub-menu", {VK_RIGHT, VK_DOWN, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {212}},
      {"left closes it", {VK_RIGHT, VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, {202}},
      // (Esc after the command ends a menu that would still be open without the keys.)
      {"end selects the last item",
       {VK_RIGHT, VK_DOWN, VK_END, VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE},
       {202}},
      {"home the first", {VK_RIGHT, VK_DOWN, VK_DOWN, VK_HOME, VK_RETURN}, {201}},
      {"end along the bar", {VK_END, VK_RETURN, VK_ESCAPE, VK_ESCAPE}, {300}},
      {"escape closes a pop-up, then the bar", {VK_DOWN, VK_ESCAPE, VK_ESCAPE, VK_RETURN}, {}},
      {"the menu key ends it", {VK_DOWN, VK_MENU}, {}},
  };
  for (const Case& c : cases) {
    Frame(MakeBar());
    HeadlessPress(VK_MENU);
    for (UINT vk : c.keys) HeadlessPress(vk);
    PumpIdle();
    EXPECT_EQ(Commands(), c.commands) << c.what;
    DestroyWindow(frame);
  }
}

TEST_F(MenuTrack, F10AndMnemonicsOpenTheBar) {
  Frame(MakeBar());
  HeadlessPress(VK_F10);
  HeadlessPress(VK_RETURN);  // the File pop-up opens with New selected
  HeadlessPress(VK_RETURN);
  PumpIdle();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{101}));

  // Alt+E opens Edit; C chooses Copy, the one item of its mnemonic.
  log.Clear();
  HeadlessKey(VK_MENU, true);
  HeadlessPress('E');
  HeadlessKey(VK_MENU, false);
  HeadlessPress('C');
  PumpIdle();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{202}));
  const auto popups = Of(WM_INITMENUPOPUP);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ((HMENU)popups[0].wParam, GetSubMenu(GetMenu(frame), 1));
  EXPECT_EQ(popups[0].lParam, MAKELPARAM(1, FALSE));
}

TEST_F(MenuTrack, AClickWhileAltIsHeldOpensNoMenu) {
  // Alt held through a click and a drag of the client area (a button moved with Alt), then
  // let go: no menu. Alt alone afterwards opens it again.
  Frame(MakeBar());
  OnIdle({[] { HeadlessPress(VK_ESCAPE); }, [] { HeadlessPress(VK_ESCAPE); }});  // each menu ends
  HeadlessKey(VK_MENU, true);
  HeadlessMouseMove(150, 150);
  HeadlessButton(BB_LEFT, true);
  HeadlessMouseMove(200, 160);
  HeadlessButton(BB_LEFT, false);
  HeadlessKey(VK_MENU, false);
  PumpIdle();
  EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<WPARAM>{});
  HeadlessPress(VK_MENU);
  PumpIdle();
  EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<WPARAM>{SC_KEYMENU});
}

TEST_F(MenuTrack, NotificationsFollowTheSelection) {
  Frame(MakeBar());
  HeadlessPress(VK_MENU);
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_ESCAPE);
  HeadlessPress(VK_ESCAPE);
  PumpIdle();
  const HMENU bar = GetMenu(frame);
  EXPECT_EQ(log.Of(frame, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP}),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
  EXPECT_EQ((HMENU)Of(WM_INITMENU)[0].wParam, bar);
  const auto selects = Of(WM_MENUSELECT);
  ASSERT_EQ(selects.size(), 3u);
  // The bar's pop-up item by position with MF_POPUP, then New by its command, then the close.
  EXPECT_EQ(selects[0].wParam, MAKEWPARAM(0, MF_POPUP | MF_HILITE));
  EXPECT_EQ((HMENU)selects[0].lParam, bar);
  EXPECT_EQ(selects[1].wParam, MAKEWPARAM(101, MF_HILITE));
  EXPECT_EQ((HMENU)selects[1].lParam, GetSubMenu(bar, 0));
  EXPECT_EQ(selects[2].wParam, MAKEWPARAM(0, 0xFFFF));
  EXPECT_EQ(selects[2].lParam, 0);
}

TEST_F(MenuTrack, AnItemDisabledOnInitMenuPopupSendsNothing) {
  Frame(MakeBar());
  log.handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message == WM_INITMENUPOPUP) EnableMenuItem((HMENU)wParam, 101, MF_BYCOMMAND | MF_GRAYED);
    return false;
  };
  HeadlessPress(VK_MENU);
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_RETURN);
  PumpIdle();
  EXPECT_TRUE(Commands().empty());
  const auto selects = Of(WM_MENUSELECT);
  ASSERT_GE(selects.size(), 2u);
  EXPECT_EQ(selects[1].wParam, MAKEWPARAM(101, MF_GRAYED | MF_HILITE));
}

TEST_F(MenuTrack, AClickOnTheBarOpensItsPopup) {
  Frame(MakeBar());
  const RECT client = ClientOnScreen();
  const POINT file = {client.left + 12, client.top - GetSystemMetrics(SM_CYMENU) / 2};
  // The pop-up hangs below File; Exit is its third row, after New and the separator.
  const int row = GetSystemMetrics(SM_CYMENU) - 1;
  const POINT exit = {client.left + 30, client.top + 3 + row + 8 + row / 2};
  OnIdle({[&] { HeadlessClick(exit.x, exit.y); }});
  HeadlessClick(file.x, file.y);
  PumpIdle();
  EXPECT_EQ(Of(WM_INITMENUPOPUP).size(), 1u);
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{102}));
  // A click outside closes the menu without a command.
  log.Clear();
  OnIdle({[] { HeadlessClick(700, 700); }});
  HeadlessClick(file.x, file.y);
  PumpIdle();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Of(WM_EXITMENULOOP).size(), 1u);
}

// An item of the bar without a pop-up (as a maximised document window's Restore button in its
// frame's bar) sends its command when the button goes up over it, and not when it goes up
// elsewhere.
TEST_F(MenuTrack, AClickOnACommandOfTheBarSendsIt) {
  const HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 400, "&Go");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&File");
  Frame(bar);
  const RECT client = ClientOnScreen();
  const POINT go = {client.left + 10, client.top - GetSystemMetrics(SM_CYMENU) / 2};
  const auto escape = [] { HeadlessPress(VK_ESCAPE); };  // ends a menu still open
  OnIdle({escape});
  HeadlessClick(go.x, go.y);
  PumpIdle();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{400}));
  EXPECT_EQ(Of(WM_EXITMENULOOP).size(), 1u);
  log.Clear();
  HeadlessClockStart(1000);  // the next press makes no double click
  HeadlessClockAdvance(2000);
  HeadlessClockStop();
  OnIdle({[&] {
    HeadlessMouseMove(client.left + 200, client.top + 120);
    HeadlessButton(BB_LEFT, false);
  }, escape});
  HeadlessMouseMove(go.x, go.y);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Of(WM_EXITMENULOOP).size(), 1u);
}

TEST_F(MenuTrack, APressOutsideTheBarsMenusEndsThemAndReachesTheWindow) {
  struct Case {
    const char* what;
    std::vector<UINT> keys;  // after Alt opens the bar
    int button;
    UINT reaches;
  };
  const Case cases[] = {
      {"Esc closed the pop-up, the title stays selected", {VK_DOWN, VK_ESCAPE}, BB_LEFT,
       WM_LBUTTONDOWN},
      {"the pop-up open", {VK_DOWN}, BB_LEFT, WM_LBUTTONDOWN},
      {"the right button", {}, BB_RIGHT, WM_RBUTTONDOWN},
  };
  for (const Case& c : cases) {
    Frame(MakeBar());
    const RECT client = ClientOnScreen();
    HeadlessPress(VK_MENU);
    for (UINT vk : c.keys) HeadlessPress(vk);
    HeadlessClick(client.left + 200, client.top + 120, c.button);
    PumpIdle();
    EXPECT_EQ(Of(WM_EXITMENULOOP).size(), 1u) << c.what;
    const auto presses = Of(c.reaches);
    ASSERT_EQ(presses.size(), 1u) << c.what;
    EXPECT_EQ(presses[0].hwnd, frame) << c.what;
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(200, 120)) << c.what;
    EXPECT_EQ(Of(c.reaches + 1).size(), 1u) << c.what;  // and its release
    EXPECT_TRUE(Commands().empty()) << c.what;
    DestroyWindow(frame);
  }
  // A click beside a pop-up of TrackPopupMenu only closes it.
  Frame(0);
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 7, "&Seven");
  const RECT client = ClientOnScreen();
  OnIdle({[&] { HeadlessClick(client.left + 200, client.top + 150); }});
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, client.left + 10, client.top + 10, 0, frame,
                           nullptr),
            0);
  PumpIdle();
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
  DestroyMenu(menu);
}

TEST_F(MenuTrack, TheSystemMenuOpensWithAltSpaceAndSendsSystemCommands) {
  Frame(MakeBar());
  const HMENU system = GetSystemMenu(frame, FALSE);
  HeadlessKey(VK_MENU, true);
  HeadlessPress(VK_SPACE);
  HeadlessKey(VK_MENU, false);
  HeadlessPress('C');  // Close
  PumpIdle();
  const auto selects = Of(WM_MENUSELECT);
  ASSERT_GE(selects.size(), 2u);
  // Restore, the first item, is grey for a window that is neither minimised nor maximised.
  EXPECT_EQ(selects[0].wParam, MAKEWPARAM(SC_RESTORE, MF_SYSMENU | MF_GRAYED | MF_HILITE));
  EXPECT_EQ((HMENU)selects[0].lParam, system);
  EXPECT_EQ(Commands(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsMenu(system));  // it went with its window
}

// A right click on a caption opens that window's system menu at the pointer, a document
// window's inside its frame as well; a right click in a client area opens none.
TEST_F(MenuTrack, ARightClickOnACaptionOpensItsSystemMenuThere) {
  Frame(MakeBar());
  const HWND document = scope.Add(CreateWindowExA(
      0, "MenuFrame", "Doc", WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 200, 100,
      frame, 0, 0, nullptr));
  PumpIdle();
  RECT f, d;
  GetWindowRect(frame, &f);
  GetWindowRect(document, &d);
  const int captionY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  const struct {
    HWND window;  // whose system menu opens, 0 for none
    POINT at;
  } cases[] = {
      {frame, {f.left + 200, f.top + captionY}},
      {document, {d.left + 120, d.top + captionY}},
      {0, {d.left + 100, d.bottom - 20}},  // the document's client area
  };
  for (const auto& c : cases) {
    log.Clear();
    OnIdle({[] { HeadlessPress(VK_ESCAPE); }});
    HeadlessClick(c.at.x, c.at.y, BB_RIGHT);
    PumpIdle();
    const auto popups = Of(WM_INITMENUPOPUP);
    if (c.window == 0) {
      EXPECT_TRUE(popups.empty());
      continue;
    }
    ASSERT_EQ(popups.size(), 1u) << c.at.x << "," << c.at.y;
    EXPECT_EQ(popups[0].hwnd, c.window);
    EXPECT_EQ((HMENU)popups[0].wParam, GetSystemMenu(c.window, FALSE));
    EXPECT_EQ(HIWORD(popups[0].lParam), TRUE);
  }
}

TEST_F(MenuTrack, ASystemMenuInTheBarSendsSystemCommands) {
  // As a maximised document window's system menu stands in its frame's menu bar.
  const HMENU bar = MakeBar();
  const HWND document = scope.Add(CreateWindowExA(0, "MenuFrame", "", WS_OVERLAPPEDWINDOW, 0, 0,
                                                  100, 100, 0, 0, 0, nullptr));
  const HMENU system = GetSystemMenu(document, FALSE);
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)system, "&Window");
  Frame(bar);
  HeadlessPress(VK_MENU);
  HeadlessPress(VK_LEFT);  // to the last item
  HeadlessPress(VK_DOWN);
  HeadlessPress('N');  // Minimize
  PumpIdle();
  const auto popups = Of(WM_INITMENUPOPUP);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].lParam, MAKELPARAM(3, TRUE));
  EXPECT_EQ(Commands(WM_SYSCOMMAND), (std::vector<WPARAM>{SC_KEYMENU, SC_MINIMIZE}));
  EXPECT_TRUE(Commands().empty());
  RemoveMenu(bar, 3, MF_BYPOSITION);
}

TEST_F(MenuTrack, PopupsShowOnPopupSurfacesAboveTheirOwner) {
  Frame(MakeBar());
  const RECT client = ClientOnScreen();
  const int row = GetSystemMetrics(SM_CYMENU) - 1;
  HeadlessSurfaceState state;
  bool shown = false;
  UINT separatorFlags = 0;
  log.handler = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (message == WM_ENTERIDLE && !shown) {
      shown = HeadlessGetSurface(WindowDisplaySurface((HWND)lParam), &state);
      // The pointer on the separator of the File pop-up: nothing to select there.
      HeadlessMouseMove(client.left + 30, client.top + 3 + row + 4);
    } else if (message == WM_MENUSELECT && LOWORD(wParam) == 0 && HIWORD(wParam) != 0xFFFF &&
               !(HIWORD(wParam) & MF_POPUP)) {
      separatorFlags = HIWORD(wParam);
      EndMenu();
    }
    return false;
  };
  HeadlessClick(client.left + 12, client.top - GetSystemMetrics(SM_CYMENU) / 2);
  PumpIdle();
  ASSERT_TRUE(shown);
  EXPECT_EQ(state.frame, BF_POPUP);
  EXPECT_TRUE(state.topmost);
  EXPECT_EQ(state.owner, WindowDisplaySurface(frame));
  EXPECT_EQ(separatorFlags, (UINT)(MF_SEPARATOR | MF_HILITE | MF_MOUSESELECT));
}

TEST_F(MenuTrack, TrackPopupMenuReturnsTheCommandOrPostsIt) {
  Frame(0);
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 7, "&Seven");
  AppendMenuA(menu, MF_STRING, 8, "&Eight");
  struct Case {
    UINT flags;
    std::vector<UINT> keys;
    BOOL result;
    std::vector<WPARAM> commands;
  };
  const Case cases[] = {
      {TPM_RETURNCMD, {VK_DOWN, VK_DOWN, VK_RETURN}, 8, {}},
      {TPM_RETURNCMD, {VK_DOWN, VK_ESCAPE}, 0, {}},
      {TPM_RETURNCMD, {'S'}, 7, {}},
      {0, {VK_UP, VK_RETURN}, TRUE, {8}},
  };
  for (const Case& c : cases) {
    log.Clear();
    for (UINT vk : c.keys) PostKey(vk);
    EXPECT_EQ(TrackPopupMenu(menu, c.flags, 100, 100, 0, frame, nullptr), c.result);
    PumpIdle();
    EXPECT_EQ(Commands(), c.commands);
  }
  // The right button chooses only with TPM_RIGHTBUTTON; a click outside ends the menu.
  for (UINT flags : {TPM_RETURNCMD, TPM_RETURNCMD | TPM_RIGHTBUTTON}) {
    OnIdle({[] {
              HeadlessMouseMove(120, 108);
              HeadlessButton(BB_RIGHT, true);
              HeadlessButton(BB_RIGHT, false);
            },
            [] { HeadlessClick(700, 700); }});
    EXPECT_EQ(TrackPopupMenu(menu, flags, 100, 100, 0, frame, nullptr),
              (flags & TPM_RIGHTBUTTON) ? 7 : 0);
  }
  DestroyMenu(menu);
}

TEST_F(MenuTrack, OwnerDrawnItemsAreMeasuredBeforeTheyAreDrawn) {
  Frame(0);
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_OWNERDRAW, 5, (LPCSTR)(ULONG_PTR)0x1234);
  std::vector<LoggedMsg> owner;
  log.handler = [&owner](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      EXPECT_EQ(mi->CtlType, (UINT)ODT_MENU);
      EXPECT_EQ(mi->itemID, 5u);
      EXPECT_EQ(mi->itemData, 0x1234u);
      mi->itemWidth = 60;
      mi->itemHeight = 20;
    } else if (message == WM_DRAWITEM) {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      EXPECT_EQ(di->rcItem.right - di->rcItem.left, 60);
      EXPECT_EQ(di->rcItem.bottom - di->rcItem.top, 20);
      EXPECT_EQ(di->itemData, 0x1234u);
    } else {
      return false;
    }
    owner.push_back({0, message, 0, 0});
    *result = TRUE;
    return true;
  };
  PostKey(VK_DOWN);
  PostKey(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, frame, nullptr), 0);
  ASSERT_GE(owner.size(), 2u);
  EXPECT_EQ(owner[0].message, (UINT)WM_MEASUREITEM);
  for (size_t i = 1; i < owner.size(); ++i) EXPECT_EQ(owner[i].message, (UINT)WM_DRAWITEM) << i;
  DestroyMenu(menu);
}

// The menu demonstration of the lessons: SC_KEYMENU, then keys posted on a timer, Right once,
// Down twice and Enter, reach the third item (after one separator) of the second menu while
// thread hooks drop the user's key and click.
int g_hookCalls[2];
LRESULT SwallowKeys(int code, WPARAM, LPARAM) {
  if (code != HC_ACTION) return 0;
  ++g_hookCalls[0];
  return 1;
}
LRESULT SwallowMouse(int code, WPARAM, LPARAM) {
  if (code != HC_ACTION) return 0;
  ++g_hookCalls[1];
  return 1;
}

TEST_F(MenuTrack, PostedKeysDriveTheMenuWhileHooksDropInput) {
  HeadlessClockStop();  // the demonstration's timer runs on the real clock
  Frame(MakeBar());
  const UINT script[] = {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN};
  size_t step = 0;
  HHOOK hooks[2] = {};
  log.handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_TIMER || step > std::size(script)) return false;
    if (step == std::size(script)) {
      KillTimer(hwnd, 1);
      UnhookWindowsHookEx(hooks[0]);
      UnhookWindowsHookEx(hooks[1]);
      ++step;
      return true;
    }
    const UINT vk = script[step++];
    const LPARAM scan = (LPARAM)(vk == VK_RIGHT ? 0x4D : vk == VK_DOWN ? 0x50 : 0x1C) << 16;
    PostMessageA(hwnd, WM_KEYDOWN, vk, 1 | scan);
    if (vk == VK_RETURN) PostMessageA(hwnd, WM_CHAR, '\r', 1 | scan);
    PostMessageA(hwnd, WM_KEYUP, vk, 1 | scan | (1 << 28) | (1u << 30) | (1u << 31));
    return true;
  };
  g_hookCalls[0] = g_hookCalls[1] = 0;
  hooks[0] = SetWindowsHookExA(WH_KEYBOARD, SwallowKeys, 0, GetCurrentThreadId());
  hooks[1] = SetWindowsHookExA(WH_MOUSE, SwallowMouse, 0, GetCurrentThreadId());
  ASSERT_NE(hooks[0], 0u);
  ASSERT_NE(hooks[1], 0u);
  PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);
  SetTimer(frame, 1, 5, nullptr);
  // The user presses Esc and clicks beside the menu: either would end it.
  HeadlessPress(VK_ESCAPE);
  HeadlessClick(100, 150);
  MSG msg;
  while (step <= std::size(script) && GetMessageA(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  PumpIdle();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{202}));
  EXPECT_EQ(g_hookCalls[0], 2);  // Esc down and up
  EXPECT_EQ(g_hookCalls[1], 3);  // the move, the press and the release
}

TEST_F(MenuTrack, HooksSeeInputNotPostedMessages) {
  g_hookCalls[0] = g_hookCalls[1] = 0;
  Frame(0);
  const HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, SwallowKeys, 0, GetCurrentThreadId());
  PostKey('A');
  HeadlessPress('B');
  PumpIdle();
  EXPECT_EQ(g_hookCalls[0], 2);
  EXPECT_EQ(log.Of(frame, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_FALSE(UnhookWindowsHookEx(hook));
  EXPECT_EQ(SetWindowsHookExA(WH_KEYBOARD, SwallowKeys, 0, 0), 0u);  // no hooks for every thread
}

}  // namespace
