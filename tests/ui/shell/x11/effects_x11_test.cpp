// An effect on an X server: `limner photo.png`, Effects > Filters > Blur by keys, the radius
// typed into its dialog; the result pane, once the preview has come, shows the engine's blur of
// what the source pane shows; Enter puts the blur into the document, Save As writes it as a PNG
// that ImageMagick reads back pixel for pixel, and Ctrl+Z gives the photo back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int WIDTH = 640, HEIGHT = 480, RADIUS = 3;
constexpr int AREA_WIDTH = 320, AREA_HEIGHT = 240;
// The pane's top rows, where its zoom label shows over the image.
constexpr int LABEL_ROWS = 20;

// An image, top row first, 0x00RRGGBB.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * WIDTH + x]; }
};

Picture Photo() {
  Picture p;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) p.pixels.push_back(PhotoPixel(x, y, WIDTH, HEIGHT));
  return p;
}

// The engine's mean filter of the radius at full strength over the whole photo; empty when the
// engine failed.
Picture Blurred(const Picture& photo) {
  ImageHeader* src = ImgCreate(IMG_RGB24, WIDTH, HEIGHT, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* dst = ImgCreate(IMG_RGB24, WIDTH, HEIGHT, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  Picture out;
  if (src && dst) {
    // Stored bottom row first, blue, green, red.
    const int32_t rowBytes = src->rowBytes;
    std::vector<uint8_t> bytes(size_t(rowBytes) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        uint8_t* p = bytes.data() + size_t(HEIGHT - 1 - y) * rowBytes + size_t(x) * 3;
        const uint32_t c = photo.At(x, y);
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
      }
    const ImgReadRequest read = {dst, 0, 0, WIDTH, HEIGHT, bytes.data()};
    if (ImgWriteRect(src, 0, 0, WIDTH, HEIGHT, rowBytes, bytes.data(), 0) &&
        FxRunOnce(dst, src, FxMakeWindowMean(IMG_RGB24, RADIUS, 100), nullptr) == FX_DONE &&
        ImgReadRect(&read))
      for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
          const uint8_t* p = bytes.data() + size_t(HEIGHT - 1 - y) * rowBytes + size_t(x) * 3;
          out.pixels.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
  }
  ImgFree(src);
  ImgFree(dst);
  return out;
}

// Where a pane of the dialog shows the picture 1:1: the screen point of image pixel (0, 0)
// (which may lie outside the pane) and the image rectangle the pane shows.
struct PaneView {
  POINT origin = {0, 0};
  RECT image = {0, 0, 0, 0};
};

// A colour's bucket in the index of the photo's pixels.
uint32_t Bucket(uint32_t c) { return ((c >> 12) ^ c) & 0xFFF; }

bool Shows(const Surface& s, const Picture& p, POINT origin, int x, int y) {
  const int sx = origin.x + x, sy = origin.y + y;
  return x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT && sx >= 0 && sy >= 0 && sx < s.width &&
         sy < s.height && SurfaceRow(s, sy)[sx] == p.At(x, y);
}

bool ShowsBlock(const Surface& s, const Picture& p, POINT origin, int x, int y) {
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i)
      if (!Shows(s, p, origin, x + i, y + j)) return false;
  return true;
}

// The pane of the dialog's picture `s` that shows the photo unchanged, found by an 8 x 8 block
// of it on a coarse grid (the pane is far wider and higher); its extent is read along a row
// below the label and the column through the middle.
bool FindSourcePane(const Surface& s, const Picture& photo, PaneView* out) {
  static const std::vector<std::vector<int>> byColour = [&] {
    std::vector<std::vector<int>> index(1 << 12);
    for (int i = 0; i < WIDTH * HEIGHT; ++i) index[Bucket(photo.pixels[size_t(i)])].push_back(i);
    return index;
  }();
  for (int sy = 0; sy + 8 <= s.height; sy += 16)
    for (int sx = 0; sx + 8 <= s.width; sx += 16)
      for (int i : byColour[Bucket(SurfaceRow(s, sy)[sx])]) {
        const int ix = i % WIDTH, iy = i / WIDTH;
        const POINT origin = {sx - ix, sy - iy};
        if (!ShowsBlock(s, photo, origin, ix, iy)) continue;
        const int row = iy + LABEL_ROWS + 10;
        int x0 = ix, x1 = ix;
        while (Shows(s, photo, origin, x0 - 1, row)) --x0;
        while (Shows(s, photo, origin, x1 + 1, row)) ++x1;
        const int column = (x0 + x1) / 2;
        int y0 = row, y1 = row;
        while (Shows(s, photo, origin, column, y0 - 1)) --y0;
        while (Shows(s, photo, origin, column, y1 + 1)) ++y1;
        if (x1 - x0 < 100 || y1 - y0 < 100) continue;
        *out = {origin, {x0, y0, x1 + 1, y1 + 1}};
        return true;
      }
  return false;
}

// The pixels of the result pane, right of the source pane and showing the same image part,
// that differ from `expected`: -1 while no pane to the right shows it. The first rows carry the
// zoom label; the radius at each edge may read repeated edge pixels instead of the image beyond.
long ResultDifferences(const Surface& s, const Picture& expected, const PaneView& source) {
  const RECT& r = source.image;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int dx = r.right - r.left; source.origin.x + cx + dx < s.width; ++dx) {
    const POINT origin = {source.origin.x + dx, source.origin.y};
    if (!ShowsBlock(s, expected, origin, cx, cy)) continue;
    long wrong = 0;
    for (int y = r.top + std::max(LABEL_ROWS, RADIUS); y < r.bottom - RADIUS; ++y)
      for (int x = r.left + RADIUS; x < r.right - RADIUS; ++x)
        wrong += !Shows(s, expected, origin, x, y);
    return wrong;
  }
  return -1;
}

// Differences of the screen from `expected`'s top-left area, placed at `at`.
long AreaDifferences(POINT at, const Picture& expected) {
  Surface area;
  if (!ReadScreen(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, &area)) return -1;
  long wrong = 0;
  for (int y = 0; y < AREA_HEIGHT; ++y)
    for (int x = 0; x < AREA_WIDTH; ++x) wrong += SurfaceRow(area, y)[x] != expected.At(x, y);
  return wrong;
}

TEST(EffectsX11, BlurPreviewApplySaveUndo) {
  const Picture photo = Photo(), blurred = Blurred(photo);
  ASSERT_EQ(blurred.pixels.size(), photo.pixels.size());
  const fs::path root = road::FreshRoot("effects-x11-blur");
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  const std::string file = (root / "photo.png").string(), saved = (root / "saved.png").string();
  ASSERT_TRUE(WritePhoto(file, WIDTH, HEIGHT));
  const pid_t limner = road::Start(root, {file});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForFrame("^photo.png - Limner$");
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard";
  POINT at = {-1, -1};
  ASSERT_TRUE(ServerUntil([&] {
    Surface screen;
    return road::ReadWholeScreen(&screen) && (at = FindPhoto(screen, WIDTH, HEIGHT)).x >= 0;
  })) << "the photo is painted";

  // Effects, Filters, Blur; the radius field by its label and 3 typed over its value.
  ASSERT_EQ(road::Keys({"alt+c", "f", "b"}), 0);
  const unsigned long dialog = road::WaitForFocusedWindow("^Blur$");
  ASSERT_NE(dialog, 0u);
  ASSERT_EQ(road::Keys({"alt+r"}), 0);
  ASSERT_TRUE(TypeText(std::to_string(RADIUS)));
  const RECT box = road::WindowRect(dialog);
  long wrong = -2;
  EXPECT_TRUE(ServerUntil([&] {
    Surface shown;
    PaneView source;
    if (!ReadScreen(box.left, box.top, box.right - box.left, box.bottom - box.top, &shown) ||
        !FindSourcePane(shown, photo, &source))
      return false;
    wrong = ResultDifferences(shown, blurred, source);
    return wrong == 0;
  })) << "result pane: " << wrong << " pixels differ (-1: not shown, -2: no source pane)";

  // Enter applies it: the document shows the blur.
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(road::WaitGone("^Blur$"));
  EXPECT_TRUE(ServerUntil([&] { return (wrong = AreaDifferences(at, blurred)) == 0; }))
      << wrong << " pixels of the document area differ";

  // File, Save As, the name typed and Enter; ImageMagick reads the blur back.
  ASSERT_TRUE(WaitForFocus(frame)) << "the frame has the keyboard again";
  ASSERT_EQ(road::Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  EXPECT_TRUE(WaitForFocus(saveAs));
  EXPECT_TRUE(TypeText(saved));
  ASSERT_EQ(road::Keys({"Return"}), 0);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  std::string rgb;
  ASSERT_EQ(RunTool({"convert", saved, "rgb:-"}, &rgb), 0);
  ASSERT_EQ(rgb.size(), size_t(WIDTH) * HEIGHT * 3);
  wrong = 0;
  for (int i = 0; i < WIDTH * HEIGHT; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(rgb.data()) + size_t(i) * 3;
    wrong += (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) != blurred.pixels[size_t(i)];
  }
  EXPECT_EQ(wrong, 0) << "pixels of the saved file differ";

  // Ctrl+Z: the photo again, as the main road paints it.
  ASSERT_EQ(road::Keys({"ctrl+z"}), 0);
  EXPECT_EQ(road::WaitForGolden(at.x, at.y, AREA_WIDTH, AREA_HEIGHT, "ui/shell", "road_document"),
            "");

  // The undone blur is no longer what the file holds: closing asks, and No leaves the file.
  SendDeleteWindow(frame);
  ASSERT_NE(road::WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(road::Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

}  // namespace
