// The page curl on an X server: `limner photo.png`, Effects > Area > Page Curl by keys, the
// top-left corner clicked in its dialog and Enter: the document shows the engine's curl of that
// corner over the photo, Save As writes it as a PNG that ImageMagick reads back pixel for pixel,
// and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/page_curl.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/photo_runs.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 640, HEIGHT = 480;
// The part of the document the frame shows whole, from its top-left corner.
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;
constexpr const char* TITLE = "^Page Curl$";
// The top-left corner's button as the reviewed picture of the dialog shows it
// (effects/dialogs/dialog_12142), from the dialog's top-left corner.
constexpr POINT TOP_LEFT_CORNER_BUTTON = {496, 333};

// The engine's curl of the top-left corner at the dialog's defaults over the whole photo, each
// pixel 0x00RRGGBB, top row first; empty when it failed.
std::vector<uint32_t> CurledPhoto() {
  return road::RunOverPhoto(WIDTH, HEIGHT, [](ImageHeader* dst, ImageHeader* src) {
    return FxRunOnce(dst, src,
                     FxCreatePageCurl(IMG_RGB24, 0, 50, 50, 1, 1,
                                      ClrPlain(CLR_RGB, 127, 127, 127, 0),
                                      ClrPlain(CLR_RGB, 255, 255, 255, 0), 0),
                     nullptr) == FX_DONE;
  });
}

TEST(EffectsX11, PageCurlCornerAppliesAndUndoes) {
  const std::vector<uint32_t> curled = CurledPhoto();
  ASSERT_EQ(curled.size(), size_t(WIDTH) * HEIGHT);
  const fs::path root = road::FreshRoot("page-curl-x11");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  ASSERT_TRUE(WritePhoto((root / "photo.png").string(), WIDTH, HEIGHT));
  const pid_t limner = road::Start(root, {(root / "photo.png").string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame));
  POINT at = {-1, -1};
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && (at = FindPhoto(screen, WIDTH, HEIGHT)).x >= 0;
  })) << "the photo is painted";

  // Effects, Area, Page Curl.
  ASSERT_EQ(road::Keys({"alt+c", "a", "c"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u) << "the page curl's dialog";
  const RECT box = road::WindowRect(dialog);
  ASSERT_EQ(road::Click({box.left + TOP_LEFT_CORNER_BUTTON.x, box.top + TOP_LEFT_CORNER_BUTTON.y}),
            0);
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  long wrong = -1;
  EXPECT_TRUE(ServerUntil([&] {
    return (wrong = road::AreaDifferences(at, AREA_WIDTH, AREA_HEIGHT, curled, WIDTH)) == 0;
  }))
      << wrong << " pixels of the document area differ";

  // File, Save As, the path typed and Enter: ImageMagick reads the curl back.
  const std::string saved = (root / "saved.png").string();
  ASSERT_TRUE(WaitForFocus(frame));
  ASSERT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  ASSERT_TRUE(WaitForFocus(saveAs));
  ASSERT_TRUE(TypeText(saved));
  ASSERT_EQ(road::Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  const std::vector<uint32_t> file = road::FilePixels(saved, WIDTH, HEIGHT);
  ASSERT_EQ(file.size(), curled.size());
  long differ = 0;
  for (size_t i = 0; i < file.size(); ++i) differ += file[i] != curled[i];
  EXPECT_EQ(differ, 0) << "pixels of the saved file differ";

  // Ctrl+Z gives the photo again; closing asks to save the undone change, and No leaves it.
  ASSERT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_EQ(road::WaitForGolden(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, "ui/shell", "road_document"),
            "");
  SendDeleteWindow(frame);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
