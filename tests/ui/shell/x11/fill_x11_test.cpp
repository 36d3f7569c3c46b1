// The current fill on an X server: a linear fountain kept in the settings file fills a white
// image by the fill tool, exactly as the graded fill renderer draws it; a colour taken by the
// eyedropper's Shift click becomes the current fill and is kept for the next run of the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "raster/fill.h"
#include "tests/ui/shell/x11/graded_pixels.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 330, SHOWN_H = 200;
constexpr uint32_t RED = 0xFF0000;

int MoveTo(POINT p) {
  return RunTool({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)});
}

class FillRun {
 public:
  FillRun(const fs::path& root, const std::string& file) {
    limner_ = Start(root, {(root / file).string()});
    EXPECT_GT(limner_, 0);
    frame_ = WaitForFrame("^" + file + " - Limner$");
    EXPECT_NE(frame_, 0u);
    EXPECT_TRUE(WaitForFocus(frame_));
  }
  bool Ready() const { return limner_ > 0 && frame_ != 0; }
  // Tools, Fill by keys with the pointer over the image, then a click at `at`.
  void FillAt(POINT at) {
    EXPECT_EQ(MoveTo(at), 0);
    EXPECT_EQ(Keys({"alt+t", "f"}), 0);
    EXPECT_EQ(Click(at), 0);
    EXPECT_EQ(MoveTo({1, 1}), 0);
  }
  // The eyedropper, held by its key, takes the colour at `at` with Shift into the current fill.
  void ShiftPickAt(POINT at) {
    EXPECT_EQ(MoveTo(at), 0);
    EXPECT_EQ(RunTool({"xdotool", "keydown", "e", "keydown", "shift", "click", "1", "keyup",
                       "shift", "keyup", "e"}),
              0);
  }
  // Save As `path`; the file's pixels.
  std::vector<uint32_t> SaveAs(const fs::path& path) {
    EXPECT_EQ(Keys({"alt+f", "a"}), 0);
    const unsigned long dialog = WaitForWindow("^Save As$");
    EXPECT_NE(dialog, 0u);
    EXPECT_TRUE(WaitForFocus(dialog));
    EXPECT_TRUE(TypeText(path.string()));
    EXPECT_EQ(Keys({"Return"}), 0);
    const std::string title = "^" + path.filename().string() + " - Limner$";
    EXPECT_TRUE(ServerUntil([&] { return WindowsNamed(title, true).size() == 1; }));
    return FilePixels(path.string(), IMAGE_W, IMAGE_H);
  }
  void Close() {
    SendDeleteWindow(frame_);
    EXPECT_EQ(WaitTool(limner_), SHELL_EXIT_NORMAL);
  }

 private:
  pid_t limner_ = -1;
  unsigned long frame_ = 0;
};

// The top left corner of the right, white half of `halves.png` on the screen, red to its left;
// {-1, -1} when it does not show.
POINT WhiteHalfOrigin() {
  POINT white = {-1, -1};
  ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    white = FindWhiteImage(screen, SHOWN_W / 2, SHOWN_H);
    return white.x > 0 && SurfaceRow(screen, white.y)[white.x - 1] == RED;
  });
  return white;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of `key` in the settings text; empty when it is missing.
std::string KeyValue(const std::string& text, const std::string& key) {
  const size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  const size_t from = at + key.size() + 2;
  return text.substr(from, text.find_first_of("\r\n", from) - from);
}

POINT WhiteImageOrigin() {
  POINT image = {-1, -1};
  ServerUntil([&] {
    Surface screen;
    return ReadWholeScreen(&screen) && (image = FindWhiteImage(screen, SHOWN_W, SHOWN_H)).x >= 0;
  });
  return image;
}

TEST(FillX11, GradedFillFromSettingsPersists) {
  const fs::path root = FreshRoot("fill-current");
  // Full-colour files: a plain white one would be read as a one-bit image.
  ASSERT_EQ(RunTool({"convert", "-size", "640x480", "xc:white", "PNG24:" + (root / "white.png").string()}), 0);
  fs::create_directories(root / "config/limner");
  const fs::path ini = root / "config/limner/limner.ini";
  std::ofstream(ini) << "[Current Fill]\nFillKind=3\nFountainSteps=256\nFountainCenterX=0\n"
                        "FountainCenterY=0\n";

  // 1. The fountain of the settings, by the fill tool.
  {
    FillRun run(root, "white.png");
    ASSERT_TRUE(run.Ready());
    const POINT image = WhiteImageOrigin();
    ASSERT_GE(image.x, 0) << "the white image on the screen";
    run.FillAt({image.x + 100, image.y + 100});
    const std::vector<uint32_t> file = run.SaveAs(root / "graded.png");
    const std::vector<uint32_t> want = GradedPixels(IMAGE_W, IMAGE_H, 256);
    ASSERT_EQ(want.size(), size_t(IMAGE_W) * IMAGE_H);
    ASSERT_EQ(file.size(), want.size());
    long differ = 0;
    for (size_t i = 0; i < want.size(); ++i) differ += file[i] != want[i];
    EXPECT_EQ(differ, 0) << "pixels unlike the graded fill; first row starts "
                         << std::hex << file[0] << " " << file[IMAGE_W - 1];
    run.Close();
  }

  // 2. The eyedropper's Shift click on the red half makes red the current fill.
  ASSERT_EQ(RunTool({"convert", "-size", "640x480", "xc:white", "-fill", "red", "-draw",
                     "rectangle 0,0 319,479", "PNG24:" + (root / "halves.png").string()}),
            0);
  {
    FillRun run(root, "halves.png");
    ASSERT_TRUE(run.Ready());
    const POINT white = WhiteHalfOrigin();
    ASSERT_GT(white.x, 0) << "the white half on the screen";
    run.ShiftPickAt({white.x - 40, white.y + 100});
    run.FillAt({white.x + 40, white.y + 100});
    const std::vector<uint32_t> file = run.SaveAs(root / "red.png");
    ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
    long other = 0;
    for (uint32_t pixel : file) other += pixel != RED;
    EXPECT_EQ(other, 0) << "pixels not red; the right edge is " << std::hex << file[IMAGE_W - 1];
    run.Close();
  }

  // 3. The uniform red is kept at exit, and the next run fills with it.
  const std::string text = FileText(ini);
  EXPECT_EQ(KeyValue(text, "FillKind"), std::to_string(FILL_UNIFORM)) << text;
  EXPECT_EQ(KeyValue(text, "UniformColor").rfind("RGB 255 0 0 ", 0), 0u) << text;
  {
    FillRun run(root, "white.png");
    ASSERT_TRUE(run.Ready());
    const POINT image = WhiteImageOrigin();
    ASSERT_GE(image.x, 0);
    run.FillAt({image.x + 100, image.y + 100});
    EXPECT_EQ(run.SaveAs(root / "again.png"), std::vector<uint32_t>(size_t(IMAGE_W) * IMAGE_H, RED));
    run.Close();
  }
}

}  // namespace
