// Classes, creation and destruction order, window words, subclassing, properties and the tree.
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/atoms.h"
#include "platform/base/lasterror.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// Drives the window layer through its public calls and checks what comes back: return values, last
// errors, and the messages that LoggingProc records. A case that compares messages makes its
// MessageLog current before it creates a window, since creation itself sends messages. Where a
// case has both scopes, the LogScope is declared before the WindowScope, so the windows are
// destroyed first, while the log is still current. Cases without a log use the logging class just
// as a plain window class. Registered classes outlive a case, which is why the cases use different
// class names.
constexpr HINSTANCE MODULE_A = 0x1001;
constexpr HINSTANCE MODULE_B = 0x1002;

TEST(UserClasses, LookUpByModuleAndName) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Probe";
  wc.hInstance = MODULE_A;
  wc.cbWndExtra = 12;
  // A registration lasts beyond one case, so leftovers under both modules go first. The results
  // are ignored because there may be nothing to remove.
  UnregisterClassA("Probe", MODULE_A);
  UnregisterClassA("Probe", MODULE_B);
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(RegisterClassA(&wc), 0) << "a second registration for the same module";
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);

  WNDCLASSA found = {};
  EXPECT_TRUE(GetClassInfoA(MODULE_A, "PROBE", &found)) << "names ignore case";
  EXPECT_EQ(found.cbWndExtra, 12);
  EXPECT_FALSE(GetClassInfoA(MODULE_B, "Probe", &found)) << "another module does not see it";
  EXPECT_EQ(CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 10, 10, 0, 0, MODULE_B, nullptr), 0u);

  // The two registrations differ in cbWndExtra, 12 against 4, so the value read back tells which
  // module's class the lookup found.
  wc.hInstance = MODULE_B;
  wc.cbWndExtra = 4;
  ASSERT_NE(RegisterClassA(&wc), 0) << "the same name for a second module";
  ASSERT_TRUE(GetClassInfoA(MODULE_B, "Probe", &found));
  EXPECT_EQ(found.cbWndExtra, 4);

  // Windows of a class keep it registered.
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 10, 10, 0, 0, MODULE_A, nullptr));
  ASSERT_NE(w, 0u);
  EXPECT_FALSE(UnregisterClassA("Probe", MODULE_A));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_HAS_WINDOWS);
  // The window has to go before the class can. The scope still holds the handle, but its
  // destructor checks IsWindow and skips it.
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassA("Probe", MODULE_A));
  EXPECT_TRUE(UnregisterClassA("Probe", MODULE_B));
}

TEST(UserWindows, CreationAndDestructionOrder) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Order");
  WindowScope scope;
  const HWND top = scope.Add(CreateWindowExA(0, "Order", "top", WS_OVERLAPPEDWINDOW, 10, 10,
                                             200, 150, 0, 0, 0, nullptr));
  ASSERT_NE(top, 0u);
  // No filter is given, so one extra message fails the case. The window is made without
  // WS_VISIBLE, which is why no WM_SHOWWINDOW is listed.
  EXPECT_EQ(log.Of(top), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE,
                                            WM_CREATE, WM_SIZE, WM_MOVE}));
  log.Clear();
  const HWND child = CreateWindowExA(0, "Order", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top,
                                     (HMENU)7, 0, nullptr);
  ASSERT_NE(child, 0u);
  EXPECT_EQ(log.Of(child, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                           WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                               WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  // The log was cleared after the top window was made, so this single notification stems from the
  // child's creation.
  EXPECT_EQ(log.Of(top, {WM_PARENTNOTIFY}), std::vector<UINT>{WM_PARENTNOTIFY});
  // Neither child nor grandchild is added to the scope: destroying the top window takes both
  // along.
  const HWND grandchild = CreateWindowExA(0, "Order", "", WS_CHILD, 0, 0, 5, 5, child, 0, 0, nullptr);

  // The parent learns of its destruction first and is freed last; the children still exist
  // while the parent handles WM_DESTROY.
  bool childAliveAtDestroy = false;
  // Returning false lets the default procedure run too. The handler refers to locals that end
  // before `scope` does, and the scope's destructor drops it before it destroys windows.
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (h == top && m == WM_DESTROY) childAliveAtDestroy = IsWindow(child) && IsWindow(grandchild);
    return false;
  };
  log.Clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const LoggedMsg& e : log.entries)
    if (e.message == WM_DESTROY || e.message == WM_NCDESTROY) order.emplace_back(e.hwnd, e.message);
  // WM_DESTROY travels down from the parent and WM_NCDESTROY comes back up, so the top window is
  // first in one and last in the other.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {top, WM_DESTROY},         {child, WM_DESTROY},   {grandchild, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(childAliveAtDestroy);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

TEST(UserWindows, CreateAnswersMinusOneFailsCreation) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Refuse");
  // Just WM_CREATE is answered here; the others return false and go on to the default procedure,
  // so WM_NCCREATE succeeds and creation gets as far as WM_CREATE.
  log.handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    *r = -1;
    return true;
  };
  EXPECT_EQ(CreateWindowExA(0, "Refuse", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  // Creation returned no handle to filter by, so 0 takes the messages of whatever window was
  // logged.
  EXPECT_EQ(log.Of(0, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST(UserWindows, WordsAreZeroedPointerSizedSlots) {
  // The 12 extra bytes give the offsets 0, 4 and 8. They name slots rather than byte positions: a
  // pointer stored at 8 fits whole even where it is 8 bytes wide.
  RegisterLoggingClass("Words", 0, 0, 12);
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Words", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  for (int index : {0, 4, 8}) EXPECT_EQ(GetWindowLongPtrA(w, index), 0) << index;
  int value = 0;
  SetWindowLongPtrA(w, 8, (LONG_PTR)&value);
  EXPECT_EQ(GetWindowLongPtrA(w, 8), (LONG_PTR)&value) << "a slot holds a whole pointer";
  EXPECT_EQ(GetWindowLongPtrA(w, 4), 0);
  // A return of 0 can mean a previous value of 0 or a failure, so the last error is cleared first
  // and then tells them apart. Index 12 is the first one past the 12 extra bytes.
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrA(w, 12, 5), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);
  EXPECT_EQ(SetWindowLongPtrA(w, GWL_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_USERDATA), 42);
}

// Globals, because a window procedure is a plain function and can't capture a case's locals.
WNDPROC g_oldProc = nullptr;
std::vector<UINT> g_seenBySubclass;

LRESULT SubclassProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  g_seenBySubclass.push_back(m);
  if (m == WM_USER + 1) return 99;  // handled here; the old procedure never sees it
  return CallWindowProcA(g_oldProc, w, m, wp, lp);
}

TEST(UserWindows, SubclassingSeesMessagesFirst) {
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("Base");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "Base", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  // The old procedure must be stored before the next message reaches the window, since
  // SubclassProc forwards to it. The subclass stays in place until the scope destroys the window,
  // so destruction messages pass through it as well.
  g_oldProc = (WNDPROC)SetWindowLongPtrA(w, GWL_WNDPROC, (LONG_PTR)SubclassProc);
  EXPECT_EQ(g_oldProc, (WNDPROC)LoggingProc);
  g_seenBySubclass.clear();
  log.Clear();
  EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 99);
  SendMessageA(w, WM_USER + 2, 0, 0);
  EXPECT_EQ(g_seenBySubclass, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(log.Of(w), std::vector<UINT>{WM_USER + 2});
}

TEST(UserWindows, PropertiesAndTree) {
  RegisterLoggingClass("Tree");
  WindowScope scope;
  const HWND top = scope.Add(CreateWindowExA(0, "Tree", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr));
  const HWND a = CreateWindowExA(0, "Tree", "", WS_CHILD, 0, 0, 10, 10, top, (HMENU)1, 0, nullptr);
  const HWND b = CreateWindowExA(0, "Tree", "", WS_CHILD, 0, 0, 10, 10, top, (HMENU)2, 0, nullptr);
  const HWND popup = scope.Add(CreateWindowExA(0, "Tree", "", WS_POPUP, 0, 0, 10, 10, a, 0, 0, nullptr));
  EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "the first child made is the first in Z order";
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(popup), top) << "a pop-up's owner is the top-level window of its parent";
  EXPECT_TRUE(IsChild(top, b));
  // The pop-up is owned by the top window, not its child, although GetParent gives the same answer
  // for both.
  EXPECT_FALSE(IsChild(top, popup));

  EXPECT_TRUE(SetPropA(top, "JobRecord", (HANDLE)0x1234));
  EXPECT_EQ(GetPropA(top, "jobrecord"), (HANDLE)0x1234);
  EXPECT_EQ(RemovePropA(top, "JOBRECORD"), (HANDLE)0x1234);
  EXPECT_EQ(GetPropA(top, "JobRecord"), (HANDLE)0);
}

// A thread's windows go with it as destroyed windows do: their handles and the atoms of their
// named properties.
TEST(UserWindows, WindowsOfAnEndedThreadAreFreedWhole) {
  RegisterLoggingClass("Ending");
  HWND top = 0, child = 0;
  // The thread ends without destroying its windows, so what is checked below is the cleanup at
  // thread end.
  std::thread worker([&] {
    top = CreateWindowExA(0, "Ending", "", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr);
    child = CreateWindowExA(0, "Ending", "", WS_CHILD, 0, 0, 5, 5, top, (HMENU)1, 0, nullptr);
    SetPropA(top, "EndingTopRecord", (HANDLE)1);
    SetPropA(child, "EndingChildRecord", (HANDLE)2);
  });
  // Joining comes before the checks: it makes the two handles safe to read here and lets the
  // thread finish ending.
  worker.join();
  ASSERT_NE(top, 0u);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  // An atom of 0 means the name is not found. These property names occur in no other case here, so
  // a leftover could only come from this thread.
  EXPECT_EQ(GlobalFindAtomA("EndingTopRecord"), 0);
  EXPECT_EQ(GlobalFindAtomA("EndingChildRecord"), 0);
}

}  // namespace
