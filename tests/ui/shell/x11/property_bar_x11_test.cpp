// The property bar on an X server: the paint brush's nib size, transparency and softness typed
// into its fields and its merge mode chosen, a stroke of that size saved and read back by
// ImageMagick; the bar shows the same sizes at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 330;
constexpr int LINE_A_Y = 100, LINE_FROM = 100, LINE_TO = 500;
constexpr int ACROSS_X = 300;  // the column the cross-sections are read at

// Places on the bar (from its top left corner) of the controls of the paint brush's set.
constexpr POINT CAPTION = {200, 5};
constexpr int BAR_CAPTION_H = 18;
constexpr int FIELDS_X = 150;
constexpr POINT MERGE_LIST = {40, 30};
constexpr POINT NIB_BOX = {222, 30};
constexpr POINT TRANSPARENCY = {262, 26};
constexpr POINT SOFTNESS = {262, 40};

// The width of the line painted across the column at `lineY` (0 when none is).
int LineWidth(const std::vector<uint32_t>& file, int lineY) {
  auto painted = [&](int y) { return file[size_t(y) * IMAGE_W + ACROSS_X] != 0xFFFFFF; };
  if (!painted(lineY)) return 0;
  int top = lineY, bottom = lineY;
  while (top > 0 && painted(top - 1)) --top;
  while (bottom < IMAGE_H - 1 && painted(bottom + 1)) ++bottom;
  return bottom - top + 1;
}

class PropertyBarX11 : public ::testing::Test {
 protected:
  // Starts the program on white.png; false when its frame or the image does not show.
  bool Open() {
    limner_ = Start(root_, {(root_ / "white.png").string()});
    if (limner_ <= 0) return false;
    frame_ = WaitForFrame("^white.png - Limner$");
    if (frame_ == 0 || !WaitForFocus(frame_)) return false;
    return ServerUntil([&] {
      Surface screen;
      return ReadWholeScreen(&screen) && (image_ = FindWhiteImage(screen, SHOWN_W, SHOWN_H)).x >= 0;
    });
  }
  // The paint brush by keys, and the property bar shown; the bar's window.
  unsigned long PaintBrushAndBar() {
    if (Keys({"alt+t", "b"}) != 0) return 0;
    if (WindowsNamed("^Property Bar$", true).empty() && Keys({"alt+v", "r"}) != 0) return 0;
    return WaitForWindow("^Property Bar$");
  }
  POINT On(unsigned long bar, POINT p) {
    const RECT r = WindowRect(bar);
    return {r.left + p.x, r.top + p.y};
  }
  // The field's text replaced by `text`, then Return.
  bool TypeInto(unsigned long bar, POINT place, const std::string& text) {
    if (Click(On(bar, place)) != 0) return false;
    if (!WaitForFocus(bar)) return false;
    if (Keys({"End"}) != 0) return false;
    for (int i = 0; i < 6; ++i)
      if (Keys({"BackSpace"}) != 0) return false;
    return TypeText(text) && Keys({"Return"}) == 0;
  }
  bool Drag(int y) {
    auto moveTo = [](POINT p) {
      return RunTool({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)}) == 0;
    };
    if (!moveTo({image_.x + LINE_FROM, image_.y + y})) return false;
    if (RunTool({"xdotool", "mousedown", "1"}) != 0) return false;
    for (int i = 1; i <= 20; ++i)
      if (!moveTo({image_.x + LINE_FROM + (LINE_TO - LINE_FROM) * i / 20, image_.y + y}))
        return false;
    return RunTool({"xdotool", "mouseup", "1"}) == 0 && moveTo({1, 1});
  }
  // Save As `name`; its pixels.
  std::vector<uint32_t> SaveAs(const std::string& name) {
    const std::string path = (root_ / name).string();
    if (Keys({"alt+f", "a"}) != 0) return {};
    const unsigned long dialog = WaitForWindow("^Save As$");
    if (dialog == 0 || !WaitForFocus(dialog) || !TypeText(path) || Keys({"Return"}) != 0)
      return {};
    if (!ServerUntil([&] { return WindowsNamed("^" + name + " - Limner$", true).size() == 1; }))
      return {};
    return FilePixels(path, IMAGE_W, IMAGE_H);
  }
  void Exit() {
    SendDeleteWindow(frame_);
    EXPECT_EQ(WaitTool(limner_), SHELL_EXIT_NORMAL);
  }

  fs::path root_ = FreshRoot("property-bar");
  pid_t limner_ = 0;
  unsigned long frame_ = 0;
  POINT image_ = {-1, -1};
};

TEST_F(PropertyBarX11, BrushSettingsPaintAndPersist) {
  // A click gives the floating bar the keyboard through the manager.
  const WindowManager manager;
  ASSERT_TRUE(manager.Running());
  ASSERT_TRUE(WriteSolid(root_ / "white.png", IMAGE_W, IMAGE_H, "white"));
  ASSERT_TRUE(Open());
  unsigned long bar = PaintBrushAndBar();
  ASSERT_NE(bar, 0u);
  // The bar's caption first: the first click on an inactive bar only activates it.
  ASSERT_EQ(Click(On(bar, CAPTION)), 0);
  ASSERT_TRUE(TypeInto(bar, NIB_BOX, "40"));
  ASSERT_TRUE(TypeInto(bar, TRANSPARENCY, "50"));
  ASSERT_TRUE(TypeInto(bar, SOFTNESS, "0"));
  ASSERT_TRUE(Drag(LINE_A_Y));
  // The bar below its caption; `from` on, the fields right of the merge-mode list.
  auto readBar = [&](Surface* out, int from) {
    const RECT r = WindowRect(bar);
    return ReadScreen(r.left + from, r.top + BAR_CAPTION_H, r.right - r.left - from,
                      r.bottom - r.top - BAR_CAPTION_H, out);
  };
  Surface before, chosen, fields;
  ASSERT_TRUE(readBar(&before, 0));
  ASSERT_EQ(Click(On(bar, MERGE_LIST)), 0);
  ASSERT_EQ(Keys({"Down", "Return"}), 0);
  ASSERT_TRUE(ServerUntil([&] { return readBar(&chosen, 0) && !SamePixels(chosen, before); }))
      << "the merge mode chosen";
  ASSERT_TRUE(readBar(&fields, FIELDS_X));
  const std::vector<uint32_t> file = SaveAs("line.png");
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  EXPECT_LE(std::abs(LineWidth(file, LINE_A_Y) - 40), 1) << LineWidth(file, LINE_A_Y);
  Exit();

  // The next start shows the same settings on the bar.
  ASSERT_TRUE(Open());
  bar = PaintBrushAndBar();
  ASSERT_NE(bar, 0u);
  Surface again;
  EXPECT_TRUE(
      ServerUntil([&] { return readBar(&again, FIELDS_X) && SamePixels(again, fields); }))
      << "the nib size, transparency and softness as they were left";
  Exit();
}

}  // namespace
