// Sending within and across threads, posting, the retrieval order and timers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/kernel/threads.h"
#include "platform/user/hooks.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// The tests send, post and time messages between windows of one thread or two and check who
// handles them, in what order and with what answer. Most of them record retrieved messages in a
// vector and compare the whole sequence, so an extra message fails a test as surely as a missing
// one. Keyboard and mouse input comes from the headless backend, and the timer tests run on a
// clock that moves only when told to. Creation and showing leave messages behind, so where that
// matters the queue is pumped idle first.
constexpr UINT WM_PING = WM_USER + 10;
constexpr UINT WM_PONG = WM_USER + 11;

// The window starts hidden, so it is due no paint until a test shows it. The scope takes the
// window over, and a test may call this twice for the same class.
HWND MakeWindow(WindowScope* scope, LPCSTR cls = "Queue") {
  RegisterLoggingClass(cls);
  return scope->Add(CreateWindowExA(0, cls, "", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr));
}

// A shown window with the keyboard focus, for input.
HWND MakeFocusedWindow(WindowScope* scope, LPCSTR cls) {
  RegisterLoggingClass(cls);
  const HWND w = scope->Add(
      CreateWindowExA(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr));
  // Keys go to the focused window, so without this HeadlessPress would not reach `w`. The pump
  // afterwards clears what showing and focusing queued, so the tests start from an empty queue.
  SetFocus(w);
  PumpIdle();
  return w;
}

// Three handlers are active at once on one stack: the control's WM_PING, the parent's WM_COMMAND
// inside it, and the control's WM_PONG inside that. Sends within a thread are plain nested calls,
// so no message loop runs here.
TEST(UserSend, NestedSendFromCommandReturnsInOrder) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope scope;
  const HWND parent = MakeWindow(&scope);
  const HWND control = CreateWindowExA(0, "Queue", "", WS_CHILD, 0, 0, 5, 5, parent, (HMENU)5, 0, nullptr);
  std::vector<std::string> trace;
  log.handler = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (h == control && m == WM_PING) {
      trace.push_back("control enters");
      // A control telling its parent of a change from inside its own handler.
      const LRESULT answer = SendMessageA(parent, WM_COMMAND, MAKEWPARAM(5, 0), (LPARAM)control);
      trace.push_back("control leaves with " + std::to_string(answer));
      *r = answer + 1;
      return true;
    }
    if (h == parent && m == WM_COMMAND) {
      trace.push_back("parent enters");
      // The parent asks the control back while the control's handler is still running.
      const LRESULT depth = SendMessageA(control, WM_PONG, 0, 0);
      trace.push_back("parent leaves");
      *r = depth + 10;
      return true;
    }
    if (h == control && m == WM_PONG) {
      trace.push_back("control answers");
      *r = 1;
      return true;
    }
    (void)wp;
    return false;
  };
  // The answer grows on its way out: WM_PONG gives 1, the parent adds 10 to make 11, and the
  // control adds 1 to make 12. A lost or mixed-up inner answer would change the sum.
  EXPECT_EQ(SendMessageA(control, WM_PING, 0, 0), 12);
  EXPECT_EQ(trace, (std::vector<std::string>{"control enters", "parent enters", "control answers",
                                             "parent leaves", "control leaves with 11"}));
}

TEST(UserSend, WorkerSendIsHandledOnOwnerThreadWhileWorkerWaits) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope scope;
  const HWND owner = MakeWindow(&scope);
  const DWORD ownerThread = GetCurrentThreadId();
  // These are written on one thread and read on the other while both still run, so they are
  // atomic.
  std::atomic<DWORD> handledOn{0};
  std::atomic<bool> workerReturned{false};
  std::atomic<HWND> workerWindow{0};
  std::atomic<LRESULT> pongResult{0};

  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (h != owner || m != WM_PING) return false;
    handledOn = GetCurrentThreadId();
    // The worker sets this flag only after its SendMessageA has returned, so finding it set here
    // would mean that the send had not waited.
    EXPECT_FALSE(workerReturned) << "the worker waits for the answer";
    // The waiting worker still serves what is sent to it.
    pongResult = SendMessageA((HWND)lp, WM_PONG, 0, 0);
    *r = 77;
    return true;
  };
  std::thread worker([&] {
    WNDCLASSA wc = {};
    // The worker's window has a procedure of its own and not the logging one, so the handler above
    // never sees WM_PONG. The lambda captures nothing, which is what lets it become a plain
    // function pointer.
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      return m == WM_PONG ? 5 : DefWindowProcA(w, m, wp, lp);
    };
    wc.lpszClassName = "WorkerClass";
    RegisterClassA(&wc);
    const HWND mine = CreateWindowExA(0, "WorkerClass", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    workerWindow = mine;
    // The worker's own window travels in lParam so that the owner can send back to it. Both
    // threads are then inside a send at the same time, and if the waiting worker did not serve
    // WM_PONG, neither would ever go on.
    const LRESULT r = SendMessageA(owner, WM_PING, 0, (LPARAM)mine);
    workerReturned = true;
    EXPECT_EQ(r, 77);
    DestroyWindow(mine);
  });
  // A message sent from another thread is handled inside PeekMessageA and is not returned by it.
  // GetMessageA would not do here: after serving the send it would go on waiting for a posted
  // message that never comes.
  while (!workerReturned) {
    MSG msg;
    if (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    else Sleep(1);
  }
  worker.join();
  // The class can go only when no window uses it, so this follows the join, by which time the
  // worker has destroyed its window.
  UnregisterClassA("WorkerClass", 0);
  EXPECT_EQ(handledOn.load(), ownerThread);
  EXPECT_EQ(pongResult.load(), 5);
}

TEST(UserSend, SendToWindowOfEndedThreadAnswersZero) {
  HWND orphan = 0;
  std::thread t([&] {
    RegisterLoggingClass("Orphan");
    orphan = CreateWindowExA(0, "Orphan", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
  });
  // The join also makes it correct to read `orphan` here, although it is not atomic: the thread's
  // write is complete by then.
  t.join();
  EXPECT_FALSE(IsWindow(orphan)) << "a thread's windows end with it";
  // The handle no longer names a window, so the send returns 0 at once and does not wait for a
  // thread that cannot answer.
  EXPECT_EQ(SendMessageA(orphan, WM_PING, 0, 0), 0);
}

TEST(UserQueue, PostedBeforePaintAndQuitLast) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope scope;
  const HWND w = MakeWindow(&scope);
  ShowWindow(w, SW_SHOWNA);
  PumpIdle();
  // Made due before anything is posted, yet fetched last: a paint is not queued in order but made
  // when nothing else is waiting.
  InvalidateRect(w, nullptr, FALSE);
  PostMessageA(w, WM_PING, 1, 0);
  PostMessageA(w, WM_PING, 2, 0);
  PostQuitMessage(3);
  std::vector<UINT> order;
  MSG msg;
  // GetMessageA returns 0 for WM_QUIT, so the quit ends the loop without entering `order`, but it
  // still fills in `msg` with the exit code 3.
  while (GetMessageA(&msg, 0, 0, 0)) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(order, (std::vector<UINT>{WM_PING, WM_PING}))
      << "WM_PAINT waits behind the quit, which comes after the posted messages";
  // The quit was used up by the loop, and the update region is still there, so the paint can now
  // be taken.
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_PAINT);
  DispatchMessageA(&msg);
  EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)) << "painting validated the window";

  PostMessageA(w, WM_PING, 0, 0);
  PostMessageA(w, WM_PONG, 0, 0);
  // The filter admits WM_PONG alone, so the WM_PING posted before it is passed over and stays
  // queued for the next peek.
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_PONG, WM_PONG, PM_REMOVE)) << "a filter skips ahead";
  EXPECT_EQ(msg.message, (UINT)WM_PONG);
  EXPECT_TRUE(PeekMessageA(&msg, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_PING);
}

// Work that runs after the loop took a message sees the input given since apart from what was
// typed ahead before it: PM_INPUT_SINCE_GET takes only the former, and the rest stays queued in
// its order for the loop.
TEST(UserQueue, InputSinceGetLeavesWhatWaitedBefore) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope scope;
  const HWND w = MakeFocusedWindow(&scope, "Typed");
  // Each press queues a key down and a key up. They are left waiting so that they lie before the
  // point that the next GetMessageA marks.
  HeadlessPress('A');
  PostMessageA(w, WM_PING, 0, 0);
  MSG msg;
  // Taking WM_PING draws the line: A was given before this call, while B, the click and C come
  // after it.
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  ASSERT_EQ(msg.message, (UINT)WM_PING) << "posted before input";
  HeadlessPress('B');
  HeadlessClick(10, 10);
  HeadlessPress('C');
  std::vector<std::pair<UINT, WPARAM>> since;
  // The keys are drained before the mouse, which is why C comes ahead of the click in the expected
  // list although it was pressed after it.
  for (UINT first : {(UINT)WM_KEYFIRST, (UINT)WM_MOUSEFIRST}) {
    const UINT last = first == WM_KEYFIRST ? WM_KEYLAST : WM_MOUSELAST;
    // Only a key's wParam is kept, as it names the key. For mouse messages it holds button and
    // modifier state, which this test does not compare, so 0 is stored.
    while (PeekMessageA(&msg, 0, first, last, PM_REMOVE | PM_INPUT_SINCE_GET))
      since.push_back({msg.message, msg.message < WM_MOUSEFIRST ? msg.wParam : 0});
  }
  EXPECT_EQ(since, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'B'},
                                                         {WM_KEYUP, 'B'},
                                                         {WM_KEYDOWN, 'C'},
                                                         {WM_KEYUP, 'C'},
                                                         {WM_MOUSEMOVE, 0},
                                                         {WM_LBUTTONDOWN, 0},
                                                         {WM_LBUTTONUP, 0}}));
  std::vector<std::pair<UINT, WPARAM>> left;
  // A peek without the flag finds A's two messages still queued, down before up. Anything that is
  // not input is removed too but not recorded.
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_MOUSELAST) left.push_back({msg.message, msg.wParam});
  EXPECT_EQ(left, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}));
}

// A loop that took a message it must leave to the thread's loop puts it back: the next get
// takes it at the place it had, and the keyboard hook, which saw it taken, does not see it again.
int g_keyHookCalls = 0;
// A hook is a plain function and cannot capture, so the count is a global that the test resets.
// HC_ACTION marks a message that is really being removed. Returning 0 lets the key go on to the
// loop.
LRESULT CountingKeyHook(int code, WPARAM, LPARAM) {
  if (code == HC_ACTION) ++g_keyHookCalls;
  return 0;
}

TEST(UserQueue, AnUngotMessageIsTakenNextAtItsPlace) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope scope;
  const HWND w = MakeFocusedWindow(&scope, "Ungot");
  const HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, CountingKeyHook, 0, GetCurrentThreadId());
  g_keyHookCalls = 0;
  HeadlessPress('A');
  PostMessageA(w, WM_PING, 1, 0);
  PostMessageA(w, WM_PING, 2, 0);
  std::vector<std::pair<UINT, WPARAM>> taken;
  MSG msg;
  bool putBack = false;
  while (GetMessageA(&msg, 0, 0, 0)) {
    taken.push_back({msg.message, msg.wParam});
    // Leaves before `putBack` is flipped, so the key up is taken once and not put back, while the
    // messages before it appear twice.
    if (msg.message == WM_KEYUP) break;
    // Each message goes back the first time it is taken; a second time is refused.
    putBack = !putBack;
    // For WM_PING 1 the flag turns true and the message goes back; taken again, the flag turns
    // false and it is kept. WM_PING 2 then starts afresh. The repeat comes straight after the
    // first take, ahead of WM_PING 2, which shows that the message kept its place.
    if (putBack) {
      EXPECT_TRUE(UngetMessage(&msg));
      EXPECT_FALSE(UngetMessage(&msg));
    }
  }
  EXPECT_EQ(taken, (std::vector<std::pair<UINT, WPARAM>>{{WM_PING, 1},
                                                         {WM_PING, 1},
                                                         {WM_PING, 2},
                                                         {WM_PING, 2},
                                                         {WM_KEYDOWN, 'A'},
                                                         {WM_KEYDOWN, 'A'},
                                                         {WM_KEYUP, 'A'}}));
  // The key down was fetched twice but counted once, and the key up adds one more.
  EXPECT_EQ(g_keyHookCalls, 2) << "the key's down and up, each once";
  UnhookWindowsHookEx(hook);

  // The end of the program goes back as well; a paint, made again while due, does not.
  PostQuitMessage(5);
  ASSERT_FALSE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_TRUE(UngetMessage(&msg));
  // The quit is taken a second time with its exit code, so an inner loop that meets it can hand it
  // on to the outer one.
  EXPECT_FALSE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 5u);
  InvalidateRect(w, nullptr, FALSE);
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  ASSERT_EQ(msg.message, (UINT)WM_PAINT);
  EXPECT_FALSE(UngetMessage(&msg));
  // The window is still due for painting, since the refused paint was never handled; dispatching
  // it lets the window procedure deal with it.
  DispatchMessageA(&msg);
}

// Timers here follow the headless clock, started for each test and stopped after it. Time stands
// still unless a test advances it, so whether a timer is due does not depend on the speed of the
// machine.
class UserTimers : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessClockStart(100000); }
  void TearDown() override { HeadlessClockStop(); }
};

TEST_F(UserTimers, ArriveOnlyWhenQueueIsEmptyAndRestartOnReset) {
  MessageLog log;
  LogScope logScope(&log);
  WindowScope scope;
  const HWND w = MakeWindow(&scope);
  EXPECT_EQ(SetTimer(w, 115, 100, nullptr), 115u);
  MSG msg;
  HeadlessClockAdvance(60);
  EXPECT_FALSE(PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "not due yet";
  // The timer was set at 0 and would be due at 100. Set again at 60, it is due at 160, so the peek
  // at 120 finds nothing, and the step of 40 reaches exactly 160.
  EXPECT_EQ(SetTimer(w, 115, 100, nullptr), 115u) << "setting it again restarts it";
  HeadlessClockAdvance(60);
  EXPECT_FALSE(PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "120 ms after the start";
  HeadlessClockAdvance(40);
  PostMessageA(w, WM_PING, 0, 0);
  PostMessageA(w, WM_PING, 0, 0);
  std::vector<UINT> order;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) order.push_back(msg.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_PING, WM_PING, WM_TIMER}))
      << "one WM_TIMER, after what was queued";
  // The last peek, which found nothing, left `msg` as the WM_TIMER before it had filled it in.
  EXPECT_EQ(msg.wParam, 115u);
  // Three whole periods of 100 pass in this step, yet the timer is only marked as due and does not
  // queue a message for each period.
  HeadlessClockAdvance(350);
  order.clear();
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) order.push_back(msg.message);
  EXPECT_EQ(order, std::vector<UINT>{WM_TIMER}) << "missed periods make one message";
  EXPECT_TRUE(KillTimer(w, 115));
  HeadlessClockAdvance(500);
  // The whole queue is checked and not just WM_TIMER, so this also shows that nothing else was
  // left behind.
  EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
}

int g_timerCalls = 0;
void CountTimer(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++g_timerCalls;
}

TEST_F(UserTimers, ThreadTimerCallsItsProcedure) {
  g_timerCalls = 0;
  // With no window the id passed in does not count: the system picks one and returns it, and
  // KillTimer at the end needs that returned id.
  const UINT_PTR id = SetTimer(0, 0, 30, CountTimer);
  ASSERT_NE(id, 0u);
  HeadlessClockAdvance(30);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.hwnd, 0u);
  EXPECT_EQ(msg.message, (UINT)WM_TIMER);
  // The thread timer has no window procedure to go to; DispatchMessageA calls the procedure
  // carried by the message instead.
  DispatchMessageA(&msg);
  EXPECT_EQ(g_timerCalls, 1);
  // A posted WM_TIMER that names a procedure of no timer is not called.
  PostMessageA(0, WM_TIMER, 999, (LPARAM)CountTimer);
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  // Still 1: the forged message carries the address of a real function, but its id 999 belongs to
  // no timer, so dispatching it does nothing.
  EXPECT_EQ(g_timerCalls, 1);
  KillTimer(0, id);
}

TEST_F(UserTimers, WaitingGetMessageWakesWhenClockMoves) {
  WindowScope scope;
  const HWND w = MakeWindow(&scope);
  SetTimer(w, 1, 50, nullptr);
  // The short real sleep gives this thread time to start waiting in GetMessageA. If it is slower
  // than that, the timer is simply due already and the test passes all the same.
  std::thread ticker([] {
    Sleep(20);
    HeadlessClockAdvance(50);
  });
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, (UINT)WM_TIMER);
  ticker.join();
  KillTimer(w, 1);
}

// One window filter serves posted messages, paint and timers: a window takes its own and its
// children's, HWND_THREAD_ONLY what was posted to the thread.
TEST_F(UserTimers, WindowFilterTakesTheWindowAndItsChildren) {
  WindowScope scope;
  const HWND parent = MakeWindow(&scope);
  const HWND child = CreateWindowExA(0, "Queue", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent,
                                     (HMENU)1, 0, nullptr);
  const HWND other = MakeWindow(&scope);
  PumpIdle();
  // Takes everything one filter admits for one message and returns the windows in the order they
  // came. What the filter leaves out stays queued for the next call, so the calls below depend on
  // their order.
  auto taken = [](HWND filter, UINT message) {
    std::vector<HWND> out;
    MSG msg;
    while (PeekMessageA(&msg, filter, message, message, PM_REMOVE)) {
      out.push_back(msg.hwnd);
      // Taking WM_PAINT does not remove it, because it comes back as long as the window has an
      // update region. Without validating, this loop would never end.
      if (message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
    }
    return out;
  };
  // Four posts, the last one to the thread itself, as window 0.
  for (HWND h : {parent, child, other, HWND(0)}) PostMessageA(h, WM_PING, 0, 0);
  EXPECT_EQ(taken(parent, WM_PING), (std::vector<HWND>{parent, child}));
  EXPECT_EQ(taken(HWND_THREAD_ONLY, WM_PING), std::vector<HWND>{0});
  // Window 0 as a filter admits everything, but only the message for `other` is left after the two
  // calls before it.
  EXPECT_EQ(taken(0, WM_PING), std::vector<HWND>{other});

  ShowWindow(parent, SW_SHOWNA);
  ShowWindow(other, SW_SHOWNA);
  // Showing the windows makes them due for a first paint. The pump clears that, so that only the
  // two areas invalidated next are waiting.
  PumpIdle();
  InvalidateRect(child, nullptr, FALSE);
  InvalidateRect(other, nullptr, FALSE);
  // A paint belongs to a window, so a filter for messages of the thread alone finds none, even
  // though two are due.
  EXPECT_EQ(taken(HWND_THREAD_ONLY, WM_PAINT), std::vector<HWND>{});
  EXPECT_EQ(taken(parent, WM_PAINT), std::vector<HWND>{child});
  EXPECT_EQ(taken(other, WM_PAINT), std::vector<HWND>{other});

  SetTimer(child, 7, 10, nullptr);
  HeadlessClockAdvance(10);
  // The due timer belongs to the child of another window, so this filter passes it by and leaves
  // it for the parent's peek below.
  EXPECT_EQ(taken(other, WM_TIMER), std::vector<HWND>{});
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, parent, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, child);
  KillTimer(child, 7);
}

}  // namespace
