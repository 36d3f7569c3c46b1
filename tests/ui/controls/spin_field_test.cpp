// The spin fields with units in the tests' dialog, on the virtual clock: units and the step
// that follows them, typed text, showing a value again, arrows held and repeating, the two
// drags, the keys, the range box, the layout and hit codes, the unit menu and help.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/unit_spin.h"
#include "ui/controls/value_field.h"

namespace {

// Drives one spin field window inside the fixture's dialog with synthetic mouse, key and clock
// input, then reads its state back. Make supplies the common starting point, a field at one inch
// whose step follows the unit, and the helpers report the value in inches whatever unit is
// displayed. Input only takes effect once Pump has delivered it. Tests that aim at a part of the
// field call Layout first, because the part rectangles come from there. Timed tests start the
// virtual clock before the press and then move it with Advance.
constexpr double INCH = 254000.0;
constexpr int SPIN_ID = 200;

// Counts what the family leaves to derived fields.
class CountingSpin : public CUnitSpinWnd {
 public:
  void NotifyChange() override { ++changes; }
  void EndChange() override { ++ends; }
  // Notes the argument and still lets the base paint, since the golden images need the real
  // buttons. The two notification overrides above only count.
  void DrawButtons(int drawn) override {
    lastDrawn = drawn;
    CUnitSpinWnd::DrawButtons(drawn);
  }
  int changes = 0;
  int ends = 0;
  // -1 means nothing has been drawn yet; 0 would be ambiguous, as it is also passed as a real
  // argument.
  int lastDrawn = -1;
};

HELPINFO g_help = {};
int g_helps = 0;
WNDPROC g_dialogProc = nullptr;

// Copies the HELPINFO while the message is being handled, because the sender's structure need not
// outlive the call. Every message, help included, still goes on to the dialog's own procedure.
LRESULT CALLBACK HelpSpy(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    g_help = *reinterpret_cast<HELPINFO*>(lParam);
    ++g_helps;
  }
  return CallWindowProcA(g_dialogProc, w, message, wParam, lParam);
}

class SpinField : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // Puts the dialog's top at y 400, which leaves screen above the field for the upward drags.
    // Size and z-order stay as they were.
    SetWindowPos(dialog_, 0, 100, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Make(0);
  }
  void TearDown() override {
    // Runs after every test, so a test that starts the clock need not stop it, even when an
    // assertion ends it early.
    HeadlessClockStop();
    FieldTest::TearDown();
  }
  // A new field of `style` in the dialog, one inch of 0..100 inches shown in inches.
  void Make(uint32_t style) {
    // The old window goes before its object is replaced, so the dialog never holds two children
    // with SPIN_ID. On the first call spin is still null.
    if (spin && spin->m_hWnd) spin->DestroyWindow();
    spin = std::make_unique<CountingSpin>();
    ASSERT_TRUE(spin->Create(style, {20, 60, 140, 80}, CWnd::FromHandle(dialog_), SPIN_ID));
    spin->ShowWindow(SW_SHOW);
    // The limits and the value are in internal units here, so one inch is passed as 254000. The
    // step of 0 makes the step follow the display unit.
    spin->SetParams(0, 100 * INCH, INCH, nullptr, UNIT_INCH, 0, SPIN_INTERNAL, 0, 1.0);
    Pump();
    // Cleared after the pump, so that notifications caused by the set-up are not counted against
    // the test.
    spin->changes = spin->ends = 0;
  }
  std::string Text() const {
    CString t;
    spin->GetWindowText(t);
    return t.GetString();
  }
  // Builds the expected text with the field's own FormatNumber, so it follows the field's present
  // decimals and scale. The suffix is the one for inches, whatever unit the field shows.
  std::string Shown(double inches) const {
    return std::string(spin->FormatNumber(inches * INCH).GetString()) + " " +
           UnitGetName(UNIT_INCH, UNIT_NAME_SUFFIX);
  }
  double Inches() const { return spin->GetValue(SPIN_INTERNAL) / INCH; }
  double StepInches() const { return spin->GetStep(SPIN_INTERNAL) / INCH; }
  // A part's centre (window coordinates of the field) on the screen.
  POINT Screen(const RECT& r) const {
    RECT w;
    spin->GetWindowRect(&w);
    return {w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
  }
  // The pointer has to be on the part before the button goes down, as the button event carries no
  // position. The button stays down until Release.
  void Press(const RECT& part) {
    const POINT p = Screen(part);
    HeadlessMouseMove(p.x, p.y);
    HeadlessButton(BB_LEFT, true);
    Pump();
  }
  void Release() {
    HeadlessButton(BB_LEFT, false);
    Pump();
  }
  void Type(const char* text) {
    spin->SetWindowText(text);
    spin->CommitText();
  }

  std::unique_ptr<CountingSpin> spin;
};

TEST_F(SpinField, UnitsAndTheStepThatFollowsThem) {
  const std::string before = Text();
  // Two codes the field refuses and the unit it already shows: all three answer 0 and leave the
  // unit and the text alone.
  for (int u : {0, 23, int(UNIT_INCH)}) {
    EXPECT_EQ(spin->SetUnit(u), 0) << u;
    EXPECT_EQ(spin->unit, UNIT_INCH) << u;
    EXPECT_EQ(Text(), before) << u;
  }
  // A zero step is one increment of the display unit, recomputed for a new unit.
  EXPECT_DOUBLE_EQ(spin->GetStep(UNIT_INCH), UnitGetFactor(UNIT_INCH, 0, 1));
  EXPECT_EQ(spin->SetUnit(UNIT_MILLIMETRE), 1);
  EXPECT_DOUBLE_EQ(spin->GetStep(UNIT_MILLIMETRE), UnitGetFactor(UNIT_MILLIMETRE, 0, 1));
  EXPECT_DOUBLE_EQ(Inches(), 1.0) << "the value stays, shown in the new unit";
  // The variant bits choose the step column.
  spin->style |= SPIN_VARIANT2;
  // The new column only counts once the step is worked out again. The field shows millimetres at
  // this point, so this is a real change of unit and not the refused repeat from the loop above.
  spin->SetUnit(UNIT_INCH);
  EXPECT_DOUBLE_EQ(spin->GetStep(UNIT_INCH), UnitGetFactor(UNIT_INCH, 2, 1));
  // A given step no longer follows the unit.
  spin->SetStep(0.5, UNIT_INCH);
  spin->SetUnit(UNIT_MILLIMETRE);
  EXPECT_DOUBLE_EQ(StepInches(), 0.5);
  // Nor does one given to SetParams after a field that followed its unit.
  spin->SetParams(0, 100 * INCH, INCH, nullptr, UNIT_INCH, 0, SPIN_INTERNAL, 0, 1.0);
  // The value and the step are read in the unit of the seventh argument, not in the display unit:
  // 0.25 is a quarter inch although the field shows millimetres.
  spin->SetParams(0, 100, 1, nullptr, UNIT_MILLIMETRE, 0.25, UNIT_INCH, 0, 1.0);
  EXPECT_DOUBLE_EQ(StepInches(), 0.25);
  EXPECT_EQ(spin->autoStep, 0);
}

TEST_F(SpinField, TypedTextInTheDisplayUnitOrAnother) {
  struct Case {
    std::string typed;
    int result;
    double inches;  // the value after it
  };
  // 12 points are 12/72 = 0.1667 inch. Text without a number answers 1, but a number with an
  // unknown unit answers 0; both keep the 3 inches set before each case.
  const Case cases[] = {
      {"2.5", 1, 2.5},                                                // the display unit
      {"25.4 " + std::string(UnitGetName(UNIT_MILLIMETRE, UNIT_NAME_LONG)), 1, 1.0},
      {"12 " + std::string(UnitGetName(UNIT_POINT, UNIT_NAME_LONG)), 1, 12.0 / 72},
      {"abc", 1, 3.0},                                                // letters leave the value
      {"7 furlongs", 0, 3.0},                                         // no such unit
      {"100.0001", 1, 100.0},                                         // held to the maximum
  };
  for (const Case& c : cases) {
    spin->SetValue(3 * INCH, SPIN_INTERNAL);
    spin->SetWindowText(c.typed.c_str());
    EXPECT_EQ(spin->CommitText(), c.result) << c.typed;
    EXPECT_NEAR(Inches(), c.inches, 1e-9) << c.typed;
    // The text is rewritten after a refusal too: "7 furlongs" gives way to the kept 3 inches.
    EXPECT_EQ(Text(), Shown(c.inches)) << c.typed << ": shown in inches";
  }
  // Typed numbers keep every digit: 99.9999 inches is 25399974.6 units, not a float's.
  spin->SetDecimals(4);
  Type("99.9999");
  // Between 2^24 and 2^25 a float holds only even whole numbers, so a value passed through one
  // would come back as 25399974 and fail this comparison.
  EXPECT_DOUBLE_EQ(spin->GetValue(SPIN_INTERNAL), 99.9999 * INCH);
  // The scale divides typed numbers.
  spin->scale = 2.0;
  Type("3");
  EXPECT_DOUBLE_EQ(Inches(), 1.5);
}

TEST_F(SpinField, TheSameValueAgainRewritesNothingAndRedisplayTellsNoOne) {
  spin->notifyOnChange = 1;
  spin->SetValue(2 * INCH, SPIN_INTERNAL);
  EXPECT_EQ(spin->changes, 1);
  // A marker no formatted value could equal, so any rewrite of the text would show.
  spin->SetWindowText("typed");
  spin->SetValue(2 * INCH, SPIN_INTERNAL);
  EXPECT_EQ(Text(), "typed");
  EXPECT_EQ(spin->changes, 1);
  spin->Redisplay();
  EXPECT_EQ(Text(), Shown(2));
  EXPECT_EQ(spin->changes, 1);
  EXPECT_FALSE(spin->GetModify());
}

TEST_F(SpinField, AnArrowStepsOnThePressThenRepeatsAfterHalfASecond) {
  HeadlessClockStart(1000);
  const double step = StepInches();
  spin->Layout();
  Press(spin->upRect);
  EXPECT_EQ(spin->part, SPIN_PART_UP);
  EXPECT_NEAR(Inches(), 1 + step, 1e-9) << "the press steps";
  Advance(499);
  EXPECT_NEAR(Inches(), 1 + step, 1e-9);
  Advance(1);  // the delay ends; the repeat starts
  Advance(100);
  EXPECT_NEAR(Inches(), 1 + 2 * step, 1e-9);
  // One advance for each tick, since a timer does not queue a message for every period it missed.
  // The step at 600 ms made two; those at 700, 800 and 900 ms make five.
  for (int tick = 0; tick < 3; ++tick) Advance(100);
  EXPECT_NEAR(Inches(), 1 + 5 * step, 1e-9);
  Release();
  EXPECT_EQ(spin->part, 0);
  EXPECT_EQ(spin->lastDrawn, SPIN_PART_UP) << "repainted";
  EXPECT_EQ(spin->ends, 1);
  // The whole hold of five steps counts as one change and one end, both told by the time the
  // button is up.
  EXPECT_EQ(spin->changes, 1);
  Advance(500);
  EXPECT_NEAR(Inches(), 1 + 5 * step, 1e-9) << "stopped";
  // The down arrow.
  Press(spin->downRect);
  Release();
  EXPECT_NEAR(Inches(), 1 + 4 * step, 1e-9);
}

TEST_F(SpinField, DragsStepByPixelsOrBySpeed) {
  HeadlessClockStart(1000);
  const double step = StepInches();
  spin->Layout();
  // Plain: ten pixels up are ten steps; the reference follows the pointer.
  const POINT bar = {Screen(spin->barRect).x, 0};
  RECT w;
  spin->GetWindowRect(&w);
  const int barY = w.top + spin->barRect.top + spin->barHeight / 2;
  HeadlessMouseMove(bar.x, barY);
  HeadlessButton(BB_LEFT, true);
  Pump();
  EXPECT_EQ(spin->part, SPIN_PART_BAR);
  HeadlessMouseMove(bar.x, barY - 10);
  Pump();
  EXPECT_NEAR(Inches(), 1 + 10 * step, 1e-9);
  // Four pixels back down from the last position, not six up from it: 10 - 4 = 6 steps.
  HeadlessMouseMove(bar.x, barY - 6);
  Pump();
  EXPECT_NEAR(Inches(), 1 + 6 * step, 1e-9);
  Release();
  // Accelerated: 1, 3 or 9 steps a tick by the distance from the bar.
  const int half = GetSystemMetrics(SM_CYSCREEN) / 2;
  struct Case {
    int percent;  // of half the screen above the bar
    int steps;
  };
  for (const Case& c : {Case{20, 1}, Case{50, 3}, Case{80, 9}}) {
    // A new field for each case puts the value back to one inch, so the expected sums do not build
    // up. It lies in the same rectangle, so bar.x still fits.
    Make(SPIN_ACCEL);
    spin->Layout();
    spin->GetWindowRect(&w);
    const int top = w.top + spin->barRect.top;
    HeadlessMouseMove(bar.x, top + 1);
    HeadlessButton(BB_LEFT, true);
    Pump();
    HeadlessMouseMove(bar.x, top - half * c.percent / 100);
    Pump();
    EXPECT_NEAR(Inches(), 1, 1e-9) << "moves alone do not step";
    // The first 500 ms only end the delay; the next 100 ms bring the single tick whose size is
    // checked.
    Advance(500);
    Advance(100);
    EXPECT_NEAR(Inches(), 1 + c.steps * step, 1e-9) << c.percent;
    Release();
    EXPECT_EQ(spin->speed, 1);
  }
}

TEST_F(SpinField, UpAndDownKeysStepOnceAPressAndEndOnRelease) {
  const double step = StepInches();
  // Keys go to the window with the focus, so without this the field would not see them.
  spin->SetFocus();
  Pump();
  for (int i = 0; i < 2; ++i) {
    HeadlessKey(VK_UP, true);
    Pump();
    EXPECT_EQ(spin->part, SPIN_PART_UP);
    HeadlessKey(VK_UP, false);
    Pump();
    EXPECT_EQ(spin->part, 0);
  }
  // Two steps up and one down leave one step, while the counters rise with each press to three.
  HeadlessPress(VK_DOWN);
  Pump();
  EXPECT_NEAR(Inches(), 1 + step, 1e-9);
  EXPECT_EQ(spin->ends, 3);
  EXPECT_EQ(spin->changes, 3);
}

TEST_F(SpinField, TheRangeBoxNamesTheLimitsAndTheValueScaled) {
  // With a scale of 2 the maximum of 2 inches is shown as 4.0. The typed 9 stands for 4.5 inches,
  // which is above it.
  spin->SetParams(0, 2 * INCH, INCH, nullptr, UNIT_INCH, 0, SPIN_INTERNAL, 0, 2.0);
  spin->SetWindowText("9");
  std::string caption, text;
  // Has to be set up before ReportOutOfRange, which does not return until the Enter sent here has
  // closed the box.
  WhenABoxShows([&](HWND box) {
    if (box == 0) return;
    ReadRangeBox(box, &caption, &text);
    HeadlessPress(VK_RETURN);
  });
  EXPECT_EQ(spin->ReportOutOfRange(1), 1);
  Pump();
  EXPECT_EQ(caption, "Value Out of Range");
  const std::string name = UnitGetName(UNIT_INCH, UNIT_NAME_LONG);
  EXPECT_EQ(text, "The value must lie between 0.0 and 4.0 " + name + ". It has been set to 4.0 " +
                      name + ".");
  EXPECT_DOUBLE_EQ(Inches(), 2.0);
  // Within the limits nothing is shown.
  spin->SetWindowText("1");
  EXPECT_EQ(spin->ReportOutOfRange(1), 0);
}

TEST_F(SpinField, LayoutAndHitCodes) {
  struct Case {
    uint32_t style;
    int gap, inset;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{SPIN_SIDEBYSIDE, 2, 2}, Case{SPIN_SIDEBYSIDE | SPIN_LEFT, 2, 2},
                        Case{SPIN_LEFT, 0, 0}}) {
    Make(c.style);
    // Both are set straight on the field, so Layout must run after them for the rectangles to
    // change.
    spin->sideGap = c.gap;
    spin->sideInset = c.inset;
    spin->Layout();
    const RECT a = spin->areaRect, up = spin->upRect, down = spin->downRect, bar = spin->barRect;
    RECT client;
    spin->GetClientRect(&client);
    const int edge = spin->edgeX;
    EXPECT_EQ(a.right - a.left, spin->buttonWidth) << c.style;
    // The client area begins edgeX inside the window. Buttons on the right therefore start at
    // edgeX plus the client width, just past the text, and buttons on the left start at edgeX
    // itself.
    EXPECT_EQ(a.left, (c.style & SPIN_LEFT) ? edge : edge + client.right) << c.style;
    if (c.style & SPIN_SIDEBYSIDE) {
      EXPECT_EQ(spin->buttonWidth, 2 * GetSystemMetrics(SM_CXVSCROLL));
      EXPECT_EQ(down.right, up.left) << "down left, up right";
      EXPECT_EQ(up.top, a.top + c.gap);
      EXPECT_EQ(bar.bottom, a.bottom - c.gap);
      EXPECT_EQ(up.bottom, bar.top);
      // The inset lies on the side facing the text: the right of the area when the buttons are on
      // the left, and the left of it otherwise.
      if (c.style & SPIN_LEFT) {
        EXPECT_EQ(down.left, a.left);
        EXPECT_EQ(up.right, a.right - c.inset);
      } else {
        EXPECT_EQ(down.left, a.left + c.inset);
        EXPECT_EQ(up.right, a.right);
      }
    } else {
      // The bar is centred in the area. With a height of 20 and a bar of 4 it would start at 10 -
      // 2 = 8, and the two arrows take what is left above and below.
      EXPECT_EQ(bar.top, a.top + (a.bottom - a.top) / 2 - spin->barHeight / 2) << c.style;
      EXPECT_EQ(up.bottom, bar.top);
      EXPECT_EQ(down.top, bar.bottom);
      EXPECT_EQ(up.left, a.left);
      EXPECT_EQ(up.right, a.right);
    }
    // WM_NCHITTEST takes screen coordinates, hence the conversion by Screen.
    auto hit = [&](const RECT& r) {
      const POINT p = Screen(r);
      return int(spin->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)));
    };
    EXPECT_EQ(hit(up), SPIN_PART_UP) << c.style;
    EXPECT_EQ(hit(down), SPIN_PART_DOWN) << c.style;
    EXPECT_EQ(hit(bar), SPIN_PART_BAR) << c.style;
    if (c.inset) {
      // The inset strip belongs to no arrow and not to the bar, so it answers the general
      // HTVSCROLL instead of a part code.
      const RECT insetStrip = (c.style & SPIN_LEFT) ? RECT{a.right - c.inset, a.top, a.right, a.bottom}
                                                    : RECT{a.left, a.top, a.left + c.inset, a.bottom};
      EXPECT_EQ(hit(insetStrip), HTVSCROLL) << c.style;
    }
  }
  // Without buttons the whole field is text.
  Make(SPIN_NOBUTTONS);
  spin->Layout();
  EXPECT_TRUE(IsRectEmpty(&spin->areaRect) && IsRectEmpty(&spin->upRect) &&
              IsRectEmpty(&spin->downRect) && IsRectEmpty(&spin->barRect));
  RECT w, client;
  spin->GetWindowRect(&w);
  spin->GetClientRect(&client);
  EXPECT_EQ(client.right, w.right - w.left - 2 * spin->edgeX) << "no room kept for arrows";
  // Four pixels in from the right edge, where the arrows would be if the field had them.
  const LRESULT h = spin->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.right - 4, (w.top + w.bottom) / 2));
  EXPECT_TRUE(h < SPIN_PART_UP || h > SPIN_PART_BAR) << h;
  HeadlessMouseMove(w.right - 4, (w.top + w.bottom) / 2);
  HeadlessButton(BB_LEFT, true);
  Pump();
  EXPECT_EQ(spin->part, 0);
  Release();
  EXPECT_DOUBLE_EQ(Inches(), 1.0);
}

TEST_F(SpinField, GoldenArrowsStackedSideBySideHeldAndDisabled) {
  struct Case {
    uint32_t style;
    int held;  // the part shown pushed
    bool enabled;
    const char* name;
  };
  for (const Case& c : {Case{0, 0, true, "spin_stacked"}, Case{0, SPIN_PART_BAR, true, "spin_stacked_bar_held"},
                        Case{SPIN_SIDEBYSIDE | SPIN_LEFT, SPIN_PART_UP, true, "spin_side_left_up_held"},
                        Case{SPIN_SIDEBYSIDE, 0, false, "spin_side_disabled"}}) {
    Make(c.style);
    spin->EnableWindow(c.enabled);
    // Set directly to show the part pushed without a real press, which would also step the value.
    spin->part = c.held;
    // RDW_FRAME is needed because the buttons lie outside the client area, in the part of the
    // window that a plain invalidation leaves out.
    RedrawWindow(spin->m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    spin->DrawButtons(0);
    EXPECT_EQ(CompareWindowGolden(spin->m_hWnd, "ui/controls", c.name), "") << c.name;
    spin->part = 0;
  }
}

TEST_F(SpinField, TheUnitMenuListsTheUnitsAndHelpReachesTheParent) {
  static const int units[] = {UNIT_INCH, UNIT_MILLIMETRE, UNIT_POINT, -1};
  static const int one[] = {UNIT_INCH, -1};
  struct Case {
    const int* list;
    uint32_t style;
    bool listed;
  };
  // The sub-menu needs a list of more than one unit and a style that does not forbid it. The
  // second and third cases each break one of these conditions.
  for (const Case& c : {Case{units, 0, true}, Case{units, SPIN_NOUNITMENU, false}, Case{one, 0, false}}) {
    Make(c.style);
    spin->SetParams(0, 100 * INCH, INCH, c.list, UNIT_MILLIMETRE, 0, SPIN_INTERNAL, 0, 1.0);
    HMENU bar = 0;
    const HMENU popup = spin->BuildUnitMenu(&bar);
    ASSERT_NE(popup, 0u);
    // GetMenuState answers -1 for a command the menu does not have, so this checks that the item
    // is absent.
    EXPECT_EQ(GetMenuState(popup, SPIN_CMD_D000, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(GetMenuState(popup, VF_CMD_RANGE, MF_BYCOMMAND) != UINT(-1), true);
    // The units' sub-menu (the larger editor above it is gone: it is the value field's).
    HMENU sub = 0;
    for (int i = 0; i < GetMenuItemCount(popup) && sub == 0; ++i) sub = GetSubMenu(popup, i);
    if (c.listed) {
      ASSERT_NE(sub, 0u);
      ASSERT_EQ(GetMenuItemCount(sub), 3);
      // The item ids are the unit codes themselves, in the order of the list, so choosing an item
      // sends the unit as the command.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(GetMenuItemID(sub, i), UINT(units[i]));
      EXPECT_TRUE(GetMenuState(sub, UNIT_MILLIMETRE, MF_BYCOMMAND) & MF_CHECKED);
      EXPECT_FALSE(GetMenuState(sub, UNIT_INCH, MF_BYCOMMAND) & MF_CHECKED);
    } else {
      EXPECT_EQ(GetMenuState(popup, UINT(UNIT_INCH), MF_BYCOMMAND), UINT(-1)) << c.style;
      EXPECT_EQ(sub, 0u) << "no units' sub-menu";
    }
    // Destroying the bar takes the popup and its sub-menu along, so neither is destroyed
    // separately.
    DestroyMenu(bar);
  }
  // A unit chosen from the menu becomes the display unit.
  spin->SendMessage(WM_COMMAND, UNIT_POINT, 0);
  EXPECT_EQ(spin->unit, UNIT_POINT);
  // Help asks the parent about the field's id.
  g_dialogProc = WNDPROC(SetWindowLongPtrA(dialog_, GWL_WNDPROC, LONG_PTR(HelpSpy)));
  g_helps = 0;
  spin->SendMessage(WM_COMMAND, VF_CMD_HELP, 0);
  // The dialog gets its own procedure back before the checks, so the spy is not left in place for
  // the teardown.
  SetWindowLongPtrA(dialog_, GWL_WNDPROC, LONG_PTR(g_dialogProc));
  EXPECT_EQ(g_helps, 1);
  EXPECT_EQ(g_help.iCtrlId, SPIN_ID);
  EXPECT_EQ(HWND(g_help.hItemHandle), spin->m_hWnd);
  EXPECT_EQ(g_help.iContextType, HELPINFO_WINDOW);
}

TEST_F(SpinField, TheValueDialogHandsItsTextToTheField) {
  std::string step, value;
  WhenABoxShows([&](HWND box) {
    if (box == 0) return;
    char buffer[64];
    GetDlgItemTextA(box, 1001, buffer, sizeof buffer);
    step = buffer;
    GetDlgItemTextA(box, 1002, buffer, sizeof buffer);
    value = buffer;
    SetDlgItemTextA(box, 1002, "4");
    HeadlessPress(VK_RETURN);
  });
  spin->OpenValueDialog();
  EXPECT_EQ(value, Shown(1));
  EXPECT_EQ(step, Shown(StepInches()));
  // The dialog hands over the bare text, without unit or formatting, and marks the field modified.
  // The value changes only with the CommitText below.
  EXPECT_EQ(Text(), "4");
  EXPECT_TRUE(spin->GetModify());
  spin->CommitText();
  EXPECT_DOUBLE_EQ(Inches(), 4.0);
}

TEST_F(SpinField, AttachedToADialogItemItOwnsItself) {
  // The corner value field's edit part serves as a plain edit to take over.
  const HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 100, 80, 20, dialog_,
                                    HMENU(UINT_PTR(300)), 0, nullptr);
  ASSERT_EQ(UnitSpinAttach(dialog_, 300, 0, 10, 2, nullptr, UNIT_INCH, 0, UNIT_INCH, 0, 1.0,
                           SPIN_SIDEBYSIDE),
            1);
  // The lookup answers a general window object, so the cast also proves that the attached object
  // is a spin field.
  auto* field = dynamic_cast<CUnitSpinField*>(DlgItemWndObject(dialog_, 300));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->ownsSelf, 1);
  EXPECT_EQ(field->buttonWidth, 2 * GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_DOUBLE_EQ(field->GetValue(UNIT_INCH), 2.0);
  EXPECT_EQ(DlgItemWndObject(dialog_, 4242), nullptr);
  // With no such item in the dialog there is nothing to attach to, and the call answers 0.
  EXPECT_EQ(UnitSpinAttach(dialog_, 4242, 0, 10, 2, nullptr, UNIT_INCH, 0, UNIT_INCH, 0, 1.0, -1), 0);
  DestroyWindow(edit);  // the field deletes itself; the leak check would see it otherwise
}

}  // namespace
