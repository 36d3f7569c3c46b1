// The Fourier filter's dialog: its sizes pushing each other, its resets, the spectrum the
// preview leaves in the pattern view with the two circles over it at the view's scale, and the
// picture as reviewed.
#include <gtest/gtest.h>

#include <vector>

#include "document/commands/command.h"
#include "document/doc_mask.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/band_filter_dlg.h"
#include "effects/dialogs/effect_dlg.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/engine/band_filter.h"
#include "effects/engine/fx_run.h"
#include "effects/engine_source_effects.h"
#include "foundation/ui/slider.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/painting/paint_rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"

namespace {

using BandFilterDialog = EffectDialogTest;

TEST(BandFilterCircles, TheSizesAtTheViewsScaleWithinTheirLimits) {
  struct Case {
    int32_t w, h, inner, outer, vw, vh;
    BandCircles want;
  };
  const Case cases[] = {
      {300, 200, 25, 50, 138, 138, {6, 13}},   // s = 138 / 512
      {300, 200, 1, 1, 138, 138, {0, 1}},      // the inner circle vanishes, the outer stays
      {300, 200, 256, 256, 138, 138, {68, 69}},
      {100, 400, 64, 80, 138, 138, {17, 21}},  // s = 138 / 512 from the height
      {30, 30, 10, 10, 138, 100, {31, 32}},    // s = 100 / 32
  };
  for (const Case& c : cases) {
    const BandCircles got = BandViewCircles(c.w, c.h, c.inner, c.outer, c.vw, c.vh);
    EXPECT_EQ(got.inner, c.want.inner) << c.w << " " << c.inner;
    EXPECT_EQ(got.outer, c.want.outer) << c.w << " " << c.outer;
  }
}

// Whether the view's picture is red at (x, y) of its client area.
bool RedAt(const Surface& shot, int x, int y) {
  return (shot.pixels[y * shot.stride + x] & 0xFFFFFF) == 0xFF0000;
}

TEST_F(BandFilterDialog, SizesPushEachOtherAndThePatternViewShowsTheSpectrumWithItsCircles) {
  CImageDocument* doc = OpenPhoto(300, 200);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  // The spectrum of the photo the preview asks for.
  ImageHeader* base = doc->record->objects->bitmap;
  ImageHeader* copy = ImgDuplicate(base);
  ImageHeader* spectrum = nullptr;
  ASSERT_EQ(FxRunOnce(copy, base, FxCreateBandFilter(base->type, 25, 50, 100, 100, 100,
                                                     &spectrum, 1),
                      nullptr),
            FX_DONE);
  ASSERT_NE(spectrum, nullptr);
  const std::vector<uint8_t> expected = ImageBytes(spectrum);
  ImgFree(spectrum);
  ImgFree(copy);
  auto* band = new CEffect12138(doc);
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = dynamic_cast<CEffectDlg12138*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    ClickItem(dialog, FXD_RESET);
    // The inner size above the outer pushes it up, and the other way.
    SlideItem(dialog, FXD_BAND_INNER, 60);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BAND_OUTER), 60);
    EXPECT_EQ(band->outer, 60);
    SlideItem(dialog, FXD_BAND_OUTER, 40);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BAND_INNER), 40);
    EXPECT_EQ(band->inner, 40);
    Serve();
    dlg->pending = 0;
    ClickItem(dialog, FXD_RESET);
    EXPECT_EQ(dlg->pending, 1);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BAND_INNER), 25);
    EXPECT_EQ(SliderGetValue(dialog, FXD_BAND_OUTER), 50);
    Serve();
    Tick(1000);
    Serve();
    EXPECT_NE(dlg->pattern, nullptr);
    EXPECT_EQ(ImageBytes(dlg->pattern), expected);
    EXPECT_EQ(band->previewFlag, 0);
    EXPECT_EQ(band->previewImage, nullptr);
    // 300 x 200 in 138 x 138: circles of 6 and 13 about (69, 69).
    const HWND view = GetDlgItem(dialog, FXD_BAND_VIEW);
    RECT client;
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 138);
    EXPECT_EQ(client.bottom, 138);
    RedrawWindow(view, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
    Serve();
    Surface shot;
    EXPECT_TRUE(WindowSnapshot(view, true, &shot));
    for (const int r : {6, 13}) {
      EXPECT_TRUE(RedAt(shot, 69 - r, 69)) << r;
      EXPECT_FALSE(RedAt(shot, 69 - r + 1, 69)) << r;
      EXPECT_FALSE(RedAt(shot, 69 - r - 1, 69)) << r;
    }
    EXPECT_EQ(DialogShot(dialog, "dialog_12138"), "");
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(band, RUN_INTERACTIVE), 0);
}

// The values held at the start are previewed at once: the pattern view shows their spectrum
// without a change of any slider.
TEST_F(BandFilterDialog, TheSpectrumOfTheStartingValuesShowsAtOnce) {
  CImageDocument* doc = OpenPhoto(300, 200);
  ASSERT_NE(doc, nullptr);
  g_effectDlgLayout = 1;
  auto* band = new CEffect12138(doc);
  WhenTheDialogRuns([&](HWND dialog) {
    auto* dlg = dynamic_cast<CEffectDlg12138*>(EffectDialogOf(dialog));
    ASSERT_NE(dlg, nullptr);
    // The spectrum of the photo for the values the dialog opened with.
    ImageHeader* base = doc->record->objects->bitmap;
    ImageHeader* copy = ImgDuplicate(base);
    ImageHeader* spectrum = nullptr;
    ASSERT_EQ(FxRunOnce(copy, base,
                        FxCreateBandFilter(base->type, band->inner, band->outer, band->gainA,
                                           band->gainB, band->gainC, &spectrum, 1),
                        nullptr),
              FX_DONE);
    ImgFree(copy);
    ASSERT_NE(spectrum, nullptr);
    const std::vector<uint8_t> expected = ImageBytes(spectrum);
    ImgFree(spectrum);
    Serve();
    Tick(1000);
    Serve();
    ASSERT_NE(dlg->pattern, nullptr);
    EXPECT_EQ(ImageBytes(dlg->pattern), expected);
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(band, RUN_INTERACTIVE), 0);
}

// At 100 % the preview shows the pixels that the effect applies, over the whole image and over
// a selection (whose bounds are the area transformed): a low pass, between the sizes halved.
TEST_F(BandFilterDialog, ThePreviewShowsWhatTheEffectApplies) {
  constexpr int W = 400, H = 300;
  const RectL whole = {0, H - 1, W - 1, 0}, part = {30, 200, 180, 20};
  for (const RectL* selected : {&whole, &part}) {
    SCOPED_TRACE(selected == &whole ? "whole" : "selection");
    CImageDocument* doc = OpenPhoto(W, H);
    ASSERT_NE(doc, nullptr);
    g_effectDlgLayout = 1;
    if (selected != &whole) {
      DrawContext* ctx = CtxCreate();
      const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
      ImgPaintRect(ctx, DocGetMask(doc->record, 1, 0), selected, &open);
      CtxFree(ctx);
      DocRedrawMaskAnew(nullptr, doc->record, 0);
      DocMaskChanged(doc->record);
    }
    const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
    auto* plain = new CEffect12138(doc);
    plain->inner = 10, plain->outer = 20, plain->gainA = 100, plain->gainB = 50, plain->gainC = 0;
    ASSERT_EQ(RunCommand(plain, RUN_COMMIT), 1);
    const std::vector<uint8_t> applied = ImageBytes(doc->record->objects->bitmap);
    ASSERT_NE(applied, photo);
    doc->OnEditUndo();
    WaitIdle(doc);
    auto* band = new CEffect12138(doc);
    WhenTheDialogRuns([&](HWND dialog) {
      SlideItem(dialog, FXD_BAND_INNER, 10);
      SlideItem(dialog, FXD_BAND_OUTER, 20);
      SlideItem(dialog, FXD_BAND_GAIN_A, 100);
      SlideItem(dialog, FXD_BAND_GAIN_A + 1, 50);
      SlideItem(dialog, FXD_BAND_GAIN_A + 2, 0);
      Serve();
      Tick(1000);
      Serve();
      EXPECT_EQ(PreviewDifferences(dialog, applied, W, 3), 0);
      ClickItem(dialog, IDOK);
    });
    ASSERT_EQ(RunCommand(band, RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), 1);
    EXPECT_EQ(ImageBytes(doc->record->objects->bitmap), applied);
  }
}

// The pattern view outlives the dialog's destroy handler, which frees the pattern: as the view
// goes it hands out no image, and drawing what it holds draws nothing.
struct ViewAtItsEnd {
  static inline WNDPROC proc = nullptr;
  static inline bool destroyed = false;
  static inline ImageHeader* held = nullptr;
  static LRESULT CALLBACK Proc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
      destroyed = true;
      held = ImageViewGetImage(GetParent(view), FXD_BAND_VIEW);
      ImageViewDrawImage(GetParent(view), FXD_BAND_VIEW, held, 2);
    }
    return CallWindowProcA(proc, view, message, wParam, lParam);
  }
};

TEST_F(BandFilterDialog, TheViewHoldsNoPatternOnceItIsFreed) {
  CImageDocument* doc = OpenPhoto(300, 200);
  ASSERT_NE(doc, nullptr);
  auto* band = new CEffect12138(doc);
  WhenTheDialogRuns([&](HWND dialog) {
    Serve();
    Tick(1000);
    Serve();
    const HWND view = GetDlgItem(dialog, FXD_BAND_VIEW);
    ASSERT_NE(ImageViewGetImage(dialog, FXD_BAND_VIEW), nullptr);
    ViewAtItsEnd::proc =
        WNDPROC(SetWindowLongPtrA(view, GWLP_WNDPROC, LONG_PTR(ViewAtItsEnd::Proc)));
    ClickItem(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(band, RUN_INTERACTIVE), 0);
  EXPECT_TRUE(ViewAtItsEnd::destroyed);
  EXPECT_EQ(ViewAtItsEnd::held, nullptr);
}

}  // namespace
