// The fill kind dialog: its kind buttons set the current fill's kind and show the kind pushed,
// the colour buttons make the fill uniform, and Cancel gives back the fill it opened on.
#include <gtest/gtest.h>

#include <cstring>

#include "color/color_rec.h"
#include "platform/user/messages.h"
#include "raster/fill.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/settings/fill_settings.h"
#include "ui/shell/fill_kind_dialog.h"
#include "ui/shell/preferences.h"

namespace {

class FillKindDialogTest : public DocWindowTest {
 protected:
  // Sends the dialog the notification a clicked button would send. The send returns only after the
  // dialog has handled it, so a step can read the new state on its next line.
  static void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
  }
  // Compares the model and the whole component array, also those components the model does not
  // use; other fields of the record do not count.
  static bool SameColour(const ColorRec& a, const ColorRec& b) {
    return a.model == b.model && std::memcmp(a.comp, b.comp, sizeof a.comp) == 0;
  }
};

TEST_F(FillKindDialogTest, KindButtonsPushTheirKindAndCancelBringsBackTheFillItOpenedOn) {
  // A reference to the live settings, not a copy: the step and the checks after the dialog both
  // read through it what the dialog wrote.
  FillSettings& fill = CurrentFillSettings();
  const ColorRec green = ClrPlain(CLR_RGB, 0, 200, 0, 0);
  // The uniform colour is set first and the kind after it, so the dialog opens on a pattern fill
  // that still carries green; Cancel must bring back both.
  SetCurrentFillColor(&green);
  fill.SetKind(CURRENT_FILL_PATTERN);
  // Differs from green in red, green and blue, so a colour left over from the other cannot pass
  // for it.
  const ColorRec paint = ClrPlain(CLR_RGB, 10, 20, 250, 0);
  SetCurrentColor(1, &paint);

  CFillKindDlg dialog(nullptr);
  int pushedAtOpen = 0, pushedAfterTexture = 0, pushedAfterPaint = 0;
  int32_t kindAfterTexture = 0, kindAfterPaint = 0;
  ColorRec colourAfterPaint{};
  // The values are noted while the dialog runs, since the Cancel at the end of this same step puts
  // the fill back and they could not be read from it later.
  Steps({[&](HWND window) {
    pushedAtOpen = dialog.m_pushed;
    Press(window, FKD_TEXTURE);
    pushedAfterTexture = dialog.m_pushed;
    kindAfterTexture = fill.GetKind();
    Press(window, FKD_PAINT);
    pushedAfterPaint = dialog.m_pushed;
    kindAfterPaint = fill.GetKind();
    colourAfterPaint = fill.Color();
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  }});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(pushedAtOpen, FKD_PATTERN);
  EXPECT_EQ(pushedAfterTexture, FKD_TEXTURE);
  EXPECT_EQ(kindAfterTexture, CURRENT_FILL_TEXTURE);
  EXPECT_EQ(pushedAfterPaint, FKD_UNIFORM);
  EXPECT_EQ(kindAfterPaint, CURRENT_FILL_UNIFORM);
  EXPECT_TRUE(SameColour(colourAfterPaint, paint));
  // Cancel restores the fill but does not clear this mark of a colour button having been used.
  EXPECT_EQ(dialog.m_colorUsed, 1);
  // Cancel: the kind and the uniform colour the paint button replaced come back.
  EXPECT_EQ(fill.GetKind(), CURRENT_FILL_PATTERN);
  EXPECT_TRUE(SameColour(fill.Color(), green));
}

TEST_F(FillKindDialogTest, ThePaperButtonMakesAFountainUniformAndOkKeepsIt) {
  FillSettings& fill = CurrentFillSettings();
  // The start is a kind other than uniform, so that the uniform kind found at the end can only
  // come from the paper button.
  fill.SetKind(CURRENT_FILL_FOUNTAIN);
  const ColorRec paper = ClrPlain(CLR_RGB, 240, 30, 30, 0);
  SetCurrentColor(0, &paper);

  CFillKindDlg dialog(nullptr);
  int pushedAtOpen = 0;
  Steps({[&](HWND window) {
    pushedAtOpen = dialog.m_pushed;
    Press(window, FKD_PAPER);
    SendMessageA(window, WM_COMMAND, IDOK, 0);
  }});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(pushedAtOpen, FKD_FOUNTAIN);
  // The dialog object outlives its window, so the button pushed last can still be read after
  // DoModal.
  EXPECT_EQ(dialog.m_pushed, FKD_UNIFORM);
  EXPECT_EQ(fill.GetKind(), CURRENT_FILL_UNIFORM);
  EXPECT_TRUE(SameColour(fill.Color(), paper));
  ASSERT_NE(GetCurrentFill(), nullptr);
  // The settings and the fill handed out by GetCurrentFill name their kinds with different
  // constants; both must have become uniform.
  EXPECT_EQ(GetCurrentFill()->kind, uint32_t(FILL_UNIFORM));
}

}  // namespace
