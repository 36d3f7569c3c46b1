// The Image menu on an X server, driven by keys from Alt+I: `limner photo.png` turned by 90
// degrees, flipped and mirrored, then saved through Save As, gives the PNG that ImageMagick's
// `convert photo.png -rotate -90 -flip -flop` gives, and the history of the three, saved from
// Edit > Replay History, does the same to other files in `limner --batch`; resampled to 50 %
// smoothed and saved, the PNG of `vips shrink photo.png out.png 2 2` within 1 in every channel.
// Each step is waited for on the screen: the document shows a corner of what ImageMagick or
// libvips make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/x11_tools.h"
#include "tests/ui/shell/road/photo.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int PHOTO_WIDTH = 640, PHOTO_HEIGHT = 480, BLOCK = 8;

// The 8 x 8 pixels (0x00RRGGBB) of a corner of an image file (top-left, top-right, bottom-left
// or bottom-right); empty when it cannot be read.
std::vector<uint32_t> Corner(const std::string& file, const char* gravity = "NorthWest") {
  std::string rgb;
  const std::string crop = std::to_string(BLOCK) + "x" + std::to_string(BLOCK) + "+0+0";
  if (RunTool({"convert", file, "-gravity", gravity, "-crop", crop, "-depth", "8", "rgb:-"},
              &rgb) != 0 ||
      rgb.size() != size_t(BLOCK * BLOCK * 3)) {
    return {};
  }
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    pixels.push_back(uint32_t(uint8_t(rgb[i])) << 16 | uint32_t(uint8_t(rgb[i + 1])) << 8 |
                     uint8_t(rgb[i + 2]));
  }
  return pixels;
}

// Whether the screen shows the block anywhere, each channel within `tolerance`.
bool ScreenHasBlock(const std::vector<uint32_t>& block, int tolerance) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
  XCloseDisplay(d);
  Surface screen;
  if (block.empty() || !ReadScreen(0, 0, width, height, &screen)) return false;
  const auto near = [&](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
  };
  const auto at = [&](int sx, int sy) {
    for (int y = 0; y < BLOCK; ++y)
      for (int x = 0; x < BLOCK; ++x)
        if (!near(SurfaceRow(screen, sy + y)[sx + x], block[size_t(y * BLOCK + x)])) return false;
    return true;
  };
  for (int y = 0; y + BLOCK <= screen.height; ++y)
    for (int x = 0; x + BLOCK <= screen.width; ++x)
      if (at(x, y)) return true;
  return false;
}

class ImageMenuX11 : public testing::Test {
 protected:
  // `limner photo.png` in a fresh folder of its own, its frame shown with the keyboard.
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("image-menu-" + std::string(
        testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Each case's keys pick commands one after another.
    ASSERT_TRUE(WriteForegroundSettings(road::FreshFolder(root_) / "config"));
    photo_ = (root_ / "photo.png").string();
    ASSERT_TRUE(WritePhoto(photo_, PHOTO_WIDTH, PHOTO_HEIGHT));
    limner_ = road::Start(root_, {photo_});
    ASSERT_GT(limner_, 0);
    // Keys given while start-up goes on are lost: they wait for the frame marked painted.
    frame_ = WaitForFrame("^photo.png - Limner$");
    ASSERT_NE(frame_, 0u);
    ASSERT_TRUE(WaitForFocus(frame_)) << "the frame has the keyboard";
    ASSERT_TRUE(ServerUntil([&] { return ScreenHasBlock(Corner(photo_), 0); })) << "the photo shows";
    ASSERT_TRUE(HideStatusBar(frame_));
  }
  // Every case saves its document before it closes.
  void TearDown() override {
    if (limner_ <= 0) return;
    SendDeleteWindow(frame_);
    EXPECT_EQ(WaitTool(limner_), SHELL_EXIT_NORMAL);
  }
  // Alt+I and the item's letters; then waits until the document shows `expected`.
  void ImageItem(const std::vector<std::string>& keys, const std::string& expected) {
    std::vector<std::string> command = {"xdotool", "key", "alt+i"};
    command.insert(command.end(), keys.begin(), keys.end());
    EXPECT_EQ(RunTool(command), 0);
    Shows(expected);
  }
  // Waits until the document shows a left corner of `expected`, each channel within
  // `tolerance` (a view shorter than the image shows its top or its bottom).
  void Shows(const std::string& expected, int tolerance = 0) {
    const std::vector<uint32_t> top = Corner(expected), bottom = Corner(expected, "SouthWest");
    EXPECT_TRUE(ServerUntil([&] {
      return ScreenHasBlock(top, tolerance) || ScreenHasBlock(bottom, tolerance);
    })) << "the document shows " << expected;
  }
  // Save As by keys under the name; true once the file is written and the document renamed.
  // Without a window manager the keyboard may have gone back to the root window when the last
  // dialog went: the frame is given it first, as a window manager would give it.
  bool SaveAs(const std::string& name) {
    const std::string saved = (root_ / name).string();
    RunTool({"xdotool", "windowfocus", "--sync", std::to_string(frame_)});
    if (!WaitForFocus(frame_)) return Says("the frame has no keyboard");
    RunTool({"xdotool", "key", "alt+f", "a"});
    const unsigned long dialog = WaitForWindow("^Save As$");
    if (dialog == 0) return Says("no Save As");
    if (!WaitForFocus(dialog)) return Says("Save As has no keyboard");
    TypeText(saved);
    RunTool({"xdotool", "key", "Return"});
    if (!ServerUntil([&] { return WindowsNamed("^" + name + " - Limner$", true).size() == 1; }))
      return Says("not renamed; windows: " + TopTitles());
    return fs::exists(saved) || Says("no file");
  }
  static bool Says(const std::string& what) {
    ADD_FAILURE() << what;
    return false;
  }
  static std::string TopTitles() {
    const XConnection d = ConnectX();
    std::string titles;
    if (d)
      for (unsigned long w : WindowsNamed(".", true)) titles += "\"" + WindowTitle(d.get(), w) + "\" ";
    return titles;
  }
  // The exit code of ImageMagick's `compare -metric AE`: 0 when no pixel differs.
  static int Compare(const std::string& a, const std::string& b) {
    return RunTool({"compare", "-metric", "AE", a, b, "null:"});
  }
  // The largest difference of one channel of one pixel between two images of the same size, as
  // ImageMagick reads them; -1 when their sizes differ.
  static int LargestDifference(const std::string& a, const std::string& b) {
    std::string first, second;
    RunTool({"convert", a, "-depth", "8", "rgb:-"}, &first);
    RunTool({"convert", b, "-depth", "8", "rgb:-"}, &second);
    if (first.size() != second.size() || first.empty()) return -1;
    int largest = 0;
    for (size_t i = 0; i < first.size(); ++i)
      largest = std::max(largest, std::abs(int(uint8_t(first[i])) - int(uint8_t(second[i]))));
    return largest;
  }

  fs::path root_;
  std::string photo_;
  pid_t limner_ = -1;
  unsigned long frame_ = 0;
};

TEST_F(ImageMenuX11, TurnFlipAndMirrorSaveWhatImageMagickMakes) {
  const std::string turned = (root_ / "turned.png").string();
  const std::string flipped = (root_ / "flipped.png").string();
  const std::string mirrored = (root_ / "mirrored.png").string();
  ASSERT_EQ(RunTool({"convert", photo_, "-rotate", "-90", turned}), 0);
  ASSERT_EQ(RunTool({"convert", turned, "-flip", flipped}), 0);
  ASSERT_EQ(RunTool({"convert", flipped, "-flop", mirrored}), 0);
  // Edit, Checkpoint: the history starts from here and can be replayed.
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+e", "c"}), 0);
  ImageItem({"c"}, turned);   // Rotate 90 Counter-clockwise
  ImageItem({"f"}, flipped);  // Flip
  ImageItem({"i"}, mirrored); // Mirror
  // The history of the three into im.lsc: Edit, Replay History, Save, the name, Enter.
  const std::string script = (root_ / "im.lsc").string();
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+e", "p"}), 0);
  const unsigned long history = WaitForWindow("^Replay History$");
  ASSERT_NE(history, 0u);
  EXPECT_TRUE(WaitForFocus(history));
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+s"}), 0);
  const unsigned long save = WaitForWindow("^Save Recorded Commands$");
  ASSERT_NE(save, 0u);
  EXPECT_TRUE(WaitForFocus(save));
  EXPECT_TRUE(TypeText(script));
  EXPECT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  // The script is written before the save dialog goes.
  EXPECT_TRUE(ServerUntil([&] {
    return WindowsNamed("^Save Recorded Commands$", true).empty() && fs::exists(script) &&
           fs::file_size(script) > 0;
  }));
  // The history dialog closed as a window manager's close button closes it.
  SendDeleteWindow(history);
  EXPECT_TRUE(ServerUntil([&] { return WindowsNamed("^Replay History$", true).empty(); }));
  ASSERT_TRUE(SaveAs("saved.png"));
  EXPECT_EQ(Compare((root_ / "saved.png").string(), mirrored), 0);
  EXPECT_EQ(LargestDifference((root_ / "saved.png").string(), mirrored), 0);

  // The script over two other photos: each output is what ImageMagick makes of its input.
  fs::create_directories(root_ / "out");
  std::vector<std::string> batch = {"env", "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                                    "XDG_CACHE_HOME=" + (root_ / "cache").string(),
                                    LIMNER_PROGRAM, "--batch", script, "--out",
                                    (root_ / "out").string(), "--"};
  for (const char* name : {"a", "b"}) {
    const std::string input = (root_ / (std::string(name) + ".png")).string();
    ASSERT_TRUE(WritePhoto(input, name[0] == 'a' ? 96 : 120, 72));
    batch.push_back(input);
  }
  EXPECT_EQ(RunTool(batch), SHELL_EXIT_NORMAL);
  for (const char* name : {"a", "b"}) {
    const std::string input = (root_ / (std::string(name) + ".png")).string();
    const std::string expected = (root_ / (std::string(name) + "-expected.png")).string();
    ASSERT_EQ(RunTool({"convert", input, "-rotate", "-90", "-flip", "-flop", expected}), 0);
    const std::string out = (root_ / "out" / (std::string(name) + ".png")).string();
    EXPECT_EQ(Compare(out, expected), 0) << name;
    EXPECT_EQ(LargestDifference(out, expected), 0) << name;
  }
}

TEST_F(ImageMenuX11, ResampledToHalfSmoothedIsVipsShrinkWithinOne) {
  const std::string shrunk = (root_ / "shrunk.png").string();
  ASSERT_EQ(RunTool({"vips", "shrink", photo_, shrunk, "2", "2"}), 0);
  // Resample; once its dialog has the keys: past the unit list and the width to the width's
  // percentage, 50, OK.
  EXPECT_EQ(RunTool({"xdotool", "key", "alt+i", "r"}), 0);
  const unsigned long dialog = WaitForWindow("^Resample$");
  ASSERT_NE(dialog, 0u);
  ASSERT_TRUE(WaitForFocus(dialog));
  EXPECT_EQ(RunTool({"xdotool", "key", "Tab", "Tab", "End", "BackSpace", "BackSpace",
                     "BackSpace", "5", "0", "Return"}),
            0);
  Shows(shrunk, 1);
  ASSERT_TRUE(SaveAs("half.png"));
  std::string size;
  RunTool({"identify", "-format", "%wx%h", (root_ / "half.png").string()}, &size);
  EXPECT_EQ(size, "320x240");
  // Every channel of every pixel within 1 of libvips' box average.
  EXPECT_LE(LargestDifference((root_ / "half.png").string(), shrunk), 1);
  EXPECT_GE(LargestDifference((root_ / "half.png").string(), shrunk), 0);
}

}  // namespace
