// The palette bar under injected input: the outer buttons' repeat on the virtual clock, the
// swatches and the inner left button reporting with their mouse button, and the dropped palette
// (at most 5 rows) with its modal loop, which waits while idle, closes on a key, chooses on a
// click of its own and not on a press begun on the bar.
#include "color/ui/pal_bar.h"

#include <gtest/gtest.h>

#include "color/cms_context.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/picker_state.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tests/color/ui/picker_fixture.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"

namespace {

// Passed as the child window's identifier and looked for again in the low word of WM_COMMAND by
// Chosen.
constexpr int BAR_ID = 55;

// Cases fill the custom palette, make the bar in the host window, inject input and then pump. The
// bar's answers are read from two places: its state through state_, and the messages the host
// received through log_.
class PalBarTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    PalCustomNew(context_, nullptr);
  }
  void TearDown() override {
    // Steps left once the loop ended belong to this test only.
    PendingKeySteps().clear();
    PickerTest::TearDown();
  }
  // The multiplier for red is odd, so the first 256 entries all differ in red and a colour
  // identifies its entry. Entry 5, for example, is 265 % 256 = 9, 85 and 255 - 155 = 100. The
  // appended index must equal i, so the palette has to be empty at the call.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      const ColorRec c = ClrPlain(CLR_RGB, i * 53 % 256, i * 17 % 256, 255 - i * 31 % 256, 0);
      ASSERT_EQ(PalCustomAppend(context_, &c, nullptr), i);
    }
  }
  // The height is left to the bar, which takes g_palBarHeight. state_ is valid only after this
  // call, so the helpers that use it must come later.
  HWND MakeBar() {
    bar_ = scope_.Add(CreateWindowExA(0, PAL_BAR_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 200, 300,
                                      CW_USEDEFAULT, host_, HMENU(UINT_PTR(BAR_ID)), resources_,
                                      context_));
    EXPECT_NE(bar_, 0u);
    state_ = PalBarFromWindow(bar_);
    UpdateWindow(bar_);
    // Keys go to the host.
    SetForegroundWindow(host_);
    SetFocus(host_);
    return bar_;
  }
  // The middle of a bar button, or of strip swatch n, on the screen.
  POINT Button(int which) const {
    RECT client, buttons[4], strip;
    GetClientRect(bar_, &client);
    // The rectangles come from PalBarLayout and not from fixed numbers, so the clicks follow a
    // change of the bar's measures.
    PalBarLayout(client, buttons, &strip);
    POINT p = {(buttons[which].left + buttons[which].right) / 2, client.bottom / 2};
    ClientToScreen(bar_, &p);
    return p;
  }
  POINT Swatch(HWND palette, int row, int column) const {
    const PickerState* s = PickerFromWindow(palette);
    // Cells start one pixel inside the window, and half a cell leads to the middle: with cells 10
    // wide, column 3 gives 1 + 30 + 5 = 36. The cell size is read from the given window, so this
    // serves both the strip and the dropped palette.
    POINT p = {1 + column * s->viewCellWidth + s->viewCellWidth / 2,
               1 + row * s->viewCellHeight + s->viewCellHeight / 2};
    ClientToScreen(palette, &p);
    return p;
  }
  // Only injects the input. The caller must pump afterwards, or be a step inside the dropped
  // palette's loop, before a result can be seen.
  static void Click(POINT p, int button = BB_LEFT) {
    HeadlessMouseMove(p.x, p.y);
    HeadlessButton(button, true);
    HeadlessButton(button, false);
  }
  // Counts over the whole log, so a second choice in the same test is expected as 2 and not as 1.
  int Chosen() const {
    int n = 0;
    for (const auto& e : log_.entries)
      n += e.hwnd == host_ && e.message == WM_COMMAND && HIWORD(e.wParam) == PAL_BAR_CHOSEN &&
           LOWORD(e.wParam) == BAR_ID && e.lParam == LPARAM(bar_);
    return n;
  }
  const PickerState* Strip() const { return PickerFromWindow(state_->embedded); }
  // A last step that ends the loop (and fails) should the palette still be dropped.
  KeyStep CloseIfLeftOpen() {
    // Goes last in a list of steps. Without it, a palette that failed to close would keep its
    // modal loop running and the test would hang instead of failing. state_ is read when the step
    // runs, not when it is made.
    return [this](HWND) {
      EXPECT_EQ(state_->dropped, 0u) << "still dropped";
      PalBarClosePopup(state_);
    };
  }

  HWND bar_ = 0;
  PalBarState* state_ = nullptr;
};

TEST_F(PalBarTest, TheBarShowsOneRowOfSwatchesBetweenItsButtons) {
  Fill(40);
  MakeBar();
  ASSERT_NE(state_, nullptr);
  RECT client;
  GetClientRect(bar_, &client);
  EXPECT_EQ(client.bottom, g_palBarHeight);
  RECT buttons[4], strip;
  PalBarLayout(client, buttons, &strip);
  // The division keeps whole swatches only. The strip's picker then shows one column more than
  // this, filling the rest with a partly visible swatch.
  EXPECT_EQ(state_->columns, (strip.right - strip.left + 2) / g_palBarButtonWidth);
  EXPECT_EQ(Strip()->down, 1);
  EXPECT_EQ(Strip()->across, state_->columns + 1) << "a part of one more swatch at the end";
  EXPECT_EQ(CompareWindowGolden(bar_, "color/ui", "palette_bar"), "");
}

TEST_F(PalBarTest, TheOuterRightButtonRepeatsAtOnceAfter250MsThenEvery100AndPagesOnTheRight) {
  Fill(100);
  MakeBar();
  // The virtual clock must be running before the press, so that the repeat delays are measured on
  // it and not in real time.
  HeadlessClockStart(1000);
  HeadlessMouseMove(Button(PAL_BAR_OUTER_RIGHT).x, Button(PAL_BAR_OUTER_RIGHT).y);
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  EXPECT_EQ(Strip()->firstLine, 1) << "at once";
  struct Step {
    DWORD ms;
    int line;
  };
  for (const Step step : {Step{249, 1}, Step{1, 2}, Step{99, 2}, Step{1, 3}, Step{100, 4}}) {
    HeadlessClockAdvance(step.ms);
    PumpIdle();
    EXPECT_EQ(Strip()->firstLine, step.line) << step.ms;
  }
  HeadlessButton(BB_LEFT, false);
  PumpIdle();
  // 300 ms is longer than either delay, so a repeat that survived the release would move the strip
  // here.
  HeadlessClockAdvance(300);
  PumpIdle();
  EXPECT_EQ(Strip()->firstLine, 4) << "stopped at the release";

  // Back to the start, so the line reached by the right button is the size of the page itself. The
  // pointer is still over the button.
  SendMessageA(state_->embedded, PICKER_SET_SCROLL_INDEX, 0, 0);
  HeadlessButton(BB_RIGHT, true);
  PumpIdle();
  HeadlessButton(BB_RIGHT, false);
  PumpIdle();
  HeadlessClockStop();
  // The last column is only partly visible, so a page is one less than the columns shown and that
  // swatch comes up whole.
  EXPECT_EQ(Strip()->firstLine, Strip()->across - 1) << "a page";
}

TEST_F(PalBarTest, SwatchesAndTheInnerLeftButtonReportTheirMouseButton) {
  Fill(40);
  MakeBar();
  Click(Swatch(state_->embedded, 0, 3), BB_RIGHT);
  PumpIdle();
  EXPECT_EQ(Chosen(), 1);
  // 0 stands for the right mouse button and 1 for the left, as the second half of the test shows.
  EXPECT_EQ(state_->colorSide, 0);
  EXPECT_EQ(state_->innerButton, 0);
  EXPECT_EQ(SendMessageA(state_->embedded, PICKER_GET_SELECTION, 0, 0), 3);

  Click(Button(PAL_BAR_INNER_LEFT));
  PumpIdle();
  EXPECT_EQ(Chosen(), 2);
  EXPECT_EQ(state_->colorSide, 1);
  EXPECT_EQ(state_->innerButton, 1);
}

TEST_F(PalBarTest, TheDroppedPaletteHasAtMostFiveRowsWaitsWhileIdleAndAKeyClosesIt) {
  Fill(200);
  MakeBar();
  // idlePeeks starts at -1 so that the lower limit below fails if the counting step never ran.
  int rows = 0, idlePeeks = -1, start = 0;
  bool dropped = false;
  // The steps are queued before the click because the palette's loop runs inside PumpIdle. The row
  // count is taken during the loop, since the window is gone afterwards. The empty steps only let
  // time pass between the two readings of the peek counter.
  Steps({[&](HWND) {
           dropped = state_->dropped != 0;
           if (dropped) rows = PickerFromWindow(state_->dropped)->down;
           start = g_palBarLoopPeeks;
         },
         [](HWND) {}, [](HWND) {}, [](HWND) {}, [](HWND) {},
         [&](HWND) {
           idlePeeks = g_palBarLoopPeeks - start;
           HeadlessPress(VK_ESCAPE);
         },
         CloseIfLeftOpen()});
  Click(Button(PAL_BAR_INNER_RIGHT));
  PumpIdle();
  EXPECT_TRUE(dropped);
  EXPECT_EQ(rows, PAL_POPUP_MAX_ROWS);
  // One look a message (the step timer's, a few each) rather than a spin between them.
  EXPECT_GE(idlePeeks, 1);
  EXPECT_LT(idlePeeks, 60);
  EXPECT_EQ(state_->dropped, 0u) << "closed by the key";
  EXPECT_EQ(Chosen(), 0);
}

TEST_F(PalBarTest, AClickOnTheDroppedPaletteChoosesAndTheStripFollows) {
  Fill(60);
  MakeBar();
  Steps({[&](HWND) {
    // A failed assertion leaves only this step, not the test; the closing step then still ends the
    // loop.
    ASSERT_NE(state_->dropped, 0u);
    EXPECT_EQ(CompareWindowGolden(state_->dropped, "color/ui", "palette_bar_dropped"), "");
    Click(Swatch(state_->dropped, 1, 2));
  },
         CloseIfLeftOpen()});
  Click(Button(PAL_BAR_INNER_RIGHT));
  PumpIdle();
  EXPECT_EQ(state_->dropped, 0u);
  EXPECT_EQ(Chosen(), 1);
  EXPECT_EQ(state_->colorSide, 1);
  // The dropped palette has as many columns as the strip, so row 1, column 2 is one full row and
  // two more: with 12 columns, index 14.
  const int chosen = 1 * state_->columns + 2;
  EXPECT_EQ(SendMessageA(state_->embedded, PICKER_GET_SELECTION, 0, 0), chosen);
  ColorRec shown, entry;
  // Compares the colour the strip shows as selected with the palette's own entry, so a right index
  // with a stale colour would fail too.
  SendMessageA(state_->embedded, PICKER_GET_COLOR, 0, LPARAM(&shown));
  PalKindEntry(context_, PAL_KIND_CUSTOM, chosen, &entry, nullptr);
  EXPECT_TRUE(PalEntryEqual(shown, entry));
}

TEST_F(PalBarTest, APressBegunOnTheBarAndReleasedOverTheDroppedPaletteChoosesNothing) {
  Fill(60);
  MakeBar();
  HeadlessMouseMove(Button(PAL_BAR_INNER_RIGHT).x, Button(PAL_BAR_INNER_RIGHT).y);
  // There is no release here: the press alone drops the palette and the button stays down.
  HeadlessButton(BB_LEFT, true);
  PumpIdle();
  ASSERT_NE(state_->dropped, 0u);
  bool stillDropped = false;
  // The first step releases the button over a swatch. The second records that this did not close
  // the palette and only then sends the key that does.
  Steps({[&](HWND) {
           HeadlessButton(BB_LEFT, false);
         },
         [&](HWND) {
           stillDropped = state_->dropped != 0;
           HeadlessPress(VK_ESCAPE);
         },
         CloseIfLeftOpen()});
  // Held over the dropped palette: the next repeat step passes the press over.
  const POINT over = Swatch(state_->dropped, 0, 1);
  HeadlessMouseMove(over.x, over.y);
  PumpIdle();
  // The timer message is sent by hand, so the test does not depend on how long the repeat delay
  // is.
  SendMessageA(bar_, WM_TIMER, PAL_BAR_TIMER, 0);
  PumpIdle();
  EXPECT_TRUE(stillDropped);
  EXPECT_EQ(Chosen(), 0);
  EXPECT_EQ(state_->dropped, 0u);
}

}  // namespace
