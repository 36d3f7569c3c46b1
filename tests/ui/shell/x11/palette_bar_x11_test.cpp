// The palette bar on an X server: `limner pal16.png` (a paletted PNG of 16 colours written here)
// with the document's palette shown: the bar shows its 16 colours in order; a click on swatch 3
// makes the status bar's paint swatch show entry 3's colour, a Ctrl+click on swatch 5 the paper
// swatch entry 5's. Dragged by its border to the middle the bar floats; its right edge dragged
// two and a half cells wider grows it by two cells. At the next start it floats where it was
// left, as wide.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/shell/x11/road_x11.h"
#include "ui/shell/exit_codes.h"

namespace {

using namespace road;

constexpr int IMAGE_W = 64, IMAGE_H = 48;
// Colours no other part of the screen shows; the image is all of entry 0.
constexpr uint32_t ENTRIES[16] = {0x3A5F17, 0x8E2B61, 0x17A3C9, 0xC4512E, 0x5BD04A, 0x2E47B8,
                                  0xD9B213, 0x6C1E9D, 0x13C78A, 0xB86A3F, 0x4F8ED2, 0xE2368B,
                                  0x7BC423, 0x9A5ED6, 0x29B05C, 0xD37419};
// The status bar's strip at the frame's bottom.
constexpr int STATUS_UP = 30;
constexpr char FLOAT_TITLE[] = "^Document Palette$";

// pal16.png: IMAGE_W by IMAGE_H pixels of 4 bits, every one entry 0 of ENTRIES.
bool WritePal16(const fs::path& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, IMAGE_W, IMAGE_H, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
      palette[i] = {png_byte(ENTRIES[i] >> 16), png_byte(ENTRIES[i] >> 8), png_byte(ENTRIES[i])};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    std::vector<png_byte> row(IMAGE_W / 2, 0);
    for (int y = 0; y < IMAGE_H; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The swatches of entries 0 to 15 within `within`, each one found, in a row left to right at
// one pitch, all of one size but the current cell's (its mark covers some of it); false when
// they are not so.
bool FindSwatches(const RECT* within, std::vector<ColourArea>* cells, int current = -1) {
  return ServerUntil([&] {
    Surface screen;
    if (!ReadWholeScreen(&screen)) return false;
    cells->assign(16, ColourArea());
    for (int i = 1; i < 16; ++i) {
      (*cells)[i] = FindColour(screen, ENTRIES[i], within);
      if ((*cells)[i].count == 0) return false;
    }
    auto centre = [&](int i) { return Middle((*cells)[i].box); };
    const int pitch = centre(2).x - centre(1).x;
    for (int i = 2; i < 16; ++i)
      if (centre(i).x - centre(i - 1).x != pitch || centre(i).y != centre(1).y ||
          (i != current && (*cells)[i].count != (*cells)[1].count))
        return false;
    // Entry 0 one pitch before entry 1, on the bar's row (the image shows it too).
    const RECT& one = (*cells)[1].box;
    const RECT row = {one.left - pitch, one.top, one.right - pitch, one.bottom};
    (*cells)[0] = FindColour(screen, ENTRIES[0], &row);
    return (*cells)[0].count == (*cells)[1].count;
  });
}

// Whether the status bar's strip of `frame` shows `colour`; where it does.
bool StatusShows(const RECT& frame, uint32_t colour, RECT* where = nullptr) {
  Surface strip;
  if (!ReadScreen(frame.left, frame.bottom - STATUS_UP, frame.right - frame.left, STATUS_UP, &strip))
    return false;
  const ColourArea a = FindColour(strip, colour);
  if (where) *where = a.box;
  return a.count > 0;
}

// The image's top left corner: where all its pixels of entry 0 begin; {-1, -1} before then.
POINT ImageCorner(const Surface& s) {
  const ColourArea a = FindColour(s, ENTRIES[0]);
  return a.count >= IMAGE_W * IMAGE_H ? POINT{a.box.left, a.box.top} : POINT{-1, -1};
}

// How many of the entries `window` shows.
int CellsShown(unsigned long window) {
  Surface screen;
  if (!ReadWholeScreen(&screen)) return 0;
  const RECT box = WindowRect(window);
  int shown = 0;
  for (uint32_t entry : ENTRIES) shown += FindColour(screen, entry, &box).count > 0;
  return shown;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Presses the left button at `from`, moves to `to` in a few steps and releases it.
int Drag(POINT from, POINT to) { return DragAcross(from, to, 8); }

TEST(PaletteBarX11, SwatchesPickPaintAndPaperAndTheBarFloatsAndResizesInWholeCells) {
  const fs::path root = FreshRoot("palette-bar");
  ASSERT_TRUE(WritePal16(root / "pal16.png"));
  ImageRun run;
  ASSERT_TRUE(StartOnImage(root, "pal16.png", ImageCorner, &run));
  const RECT frame = WindowRect(run.frame);

  // View, Palette, Document: the 16 swatches in the file's order; the menu gone before a press.
  ASSERT_EQ(Keys({"alt+v", "p", "d"}), 0);
  std::vector<ColourArea> cells;
  // Above the status bar, whose swatches show the palette's colours nearest to theirs.
  const RECT aboveStatus = {frame.left, frame.top, frame.right, frame.bottom - STATUS_UP};
  ASSERT_TRUE(FindSwatches(&aboveStatus, &cells)) << "the document's 16 colours";
  ASSERT_TRUE(ServerUntil([] { return !PopUpShown(); }));
  const int pitch = Middle(cells[2].box).x - Middle(cells[1].box).x;
  ASSERT_FALSE(StatusShows(frame, ENTRIES[3]));
  ASSERT_FALSE(StatusShows(frame, ENTRIES[5]));

  // A click on swatch 3: the paint swatch; a Ctrl+click on swatch 5: the paper swatch, the
  // paint swatch kept.
  ASSERT_EQ(Click(Middle(cells[3].box)), 0);
  RECT paint, paper;
  EXPECT_TRUE(ServerUntil([&] { return StatusShows(frame, ENTRIES[3], &paint); }))
      << "the paint swatch in entry 3's colour";
  ASSERT_EQ(RunTool({"xdotool", "keydown", "ctrl"}), 0);
  const int clicked = Click(Middle(cells[5].box));
  ASSERT_EQ(RunTool({"xdotool", "keyup", "ctrl"}), 0);
  ASSERT_EQ(clicked, 0);
  EXPECT_TRUE(ServerUntil([&] {
    return StatusShows(frame, ENTRIES[5], &paper) && StatusShows(frame, ENTRIES[3], &paint);
  })) << "the paper swatch in entry 5's colour, the paint swatch still entry 3's";
  EXPECT_LE(paint.right, paper.left) << "the paint swatch left of the paper swatch";

  // Dragged by its border above swatch 1 (the grid's cells start inside the bar's margin):
  // the bar floats in a window of its own.
  const int inset = (pitch - (cells[1].box.bottom - cells[1].box.top)) / 2;
  const POINT border = {Middle(cells[1].box).x, cells[1].box.top - inset - 2};
  const POINT middle = Middle(frame);
  ASSERT_EQ(Drag(border, middle), 0);
  const unsigned long floating = WaitForWindow(FLOAT_TITLE);
  ASSERT_NE(floating, 0u) << "the bar floating";
  RECT box = WindowRect(floating);
  ASSERT_TRUE(FindSwatches(&box, &cells, 5)) << "the swatches in the floating window";

  // Its right edge pulled far to the left leaves one cell (the arrows and the menu button cover
  // it); pulled five and a half cells to the right it grows by five, then two and a half by two.
  auto rightEdge = [](const RECT& r) { return POINT{r.right - 2, (r.top + r.bottom) / 2}; };
  auto width = [](const RECT& r) { return int(r.right - r.left); };
  ASSERT_EQ(Drag(rightEdge(box), {box.left + 1, rightEdge(box).y}), 0);
  RECT narrow;
  ASSERT_TRUE(ServerUntil([&] {
    narrow = WindowRect(floating);
    const int lost = width(box) - width(narrow);
    return narrow.left == box.left && lost > 0 && lost % pitch == 0 &&
           width(narrow) < 2 * pitch + 20;
  })) << "one cell";
  RECT six;
  ASSERT_EQ(Drag(rightEdge(narrow), {rightEdge(narrow).x + 11 * pitch / 2, rightEdge(narrow).y}), 0);
  ASSERT_TRUE(ServerUntil([&] {
    six = WindowRect(floating);
    return six.left == narrow.left && width(six) == width(narrow) + 5 * pitch;
  })) << "five cells wider";
  ASSERT_EQ(Drag(rightEdge(six), {rightEdge(six).x + 5 * pitch / 2, rightEdge(six).y}), 0);
  RECT eight;
  ASSERT_TRUE(ServerUntil([&] {
    eight = WindowRect(floating);
    return eight.left == six.left && eight.top == six.top && width(eight) == width(six) + 2 * pitch;
  })) << "two cells wider";
  // How many cells it shows, read twice alike.
  int shown = 0;
  ASSERT_TRUE(ServerUntil([&] {
    return (shown = CellsShown(floating)) > 0 && CellsShown(floating) == shown;
  }));
  SendDeleteWindow(run.frame);
  ASSERT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);

  // The next start: the bar floats where it was left, as many cells wide, under the caption
  // of the palette it shows.
  ASSERT_TRUE(StartOnImage(root, "pal16.png", ImageCorner, &run));
  const unsigned long again = WaitForWindow(FLOAT_TITLE);
  ASSERT_NE(again, 0u) << "the bar floating at the next start";
  EXPECT_TRUE(ServerUntil([&] { return SameRect(WindowRect(again), eight); }))
      << "at the same place and size";
  EXPECT_TRUE(ServerUntil([&] { return CellsShown(again) == shown; })) << "as many cells";
  SendDeleteWindow(run.frame);
  EXPECT_EQ(WaitTool(run.limner), SHELL_EXIT_NORMAL);
}

}  // namespace
