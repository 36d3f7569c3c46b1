// A test of menus on a frame window: a captioned top-level window of a logging class on the
// virtual clock, with the pointer parked away from it.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/headless.h"
#include "platform/user/metrics.h"
#include "tests/platform/user/user_fixture.h"

class MenuFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessClockStart(10000);
    logScope_ = std::make_unique<LogScope>(&log);
    RegisterLoggingClass("MenuFrame", 0, 0, 0, (HBRUSH)(COLOR_WINDOW + 1));
    HeadlessMouseMove(1000, 700);
  }
  void TearDown() override {
    logScope_.reset();
    HeadlessClockStop();
  }
  // A visible frame with `menu` as its bar, its creation's messages pumped and forgotten.
  HWND Frame(HMENU menu, RECT r = {20, 20, 340, 220}, LPCSTR caption = "Frame") {
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    frame = scope.Add(CreateWindowExA(0, "MenuFrame", caption, style, r.left, r.top,
                                      r.right - r.left, r.bottom - r.top, 0, menu, 0, nullptr));
    PumpIdle();
    log.Clear();
    return frame;
  }

  MessageLog log;
  WindowScope scope;
  HWND frame = 0;

 private:
  std::unique_ptr<LogScope> logScope_;
};
