// The selective colour dialog: the colour records and shifts it computes, the match map fitted
// into its frame, the dialog opening on the image's corner colour and the effect's values, each
// control setting its parameter and asking a preview, the to-colour choice setting the shifts,
// Reset keeping the from-colour, OK giving the engine's output with Undo and Redo, Cancel
// leaving the image, and its look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/colour_effects.h"
#include "effects/effect_settings.h"
#include "effects/dialogs/colour_replace_dlg.h"
#include "effects/engine/fx_hsl.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/hue_sat_light.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/ui/shell/road/photo.h"

namespace {

TEST(ColourReplaceMaths, RecordsShiftsAndFit) {
  // Degrees = hue x 360 / 6144 and bytes x 255 / 1024; back bytes x 1024 / 255.
  const ColorRec hls = ReplaceHlsRecord({3413, 512, 1024});
  EXPECT_EQ(hls.model, CLR_HLS);
  EXPECT_EQ(ClrGetWord(hls, 0), 199);
  EXPECT_EQ(hls.comp[2], 255);  // lightness
  EXPECT_EQ(hls.comp[3], 127);  // saturation
  const ReplaceHsl back = ReplaceHslOf(hls);
  EXPECT_EQ(back.hue, 199 * 6144 / 360);
  EXPECT_EQ(back.saturation, 127 * 1024 / 255);
  EXPECT_EQ(back.lightness, 1024);

  struct Shift {
    int32_t from, to, percent;
  };
  for (const Shift s : {Shift{512, 255, 100}, Shift{512, 127, 0}, Shift{512, 0, -100},
                        Shift{0, 0, 0}, Shift{0, 255, 100}, Shift{1024, 255, 0},
                        Shift{256, 191, 66}}) {
    EXPECT_EQ(HslShiftPercent(s.from, s.to), s.percent) << s.from << " to " << s.to;
  }
  // The short way round: 200 degrees from red is 160 back.
  EXPECT_EQ(ReplaceHueShift(0, FxHueOfDegrees(200)), -160);
  EXPECT_EQ(ReplaceHueShift(FxHueOfDegrees(200), 0), 160);
  // 20 degrees is 341 units, which is 19.98 degrees.
  EXPECT_EQ(ReplaceHueShift(FxHueOfDegrees(350), FxHueOfDegrees(10)), 19);
  EXPECT_EQ(ReplaceHueShift(1024, 2048), 60);

  struct Fit {
    int32_t bw, bh, cw, ch;
    RECT want;
  };
  for (const Fit f : {Fit{200, 100, 100, 100, {0, 25, 100, 75}},   // wide: centred vertically
                      Fit{50, 200, 100, 100, {37, 0, 62, 100}},    // tall: centred across
                      Fit{100, 100, 100, 100, {0, 0, 100, 100}},
                      Fit{10000, 1, 100, 80, {0, 39, 100, 40}}}) {  // never below a pixel
    const RECT r = ReplaceFitRect(f.bw, f.bh, f.cw, f.ch);
    EXPECT_EQ(r.left, f.want.left) << f.bw << "x" << f.bh;
    EXPECT_EQ(r.top, f.want.top) << f.bw << "x" << f.bh;
    EXPECT_EQ(r.right, f.want.right) << f.bw << "x" << f.bh;
    EXPECT_EQ(r.bottom, f.want.bottom) << f.bw << "x" << f.bh;
  }
}

using ColourReplaceDialog = EffectDialogTest;

CEffectDlg12113* DialogOf(HWND dialog) {
  return dynamic_cast<CEffectDlg12113*>(EffectDialogOf(dialog));
}

// The preview requests posted since the last call.
int PreviewRequests(HWND dialog) {
  int count = 0;
  for (MSG msg; PeekMessageA(&msg, dialog, FXD_MSG_PREVIEW, FXD_MSG_PREVIEW, PM_REMOVE);) ++count;
  return count;
}

ColorRec Hls(int degrees, int lightness, int saturation) {
  ColorRec hls = ClrPlain(CLR_HLS, 0, 0, lightness, saturation);
  ClrSetWord(&hls, 0, degrees);
  return hls;
}

// Entry `n` of the drop-down (after its own colour) chosen as the user does.
void ChooseEntry(HWND dialog, int id, int n) {
  const HWND combo = GetDlgItem(dialog, id);
  SendMessageA(combo, CB_SETCURSEL, n, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo));
}

// The photo's top left pixel as the engine's fixed point.
ReplaceHsl CornerOf(const std::vector<uint8_t>& photo, int width, int height) {
  const uint32_t rgb = RgbAt(photo, width, 0, height - 1);
  ReplaceHsl c;
  FxRgbToHsl(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255, &c.hue, &c.saturation, &c.lightness);
  return c;
}

TEST_F(ColourReplaceDialog, OpensOnTheCornerColourAndItsControlsSetTheParameters) {
  constexpr int W = 80, H = 60;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const ReplaceHsl corner = CornerOf(ImageBytes(doc->record->objects->bitmap), W, H);
  // The drop-downs offer two colours: a light blue and a dark green.
  ColorContext* context = CmsCurrentContext();
  ASSERT_NE(context, nullptr);
  const ColorRec blue = Hls(200, 191, 255), green = Hls(120, 100, 200);
  PalKindClear(context, 5);
  ASSERT_EQ(PalKindAppend(context, 5, &blue, "blue"), 0);
  ASSERT_EQ(PalKindAppend(context, 5, &green, "green"), 1);
  PalSetCurrentKind(context, 5);
  // The shifts and tolerance kept from the last run.
  EffectSaveInt(29, 40);
  EffectSaveInt(30, -30);
  EffectSaveInt(42, 20);
  EffectSaveInt(68, 70);
  auto* effect = new CEffect12113(doc);
  bool ran = false;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg12113* dlg = DialogOf(dialog);
    ASSERT_NE(dlg, nullptr);
    ran = true;
    Serve();
    PreviewRequests(dialog);
    // The from-colour comes from the image, the rest from the effect.
    EXPECT_EQ(effect->param[0], corner.hue);
    EXPECT_EQ(effect->param[1], corner.saturation);
    EXPECT_EQ(effect->param[2], corner.lightness);
    struct Control {
      int id, param, shown, min, max, set;
    };
    const Control controls[] = {{FXD_REPLACE_HUE, 3, 40, -180, 180, -75},
                                {FXD_REPLACE_SATURATION, 4, -30, -100, 100, 55},
                                {FXD_REPLACE_LIGHTNESS, 5, 20, -100, 100, -45},
                                {FXD_REPLACE_TOLERANCE, 6, 70, 1, 100, 12}};
    for (const Control& c : controls) {
      SCOPED_TRACE(c.id);
      EXPECT_EQ(SliderGetValue(dialog, c.id), c.shown);
      SliderSetValue(dialog, c.id, -100000);
      EXPECT_EQ(SliderGetValue(dialog, c.id), c.min);
      SliderSetValue(dialog, c.id, 100000);
      EXPECT_EQ(SliderGetValue(dialog, c.id), c.max);
      SlideItem(dialog, c.id, c.set);
      EXPECT_EQ(effect->param[c.param], c.set);
      EXPECT_EQ(PreviewRequests(dialog), 1);
    }
    // The to-colour follows the shifts.
    const ReplaceHsl to = dlg->To();
    ReplaceHsl want = corner;
    FxAdjustHsl(&want.hue, &want.saturation, &want.lightness, -75, 55, -45);
    EXPECT_EQ(to.hue, want.hue);
    EXPECT_EQ(to.saturation, want.saturation);
    EXPECT_EQ(to.lightness, want.lightness);

    // The from-colour picked from the preview: red, through its HLS record (lightness byte
    // 127, which is 509).
    ColorRec picked = ClrPlain(CLR_RGB, 0, 0, 255, 0);  // stored blue first
    dlg->OnColorPicked(&picked);
    EXPECT_EQ(PreviewRequests(dialog), 1);
    EXPECT_EQ(std::vector<int32_t>(effect->param, effect->param + 3),
              (std::vector<int32_t>{0, 1024, 509}));
    // The blue as the to-colour: 160 degrees back, the full saturation kept, the lightness
    // just under half way up (191 is 766 of 1024: 257 of the 515 above 509).
    ChooseEntry(dialog, FXD_REPLACE_TO, 1);
    EXPECT_EQ(PreviewRequests(dialog), 1);
    EXPECT_EQ(std::vector<int32_t>(effect->param + 3, effect->param + 7),
              (std::vector<int32_t>{-160, 0, 49, 12}));
    EXPECT_EQ(SliderGetValue(dialog, FXD_REPLACE_HUE), -160);
    EXPECT_EQ(SliderGetValue(dialog, FXD_REPLACE_SATURATION), 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_REPLACE_LIGHTNESS), 49);
    // The green as the from-colour; the shifts stay.
    ChooseEntry(dialog, FXD_REPLACE_FROM, 2);
    EXPECT_EQ(PreviewRequests(dialog), 1);
    EXPECT_EQ(std::vector<int32_t>(effect->param, effect->param + 6),
              (std::vector<int32_t>{2048, 200 * 1024 / 255, 100 * 1024 / 255, -160, 0, 49}));

    // A drop-down notice that picks nothing asks nothing.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FXD_REPLACE_TO, CBN_DROPDOWN),
                 LPARAM(GetDlgItem(dialog, FXD_REPLACE_TO)));
    EXPECT_EQ(PreviewRequests(dialog), 0);

    // Reset: the shifts and tolerance back, the from-colour kept; again, nothing asked.
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(PreviewRequests(dialog), 1);
    EXPECT_EQ(std::vector<int32_t>(effect->param, effect->param + 7),
              (std::vector<int32_t>{2048, 803, 401, 0, 0, 0, 50}));
    EXPECT_EQ(SliderGetValue(dialog, FXD_REPLACE_HUE), 0);
    EXPECT_EQ(SliderGetValue(dialog, FXD_REPLACE_TOLERANCE), 50);
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(PreviewRequests(dialog), 0);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(effect, RUN_INTERACTIVE);
  EXPECT_TRUE(ran);
}

TEST_F(ColourReplaceDialog, TheMatchMapFramesTheReducedImageCentred) {
  ASSERT_NE(OpenPhoto(10, 10), nullptr);
  struct Case {
    int width, height;
    bool across;  // centred across (a tall image), else up and down
  };
  for (const Case c : {Case{40, 200, true}, Case{300, 60, false}}) {
    SCOPED_TRACE(c.width);
    const std::string path = (folder_ / (std::to_string(c.width) + ".png")).string();
    ASSERT_TRUE(WritePhoto(path, c.width, c.height));
    CImageDocument* doc = Open(path, false);
    ASSERT_NE(doc, nullptr);
    WhenTheDialogRuns([&](HWND dialog) {
      CEffectDlg12113* dlg = DialogOf(dialog);
      ASSERT_NE(dlg, nullptr);
      RECT frame = {7, 151, 87, 231};  // the template's frame
      MapDialogRect(dialog, &frame);
      RECT at;
      GetWindowRect(GetDlgItem(dialog, FXD_REPLACE_MAP), &at);
      MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&at), 2);
      const RECT fit = ReplaceFitRect(c.width, c.height, frame.right - frame.left,
                                      frame.bottom - frame.top);
      EXPECT_EQ(at.left, frame.left + fit.left);
      EXPECT_EQ(at.top, frame.top + fit.top);
      EXPECT_EQ(at.right - at.left, dlg->reduced->width);
      EXPECT_EQ(at.bottom - at.top, dlg->reduced->height);
      EXPECT_EQ(dlg->matchMap->width, dlg->reduced->width);
      if (c.across) {
        EXPECT_EQ(at.bottom - at.top, frame.bottom - frame.top);
        EXPECT_NEAR((at.left + at.right) / 2.0, (frame.left + frame.right) / 2.0, 1.0);
      } else {
        EXPECT_EQ(at.right - at.left, frame.right - frame.left);
        EXPECT_NEAR((at.top + at.bottom) / 2.0, (frame.top + frame.bottom) / 2.0, 1.0);
      }
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunCommand(new CEffect12113(doc), RUN_INTERACTIVE);
  }
}

TEST_F(ColourReplaceDialog, OkGivesTheEngineOutputWithUndoAndRedoAndCancelLeavesTheImage) {
  constexpr int W = 160, H = 120;
  CImageDocument* doc = OpenPhoto(W, H);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  // The effect's own factory over the from-colour the dialog takes from the corner.
  const ReplaceHsl c = CornerOf(photo, W, H);
  ColorRec target = ClrPlain(CLR_HLS, 0, 0, c.lightness * 255 / 1024, c.saturation * 255 / 1024);
  ClrSetWord(&target, 0, c.hue * 360 / 6144);
  ImageHeader* want = ImageOfBytes(IMG_RGB24, W, H, photo);
  ImageHeader* src = ImageOfBytes(IMG_RGB24, W, H, photo);
  ASSERT_TRUE(want && src);
  ASSERT_EQ(FxRunOnce(want, src, FxCreateSelectiveHsl(IMG_RGB24, 120, 40, -25, 80, target),
                      nullptr),
            FX_DONE);
  const std::vector<uint8_t> expected = ImageBytes(want);
  ImgFree(want);
  ImgFree(src);
  ASSERT_NE(expected, photo);

  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    WhenTheDialogRuns([&](HWND dialog) {
      SlideItem(dialog, FXD_REPLACE_HUE, 120);
      SlideItem(dialog, FXD_REPLACE_SATURATION, 40);
      SlideItem(dialog, FXD_REPLACE_LIGHTNESS, -25);
      SlideItem(dialog, FXD_REPLACE_TOLERANCE, 80);
      Serve();
      Tick(1000);
      EXPECT_EQ(PreviewDifferences(dialog, expected, W, 3), 0);
      SendMessageA(dialog, WM_COMMAND, answer, 0);
    });
    EXPECT_EQ(RunCommand(new CEffect12113(doc), RUN_INTERACTIVE | RUN_COMMIT),
              answer == IDOK ? 1 : 0);
    WaitIdle(doc);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), answer == IDOK ? expected : photo);
  }
  doc->OnEditUndo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), photo);
  doc->OnEditRedo();
  WaitIdle(doc);
  EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), expected);
}

TEST_F(ColourReplaceDialog, LooksAsReviewed) {
  CImageDocument* doc = OpenPhoto(320, 240);
  ASSERT_NE(doc, nullptr);
  WhenTheDialogRuns([&](HWND dialog) {
    ClickItem(dialog, FXD_RESET);
    SlideItem(dialog, FXD_REPLACE_HUE, 90);
    EXPECT_EQ(DialogShot(dialog, "dialog_12113"), "");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunCommand(new CEffect12113(doc), RUN_INTERACTIVE);
}

}  // namespace
