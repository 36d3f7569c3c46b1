// The variation dialogs from their Effects rows: each thumbnail's click steps its value (held to
// -100..100) and rebuilds the preview at once, the step slider and a settled view repaint every
// thumbnail, the colour balance's boxes, Reset back to the start values, OK applies what the
// engine gives for the stepped values with Undo and Redo, and Cancel leaves the photo.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/colour_effects.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/dialogs/variation_dlgs.h"
#include "effects/effect_settings.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/road/photo.h"
#include "ui/shell/document_commands.h"

namespace {

// WritePhoto-sized values come through OpenPhoto(W, H), and PreviewDifferences gets the same W
// with 3 bytes a pixel, so the preview is compared with bytes laid out like the photo's.
constexpr int W = 120, H = 90;
constexpr UINT ROW_BALANCE = CMD_ID_EFFECT_FIRST + 4, ROW_COMBINED = CMD_ID_EFFECT_FIRST + 5;
// String ids under which EffectSaveInt keeps a value. The first thumbnail test writes both before
// it opens a dialog, to show which saved value a run takes over and which it ignores.
constexpr UINT BALANCE_1_KEY = 47, FIRST_RANGE_KEY = 50;

using Bytes = std::vector<uint8_t>;

// The photo's bytes after an engine run over the whole of it.
Bytes Engine(const Bytes& photo, const std::function<int(ImageHeader*)>& run) {
  // The run works on a private image built from the bytes, so the caller's photo is left as it
  // was. A run that does not answer FX_DONE leaves out empty, which is why the tests assert that
  // an expected result is not empty before they compare with it.
  ImageHeader* image = ImageOfBytes(IMG_RGB24, W, H, photo);
  Bytes out;
  if (image && run(image) == FX_DONE) out = ImageBytes(image);
  ImgFree(image);
  return out;
}

Bytes Balanced(const Bytes& photo, const int32_t* p) {
  // Source and destination are the same image. p must hold seven values: the three balances, then
  // four 0 or 1 flags that the dialog shows as boxes 127 to 130.
  return Engine(photo, [&](ImageHeader* i) {
    return FxApplyColorBalance(i, i, nullptr, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
  });
}

Bytes Combined(const Bytes& photo, int32_t saturation, int32_t lightness, int32_t contrast) {
  return Engine(photo, [&](ImageHeader* i) {
    // The order counts, since the contrast step reads what the saturation and lightness step left
    // in the same image. If the first step fails, its code is returned and Engine gives back no
    // bytes.
    const int first = FxApplyHueSatLight(i, i, nullptr, 0, saturation, lightness);
    return first == FX_DONE ? FxApplyBrightContrast(i, i, nullptr, 0, contrast, 0) : first;
  });
}

CVariationDlg* VariationOf(HWND dialog) {
  // Gives null when the running dialog is of another class, so callers assert the result before
  // using it.
  return dynamic_cast<CVariationDlg*>(EffectDialogOf(dialog));
}

void PaintThumbnails(HWND dialog) {
  // UpdateWindow paints at once when a window has an update region, and this empties the region.
  // Tests call this before an action, so that a later count of waiting thumbnails can come from
  // that action alone.
  for (int i = 0; i < FXD_VARIATION_COUNT; ++i)
    UpdateWindow(GetDlgItem(dialog, FXD_VARIATION_THUMB + i));
}

int ThumbnailsToPaint(HWND dialog) {
  // GetUpdateRect with no rectangle and no erase just answers whether something waits to be
  // painted. It does not validate the window, so counting leaves the state unchanged.
  int waiting = 0;
  for (int i = 0; i < FXD_VARIATION_COUNT; ++i)
    waiting += GetUpdateRect(GetDlgItem(dialog, FXD_VARIATION_THUMB + i), nullptr, FALSE) ? 1 : 0;
  return waiting;
}

using VariationDialogs = EffectDialogTest;

// Each thumbnail of both dialogs: the value it steps, by how much and which way.
TEST_F(VariationDialogs, EachThumbnailStepsItsValueAndRebuildsThePreviewAtOnce) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  // Taken once before the loop. This works as the baseline for every case because each dialog run
  // below ends in Cancel.
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  // Saved values do not carry into a run: each starts from no change, the ranges as kept.
  EffectSaveInt(BALANCE_1_KEY, 40);
  // This kept 0 is why box 127 starts unchecked below while box 128 is checked. The 40 saved for
  // the first balance must not show up: value() has to start at 0.
  EffectSaveInt(FIRST_RANGE_KEY, 0);
  struct Case {
    UINT row;
    int id;
    int value;  // balance 1..3 (0..2); or 0 contrast, 1 lightness, 2 saturation
    int direction;
  };
  // Each value is stepped once up and once down, but the two dialogs pair their ids differently.
  // In the balance dialog 121 and 126 move the same value, in the combined one 121 and 122 do.
  const Case cases[] = {
      {ROW_BALANCE, 121, 1, 1},  {ROW_BALANCE, 122, 2, -1}, {ROW_BALANCE, 123, 0, -1},
      {ROW_BALANCE, 124, 0, 1},  {ROW_BALANCE, 125, 2, 1},  {ROW_BALANCE, 126, 1, -1},
      {ROW_COMBINED, 121, 0, 1}, {ROW_COMBINED, 122, 0, -1}, {ROW_COMBINED, 123, 1, 1},
      {ROW_COMBINED, 124, 1, -1}, {ROW_COMBINED, 125, 2, 1}, {ROW_COMBINED, 126, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.id);
    bool ran = false;
    // The callback is registered before DocumentCommand opens the dialog further down. The flag
    // ran shows that it was really called, since otherwise none of the checks inside it would have
    // counted.
    WhenTheDialogRuns([&](HWND dialog) {
      CVariationDlg* dlg = VariationOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      Serve();
      auto* balance = dynamic_cast<CEffectDlg12124*>(dlg);
      auto* combined = dynamic_cast<CCombinedColorDlg*>(dlg);
      ASSERT_TRUE(balance || combined);
      // Reads the live parameter at every call, so one lambda serves before and after each click.
      // For the combined dialog, value 1 gives index 3 - 1 = 2, the lightness, and value 2 gives
      // index 1, the saturation; contrast sits in the other effect.
      auto value = [&]() -> int32_t {
        if (balance) return balance->balance->param[c.value];
        const CCombinedColorEffect* e = combined->combined;
        return c.value == 0 ? e->brightContrast->param[1] : e->hueSatLight->param[3 - c.value];
      };
      EXPECT_EQ(value(), 0);
      if (balance) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 127), UINT(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 128), UINT(BST_CHECKED));
      }
      EXPECT_EQ(SliderGetValue(dialog, FXD_VARIATION_STEP), 10);
      SlideItem(dialog, FXD_VARIATION_STEP, 0);
      EXPECT_EQ(dlg->VariationStep, 1) << "a step is at least 1";
      SlideItem(dialog, FXD_VARIATION_STEP, 95);
      // Moving the slider has already marked the thumbnails for repaint. Without painting them
      // here, the count after the click would be full even if the click repainted nothing.
      PaintThumbnails(dialog);
      ClickItem(dialog, c.id);
      EXPECT_EQ(value(), 95 * c.direction);
      EXPECT_EQ(ThumbnailsToPaint(dialog), FXD_VARIATION_COUNT);
      // Near the end the thumbnail shows what is left of the step, and a click stops at 100.
      SlideItem(dialog, FXD_VARIATION_STEP, 10);
      // The value stands at 95 or -95, so a step of 10 would reach 105 or -105 and is held to 100
      // or -100. The first click goes there, and the second shows that the value stays.
      EXPECT_EQ(dlg->WouldBe(c.id), 100 * c.direction);
      ClickItem(dialog, c.id);
      EXPECT_EQ(value(), 100 * c.direction);
      ClickItem(dialog, c.id);
      EXPECT_EQ(value(), 100 * c.direction);
      // The preview shows the effect with that value, built without waiting for the timer.
      EXPECT_EQ(dlg->pending, 0);
      Bytes expected;
      if (balance) {
        expected = Balanced(photo, balance->balance->param);
      } else {
        // Index 1 is the saturation and 2 the lightness, the order Combined expects, with the
        // contrast after them.
        const int32_t* hsl = combined->combined->hueSatLight->param;
        expected = Combined(photo, hsl[1], hsl[2], combined->combined->brightContrast->param[1]);
      }
      ASSERT_FALSE(expected.empty());
      // Makes sure the effect really changes this photo; otherwise a preview that still showed the
      // untouched photo would pass the next check.
      EXPECT_NE(expected, photo);
      EXPECT_EQ(PreviewDifferences(dialog, expected, W, 3), 0);
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(DocumentCommand(doc, c.row, CN_COMMAND, nullptr, 0), 1);
    WaitIdle(doc);
    ASSERT_TRUE(ran);
  }
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
}

TEST_F(VariationDialogs, StepSliderSettledViewAndBoxesRepaintTheThumbnailsAndResetStartsOver) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  for (UINT row : {ROW_BALANCE, ROW_COMBINED}) {
    SCOPED_TRACE(row);
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CVariationDlg* dlg = VariationOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      Serve();
      PaintThumbnails(dialog);
      SlideItem(dialog, FXD_VARIATION_STEP, 30);
      EXPECT_EQ(dlg->VariationStep, 30);
      EXPECT_EQ(ThumbnailsToPaint(dialog), FXD_VARIATION_COUNT);
      PaintThumbnails(dialog);
      // Sends the view's notification by hand, with the control id in the low word and IVN_SETTLED
      // in the high word, so the test need not scroll or zoom the pane and wait for it to settle.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(dlg->sourceViewId, IVN_SETTLED), 0);
      EXPECT_EQ(ThumbnailsToPaint(dialog), FXD_VARIATION_COUNT);
      auto* balance = dynamic_cast<CEffectDlg12124*>(dlg);
      if (balance) {
        // A box is read at once and shows in the preview.
        ClickItem(dialog, 124);
        PaintThumbnails(dialog);
        // CheckDlgButton changes the box without notifying the dialog. The click that follows
        // delivers the notification, and the dialog then reads the unchecked state into param[6].
        CheckDlgButton(dialog, 130, BST_UNCHECKED);
        ClickItem(dialog, 130);
        EXPECT_EQ(balance->balance->param[6], 0);
        EXPECT_EQ(ThumbnailsToPaint(dialog), FXD_VARIATION_COUNT);
        EXPECT_EQ(PreviewDifferences(dialog, Balanced(photo, balance->balance->param), W, 3), 0);
        // Turned off so that Reset has a range box to restore as well as box 130 and the stepped
        // balance.
        CheckDlgButton(dialog, 127, BST_UNCHECKED);
        ClickItem(dialog, 127);
      } else {
        // At the step of 30 these give contrast 30, lightness 30 and saturation -30, so every
        // value the dialog steps is away from 0 when Reset is clicked.
        ClickItem(dialog, 121);
        ClickItem(dialog, 123);
        ClickItem(dialog, 126);
      }
      // The preview must differ from the photo before Reset, or the match with the photo
      // afterwards would prove nothing.
      ASSERT_NE(PreviewDifferences(dialog, photo, W, 3), 0);
      PaintThumbnails(dialog);
      ClickItem(dialog, FXD_RESET);
      EXPECT_EQ(dlg->VariationStep, 10);
      EXPECT_EQ(SliderGetValue(dialog, FXD_VARIATION_STEP), 10);
      EXPECT_EQ(ThumbnailsToPaint(dialog), FXD_VARIATION_COUNT);
      if (balance) {
        const int32_t* p = balance->balance->param;
        // Reset puts the three balances to 0 and turns the four flags on, including the two boxes
        // cleared above.
        EXPECT_EQ(std::vector<int32_t>(p, p + 7), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1}));
        for (int id = 127; id <= 130; ++id)
          EXPECT_EQ(IsDlgButtonChecked(dialog, id), UINT(BST_CHECKED)) << id;
      } else {
        const CCombinedColorEffect* e = dynamic_cast<CCombinedColorDlg*>(dlg)->combined;
        const int32_t* a = e->hueSatLight->param;
        const int32_t* b = e->brightContrast->param;
        EXPECT_EQ((std::vector<int32_t>{a[0], a[1], a[2], b[0], b[1], b[2]}),
                  (std::vector<int32_t>(6, 0)));
      }
      EXPECT_EQ(PreviewDifferences(dialog, photo, W, 3), 0);
      ClickItem(dialog, IDCANCEL);
    });
    // Remembered before the command, so that comparing it afterwards shows whether a cancelled
    // dialog put a command on the undo stack.
    const CCommand* top = doc->GetUndoTop();
    EXPECT_EQ(DocumentCommand(doc, row, CN_COMMAND, nullptr, 0), 1);
    WaitIdle(doc);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo) << "Cancel changes nothing";
    EXPECT_EQ(doc->GetUndoTop(), top);
  }
}

TEST_F(VariationDialogs, OkAppliesTheSteppedValuesWithUndoAndRedo) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const Bytes photo = ImageBytes(doc->record->objects->bitmap);
  struct Case {
    UINT row;
    std::vector<int> clicks;
    Bytes expected;
  };
  // At the starting step of 10, two clicks on 123 give -20 for the first balance and one click on
  // 121 gives 10 for the second.
  const int32_t balance[] = {-20, 10, 0, 1, 1, 1, 1};
  // In the combined row 121 raises the contrast to 10, 124 lowers the lightness to -10 and three
  // clicks on 125 bring the saturation to 30. Combined takes them as saturation, lightness,
  // contrast.
  const Case cases[] = {
      {ROW_BALANCE, {123, 123, 121}, Balanced(photo, balance)},
      {ROW_COMBINED, {121, 124, 125, 125, 125}, Combined(photo, 30, -10, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_FALSE(c.expected.empty());
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      ran = true;
      Serve();
      for (int id : c.clicks) ClickItem(dialog, id);
      Serve();
      ClickItem(dialog, IDOK);
      Serve();
    });
    ASSERT_EQ(DocumentCommand(doc, c.row, CN_COMMAND, nullptr, 0), 1);
    WaitIdle(doc);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), c.expected);
    doc->OnEditUndo();
    WaitIdle(doc);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
    doc->OnEditRedo();
    WaitIdle(doc);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), c.expected);
    // Undone again so that the next case starts from the photo, from which its expected bytes were
    // computed.
    doc->OnEditUndo();
    WaitIdle(doc);
  }
}

// A paletted photo: the thumbnails change a copy of the palette alone, and keep drawing with
// the palette the pane shows after a build has replaced it.
TEST_F(VariationDialogs, APalettedThumbnailDrawsWithThePanesCurrentPalette) {
  const std::string rgb = (folder_ / "photo.png").string(), path = (folder_ / "indexed.png").string();
  ASSERT_TRUE(WritePhoto(rgb, 60, 40));
  ASSERT_EQ(RunTool({"convert", rgb, "-colors", "16", "PNG8:" + path}), 0);
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(path, false);
  ASSERT_NE(doc, nullptr);
  // Without a paletted bitmap the checks on the thumbnail's palette below would have no subject.
  ASSERT_EQ(doc->record->objects->bitmap->type, IMG_PALETTED);
  for (UINT row : {ROW_BALANCE, ROW_COMBINED}) {
    SCOPED_TRACE(row);
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      CVariationDlg* dlg = VariationOf(dialog);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      Serve();
      // The second round clicks after the first build has replaced the palette, so a thumbnail
      // still holding the earlier one would be found.
      for (int round = 0; round < 2; ++round) {
        ClickItem(dialog, 124);
        PaintThumbnails(dialog);
        ASSERT_NE(dlg->thumbnail, nullptr);
        ASSERT_EQ(dlg->thumbnail->type, IMG_PALETTED);
        // The balance dialog's thumbnails are compared with its result pane, the combined dialog's
        // with its source pane.
        EXPECT_EQ(dlg->thumbnail->palette, ImageViewGetImage(dialog, row == ROW_BALANCE
                                                                         ? dlg->resultViewId
                                                                         : dlg->sourceViewId)
                                               ->palette);
      }
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(DocumentCommand(doc, row, CN_COMMAND, nullptr, 0), 1);
    WaitIdle(doc);
    EXPECT_TRUE(ran);
  }
}

TEST_F(VariationDialogs, LooksAsReviewedAfterTwoSteps) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    // In the combined dialog 123 raises the lightness and 125 the saturation, each by the starting
    // step of 10.
    ClickItem(dialog, 123);
    ClickItem(dialog, 125);
    EXPECT_EQ(DialogShot(dialog, "dialog_12155_two_steps"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CCombinedColorEffect(doc), RUN_INTERACTIVE);
}

}  // namespace
