// The value field in a dialog on the virtual clock: the character filter, stepping by the
// arrows, the keys and the two drags, clamping and the range message, units and parameters,
// the notifications the dialog gets, the units menu, the pop-up editor and the range dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/units.h"
#include "framework/core/module_state.h"
#include "framework/wnd/property_sheet.h"
#include "platform/backend/headless/headless.h"
#include "platform/comctl/property_sheet.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "tests/platform/controls/taking_keys_cases.h"
#include "tests/ui/controls/field_fixture.h"
#include "ui/controls/value_range_dlg.h"

namespace {

constexpr double INCH = 254000.0;

class ValueField : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    SetWindowPos(dialog_, 0, 200, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    field = Field();
    ASSERT_NE(field, nullptr);
  }
  // A whole number from `min` to `max` stepping by 1.
  void Plain(double min, double max, double value) {
    ASSERT_EQ(field->SetLimits(min, max, value, nullptr, UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE),
              1);
  }
  POINT Centre(const RECT& r) const {
    return OnScreen(field, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  int Count(int code) const {
    int n = 0;
    for (int c : Codes()) n += c == code;
    return n;
  }

  CValueField* field = nullptr;
};

TEST_F(ValueField, TheFilterRefusesAKeyThatMakesTheTextUnreadable) {
  struct Case {
    double min;
    int selStart, selEnd;  // before the key
    const char* typed;
    const char* text;  // after it
    int beeps;
    int caret0, caret1;  // the selection after it
  };
  const Case cases[] = {
      {0, 0, 0, "-", "12", 1, 0, 0},    // a minimum of 0 takes no minus sign
      {-10, 0, 0, "-", "-12", 0, 1, 1},  // a negative one does
      {0, 1, 2, "x", "12", 1, 1, 2},    // unreadable: the text and the selection come back
      {0, 2, 2, "5", "125", 0, 3, 3},
  };
  for (const Case& c : cases) {
    Plain(c.min, 1000, 12);
    field->m_edit->SetFocus();
    field->SetSelection(c.selStart, c.selEnd, FALSE);
    g_beeps = 0;
    g_commands.clear();
    HeadlessType(c.typed);
    Pump();
    EXPECT_EQ(Text(), c.text) << c.typed << " at " << c.selStart;
    EXPECT_EQ(g_beeps, c.beeps) << c.typed;
    int s = -1, e = -1;
    field->m_edit->GetSel(s, e);
    EXPECT_EQ(s, c.caret0) << c.typed;
    EXPECT_EQ(e, c.caret1) << c.typed;
    EXPECT_EQ(Count(VFN_EDITED), c.beeps ? 0 : 1) << c.typed;
    EXPECT_TRUE(field->m_edit->GetModify());
  }
  // A lone sign is the start of a negative number.
  Plain(-10, 1000, 12);
  field->m_edit->SetFocus();
  field->SetSelection(0, -1, FALSE);
  HeadlessType("-5");
  Pump();
  EXPECT_EQ(Text(), "-5");
}

// Ctrl+A selects the field's whole text; a key that changes no text is nothing for the filter
// to refuse, in an empty field too.
TEST_F(ValueField, CtrlASelectsTheWholeTextWithoutABeep) {
  for (const char* text : {"125", ""}) {
    Plain(0, 1000, 12);
    field->m_edit->SetWindowText(text);
    field->m_edit->SetFocus();
    field->SetSelection(1, 1, FALSE);
    g_beeps = 0;
    g_commands.clear();
    HeadlessKey(VK_CONTROL, true);
    HeadlessPress('A');
    HeadlessKey(VK_CONTROL, false);
    Pump();
    int s = -1, e = -1;
    field->m_edit->GetSel(s, e);
    EXPECT_EQ(s, 0) << text;
    EXPECT_EQ(e, int(std::strlen(text))) << text;
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(g_beeps, 0) << text;
    EXPECT_EQ(Count(VFN_EDITED), 0) << text;
  }
}

// The edit part asks for the keys it handles and every typed key, so that the dialog leaves
// them to it; a key with Ctrl or Alt that neither it nor the edit takes (Ctrl+F6, Ctrl+Z, Alt+W)
// stays free for the accelerators of the window's owner.
TEST_F(ValueField, TheEditPartAsksForItsOwnKeysAndLeavesTheOthersWithCtrlOrAlt) {
  Plain(0, 1000, 12);
  const struct {
    UINT message;
    UINT modifier;  // 0: none
    UINT key;
    bool asked;
  } cases[] = {
      {WM_KEYDOWN, 0, '5', true},          {WM_KEYDOWN, 0, VK_RETURN, true},
      {WM_KEYDOWN, 0, VK_ESCAPE, true},    {WM_KEYDOWN, 0, VK_TAB, true},
      {WM_KEYDOWN, VK_CONTROL, VK_TAB, true}, {WM_KEYDOWN, VK_CONTROL, VK_NEXT, true},
      {WM_KEYDOWN, VK_CONTROL, 'X', true},  // the edit's own Cut
      {WM_KEYDOWN, VK_CONTROL, VK_F6, false}, {WM_KEYDOWN, VK_CONTROL, 'Z', false},
      {WM_SYSKEYDOWN, VK_MENU, 'W', false},
  };
  const HWND edit = field->m_edit->m_hWnd;
  ::SetFocus(edit);
  for (const auto& c : cases) {
    if (c.modifier) HeadlessKey(c.modifier, true);
    Pump();  // the key state is the one of the messages read
    MSG msg = {edit, c.message, c.key, 0, 0, {}};
    const auto code = (UINT)::SendMessageA(edit, WM_GETDLGCODE, c.key, (LPARAM)&msg);
    if (c.modifier) HeadlessKey(c.modifier, false);
    Pump();
    EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, c.asked) << c.modifier << " " << c.key;
  }
}

TEST_F(ValueField, AHeldArrowStepsAtOnceRepeatsAfter500msAndTakesTensFrom3000ms) {
  Plain(-100000, 100000, 0);
  HeadlessClockStart(1000);
  RECT up, bar, down;
  field->SpinParts(&up, &bar, &down);
  const POINT onUp = Centre(up);
  HeadlessMouseMove(onUp.x, onUp.y);
  HeadlessButton(BB_LEFT, true);
  Pump();
  EXPECT_EQ(Text(), "1") << "a step at the press";
  Advance(499);
  Advance(1);
  EXPECT_EQ(Text(), "1") << "500 ms: the repeat begins";
  Advance(99);
  EXPECT_EQ(Text(), "1");
  Advance(1);
  EXPECT_EQ(Text(), "2") << "the first repeat at 600 ms";
  for (int tick = 2; tick < 30; ++tick) Advance(100);
  EXPECT_EQ(Text(), "30") << "29 repeats, one at a time";
  Advance(100);
  EXPECT_EQ(Text(), "40") << "the 30th repeat (3000 ms) steps ten";
  // Off the arrow the repeat stops and the acceleration starts again.
  HeadlessMouseMove(onUp.x + 200, onUp.y);
  Pump();
  Advance(100);
  Advance(100);
  EXPECT_EQ(Text(), "40");
  HeadlessMouseMove(onUp.x, onUp.y);
  Pump();
  Advance(100);
  EXPECT_EQ(Text(), "41") << "back on the arrow: one at a time again";
  HeadlessButton(BB_LEFT, false);
  Pump();
  Advance(500);
  EXPECT_EQ(Text(), "41") << "the release stops it";
  HeadlessClockStop();
  const std::vector<int> codes = Codes();
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(Count(VFN_STEPPED), 32);
  EXPECT_EQ(codes[codes.size() - 2], (int)VFN_COMMITTED);
  EXPECT_EQ(codes.back(), (int)VFN_STEP_END);
  for (const Command& c : g_commands) EXPECT_EQ(c.from, field->m_hWnd);
  // A quick click, its release read with its press, steps once.
  HeadlessButton(BB_LEFT, true);
  HeadlessButton(BB_LEFT, false);
  Pump();
  EXPECT_EQ(Text(), "42");
}

TEST_F(ValueField, TheSpeedDragRepeatsFasterTheFurtherItGoes) {
  Plain(-100000, 100000, 0);
  HeadlessClockStart(1000);
  RECT up, bar, down;
  field->SpinParts(&up, &bar, &down);
  const POINT start = Centre(bar);
  const int band = 3 * (field->m_spinRect.bottom - field->m_spinRect.top);
  HeadlessMouseMove(start.x, start.y);
  HeadlessButton(BB_LEFT, true);
  Pump();
  EXPECT_EQ(field->m_dragSpeed, 1);
  struct Case {
    int up;          // pixels above the start
    DWORD interval;  // of the repeat
    const char* text;
  };
  // Nearer than one band the value moves only once the pointer is above the field.
  const int startY = (bar.top + bar.bottom) / 2;
  const Case cases[] = {
      {2, 180, "0"},
      {startY + 2, 180, "1"},
      {band + 1, 100, "2"},
      {2 * band + 1, 55, "7"},  // five steps a tick
  };
  for (const Case& c : cases) {
    HeadlessMouseMove(start.x, start.y - c.up);
    Pump();
    EXPECT_EQ(field->m_repeatInterval, (int)c.interval) << c.up;
    Advance(c.interval - 1);
    Advance(1);
    EXPECT_EQ(Text(), c.text) << c.up;
  }
  HeadlessButton(BB_LEFT, false);
  Pump();
  HeadlessClockStop();
  EXPECT_EQ(Count(VFN_STEPPED), 0) << "drag steps are not told one by one";
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_COMMITTED, VFN_STEP_END}));
}

TEST_F(ValueField, TheDirectDragStepsByTheDistance) {
  CValueField::s_speedDrag = false;
  Plain(-100000, 100000, 0);
  RECT up, bar, down;
  field->SpinParts(&up, &bar, &down);
  const int slot = std::max(1, (int)(bar.bottom - bar.top) / 2);
  const POINT start = Centre(bar);
  HeadlessMouseMove(start.x, start.y);
  HeadlessButton(BB_LEFT, true);
  Pump();
  HeadlessMouseMove(start.x, start.y - 4 * slot);
  Pump();
  EXPECT_EQ(Text(), "4");
  HeadlessMouseMove(start.x, start.y + slot);
  Pump();
  EXPECT_EQ(Text(), "-1");
  HeadlessButton(BB_LEFT, false);
  Pump();
  CValueField::s_speedDrag = true;
}

TEST_F(ValueField, TheArrowKeysStepAndRepeatLikeTheArrows) {
  Plain(-100, 100, 0);
  HeadlessClockStart(1000);
  field->m_edit->SetFocus();
  HeadlessKey(VK_UP, true);
  Pump();
  EXPECT_EQ(Text(), "1");
  HeadlessKey(VK_UP, true);  // the keyboard's own repeat adds nothing
  Pump();
  EXPECT_EQ(Text(), "1");
  Advance(500);
  Advance(100);
  EXPECT_EQ(Text(), "2");
  HeadlessKey(VK_UP, false);
  HeadlessKey(VK_DOWN, true);
  HeadlessKey(VK_DOWN, false);
  Pump();
  EXPECT_EQ(Text(), "1");
  HeadlessClockStop();
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_STEPPED, VFN_STEPPED, VFN_COMMITTED, VFN_STEP_END,
                                       VFN_STEPPED, VFN_COMMITTED, VFN_STEP_END}));
  // With VF_NO_ARROW_KEYS they do not step.
  field->m_style |= VF_NO_ARROW_KEYS;
  HeadlessKey(VK_UP, true);
  HeadlessKey(VK_UP, false);
  Pump();
  EXPECT_EQ(Text(), "1");
}

TEST_F(ValueField, ValidationHoldsTheValueToTheLimits) {
  Plain(0, 100, 50);
  const struct {
    double set;
    const char* shown;
  } cases[] = {{150, "100"}, {-5, "0"}, {42, "42"}};
  for (const auto& c : cases) {
    field->SetValue(c.set, UNIT_PLAIN_WHOLE);
    EXPECT_EQ(Text(), c.shown) << c.set;
    EXPECT_EQ(field->m_outOfRange, std::string(c.shown) != "42") << c.set;
  }
  // GetValue reads the typed text again and holds it silently; the text stays.
  field->m_style |= VF_RANGE_MESSAGE;
  field->m_edit->SetWindowText("250");
  bool boxShown = true;
  WhenABoxShows([&](HWND box) {
    boxShown = box != 0;
    if (box) HeadlessPress(VK_RETURN);
  });
  EXPECT_EQ(field->GetValue(UNIT_PLAIN_WHOLE), 100);
  Pump();
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(Text(), "250");
}

TEST_F(ValueField, TheRangeMessageNamesTheLimitsOnceAndNeverWhileStepping) {
  field->m_style |= VF_RANGE_MESSAGE;
  ASSERT_EQ(field->SetLimits(0, 2 * INCH, INCH, UnitGetList(1), UNIT_INCH, 0, 0, VF_INTERNAL), 1);
  std::string caption, text;
  int boxes = 0;
  WhenABoxShows([&](HWND box) {
    if (box == 0) return;
    ++boxes;
    ReadRangeBox(box, &caption, &text);
    HeadlessPress(VK_RETURN);
  });
  field->SetValue(3, UNIT_INCH);
  Pump();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(caption, "Value Out of Range - Width");
  EXPECT_EQ(text, "The value must lie between 0.0 and 2.0 inches. It has been set to 2.0 inches.");
  EXPECT_EQ(Text(), "2.0");
  // Stepping past the maximum clamps without a box.
  HeadlessClockStart(1000);
  RECT up, bar, down;
  field->SpinParts(&up, &bar, &down);
  const POINT onUp = Centre(up);
  bool boxShown = false;
  WhenABoxShows([&](HWND box) { boxShown = box != 0; });
  HeadlessMouseMove(onUp.x, onUp.y);
  HeadlessButton(BB_LEFT, true);
  Pump();
  Advance(600);
  HeadlessButton(BB_LEFT, false);
  Pump();
  HeadlessClockStop();
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(Text(), "2.0");
}

TEST_F(ValueField, UnitsAndParameters) {
  EXPECT_EQ(field->SetParam(VF_PARAM_FACTOR, 0), 1);
  EXPECT_EQ(field->GetParam(VF_PARAM_FACTOR), 1.0);
  // Without a unit list a value is a plain number, unless the whole-number unit is asked.
  struct LimitsCase {
    int asked, shown;
  };
  for (const LimitsCase& c : {LimitsCase{UNIT_INCH, UNIT_PLAIN}, LimitsCase{UNIT_MILLIMETRE, UNIT_PLAIN},
                              LimitsCase{UNIT_PLAIN_WHOLE, UNIT_PLAIN_WHOLE}}) {
    field->SetLimits(0, 10, 1, nullptr, c.asked, 0, 0, VF_INTERNAL);
    EXPECT_EQ(field->m_unit, c.shown) << c.asked;
  }
  // SetUnit takes 1..22 and SetLimits 1..23; others answer 0 and leave the unit.
  struct UnitCase {
    int unit;
    int bySetUnit, bySetLimits;
  };
  const UnitCase cases[] = {{0, 0, 0}, {1, 1, 1}, {22, 1, 1}, {23, 0, 1}, {24, 0, 0}, {-1, 0, 0}};
  for (const UnitCase& c : cases) {
    field->SetLimits(0, 10 * INCH, INCH, UnitGetList(1), UNIT_MILLIMETRE, 0, 0, VF_INTERNAL);
    EXPECT_EQ(field->SetUnit(c.unit), c.bySetUnit) << c.unit;
    EXPECT_EQ(field->m_unit, c.bySetUnit ? c.unit : UNIT_MILLIMETRE) << c.unit;
    field->SetUnit(UNIT_MILLIMETRE);
    EXPECT_EQ(field->SetLimits(0, 10 * INCH, INCH, UnitGetList(1), c.unit, 0, 0, VF_INTERNAL),
              c.bySetLimits)
        << c.unit;
    EXPECT_EQ(field->m_unit, c.bySetLimits ? c.unit : UNIT_MILLIMETRE) << c.unit;
  }
  // A zero step is one increment of the display unit, whichever it is.
  field->SetLimits(0, 10 * INCH, INCH, UnitGetList(1), UNIT_INCH, 0, 0, VF_INTERNAL);
  field->m_edit->SetFocus();
  EXPECT_DOUBLE_EQ(field->GetStep(VF_INTERNAL), 0.01 * INCH);
  HeadlessPress(VK_UP);
  Pump();
  EXPECT_EQ(Text(), "1.01");
  field->SetUnit(UNIT_MILLIMETRE);
  EXPECT_EQ(Text(), "25.65");
  HeadlessPress(VK_UP);
  Pump();
  EXPECT_EQ(Text(), "25.75");
  EXPECT_DOUBLE_EQ(field->GetStep(VF_INTERNAL), 0.1 * INCH / 25.4);
  // The unit label follows the display unit; the unit list selects it.
  char name[32];
  GetDlgItemTextA(dialog_, ID_UNIT_NAME, name, sizeof name);
  EXPECT_STREQ(name, "millimetres");
  EXPECT_EQ(SendDlgItemMessageA(dialog_, ID_UNITS, CB_GETCURSEL, 0, 0), 1) << "millimetres";
}

TEST_F(ValueField, NotificationsAndEnterReachTheDialog) {
  Plain(0, 1000, 12);
  field->m_edit->SetFocus();
  field->SetSelection(0, -1, FALSE);
  HeadlessType("34");
  HeadlessPress(VK_RETURN);
  Pump();
  // Typing, the take-over, then the default button (OK).
  ASSERT_GE(g_commands.size(), 4u);
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_EDITED, VFN_EDITED, VFN_COMMITTED}));
  EXPECT_EQ(g_commands.back().id, IDOK);
  EXPECT_EQ(field->m_value, 34);
  // Another default button is pressed instead.
  SendMessageA(dialog_, DM_SETDEFID, ID_APPLY, 0);
  g_commands.clear();
  HeadlessPress(VK_RETURN);
  Pump();
  ASSERT_FALSE(g_commands.empty());
  EXPECT_EQ(g_commands.back().id, ID_APPLY);
  // Tab goes on to the next control; leaving after a change takes the text over.
  field->SetSelection(0, -1, FALSE);
  HeadlessType("7");
  g_commands.clear();
  HeadlessPress(VK_TAB);
  Pump();
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_EDITED, VFN_COMMITTED}));
  EXPECT_EQ(field->m_value, 7);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, ID_UNITS));
  // Delete tells of an edit; Esc is the dialog's Cancel.
  field->SetFocus();
  field->SetSelection(0, 0, FALSE);
  g_commands.clear();
  HeadlessPress(VK_DELETE);
  HeadlessPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_EDITED}));
  ASSERT_FALSE(g_commands.empty());
  EXPECT_EQ(g_commands.back().id, IDCANCEL);
  // A cancel-mode message while the edit part has the focus.
  g_commands.clear();
  field->SendMessage(WM_CANCELMODE);
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_FOCUS_LEFT}));
}

TEST_F(ValueField, TheClassesAreCountedAndGiveTheirWindowsTheClientEdge) {
  // The fixture's registration and one more: one unregistration keeps the class.
  ASSERT_TRUE(VfRegisterClass());
  VfUnregisterClass();
  WNDCLASSA wc;
  EXPECT_TRUE(GetClassInfoA(module_.handle(), VALUE_FIELD_CLASS, &wc));
  EXPECT_EQ(wc.style, (UINT)(CS_VREDRAW | CS_HREDRAW | CS_PARENTDC));
  EXPECT_TRUE(GetWindowLongA(field->m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(field->m_ownsSelf, 1);
  ASSERT_TRUE(VfRegisterPlainClass());
  const HWND plain = CreateWindowExA(0, CLIENT_EDGE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                     dialog_, 0, module_.handle(), nullptr);
  ASSERT_NE(plain, 0u);
  EXPECT_TRUE(GetWindowLongA(plain, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr) << "no field of its own";
  DestroyWindow(plain);
  UnregisterClassA(CLIENT_EDGE_CLASS, module_.handle());
  UnregisterClassA(CLIENT_EDGE_CLASS, AfxGetInstanceHandle());
}

TEST_F(ValueField, TheUnitsMenuOffersTheDefaultUnitAndTheFieldTakesUnitChoices) {
  field->m_style |= VF_DEFAULT_UNIT_ITEM;
  field->SetLimits(0, 10 * INCH, INCH, UnitGetList(1), UNIT_INCH, 0, 0, VF_INTERNAL);
  auto units = [&](std::vector<UINT>* ids, UINT* checked) {
    HMENU bar = 0;
    const HMENU popup = field->LoadContextMenu(&bar);
    ASSERT_NE(popup, (HMENU)0);
    const HMENU list = GetSubMenu(popup, 2);
    ASSERT_NE(list, (HMENU)0);
    ids->clear();
    *checked = 0;
    for (int i = 0; i < GetMenuItemCount(list); ++i) {
      const UINT id = GetMenuItemID(list, i);
      ids->push_back(id);
      if (GetMenuState(list, (UINT)i, MF_BYPOSITION) & MF_CHECKED) *checked = id;
    }
    char text[32] = "";
    GetMenuStringA(list, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Default Unit");
    DestroyMenu(bar);
  };
  std::vector<UINT> ids;
  UINT checked = 0;
  units(&ids, &checked);
  EXPECT_EQ(ids, (std::vector<UINT>{50, 0, 1, 2, 5, 3, 14, 6}));
  EXPECT_EQ(checked, 50u) << "following the default";
  // Unit codes 11 and 16-22 are not taken; the others are.
  for (UINT id : {11u, 16u, 17u, 18u, 19u, 20u, 21u, 22u}) {
    field->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(field->m_unit, UNIT_INCH) << id;
  }
  EXPECT_TRUE(Codes().empty());
  field->SendMessage(WM_COMMAND, UNIT_MILLIMETRE, 0);
  EXPECT_EQ(field->m_unit, UNIT_MILLIMETRE);
  units(&ids, &checked);
  EXPECT_EQ(checked, (UINT)UNIT_MILLIMETRE);
  field->SendMessage(WM_COMMAND, VF_CMD_DEFAULT_UNIT, 0);
  EXPECT_EQ(field->m_unit, UNIT_INCH);
  units(&ids, &checked);
  EXPECT_EQ(checked, 50u);
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_UNIT_CHANGED, VFN_UNIT_CHANGED}));
  // No units menu for a plain number, nor with VF_NO_UNIT_MENU.
  const struct {
    uint32_t style;
    int unit;
  } without[] = {{0, UNIT_PLAIN}, {VF_NO_UNIT_MENU, UNIT_INCH}};
  for (const auto& c : without) {
    field->m_style |= c.style;
    field->SetUnit(c.unit);
    HMENU bar = 0;
    const HMENU popup = field->LoadContextMenu(&bar);
    ASSERT_NE(popup, (HMENU)0);
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
      EXPECT_EQ(GetSubMenu(popup, i), (HMENU)0) << c.style;
    DestroyMenu(bar);
  }
}

TEST_F(ValueField, ThePopupEditorOpensBelowAtTwiceTheWidthAndCommitsOnEnter) {
  Plain(0, 1000, 12);
  field->SendMessage(WM_COMMAND, VF_CMD_POPUP_EDIT, 0);
  Pump();
  ASSERT_NE(field->m_popup, nullptr);
  RECT edit, frame;
  field->m_edit->GetWindowRect(&edit);
  GetWindowRect(field->m_popup->Frame(), &frame);
  const int h = edit.bottom - edit.top;
  EXPECT_EQ(frame.left, edit.left);
  EXPECT_EQ(frame.right - frame.left, 2 * (edit.right - edit.left));
  EXPECT_EQ(frame.top, edit.top + h + 1);
  HeadlessType("34");
  HeadlessPress(VK_RETURN);
  Pump();
  EXPECT_EQ(field->m_popup, nullptr) << "closed";
  EXPECT_EQ(Text(), "34");
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_COMMITTED}));
  EXPECT_EQ(GetFocus(), field->m_edit->m_hWnd);

  // In the dialog's bottom right corner it ends at the field's right edge and lies above.
  CValueField* corner = Field(ID_CORNER);
  ASSERT_NE(corner, nullptr);
  corner->SendMessage(WM_COMMAND, VF_CMD_POPUP_EDIT, 0);
  Pump();
  ASSERT_NE(corner->m_popup, nullptr);
  RECT whole;
  corner->m_edit->GetWindowRect(&edit);
  corner->GetWindowRect(&whole);
  GetWindowRect(corner->m_popup->Frame(), &frame);
  EXPECT_EQ(frame.right, whole.right);
  EXPECT_LT(frame.left, edit.left);
  EXPECT_EQ(frame.bottom, edit.top - 1);
  // Esc closes it unchanged.
  const std::string before = Text(ID_CORNER);
  HeadlessType("9");
  HeadlessPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(corner->m_popup, nullptr);
  EXPECT_EQ(Text(ID_CORNER), before);
}

// Enter and Esc are the pop-up's; Ctrl+Z stays the accelerator of the window's owner.
TEST_F(ValueField, ThePopupEditorTakesTheKeysButTheCtrlAndAltOnesThatAreNotItsOwn) {
  Plain(0, 1000, 12);
  field->SendMessage(WM_COMMAND, VF_CMD_POPUP_EDIT, 0);
  Pump();
  ASSERT_NE(field->m_popup, nullptr);
  ExpectTakesItsKeys(field->m_popup->m_hWnd);
  HeadlessPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(field->m_popup, nullptr);
}

TEST_F(ValueField, TheRangeDialogHoldsATypedValueToTheLimitsAndCommitsOnOk) {
  Plain(0, 100, 12);
  // The field itself takes any value: the dialog holds it.
  field->m_style |= VF_NO_CLAMP;
  std::string caption, shown[3];
  WhenABoxShows([&](HWND box) {
    if (box == 0) return;
    char text[64];
    GetWindowTextA(box, text, sizeof text);
    caption = text;
    const int ids[3] = {CValueRangeDlg::ID_MIN, CValueRangeDlg::ID_MAX, CValueRangeDlg::ID_STEP};
    for (int i = 0; i < 3; ++i) {
      GetDlgItemTextA(box, ids[i], text, sizeof text);
      shown[i] = text;
    }
    SendDlgItemMessageA(box, CValueRangeDlg::ID_VALUE, EM_SETSEL, 0, -1);
    HeadlessType("500");
    HeadlessPress(VK_RETURN);
  });
  field->SendMessage(WM_COMMAND, VF_CMD_RANGE, 0);
  Pump();
  EXPECT_EQ(caption, "Width - Range");
  EXPECT_EQ(shown[0], "0");
  EXPECT_EQ(shown[1], "100");
  EXPECT_EQ(shown[2], "1");
  EXPECT_EQ(Text(), "100");
  EXPECT_EQ(Codes(), (std::vector<int>{VFN_COMMITTED}));
}

TEST_F(ValueField, TheDialogFunctionsDoNothingForOtherItems) {
  EXPECT_EQ(VfSetValue(dialog_, ID_APPLY, 3, VF_INTERNAL), 0);
  EXPECT_EQ(VfGetValue(dialog_, ID_APPLY, VF_INTERNAL), 0.0);
  EXPECT_EQ(VfSetLimits(dialog_, 999, 0, 1, 0, nullptr, 22, 0, 0, -1), 0);
  EXPECT_EQ(VfGetUnit(dialog_, ID_UNITS), 0);
  EXPECT_EQ(VfAttach(dialog_, ID_LABEL, 0, 0, 0, 0, nullptr), 0);
  // Through them a field is set up and read.
  field->m_style |= VF_RES_PARAM;
  EXPECT_EQ(VfSetLimits(dialog_, ID_FIELD, 1, 30000, 360, UnitGetList(1), UNIT_PIXEL, 2834646, 1,
                        UNIT_PIXEL),
            1);
  EXPECT_EQ(VfSetUnitRes(dialog_, ID_FIELD, UNIT_INCH, 2834646), 1);
  EXPECT_EQ(Text(), "5.0");
  EXPECT_EQ(VfGetUnit(dialog_, ID_FIELD), UNIT_INCH);
  EXPECT_NEAR(VfGetValue(dialog_, ID_FIELD, UNIT_PIXEL), 360, 1e-3);
}

// A page of a sheet with one value field.
constexpr char PAGE_SCRIPT[] = R"(
dialog 30995 {
  rect 0 0 160 40
  style WS_CHILD
  caption "Page"
  font 8 "DejaVu Sans"
  control 100 "LimnerValueField" "" rect 10 10 60 12 style WS_CHILD | WS_VISIBLE | WS_TABSTOP
}
)";

class NotedPage : public CPropertyPage {
 public:
  NotedPage() : CPropertyPage(30995) {}
  BOOL OnApply() override {
    ++applied;
    return CPropertyPage::OnApply();
  }
  void OnReset() override {
    ++reset;
    CPropertyPage::OnReset();
  }
  int applied = 0, reset = 0;
};

class ValueFieldOnAPage : public FieldTest {
 protected:
  ValueFieldOnAPage() : FieldTest(PAGE_SCRIPT) {}
  // The sheet up with the page, the field's text selected for typing.
  CValueField* Open(CPropertySheet* sheet, NotedPage* page) {
    sheet->AddPage(page);
    if (!sheet->Create()) return nullptr;
    PumpSheet(sheet->m_hWnd);
    if (!VfAttach(page->m_hWnd, ID_FIELD, 0, 0, 0, 0, nullptr)) return nullptr;
    CValueField* field = VfFromItem(page->m_hWnd, ID_FIELD);
    field->SetLimits(0, 1000, 12, nullptr, UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE);
    field->m_edit->SetFocus();
    field->SetSelection(0, -1, FALSE);
    return field;
  }
  void PumpSheet(HWND sheet) {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      if (IsWindow(sheet) && IsDialogMessageA(sheet, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
};

// Enter and Esc in a field on a page are the sheet's OK and Cancel, as in any field of a dialog.
TEST_F(ValueFieldOnAPage, EnterAndEscPressTheSheetsButtons) {
  for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
    CPropertySheet sheet("Sheet");
    NotedPage page;  // the field on it is gone with the sheet
    CValueField* field = Open(&sheet, &page);
    ASSERT_NE(field, nullptr);
    const HWND window = sheet.m_hWnd;
    EXPECT_EQ(GetFocus(), field->m_edit->m_hWnd);
    HeadlessType("34");
    HeadlessPress(key);
    PumpSheet(window);
    EXPECT_FALSE(IsWindow(window)) << key;
    EXPECT_EQ(page.applied, key == VK_RETURN ? 1 : 0) << key;
    EXPECT_EQ(page.reset, key == VK_ESCAPE ? 1 : 0) << key;
    if (IsWindow(window)) sheet.DestroyWindow();
  }
}

// What a page of a plain dialog procedure heard from its sheet.
int g_plainApplied = 0, g_plainReset = 0;

INT_PTR CALLBACK PlainPageProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_NOTIFY) return FALSE;
  const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  g_plainApplied += code == PSN_APPLY;
  g_plainReset += code == PSN_RESET;
  return FALSE;
}

// A page the sheet makes with a plain dialog procedure is a page all the same.
TEST_F(ValueFieldOnAPage, OnAPlainPageEnterAndEscPressTheSheetsButtons) {
  for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
    g_plainApplied = g_plainReset = 0;
    PROPSHEETPAGEA desc = {sizeof desc, PSP_DEFAULT, AfxGetResourceHandle(),
                           MAKEINTRESOURCEA(30995), PlainPageProc, nullptr, 0};
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    header.hInstance = AfxGetResourceHandle();
    header.pszCaption = "Sheet";
    header.nPages = 1;
    header.ppsp = &desc;
    const HWND sheet = (HWND)PropertySheetA(&header);
    ASSERT_NE(sheet, (HWND)0);
    PumpSheet(sheet);
    const HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    EXPECT_EQ(PropSheetOfPage(page), sheet);
    ASSERT_TRUE(VfAttach(page, ID_FIELD, 0, 0, 0, 0, nullptr));
    CValueField* field = VfFromItem(page, ID_FIELD);
    EXPECT_EQ(PropSheetOfPage(field->m_hWnd), (HWND)0) << "a control of the page is no page";
    field->m_edit->SetFocus();
    field->SetSelection(0, -1, FALSE);
    HeadlessType("34");
    HeadlessPress(key);
    PumpSheet(sheet);
    EXPECT_FALSE(IsWindow(sheet)) << key;
    EXPECT_EQ(g_plainApplied, key == VK_RETURN ? 1 : 0) << key;
    EXPECT_EQ(g_plainReset, key == VK_ESCAPE ? 1 : 0) << key;
    if (IsWindow(sheet)) DestroyWindow(sheet);
  }
}

}  // namespace
