// The document-frame pane's options sheet: its ten accessors reach the ruler page's settings
// with or without the page's window, the page shows what was set before the sheet was up and
// hands the controls back on OK, and answers a unit picked, the same-unit box and the scale
// button at once; the flags choose the pages; the grid page shows the spacings and switches
// the sheet holds, in either mode, and hands them back on OK; the resolution dialog; and the
// sheet's looks.
#include "ui/options/pane_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "foundation/res_module.h"
#include "foundation/units.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/user/paint.h"
#include "tests/caught_boxes.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/resolution_dlg.h"

namespace {

using Page = CSettingsPage21707;
using Grid = CSettingsPage21708;

// A sheet that counts how often its page asks it for the ratio.
class CountingSheet : public CPaneSheet {
 public:
  using CPaneSheet::CPaneSheet;
  double GetRatio() override {
    ++ratioCalls;
    return CPaneSheet::GetRatio();
  }
  int ratioCalls = 0;
};

// A sheet that presses one of its buttons as soon as its modal loop runs.
class AnsweringSheet : public CPaneSheet {
 public:
  explicit AnsweringSheet(int button) : CPaneSheet("Rulers", 0, nullptr, -1), button_(button) {}
  BOOL OnInitDialog() override {
    PostMessage(WM_COMMAND, (WPARAM)button_, 0);
    return CPaneSheet::OnInitDialog();
  }

 private:
  int button_;
};

// A resolution dialog that runs `steps` once it is up, then presses OK.
class AnsweringResolutions : public CResolutionDlg {
 public:
  explicit AnsweringResolutions(std::function<void(HWND)> steps)
      : CResolutionDlg(nullptr), steps_(std::move(steps)) {}
  BOOL OnInitDialog() override {
    const BOOL result = CResolutionDlg::OnInitDialog();
    steps_(m_hWnd);
    PostMessage(WM_COMMAND, IDOK, 0);
    return result;
  }

 private:
  std::function<void(HWND)> steps_;
};

class PaneSheet : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    previous_ = g_resModule;
    g_resModule = module_.handle();
    AfxSetResourceHandle(module_.handle());
    app_ = std::make_unique<CWinApp>("Limner Test");
    ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
    ASSERT_TRUE(VfRegisterClass());
  }
  void TearDown() override {
    sheet_.reset();
    VfUnregisterClass();
    app_.reset();
    CWnd::DeleteTempMap();
    AfxSetResourceHandle(0);
    g_resModule = previous_;
    ControlHost::TearDown();
  }
  // A modeless sheet of `flags` whose ruler page holds what `set` gives it.
  CountingSheet& Sheet(uint32_t flags) {
    sheet_ = std::make_unique<CountingSheet>("Rulers and Grid", flags, nullptr, -1);
    return *sheet_;
  }
  HWND RulerPage() const { return sheet_->m_rulerPage.m_hWnd; }
  // The sheet's grid page shown.
  HWND GridPage() const {
    sheet_->SetActivePage(sheet_->GetPageIndex(&sheet_->m_gridPage));
    return sheet_->m_gridPage.m_hWnd;
  }
  // A unit picked from a field's unit list as a user picks it.
  static void PickUnit(HWND page, int listId, int index) {
    SendDlgItemMessageA(page, listId, CB_SETCURSEL, (WPARAM)index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE),
                 (LPARAM)GetDlgItem(page, listId));
  }
  static void Click(HWND page, int id) {
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
  }
  static std::string Text(HWND page, int id) {
    char text[128] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
  }
  static std::string FieldText(HWND page, int id) {
    CString text;
    VfFromItem(page, id)->GetText(text);
    return text.GetString();
  }
  std::string Chosen() const {
    char text[64] = "";
    const HWND page = RulerPage();
    const LRESULT i = SendDlgItemMessageA(page, Page::ID_SUBDIVISIONS, CB_GETCURSEL, 0, 0);
    SendDlgItemMessageA(page, Page::ID_SUBDIVISIONS, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
    return text;
  }

  HMODULE previous_ = 0;
  ScriptModule module_{"include \"limner.lrc\"\n", std::string(LIMNER_TEST_DATA) + "/../../res"};
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<CountingSheet> sheet_;
};

TEST_F(PaneSheet, AccessorsReachThePageWithOrWithoutItsWindow) {
  for (uint32_t flags : {0u, PANE_NO_RULER_PAGE}) {
    CPaneSheet sheet("Rulers", flags, nullptr, -1);
    EXPECT_EQ(sheet.GetPageIndex(&sheet.m_rulerPage), flags ? -1 : 0);
    int32_t unit = 0;
    sheet.GetRatioUnit(&unit);
    EXPECT_EQ(unit, UNIT_INCH);
    EXPECT_EQ(sheet.GetRatio(), 1.0);
    EXPECT_EQ(sheet.GetCheck1009(), 2);
    EXPECT_EQ(sheet.GetCheck1008(), 1);
    EXPECT_EQ(sheet.GetChoice2082(), 0);

    sheet.SetRatioUnit(UNIT_CENTIMETRE);
    sheet.SetRatio(1.0 / 3.0);
    sheet.SetCheck1009(0);
    sheet.SetCheck1008(2);
    sheet.SetChoice2082(6);
    sheet.GetRatioUnit(&unit);
    EXPECT_EQ(unit, UNIT_CENTIMETRE);
    EXPECT_EQ(sheet.GetRatio(), 1.0 / 3.0) << "the full double, not rounded";
    EXPECT_EQ(sheet.GetCheck1009(), 0);
    EXPECT_EQ(sheet.GetCheck1008(), 2);
    EXPECT_EQ(sheet.GetChoice2082(), 6);
    EXPECT_EQ(sheet.m_rulerPage.m_scale, 1.0 / 3.0) << "the page's own field";
    EXPECT_EQ(sheet.m_rulerPage.m_scaleUnit, UNIT_CENTIMETRE);
    EXPECT_EQ(sheet.m_rulerPage.m_subdivisions, 6);
  }
}

#if defined(__x86_64__)
// A virtual member's pointer holds 1 + its byte offset in the table (the x86-64 C++ ABI).
template <class F>
ptrdiff_t Slot(F f) {
  ptrdiff_t raw = 0;
  std::memcpy(&raw, &f, sizeof raw);
  return raw - 1;
}

template <class C>
std::vector<ptrdiff_t> Slots() {
  return {Slot(&C::GetRatioUnit), Slot(&C::SetRatioUnit),  Slot(&C::GetRatio),
          Slot(&C::SetRatio),     Slot(&C::SetCheck1009),  Slot(&C::GetCheck1009),
          Slot(&C::SetCheck1008), Slot(&C::GetCheck1008),  Slot(&C::SetChoice2082),
          Slot(&C::GetChoice2082)};
}

TEST_F(PaneSheet, TheTenOperationsAreVirtualInOrder) {
  for (const auto& slots : {Slots<CPaneSheet>(), Slots<Page>()}) {
    for (size_t i = 1; i < slots.size(); ++i)
      EXPECT_EQ(slots[i] - slots[i - 1], (ptrdiff_t)sizeof(void*)) << "operation " << i + 1;
  }
}
#endif

TEST_F(PaneSheet, ThePageShowsWhatWasSetBeforeTheSheetWasUp) {
  CountingSheet& sheet = Sheet(0);
  sheet.SetRatio(1.0 / 3.0);
  sheet.SetCheck1009(0);
  sheet.SetCheck1008(0);
  sheet.SetChoice2082(10);
  ASSERT_TRUE(sheet.Create());
  const HWND page = RulerPage();
  ASSERT_NE(page, 0u);
  EXPECT_EQ(sheet.ratioCalls, 1) << "the page takes the ratio from its sheet";
  EXPECT_EQ(VfFromItem(page, Page::ID_X)->GetParam(VF_PARAM_RESOLUTION), 1.0 / 3.0);
  EXPECT_EQ(VfFromItem(page, Page::ID_Y)->GetParam(VF_PARAM_RESOLUTION), 1.0 / 3.0);
  EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_FRACTIONS), 0u);
  EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_SCALE_IN_USE), 0u);
  EXPECT_EQ(Chosen(), "10 per unit");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, Page::ID_Y_UNITS))) << "a scale in force";
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, Page::ID_SCALE_BUTTON)));
  EXPECT_EQ(GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW), 0u) << "no Apply button";

  // With the sheet's option the fields go by the two resolutions it holds, not by the ratio.
  CountingSheet& other = Sheet(PANE_USE_RESOLUTIONS | PANE_HIDE_SUBDIVISIONS);
  other.SetResolutions(150, 300);
  ASSERT_TRUE(other.Create());
  EXPECT_EQ(other.ratioCalls, 0);
  EXPECT_EQ(VfFromItem(RulerPage(), Page::ID_X)->GetParam(VF_PARAM_RESOLUTION), 150);
  EXPECT_EQ(VfFromItem(RulerPage(), Page::ID_Y)->GetParam(VF_PARAM_RESOLUTION), 300);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(RulerPage(), Page::ID_SCALE_BUTTON)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(RulerPage(), Page::ID_SUBDIVISIONS)));
}

TEST_F(PaneSheet, OkHandsTheControlsBackToThePage) {
  CountingSheet& sheet = Sheet(0);
  ASSERT_TRUE(sheet.Create());
  const HWND page = RulerPage();
  EXPECT_EQ(Chosen(), "8 per unit") << "no choice: the inch's default";
  EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_FRACTIONS), 2u) << "the third state";
  CheckDlgButton(page, Page::ID_FRACTIONS, 1);
  CheckDlgButton(page, Page::ID_SCALE_IN_USE, 0);
  SendDlgItemMessageA(page, Page::ID_SUBDIVISIONS, CB_SETCURSEL, 0, 0);  // 6
  SendMessageA(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(sheet.m_hWnd, 0u) << "the sheet went";
  EXPECT_EQ(sheet.GetCheck1009(), 1);
  EXPECT_EQ(sheet.GetCheck1008(), 0);
  EXPECT_EQ(sheet.GetChoice2082(), 6);
  EXPECT_EQ(sheet.m_rulerPage.m_unchanged, 0);

  // The unit's own default is kept as no choice.
  CountingSheet& again = Sheet(0);
  again.SetChoice2082(6);
  ASSERT_TRUE(again.Create());
  SendDlgItemMessageA(RulerPage(), Page::ID_SUBDIVISIONS, CB_SETCURSEL, 1, 0);  // 8
  SendMessageA(again.m_hWnd, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(again.GetChoice2082(), 0);

  // The inch's default shown and left alone stays no choice when the unit became another.
  CountingSheet& other = Sheet(0);
  ASSERT_TRUE(other.Create());
  VfSetUnitRes(RulerPage(), Page::ID_X, UNIT_CENTIMETRE, 1.0);
  SendMessageA(other.m_hWnd, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(other.m_rulerPage.m_unitX, UNIT_CENTIMETRE);
  EXPECT_EQ(other.GetChoice2082(), 0);
}

TEST_F(PaneSheet, ModalRunsEndWithTheButtonPressed) {
  struct Case {
    int button;
    INT_PTR result;
    int32_t unchanged;  // the page saved its values
  };
  for (const Case& c : {Case{IDOK, IDOK, 0}, Case{IDCANCEL, IDCANCEL, 1}}) {
    AnsweringSheet sheet(c.button);
    EXPECT_EQ(sheet.DoModal(), c.result) << c.button;
    EXPECT_EQ(sheet.m_rulerPage.m_unchanged, c.unchanged) << c.button;
    EXPECT_EQ(sheet.m_hWnd, 0u);
  }
}

TEST_F(PaneSheet, TheFlagsChooseThePages) {
  struct Case {
    uint32_t flags;
    int ruler, grid;  // page indexes, -1 for none
  };
  for (const Case& c : {Case{0, 0, 1}, Case{PANE_NO_RULER_PAGE, -1, 0},
                        Case{PANE_NO_GRID_PAGE, 0, -1}, Case{PANE_NO_RULER_PAGE | PANE_NO_GRID_PAGE, -1, -1}}) {
    CPaneSheet sheet("Rulers", c.flags, nullptr, -1);
    EXPECT_EQ(sheet.GetPageIndex(&sheet.m_rulerPage), c.ruler) << c.flags;
    EXPECT_EQ(sheet.GetPageIndex(&sheet.m_gridPage), c.grid) << c.flags;
  }
  // Set later, a flag takes a page out when it is in its place.
  for (const Case& c : {Case{PANE_NO_RULER_PAGE, -1, 0}, Case{PANE_NO_GRID_PAGE, 0, -1}}) {
    CPaneSheet sheet("Rulers", 0, nullptr, -1);
    sheet.SetFlags(c.flags | PANE_EXTRA_GRID_BOXES);
    uint32_t flags = 0;
    sheet.GetFlags(&flags);
    EXPECT_EQ(flags, c.flags | PANE_EXTRA_GRID_BOXES);
    EXPECT_EQ(sheet.GetPageIndex(&sheet.m_rulerPage), c.ruler) << c.flags;
    EXPECT_EQ(sheet.GetPageIndex(&sheet.m_gridPage), c.grid) << c.flags;
  }
}

TEST_F(PaneSheet, OptionsOneToSixAreHeldAndOptionThreeRulesTheScaleButton) {
  CPaneSheet sheet("Rulers", 0, nullptr, -1);
  for (int n = 1; n <= 6; ++n) sheet.SetOption(n, n * 10);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(sheet.GetOption(n), n * 10) << n;
  for (int n : {0, 7, -1}) {
    sheet.SetOption(n, 99);
    EXPECT_EQ(sheet.GetOption(n), 0) << n;
  }
  EXPECT_TRUE(sheet.m_showScaleButton);
  sheet.SetOption(3, 0);
  EXPECT_FALSE(sheet.m_showScaleButton);
  EXPECT_EQ(sheet.m_flags, PANE_USE_RESOLUTIONS) << "pixels go by the resolutions";
  sheet.SetOption(3, 1);
  EXPECT_TRUE(sheet.m_showScaleButton);
  sheet.SetSpacing(2.5, 1.0 / 3.0);
  double x = 0, y = 0;
  sheet.GetSpacing(&x, &y);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(y, 1.0 / 3.0);
}

TEST_F(PaneSheet, TheGridPageShowsTheSpacingsAndSwitchesAndHandsThemBack) {
  CountingSheet& sheet = Sheet(0);
  sheet.SetUnits(UNIT_CENTIMETRE, UNIT_PIXEL);
  sheet.SetResolutions(3779528, 3779528);
  sheet.SetSpacing(2.5, 16);
  sheet.SetOption(1, 1);
  sheet.SetOption(2, 0);
  ASSERT_TRUE(sheet.Create());
  const HWND page = GridPage();
  ASSERT_NE(page, 0u);
  EXPECT_EQ(FieldText(page, Grid::ID_SPACING_X), "2.5");
  EXPECT_EQ(FieldText(page, Grid::ID_SPACING_Y), "16") << "pixels are whole";
  VfSetValue(page, Grid::ID_SPACING_Y, 16.4, UNIT_PLAIN);
  EXPECT_EQ(FieldText(page, Grid::ID_SPACING_Y), "16");
  EXPECT_EQ(Text(page, Grid::ID_UNIT_X), UnitGetName(UNIT_CENTIMETRE, UNIT_NAME_SHORT));
  EXPECT_EQ(Text(page, Grid::ID_UNIT_Y), UnitGetName(UNIT_PIXEL, UNIT_NAME_SHORT));
  EXPECT_EQ(Text(page, Grid::ID_MODE_LABEL), "Distance between lines");
  EXPECT_EQ(IsDlgButtonChecked(page, 1054), 1u);
  EXPECT_EQ(IsDlgButtonChecked(page, 1057), 0u);
  for (int id : {1004, 1005, 1003, Grid::ID_FREQUENCY_X, Grid::ID_FREQUENCY_Y})
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, id))) << id;

  // Frequencies are the spacings' inverses, and switching back gives the spacings again.
  Click(page, Grid::ID_FREQUENCY_MODE);
  EXPECT_EQ(Text(page, Grid::ID_MODE_LABEL), "Lines per unit");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, Grid::ID_FREQUENCY_X)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, Grid::ID_SPACING_X)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, Grid::ID_UNIT_Y))) << "stays";
  EXPECT_EQ(FieldText(page, Grid::ID_FREQUENCY_X), "0.4");
  EXPECT_EQ(FieldText(page, Grid::ID_FREQUENCY_Y), "0.0625") << "a pixel axis keeps its fraction";
  Click(page, Grid::ID_SPACING_MODE);
  EXPECT_EQ(FieldText(page, Grid::ID_SPACING_X), "2.5");
  EXPECT_EQ(FieldText(page, Grid::ID_SPACING_Y), "16");

  // OK in frequency mode hands back the inverses; the boxes go to their options.
  Click(page, Grid::ID_FREQUENCY_MODE);
  VfSetValue(page, Grid::ID_FREQUENCY_X, 4, UNIT_PLAIN);
  CheckDlgButton(page, 1054, 0);
  CheckDlgButton(page, 1057, 1);
  SendMessageA(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
  double x = 0, y = 0;
  sheet.GetSpacing(&x, &y);
  EXPECT_DOUBLE_EQ(x, 0.25);
  EXPECT_DOUBLE_EQ(y, 16);
  EXPECT_EQ(sheet.GetOption(1), 0);
  EXPECT_EQ(sheet.GetOption(2), 1);

  // With the flag the three further boxes show, and option 4 goes to its box.
  CountingSheet& more = Sheet(PANE_EXTRA_GRID_BOXES);
  more.SetOption(4, 1);
  ASSERT_TRUE(more.Create());
  const HWND extra = GridPage();
  for (int id : {1004, 1005, 1003}) EXPECT_TRUE(IsWindowVisible(GetDlgItem(extra, id))) << id;
  RECT snap, last;
  GetWindowRect(GetDlgItem(extra, 1057), &snap);
  GetWindowRect(GetDlgItem(extra, 1003), &last);
  EXPECT_GT(snap.top, last.top) << "the snap box makes room";
  EXPECT_EQ(IsDlgButtonChecked(extra, 1004), 1u);
}

TEST_F(PaneSheet, AUnitPickedForTheHorizontalFieldSetsTheSubdivisionsAndTheVerticalUnit) {
  struct Case {
    int index, unit;  // in the sheet's unit list
    const char* subdivisions;
    UINT fractions;
    const char* button;
  };
  const Case cases[] = {{1, UNIT_MILLIMETRE, "10 per unit", 0, "Drawing &Scale..."},
                        {3, UNIT_PICA, "6 per unit", 1, "Drawing &Scale..."},
                        {0, UNIT_INCH, "8 per unit", 1, "Drawing &Scale..."},
                        {5, UNIT_PIXEL, "10 per unit", 0, "&Resolution..."}};
  for (const Case& c : cases) {
    CountingSheet& sheet = Sheet(0);
    sheet.SetUnits(UNIT_CENTIMETRE, UNIT_CENTIMETRE);
    ASSERT_TRUE(sheet.Create());
    const HWND page = RulerPage();
    PickUnit(page, Page::ID_X_UNITS, c.index);
    EXPECT_EQ(VfGetUnit(page, Page::ID_X), c.unit);
    EXPECT_EQ(VfGetUnit(page, Page::ID_Y), c.unit) << "the same-unit box is on";
    EXPECT_EQ(Chosen(), c.subdivisions) << c.unit;
    EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_FRACTIONS), c.fractions) << c.unit;
    EXPECT_EQ(Text(page, Page::ID_SCALE_BUTTON), c.button) << c.unit;
    int32_t scaleUnit = 0;
    sheet.GetRatioUnit(&scaleUnit);
    EXPECT_EQ(scaleUnit, c.unit) << "no scale: its unit follows";
  }
  // With the box off and no scale the vertical field keeps its unit, and its own pick renews
  // the button.
  CountingSheet& sheet = Sheet(0);
  sheet.SetCheck1008(0);
  ASSERT_TRUE(sheet.Create());
  const HWND page = RulerPage();
  PickUnit(page, Page::ID_X_UNITS, 1);
  EXPECT_EQ(VfGetUnit(page, Page::ID_Y), UNIT_INCH);
  PickUnit(page, Page::ID_Y_UNITS, 5);
  EXPECT_EQ(Text(page, Page::ID_SCALE_BUTTON), "&Resolution...");
}

TEST_F(PaneSheet, TheSameUnitBoxAsksBeforeItDropsAScale) {
  struct Case {
    double scale;
    int answer;
    size_t questions;
    UINT box;        // after the click
    double after;    // the scale after it
    BOOL yUnitsOn;   // the vertical unit list
  };
  const Case cases[] = {{0.5, IDNO, 1, 1, 0.5, FALSE},
                        {0.5, IDYES, 1, 0, 1.0, TRUE},
                        {1.0, IDNO, 0, 0, 1.0, TRUE}};
  for (const Case& c : cases) {
    CountingSheet& sheet = Sheet(0);
    sheet.SetRatio(c.scale);
    ASSERT_TRUE(sheet.Create());
    const HWND page = RulerPage();
    CaughtBoxes boxes(c.answer);
    CheckDlgButton(page, Page::ID_SCALE_IN_USE, 0);
    Click(page, Page::ID_SCALE_IN_USE);
    EXPECT_EQ(boxes.texts().size(), c.questions) << c.scale;
    EXPECT_EQ(IsDlgButtonChecked(page, Page::ID_SCALE_IN_USE), c.box) << c.scale;
    EXPECT_EQ(sheet.GetRatio(), c.after) << c.scale;
    EXPECT_EQ(VfFromItem(page, Page::ID_X)->GetParam(VF_PARAM_RESOLUTION), c.after);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, Page::ID_Y_UNITS)), c.yUnitsOn) << c.scale;
  }
  // Turned on again, the vertical field takes the horizontal unit.
  CountingSheet& sheet = Sheet(0);
  sheet.SetCheck1008(0);
  ASSERT_TRUE(sheet.Create());
  const HWND page = RulerPage();
  VfFromItem(page, Page::ID_Y)->SetUnit(UNIT_MILLIMETRE);
  CheckDlgButton(page, Page::ID_SCALE_IN_USE, 1);
  Click(page, Page::ID_SCALE_IN_USE);
  EXPECT_EQ(VfGetUnit(page, Page::ID_Y), UNIT_INCH);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, Page::ID_Y_UNITS)));
}

TEST_F(PaneSheet, TheResolutionDialogShowsDotsPerInchAndKeepsBothEqualOnRequest) {
  using R = CResolutionDlg;
  constexpr int32_t DPI_300 = 11811024, DPI_150 = 5905512, DPI_72 = 2834646;
  // Left alone, the resolutions come back as they went in.
  AnsweringResolutions same([](HWND box) {
    EXPECT_EQ(VfGetValue(box, R::ID_X, UNIT_PLAIN_WHOLE), 300);
    EXPECT_EQ(VfGetValue(box, R::ID_Y, UNIT_PLAIN_WHOLE), 72) << "the nearest, not cut";
    EXPECT_EQ(IsDlgButtonChecked(box, R::ID_EQUAL), 0u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, R::ID_Y)));
  });
  same.SetValues(DPI_300, DPI_72);
  ASSERT_EQ(same.DoModal(), IDOK);
  int32_t x = 0, y = 0;
  same.GetValues(&x, &y);
  EXPECT_EQ(x, DPI_300);
  EXPECT_EQ(y, DPI_72);

  // The box turned on copies the horizontal value and follows its changes.
  AnsweringResolutions equal([](HWND box) {
    CheckDlgButton(box, R::ID_EQUAL, 1);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(R::ID_EQUAL, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, R::ID_Y)));
    EXPECT_EQ(VfGetValue(box, R::ID_Y, UNIT_PLAIN_WHOLE), 300);
    VfSetValue(box, R::ID_X, 150, UNIT_PLAIN_WHOLE);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(R::ID_X, VFN_COMMITTED), 0);
    EXPECT_EQ(VfGetValue(box, R::ID_Y, UNIT_PLAIN_WHOLE), 150);
  });
  equal.SetValues(DPI_300, DPI_72);
  ASSERT_EQ(equal.DoModal(), IDOK);
  equal.GetValues(&x, &y);
  EXPECT_EQ(x, DPI_150);
  EXPECT_EQ(y, DPI_150);

  // Equal resolutions open with the box on and the vertical field off.
  AnsweringResolutions opened([](HWND box) {
    EXPECT_EQ(IsDlgButtonChecked(box, R::ID_EQUAL), 1u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, R::ID_Y)));
  });
  opened.SetValues(DPI_150, DPI_150);
  EXPECT_EQ(opened.DoModal(), IDOK);
}

TEST_F(PaneSheet, Looks) {
  CountingSheet& sheet = Sheet(0);
  ASSERT_TRUE(sheet.Create());
  SetWindowPos(sheet.m_hWnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateWindow(sheet.m_hWnd);
  EXPECT_EQ(CompareWindowGolden(sheet.m_hWnd, "ui/options", "pane_sheet"), "");
  sheet.SetSpacing(0.5, 0.25);
  GridPage();
  UpdateWindow(sheet.m_hWnd);
  EXPECT_EQ(CompareWindowGolden(sheet.m_hWnd, "ui/options", "pane_sheet_grid"), "");
}

}  // namespace
