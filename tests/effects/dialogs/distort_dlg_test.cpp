// The dialogs of the distortions: the twirl's angle as sign, turns and degrees with its Reset,
// one preview asked a slider move; and the main road of the twirl through the dialog, OK, Undo
// and Redo against the engine's own run over the photo.
#include <gtest/gtest.h>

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

CEffectDlg* DialogOf(HWND dialog) {
  return dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(dialog));
}

void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

void Slide(HWND dialog, int id, int value) {
  SliderSetValue(dialog, id, value);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

using DistortDialogs = EffectDialogTest;

TEST_F(DistortDialogs, TwirlShowsTheAngleAsSignTurnsAndDegrees) {
  CImageDocument* doc = OpenPhoto(40, 30);
  ASSERT_NE(doc, nullptr);
  auto* twirl = new CEffect12103(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = DialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Twirl");
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_TWIRL_LEFT), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, FXD_TWIRL_RIGHT), UINT(BST_UNCHECKED));
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_TURNS), 1);
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_DEGREES), 90);
    Serve();
    dlg->pending = 0;
    Slide(dialog, FXD_TWIRL_DEGREES, 0);
    EXPECT_EQ(twirl->param[0], -360);
    EXPECT_EQ(dlg->pending, 1) << "one preview a move";
    Serve();
    dlg->pending = 0;
    Click(dialog, FXD_TWIRL_RIGHT);
    EXPECT_EQ(twirl->param[0], 360);
    EXPECT_EQ(dlg->pending, 1);
    Slide(dialog, FXD_TWIRL_TURNS, 10);
    Slide(dialog, FXD_TWIRL_DEGREES, 359);
    EXPECT_EQ(twirl->param[0], 3959);
    Serve();
    Click(dialog, FXD_RESET);
    EXPECT_EQ(twirl->param[0], 90);
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_TURNS), 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_TWIRL_DEGREES), 90);
    Serve();
    dlg->pending = 0;
    Click(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 0) << "a reset on the defaults asks for no preview";
    Serve();
    Click(dialog, IDCANCEL);
  });
  EffectSaveInt(45, -450);
  EXPECT_EQ(RunCommand(twirl, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ran);
}

TEST_F(DistortDialogs, TwirlAppliesUndoesAndRedoes) {
  constexpr int W = 160, H = 120;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  ImageHeader* base = doc->record->objects->bitmap;
  const std::vector<uint8_t> photo = ImageBytes(base);
  ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, photo);
  ImageHeader* dst = ImageOfBytes(IMG_RGB24, W, H, photo);
  ASSERT_TRUE(src && dst);
  const RectL whole = {0, H - 1, W - 1, 0};
  ASSERT_EQ(FxTwirlRun(dst, &whole, src, &whole, &whole, nullptr, 90), 0);
  const std::vector<uint8_t> twirled = ImageBytes(dst);
  ImgFree(src);
  ImgFree(dst);
  ASSERT_NE(twirled, photo);

  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    ran = true;
    Slide(dialog, FXD_TWIRL_TURNS, 0);
    Slide(dialog, FXD_TWIRL_DEGREES, 90);
    Serve();
    Click(dialog, IDOK);
    Serve();
  });
  EXPECT_EQ(RunCommand(new CEffect12103(doc), 7), 1);
  ASSERT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), twirled);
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
