// The step lists' dialogs from their Effects rows: a thumbnail click queues its step with the
// current values and applies it to the preview, the value controls repaint the thumbnails (the
// angle's field and ramp moving together), Reset gives the defaults with an empty list, OK
// applies the list as the effect's own run does, Undo and Redo, and Cancel; a long list with
// noise replays to the pixels it applied.
#include <gtest/gtest.h>

#include <vector>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/script_run.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/step_list_dlgs.h"
#include "effects/effect_settings.h"
#include "effects/step_list_effect.h"
#include "foundation/units.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "ui/controls/color_ramp.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/document_commands.h"

namespace {

constexpr int W = 120, H = 90;
constexpr UINT ROW_12173 = CMD_ID_EFFECT_FIRST + 72;

struct Step {
  int32_t kind, a, b;
};

// The steps one after the other over an image of the bytes, as the effect applies each.
std::vector<uint8_t> StepsOver(CImageDocument* doc, std::vector<uint8_t> bytes,
                               const std::vector<Step>& steps) {
  CStepEffect12173 effect(doc);
  const RectL whole = {0, H - 1, W - 1, 0};
  for (const Step& s : steps) {
    ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, bytes);
    ImageHeader* dst = ImageOfBytes(IMG_RGB24, W, H, bytes);
    const bool done = src && dst &&
                      effect.ApplyStep(nullptr, dst, whole, src, whole, s.kind, s.a, s.b, 0) ==
                          EFFECT_DONE;
    bytes = done ? ImageBytes(dst) : std::vector<uint8_t>();
    ImgFree(src);
    ImgFree(dst);
  }
  return bytes;
}

std::vector<Step> Queued(const CStepListEffectCommand* effect) {
  std::vector<Step> out;
  for (const StepNode* n = effect->stepHead; n; n = n->next) out.push_back({n->kind, n->a, n->b});
  return out;
}

bool operator==(const Step& x, const Step& y) {
  return x.kind == y.kind && x.a == y.a && x.b == y.b;
}

// Every thumbnail of the dialog painted, so that a later repaint request shows.
void PaintThumbnails(HWND dialog, int count) {
  for (int i = 0; i < count; ++i) UpdateWindow(GetDlgItem(dialog, FXD_STEP_THUMB + i));
}

int ThumbnailsToPaint(HWND dialog, int count) {
  int waiting = 0;
  for (int i = 0; i < count; ++i)
    waiting += GetUpdateRect(GetDlgItem(dialog, FXD_STEP_THUMB + i), nullptr, FALSE) ? 1 : 0;
  return waiting;
}

// The ramp pressed and released `p` pixels along its track.
void PressRamp(HWND dialog, int p) {
  const HWND ramp = GetWindow(GetDlgItem(dialog, FXD_STEP_RAMP), GW_CHILD);
  RECT r;
  GetClientRect(ramp, &r);
  const int x = ColorRampThumbMetrics(r.bottom).half + p;
  SendMessageA(ramp, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.bottom / 2));
  SendMessageA(ramp, WM_LBUTTONUP, 0, MAKELPARAM(x, r.bottom / 2));
}

int RampLength(HWND dialog) {
  const HWND ramp = GetWindow(GetDlgItem(dialog, FXD_STEP_RAMP), GW_CHILD);
  RECT r;
  GetClientRect(ramp, &r);
  return r.right - 2 * ColorRampThumbMetrics(r.bottom).half;
}

using StepListDialogs = EffectDialogTest;

TEST(StepListKinds, EachDialogHasDistinctKindsOfItsThumbnails) {
  struct Case {
    UINT templateId;
    int count;
  };
  std::vector<int32_t> all;
  for (const Case c : {Case{12173, 5}, Case{12174, 9}, Case{12175, 5}}) {
    for (int i = 0; i < c.count; ++i) {
      const int32_t kind = StepKindOf(c.templateId, FXD_STEP_THUMB + i);
      EXPECT_TRUE(kind >= 1 && kind <= 20 && kind != 5) << c.templateId << " " << i;
      for (int32_t seen : all) EXPECT_NE(kind, seen) << c.templateId << " " << i;
      all.push_back(kind);
    }
    EXPECT_EQ(StepKindOf(c.templateId, FXD_STEP_THUMB + c.count), 0);
    EXPECT_EQ(StepKindOf(c.templateId, FXD_STEP_THUMB - 1), 0);
  }
  EXPECT_EQ(StepKindOf(12142, FXD_STEP_THUMB), 0);
}

TEST_F(StepListDialogs, ClicksQueueStepsAndOkAppliesTheListWithUndoAndRedo) {
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  EffectSaveInt(2558, 10);
  EffectSaveInt(2559, 0);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  const int32_t blur = StepKindOf(12173, FXD_STEP_THUMB + 2);
  const int32_t directional = StepKindOf(12173, FXD_STEP_THUMB + 4);
  std::vector<uint8_t> once, twice;
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = static_cast<CStepListDlg*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    CStepListEffect* effect = dlg->stepEffect;
    ran = true;
    Serve();
    EXPECT_EQ(dlg->allowReduced, 0);

    // The amount's slider and the angle's field and ramp, each repainting every thumbnail.
    PaintThumbnails(dialog, 5);
    SlideItem(dialog, FXD_STEP_VALUE_A, 40);
    EXPECT_EQ(effect->stepValueA, 40);
    EXPECT_EQ(ThumbnailsToPaint(dialog, 5), 5);
    // Held to the field's 360, which the ramp (where Tab leaves the focus) reports as 0.
    TypeInto(dialog, FXD_STEP_VALUE_B, "400");
    EXPECT_TRUE(effect->stepValueB == 360 || effect->stepValueB == 0) << effect->stepValueB;
    EXPECT_EQ(VfGetValue(dialog, FXD_STEP_VALUE_B, UNIT_PLAIN), double(effect->stepValueB));
    TypeInto(dialog, FXD_STEP_VALUE_B, "90");
    EXPECT_EQ(effect->stepValueB, 90);
    EXPECT_EQ(RampGetValue(dialog, FXD_STEP_RAMP), 90);
    PaintThumbnails(dialog, 5);
    const int length = RampLength(dialog);
    const int half = ColorRampTrack(length / 2, length, 0, 360);
    PressRamp(dialog, length / 2);
    EXPECT_EQ(effect->stepValueB, half);
    EXPECT_EQ(VfGetValue(dialog, FXD_STEP_VALUE_B, UNIT_PLAIN), double(half));
    EXPECT_EQ(SliderGetValue(dialog, FXD_STEP_VALUE_A), 40);
    EXPECT_EQ(ThumbnailsToPaint(dialog, 5), 5);
    TypeInto(dialog, FXD_STEP_VALUE_B, "30");
    Serve();
    EXPECT_EQ(effect->stepHead, nullptr) << "values alone queue nothing";

    // Two clicks: each queues its kind with the values of the moment and shows in the preview.
    once = StepsOver(doc, photo, {{blur, 40, 30}});
    twice = StepsOver(doc, once, {{directional, 70, 30}});
    ASSERT_FALSE(once.empty() || twice.empty());
    ASSERT_NE(once, photo);
    ASSERT_NE(twice, once);
    PaintThumbnails(dialog, 5);
    ClickItem(dialog, FXD_STEP_THUMB + 2);
    EXPECT_EQ(Queued(effect), (std::vector<Step>{{blur, 40, 30}}));
    EXPECT_EQ(PreviewDifferences(dialog, once, W, 3), 0);
    EXPECT_EQ(ThumbnailsToPaint(dialog, 5), 5);
    SlideItem(dialog, FXD_STEP_VALUE_A, 70);
    EXPECT_EQ(PreviewDifferences(dialog, once, W, 3), 0) << "a value leaves the result";
    ClickItem(dialog, FXD_STEP_THUMB + 4);
    EXPECT_EQ(Queued(effect), (std::vector<Step>{{blur, 40, 30}, {directional, 70, 30}}));
    EXPECT_EQ(PreviewDifferences(dialog, twice, W, 3), 0);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  ASSERT_EQ(DocumentCommand(doc, ROW_12173, CN_COMMAND, nullptr, 0), 1);
  WaitIdle(doc);
  ASSERT_TRUE(ran);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), twice);
  auto* done = dynamic_cast<CStepEffect12173*>(doc->GetUndoTop());
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(Queued(done), (std::vector<Step>{{blur, 40, 30}, {directional, 70, 30}}));
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), twice);
}

// Each dialog: its second value's control, a click, then Reset to the defaults with an empty
// list and the untouched preview; a Reset on the defaults builds nothing; Cancel leaves the
// photo.
TEST_F(StepListDialogs, ResetGivesTheDefaultsAndCancelChangesNothing) {
  struct Case {
    UINT row;
    UINT keyA, keyB;
    int thumbs;
    int32_t defA, defB;
    int32_t reduced;
  };
  const Case cases[] = {
      {CMD_ID_EFFECT_FIRST + 72, 2558, 2559, 5, 10, 0, 0},
      {CMD_ID_EFFECT_FIRST + 73, 2560, 2561, 9, 10, 10, 0},
      {CMD_ID_EFFECT_FIRST + 74, 2562, 2563, 5, 10, 50, 1},
  };
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EffectSaveInt(c.keyA, 35);
    EffectSaveInt(c.keyB, 20);
    bool ran = false;
    WhenTheDialogRuns([&](HWND dialog) {
      auto* dlg = static_cast<CStepListDlg*>(EffectDialogOf(dialog));
      ASSERT_NE(dlg, nullptr);
      CStepListEffect* effect = dlg->stepEffect;
      ran = true;
      Serve();
      EXPECT_EQ(dlg->allowReduced, c.reduced);
      EXPECT_EQ(SliderGetValue(dialog, FXD_STEP_VALUE_A), 35);
      if (c.row == ROW_12173) {
        EXPECT_EQ(VfGetValue(dialog, FXD_STEP_VALUE_B, UNIT_PLAIN), 20.0);
        EXPECT_EQ(RampGetValue(dialog, FXD_STEP_RAMP), 20);
      } else {
        EXPECT_EQ(SliderGetValue(dialog, FXD_STEP_VALUE_B), 20);
        PaintThumbnails(dialog, c.thumbs);
        SlideItem(dialog, FXD_STEP_VALUE_B, 60);
        EXPECT_EQ(effect->stepValueB, 60);
        EXPECT_EQ(ThumbnailsToPaint(dialog, c.thumbs), c.thumbs);
      }
      ClickItem(dialog, FXD_STEP_THUMB + c.thumbs - 1);
      ASSERT_NE(effect->stepHead, nullptr);
      ASSERT_NE(PreviewDifferences(dialog, photo, W, 3), 0);

      ClickItem(dialog, FXD_RESET);
      EXPECT_EQ(effect->stepHead, nullptr);
      EXPECT_EQ(effect->stepValueA, c.defA);
      EXPECT_EQ(effect->stepValueB, c.defB);
      EXPECT_EQ(SliderGetValue(dialog, FXD_STEP_VALUE_A), c.defA);
      if (c.row == ROW_12173) {
        EXPECT_EQ(VfGetValue(dialog, FXD_STEP_VALUE_B, UNIT_PLAIN), double(c.defB));
        EXPECT_EQ(RampGetValue(dialog, FXD_STEP_RAMP), c.defB);
      } else {
        EXPECT_EQ(SliderGetValue(dialog, FXD_STEP_VALUE_B), c.defB);
      }
      EXPECT_EQ(PreviewDifferences(dialog, photo, W, 3), 0);

      // On the defaults: no build (a mark in the result stays).
      ASSERT_NE(dlg->workImage, nullptr);
      ImageHeader* work = dlg->workImage;
      uint8_t* first = ImgPixelAddress(work, 0, 0);
      *first ^= 0xFF;
      const uint8_t marked = *first;
      ClickItem(dialog, FXD_RESET);
      ASSERT_EQ(dlg->workImage, work);
      EXPECT_EQ(*ImgPixelAddress(work, 0, 0), marked);
      EXPECT_EQ(dlg->pending, 0);
      ClickItem(dialog, FXD_STEP_THUMB);
      Serve();
      ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(DocumentCommand(doc, c.row, CN_COMMAND, nullptr, 0), 1);
    WaitIdle(doc);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
    EXPECT_EQ(dynamic_cast<CStepListEffect*>(doc->GetUndoTop()), nullptr);
  }
}

TEST_F(StepListDialogs, LooksAsReviewedAfterTwoSteps) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  EffectSaveInt(2558, 30);
  EffectSaveInt(2559, 45);
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    ClickItem(dialog, FXD_STEP_THUMB + 3);
    ClickItem(dialog, FXD_STEP_THUMB + 4);
    EXPECT_EQ(DialogShot(dialog, "dialog_12173_two_steps"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CStepEffect12173(doc), RUN_INTERACTIVE);
}

// Six steps clicked, noise the fifth: the calls the list records, played on the same photo, make
// the pixels that OK applied.
TEST_F(StepListDialogs, ALongListWithNoiseAppliedFromTheDialogReplaysToItsPixels) {
  constexpr UINT ROW_12174 = CMD_ID_EFFECT_FIRST + 73;
  int noise = -1, plain = -1;
  for (int i = 0; i < 9; ++i)
    (StepKindIsNoise(StepKindOf(12174, FXD_STEP_THUMB + i)) ? noise : plain) = i;
  ASSERT_TRUE(noise >= 0 && plain >= 0);
  CImageDocument* doc = OpenPhoto(W, H);
  CImageDocument* replayed = OpenPhoto(W, H);
  ASSERT_TRUE(doc && replayed);
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    for (const int thumb : {plain, plain, plain, plain, noise, plain})
      ClickItem(dialog, FXD_STEP_THUMB + thumb);
    Serve();
    ClickItem(dialog, IDOK);
    Serve();
  });
  ASSERT_EQ(DocumentCommand(doc, ROW_12174, CN_COMMAND, nullptr, 0), 1);
  WaitIdle(doc);
  ASSERT_EQ(doc->history->GetCount(), 3);  // the photo's opening, then the list's two calls
  const ReplayPolicy listOnly = {[](DISPID id) { return id == AUTO_ID_OPEN_FILE; },
                                 [](DISPID) { return true; }};
  ReplayFailure failure;
  ASSERT_TRUE(AutoPlayList(*doc->history, replayed, nullptr, listOnly, &failure));
  WaitIdle(replayed);
  EXPECT_EQ(ImageBytes(replayed->record->objects->bitmap),
            ImageBytes(doc->record->objects->bitmap));
}

}  // namespace
