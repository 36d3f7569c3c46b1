// The menu layout across runs on an X server: closing the frame writes layouts/menus.lyt, the
// next run restores it and writes it back unchanged, and a layout of the user's own (Help
// before Window) is the one the program takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/shell/x11/road_x11.h"
#include "tests/ui/shell/x11/shell_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Starts the program without a picture and closes its frame again.
bool RunAndClose(const fs::path& root) {
  const pid_t limner = road::Start(root, {});
  if (limner <= 0) return false;
  const unsigned long frame = WaitForFrame("^Limner$");
  if (frame == 0) return false;
  SendDeleteWindow(frame);
  return WaitTool(limner) == SHELL_EXIT_NORMAL;
}

// The byte ranges of a layout's top-level records (short texts only, as the tree has): each
// record is tag 11, a text, an id, and for a pop-up its items and tag 13.
size_t SkipRecords(const Bytes& bytes, size_t at, std::vector<std::pair<size_t, size_t>>* top) {
  while (at + 2 <= bytes.size() && bytes[at] == 11 && bytes[at + 1] == 0) {
    const size_t start = at;
    const size_t length = static_cast<uint8_t>(bytes[at + 2]);
    at += 3 + length;
    const bool popup = bytes.compare(at, 4, Bytes(4, '\0')) == 0 && length > 0;
    at += 4;
    if (popup && bytes.compare(start + 3, length, "<separator>") != 0 &&
        bytes.compare(start + 3, length, "<empty>") != 0)
      at = SkipRecords(bytes, at, nullptr) + 2;  // the pop-up's items and its 13
    if (top) top->push_back({start, at});
  }
  return at;
}

TEST(MenusX11, TheLayoutWrittenAtCloseIsRestoredByTheNextRun) {
  const fs::path root = road::FreshRoot("menus-layout-x11");
  const fs::path layout = root / "config/limner/layouts/menus.lyt";
  ASSERT_TRUE(RunAndClose(root));
  ASSERT_TRUE(fs::exists(layout)) << "closing the frame writes the menus";
  const Bytes first = ReadAll(layout);
  ASSERT_TRUE(RunAndClose(root));
  EXPECT_EQ(ReadAll(layout), first) << "restored and written back unchanged";

  // Help before Window: the last two pop-ups of the document menu change places.
  const size_t header = 1 + 6 + 1 + 13 + 1 + 5 + 4 + 2;
  std::vector<std::pair<size_t, size_t>> top;
  SkipRecords(first, header, &top);
  ASSERT_EQ(top.size(), 10u);
  const auto [windowStart, windowEnd] = top[8];
  const auto [helpStart, helpEnd] = top[9];
  ASSERT_EQ(first.compare(windowStart + 3, 7, "&Window"), 0);
  const Bytes swapped = first.substr(0, windowStart) + first.substr(helpStart, helpEnd - helpStart) +
                        first.substr(windowStart, windowEnd - windowStart) + first.substr(helpEnd);
  std::ofstream(layout, std::ios::binary) << swapped;
  ASSERT_TRUE(RunAndClose(root));
  EXPECT_EQ(ReadAll(layout), swapped) << "the user's order is the one the program kept";
}

}  // namespace
