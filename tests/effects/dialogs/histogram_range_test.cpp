// Histogram Range on the photo: a channel's occupied levels become the range, typed levels keep
// low <= middle <= high, the strip's moves store the levels, Reset puts back the scaling and the
// range, and the dialog as it looks.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/docclass/image_document.h"
#include "effects/dialogs/histogram_dlgs.h"
#include "effects/tone_effects.h"
#include "foundation/units.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

CEffectDlg12157* RangeOf(HWND dialog) {
  return dynamic_cast<CEffectDlg12157*>(CWnd::FromHandlePermanent(dialog));
}

void TypeInto(HWND dialog, int id, const char* text) {
  SetFocus(GetDlgItem(dialog, id));
  SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
  HeadlessType(text);
  // Tab commits the field; the preview requests stay queued to be counted.
  HeadlessPress(VK_TAB);
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != FXD_MSG_PREVIEW;) {
    PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

using HistogramRange = EffectDialogTest;

TEST_F(HistogramRange, ChannelsTypedLevelsStripAndReset) {
  CImageDocument* doc = OpenPhoto(64, 48);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12157* dlg = RangeOf(dialog);
    ASSERT_NE(dlg, nullptr);
    Serve();
    CHistogramEffect12157* e = dlg->range;
    // The red channel occupies 20..200 only.
    std::fill(e->histogram + 256, e->histogram + 512, 0u);
    for (int i = 20; i <= 200; i += 30) e->histogram[256 + i] = 5;
    e->histogram[256 + 200] = 9;
    SendDlgItemMessageA(dialog, 126, CB_SETCURSEL, 1, 0);
    Command(dialog, 126, CBN_SELCHANGE);
    EXPECT_EQ(e->channel, 1);
    EXPECT_EQ(e->rangeLow, 20);
    EXPECT_EQ(e->rangeMid, 110);
    EXPECT_EQ(e->rangeHigh, 200);
    EXPECT_EQ(dlg->strip[1], 110);
    EXPECT_EQ(VfGetValue(dialog, 123, UNIT_PLAIN), 110);
    EXPECT_EQ(dlg->graph.bars, e->histogram + 256);
    EXPECT_EQ(Requests(dialog), 1);

    struct Typed {
      int field;
      const char* text;
      int low, mid, high;
    };
    const Typed typed[] = {
        {123, "10", 10, 10, 200},    // a middle below low takes low with it
        {122, "230", 230, 230, 230}, // a low above high takes middle and high
        {124, "100", 100, 100, 100},
        {124, "240", 100, 100, 240},
    };
    for (const Typed& t : typed) {
      TypeInto(dialog, t.field, t.text);
      EXPECT_EQ(e->rangeLow, t.low) << t.text;
      EXPECT_EQ(e->rangeMid, t.mid) << t.text;
      EXPECT_EQ(e->rangeHigh, t.high) << t.text;
      EXPECT_EQ(dlg->strip[0], t.low);
      EXPECT_EQ(dlg->strip[2], t.high);
      EXPECT_EQ(Requests(dialog), 1) << t.text;
    }

    // The strip edits its copy and tells the dialog.
    dlg->strip[0] = 40, dlg->strip[1] = 90, dlg->strip[2] = 180;
    Command(dialog, 121, 0);
    EXPECT_EQ(e->rangeLow, 40);
    EXPECT_EQ(e->rangeMid, 90);
    EXPECT_EQ(e->rangeHigh, 180);
    EXPECT_EQ(VfGetValue(dialog, 122, UNIT_PLAIN), 40);
    EXPECT_EQ(Requests(dialog), 1);
    Command(dialog, 121, 0);
    EXPECT_EQ(Requests(dialog), 0) << "nothing moved";

    // Reset: the scaling off its defaults comes back, and the range of channel 0.
    dlg->graph.SetMode(0);
    dlg->graph.SetPercent(20);
    Command(dialog, 113, BN_CLICKED);
    EXPECT_EQ(dlg->graph.GetMode(), 1);
    EXPECT_EQ(dlg->graph.GetPercent(), 5);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 128), BST_CHECKED);
    EXPECT_EQ(e->channel, 0);
    EXPECT_EQ(e->rangeLow, e->FirstHistogramEntry(0));
    EXPECT_EQ(Requests(dialog), 1);
    Command(dialog, 113, BN_CLICKED);
    EXPECT_EQ(Requests(dialog), 0) << "Reset on the defaults asks for nothing";
    Command(dialog, IDCANCEL, BN_CLICKED);
  });
  RunCommand(new CHistogramEffect12157(doc), RUN_INTERACTIVE);
}

TEST_F(HistogramRange, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(640, 480);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    TypeInto(dialog, 123, "90");
    Tick(1000);
    EXPECT_EQ(DialogShot(dialog, "dialog_12157"), "");
    Command(dialog, IDCANCEL, BN_CLICKED);
  });
  RunCommand(new CHistogramEffect12157(doc), RUN_INTERACTIVE);
}

}  // namespace
