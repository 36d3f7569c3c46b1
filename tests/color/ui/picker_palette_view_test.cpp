// The colour picker in palette mode under sent messages: the set-up over the custom palette,
// presses on entries and past them, the messages that edit the palette, an entry dragged and
// colours dropped, the strip arrows' repeat on the virtual clock, and how the view, its list
// layout and the blend grid look (golden).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/ui/picker_palette.h"
#include "color/ui/picker_setup.h"
#include "foundation/ui/ui_resources.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"

namespace {

// Shows the custom palette in a picker of mode 4. The host answers a picker that asks for a colour
// with answer_, so a test chooses what is appended or dropped by setting that member first.
class PaletteViewTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    PalCustomNew(context_, nullptr);
    // Returning true ends the message with the result given; everything else returns false and
    // takes its usual way. answer_ is read at the time of asking, so a test may change it between
    // messages.
    log_.handler = [this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
      if (window != host_ || message != PICKER_ASK_COLOR) return false;
      *reinterpret_cast<PickerNamedColor*>(lParam) = answer_;
      *result = 0;
      return true;
    };
  }
  // As the append must return i, the palette has to be empty before each call.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      const ColorRec c = ClrPlain(CLR_RGB, i * 41 % 256, i * 13 % 256, 255 - i * 29 % 256, 0);
      ASSERT_EQ(PalCustomAppend(context_, &c, ("c" + std::to_string(i)).c_str()), i);
    }
  }
  // A palette view of the custom palette, across x down cells, without scroll bar.
  HWND View(int across, int down, int width = 200, int height = 160, bool strip = false,
            bool list = false) {
    PickerSetup setup = {};
    setup.context = context_;
    setup.kind = PAL_KIND_CUSTOM;
    setup.across = across;
    setup.down = down;
    setup.noScrollBar = 1;
    setup.scrollStrip = strip;
    setup.listLayout = list;
    setup.selection = 0;
    setup.firstVisible = -1;
    const HWND picker = Make(4, CLR_RGB, width, height, &setup);
    // Paints at once, so that a later check for an update region sees only what the test itself
    // caused.
    UpdateWindow(picker);
    return picker;
  }
  // The client point inside cell (row, column), `dx` in from its left edge.
  LPARAM Cell(HWND picker, int row, int column, int dx = 5) const {
    // Cells start one pixel in, and the point is 5 pixels below the cell's top. With cells of 50 x
    // 53, row 1 and column 1 give (1 + 50 + 5, 1 + 53 + 5) = (56, 59). The first visible line is
    // not added.
    const PickerState* s = State(picker);
    return MAKELPARAM(1 + column * s->viewCellWidth + dx, 1 + row * s->viewCellHeight + 5);
  }
  static LRESULT Send(HWND picker, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(picker, message, wParam, lParam);
  }
  // True while some part of the window waits for painting; asking does not clear it.
  bool Repainting(HWND picker) const {
    RECT r;
    return GetUpdateRect(picker, &r, FALSE);
  }

  PickerNamedColor answer_ = {ClrPlain(CLR_RGB, 10, 20, 30, 0), "fresh"};
};

TEST_F(PaletteViewTest, TheSetUpMeasuresTheCellsAndAPressPastTheEntriesDoesNothing) {
  Fill(10);
  const HWND picker = View(4, 3);
  // This points at the picker's live state, so the checks after each message need no new lookup.
  const PickerState* s = State(picker);
  EXPECT_EQ(s->across, 4);
  EXPECT_EQ(s->down, 3);
  EXPECT_EQ(s->entryCount, 10);
  EXPECT_EQ(s->scrollMax, 0) << "rows 0..2 hold every entry";
  // Worked out: 201 / 4 = 50 wide and 160 / 3 = 53 high, both rounded down.
  EXPECT_EQ(s->viewCellWidth, (200 - 1 + 2) / 4);
  EXPECT_EQ(s->viewCellHeight, (160 - 1 + 1) / 3);

  // Entry 10 would lie at row 2, column 2.
  Send(picker, WM_LBUTTONDOWN, MK_LBUTTON, Cell(picker, 2, 2));
  Send(picker, WM_LBUTTONUP, 0, Cell(picker, 2, 2));
  EXPECT_EQ(s->selection, 0);
  EXPECT_EQ(s->tracking, 0);
  EXPECT_TRUE(TakeChanges().empty());

  // Row 1, column 1 is entry 1 * 4 + 1 = 5. The press alone selects it, sends the host the custom
  // colour message and posts one change; the release only ends the tracking.
  Send(picker, WM_LBUTTONDOWN, MK_LBUTTON, Cell(picker, 1, 1));
  EXPECT_EQ(s->selection, 5);
  EXPECT_EQ(s->tracking, 1) << "a custom entry may be dragged";
  EXPECT_EQ(log_.Count(host_, PICKER_CUSTOM_COLOR), 1);
  EXPECT_EQ(TakeChanges().size(), 1u);
  ColorRec shown, entry;
  ColorPickerGetColor(host_, ID, &shown);
  PalKindEntry(context_, PAL_KIND_CUSTOM, 5, &entry, nullptr);
  EXPECT_TRUE(PalEntryEqual(shown, entry));
  Send(picker, WM_LBUTTONUP, 0, Cell(picker, 1, 1));
  EXPECT_EQ(s->tracking, 0);
}

TEST_F(PaletteViewTest, TheEditingMessages) {
  Fill(10);
  const HWND picker = View(4, 3);
  const PickerState* s = State(picker);
  // The parent's colour appended and selected.
  Send(picker, PICKER_APPEND_COLOR);
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 11);
  EXPECT_EQ(s->selection, 10);
  EXPECT_EQ(CustomNames().back(), "fresh");
  EXPECT_TRUE(Repainting(picker));
  // Without this paint the region left by the first append would still be there, and the check
  // after the second could not tell that nothing was repainted.
  UpdateWindow(picker);
  // Present under that name: nothing changes, nothing repaints.
  Send(picker, PICKER_APPEND_COLOR);
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 11);
  EXPECT_FALSE(Repainting(picker));

  // Deleting the last entry selects the new last.
  Send(picker, PICKER_DELETE_ENTRY);
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 10);
  // Entry 10 was selected and last, so after its removal the selection steps back to 9.
  EXPECT_EQ(Send(picker, PICKER_GET_SELECTION), 9);

  // The selected entry's colour and name.
  PickerNamedColor got = {};
  // Here the asking goes the other way: the picker fills in the record with its selected entry.
  Send(picker, PICKER_SELECT_ENTRY, 3);
  Send(picker, PICKER_ASK_COLOR, 0, LPARAM(&got));
  EXPECT_STREQ(got.name, "c3");

  // Another mode has no selection.
  const HWND other = scope_.Add(CreateWindowExA(0, "LimnerColorPicker", "", WS_CHILD, 0, 0, 50,
                                                50, host_, HMENU(UINT_PTR(ID + 1)), resources_,
                                                nullptr));
  // It gets ID + 1 because the first picker still lives under ID, and the set-up calls find a
  // picker by that number.
  PickerAttach(context_, host_, 0, ID + 1, resources_, context_->display);
  ColorPickerSetModel(host_, ID + 1, 1, nullptr, CLR_RGB);
  EXPECT_EQ(Send(other, PICKER_GET_SELECTION), -1);

  // A one-entry palette empties.
  PalCustomNew(context_, nullptr);
  // The palette is replaced while the picker stays, so entry 0 is selected by message before the
  // deletion. Nothing is left to select afterwards, hence -1.
  Fill(1);
  Send(picker, PICKER_SELECT_ENTRY, 0);
  Send(picker, PICKER_DELETE_ENTRY);
  EXPECT_EQ(PalKindCount(context_, PAL_KIND_CUSTOM), 0);
  EXPECT_EQ(Send(picker, PICKER_GET_SELECTION), -1);
}

TEST_F(PaletteViewTest, ATintColourBecomesAReferenceToItsTintListEntry) {
  Fill(2);
  const HWND picker = View(4, 3);
  // The record is both input and output: the picker rewrites its colour in place.
  PickerNamedColor tint = {ClrPlain(CLR_RGB_TINT, 0, 0, 200, 60), "Tinted red"};
  Send(picker, PICKER_APPEND_TINT, 0, LPARAM(&tint));
  EXPECT_EQ(tint.color.model, CLR_TINT_ENTRY);
  ColorRec entry;
  // The first word of the rewritten colour is now an index into the tint list, and it must name an
  // entry that exists there.
  ASSERT_TRUE(PalKindEntry(context_, PAL_KIND_TINTS, ClrGetWord(tint.color, 0), &entry, nullptr));
}

TEST_F(PaletteViewTest, ADraggedEntryMovesFiveScreenPixelsAwayAndTellsTheParent) {
  Fill(6);
  const HWND picker = View(4, 3);
  const PickerState* s = State(picker);
  // With cells 50 wide the press is at x = 1 + 50 + 47 = 98, and cell 2 starts at 101. A release 4
  // pixels on, at 102, is already in cell 2 and still counts as a click, so the distance decides
  // and not the cell.
  const int edge = s->viewCellWidth - 3;  // near cell 1's right edge
  struct Case {
    const char* name;
    int dx;
    std::vector<std::string> want;
    int drops;
  };
  const Case cases[] = {
      {"4 px: a click", 4, {"c0", "c1", "c2", "c3", "c4", "c5"}, 0},
      {"5 px into cell 2", 5, {"c0", "c2", "c1", "c3", "c4", "c5"}, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from six entries in order and an empty log, so the drop count belongs to
    // that case alone.
    PalCustomNew(context_, nullptr);
    Fill(6);
    log_.Clear();
    Send(picker, WM_LBUTTONDOWN, MK_LBUTTON, Cell(picker, 0, 1, edge));
    Send(picker, WM_LBUTTONUP, 0, Cell(picker, 0, 1, edge + c.dx));
    EXPECT_EQ(CustomNames(), c.want) << c.name;
    EXPECT_EQ(log_.Count(host_, PICKER_DROP), c.drops) << c.name;
  }
  // The second case ran last and left c1 at index 2.
  EXPECT_EQ(s->selection, 2) << "the selection follows the entry";
}

TEST_F(PaletteViewTest, AColourDroppedOnACellIsInsertedAndPastTheLastAppended) {
  Fill(6);
  const HWND picker = View(4, 3);
  struct Case {
    const char* name;
    int row, column;
    PickerNamedColor dropped;
    std::vector<std::string> want;
  };
  // The palette carries over from case to case. Row 2, column 3 is cell 11, past the seven entries
  // there are by then, so the colour is appended. The last case drops that same colour and name on
  // cell 0: the entry moves there, and the count stays at eight.
  const Case cases[] = {
      {"on cell 2", 0, 2, {ClrPlain(CLR_RGB, 1, 2, 3, 0), "in"},
       {"c0", "c1", "in", "c2", "c3", "c4", "c5"}},
      {"past the last", 2, 3, {ClrPlain(CLR_RGB, 4, 5, 6, 0), "end"},
       {"c0", "c1", "in", "c2", "c3", "c4", "c5", "end"}},
      {"held: moved there", 0, 0, {ClrPlain(CLR_RGB, 4, 5, 6, 0), "end"},
       {"end", "c0", "c1", "in", "c2", "c3", "c4", "c5"}},
  };
  for (const Case& c : cases) {
    // A drop message carries only a position, so the picker gets the colour by asking the host.
    answer_ = c.dropped;
    POINT screen = {GET_X_LPARAM(Cell(picker, c.row, c.column)),
                    GET_Y_LPARAM(Cell(picker, c.row, c.column))};
    // The drop position is in screen coordinates, x in wParam and y in lParam.
    ClientToScreen(picker, &screen);
    Send(picker, PICKER_DROP, WPARAM(screen.x), LPARAM(screen.y));
    EXPECT_EQ(CustomNames(), c.want) << c.name;
  }
}

TEST_F(PaletteViewTest, AStripArrowRepeatsAtOnceAfter400MsThenEvery50) {
  Fill(100);
  // The virtual clock starts before the picker is made, and time then passes only through the
  // advances below.
  HeadlessClockStart(1000);
  const HWND picker = View(4, 3, 200, 160, true);
  const PickerState* s = State(picker);
  ASSERT_TRUE(PickerPaletteScrolls(s));
  // With cells 53 high the strip ends at 53 * 3 - 17 = 142.
  const RECT strip = {200 - 24, 17, 200 - 9, s->viewCellHeight * 3 - 17};
  EXPECT_TRUE(EqualRect(&s->strip, &strip));
  const RECT forward = PickerStripArrow(s, 1);
  const LPARAM on = MAKELPARAM(forward.left + 4, forward.top + 4);
  Send(picker, WM_LBUTTONDOWN, MK_LBUTTON, on);
  EXPECT_EQ(s->tracking, 4);
  EXPECT_EQ(s->firstLine, 1) << "at once";
  struct Step {
    DWORD ms;
    int line;
  };
  // The steps add up to 399, 400, 449, 450 and 500 ms after the press. Each repeat is thus checked
  // 1 ms early, or right on its time, and the 25 rows of the palette leave plenty to scroll.
  for (const Step step : {Step{399, 1}, Step{1, 2}, Step{49, 2}, Step{1, 3}, Step{50, 4}}) {
    HeadlessClockAdvance(step.ms);
    // Advancing the clock only makes the timer due; its message still has to be pumped.
    PumpIdle();
    EXPECT_EQ(s->firstLine, step.line) << step.ms;
  }
  Send(picker, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_EQ(s->tracking, 0) << "off the arrow";
  // 200 ms would be time for four more repeats if the timer were still running.
  HeadlessClockAdvance(200);
  PumpIdle();
  EXPECT_EQ(s->firstLine, 4);
  Send(picker, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  HeadlessClockStop();
}

TEST_F(PaletteViewTest, TheViewsLook) {
  const HWND grid = Make(13, CLR_RGB, 160, 120);
  UpdateWindow(grid);
  EXPECT_EQ(CompareWindowGolden(grid, "color/ui", "blend_grid"), "");
  // Each picker is destroyed before the next is made, as they all use the same ID.
  DestroyWindow(grid);

  Fill(30);
  // 18 of the 30 entries fit, so the strip is drawn for a palette that scrolls.
  const HWND cells = View(6, 3, 200, 100, true);
  EXPECT_EQ(CompareWindowGolden(cells, "color/ui", "palette_view_cells"), "");
  DestroyWindow(cells);

  PalCustomNew(context_, nullptr);
  Fill(3);
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  PalCustomAppend(context_, &white, "A name far too long for its swatch");
  // Counts of 0 leave the numbers to the list layout, which puts one entry on each line.
  const HWND list = View(0, 0, 120, 90, false, true);
  const PickerState* s = State(list);
  // A cell holds a line of the UI font and its margin.
  const HDC dc = GetDC(list);
  // The text is measured in the UI font, and the old font goes back before the device context is
  // released.
  const HGDIOBJ old = SelectObject(dc, UiGetFont());
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // The height may be larger than text plus 7, so only the lower bound is checked.
  EXPECT_GE(s->viewCellHeight, metrics.tmHeight + 7);
  EXPECT_EQ(s->across, 1);
  EXPECT_EQ(CompareWindowGolden(list, "color/ui", "palette_view_list"), "");
}

}  // namespace
