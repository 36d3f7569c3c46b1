// The ratio dialog: how a ratio opens as two lengths, the fields' limits, the presets and what
// OK gives back.
#include "ui/controls/ratio_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "tests/ui/controls/field_fixture.h"

namespace {

using ID = CPanelDlg21709;

class RatioDialog : public FieldTest {
 protected:
  // What the dialog shows once it is up: the two lengths and the preset chosen.
  struct Shown {
    // No case expects -1, so a box that never showed cannot pass for one that was read.
    double first = -1, second = -1;
    LRESULT preset = -1;
  };
  static Shown Read(HWND box) {
    return {VfGetValue(box, ID::ID_FIRST, UNIT_PLAIN), VfGetValue(box, ID::ID_SECOND, UNIT_PLAIN),
            SendDlgItemMessageA(box, ID::ID_PRESETS, CB_GETCURSEL, 0, 0)};
  }
  static void Command(HWND box, int id, int code) {
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(box, id));
  }
  // The combo box sends nothing when its selection is set by message, so the command follows by
  // hand. The unit list ends at a negative entry; a unit not in it leaves the selection alone,
  // though the command is still sent.
  static void ChooseUnit(HWND box, int unit) {
    const int* list = UnitGetList(1);
    for (int i = 0; list[i] >= 0; i++) {
      if (list[i] == unit) SendDlgItemMessageA(box, ID::ID_UNIT, CB_SETCURSEL, i, 0);
    }
    Command(box, ID::ID_UNIT, CBN_SELENDOK);
  }
};

TEST_F(RatioDialog, ARatioOpensAsTwoLengths) {
  struct Case {
    double ratio;
    double first, second;
    LRESULT preset;
  };
  // The ratio is the second length over the first, and the smaller of the two is shown as 1: 0.001
  // becomes 1000 to 1. RATIO_PRESETS is the index just past the last preset, the entry for any
  // other pair.
  const Case cases[] = {
      {0.5, 2, 1, 21},        // 2 : 1
      {4, 1, 4, RATIO_PRESETS},  // 1 : 4 is no preset
      {0, 1, 1, 0},           // no ratio: 1 : 1
      {0.001, 1000, 1, RATIO_PRESETS},
  };
  for (const Case& c : cases) {
    ID dialog(nullptr);
    dialog.SetUnit1(UNIT_MILLIMETRE);
    dialog.SetUnit2(UNIT_MILLIMETRE);
    dialog.SetRatio(c.ratio);
    Shown shown;
    // The callback is set up before DoModal, which returns only once the box has closed. The
    // callback has to close the box, or the test would hang there.
    WhenABoxShows([&](HWND box) {
      shown = Read(box);
      SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_DOUBLE_EQ(shown.first, c.first) << c.ratio;
    EXPECT_DOUBLE_EQ(shown.second, c.second) << c.ratio;
    EXPECT_EQ(shown.preset, c.preset) << c.ratio;
    EXPECT_EQ(dialog.GetRatio(), c.ratio) << "Cancel changes nothing";
  }
}

TEST_F(RatioDialog, FieldsPresetsAndTheRatioGivenBack) {
  ID dialog(nullptr);
  dialog.SetUnit1(UNIT_CENTIMETRE);
  dialog.SetUnit2(UNIT_MILLIMETRE);
  dialog.SetRatio(2);
  CValueField* first = nullptr;
  double min = 0, max = 0, step = 0;
  int rounding = 0;
  std::string other;
  Shown typed, otherUnits, chosen;
  int unitAfterPreset = 0;
  // This runs inside DoModal, while the controls exist. What it reads goes into the locals outside
  // and is checked after the box has closed.
  WhenABoxShows([&](HWND box) {
    first = VfFromItem(box, ID::ID_FIRST);
    min = first->GetMin(UNIT_PLAIN);
    max = first->GetMax(UNIT_PLAIN);
    step = first->GetStep(UNIT_PLAIN);
    rounding = first->m_rounding;
    char text[64] = "";
    SendDlgItemMessageA(box, ID::ID_PRESETS, CB_GETLBTEXT, RATIO_PRESETS, (LPARAM)text);
    other = text;

    // A pair typed as a preset has it chosen, once both lengths share a unit.
    VfSetValue(box, ID::ID_FIRST, 1, UNIT_PLAIN);
    VfSetValue(box, ID::ID_SECOND, 50, UNIT_PLAIN);
    Command(box, ID::ID_SECOND, VFN_COMMITTED);
    // The first length is still in centimetres here: 1 cm against 50 mm is 1 to 5, so the preset
    // for 1 to 50 must not be chosen on the bare numbers.
    otherUnits = Read(box);
    ChooseUnit(box, UNIT_MILLIMETRE);
    typed = Read(box);

    // A preset gives both lengths and the second length's unit to the first.
    ChooseUnit(box, UNIT_CENTIMETRE);
    SendDlgItemMessageA(box, ID::ID_PRESETS, CB_SETCURSEL, 5, 0);
    Command(box, ID::ID_PRESETS, CBN_SELCHANGE);
    chosen = Read(box);
    unitAfterPreset = UnitGetSelected(box, ID::ID_UNIT, UnitGetList(1), UNIT_LIST_COMBO | UNIT_NAME_LONG);

    // 2 cm to 10 mm: a half.
    ChooseUnit(box, UNIT_CENTIMETRE);
    VfSetValue(box, ID::ID_FIRST, 2, UNIT_PLAIN);
    VfSetValue(box, ID::ID_SECOND, 10, UNIT_PLAIN);
    SendMessageA(box, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_DOUBLE_EQ(min, 0.00001);
  EXPECT_DOUBLE_EQ(max, 1000000);
  EXPECT_DOUBLE_EQ(step, 0.1);
  EXPECT_EQ(rounding, 5);
  EXPECT_EQ(other, "Other");
  EXPECT_EQ(otherUnits.preset, RATIO_PRESETS) << "centimetres against millimetres";
  EXPECT_EQ(typed.preset, 6) << "1 : 50";
  EXPECT_DOUBLE_EQ(chosen.first, 1);
  EXPECT_DOUBLE_EQ(chosen.second, 25);
  EXPECT_EQ(unitAfterPreset, UNIT_MILLIMETRE);
  // Units count in the result: 10 mm over 20 mm is 0.5, while the bare numbers would give 5.
  EXPECT_DOUBLE_EQ(dialog.GetRatio(), 0.5);
  EXPECT_EQ(dialog.GetUnit1(), UNIT_CENTIMETRE);
  // The lengths are kept as typed, each in its own unit, not converted to a common one.
  EXPECT_DOUBLE_EQ(dialog.m_length1, 2);
  EXPECT_DOUBLE_EQ(dialog.m_length2, 10);
}

}  // namespace
