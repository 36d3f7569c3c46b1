// The dialogs of the distortions: the twirl's angle as sign, turns and degrees with its Reset,
// one preview asked a slider move; and the main road of the twirl through the dialog, OK, Undo
// and Redo against the engine's own run over the photo.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/distort_dlgs.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/distort_effects.h"
#include "effects/effect_settings.h"
#include "effects/engine/twirl.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

using DistortDialogs = EffectDialogTest;

TEST_F(DistortDialogs, TwirlShowsTheAngleAsSignTurnsAndDegrees) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  auto* twirl = new CEffect12103(doc);
  bool ran = false;
  // The lambda runs inside RunCommand below, so the locals it captures by reference are still
  // alive.
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = EffectDialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Twirl");
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_TWIRL_LEFT), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_TWIRL_RIGHT), UINT(BST_UNCHECKED));
    // The stored -450 splits into a minus sign (left), one turn of 360 and 90 degrees.
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_TURNS), 1);
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_DEGREES), 90);
    // Drains what opening the dialog queued, so that the count set to zero next holds only the
    // requests of the following action.
    Serve();
    dlg->pending = 0;
    SlideItem(dialog, FXD_TWIRL_DEGREES, 0);
    // One turn and 0 degrees, still to the left: -(1 * 360 + 0).
    EXPECT_EQ(twirl->param[0], -360);
    EXPECT_EQ(dlg->pending, 1) << "one preview a move";
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_TWIRL_RIGHT);
    EXPECT_EQ(twirl->param[0], 360);
    EXPECT_EQ(dlg->pending, 1);
    SlideItem(dialog, FXD_TWIRL_TURNS, 10);
    SlideItem(dialog, FXD_TWIRL_DEGREES, 359);
    // The top of both sliders: 10 * 360 + 359.
    EXPECT_EQ(twirl->param[0], 3959);
    Serve();
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(twirl->param[0], 90);
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_TURNS), 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_DEGREES), 90);
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 0) << "a reset on the defaults asks for no preview";
    Serve();
    ClickItem(dialog, IDCANCEL);
  });
  // Must be stored before RunCommand, since the dialog opens on this value.
  EffectSaveInt(45, -450);
  // Cancel makes the run answer 0, and RunCommand then deletes the command, so twirl must not be
  // used after this line.
  EXPECT_EQ(RunCommand(twirl, RUN_INTERACTIVE), 0);
  // Without this check the test would pass even if no dialog had opened and none of the
  // expectations above had run.
  EXPECT_TRUE(ran);
}

// Each dialog: opened on stored values, driven through the rule its Must-see case names; a
// slider move asks for exactly one preview, a reset on the defaults for none.
TEST_F(DistortDialogs, ModesLinksAndPositionsFollowTheirRules) {
  // The odd width matters to the offset case below, where pixels and percent do not convert
  // evenly.
  CImageDocument* doc = OpenPhoto(199, 50);
  ASSERT_NE(doc, nullptr);
  // One dialog's run: the command, which RunCommand consumes, the settings stored before it opens,
  // and the steps made on it.
  struct Case {
    CDistortEffect* effect;
    std::vector<std::pair<UINT, int>> stored;
    std::function<void(HWND, CEffectDlg*, CDistortEffect*)> steps;
  };
  const Case cases[] = {
      {new CEffect12134(doc), {{89, 0}},
       [](HWND dialog, CEffectDlg* dlg, CDistortEffect* e) {
         EXPECT_EQ(IsDlgButtonChecked(dialog, 130), UINT(BST_CHECKED));
         dlg->pending = 0;
         // Moving this slider also switches the mode: param[3] goes from 0 to 2 and the check mark
         // from 130 to 132.
         SlideItem(dialog, 122, 40);
         EXPECT_EQ(dlg->pending, 1);
         EXPECT_EQ(e->param[3], 2);
         EXPECT_EQ(IsDlgButtonChecked(dialog, 132), UINT(BST_CHECKED));
         EXPECT_EQ(e->param[2], 40);
         // ClickItem sends only the notification, so the check mark is moved by hand first.
         CheckRadioButton(dialog, 130, 132, 131);
         ClickItem(dialog, 131);
         EXPECT_EQ(e->param[3], 1);
         // Choosing mode 1 clears the value 40 that the slider had set, in the parameter and on
         // the slider alike.
         EXPECT_EQ(e->param[2], 0);
         EXPECT_EQ(SliderGetValue(dialog, 122), 0);
       }},
      {new CEffect12145(doc), {{2598, 0}, {2566, -40}},
       [](HWND dialog, CEffectDlg* dlg, CDistortEffect* e) {
         EXPECT_EQ(SliderGetValue(dialog, 121), -40);
         EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 122)));
         CheckRadioButton(dialog, 123, 125, 125);
         dlg->pending = 0;
         ClickItem(dialog, 125);
         EXPECT_EQ(dlg->pending, 1);
         EXPECT_EQ(e->param[1], 1);
         // The new mode's range starts at 1, so the -40 shown before is pulled up to 1.
         EXPECT_EQ(SliderGetValue(dialog, 121), 1);
         SliderSetValue(dialog, 121, -100);
         EXPECT_EQ(SliderGetValue(dialog, 121), 1) << "mode 2 ranges 1..100";
         EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 122)));
         char label[32] = {};
         GetDlgItemTextA(dialog, 126, label, sizeof label);
         EXPECT_STREQ(label, "Period:");
       }},
      {new CEffect12133(doc), {{85, 1}, {81, 12}, {82, 30}},
       [](HWND dialog, CEffectDlg* dlg, CDistortEffect* e) {
         // Item 121 was stored as 30 but shows the linked 12.
         EXPECT_EQ(SliderGetValue(dialog, 121), 12) << "the link copies the width at init";
         dlg->pending = 0;
         SlideItem(dialog, 121, 25);
         EXPECT_EQ(dlg->pending, 1);
         EXPECT_EQ(SliderGetValue(dialog, 120), 25);
         EXPECT_EQ(e->param[0], 25);
         EXPECT_EQ(e->param[1], 25);
         SlideItem(dialog, 122, 80);
         // Item 122 is outside the link, so moving it leaves the linked pair at 25.
         EXPECT_EQ(e->param[0], 25);
       }},
      {new CEffect12127(doc), {},
       [](HWND dialog, CEffectDlg* dlg, CDistortEffect* e) {
         dlg->pending = 0;
         ClickItem(dialog, 130);  // the selected colour
         EXPECT_EQ(dlg->pending, 0);
         CheckRadioButton(dialog, 140, 143, 143);
         ClickItem(dialog, 143);
         // The parameter is the button's place in its group: 143 - 140.
         EXPECT_EQ(e->param[3], 3);
         EXPECT_EQ(dlg->pending, 1);
       }},
      {new CEffect12131(doc), {{73, 1}, {74, 0}, {75, 0}},
       [](HWND dialog, CEffectDlg* dlg, CDistortEffect* e) {
         // Written behind the dialog's back, so SetOffsetRanges has to be called to bring the
         // slider up to date.
         e->param[0] = 100;
         auto* offset = dynamic_cast<CEffectDlg12131*>(dlg);
         ASSERT_NE(offset, nullptr);
         offset->SetOffsetRanges();
         // 100 * 100 / 199 is 50.25, shown as 50.
         EXPECT_EQ(SliderGetValue(dialog, 120), 50);  // 100 pixels of 199
         dlg->pending = 0;
         SlideItem(dialog, 120, 50);
         EXPECT_EQ(dlg->pending, 1);
         // Half of 199 is 99.5, yet the parameter must still read 100: showing an offset as
         // percent and setting the same percent again does not shift it.
         EXPECT_EQ(e->param[0], 100);
         CheckDlgButton(dialog, 122, BST_UNCHECKED);
         ClickItem(dialog, 122);
         EXPECT_EQ(SliderGetValue(dialog, 120), 100) << "pixels";
         SliderSetValue(dialog, 120, 1000);
         // In pixels the range ends at the image's width, so 1000 is held to 199.
         EXPECT_EQ(SliderGetValue(dialog, 120), 199);
       }},
  };
  for (const Case& c : cases) {
    // Names the failing case by its text id, since the cases share the expectations in this loop.
    SCOPED_TRACE(c.effect->row.textId);
    for (const auto& [key, value] : c.stored) EffectSaveInt(key, value);
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg* dlg = EffectDialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      Serve();
      c.steps(dialog, dlg, c.effect);
      Serve();
      // The first Reset may change values and ask for a preview; only the second, made on the
      // defaults, must ask for none.
      ClickItem(dialog, FXD_RESET);
      Serve();
      dlg->pending = 0;
      ClickItem(dialog, FXD_RESET);
      EXPECT_EQ(dlg->pending, 0) << "a reset on the defaults asks for no preview";
      Serve();
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(RunCommand(c.effect, RUN_INTERACTIVE), 0);
    EXPECT_TRUE(ran);
  }
}

TEST_F(DistortDialogs, TwirlAppliesUndoesAndRedoes) {
  constexpr int W = 160, H = 120;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  ImageHeader* base = doc->record->objects->bitmap;
  const std::vector<uint8_t> photo = ImageBytes(base);
  ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, photo);
  // The engine writes into a second image, so the source it reads stays whole during the run.
  ImageHeader* dst = ImageOfBytes(IMG_RGB24, W, H, photo);
  ASSERT_TRUE(src && dst);
  const RectL whole = {0, H - 1, W - 1, 0};
  ASSERT_EQ(FxTwirlRun(dst, &whole, src, &whole, &whole, nullptr, 90), 0);
  const std::vector<uint8_t> twirled = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  // If the twirl changed nothing, the comparisons below could not tell an applied effect from an
  // ignored one.
  ASSERT_NE(twirled, photo);

  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    SlideItem(dialog, FXD_TWIRL_TURNS, 0);
    // 0 turns and 90 degrees make 90, the angle given to the engine above.
    SlideItem(dialog, FXD_TWIRL_DEGREES, 90);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  // With an answer of 1 RunCommand does not delete the command, which is then found on the undo
  // list. It also waits for the job, so the bitmap can be read at once.
  EXPECT_EQ(RunCommand(new CEffect12103(doc), 7), 1);
  ASSERT_TRUE(ran);
  // The bitmap is fetched from the document again for each comparison, so the checks do not rely
  // on the base pointer taken before the run.
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), twirled);
  // The whole dialog session, slider moves and previews included, leaves a single undo entry.
  ASSERT_EQ(doc->undoList.GetCount(), 1);
  auto* done = dynamic_cast<CEffectCommand*>(doc->GetUndoTop());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->textId, 5207);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), twirled);
}

}  // namespace
