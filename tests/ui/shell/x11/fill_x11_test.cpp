// The current fill on an X server: a linear fountain kept in the settings file fills a white
// image by the fill tool, exactly as the graded fill renderer draws it, and is kept for the next
// run of the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 330, SHOWN_H = 200;

// The linear fountain of the settings: 256 steps, black to white, no offsets.
std::vector<uint32_t> GradedPixels() {
  const ColorRec stops[2] = {ClrPlain(CLR_RGB, 0, 0, 0, 0), ClrPlain(CLR_RGB, 255, 255, 255, 0)};
  const uint32_t positions[2] = {0, 100};
  FillRec* fill = ImgFillCreate(FILL_LINEAR, 256, 2, stops, positions, &stops[0], &stops[1], 0,
                                0, 0, 0, nullptr, nullptr, 0);
  DrawContext* ctx = CtxCreate();
  ImgFillFree(CtxSetFill(ctx, fill));
  constexpr int32_t res = 3779528;
  ImageHeader* image = ImgCreate(IMG_RGB24, IMAGE_W, IMAGE_H, res, res, 2, &stops[1], nullptr);
  std::vector<uint32_t> pixels;
  if (image && ImgFillGradedRect(ctx, image, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
    std::vector<uint8_t> row(size_t(IMAGE_W) * 3);
    for (int y = 0; y < IMAGE_H; ++y) {
      const ImgReadRequest request = {image, 0, y, IMAGE_W, 1, row.data()};
      ImgReadRect(&request);
      for (int x = 0; x < IMAGE_W; ++x)
        pixels.push_back(uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]);
    }
  }
  ImgFree(image);
  CtxFree(ctx);
  return pixels;
}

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
    const std::vector<uint32_t> want = GradedPixels();
    ASSERT_EQ(want.size(), size_t(IMAGE_W) * IMAGE_H);
    ASSERT_EQ(file.size(), want.size());
    long differ = 0;
    for (size_t i = 0; i < want.size(); ++i) differ += file[i] != want[i];
    EXPECT_EQ(differ, 0) << "pixels unlike the graded fill; first row starts "
                         << std::hex << file[0] << " " << file[IMAGE_W - 1];
    run.Close();
  }

  // 2. The settings are kept at exit, and the next run fills with them again.
  std::ifstream in(ini);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* key : {"FillKind=3", "FountainSteps=256", "FountainCenterX=0", "PatternFlags=16"})
    EXPECT_NE(text.find(key), std::string::npos) << key << " in\n" << text;
  {
    FillRun run(root, "white.png");
    ASSERT_TRUE(run.Ready());
    const POINT image = WhiteImageOrigin();
    ASSERT_GE(image.x, 0);
    run.FillAt({image.x + 100, image.y + 100});
    EXPECT_EQ(run.SaveAs(root / "again.png"), GradedPixels());
    run.Close();
  }
}

}  // namespace
