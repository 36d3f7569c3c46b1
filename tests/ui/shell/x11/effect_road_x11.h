// The road of an effect with a dialog under X, and what it computes beside the program: an
// operation run over the road's photo from one strip image into another, and the pixels of a
// screen area that differ from an image's top-left part.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace road {

// `run` over the width x height photo (PhotoPixel), from a strip image of it into another that
// holds it too: the destination's pixels, each 0x00RRGGBB, top row first; empty when it failed.
inline std::vector<uint32_t> RunOverPhoto(
    int width, int height, const std::function<bool(ImageHeader* dst, ImageHeader* src)>& run) {
  ImageHeader* src = ImgCreate(IMG_RGB24, width, height, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* dst = ImgCreate(IMG_RGB24, width, height, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  std::vector<uint32_t> out;
  if (src && dst) {
    // Stored bottom row first, blue, green, red.
    const int32_t rowBytes = src->rowBytes;
    std::vector<uint8_t> bytes(size_t(rowBytes) * height);
    const auto at = [&](int x, int y) {
      return bytes.data() + size_t(height - 1 - y) * rowBytes + size_t(x) * 3;
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t c = PhotoPixel(x, y, width, height);
        uint8_t* p = at(x, y);
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
      }
    const ImgReadRequest read = {dst, 0, 0, width, height, bytes.data()};
    if (ImgWriteRect(src, 0, 0, width, height, rowBytes, bytes.data(), 0) &&
        ImgWriteRect(dst, 0, 0, width, height, rowBytes, bytes.data(), 0) && run(dst, src) &&
        ImgReadRect(&read))
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = at(x, y);
          out.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
  }
  ImgFree(src);
  ImgFree(dst);
  return out;
}

// Pixels of the screen's width x height area at `at` that differ from the top-left part of an
// image `imageWidth` pixels wide; -1 when the screen cannot be read.
inline long AreaDifferences(POINT at, int width, int height, const std::vector<uint32_t>& image,
                            int imageWidth) {
  Surface area;
  if (!ReadScreen(at.x, at.y, width, height, &area)) return -1;
  long wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += SurfaceRow(area, y)[x] != image[size_t(y) * imageWidth + x];
  return wrong;
}

// The part of the document the frame shows whole, from its top-left corner.
inline constexpr int EFFECT_AREA_WIDTH = 320, EFFECT_AREA_HEIGHT = 240;

// `limner photo.png` (width x height) in the fresh root `root`; the effect's menu row by `keys`;
// `act` in its dialog titled `title`, given the dialog's rectangle; Enter: the document area
// shows the top-left part of `expected`, Save As writes a PNG that ImageMagick reads back as
// `expected`, and Ctrl+Z gives the photo again. Fatal failures end the road.
inline void EffectDialogRoadIn(const std::filesystem::path& root, int width, int height,
                               const std::vector<std::string>& keys, const char* title,
                               const std::function<void(const RECT& dialog)>& act,
                               const std::vector<uint32_t>& expected) {
  namespace fs = std::filesystem;
  ASSERT_EQ(expected.size(), size_t(width) * height);
  ASSERT_TRUE(WriteForegroundSettings(root / "config"));
  ImageRun run;
  ASSERT_TRUE(StartOnPhoto(root, "", width, height, &run));
  const pid_t limner = run.limner;
  const unsigned long frame = run.frame;
  const POINT at = run.image;

  ASSERT_EQ(Keys(keys), 0);
  const unsigned long dialog = WaitForFocusedWindow(title);
  ASSERT_NE(dialog, 0u) << "the effect's dialog";
  act(WindowRect(dialog));
  ASSERT_EQ(Keys({"Return"}), 0);
  EXPECT_TRUE(WaitGone(title));
  long wrong = -1;
  EXPECT_TRUE(ServerUntil([&] {
    return (wrong = AreaDifferences(at, EFFECT_AREA_WIDTH, EFFECT_AREA_HEIGHT, expected,
                                    width)) == 0;
  })) << wrong << " pixels of the document area differ";

  // File, Save As, the path typed and Enter: ImageMagick reads the result back.
  const std::string saved = (root / "saved.png").string();
  ASSERT_TRUE(WaitForFocus(frame));
  ASSERT_EQ(Keys({"alt+f", "a"}), 0);
  const unsigned long saveAs = WaitForWindow("^Save As$");
  ASSERT_NE(saveAs, 0u);
  ASSERT_TRUE(WaitForFocus(saveAs));
  ASSERT_TRUE(TypeText(saved));
  ASSERT_EQ(Keys({"Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return WindowsNamed("^saved.png - Limner$", true).size() == 1; }));
  const std::vector<uint32_t> file = FilePixels(saved, width, height);
  ASSERT_EQ(file.size(), expected.size());
  long differ = 0;
  for (size_t i = 0; i < file.size(); ++i) differ += file[i] != expected[i];
  EXPECT_EQ(differ, 0) << "pixels of the saved file differ";

  // Ctrl+Z gives the photo again; closing asks to save the undone change, and No leaves it.
  ASSERT_EQ(Keys({"ctrl+z"}), 0);
  EXPECT_EQ(WaitForGolden(at.x, at.y, EFFECT_AREA_WIDTH, EFFECT_AREA_HEIGHT, "ui/shell",
                          "road_document"),
            "");
  SendDeleteWindow(frame);
  ASSERT_NE(WaitForFocusedWindow("^Limner$"), 0u) << "the question to save";
  ASSERT_EQ(Keys({"n"}), 0);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

// The same road in a fresh root named `name`.
inline void EffectDialogRoad(const char* name, int width, int height,
                             const std::vector<std::string>& keys, const char* title,
                             const std::function<void(const RECT& dialog)>& act,
                             const std::vector<uint32_t>& expected) {
  EffectDialogRoadIn(FreshRoot(name), width, height, keys, title, act, expected);
}

}  // namespace road
