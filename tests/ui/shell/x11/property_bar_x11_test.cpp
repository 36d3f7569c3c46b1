// The property bar on an X server: the toolbox's zoom group button and the paint brush's bar as
// the headless run paints them; the brush's nib size, transparency and softness typed into its
// fields, a grey stroke of that size saved and read back by ImageMagick; the merge mode Add
// chosen, under which black paints nothing; at the next start the bar as it was left, Add still
// painting nothing, and Normal again painting a grey stroke of that size. The text tool's Bold
// on the bar makes the text typed next bold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/ui/shell/toolbar_strips.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 640, IMAGE_H = 480;
constexpr int SHOWN_W = 560, SHOWN_H = 330;
constexpr int LINE_A_Y = 100, LINE_B_Y = 200, LINE_C_Y = 300, LINE_FROM = 100, LINE_TO = 500;
constexpr int NIB = 40;
constexpr int ACROSS_X = 300;  // the column the cross-sections are read at

// Places on the bar (from its top left corner) of the controls of the paint brush's set.
constexpr POINT CAPTION = {200, 5};
constexpr int BAR_CAPTION_H = 18;
constexpr POINT MERGE_LIST = {124, 30};
constexpr POINT NIB_BOX = {306, 30};
constexpr POINT TRANSPARENCY = {346, 26};
constexpr POINT SOFTNESS = {346, 40};
constexpr uint32_t ACTIVE_CAPTION = 0x000080;  // the caption colour of the active window
// The text tool's Bold on its bar, and where its lines are typed.
constexpr POINT BOLD = {188, 32};
constexpr int TEXT_X = 100, TEXT_H = 40;

// The width of the line painted across the column at `lineY` (0 when none is).
int LineWidth(const std::vector<uint32_t>& file, int lineY) {
  auto painted = [&](int y) { return file[size_t(y) * IMAGE_W + ACROSS_X] != 0xFFFFFF; };
  if (!painted(lineY)) return 0;
  int top = lineY, bottom = lineY;
  while (top > 0 && painted(top - 1)) --top;
  while (bottom < IMAGE_H - 1 && painted(bottom + 1)) ++bottom;
  return bottom - top + 1;
}

// The line across the column at `lineY`: NIB ± 1 pixels wide, every pixel of it grey and the
// middle neither black nor white (the dabs of a half-transparent stroke add up where they
// overlap, so the grey deepens toward the middle).
testing::AssertionResult GreyLine(const std::vector<uint32_t>& file, int lineY) {
  const auto at = [&](int y) { return file[size_t(y) * IMAGE_W + ACROSS_X]; };
  const int width = LineWidth(file, lineY);
  if (std::abs(width - NIB) > 1) return testing::AssertionFailure() << "width " << width;
  int top = lineY;
  while (top > 0 && at(top - 1) != 0xFFFFFF) --top;
  for (int y = top; y < top + width; ++y)
    if (at(y) != (at(y) & 255) * 0x010101)
      return testing::AssertionFailure() << "row " << y - top << ": " << std::hex << at(y);
  const uint32_t middle = at(top + width / 2) & 255;
  if (middle == 0 || middle == 255) return testing::AssertionFailure() << "middle " << middle;
  return testing::AssertionSuccess();
}

// Whether every pixel of the band a stroke at `lineY` would cover stayed white.
bool WhiteAround(const std::vector<uint32_t>& file, int lineY) {
  for (int y = lineY - NIB; y <= lineY + NIB; ++y)
    for (int x = LINE_FROM - NIB; x <= LINE_TO + NIB; ++x)
      if (file[size_t(y) * IMAGE_W + x] != 0xFFFFFF) return false;
  return true;
}

class PropertyBarX11 : public ::testing::Test {
 protected:
  // Starts the program on white.png; false when its frame or (with `findImage`) the image does
  // not show. Without it the image is where the first start found it.
  bool Open(bool findImage = true) {
    limner_ = Start(root_, {(root_ / "white.png").string()});
    if (limner_ <= 0) return false;
    frame_ = WaitForFrame("^white.png - Limner$");
    if (frame_ == 0 || !WaitForFocus(frame_)) return false;
    if (!findImage) return true;
    return ServerUntil([&] {
      Surface screen;
      return ReadWholeScreen(&screen) && (image_ = FindWhiteImage(screen, SHOWN_W, SHOWN_H)).x >= 0;
    });
  }
  // The paint brush by keys, and the property bar shown; the bar's window.
  // The paint brush picked and the property bar: opened from the View menu unless the start
  // brings it back as it was left (`shownAtStart`), which the menu would then close again if it
  // came while the start still lays out its bars.
  unsigned long PaintBrushAndBar(bool shownAtStart = false) {
    if (Keys({"alt+t", "b"}) != 0) return 0;
    if (!shownAtStart && WindowsNamed("^Property Bar$", true).empty() && Keys({"alt+v", "r"}) != 0)
      return 0;
    return WaitForWindow("^Property Bar$");
  }
  POINT On(unsigned long bar, POINT p) {
    const RECT r = WindowRect(bar);
    return {r.left + p.x, r.top + p.y};
  }
  // Whether the bar's caption shows it active, once it does: the program has taken the click
  // that activated it. The server's keyboard may stay with the frame, since the window manager
  // does not hand it over for every press, and the program takes the keys there as well.
  bool ShowsActive(unsigned long bar) {
    return ServerUntil([&] {
      const POINT at = On(bar, CAPTION);
      Surface pixel;
      return ReadScreen(at.x, at.y, 1, 1, &pixel) &&
             (SurfaceRow(pixel, 0)[0] & 0xFFFFFF) == ACTIVE_CAPTION;
    });
  }
  // The field's text replaced by `text`, then Return.
  bool TypeInto(unsigned long bar, POINT place, const std::string& text) {
    if (Click(On(bar, place)) != 0) return false;
    if (!ShowsActive(bar)) return false;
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
  // Save As `name`; its pixels. With `mergeObjects` the warning that the format merges the
  // image's objects is answered OK.
  std::vector<uint32_t> SaveAs(const std::string& name, bool mergeObjects = false) {
    const std::string path = (root_ / name).string();
    if (Keys({"alt+f", "a"}) != 0) return {};
    const unsigned long dialog = WaitForWindow("^Save As$");
    if (dialog == 0 || !WaitForFocus(dialog) || !TypeText(path) || Keys({"Return"}) != 0)
      return {};
    if (mergeObjects && (WaitForFocusedWindow("^Limner - Warning$") == 0 || Keys({"Return"}) != 0))
      return {};
    if (!ServerUntil([&] { return WindowsNamed("^" + name + " - Limner$", true).size() == 1; }))
      return {};
    return FilePixels(path, IMAGE_W, IMAGE_H);
  }
  // Empty once the bar below its caption shows as the golden `name` of ui/frame, its place read
  // again at each look; else what differed at the last. A list that closed over the bar leaves
  // its picture there until the bar paints again, so a bar that merely changed is no bar shown.
  std::string BarShows(unsigned long bar, const char* name) {
    std::string compared = "never read";
    ServerUntil([&] {
      const RECT r = WindowRect(bar);
      Surface shown;
      if (!ReadScreen(r.left, r.top + BAR_CAPTION_H, r.right - r.left,
                      r.bottom - r.top - BAR_CAPTION_H, &shown))
        return false;
      compared = CompareGolden(shown, "ui/frame", name);
      return compared.empty();
    });
    return compared;
  }
  void Exit() {
    SendDeleteWindow(frame_);
    EXPECT_EQ(WaitTool(limner_), SHELL_EXIT_NORMAL);
  }

  // The pixels not white in the band of a text line typed at `lineY`.
  static int Ink(const std::vector<uint32_t>& file, int lineY) {
    int ink = 0;
    for (int y = lineY - TEXT_H / 4; y < lineY + TEXT_H; ++y)
      for (int x = TEXT_X - 10; x < IMAGE_W; ++x) ink += file[size_t(y) * IMAGE_W + x] != 0xFFFFFF;
    return ink;
  }

  // A folder of each case's own, since the cases may run at once.
  fs::path root_ = FreshRoot(std::string("property-bar-") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  pid_t limner_ = 0;
  unsigned long frame_ = 0;
  POINT image_ = {-1, -1};
};

TEST_F(PropertyBarX11, BrushSettingsPaintAndPersist) {
  // A click gives the floating bar the keyboard through the manager.
  const WindowManager manager;
  ASSERT_TRUE(manager.Running());
  // A colour image, as the headless bars are painted over one.
  ASSERT_TRUE(WriteSolid("PNG24:" + (root_ / "white.png").string(), IMAGE_W, IMAGE_H, "white"));
  ASSERT_TRUE(Open());
  // The toolbox's third button, the zoom group, makes the zoom tool current and shows checked.
  const POINT frame = RootOrigin(frame_);
  const RECT& box = TOOLBOX_STRIP;
  ASSERT_EQ(Click({frame.x + (box.left + box.right) / 2, frame.y + box.top + 2 + 2 * 22 + 11}), 0);
  EXPECT_EQ(WaitForGolden(frame.x + box.left, frame.y + box.top, box.right - box.left,
                          box.bottom - box.top, "ui/frame", "toolbox_zoom_checked"),
            "");
  unsigned long bar = PaintBrushAndBar();
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(WaitForWindowGolden(bar, "ui/frame", "propbar_34526"), "");
  // The bar's caption first: the first click on an inactive bar only activates it.
  ASSERT_EQ(Click(On(bar, CAPTION)), 0);
  ASSERT_TRUE(TypeInto(bar, NIB_BOX, std::to_string(NIB)));
  ASSERT_TRUE(TypeInto(bar, TRANSPARENCY, "50"));
  ASSERT_TRUE(TypeInto(bar, SOFTNESS, "0"));
  ASSERT_TRUE(Drag(LINE_A_Y));
  ASSERT_EQ(BarShows(bar, "propbar_34526_normal"), "") << "the nib size, transparency and softness";
  ASSERT_EQ(Click(On(bar, MERGE_LIST)), 0);
  ASSERT_EQ(Keys({"Down", "Return"}), 0);
  ASSERT_EQ(BarShows(bar, "propbar_34526_add"), "") << "the merge mode chosen";
  ASSERT_TRUE(Drag(LINE_B_Y));
  const std::vector<uint32_t> file = SaveAs("line.png");
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  EXPECT_TRUE(GreyLine(file, LINE_A_Y)) << "line A";
  EXPECT_TRUE(WhiteAround(file, LINE_B_Y)) << "black added to white paints nothing";
  Exit();

  // The next start shows the bar as it was left: Add still paints nothing, and Normal again
  // paints a grey stroke of the nib's size. The bar comes back with the start tool's mask mode,
  // over the image's top.
  ASSERT_TRUE(Open(false));
  bar = PaintBrushAndBar(true);
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(BarShows(bar, "propbar_34526_add"), "")
      << "the merge mode, nib size, transparency and softness as they were left";
  ASSERT_TRUE(Drag(LINE_B_Y));
  ASSERT_EQ(Click(On(bar, CAPTION)), 0);
  ASSERT_TRUE(ShowsActive(bar));
  ASSERT_EQ(Click(On(bar, MERGE_LIST)), 0);
  ASSERT_EQ(Keys({"Up", "Return"}), 0);
  ASSERT_EQ(BarShows(bar, "propbar_34526_normal"), "") << "Normal chosen again";
  ASSERT_TRUE(Drag(LINE_C_Y));
  const std::vector<uint32_t> second = SaveAs("again.png");
  ASSERT_EQ(second.size(), size_t(IMAGE_W) * IMAGE_H);
  EXPECT_TRUE(WhiteAround(second, LINE_B_Y)) << "Add after the restart";
  EXPECT_TRUE(GreyLine(second, LINE_C_Y)) << "Normal after the restart";
  Exit();
}

// The same word typed before and after a click on the text tool's Bold: the second line has
// more ink than the first.
TEST_F(PropertyBarX11, TheBarsBoldMakesTheTypedTextBold) {
  const WindowManager manager;
  ASSERT_TRUE(manager.Running());
  ASSERT_TRUE(WriteSolid("PNG24:" + (root_ / "white.png").string(), IMAGE_W, IMAGE_H, "white"));
  ASSERT_TRUE(Open());
  ASSERT_EQ(Keys({"alt+t", "x"}), 0);
  if (WindowsNamed("^Property Bar$", true).empty()) {
    ASSERT_EQ(Keys({"alt+v", "r"}), 0);
  }
  const unsigned long bar = WaitForWindow("^Property Bar$");
  ASSERT_NE(bar, 0u);
  const auto at = [&](int y) { return POINT{image_.x + TEXT_X, image_.y + y}; };
  ASSERT_EQ(Click(at(LINE_A_Y)), 0);
  ASSERT_TRUE(TypeText("Limner"));
  // A click elsewhere keeps the line and starts the next; the bar's first click activates it.
  ASSERT_EQ(Click(at(LINE_B_Y)), 0);
  ASSERT_EQ(Click(On(bar, CAPTION)), 0);
  ASSERT_TRUE(ShowsActive(bar));
  ASSERT_EQ(Click(On(bar, BOLD)), 0);
  ASSERT_EQ(Click(at(LINE_B_Y)), 0);
  ASSERT_TRUE(TypeText("Limner"));
  ASSERT_EQ(Click(at(LINE_C_Y)), 0);
  ASSERT_EQ(Keys({"Escape"}), 0);
  const std::vector<uint32_t> file = SaveAs("text.png", true);
  ASSERT_EQ(file.size(), size_t(IMAGE_W) * IMAGE_H);
  const int normal = Ink(file, LINE_A_Y), bold = Ink(file, LINE_B_Y);
  EXPECT_GT(normal, 100);
  EXPECT_GT(bold, normal * 5 / 4) << "normal " << normal;
  EXPECT_EQ(Ink(file, LINE_C_Y), 0) << "the empty line left no text";
  Exit();
}

}  // namespace
