// The document-frame pane's options sheet: its ten accessors reach the ruler page's settings
// with or without the page's window, the page shows what was set before the sheet was up and
// hands the controls back on OK, and the sheet's looks.
#include "ui/options/pane_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/res_module.h"
#include "foundation/units.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"
#include "ui/controls/value_field_api.h"

namespace {

using Page = CSettingsPage21707;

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
    EXPECT_EQ(sheet.GetPageCount(), flags ? 0 : 1);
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

TEST_F(PaneSheet, Looks) {
  CountingSheet& sheet = Sheet(0);
  ASSERT_TRUE(sheet.Create());
  SetWindowPos(sheet.m_hWnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateWindow(sheet.m_hWnd);
  EXPECT_EQ(CompareWindowGolden(sheet.m_hWnd, "ui/options", "pane_sheet"), "");
}

}  // namespace
