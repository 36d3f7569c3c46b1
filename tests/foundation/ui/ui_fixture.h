// The user-interface library started over the program's own resource module, with a host
// window for controls, and golden images under tests/data/foundation/ui/.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "foundation/res_module.h"
#include "foundation/ui/ui_startup.h"
#include "framework/core/module_state.h"
#include "tests/platform/controls/controls_fixture.h"

class UiHost : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    if (g_resModule == 0) {
      ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    }
    ASSERT_EQ(UiStartup(), 1);
  }
  void TearDown() override {
    UiShutdown();
    ControlHost::TearDown();
  }
  // An own control of the program module in the host (visible).
  HWND Control(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id) {
    const HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, host,
                                   (HMENU)(UINT_PTR)id, AfxGetInstanceHandle(), nullptr);
    EXPECT_NE(w, 0u) << cls;
    return w;
  }
};

// Empty when the window's pixels match the golden image `name` of foundation/ui.
inline std::string UiGolden(HWND window, const std::string& name) {
  return CompareWindowGolden(window, "foundation/ui", name);
}

// The colour of a pixel of a window's client area.
COLORREF PixelOf(HWND window, int x, int y);

// Sets system colours for the scope of a test and puts the classic ones back after it.
class SchemeScope {
 public:
  SchemeScope(std::initializer_list<std::pair<int, COLORREF>> colors);
  ~SchemeScope();

 private:
  std::vector<INT> indices_;
  std::vector<COLORREF> before_;
};
