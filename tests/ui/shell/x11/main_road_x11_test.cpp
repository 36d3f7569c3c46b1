// The main road on an X server: `limner photo.png` maps its frame with the photo painted, its
// document area and its status bar as the headless run shows them (the same goldens, byte for
// byte); File Save As, driven by keys, writes a PNG that pngcheck accepts; File New by keys, its
// width stepped by clicks on the field's up arrow, makes an image of that width.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/new_dialog_field.h"
#include "tests/ui/shell/status_strip.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;

// `limner photo.png` in a fresh folder of its own (settings, cache, the photo); its process, and
// in `frame` its frame once shown (0 when it never showed). -1 when it could not start.
pid_t StartOnPhoto(const fs::path& root, unsigned long* frame) {
  const std::string photo = (road::FreshFolder(root) / "photo.png").string();
  if (!WritePhoto(photo, PHOTO_WIDTH, PHOTO_HEIGHT)) return -1;
  const pid_t limner = road::Start(root, {photo});
  if (limner > 0) *frame = WaitForFrame("^photo.png - Limner$");
  return limner;
}

TEST(MainRoadX11, APhotoOnTheCommandLineIsPaintedInTheMappedFrame) {
  const fs::path root = fs::path(testing::TempDir()) / "main-road";
  unsigned long frame = 0;
  const pid_t limner = StartOnPhoto(root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  // The photo's corner on the screen and the document area under it as the headless run
  // paints it.
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
  XCloseDisplay(d);
  std::string compared = "the photo is not painted";
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    if (!ReadScreen(0, 0, width, height, &screen)) return false;
    const POINT at = FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT);
    if (at.x < 0) return false;
    const Surface area = SurfaceCrop(screen, {at.x, at.y, at.x + AREA_WIDTH, at.y + AREA_HEIGHT});
    compared = CompareGolden(area, "ui/shell", "road_document");
    return compared.empty();
  })) << compared;
  // The status bar along the frame's bottom, as the headless run shows it.
  std::string geometry;
  ASSERT_EQ(RunTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(frame)}, &geometry), 0);
  int x = 0, y = 0, w = 0, h = 0;
  for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
    const size_t at = geometry.find(std::string("\n") + key);
    ASSERT_NE(at, std::string::npos) << geometry;
    const int value = std::stoi(geometry.substr(at + 1 + strlen(key)));
    (key[0] == 'X' ? x : key[0] == 'Y' ? y : key[0] == 'W' ? w : h) = value;
  }
  const int left = x + STATUS_STRIP_LEFT, top = y + h - STATUS_STRIP_UP;
  EXPECT_TRUE(ServerUntil([&] {
    Surface strip;
    if (!ReadScreen(left, top, STATUS_STRIP_WIDTH, STATUS_STRIP_HEIGHT, &strip)) return false;
    compared = CompareGolden(strip, "ui/shell", "status_bar_idle");
    return compared.empty();
  })) << compared << " (frame " << w << " wide)";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(MainRoadX11, SaveAsByKeysWritesAPngThatPngcheckAccepts) {
  const fs::path root = fs::path(testing::TempDir()) / "main-road-save-as";
  const std::string saved = (root / "saved.png").string();
  unsigned long frame = 0;
  const pid_t limner = StartOnPhoto(root, &frame);
  ASSERT_GT(limner, 0);
  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard";
  // Keys given while the file is still being read are lost: the photo shows first.
  EXPECT_TRUE(ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && FindPhoto(screen, PHOTO_WIDTH, PHOTO_HEIGHT).x >= 0;
  })) << "the photo is read";
  // File, Save As; then the name typed into the dialog's name field and Enter.
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+f", "a"}), 0);
  const unsigned long dialog = WaitForWindow("^Save As$");
  EXPECT_NE(dialog, 0u);
  if (dialog != 0) {
    EXPECT_TRUE(WaitForFocus(dialog));
    EXPECT_TRUE(TypeText(saved));
    EXPECT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  }
  // The document takes the new name once the file is written whole.
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  EXPECT_TRUE(fs::exists(saved) && fs::file_size(saved) > 0);
  std::string report;
  EXPECT_EQ(RunTool({"pngcheck", saved}, &report), 0) << report;
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(MainRoadX11, NewImageWithUnits) {
  const fs::path root = road::FreshRoot("main-road-new-image");
  const std::string saved = (root / "stepped.png").string();
  const pid_t limner = road::Start(root, {});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^Limner$");
  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(WaitForFocus(frame));
  // File, New; three clicks on the width field's up arrow (one pixel each); OK by Enter.
  EXPECT_EQ(road::Keys({"alt+f", "n"}), 0);
  const unsigned long dialog = WaitForWindow("^New Image$");
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(WaitForFocus(dialog));
  const RECT box = road::WindowRect(dialog);
  const int x = box.left + NEW_DIALOG_WIDTH_UP_X, y = box.top + NEW_DIALOG_WIDTH_UP_Y;
  EXPECT_EQ(RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click",
                     "--repeat", "3", "1"}),
            0);
  EXPECT_EQ(road::Keys({"Return"}), 0);
  const unsigned long document = WaitForWindow("^Untitled-1.* - Limner$");
  ASSERT_NE(document, 0u);
  EXPECT_TRUE(WaitForFocus(document));
  // File, Save As, the PNG type (the list's first "P"), the name typed and Enter.
  EXPECT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  EXPECT_TRUE(WaitForFocus(saveAs));
  EXPECT_EQ(road::Keys({"alt+t", "p", "alt+n"}), 0);
  EXPECT_TRUE(TypeText(saved));
  EXPECT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^stepped.png - Limner$", true).size() == 1; }));
  std::string width;
  EXPECT_EQ(RunTool({"identify", "-format", "%w", saved}, &width), 0);
  EXPECT_EQ(width, "363") << "the default 360 and three steps of one pixel";
  SendDeleteWindow(document);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
