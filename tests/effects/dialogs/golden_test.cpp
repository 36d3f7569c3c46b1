// The effect dialogs as they look on the headless screen: Blur's two panes after a preview, its
// single pane, and the median dialog with its slider disabled by the automatic mode.
#include <gtest/gtest.h>

#include "document/docclass/image_document.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/table_effects.h"
#include "effects/window_effects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/platform/user/golden.h"

namespace {

using DialogGolden = EffectDialogTest;

TEST_F(DialogGolden, BlurInTwoPanesAndInOne) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(DialogShot(dialog, "dialog_12151_two_panes"), "");
    SendMessageA(dialog, WM_COMMAND, FXD_LAYOUT_2, 0);
    EXPECT_EQ(DialogShot(dialog, "dialog_12151_one_pane"), "");
    SendMessageA(dialog, WM_COMMAND, FXD_LAYOUT_1, 0);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CWindowEffect12151(doc), RUN_INTERACTIVE);
  WhenTheDialogRuns([&](HWND dialog) {
    SendMessageA(dialog, WM_COMMAND, 113, 0);
    EXPECT_EQ(DialogShot(dialog, "dialog_12164"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CTableEffect12164(doc), RUN_INTERACTIVE);
}

}  // namespace
