// Helpers of the control tests: a visible host window for controls whose messages are logged,
// the dialog font, and golden images of windows under tests/data/platform/controls/ (with
// LIMNER_UPDATE_GOLDEN=1 the PNG is written from the window instead; look at it before
// committing it).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/controls.h"
#include "platform/user/metrics.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/user_fixture.h"

// A host window (a pop-up at the screen's top left in the face colour) that logs what its
// controls tell it.
class ControlHost : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A control of `cls` in the host; its WM_SETFONT is the dialog font.
  HWND Make(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id);
  // The WM_COMMAND codes the host got from control `id`, in order.
  std::vector<UINT> Codes(int id) const;

  MessageLog log;
  WindowScope scope;
  HWND host = 0;
  HFONT font = 0;

 private:
  std::unique_ptr<LogScope> logScope_;
};

// The font dialogs of the resource module use: DejaVu Sans 8.
HFONT DialogFont();

// Empty when the window's pixels (whole window) match the golden image `name`, else what
// differs; the actual picture is written beside the test binary as <name>.actual.png.
std::string CompareWindowGolden(HWND window, const std::string& name);
