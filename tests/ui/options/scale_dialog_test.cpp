// The screen calibration dialog: each axis shown per metre or per foot with its label and
// limits, the rulers following a typed value, what OK and Cancel hand back, the read-back that
// never shows less than was typed, and the dialog's looks.
#include "ui/options/scale_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "framework/doc/app.h"
#include "platform/user/paint.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/key_steps.h"
#include "tests/platform/user/script_module.h"
#include "ui/controls/ruler.h"
#include "ui/controls/ruler_internal.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

namespace {

class ScaleDialog : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    previous_ = g_resModule;
    g_resModule = module_.handle();
    AfxSetResourceHandle(module_.handle());
    app_ = std::make_unique<CWinApp>("Limner Test");
    ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
    ASSERT_TRUE(VfRegisterClass());
    if (UiGetFont() == 0) UiCreateFonts();  // the rulers' labels
  }
  void TearDown() override {
    VfUnregisterClass();
    app_.reset();
    CWnd::DeleteTempMap();
    AfxSetResourceHandle(0);
    g_resModule = previous_;
    ControlHost::TearDown();
  }

  // Runs the dialog on `settings`; `act` sees it once it is up, then `button` ends it.
  int Run(const ScaleSettings& settings, ScaleSettings* result,
          const std::function<void(HWND)>& act, int button) {
    bool acted = false;
    Steps({[&](HWND box) {
      act(box);
      acted = true;
      SendMessageA(box, WM_COMMAND, WPARAM(button), 0);
    }});
    const int answer = ScaleDlgRun(0, &settings, result);
    EXPECT_TRUE(acted);
    return answer;
  }

  static std::string Text(HWND box, int id) {
    char text[128] = "";
    GetDlgItemTextA(box, id, text, sizeof text);
    return text;
  }
  // What a user types into a field, as the field tells it.
  static void Type(HWND box, int id, const char* text) {
    SetWindowTextA(GetWindow(GetDlgItem(box, id), GW_CHILD), text);
    VfFromItem(box, id)->Notify(VFN_EDITED);
  }
  // The rulers' record, which their windows in the preview area hold.
  static RulerState* Rulers(HWND box) {
    const HWND area = GetDlgItem(box, SCALE_ID_PREVIEW);
    for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[64] = "";
      GetClassNameA(child, name, sizeof name);
      if (std::strcmp(name, RULER_CLASS) == 0) return RulerStateOf(child);
    }
    return nullptr;
  }

  HMODULE previous_ = 0;
  ScriptModule module_{"include \"limner.lrc\"\n", std::string(LIMNER_TEST_DATA) + "/../../res"};
  std::unique_ptr<CWinApp> app_;
};

TEST_F(ScaleDialog, EachAxisShowsItsRepresentationWithItsLabelAndLimits) {
  struct Case {
    int32_t flag;
    const char* label;
    double shown, min, max;
    int rulerUnit;
  };
  const Case cases[] = {{1, "Dots per m", 3355, 3, 99999, UNIT_CENTIMETRE},
                        {0, "Dots per ft", 3355 * 0.3048, 1, 30478, UNIT_INCH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The vertical axis takes the other representation, so both are shown side by side.
    const ScaleSettings settings = {3355, 3355, c.flag, !c.flag};
    ScaleSettings result;
    Run(settings, &result, [&](HWND box) {
      EXPECT_EQ(Text(box, SCALE_ID_X_LABEL), c.label);
      CValueField* field = VfFromItem(box, SCALE_ID_X);
      ASSERT_NE(field, nullptr);
      EXPECT_NEAR(field->GetValue(UNIT_NONE), c.shown, 1e-5);
      EXPECT_EQ(field->GetMin(UNIT_NONE), c.min);
      EXPECT_EQ(field->GetMax(UNIT_NONE), c.max);
      RulerState* rulers = Rulers(box);
      ASSERT_NE(rulers, nullptr);
      EXPECT_EQ(rulers->unitH, c.rulerUnit);
      EXPECT_NE(rulers->unitV, c.rulerUnit);
      // Beyond the maximum the field holds the maximum.
      Type(box, SCALE_ID_X, "9999999");
      EXPECT_EQ(field->GetValue(UNIT_NONE), c.max);
    }, IDCANCEL);
  }
}

TEST_F(ScaleDialog, TheRulersFollowATypedValue) {
  const ScaleSettings settings = {3355, 3413, 1, 0};
  ScaleSettings result;
  Run(settings, &result, [](HWND box) {
    RulerState* rulers = Rulers(box);
    ASSERT_NE(rulers, nullptr);
    EXPECT_DOUBLE_EQ(rulers->resolutionX, 3355 * 1000.0);
    EXPECT_DOUBLE_EQ(rulers->resolutionY, 3413 * 1000.0);
    Type(box, SCALE_ID_X, "4000");
    EXPECT_DOUBLE_EQ(rulers->resolutionX, 4000 * 1000.0);
    Type(box, SCALE_ID_Y, "1000");  // dots per foot
    EXPECT_NEAR(rulers->resolutionY, 1000 / 0.3048 * 1000.0, 1e-3);
  }, IDCANCEL);
}

// The vertical axis is shown per foot, where the value does not survive a round trip exactly.
TEST_F(ScaleDialog, OkHandsBackAChangeAndCancelOrNoChangeAnswersZero) {
  const ScaleSettings settings = {3355, 3413, 1, 0};
  ScaleSettings result = {};
  EXPECT_EQ(Run(settings, &result, [](HWND box) { Type(box, SCALE_ID_X, "4000"); }, IDCANCEL), 0);
  EXPECT_EQ(std::memcmp(&result, &settings, sizeof result), 0) << "Cancel keeps the values";

  EXPECT_EQ(Run(settings, &result, [](HWND) {}, IDOK), 0) << "OK without a change";
  EXPECT_EQ(std::memcmp(&result, &settings, sizeof result), 0);

  EXPECT_EQ(Run(settings, &result, [](HWND box) { Type(box, SCALE_ID_X, "4000"); }, IDOK), 1);
  EXPECT_EQ(result.x, 4000);
  EXPECT_EQ(result.y, 3413);
}

TEST_F(ScaleDialog, ANumberTypedPerFootShowsAtLeastItselfWhenOpenedAgain) {
  for (double typed : {1.0, 100.0, 1022.6, 12345.67891, 30478.0}) {
    SCOPED_TRACE(typed);
    EXPECT_GE(ScaleShown(ScaleFromShown(typed, 0), 0), typed);
    EXPECT_NEAR(ScaleShown(ScaleFromShown(typed, 0), 0), typed, 1e-6);
  }
  const ScaleSettings settings = {3355, 3413, 0, 0};
  ScaleSettings result;
  ASSERT_EQ(Run(settings, &result, [](HWND box) { Type(box, SCALE_ID_X, "100"); }, IDOK), 1);
  Run(result, &result, [](HWND box) {
    EXPECT_GE(VfGetValue(box, SCALE_ID_X, UNIT_NONE), 100.0);
  }, IDCANCEL);
}

TEST_F(ScaleDialog, Looks) {
  const ScaleSettings settings = {3355, 3413, 1, 0};
  ScaleSettings result;
  Run(settings, &result, [](HWND box) {
    UpdateWindow(box);
    EXPECT_EQ(CompareWindowGolden(box, "ui/options", "scale_dialog"), "");
  }, IDCANCEL);
}

}  // namespace
