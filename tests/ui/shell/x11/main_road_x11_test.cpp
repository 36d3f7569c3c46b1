// The main road on an X server: `limner photo.png` maps its frame with the photo painted, its
// document area as the headless run shows it (the same golden, byte for byte).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;

TEST(MainRoadX11, APhotoOnTheCommandLineIsPaintedInTheMappedFrame) {
  const fs::path root = fs::path(testing::TempDir()) / "main-road";
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const std::string photo = (root / "photo.png").string();
  ASSERT_TRUE(WritePhoto(photo, PHOTO_WIDTH, PHOTO_HEIGHT));
  const pid_t limner = StartTool({LIMNER_PROGRAM, photo},
                                 {"XDG_CONFIG_HOME=" + (root / "config").string(),
                                  "XDG_CACHE_HOME=" + (root / "cache").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  // The root window, until the photo's corner shows.
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
  XCloseDisplay(d);
  Surface screen;
  POINT at = {-1, -1};
  EXPECT_TRUE(WaitFor([&] {
    if (!ReadScreen(0, 0, width, height, &screen)) return false;
    at = FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT);
    return at.x >= 0;
  })) << "the photo is not painted";
  if (at.x >= 0) {
    const Surface area = SurfaceCrop(screen, {at.x, at.y, at.x + AREA_WIDTH, at.y + AREA_HEIGHT});
    EXPECT_EQ(CompareGolden(area, "ui/shell", "road_document"), "");
  }
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
