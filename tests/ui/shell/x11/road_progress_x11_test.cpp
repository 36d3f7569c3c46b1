// Long work on an X server: opening and saving an 8000 x 6000 picture shows the progress pane
// over the status bar, its fill growing as the work goes on, and the idle bar again once the work
// is done; Esc during the open leaves no document and no file behind; a click on the menu bar
// during the save is lost, not run once the save is done.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/user/golden.h"
#include "tests/ui/shell/status_strip.h"
#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr uint32_t PROGRESS_FILL = 0x000080;

bool WriteBig(const fs::path& path) { return WriteNoise(path, 8000, 6000); }

// The status bar along the frame's bottom.
RECT StatusBar(unsigned long frame) {
  const RECT f = WindowRect(frame);
  return {f.left + STATUS_STRIP_LEFT, f.bottom - STATUS_STRIP_UP, f.right - STATUS_STRIP_LEFT,
          f.bottom - 4};
}

// The filled part of the progress pane's bar, in pixels: 0 when none shows.
long Fill(const RECT& bar) {
  Surface s;
  if (!ReadScreen(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, &s)) return 0;
  return FindColour(s, PROGRESS_FILL).count;
}

// The bar shows its idle prompt.
bool Idle(const RECT& bar) {
  Surface strip;
  return ReadScreen(bar.left, bar.top, STATUS_STRIP_WIDTH, STATUS_STRIP_HEIGHT, &strip) &&
         CompareGolden(strip, "ui/shell", "status_bar_idle").empty();
}

// The fills the pane shows, in the order shown, each once, until the bar is idle again;
// `onFirst` runs at the first.
std::vector<long> WatchProgress(unsigned long frame, const std::function<void()>& onFirst = {}) {
  const RECT bar = StatusBar(frame);
  std::vector<long> fills;
  ServerUntil([&] {
    const long fill = Fill(bar);
    if (fill > 0 && (fills.empty() || fills.back() != fill)) {
      fills.push_back(fill);
      if (fills.size() == 1 && onFirst) onFirst();
    }
    return !fills.empty() && fill == 0 && Idle(bar);
  });
  return fills;
}

TEST(MainRoadX11, OpeningAndSavingALargePictureShowTheirProgress) {
  const fs::path root = FreshRoot("road-progress");
  const fs::path big = root / "big.png", copy = root / "copy.png";
  ASSERT_TRUE(WriteBig(big));
  const pid_t limner = Start(root, {big.string()});
  ASSERT_GT(limner, 0);
  // Start-up reads the file under the frame bearing its name; the frame is marked painted only
  // once start-up is through, after the read.
  const unsigned long frame = WaitForWindow("^big.png - Limner$");
  ASSERT_NE(frame, 0u);
  const std::vector<long> opening = WatchProgress(frame);
  EXPECT_GE(opening.size(), 3u) << "screens of the open";
  EXPECT_TRUE(std::is_sorted(opening.begin(), opening.end()));

  EXPECT_EQ(WaitForFrame("^big.png - Limner$"), frame) << "start-up through";
  EXPECT_TRUE(WaitForFocus(frame));
  EXPECT_EQ(Keys({"alt+f", "a"}), 0);
  ASSERT_NE(WaitForFocusedWindow("^Save As$"), 0u);
  EXPECT_TRUE(TypeText(copy.string()));
  EXPECT_EQ(Keys({"Return"}), 0);
  // A click on File in the menu bar while the save goes on.
  const RECT f = WindowRect(frame);
  const std::vector<long> saving = WatchProgress(frame, [&] { Click({f.left + 18, f.top + 30}); });
  EXPECT_GE(saving.size(), 3u) << "screens of the save";
  EXPECT_TRUE(std::is_sorted(saving.begin(), saving.end()));
  EXPECT_EQ(WaitForFocusedWindow("^copy.png - Limner$"), frame);
  std::string size;
  EXPECT_EQ(RunTool({"identify", "-format", "%wx%h", copy.string()}, &size), 0);
  EXPECT_EQ(size, "8000x6000");
  // The click was lost: no File menu took the keys, so Ctrl+N opens the new-image dialog.
  EXPECT_EQ(Keys({"ctrl+n"}), 0);
  EXPECT_NE(WaitForFocusedWindow("^New Image$"), 0u) << "a menu opened after the save";
  EXPECT_EQ(Keys({"Escape"}), 0);
  EXPECT_EQ(WaitForFocusedWindow("^copy.png - Limner$"), frame);
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
}

TEST(MainRoadX11, EscDuringAnOpenLeavesNoDocumentAndNoFile) {
  const fs::path root = FreshRoot("road-progress-esc");
  const fs::path big = root / "big.png";
  ASSERT_TRUE(WriteBig(big));
  const pid_t limner = Start(root, {big.string()});
  ASSERT_GT(limner, 0);
  const unsigned long frame = WaitForWindow("^big.png - Limner$");
  ASSERT_NE(frame, 0u);
  const RECT bar = StatusBar(frame);
  ASSERT_TRUE(ServerUntil([&] { return Fill(bar) > 0; })) << "the open's progress";
  EXPECT_EQ(Keys({"Escape"}), 0);
  EXPECT_NE(WaitForFrame("^Limner$"), 0u) << "the document is gone";
  EXPECT_TRUE(ServerUntil([&] { return Idle(bar); }));
  EXPECT_TRUE(WindowsNamed("^Limner - Error$", true).empty()) << "a cancel is not told of";
  SendDeleteWindow(frame);
  EXPECT_EQ(WaitTool(limner), SHELL_EXIT_NORMAL);
  // Nothing beside the picture, the settings (the layouts among them) and the program's
  // standard error, in the temporary folder or among the swap files.
  std::string left;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path() != big && e.path() != ErrorsFile(root) &&
        e.path().parent_path().filename() != "limner" &&
        e.path().parent_path().filename() != "installation" &&
        e.path().parent_path().filename() != "layouts")
      left += e.path().string() + " ";
  EXPECT_EQ(left, "");
}

}  // namespace
