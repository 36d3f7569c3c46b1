// The palette view's and blend grid's geometry on a state made by hand: the counts a record
// asks for, the cells and strip measured over the field, the scroll maximum, the first line of
// the selection, and what lies under a point.
#include "color/ui/picker_palette.h"

#include <gtest/gtest.h>

#include "platform/user/rect.h"

namespace {

PickerState View(int across, int down, int count, bool scrollAcross = false) {
  PickerState s = {};
  s.settings.noScrollBar = 1;
  s.settings.scrollAcross = scrollAcross;
  s.across = across;
  s.down = down;
  s.viewCellWidth = 10;
  s.viewCellHeight = 10;
  s.entryCount = count;
  return s;
}

TEST(PalViewGeometry, CountsAreHeldToOneToEightyWithTheKindsDefaults) {
  struct Case {
    int across, down, list, wantAcross, wantDown;
  };
  const Case cases[] = {{100, 3, 0, 80, 3}, {0, 0, 0, 12, 8}, {79, 81, 0, 79, 80},
                        {-2, -1, 0, 1, 1},  {0, 0, 1, 1, 8}};
  for (const Case& c : cases) {
    PickerState s = {};
    PickerSetup setup = {};
    setup.across = c.across;
    setup.down = c.down;
    setup.listLayout = c.list;
    PalViewCounts(&s, &setup);
    EXPECT_EQ(s.across, c.wantAcross) << c.across;
    EXPECT_EQ(s.down, c.wantDown) << c.down;
  }
}

TEST(PalViewGeometry, CellsAndTheStripFollowTheField) {
  PickerState s = View(12, 8, 100);
  s.width = 200;
  s.height = 160;
  PickerSetup setup = s.settings;
  setup.scrollStrip = 1;
  SIZE size;
  PalViewMeasure(&s, &setup, &size, 1);
  EXPECT_EQ(s.viewCellWidth, (170 - 1 + 6) / 12);
  EXPECT_EQ(s.viewCellHeight, (160 - 1 + 4) / 8);
  const RECT right = {200 - 24, 17, 200 - 9, s.viewCellHeight * 8 - 17};
  EXPECT_TRUE(EqualRect(&s.strip, &right));
  EXPECT_EQ(size.cx, 200) << "a right-edge strip takes the field's width";
  EXPECT_EQ(size.cy, 8 * s.viewCellHeight);

  setup.stripAlongBottom = 1;
  PalViewMeasure(&s, &setup, &size, 1);
  const RECT bottom = {17, 160 - 24, 12 * s.viewCellWidth - 16, 160 - 9};
  EXPECT_TRUE(EqualRect(&s.strip, &bottom));
  EXPECT_EQ(size.cx, 12 * s.viewCellWidth);
  EXPECT_EQ(size.cy, 160);

  // List layout: a cell at least a line of text and its margin high, without a device context
  // a text height of 12.
  PickerSetup list = {};
  list.noScrollBar = 1;
  list.listLayout = 1;
  s.height = 60;
  PalViewMeasure(&s, &list, &size, 1);
  EXPECT_EQ(s.across, 1);
  EXPECT_EQ(s.viewCellHeight, 19);
  EXPECT_EQ(s.down, 60 / 19);
  EXPECT_EQ(s.viewCellWidth, 198);
  EXPECT_EQ(size.cx, 199);
}

TEST(PalViewGeometry, TheScrollMaximumAndTheFirstLineOfTheSelection) {
  struct Case {
    const char* name;
    int across, down, count;
    bool scrollAcross;
    int want;
  };
  const Case cases[] = {{"10 entries fit 4 x 3", 4, 3, 10, false, 0},
                        {"13 entries at 4 x 3: the last row", 4, 3, 13, false, 3},
                        {"an empty palette", 4, 3, 0, false, 0},
                        {"across: 4 columns needed, 2 shown", 2, 3, 10, true, 2},
                        {"across: all fit", 4, 3, 10, true, 0}};
  for (const Case& c : cases) {
    PickerState s = View(c.across, c.down, c.count, c.scrollAcross);
    EXPECT_EQ(PalViewScrollMax(&s), c.want) << c.name;
  }
  PickerState s = View(4, 3, 30);
  PalViewScrollMax(&s);
  s.selection = 9;
  EXPECT_EQ(PalViewFirstFromSelection(&s, 0), 30 - 2 * 4);
  EXPECT_EQ(s.firstLine, 2);
  EXPECT_EQ(PalViewFirstFromSelection(&s, 1), 30 - 1 * 4);
  s.selection = 29;
  EXPECT_EQ(PalViewFirstFromSelection(&s, 1), 30 - 6 * 4) << "held to the maximum 7";
}

TEST(PalViewGeometry, WhatLiesUnderAPoint) {
  // Cells start one pixel in: cell (row, column) spans 1 + 10 x column.
  PickerState s = View(4, 3, 10);
  EXPECT_EQ(PalViewHitCell(&s, 1 + 15, 1 + 5), 1);
  EXPECT_EQ(PalViewHitCell(&s, 1 + 25, 1 + 25), -1) << "cell 10 past the last entry";
  EXPECT_EQ(PalViewHitCell(&s, 0, 5), -1);
  EXPECT_EQ(PalViewHitCell(&s, 1 + 45, 5), -1) << "past the columns";
  s.entryCount = 30;
  s.firstLine = 2;
  EXPECT_EQ(PalViewHitCell(&s, 1 + 15, 1 + 5), 9);
  PickerState across = View(4, 3, 30, true);
  across.firstLine = 1;
  EXPECT_EQ(PalViewHitCell(&across, 1 + 15, 1 + 5), (1 + 1) * 3 + 0);

  PickerState grid = {};
  grid.rows = 3;
  grid.columns = 4;
  grid.cellWidth = 10;
  grid.cellHeight = 10;
  EXPECT_EQ(BlendGridHitCell(&grid, 1 + 25, 1 + 15), 6);
  EXPECT_EQ(BlendGridHitCell(&grid, 1 + 25, 1 + 100), 11) << "below the last row: the last cell";
  EXPECT_EQ(BlendGridHitCell(&grid, 1 + 5, 0), -1);
  EXPECT_EQ(BlendGridHitCell(&grid, 1 + 45, 5), -1);

  // The strip runs from the last entry at its far end to the first at its near end.
  PickerState strip = View(4, 3, 40);
  strip.strip = {176, 17, 191, 117};
  EXPECT_EQ(PalViewStripValue(&strip, 180, 17), 0);
  EXPECT_EQ(PalViewStripValue(&strip, 180, 0), 0) << "held to the strip";
  EXPECT_EQ(PalViewStripValue(&strip, 180, 117), 40);
  EXPECT_EQ(PalViewStripValue(&strip, 180, 67), 20);
}

TEST(PalViewGeometry, TheStripsArrowsAndPointer) {
  struct Case {
    bool bottom;
    RECT back, forward, pointer;
  };
  // Strip (20, 30, 120, 40); thumb 0 (no entry left to see) puts the pointer at the far end.
  const Case cases[] = {
      {true, {4, 29, 20, 42}, {121, 29, 135, 42}, {116, 42, 127, 49}},
      {false, {19, 13, 37, 29}, {19, 42, 37, 58}, {122, 36, 129, 47}},
  };
  for (const Case& c : cases) {
    PickerState s = View(4, 3, 40);
    s.settings.stripAlongBottom = c.bottom;
    s.strip = {20, 30, 120, 40};
    const RECT back = PickerStripArrow(&s, 0), forward = PickerStripArrow(&s, 1);
    const RECT pointer = PalViewPointerRect(&s, 0);
    EXPECT_TRUE(EqualRect(&back, &c.back)) << c.bottom;
    EXPECT_TRUE(EqualRect(&forward, &c.forward)) << c.bottom;
    EXPECT_TRUE(EqualRect(&pointer, &c.pointer)) << c.bottom;
    EXPECT_EQ(c.bottom ? pointer.right - pointer.left : pointer.bottom - pointer.top, 11);
  }
  // The arrows work only while the palette does not fit.
  PickerState fits = View(4, 3, 12), more = View(4, 3, 13);
  EXPECT_FALSE(PickerPaletteScrolls(&fits));
  EXPECT_TRUE(PickerPaletteScrolls(&more));
}

}  // namespace
