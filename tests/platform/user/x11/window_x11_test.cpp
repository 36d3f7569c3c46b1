// The window layer on an X server, driven from outside: a second thread's window served
// while the first sleeps, keys and text through the input method into an edit, the capture
// and the cursor clip, a window manager's delete request, the keyboard held by the root or given
// back to an owner, and feedback drawn on the desktop.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "platform/controls/controls.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/threads.h"
#include "platform/user/input.h"
#include "platform/user/overlay.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/edit_spy.h"
#include "tests/platform/user/x11/x11_fixture.h"

namespace {

// A window that paints itself in its colour and turns red when clicked.
std::atomic<uint32_t> g_colour{0x0000FF};

LRESULT PainterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      g_colour = 0xFF0000;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      const HBRUSH brush = CreateSolidBrush(RgbToColorRef(g_colour));
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

TEST(X11Windows, ASecondThreadsWindowTakesAClickAndRepaintsWhileTheFirstSleeps) {
  ASSERT_NE(InstallX11(), nullptr);
  WindowScope scope;
  RegisterLoggingClass("Sleeper");
  scope.Add(CreateWindowExA(0, "Sleeper", "", WS_POPUP | WS_VISIBLE, 40, 100, 200, 150, 0, 0, 0,
                            nullptr));
  std::promise<DWORD> painterThread;
  std::thread painter([&] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PainterProc;
    wc.lpszClassName = "Painter";
    RegisterClassA(&wc);
    painterThread.set_value(GetCurrentThreadId());
    const HWND w = CreateWindowExA(0, "Painter", "", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150, 0,
                                   0, 0, nullptr);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    DestroyWindow(w);
  });
  // From here on this thread takes no message: it only looks at the screen.
  EXPECT_TRUE(ServerUntil([] { return ScreenIs(500, 175, 0x0000FF); })) << "the painter shows";
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "500", "175", "click", "1"}), 0);
  EXPECT_TRUE(ServerUntil([] { return ScreenIs(500, 175, 0xFF0000); })) << "and repaints red";
  PostThreadMessageA(painterThread.get_future().get(), WM_QUIT, 0, 0);
  painter.join();
}

// A host with a subclassed edit that has the keyboard, on the server too.
class X11Edit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InstallX11(), nullptr);
    ControlsRegisterClasses();
    RegisterLoggingClass("EditHost");
    host = scope.Add(CreateWindowExA(0, "EditHost", "Edit host", WS_POPUP | WS_VISIBLE, 50, 50, 300,
                                     80, 0, 0, 0, nullptr));
    edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 280, 24,
                           host, (HMENU)30, 0, nullptr);
    ASSERT_NE(edit, 0u);
    SetFocus(edit);
    const unsigned long window = XWindowOf(host);
    ASSERT_TRUE(PumpUntil([window] { return ServerFocus() == window; }))
        << "the host has the keyboard";
    SpyOnEdit(edit);
  }
  std::string Text() {
    char buffer[64];
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
  }
  std::vector<uint8_t> Chars() const {
    std::vector<uint8_t> out;
    for (const SeenKey& s : SeenKeys())
      if (s.message == WM_CHAR) out.push_back((uint8_t)s.key);
    return out;
  }
  MessageLog log;
  LogScope logScope{&log};
  WindowScope scope;
  HWND host = 0, edit = 0;
};

TEST_F(X11Edit, KeysReachASubclassedEditDownThenCharThenUp) {
  EXPECT_EQ(RunTool({"xdotool", "key", "5"}), 0);
  ASSERT_TRUE(PumpUntil([] { return SeenKeys().size() >= 3; }));
  ExpectDownThenCharThenUp('5');
}

// Ctrl with a letter types its control code, with a digit nothing.
TEST_F(X11Edit, CtrlWithALetterTypesItsControlCodeAndWithADigitNothing) {
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+b", "ctrl+1", "ctrl+shift+2", "7"}), 0);
  ASSERT_TRUE(PumpUntil([this] { return !Chars().empty() && Chars().back() == '7'; }));
  EXPECT_EQ(Chars(), (std::vector<uint8_t>{0x02, '7'}));
}

// Characters the keyboard lacks, typed through spare keys mapped to them.
TEST_F(X11Edit, TypedAccentAndHanArriveAsTheirUtf8Bytes) {
  EXPECT_TRUE(TypeText("\xC3\xA9"));
  ASSERT_TRUE(PumpUntil([this] { return Chars().size() >= 2; }));
  EXPECT_EQ(Chars(), (std::vector<uint8_t>{0xC3, 0xA9}));
  EXPECT_EQ(Text(), "\xC3\xA9");
  SeenKeys().clear();
  EXPECT_TRUE(TypeText("\xE4\xB8\xAD"));
  ASSERT_TRUE(PumpUntil([this] { return Chars().size() >= 3; }));
  EXPECT_EQ(Chars(), (std::vector<uint8_t>{0xE4, 0xB8, 0xAD}));
  EXPECT_EQ(Text(), "\xC3\xA9\xE4\xB8\xAD") << "the edit shows both characters";
}

// A key released on a window the layer no longer knows (a dialog that the key's press ended,
// destroyed before the release came) is released all the same: held down, it would go with
// every later key (Ctrl+P read as Ctrl+Alt+P).
TEST_F(X11Edit, AKeyReleasedOnAWindowGoneSinceIsUp) {
  const auto altDown = [] { return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0; };
  ASSERT_EQ(RunTool({"xdotool", "keydown", "alt"}), 0);
  ASSERT_TRUE(PumpUntil(altDown));
  const XConnection d = ConnectX();
  ASSERT_TRUE(d);
  const Window gone = XCreateSimpleWindow(d.get(), DefaultRootWindow(d.get()), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d.get(), gone);
  XEvent release = {};
  release.xkey.type = KeyRelease;
  release.xkey.display = d.get();
  release.xkey.window = gone;
  release.xkey.root = DefaultRootWindow(d.get());
  release.xkey.state = Mod1Mask;
  release.xkey.keycode = XKeysymToKeycode(d.get(), XK_Alt_L);
  release.xkey.same_screen = True;
  // Sent to a window of the layer with no event mask, it comes to the layer's connection as
  // told: on the window gone.
  ASSERT_NE(XSendEvent(d.get(), XWindowOf(host), False, 0, &release), 0);
  XFlush(d.get());
  EXPECT_TRUE(PumpUntil([&] { return !altDown(); }));
  EXPECT_EQ(RunTool({"xdotool", "keyup", "alt"}), 0);
}

TEST(X11Windows, ACapturedPressReleasedOutsideReportsThePointThere) {
  ASSERT_NE(InstallX11(), nullptr);
  MessageLog log;
  LogScope logScope(&log);
  log.handler = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_LBUTTONDOWN) SetCapture(hwnd);
    return false;
  };
  RegisterLoggingClass("Capturer");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Capturer", "", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                           100, 0, 0, 0, nullptr));
  ASSERT_TRUE(PumpUntilShown(w));
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "mousedown", "1", "mousemove", "600",
                     "500", "mouseup", "1"}),
            0);
  ASSERT_TRUE(PumpUntil([&] { return log.Count(w, WM_LBUTTONUP) == 1; }));
  for (const LoggedMsg& m : log.entries)
    if (m.hwnd == w && m.message == WM_LBUTTONUP) {
      EXPECT_EQ(GET_X_LPARAM(m.lParam), 500);
      EXPECT_EQ(GET_Y_LPARAM(m.lParam), 400) << "client coordinates of the point outside";
    }
  ReleaseCapture();
}

TEST(X11Windows, TheWheelTurnsInNotchesOf120) {
  ASSERT_NE(InstallX11(), nullptr);
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Wheeled");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Wheeled", "", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                           100, 0, 0, 0, nullptr));
  SetFocus(w);
  ASSERT_TRUE(PumpUntilShown(w));
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "150", "150", "click", "4", "click", "5"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return log.Count(w, WM_MOUSEWHEEL) == 2; }));
  std::vector<int> turns;
  for (const LoggedMsg& m : log.entries)
    if (m.hwnd == w && m.message == WM_MOUSEWHEEL) turns.push_back((SHORT)HIWORD(m.wParam));
  EXPECT_EQ(turns, (std::vector<int>{120, -120})) << "away from the user, then towards";
}

// The confinement holds once ClipCursor returns; a window under the pointer hears its moves. A
// clip over the whole screen holds nothing.
TEST(X11Windows, ClipCursorHoldsThePointerOnTheRectanglesEdge) {
  ASSERT_NE(InstallX11(), nullptr);
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Underneath");
  WindowScope scope;
  const HWND under = scope.Add(CreateWindowExA(0, "Underneath", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                               800, 700, 0, 0, 0, nullptr));
  ASSERT_TRUE(PumpUntilShown(under));
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "250", "250"}), 0);
  const RECT clip = {200, 200, 400, 300};
  ClipCursor(&clip);
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "700", "600"}), 0);
  const POINT held = PointerOnServer();
  EXPECT_EQ(held.x, 399);
  EXPECT_EQ(held.y, 299) << "the pointer stops on the rectangle's last row and column";
  EXPECT_TRUE(PumpUntil([] {
    POINT p;
    GetCursorPos(&p);
    return p.x == 399 && p.y == 299;
  }));
  ClipCursor(nullptr);
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "700", "600"}), 0);
  const POINT free = PointerOnServer();
  EXPECT_EQ(free.x, 700);
  EXPECT_EQ(free.y, 600) << "and moves freely again";

  // The screen given back as the clip (what a loop read before it clipped) leaves no grab that
  // keeps another program from the pointer.
  RECT screen;
  ASSERT_TRUE(GetClipCursor(&screen));
  ClipCursor(&screen);
  const XConnection other = ConnectX();
  ASSERT_TRUE(other);
  EXPECT_EQ(XGrabPointer(other.get(), DefaultRootWindow(other.get()), False, 0, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(other.get(), CurrentTime);
}

// A window covered and uncovered again and again while its thread paints it: the server's
// exposures are answered on the display thread, which never reads the pixels the painting
// thread is drawing.
TEST(X11Windows, ExposuresWhileTheWindowPaintsShowWhatItPresented) {
  ASSERT_NE(InstallX11(), nullptr);
  g_colour = 0x0000FF;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PainterProc;
  wc.lpszClassName = "Exposed";
  UnregisterClassA("Exposed", 0);
  RegisterClassA(&wc);
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Exposed", "", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                           200, 0, 0, 0, nullptr));
  ASSERT_TRUE(PumpUntilShown(w));
  std::atomic<bool> covering{true};
  std::thread cover([&covering] {
    const XConnection d = ConnectX();
    XSetWindowAttributes a = {};
    a.override_redirect = True;
    const Window over = XCreateWindow(d.get(), DefaultRootWindow(d.get()), 150, 150, 100, 60, 0,
                                      CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect, &a);
    for (int i = 0; i < 200; ++i) {
      XMapWindow(d.get(), over);
      XSync(d.get(), False);
      XUnmapWindow(d.get(), over);
      XSync(d.get(), False);
    }
    XDestroyWindow(d.get(), over);
    covering = false;
  });
  for (uint32_t colour = 0; covering; ++colour) {
    g_colour = 0x000100 * (colour & 0xFF) | 0x0000FF;
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    PumpIdle();
  }
  cover.join();
  g_colour = 0x00FF00;
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_TRUE(ServerUntil([] { return ScreenIs(200, 180, 0x00FF00); }));
}

TEST(X11Windows, ADeleteRequestOfAWindowManagerArrivesAsClose) {
  ASSERT_NE(InstallX11(), nullptr);
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Closable");
  WindowScope scope;
  const HWND w =
      scope.Add(CreateWindowExA(0, "Closable", "Closable", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                100, 300, 200, 0, 0, 0, nullptr));
  ASSERT_TRUE(PumpUntilShown(w));
  SendDeleteWindow(XWindowOf(w));
  EXPECT_TRUE(PumpUntil([&] { return log.Count(w, WM_CLOSE) == 1; }));
  EXPECT_FALSE(IsWindow(w)) << "the default handling closed it";
}

// While the root holds the keyboard (the window that had it went away, or another program put it
// there), the server tells the window under the pointer of it too. That window is not activated:
// the activation would follow the pointer, and the keys the program routes with it would go to a
// window the user never chose.
TEST(X11Windows, TheWindowUnderThePointerIsNotActivatedWhileTheRootHoldsTheKeyboard) {
  ASSERT_NE(InstallX11(), nullptr);
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("KeyboardHolder");
  WindowScope scope;
  const HWND main = scope.Add(CreateWindowExA(0, "KeyboardHolder", "", WS_POPUP | WS_VISIBLE, 50,
                                              50, 200, 150, 0, 0, 0, nullptr));
  const HWND panel = scope.Add(CreateWindowExA(0, "KeyboardHolder", "", WS_POPUP, 400, 50, 200,
                                               150, main, 0, 0, nullptr));
  ShowWindow(panel, SW_SHOWNOACTIVATE);
  const unsigned long mainOnServer = XWindowOf(main), panelOnServer = XWindowOf(panel);
  ASSERT_TRUE(PumpUntil([&] {
    return ServerFocus() == mainOnServer && ShownOnServer(panelOnServer);
  }));
  ASSERT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "500", "125"}), 0);
  if (const XConnection d = ConnectX())
    XSetInputFocus(d.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
  // The pointer moved after it: once the move arrives, the layer has taken what came before.
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "510", "130"}), 0);
  auto movedLast = [&] {
    for (const LoggedMsg& m : log.entries)
      if (m.hwnd == panel && m.message == WM_MOUSEMOVE && m.lParam == MAKELPARAM(110, 80))
        return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(movedLast));
  EXPECT_EQ(GetActiveWindow(), (HWND)0) << "the window that had the keyboard lost it";
  for (const LoggedMsg& m : log.entries)
    EXPECT_FALSE(m.hwnd == panel && m.message == WM_ACTIVATE && LOWORD(m.wParam) != WA_INACTIVE)
        << "the window under the pointer is activated";
}

// The stacking order of the top-level windows on the server, from the bottom.
std::vector<unsigned long> StackedOnServer() {
  std::vector<unsigned long> order;
  const XConnection d = ConnectX();
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (d && XQueryTree(d.get(), DefaultRootWindow(d.get()), &root, &parent, &children, &count))
    order.assign(children, children + count);
  if (children) XFree(children);
  return order;
}

// A dialog closed gives the keyboard back to its owner; a panel the owner owns stays above the
// owner on the screen, as the layer stacks them (clicks on the panel's place reach the panel).
TEST(X11Windows, TheKeyboardGivenBackToAnOwnerLeavesItsPanelAboveIt) {
  ASSERT_NE(InstallX11(), nullptr);
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("PanelOwner");
  WindowScope scope;
  const HWND main = scope.Add(CreateWindowExA(0, "PanelOwner", "", WS_POPUP | WS_VISIBLE, 50, 50,
                                              400, 300, 0, 0, 0, nullptr));
  const HWND panel = scope.Add(CreateWindowExA(0, "PanelOwner", "", WS_POPUP, 300, 100, 200, 150,
                                               main, 0, 0, nullptr));
  ShowWindow(panel, SW_SHOWNOACTIVATE);
  const HWND dialog = scope.Add(CreateWindowExA(0, "PanelOwner", "", WS_POPUP | WS_VISIBLE, 100,
                                                400, 200, 100, main, 0, 0, nullptr));
  const unsigned long mainOnServer = XWindowOf(main), panelOnServer = XWindowOf(panel),
                      dialogOnServer = XWindowOf(dialog);
  ASSERT_TRUE(PumpUntil([&] {
    return ServerFocus() == dialogOnServer && ShownOnServer(panelOnServer);
  }));
  // The pointer moved over the dialog after it: once the move arrives, the layer has taken the
  // keyboard changes the server made before (the server can give the dialog the keyboard before
  // the program hears that it did), so the dialog is hidden as the active window.
  EXPECT_EQ(RunTool({"xdotool", "mousemove", "150", "450"}), 0);
  ASSERT_TRUE(PumpUntil([&] {
    for (const LoggedMsg& m : log.entries)
      if (m.hwnd == dialog && m.message == WM_MOUSEMOVE && m.lParam == MAKELPARAM(50, 50)) return true;
    return false;
  }));
  ASSERT_EQ(GetActiveWindow(), dialog);
  ShowWindow(dialog, SW_HIDE);
  ASSERT_EQ(GetActiveWindow(), main);
  ASSERT_TRUE(PumpUntil([&] { return ServerFocus() == mainOnServer; }));
  const std::vector<unsigned long> order = StackedOnServer();
  const auto at = [&](unsigned long w) {
    return std::find(order.begin(), order.end(), w) - order.begin();
  };
  ASSERT_LT(at(mainOnServer), (long)order.size());
  EXPECT_GT(at(panelOnServer), at(mainOnServer)) << "the panel is above its owner";
}

// A panel shown before its owner is still above the owner once the owner shows (the server
// puts a window it maps on top; the layer keeps the owner below what it owns).
TEST(X11Windows, APanelShownBeforeItsOwnerStaysAboveItWhenTheOwnerShows) {
  ASSERT_NE(InstallX11(), nullptr);
  RegisterLoggingClass("LateOwner");
  WindowScope scope;
  const HWND main = scope.Add(CreateWindowExA(0, "LateOwner", "", WS_POPUP, 50, 50, 400, 300, 0,
                                              0, 0, nullptr));
  // Active while hidden, it is not brought to the top again when it shows.
  SetActiveWindow(main);
  const HWND panel = scope.Add(CreateWindowExA(0, "LateOwner", "", WS_POPUP, 300, 100, 200, 150,
                                               main, 0, 0, nullptr));
  ShowWindow(panel, SW_SHOWNOACTIVATE);
  ShowWindow(main, SW_SHOW);
  const unsigned long mainOnServer = XWindowOf(main), panelOnServer = XWindowOf(panel);
  EXPECT_TRUE(PumpUntil([&] {
    if (!ShownOnServer(mainOnServer) || !ShownOnServer(panelOnServer)) return false;
    const std::vector<unsigned long> order = StackedOnServer();
    return std::find(order.begin(), order.end(), panelOnServer) >
           std::find(order.begin(), order.end(), mainOnServer);
  })) << "the panel above its owner";
}

TEST(X11Windows, AnInvertedFrameOnTheDesktopShowsOnTheRootAndDrawingItAgainErasesIt) {
  ASSERT_NE(InstallX11(), nullptr);
  WindowScope scope;
  RegisterLoggingClass("OverlayBack", 0, 0, 0, (HBRUSH)GetStockObject(GRAY_BRUSH));
  const HWND back = scope.Add(CreateWindowExA(0, "OverlayBack", "", WS_POPUP | WS_VISIBLE, 100, 100,
                                              200, 100, 0, 0, 0, nullptr));
  UpdateWindow(back);
  ASSERT_TRUE(PumpUntil([] { return ScreenIs(150, 150, 0x808080); }));
  const RECT area = {70, 70, 270, 190};
  Surface before;
  ASSERT_TRUE(ReadScreen(area.left, area.top, 200, 120, &before));

  // The frame's bars inverted with white: they show white over the window and beside it.
  const RECT frame = {80, 80, 260, 180};
  auto draw = [&frame] {
    const HDC dc = GetDCEx(GetDesktopWindow(), 0, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    PatBlt(dc, frame.left, frame.top, w, 3, PATINVERT);
    PatBlt(dc, frame.left, frame.bottom - 3, w, 3, PATINVERT);
    PatBlt(dc, frame.left, frame.top + 3, 3, h - 6, PATINVERT);
    PatBlt(dc, frame.right - 3, frame.top + 3, 3, h - 6, PATINVERT);
    SelectObject(dc, old);
    ReleaseDC(GetDesktopWindow(), dc);
  };
  Surface framed = before;
  framed.pixels = framed.storage.data();
  for (int y = frame.top; y < frame.bottom; ++y)
    for (int x = frame.left; x < frame.right; ++x)
      if (x < frame.left + 3 || x >= frame.right - 3 || y < frame.top + 3 || y >= frame.bottom - 3)
        SurfaceRow(framed, y - area.top)[x - area.left] = 0xFFFFFF;
  ASSERT_TRUE(LockWindowUpdate(GetDesktopWindow()));
  draw();
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(area, framed); })) << "the frame shows";
  draw();
  EXPECT_TRUE(PumpUntil([&] { return ScreenShows(area, before); })) << "and is gone again";
  LockWindowUpdate(0);
}

}  // namespace
