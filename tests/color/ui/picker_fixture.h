// The colour control tests: the program's resource module (with the pickers' cursors) as the
// framework's resource handle, a host window that records the pickers' notifications, and
// pickers made as its items, attached to an interface colour context.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/ui/picker_state.h"
#include "platform/gdi/surface.h"
#include "tests/platform/user/user_fixture.h"

struct ColorContext;

class ColorUiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Settings() const;

  HMODULE resources_ = 0;
  HINSTANCE previousResources_ = 0;
  MessageLog log_;
  WindowScope scope_;
  HWND host_ = 0;

 private:
  std::unique_ptr<LogScope> logScope_;
};

// A test with one interface colour context for its pickers.
class PickerTest : public ColorUiTest {
 protected:
  static constexpr int ID = 76;
  void SetUp() override;
  void TearDown() override;
  // A picker of the layout size at (10, 10) of the host in the mode, attached and set up.
  HWND Make(int mode, int model, int width = 200, int height = 160,
            const PickerSetup* setup = nullptr);
  PickerState* State(HWND picker) const { return PickerFromWindow(picker); }
  // The 2024 notifications posted to the host so far (taken from the queue), as their key flags.
  std::vector<LPARAM> TakeChanges();
  // The whole window's pixels.
  static Surface Pixels(HWND window);
  // A client point of the picker on the screen.
  static POINT OnScreen(HWND picker, POINT client);
  // The names of the custom palette's entries, in order.
  std::vector<std::string> CustomNames() const;

  ColorContext* context_ = nullptr;
};

bool SamePixels(const Surface& a, const Surface& b);
