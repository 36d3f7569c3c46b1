// The fountain fill dialog in the running application: editing a fountain fill opens it over a
// borrowed reference image; type, steps and angle with OK make the current fill that fountain
// with one notice, Cancel leaves the record byte for byte; its fields' limits and enabling,
// the blend buttons and the mid-point slider, the preview's drags with the Ctrl snap, the custom
// stops on the stop bar, and its looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/fill.h"
#include "raster/image_rec.h"
#include "tests/foundation/ui/slider_press.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/fill_dialog/fill_dialog_fixture.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fountain_dialog.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/image_app.h"

namespace {

double Field(HWND dialog, int id) { return VfGetValue(dialog, id, VF_INTERNAL); }

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

// A press, a move to `to` and a release of the left button in the preview.
void DragInPreview(HWND dialog, POINT to, WPARAM keys) {
  const HWND preview = GetDlgItem(dialog, FFD_PREVIEW);
  const LPARAM at = MAKELPARAM(to.x, to.y);
  SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
  SendMessageA(preview, WM_MOUSEMOVE, MK_LBUTTON | keys, at);
  SendMessageA(preview, WM_LBUTTONUP, keys, at);
}

class FountainFillDialog : public FillDialogs {
 protected:
  void SetUp() override {
    FillDialogs::SetUp();
    CurrentFillSettings().SetKind(CURRENT_FILL_FOUNTAIN);
    ASSERT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_FOUNTAIN);
    g_notices = 0;
  }
};

TEST_F(FountainFillDialog, TypeStepsAndAngleWithOkBecomeTheCurrentFountainWithOneNotice) {
  FillContext* context = g_app->m_fillContext;
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    // The document's base image lends its type through a small reference image.
    ASSERT_NE(context->referenceImage, nullptr);
    EXPECT_EQ(context->referenceImage->width, 129);
    EXPECT_EQ(context->referenceImage->height, 129);
    ChooseType(dialog, FOUNTAIN_CONICAL);
    TypeInto(dialog, FFD_STEPS, "40");
    TypeInto(dialog, FFD_ANGLE, "30.5");
    EXPECT_EQ(dlg->Working().type, FOUNTAIN_CONICAL);
    EXPECT_EQ(dlg->Working().steps, 40);
    EXPECT_EQ(dlg->Working().angle, 30500000);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(context->referenceImage, nullptr) << "lent for the dialog only";
  const FountainDesc& f = CurrentFillSettings().Fountain();
  EXPECT_EQ(f.type, FOUNTAIN_CONICAL);
  EXPECT_EQ(f.steps, 40);
  EXPECT_EQ(f.angle, 30500000);
  FillRec* record = GetCurrentFill();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, 7u) << "conical";
  EXPECT_EQ(record->angle, 210) << "whole degrees, half a turn on for conical";
  EXPECT_EQ(record->steps, 40);
}

TEST_F(FountainFillDialog, CancelLeavesTheRecordByteForByteAndNotifiesNobody) {
  FountainDesc before;
  std::memcpy(&before, &CurrentFillSettings().Fountain(), sizeof before);
  const uint32_t kind = GetCurrentFill()->kind;
  WhenTheDialogRuns([&](HWND dialog) {
    ChooseType(dialog, FOUNTAIN_RADIAL);
    TypeInto(dialog, FFD_STEPS, "12");
    TypeInto(dialog, FFD_CENTER_X, "-30");
    ClickItem(dialog, FFD_BLEND_UP);
    EXPECT_EQ(FountainDialogOf(dialog)->Working().blend, FILL_BLEND_HUE_UP);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
  EXPECT_EQ(g_notices, 0);
  EXPECT_EQ(std::memcmp(&CurrentFillSettings().Fountain(), &before, sizeof before), 0);
  EXPECT_EQ(GetCurrentFill()->kind, kind);
  EXPECT_EQ(g_app->m_fillContext->referenceImage, nullptr);
}

// Steps 0 show the default; the field holds to the context's maximum; the default typed in
// is automatic again.
TEST_F(FountainFillDialog, StepsShowTheDefaultWhileAutomaticAndHoldToTheMaximum) {
  FillContext* context = g_app->m_fillContext;
  ASSERT_EQ(context->maxSteps, 999);
  CurrentFillSettings().Fountain().steps = 0;
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    EXPECT_EQ(Field(dialog, FFD_STEPS), context->defaultSteps);
    EXPECT_TRUE(Enabled(dialog, FFD_STEPS)) << "raster previews: always editable";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FFD_AUTO_STEPS)));
    TypeInto(dialog, FFD_STEPS, "5000");
    EXPECT_EQ(Field(dialog, FFD_STEPS), 999);
    EXPECT_EQ(dlg->Working().steps, 999);
    TypeInto(dialog, FFD_STEPS, "1");
    EXPECT_EQ(Field(dialog, FFD_STEPS), 2);
    const std::string automatic = std::to_string(context->defaultSteps);
    TypeInto(dialog, FFD_STEPS, automatic.c_str());
    EXPECT_EQ(dlg->Working().steps, 0);
    EXPECT_EQ(Field(dialog, FFD_STEPS), context->defaultSteps);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(CurrentFillSettings().Fountain().steps, 0);
}

TEST_F(FountainFillDialog, TheTypeDecidesWhichGeometryCanBeEdited) {
  FountainDesc& f = CurrentFillSettings().Fountain();
  f.angle = 45000000;
  f.centerX = 20;
  f.centerY = -10;
  struct Case {
    int type;
    bool angle, centre, pad;
    int32_t angleKept, centreXKept;
  };
  const Case cases[] = {
      {FOUNTAIN_LINEAR, true, false, true, 45000000, 0},
      {FOUNTAIN_RADIAL, false, true, true, 0, 20},
      {FOUNTAIN_CONICAL, true, true, false, 45000000, 20},
      {FOUNTAIN_SQUARE, false, true, true, 0, 20},  // raster previews: no angle
      {FOUNTAIN_BOX, false, true, true, 0, 20},
  };
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    for (const Case& c : cases) {
      ChooseType(dialog, FOUNTAIN_CONICAL);  // keeps both
      TypeInto(dialog, FFD_ANGLE, "45");
      TypeInto(dialog, FFD_CENTER_X, "20");
      ChooseType(dialog, c.type);
      EXPECT_EQ(Enabled(dialog, FFD_ANGLE), c.angle) << c.type;
      EXPECT_EQ(Enabled(dialog, FFD_CENTER_X), c.centre) << c.type;
      EXPECT_EQ(Enabled(dialog, FFD_CENTER_Y), c.centre) << c.type;
      EXPECT_EQ(Enabled(dialog, FFD_PAD), c.pad) << c.type;
      EXPECT_EQ(dlg->Working().angle, c.angleKept) << c.type;
      EXPECT_EQ(dlg->Working().centerX, c.centreXKept) << c.type;
      EXPECT_EQ(Field(dialog, FFD_CENTER_X), c.centreXKept) << c.type;
    }
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

// The mid-point slider has no number of its own: its track runs its whole width.
TEST_F(FountainFillDialog, AMidpointPressNearTheSlidersLeftEndSetsASmallMidpoint) {
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    EXPECT_LT(SliderValueAfterPress(dialog, FFD_MIDPOINT, 1, 8), 20);
    EXPECT_EQ(dlg->Working().midpoint, SliderGetValue(dialog, FFD_MIDPOINT));
    EXPECT_NEAR(SliderValueAfterPress(dialog, FFD_MIDPOINT, 1, 2), 50, 5);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

TEST_F(FountainFillDialog, BlendButtonsSetTheBlendAndTheHueBlendsFixTheMidpoint) {
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    SlideItem(dialog, FFD_MIDPOINT, 30);
    EXPECT_EQ(dlg->Working().midpoint, 30);
    EXPECT_EQ(dlg->Working().midpointOn, 1);
    ClickItem(dialog, FFD_BLEND_DOWN);
    EXPECT_EQ(dlg->Working().blend, FILL_BLEND_HUE_DOWN);
    EXPECT_EQ(dlg->Working().midpoint, 50);
    EXPECT_FALSE(Enabled(dialog, FFD_MIDPOINT));
    ClickItem(dialog, FFD_BLEND_DIRECT);
    EXPECT_EQ(dlg->Working().blend, FILL_BLEND_DIRECT);
    EXPECT_EQ(dlg->Working().midpoint, 30) << "the slider's value again";
    EXPECT_TRUE(Enabled(dialog, FFD_MIDPOINT));
    ClickItem(dialog, FFD_BLEND_UP);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(CurrentFillSettings().Fountain().blend, FILL_BLEND_HUE_UP);
  EXPECT_GT(GetCurrentFill()->stopCount, 2u) << "a step of stops round the hue circle";
}

// Angles from the preview's centre: Ctrl snaps to the context's step (15 degrees), halves
// away from zero; the centre drag is cut towards zero to tens with Ctrl.
TEST(FountainDrag, AnglesAndCentresFromThePoint) {
  auto at = [](double degrees) {
    const double a = degrees * M_PI / 180.0;
    return std::pair{int(std::lround(1000 * std::cos(a))), int(-std::lround(1000 * std::sin(a)))};
  };
  const struct {
    double degrees;
    bool snap;
    int32_t angle;
  } angles[] = {
      {22, true, 15000000}, {23, true, 30000000}, {-22, true, -15000000},
      {7.5, true, 15000000}, {90, false, 90000000}, {170, true, 165000000},
  };
  for (const auto& c : angles) {
    const auto [dx, dy] = at(c.degrees);
    const int32_t got = FountainDragAngle(dx, dy, c.snap, 15000000);
    if (c.snap) EXPECT_EQ(got, c.angle) << c.degrees;
    else EXPECT_NEAR(got, c.angle, 100000) << c.degrees;
  }
  EXPECT_NEAR(FountainDragAngle(at(22).first, at(22).second, true, 0), 22000000, 100000)
      << "no step, no snap";
  const SIZE size = {200, 100};
  const struct {
    POINT point;
    bool snap;
    POINT centre;
  } centres[] = {
      {{100, 50}, false, {0, 0}},     {{150, 25}, false, {25, 25}},
      {{0, 100}, false, {-50, -50}},  {{900, -300}, false, {100, 100}},
      {{157, 22}, true, {20, 20}},    {{43, 78}, true, {-20, -20}},
  };
  for (const auto& c : centres) {
    const POINT got = FountainDragCentre(c.point, size, c.snap);
    EXPECT_EQ(got.x, c.centre.x) << c.point.x << "," << c.point.y;
    EXPECT_EQ(got.y, c.centre.y) << c.point.x << "," << c.point.y;
  }
}

TEST_F(FountainFillDialog, DraggingInThePreviewSetsTheAngleOrTheCentreAndItsFields) {
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    RECT client;
    GetClientRect(GetDlgItem(dialog, FFD_PREVIEW), &client);
    const POINT middle = {client.right / 2, client.bottom / 2};
    // Linear always drags the angle: 22 degrees up and right snap to 15 with Ctrl.
    ChooseType(dialog, FOUNTAIN_LINEAR);
    const double a = 22 * M_PI / 180.0;
    const POINT up = {middle.x + int(std::lround(40 * std::cos(a))),
                      middle.y - int(std::lround(40 * std::sin(a)))};
    DragInPreview(dialog, up, MK_CONTROL);
    EXPECT_EQ(dlg->Working().angle, 15000000);
    EXPECT_EQ(Field(dialog, FFD_ANGLE), 15);
    // Radial drags the centre.
    ChooseType(dialog, FOUNTAIN_RADIAL);
    DragInPreview(dialog, {client.right, 0}, 0);
    EXPECT_EQ(dlg->Working().centerX, 50);
    EXPECT_EQ(dlg->Working().centerY, 50);
    EXPECT_EQ(Field(dialog, FFD_CENTER_Y), 50);
    // Conical: Shift drags the angle, a plain press the centre.
    ChooseType(dialog, FOUNTAIN_CONICAL);
    DragInPreview(dialog, {middle.x, 0}, MK_SHIFT);
    EXPECT_EQ(dlg->Working().angle, 90000000);
    DragInPreview(dialog, middle, 0);
    EXPECT_EQ(dlg->Working().centerX, 0);
    EXPECT_EQ(dlg->Working().angle, 90000000);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  EXPECT_EQ(CurrentFillSettings().Fountain().angle, 90000000);
}

// The custom blend: stops typed in, added and dragged on the bar, deleted by key.
TEST_F(FountainFillDialog, CustomStopsAreEditedOnTheBarAndInThePositionField) {
  WhenTheDialogRuns([&](HWND dialog) {
    CFountainDlg* dlg = FountainDialogOf(dialog);
    const FountainDesc& f = dlg->Working();
    auto selected = [&] {
      std::vector<int> out;
      for (int i = 0; i < f.stopCount; ++i)
        if (dlg->Selection().on[i]) out.push_back(i);
      return out;
    };
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FFD_STOP_BAR)));
    Press(dialog, FFD_CUSTOM);
    EXPECT_EQ(f.blend, FILL_BLEND_STOPS);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, FFD_STOP_BAR)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, FFD_POSITION)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, FFD_START)));
    // 100 typed for the first stop selects the last and adds nothing; 40 for it adds a stop.
    TypeInto(dialog, FFD_POSITION, "100");
    EXPECT_EQ(f.stopCount, 2);
    EXPECT_EQ(selected(), std::vector<int>{1});
    TypeInto(dialog, FFD_POSITION, "40");
    ASSERT_EQ(f.stopCount, 3);
    EXPECT_EQ(f.stops[1].position, 40);
    EXPECT_EQ(selected(), std::vector<int>{1});
    // A double click on an empty place adds a stop there.
    const HWND bar = GetDlgItem(dialog, FFD_STOP_BAR);
    RECT client;
    GetClientRect(bar, &client);
    const FountainStopBar geometry = {client, FFD_STOP_HALF};
    // The first point of the bar that means the position.
    auto at = [&](int position) {
      int x = 0;
      while (x < client.right && FountainStopPosition(geometry, {x, 0}) < position) ++x;
      return MAKELPARAM(x, client.bottom / 2);
    };
    SendMessageA(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, at(75));
    ASSERT_EQ(f.stopCount, 4);
    EXPECT_EQ(f.stops[2].position, 75);
    EXPECT_EQ(Field(dialog, FFD_POSITION), 75);
    // Dragged onto the stop at 40, it merges with it in its own colour.
    const ColorRec dragged = f.stops[2].color;
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(75));
    SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, at(40));
    SendMessageA(bar, WM_LBUTTONUP, 0, at(40));
    ASSERT_EQ(f.stopCount, 3);
    EXPECT_EQ(f.stops[1].position, 40);
    EXPECT_EQ(std::memcmp(f.stops[1].color.comp, dragged.comp, 4), 0);
    // Shift adds the last stop to the selection: the stop's fields are off, and Delete keeps
    // the end.
    const RECT end = FountainStopMarker(geometry, 100);
    const LPARAM onEnd = MAKELPARAM((end.left + end.right) / 2, client.bottom / 2);
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, onEnd);
    SendMessageA(bar, WM_LBUTTONUP, MK_SHIFT, onEnd);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Enabled(dialog, FFD_POSITION));
    SendMessageA(bar, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(f.stopCount, 2);
    EXPECT_EQ(f.stops[1].position, 100);
    SendMessageA(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, at(60));
    // Two-colour mode and back keep the stops.
    Press(dialog, FFD_TWO_COLOURS);
    EXPECT_EQ(f.blend, FILL_BLEND_DIRECT);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, FFD_START)));
    Press(dialog, FFD_CUSTOM);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(EditCurrentFill(), 1);
  const FountainDesc& f = CurrentFillSettings().Fountain();
  EXPECT_EQ(f.blend, FILL_BLEND_STOPS);
  ASSERT_EQ(f.stopCount, 3);
  EXPECT_EQ(f.stops[1].position, 60);
  EXPECT_EQ(GetCurrentFill()->stopCount, 3u) << "the fill takes the stops as they are";
}

TEST_F(FountainFillDialog, Looks) {
  FountainDesc& f = CurrentFillSettings().Fountain();
  f.type = FOUNTAIN_RADIAL;
  f.centerX = -20;
  f.centerY = 10;
  f.steps = 64;
  WhenTheDialogRuns([&](HWND dialog) {
    ExpectLooksLikeGolden(dialog, "dialog_22532");
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

TEST_F(FountainFillDialog, LooksWithCustomStops) {
  FountainDesc& f = CurrentFillSettings().Fountain();
  f.blend = FILL_BLEND_STOPS;
  f.stops[2] = f.stops[1];
  f.stops[1].color = ClrPlain(5, 0, 0, 255, 0);  // red: blue, green, red
  f.stops[1].position = 40;
  f.stopCount = 3;
  WhenTheDialogRuns([&](HWND dialog) {
    ExpectLooksLikeGolden(dialog, "dialog_22532_custom");
  });
  EXPECT_EQ(EditCurrentFill(), 0);
}

}  // namespace
