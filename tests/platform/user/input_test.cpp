// Mouse routing and hit testing, double clicks, capture and WM_CANCELMODE, focus,
// activation, keys and characters.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/headless/headless.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "platform/user/snapshot.h"
#include "tests/platform/user/user_fixture.h"

namespace {

class UserInput : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessClockStart(5000);
    logScope_ = std::make_unique<LogScope>(&log);
    HeadlessMouseMove(0, 0);
  }
  void TearDown() override {
    logScope_.reset();
    HeadlessClockStop();
  }
  HWND Top(LPCSTR cls, UINT classStyle = 0, DWORD style = WS_POPUP | WS_VISIBLE, int x = 100,
           int y = 100) {
    RegisterLoggingClass(cls, classStyle);
    return scope.Add(CreateWindowExA(0, cls, "", style, x, y, 200, 150, 0, 0, 0, nullptr));
  }
  MessageLog log;
  WindowScope scope;
  std::unique_ptr<LogScope> logScope_;
};

TEST_F(UserInput, DoubleClicksOnlyWithClassStyle) {
  struct Case {
    UINT classStyle;
    DWORD gapMs;
    int dx;
    UINT second;
  };
  const Case cases[] = {
      {CS_DBLCLKS, 200, 0, WM_LBUTTONDBLCLK},
      {CS_DBLCLKS, 200, 2, WM_LBUTTONDBLCLK},  // within the double-click box
      {CS_DBLCLKS, 200, 3, WM_LBUTTONDOWN},    // outside it
      {CS_DBLCLKS, 600, 0, WM_LBUTTONDOWN},    // too slow
      {0, 200, 0, WM_LBUTTONDOWN},             // the class does not ask for them
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "Clicks" + std::to_string(n++);
    const HWND w = Top(name.c_str(), c.classStyle);
    PumpIdle();
    log.Clear();
    HeadlessClick(150, 150);
    HeadlessClockAdvance(c.gapMs);
    HeadlessClick(150 + c.dx, 150);
    PumpIdle();
    EXPECT_EQ(log.Of(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, c.second}))
        << name;
    DestroyWindow(w);
    HeadlessClockAdvance(1000);
  }
}

TEST_F(UserInput, ThirdQuickClickStartsAgain) {
  const HWND w = Top("Triple", CS_DBLCLKS);
  PumpIdle();
  log.Clear();
  for (int i = 0; i < 3; ++i) {
    HeadlessClick(150, 150);
    HeadlessClockAdvance(100);
  }
  PumpIdle();
  EXPECT_EQ(log.Of(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(UserInput, ClientAndNonClientMessages) {
  const HWND w = Top("Framed", 0, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  PumpIdle();
  POINT origin = {0, 0};
  ClientToScreen(w, &origin);
  log.Clear();
  HeadlessClick(origin.x + 5, origin.y + 7);
  HeadlessClick(origin.x + 5, origin.y - 5);  // on the caption
  PumpIdle();
  bool client = false, nonClient = false;
  for (const LoggedMsg& e : log.entries) {
    if (e.message == WM_LBUTTONDOWN) {
      client = true;
      EXPECT_EQ(GET_X_LPARAM(e.lParam), 5);
      EXPECT_EQ(GET_Y_LPARAM(e.lParam), 7);
      EXPECT_TRUE(e.wParam & MK_LBUTTON);
    }
    if (e.message == WM_NCLBUTTONDOWN) {
      nonClient = true;
      EXPECT_EQ(e.wParam, (WPARAM)HTCAPTION);
      EXPECT_EQ(GET_Y_LPARAM(e.lParam), origin.y - 5) << "screen coordinates";
    }
  }
  EXPECT_TRUE(client);
  EXPECT_TRUE(nonClient);
}

TEST_F(UserInput, TransparentHitPassesToWindowBelow) {
  const HWND top = Top("Holder", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  RegisterLoggingClass("Glass");
  const HWND lower = CreateWindowExA(0, "Glass", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, (HMENU)2, 0, nullptr);
  const HWND glass = CreateWindowExA(0, "Glass", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, (HMENU)1, 0, nullptr);
  SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  log.handler = [glass](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (h != glass || m != WM_NCHITTEST) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  PumpIdle();
  log.Clear();
  HeadlessClick(20, 20);
  PumpIdle();
  EXPECT_EQ(log.Count(lower, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(log.Count(glass, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(log.Count(glass, WM_NCHITTEST), 3) << "asked for the move, the press and the release";
}

// An owner brought to the top, activated or not, stays below the windows it owns: in the
// layer's hit testing and on the display.
TEST_F(UserInput, AnOwnerBroughtToTheTopStaysBelowTheWindowsItOwns) {
  const HWND owner = Top("PanelOwner", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  RegisterLoggingClass("OwnedPanel");
  const HWND panel = scope.Add(CreateWindowExA(0, "OwnedPanel", "", WS_POPUP | WS_VISIBLE, 100,
                                               100, 200, 150, owner, 0, 0, nullptr));
  for (UINT activation : {UINT(SWP_NOACTIVATE), 0u}) {
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | activation);
    EXPECT_EQ(WindowFromPoint({150, 120}), panel) << activation;
    const std::vector<BackendSurface> stack = HeadlessStack();  // top first
    const auto at = [&](HWND w) {
      return std::find(stack.begin(), stack.end(), WindowDisplaySurface(w)) - stack.begin();
    };
    EXPECT_LT(at(panel), at(owner)) << activation;
  }
}

TEST_F(UserInput, PressesInAChildTellTheParents) {
  const HWND top = Top("NotifyTop", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  RegisterLoggingClass("NotifyChild");
  const HWND middle = CreateWindowExA(0, "NotifyChild", "", WS_CHILD | WS_VISIBLE, 10, 10, 150, 120,
                                      top, (HMENU)1, 0, nullptr);
  CreateWindowExA(0, "NotifyChild", "", WS_CHILD | WS_VISIBLE, 20, 20, 50, 50, middle, (HMENU)2,
                  0, nullptr);  // `inner`
  CreateWindowExA(WS_EX_NOPARENTNOTIFY, "NotifyChild", "", WS_CHILD | WS_VISIBLE, 80, 20, 50, 50,
                  middle, (HMENU)3, 0, nullptr);  // `quiet`
  PumpIdle();
  struct Case {
    POINT at;
    UINT button;
    std::vector<HWND> told;  // in order, each with the point in its client coordinates
  };
  const Case cases[] = {
      {{35, 35}, BB_LEFT, {middle, top}},  // in `inner`: its parent, then the parent's parent
      {{35, 35}, BB_RIGHT, {middle, top}},
      {{100, 35}, BB_LEFT, {}},            // in `quiet`
      {{15, 15}, BB_LEFT, {top}},          // in `middle`
      {{5, 5}, BB_LEFT, {}},               // the top-level window itself
  };
  for (const Case& c : cases) {
    log.Clear();
    HeadlessClick(c.at.x, c.at.y, c.button);
    PumpIdle();
    std::vector<HWND> told;
    for (const LoggedMsg& e : log.entries) {
      if (e.message != WM_PARENTNOTIFY) continue;
      told.push_back(e.hwnd);
      POINT p = c.at;
      ScreenToClient(e.hwnd, &p);
      EXPECT_EQ(e.wParam, (WPARAM)(c.button == BB_LEFT ? WM_LBUTTONDOWN : WM_RBUTTONDOWN));
      EXPECT_EQ(e.lParam, MAKELPARAM(p.x, p.y));
    }
    EXPECT_EQ(told, c.told) << c.at.x << "," << c.at.y;
  }
}

TEST_F(UserInput, CaptureGetsEverythingUntilCancelled) {
  const HWND a = Top("CapA", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  const HWND b = Top("CapB", 0, WS_POPUP | WS_VISIBLE, 300, 0);
  PumpIdle();
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  log.Clear();
  HeadlessMouseMove(350, 20);  // over b
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_EQ(log.Count(b, WM_LBUTTONDOWN), 0);
  ASSERT_EQ(log.Count(a, WM_LBUTTONDOWN), 1);
  for (const LoggedMsg& e : log.entries) {
    if (e.hwnd == a && e.message == WM_MOUSEMOVE) {
      EXPECT_EQ(GET_X_LPARAM(e.lParam), 350);
    }
  }
  // Disabling the window cancels its mode: the default handling lets the capture go.
  log.Clear();
  EnableWindow(a, FALSE);
  EXPECT_EQ(log.Of(a, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}),
            (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}));
  EXPECT_EQ(GetCapture(), 0u);
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  EXPECT_EQ(log.Count(b, WM_LBUTTONUP), 1);
}

// A press given while a window held the capture but taken once it let go (a second quick click
// on a scroll arrow, given while the first one's loop still ran) goes where the pointer is.
TEST_F(UserInput, InputQueuedUnderACaptureReleasedSinceGoesWhereThePointerIs) {
  const HWND a = Top("HeldA", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  const HWND b = Top("HeldB", 0, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300, 0);
  PumpIdle();
  POINT origin = {0, 0};
  ClientToScreen(b, &origin);
  SetCapture(a);
  log.Clear();
  HeadlessMouseMove(origin.x + 5, origin.y + 7);
  HeadlessButton(BB_LEFT, true);
  HeadlessButton(BB_LEFT, false);
  HeadlessMouseMove(origin.x + 5, origin.y - 5);  // on the caption
  HeadlessButton(BB_LEFT, true);
  HeadlessButton(BB_LEFT, false);
  ReleaseCapture();
  PumpIdle();
  EXPECT_EQ(log.Of(a, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}), std::vector<UINT>{});
  EXPECT_EQ(log.Of(b, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}));
  for (const LoggedMsg& e : log.entries)
    if (e.hwnd == b && e.message == WM_LBUTTONDOWN) { EXPECT_EQ(e.lParam, MAKELPARAM(5, 7)); }
}

// A press given on a pop-up that is hidden or gone before the press is taken (a menu chosen
// from by keys the thread had yet to read) goes where the pointer is, and so does the drag
// that follows it.
TEST_F(UserInput, APressOnAWindowHiddenOrGoneBeforeItIsTakenGoesWhereThePointerIs) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    const HWND below = Top("UnderPopUp", 0, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0);
    const HWND popup = Top("PopUpOver", 0, WS_POPUP | WS_VISIBLE, 50, 50);
    PumpIdle();
    log.Clear();
    HeadlessMouseMove(60, 70);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove(80, 90);
    if (destroy) DestroyWindow(popup);
    else ShowWindow(popup, SW_HIDE);
    HeadlessButton(BB_LEFT, false);
    PumpIdle();
    EXPECT_EQ(log.Of(popup, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}), std::vector<UINT>{});
    EXPECT_EQ(log.Of(below, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    POINT origin = {0, 0};
    ClientToScreen(below, &origin);
    for (const LoggedMsg& e : log.entries)
      if (e.hwnd == below && e.message == WM_LBUTTONDOWN) {
        EXPECT_EQ(e.lParam, MAKELPARAM(60 - origin.x, 70 - origin.y));
      }
    if (!destroy) DestroyWindow(popup);
    DestroyWindow(below);
  }
}

TEST_F(UserInput, FocusMessagesNameTheOtherWindow) {
  const HWND top = Top("FocusTop");
  const HWND one = CreateWindowExA(0, "FocusTop", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, (HMENU)1, 0, nullptr);
  const HWND two = CreateWindowExA(0, "FocusTop", "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, (HMENU)2, 0, nullptr);
  PumpIdle();
  SetFocus(one);
  log.Clear();
  EXPECT_EQ(SetFocus(two), one);
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].hwnd, one);
  EXPECT_EQ(log.entries[0].message, (UINT)WM_KILLFOCUS);
  EXPECT_EQ((HWND)log.entries[0].wParam, two);
  EXPECT_EQ(log.entries[1].hwnd, two);
  EXPECT_EQ(log.entries[1].message, (UINT)WM_SETFOCUS);
  EXPECT_EQ((HWND)log.entries[1].wParam, one);
  EXPECT_EQ(GetFocus(), two);

  // Keys go to the focus window; the thread's key state follows the messages it takes.
  log.Clear();
  HeadlessKey(VK_SHIFT, true);
  HeadlessPress('A');
  HeadlessKey(VK_SHIFT, false);
  MSG msg;
  bool shiftSeen = false;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN && msg.wParam == 'A') shiftSeen = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_TRUE(shiftSeen);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_EQ(log.Of(two, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
  for (const LoggedMsg& e : log.entries) {
    if (e.message == WM_CHAR) {
      EXPECT_EQ(e.wParam, (WPARAM)'A');
    }
  }
}

TEST_F(UserInput, ActivationMessagesInOrder) {
  const HWND first = Top("ActA", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  const HWND second = Top("ActB", 0, WS_POPUP, 300, 0);
  PumpIdle();
  EXPECT_EQ(GetActiveWindow(), first);
  log.Clear();
  ShowWindow(second, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), second);
  std::vector<std::pair<HWND, UINT>> order;
  for (const LoggedMsg& e : log.entries)
    if (e.message == WM_NCACTIVATE || e.message == WM_ACTIVATE || e.message == WM_SETFOCUS ||
        e.message == WM_KILLFOCUS)
      order.emplace_back(e.hwnd, e.message);
  const std::vector<std::pair<HWND, UINT>> expected = {
      {first, WM_NCACTIVATE}, {first, WM_ACTIVATE}, {second, WM_NCACTIVATE},
      {second, WM_ACTIVATE},  {first, WM_KILLFOCUS}, {second, WM_SETFOCUS}};
  EXPECT_EQ(order, expected);
  // Clicking the first window activates it again, through WM_MOUSEACTIVATE.
  log.Clear();
  HeadlessClick(50, 50);
  PumpIdle();
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(log.Count(first, WM_MOUSEACTIVATE), 1);
}

// The display's request to close a window reaches it as the close command only while the
// window is enabled: behind a modal dialog, which disables it, the request is dropped.
TEST_F(UserInput, TheDisplaysCloseReachesOnlyAnEnabledWindow) {
  const HWND main = Top("CloseMain", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  PumpIdle();
  EnableWindow(main, FALSE);
  log.Clear();
  HeadlessRequestClose(WindowDisplaySurface(main));
  PumpIdle();
  EXPECT_EQ(log.Count(main, WM_SYSCOMMAND), 0);
  EXPECT_TRUE(IsWindow(main));
  EnableWindow(main, TRUE);
  HeadlessRequestClose(WindowDisplaySurface(main));
  PumpIdle();
  EXPECT_EQ(log.Count(main, WM_SYSCOMMAND), 1);
  EXPECT_FALSE(IsWindow(main)) << "the default close destroys it";
}

// The display's word that a window has the keyboard may come after the program has activated
// another one itself (a message box shown while the thread was busy): the later choice holds,
// and the keys go to the window the program activated.
TEST_F(UserInput, AnActivationTheDisplayToldBeforeTheProgramsOwnIsPassedOver) {
  const HWND main = Top("LateMain", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  PumpIdle();
  ASSERT_EQ(GetActiveWindow(), main);
  // The display takes the keyboard from the window and gives it back; the thread is busy and
  // reads neither yet.
  HeadlessFocus(WindowDisplaySurface(main), false);
  HeadlessFocus(WindowDisplaySurface(main), true);
  const HWND box = Top("LateBox", 0, WS_POPUP, 300, 0);
  ShowWindow(box, SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), box);
  PumpIdle();
  EXPECT_EQ(GetActiveWindow(), box);
  log.Clear();
  HeadlessPress(VK_RETURN);
  PumpIdle();
  EXPECT_EQ(log.Count(box, WM_KEYDOWN), 1) << "the key reaches the box";
  EXPECT_EQ(log.Count(main, WM_KEYDOWN), 0);
}

// The display takes the keyboard from one window and gives it to another of the thread's before
// the thread reads either, in either order (a loss may be told after the gain): the second is
// activated and gets the keys.
TEST_F(UserInput, TheKeyboardMovedBetweenTwoWindowsOfTheThreadActivatesTheSecond) {
  for (const bool lossFirst : {true, false}) {
    const HWND first = Top("MovedFrom", 0, WS_POPUP | WS_VISIBLE, 0, 0);
    const HWND second = Top("MovedTo", 0, WS_POPUP | WS_VISIBLE, 300, 0);
    SetActiveWindow(first);
    PumpIdle();
    ASSERT_EQ(GetActiveWindow(), first);
    if (lossFirst) HeadlessFocus(WindowDisplaySurface(first), false);
    HeadlessFocus(WindowDisplaySurface(second), true);
    if (!lossFirst) HeadlessFocus(WindowDisplaySurface(first), false);
    PumpIdle();
    EXPECT_EQ(GetActiveWindow(), second) << lossFirst;
    EXPECT_EQ(GetForegroundWindow(), second) << lossFirst;
    log.Clear();
    HeadlessPress(VK_RETURN);
    PumpIdle();
    EXPECT_EQ(log.Count(second, WM_KEYDOWN), 1) << "the key reaches the window given the keyboard";
    DestroyWindow(first);
    DestroyWindow(second);
    PumpIdle();
  }
}

// The display gives the keyboard to a window while the thread tells the first that it lost it:
// to the second window, or back to the first (a manager that moves the keyboard away and back
// at once). The window given it is activated and gets the keys.
TEST_F(UserInput, TheKeyboardGivenWhileTheThreadDeactivatesActivatesTheWindowGivenIt) {
  for (const bool back : {false, true}) {
    const HWND first = Top("GivenFrom", 0, WS_POPUP | WS_VISIBLE, 0, 0);
    const HWND second = Top("GivenTo", 0, WS_POPUP | WS_VISIBLE, 300, 0);
    const HWND given = back ? first : second;
    SetActiveWindow(first);
    PumpIdle();
    ASSERT_EQ(GetActiveWindow(), first);
    bool told = false;
    log.handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
      if (hwnd == first && message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && !told) {
        told = true;
        HeadlessFocus(WindowDisplaySurface(given), true);
      }
      return false;
    };
    HeadlessFocus(WindowDisplaySurface(first), false);
    PumpIdle();
    log.handler = nullptr;
    ASSERT_TRUE(told) << back;
    EXPECT_EQ(GetActiveWindow(), given) << back;
    EXPECT_EQ(GetForegroundWindow(), given) << back;
    log.Clear();
    HeadlessPress(VK_RETURN);
    PumpIdle();
    EXPECT_EQ(log.Count(given, WM_KEYDOWN), 1) << back << ": the key reaches the window given it";
    DestroyWindow(first);
    DestroyWindow(second);
    PumpIdle();
  }
}

// The display gives the keyboard to a third window while the thread moves the activation from
// the first window to the second (the display's word on a window it had just told of, or a
// click): the display's later choice is activated and gets the keys.
TEST_F(UserInput, TheKeyboardGivenWhileTheThreadActivatesAnotherWindowActivatesTheWindowGivenIt) {
  const HWND first = Top("ActivatedFrom", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  const HWND second = Top("ActivatedTo", 0, WS_POPUP | WS_VISIBLE, 300, 0);
  const HWND given = Top("KeyboardGiven", 0, WS_POPUP | WS_VISIBLE, 600, 0);
  SetActiveWindow(first);
  PumpIdle();
  ASSERT_EQ(GetActiveWindow(), first);
  bool told = false;
  log.handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (hwnd == first && message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && !told) {
      told = true;
      HeadlessFocus(WindowDisplaySurface(given), true);
    }
    return false;
  };
  SetActiveWindow(second);
  PumpIdle();
  log.handler = nullptr;
  ASSERT_TRUE(told);
  EXPECT_EQ(GetActiveWindow(), given);
  EXPECT_EQ(GetForegroundWindow(), given);
  log.Clear();
  HeadlessPress(VK_RETURN);
  PumpIdle();
  EXPECT_EQ(log.Count(given, WM_KEYDOWN), 1) << "the key reaches the window given the keyboard";
  EXPECT_EQ(log.Count(second, WM_KEYDOWN), 0);
}

// A key let go while none of the program's windows has the keyboard (a dialog gone, the
// display not yet told of the window behind it) is let go for the thread that took its press:
// the thread holds it down no longer, and a shortcut without it matches afterwards. A press then
// goes nowhere, as before.
TEST_F(UserInput, AKeyLetGoWhileNoWindowHasTheKeyboardIsLetGoForTheThread) {
  const HWND main = Top("ReleaseMain", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  PumpIdle();
  ASSERT_EQ(GetActiveWindow(), main);
  HeadlessKey(VK_MENU, true);
  PumpIdle();
  ASSERT_TRUE(GetKeyState(VK_MENU) & 0x8000);
  log.Clear();
  HeadlessFocus(WindowDisplaySurface(main), false);
  HeadlessKey(VK_MENU, false);
  HeadlessPress('A');
  HeadlessFocus(WindowDisplaySurface(main), true);
  PumpIdle();
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000) << "Alt is up for the thread";
  EXPECT_EQ(log.Count(main, WM_SYSKEYUP), 1) << "the release of Alt";
  EXPECT_EQ(log.Count(main, WM_KEYDOWN), 0) << "the press went nowhere";
}

TEST_F(UserInput, TrackingLoopTakesOnlyMouseMessages) {
  // The shape of a sizing loop: capture, then take mouse messages only, without waiting,
  // until a button goes up; a WM_CANCELMODE ends it too.
  const HWND w = Top("Track", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  PumpIdle();
  PostMessageA(w, WM_USER, 0, 0);  // not a mouse message: stays queued
  SetCapture(w);
  HeadlessMouseMove(400, 300);
  HeadlessMouseMove(410, 305);
  HeadlessButton(BB_LEFT, false);
  std::vector<POINT> moves;
  bool released = false;
  for (int spins = 0; !released && spins < 1000; ++spins) {
    MSG msg;
    if (!PeekMessageA(&msg, w, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) continue;
    if (msg.message == WM_MOUSEMOVE) moves.push_back(msg.pt);
    released = msg.message == WM_LBUTTONUP;
  }
  ReleaseCapture();
  EXPECT_TRUE(released);
  ASSERT_EQ(moves.size(), 1u) << "moves that queue up are merged";
  EXPECT_EQ(moves[0].x, 410);
  MSG left;
  ASSERT_TRUE(PeekMessageA(&left, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(left.message, (UINT)WM_USER);
}

// A window that, on a press on its caption, runs a loop of its own first (as a document asks a
// question when it comes to the front) and so takes the release: the pointer then moves on and
// clicks elsewhere before the press reaches the default handling.
LRESULT CALLBACK AsksOnCaptionPress(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
    MSG msg;
    for (int spins = 0; spins < 1000; ++spins)
      if (PeekMessageA(&msg, 0, WM_NCLBUTTONUP, WM_NCLBUTTONUP, PM_REMOVE)) break;
    HeadlessMouseMove(260, 230);
    HeadlessClick(260, 230);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(UserInput, ACaptionPressWhoseReleaseWasTakenMovesNothing) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = AsksOnCaptionPress;
  wc.lpszClassName = "AsksOnCaptionPress";
  UnregisterClassA(wc.lpszClassName, 0);
  RegisterClassA(&wc);
  const HWND w = scope.Add(CreateWindowExA(0, wc.lpszClassName, "Asks", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           100, 100, 200, 150, 0, 0, 0, nullptr));
  PumpIdle();
  RECT before;
  GetWindowRect(w, &before);
  const POINT caption = {before.left + 60, before.top + GetSystemMetrics(SM_CYFRAME) + 4};
  ASSERT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  HeadlessClick(caption.x, caption.y);
  PumpIdle();
  RECT after;
  GetWindowRect(w, &after);
  EXPECT_TRUE(EqualRect(&before, &after)) << "moved to " << after.left << ", " << after.top;
  EXPECT_NE(GetCapture(), w);
}

// A quit that arrives during a modal loop ends it and is posted again for the loop outside.
TEST_F(UserInput, QuitEndsModalLoopsAndReachesTheLoopOutside) {
  const HWND w = Top("Quitting", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  PumpIdle();
  for (int code : {5, 6}) {
    PostQuitMessage(code);
    if (code == 5) {
      EXPECT_FALSE(DragDetect(w, {10, 10}));
    } else {
      SendMessageA(w, WM_SYSCOMMAND, SC_MOVE, MAKELPARAM(10, 10));  // the moving loop
    }
    EXPECT_NE(GetCapture(), w) << code;
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, 0, 0, 0)) << code;
    EXPECT_EQ(msg.wParam, (WPARAM)code);
  }
}

TEST_F(UserInput, ClassCursorShowsOverTheClientArea) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = LoggingProc;
  wc.hCursor = LoadCursorA(0, IDC_CROSS);
  wc.lpszClassName = "Crosshair";
  UnregisterClassA("Crosshair", 0);
  RegisterClassA(&wc);
  const HWND w = scope.Add(CreateWindowExA(0, "Crosshair", "", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, 500, 400, 100, 100, 0, 0, 0, nullptr));
  PumpIdle();
  HeadlessMouseMove(550, 450);
  PumpIdle();
  EXPECT_EQ(HeadlessCursorId(), 32515u);
  HeadlessMouseMove(501, 450);  // the left sizing edge
  PumpIdle();
  EXPECT_EQ(HeadlessCursorId(), 32644u) << "IDC_SIZEWE";
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(HeadlessCursorShown());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(HeadlessCursorShown());
  (void)w;
}

TEST_F(UserInput, AClipOverTheWholeScreenIsNoClip) {
  // A loop gives back the clip GetClipCursor answered before it: without a clip, the screen.
  RECT screen;
  ASSERT_TRUE(GetClipCursor(&screen));
  struct Case {
    const char* what;
    RECT clip;
    bool held;
  };
  const Case cases[] = {
      {"a part of the screen", {10, 20, 300, 200}, true},
      {"the screen", screen, false},
      {"beyond the screen", {-5, -5, screen.right + 5, screen.bottom + 5}, false},
      {"short of its last column", {0, 0, screen.right - 1, screen.bottom}, true},
  };
  for (const Case& c : cases) {
    ClipCursor(&c.clip);
    RECT held, answered;
    EXPECT_EQ(HeadlessConfinement(&held), c.held) << c.what;
    ASSERT_TRUE(GetClipCursor(&answered));
    EXPECT_TRUE(EqualRect(&answered, c.held ? &c.clip : &screen)) << c.what;
  }
  ClipCursor(nullptr);
}

TEST_F(UserInput, ContextMenuAndHelpReachTheParent) {
  const HWND top = Top("Helped", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  const HWND child = CreateWindowExA(0, "Helped", "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, top, (HMENU)9, 0, nullptr);
  PumpIdle();
  SetFocus(child);
  log.Clear();
  HeadlessClick(30, 30, BB_RIGHT);
  HeadlessPress(VK_F1);
  HeadlessPress(VK_APPS);
  // Shift+F10, Shift let go first, as quick fingers do.
  HeadlessKey(VK_SHIFT, true);
  HeadlessKey(VK_F10, true);
  HeadlessKey(VK_SHIFT, false);
  HeadlessKey(VK_F10, false);
  PumpIdle();
  std::vector<LPARAM> points;
  HWND clicked = 0;
  const HELPINFO* help = nullptr;
  for (const LoggedMsg& e : log.entries) {
    if (e.hwnd == top && e.message == WM_CONTEXTMENU) {
      points.push_back(e.lParam);
      clicked = (HWND)e.wParam;
    }
    if (e.hwnd == top && e.message == WM_HELP) help = reinterpret_cast<const HELPINFO*>(e.lParam);
  }
  ASSERT_EQ(points.size(), 3u) << "the child passes them on";
  EXPECT_EQ(clicked, child);
  EXPECT_EQ(GET_X_LPARAM(points[0]), 30) << "screen coordinates of the click";
  EXPECT_EQ(points[1], (LPARAM)-1) << "from the keyboard";
  EXPECT_EQ(points[2], (LPARAM)-1) << "Shift+F10";
  EXPECT_EQ(log.Count(top, WM_SYSCOMMAND), 0) << "F10 going up opens no menu";
  EXPECT_NE(help, nullptr);
  EXPECT_EQ(log.Count(child, WM_HELP), 1);
}

TEST_F(UserInput, CaptionHelpButtonThenAControlGivesItsHelp) {
  RegisterLoggingClass("Helped");
  const HWND top = scope.Add(CreateWindowExA(WS_EX_CONTEXTHELP, "Helped", "Help", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                             0, 0, 200, 120, 0, 0, 0, nullptr));
  const HWND child = CreateWindowExA(0, "Helped", "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, top, (HMENU)9, 0, nullptr);
  PumpIdle();
  // The help button sits left of the close button at the caption's right end: past the
  // 3-pixel frame, a 2-pixel gap, the 16-pixel close button and another gap.
  RECT r;
  GetWindowRect(top, &r);
  HELPINFO got = {};
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
    if (h == child && m == WM_HELP) got = *reinterpret_cast<const HELPINFO*>(lp);
    return false;
  };
  log.Clear();
  HeadlessClick(r.right - 3 - 2 - 16 - 2 - 8, r.top + 10);
  POINT inChild = {30, 30};
  ClientToScreen(child, &inChild);
  HeadlessClick(inChild.x, inChild.y);
  PumpIdle();
  EXPECT_EQ(log.Count(child, WM_HELP), 1);
  EXPECT_EQ(got.iCtrlId, 9);
  EXPECT_EQ((HWND)got.hItemHandle, child);
  EXPECT_EQ(got.MousePos.x, inChild.x);
}

TEST_F(UserInput, ChildFromPointSkipsInvisibleChildren) {
  const HWND top = Top("Points", 0, WS_POPUP | WS_VISIBLE, 0, 0);
  const HWND hidden = CreateWindowExA(0, "Points", "", WS_CHILD, 0, 0, 50, 50, top, (HMENU)1, 0, nullptr);
  const HWND shown = CreateWindowExA(0, "Points", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 80, top, (HMENU)2, 0, nullptr);
  EXPECT_EQ(ChildWindowFromPointEx(top, {10, 10}, CWP_ALL), hidden);
  EXPECT_EQ(ChildWindowFromPointEx(top, {10, 10}, CWP_SKIPINVISIBLE), shown);
  EXPECT_EQ(ChildWindowFromPointEx(top, {150, 100}, CWP_SKIPINVISIBLE), top);
  EXPECT_EQ(ChildWindowFromPointEx(top, {500, 10}, CWP_SKIPINVISIBLE), 0u) << "outside the parent";
  EXPECT_EQ(WindowFromPoint({10, 10}), shown);
}

}  // namespace
