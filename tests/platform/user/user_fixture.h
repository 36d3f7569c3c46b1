// Helpers of the window layer's tests: a class that records the messages its windows get, a
// pump that runs the queue until it is idle, and a scope that destroys test windows.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

struct LoggedMsg {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Records every message of the windows of its class; `handler` may answer one first (return
// true and set the result).
class MessageLog {
 public:
  std::vector<LoggedMsg> entries;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;

  // Messages of `hwnd` (0: all) among `wanted` (empty: all), in order.
  std::vector<UINT> Of(HWND hwnd, const std::vector<UINT>& wanted = {}) const {
    std::vector<UINT> out;
    for (const LoggedMsg& e : entries) {
      if (hwnd && e.hwnd != hwnd) continue;
      if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), e.message) == wanted.end())
        continue;
      out.push_back(e.message);
    }
    return out;
  }
  int Count(HWND hwnd, UINT message) const {
    int n = 0;
    for (const LoggedMsg& e : entries) n += (e.hwnd == hwnd && e.message == message);
    return n;
  }
  void Clear() { entries.clear(); }
};

// A window class of the tests whose procedure logs into the current MessageLog and then
// hands the message to the default procedure.
inline MessageLog*& CurrentLog() {
  static thread_local MessageLog* log = nullptr;
  return log;
}

inline LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (MessageLog* log = CurrentLog()) {
    log->entries.push_back({hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (log->handler && log->handler(hwnd, message, wParam, lParam, &result)) return result;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registers a logging class of `name` for `module` with the given class style.
inline ATOM RegisterLoggingClass(LPCSTR name, UINT style = 0, HINSTANCE module = 0,
                                 int extra = 0, HBRUSH background = 0) {
  WNDCLASSA wc = {};
  wc.style = style;
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = module;
  wc.cbWndExtra = extra;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  UnregisterClassA(name, module);
  return RegisterClassA(&wc);
}

// Dispatches what the thread's queue holds, paints and due timers included, until it is empty.
inline void PumpIdle(int limit = 10000) {
  MSG msg;
  while (limit-- > 0 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Destroys the windows it holds at the end of a test and clears the thread's state. The
// test's handler is dropped first: what it refers to may be gone by then.
class WindowScope {
 public:
  ~WindowScope() {
    if (CurrentLog()) CurrentLog()->handler = nullptr;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    ReleaseCapture();
    SetFocus(0);
    PumpIdle();
  }
  HWND Add(HWND w) {
    windows_.push_back(w);
    return w;
  }

 private:
  std::vector<HWND> windows_;
};

// Makes a logging class current for the scope of a test.
class LogScope {
 public:
  explicit LogScope(MessageLog* log) : previous_(CurrentLog()) { CurrentLog() = log; }
  ~LogScope() { CurrentLog() = previous_; }

 private:
  MessageLog* previous_;
};
