// The glow on an X server: `limner photo.png`, Effects > Distort > Glow by keys, a click into
// the dialog's preview at the photo's point (100, 80) and Enter: the document shows the glow's
// render at the point the click gave, Save As writes it as a PNG that ImageMagick reads back
// pixel for pixel, Ctrl+Z gives the photo back, and the next start keeps the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "effects/engine/glow.h"
#include "raster/image.h"
#include "platform/profile/profile.h"
#include "raster/transfer.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/effect_road_x11.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;
constexpr const char* TITLE = "^Glow$";
constexpr POINT TARGET = {100, 80};  // the photo's point clicked, from its top-left corner
constexpr const char* EFFECTS_SECTION = "ColourPaletteBar";  // string 41, the effects' keys

// The glow at the dialog's defaults around (column, row from the top) over the whole photo,
// each pixel 0x00RRGGBB, top row first; empty when it failed.
std::vector<uint32_t> GlowedPhoto(int column, int row) {
  return road::RunOverPhoto(WIDTH, HEIGHT, [&](ImageHeader* dst, ImageHeader*) {
    FxGlowParams glow = {column, row, 100, 0, ClrPlain(CLR_RGB, 255, 255, 255, 0), nullptr,
                         nullptr};
    const RectL all = {0, HEIGHT - 1, WIDTH - 1, 0};
    const bool done = FxGlowRender(dst, &all, nullptr, &glow) == FX_DONE;
    FxGlowRelease(&glow);
    return done;
  });
}

long AreaDifferences(POINT at, const std::vector<uint32_t>& image) {
  return road::AreaDifferences(at, AREA_WIDTH, AREA_HEIGHT, image, WIDTH);
}

// Where the dialog's preview shows the photo: the box of the pixels inside the dialog that are
// none of the dialog's greys, black or white (the photo has none of them). Empty when none.
RECT PreviewBox(const RECT& dialog) {
  Surface s;
  RECT box = {0, 0, -1, -1};
  const int w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
  if (!ReadScreen(dialog.left, dialog.top, w, h, &s)) return box;
  box = {w, h, -1, -1};
  // The preview lies in the dialog's upper half.
  for (int y = 0; y < h / 2 + h / 8; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = SurfaceRow(s, y)[x] & 0xFFFFFF;
      const uint32_t r = c >> 16, g = (c >> 8) & 255, b = c & 255;
      if (r == g && g == b) continue;
      if (c == 0x000080 || c == 0x0000FF || c == 0x1084D0) continue;  // the caption's blues
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x);
      box.bottom = std::max<LONG>(box.bottom, y);
    }
  return box;
}

TEST(EffectsX11, GlowAtAClickedPoint) {
  const fs::path root = road::FreshRoot("glow-x11");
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

  // Effects, Distort, Glow; the preview found, the photo's point clicked.
  ASSERT_EQ(road::Keys({"alt+c", "d", "g"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow(TITLE);
  ASSERT_NE(dialog, 0u) << "the glow's dialog";
  const RECT window = road::WindowRect(dialog);
  RECT box = {};
  ASSERT_TRUE(ServerUntil([&] {
    box = PreviewBox(window);
    // The fitted photo keeps its shape.
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    return w > 100 && std::abs(w * HEIGHT - h * WIDTH) <= WIDTH;
  })) << "the preview shows the photo";
  const double scale = double(WIDTH) / (box.right - box.left + 1);
  const POINT client = {int(TARGET.x / scale), int(TARGET.y / scale)};
  ASSERT_EQ(road::Click({window.left + box.left + client.x, window.top + box.top + client.y}), 0);
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  // The point the run kept, in percent from the left and the bottom: the clicked photo point's
  // within a percent (one step of the percent grid either way).
  // The run writes its keys one after the other once it has drawn: both are waited for.
  const std::string settings = (root / "config" / "limner" / "limner.ini").string();
  int px = -1, py = -1;
  EXPECT_TRUE(ServerUntil([&] {
    px = int(GetPrivateProfileIntA(EFFECTS_SECTION, "GlowCentreX", -1, settings.c_str()));
    py = int(GetPrivateProfileIntA(EFFECTS_SECTION, "GlowCentreY", -1, settings.c_str()));
    return px >= 0 && py >= 0;
  })) << "the glow's point in the settings";
  EXPECT_LE(std::abs(px - int(client.x * scale) * 100 / WIDTH), 1) << px;
  EXPECT_LE(std::abs(py - (HEIGHT - int(client.y * scale)) * 100 / HEIGHT), 1) << py;
  const std::vector<uint32_t> glowed =
      GlowedPhoto(WIDTH * px / 100, HEIGHT - 1 - HEIGHT * py / 100 + 1);
  ASSERT_EQ(glowed.size(), size_t(WIDTH) * HEIGHT);
  long wrong = -1;
  EXPECT_TRUE(ServerUntil([&] { return (wrong = AreaDifferences(at, glowed)) == 0; }))
      << wrong << " pixels of the document area differ";
  // File, Save As: ImageMagick reads the glow back.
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
  ASSERT_EQ(file.size(), glowed.size());
  long differ = 0;
  for (size_t i = 0; i < file.size(); ++i) differ += file[i] != glowed[i];
  EXPECT_EQ(differ, 0) << "pixels of the saved file differ";

  // Ctrl+Z gives the photo again.
  ASSERT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_EQ(road::WaitForGolden(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, "ui/shell", "road_document"),
            "");
  // The next start keeps the point: Enter glows there again.
  ASSERT_EQ(road::Keys({"alt+c", "d", "g"}), 0);
  ASSERT_NE(road::WaitForFocusedWindow(TITLE), 0u);
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone(TITLE));
  EXPECT_TRUE(ServerUntil([&] { return (wrong = AreaDifferences(at, glowed)) == 0; }))
      << wrong << " pixels of the document area differ after the second start";

  SendDeleteWindow(frame);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
