// The drawing layer's screen of a given depth, measured by the colour module, with a display
// context over it; the true-colour screen of the other tests comes back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "color/ui/cms_ui.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/screen.h"

class ColorScreen : public ::testing::Test {
 protected:
  void Use(int bits) {
    ASSERT_TRUE(GdiSetScreen(640, 480, bits));
    CmsUiStartup();
    dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (dc) DeleteDC(dc);
    CmsUiShutdown();
    GdiSetScreen(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 32);
  }
  HDC dc = 0;
};
