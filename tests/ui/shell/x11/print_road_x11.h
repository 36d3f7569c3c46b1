// The print tests' start on an X server: the tests' own CUPS server up, and the editor in a fresh
// folder with `page.png` (an orange page, 64 x 96) open, its main window focused.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"

struct PrintRoad {
  CupsServer cups;
  road::fs::path root;
  pid_t limner = -1;
  unsigned long frame = 0;

  // Starts it all in the folder `name`; false (with the reason as a test failure) when a step fails.
  bool Start(const std::string& name) {
    if (!cups.Ready()) return Failed("the CUPS server: " + cups.Log());
    root = road::FreshRoot(name);
    if (!WriteForegroundSettings(root / "config")) return Failed("the settings");
    const std::string image = (root / "page.png").string();
    if (!road::WriteSolid(image, 64, 96, "orange")) return Failed("the page");
    limner = road::Start(root, {image});
    if (limner <= 0) return Failed("the editor");
    frame = WaitForFrame("^page.png - Limner$");
    if (frame == 0) return Failed("the main window");
    return WaitForFocus(frame) || Failed("the main window's focus");
  }

 private:
  static bool Failed(const std::string& what) {
    ADD_FAILURE() << "cannot start: " << what;
    return false;
  }
};
