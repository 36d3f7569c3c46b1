// The live preview of the effect dialogs on the virtual clock: bursts of changes make one build,
// auto-preview off waits for Preview, the layout holds for the run, the effect switch hands the
// view and the composite mode over once, and the source-copy builds choose reduced or full
// resolution, keep a full result across view changes and hand it to OK.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/dialogs/param_dlgs.h"
#include "effects/dialogs/source_effect_dlg.h"
#include "effects/effect_dialog.h"
#include "document/image_like.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "effects/window_effects.h"
#include "foundation/ui/slider.h"
#include "io/plugins/plugin_filters.h"
#include "platform/user/menu.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/foundation/memory/mem_test_util.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

// Blur counting its engine runs, the dialog's and the command's alike.
class CCountingBlur : public CWindowEffect12151 {
 public:
  using CWindowEffect12151::CWindowEffect12151;
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override {
    ++runs;
    return CWindowEffect12151::ApplyToTarget(ctx, target);
  }
  static int runs;
};
int CCountingBlur::runs = 0;

CEffectDlg* DialogOf(HWND dialog) {
  return dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(dialog));
}

// The control's command, and the requests it posted served at once.
void CommandServed(HWND dialog, int id, int code = BN_CLICKED) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(dialog, id)));
  EffectDialogTest::Serve();
}

// A release in the middle of the source view without a move: one zoom step.
void ClickView(HWND dialog, int id, bool in) {
  const HWND view = GetDlgItem(dialog, id);
  RECT r;
  GetClientRect(view, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageA(view, in ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, at);
  SendMessageA(view, in ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
}

// The pop-up of the dialog's switch menu that holds the first effect, and the state of its
// last item, the plug-in filters' place.
HMENU SwitchPopupOf(HWND dialog) {
  const HMENU menu = DialogOf(dialog)->switchMenu.m_hMenu;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (const HMENU popup = GetSubMenu(menu, i))
      for (int k = 0; k < GetMenuItemCount(popup); ++k)
        if (GetMenuItemID(popup, k) == CMD_ID_EFFECT_FIRST) return popup;
  return 0;
}

// The filter runs that started, by the filter's index.
std::vector<int> g_filterStarts;
int CountStart(PlugInFilterRequest* request, const PlugInFilterEntry*, int selector) {
  if (selector == PLUGIN_START) g_filterStarts.push_back(request->filterIndex);
  return 0;
}

bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PreviewTest : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    CCountingBlur::runs = 0;
    g_effectDlgLayout = -1;
  }
  // Blur run from the menu's flags with the steps in its dialog; the run's answer.
  int RunBlur(CImageDocument* doc, std::function<void(HWND)> steps) {
    WhenTheDialogRuns(std::move(steps));
    return RunCommand(new CCountingBlur(doc), 7);
  }
  // The masked dialog after one build at the radius, with the source view's visible part; null
  // when the dialog is not masked or the build did not run once.
  static CMaskedEffectDlg* BuildAtRadius(HWND dialog, int radius, RectL* visible) {
    auto* dlg = dynamic_cast<CMaskedEffectDlg*>(DialogOf(dialog));
    if (!dlg) return nullptr;
    SliderSetValue(dialog, 121, radius);
    CommandServed(dialog, 121, 0);
    Tick(1000);
    ImageViewGetVisibleRect(dialog, FXD_SOURCE_VIEW, visible);
    return CCountingBlur::runs == 1 ? dlg : nullptr;
  }
};

// An 8-bit shape of the size, opaque everywhere.
ImageHeader* OpaqueShape(int width, int height) {
  ImageHeader* shape = ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  const RectL whole = {0, height - 1, width - 1, 0};
  if (shape && ctx) ImgPaintRect(ctx, shape, &whole, &open);
  CtxFree(ctx);
  return shape;
}

TEST_F(PreviewTest, FiveChangesMakeOneBuildASecondAfterTheLast) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  RunBlur(doc, [&](HWND dialog) {
    Serve();
    Tick(1000);
    EXPECT_EQ(CCountingBlur::runs, 1) << "the first build comes on its own";
    CCountingBlur::runs = 0;
    for (int i = 0; i < 5; ++i) {
      SliderSetValue(dialog, 121, 2 + i);
      CommandServed(dialog, 121, 0);
      Tick(200);
    }
    Tick(799);
    EXPECT_EQ(CCountingBlur::runs, 0);
    Tick(1);
    EXPECT_EQ(CCountingBlur::runs, 1);
    Tick(5000);
    EXPECT_EQ(CCountingBlur::runs, 1);
    EXPECT_EQ(DialogOf(dialog)->pending, 0);
    // Auto-preview off: a change waits for Preview.
    CommandServed(dialog, FXD_AUTO_2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, FXD_PREVIEW_2)));
    SliderSetValue(dialog, 120, 50);
    CommandServed(dialog, 120, 0);
    Tick(3000);
    EXPECT_EQ(CCountingBlur::runs, 1);
    CommandServed(dialog, FXD_PREVIEW_2);
    Serve();
    EXPECT_EQ(CCountingBlur::runs, 2);
    // A view change with auto-preview off leaves the result stale; turning it on asks for one.
    ClickView(dialog, FXD_SOURCE_VIEW, true);
    Tick(1000);
    EXPECT_EQ(DialogOf(dialog)->resultCurrent, 0);
    CommandServed(dialog, FXD_AUTO_2);
    Tick(1000);
    EXPECT_EQ(CCountingBlur::runs, 3);
    CommandServed(dialog, IDCANCEL);
  });
}

TEST_F(PreviewTest, TheLayoutHoldsForTheRunAndTheSwitchHandsTheViewOverOnce) {
  CImageDocument* doc = OpenPhoto(400, 300);
  ASSERT_NE(doc, nullptr);
  RectL remembered = {};
  const std::string before = FileText(Settings());
  RunBlur(doc, [&](HWND dialog) {
    EXPECT_TRUE(Visible(dialog, FXD_SOURCE_VIEW) && Visible(dialog, FXD_RESULT_VIEW));
    EXPECT_FALSE(Visible(dialog, FXD_SINGLE_VIEW));
    Serve();
    Tick(1000);
    CCountingBlur::runs = 0;
    // The new pane shows the area unprocessed and the result follows at once.
    CommandServed(dialog, FXD_LAYOUT_2);
    EXPECT_EQ(CCountingBlur::runs, 1);
    EXPECT_TRUE(Visible(dialog, FXD_SINGLE_VIEW));
    EXPECT_FALSE(Visible(dialog, FXD_SOURCE_VIEW) || Visible(dialog, FXD_RESULT_VIEW));
    EXPECT_TRUE(Visible(dialog, FXD_LAYOUT_1) && !Visible(dialog, FXD_LAYOUT_2));
    CommandServed(dialog, IDCANCEL);
  });
  EXPECT_EQ(g_effectDlgLayout, 2);
  // The next dialog opens with one pane; zoomed in, it switches to Blur from the menu, whose
  // dialog shows the same area at the same scale.
  int zoom = 0;
  RectL shown = {};
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_TRUE(Visible(dialog, FXD_SINGLE_VIEW));
    ClickView(dialog, FXD_SINGLE_VIEW, true);
    ImageViewGetVisibleRect(dialog, FXD_SINGLE_VIEW, &remembered);
    SendMessageA(dialog, WM_COMMAND, CMD_ID_EFFECT_FIRST + 55, 0);
    EXPECT_NE(g_effectSwitchComposite, -1);
  });
  WhenTheDialogRuns([&](HWND dialog) {
    EXPECT_EQ(g_effectSwitchComposite, -1) << "taken by the next effect";
    zoom = ImageViewZoomPercent(ImageViewGetContext(dialog, FXD_SINGLE_VIEW));
    ImageViewGetVisibleRect(dialog, FXD_SINGLE_VIEW, &shown);
    CommandServed(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunCommand(new CCountingBlur(doc), 7), 0);  // the frame starts the chosen effect
  EXPECT_EQ(zoom, 200);
  EXPECT_EQ(std::vector<int>({shown.x0, shown.top, shown.x1, shown.bottom}),
            std::vector<int>({remembered.x0, remembered.top, remembered.x1, remembered.bottom}));
  RunBlur(doc, [&](HWND dialog) {
    zoom = ImageViewZoomPercent(ImageViewGetContext(dialog, FXD_SINGLE_VIEW));
    CommandServed(dialog, IDCANCEL);
  });
  EXPECT_EQ(zoom, 100) << "the remembered view is used once";
  // The dialog's placement is kept; the layout is not.
  std::string after = FileText(Settings());
  const std::string placement = "[Placement]\r\n12151=";
  const size_t at = after.find(placement);
  if (at != std::string::npos) after.erase(at, after.find("\r\n", at + placement.size()) + 2 - at);
  EXPECT_EQ(after, before);
  g_effectDlgLayout = 1;
}

// With no filter installed the switch menu's plug-in entry is greyed; with one, the entry gives
// way to the filter's pop-up, whose item ends the dialog as a switch and runs the filter.
TEST_F(PreviewTest, TheSwitchMenuGreysThePlugInEntryOrOffersTheFiltersInstalled) {
  CImageDocument* doc = OpenPhoto(400, 300);
  ASSERT_NE(doc, nullptr);
  RunBlur(doc, [&](HWND dialog) {
    const HMENU popup = SwitchPopupOf(dialog);
    const int last = GetMenuItemCount(popup) - 1;
    EXPECT_EQ(GetMenuItemID(popup, last), UINT(PLUGIN_MENU_PLACEHOLDER));
    EXPECT_TRUE(GetMenuState(popup, UINT(last), MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED) << "the effects stay";
    CommandServed(dialog, IDCANCEL);
  });

  PlugInFilterEntry entry = {};
  std::snprintf(entry.category, sizeof entry.category, "Colour");
  std::snprintf(entry.title, sizeof entry.title, "Warm");
  entry.modes = ~0u;
  entry.kind = PLUGIN_KIND_OLD;
  entry.run = CountStart;
  ASSERT_GE(PlugInRegisterFilter(entry), 0);
  g_filterStarts.clear();
  WhenTheDialogRuns([&](HWND dialog) {
    const HMENU popup = SwitchPopupOf(dialog);
    const HMENU filters = GetSubMenu(popup, GetMenuItemCount(popup) - 1);
    EXPECT_EQ(GetMenuItemID(filters, 0), UINT(PLUGIN_FIRST_COMMAND));
    EXPECT_FALSE(GetMenuState(filters, 0, MF_BYPOSITION) & MF_GRAYED);
    SendMessageA(dialog, WM_COMMAND, filters ? PLUGIN_FIRST_COMMAND : IDCANCEL, 0);
    EXPECT_NE(g_effectSwitchComposite, -1);
  });
  EXPECT_EQ(RunCommand(new CCountingBlur(doc), 7), 0);
  Serve();
  WaitIdle(doc);
  EXPECT_EQ(g_filterStarts, std::vector<int>{0});
  g_effectSwitchComposite = -1;
  PlugInFreeFilters();
}

TEST_F(PreviewTest, TheResultPaneLabelsTheZoomOfTheSourceView) {
  CImageDocument* doc = OpenPhoto(400, 300);
  ASSERT_NE(doc, nullptr);
  RunBlur(doc, [&](HWND dialog) {
    Serve();
    Tick(1000);
    EXPECT_EQ(ImageViewLabelPercent(dialog, FXD_RESULT_VIEW), 100);
    const struct {
      bool in;
      int zoom;
    } steps[] = {{true, 200}, {true, 300}, {true, 400}, {false, 300}, {false, 200},
                 {false, 100}, {false, 50}, {false, 33}};
    for (const auto& step : steps) {
      ClickView(dialog, FXD_SOURCE_VIEW, step.in);
      Tick(1000);
      Serve();
      EXPECT_EQ(ImageViewLabelPercent(dialog, FXD_SOURCE_VIEW), step.zoom);
      EXPECT_EQ(ImageViewLabelPercent(dialog, FXD_RESULT_VIEW), step.zoom) << step.zoom;
    }
    CommandServed(dialog, IDCANCEL);
  });
}

TEST_F(PreviewTest, SourceBuildsGoReducedOnlyBelowTheWorkAreaAndHandAFullResultToOk) {
  CImageDocument* doc = OpenPhoto(120, 90);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(RunBlur(doc, [&](HWND dialog) {
              CEffectDlg* dlg = DialogOf(dialog);
              ClickView(dialog, FXD_SOURCE_VIEW, false);  // 50 %: fewer pixels than the area
              Tick(1000);
              EXPECT_EQ(CCountingBlur::runs, 1);
              EXPECT_EQ(dlg->resultCurrent, 0) << "reduced";
              ClickView(dialog, FXD_SOURCE_VIEW, true);  // 100 %: all of them
              Tick(1000);
              EXPECT_EQ(CCountingBlur::runs, 2);
              EXPECT_EQ(dlg->resultCurrent, 1) << "full";
              ClickView(dialog, FXD_SOURCE_VIEW, true);  // 200 %: composed again, not run
              Tick(1000);
              EXPECT_EQ(CCountingBlur::runs, 2);
              CommandServed(dialog, IDOK);
            }),
            1);
  EXPECT_EQ(CCountingBlur::runs, 2) << "OK wrote the handed result";
  // A change without a new preview leaves the command to compute.
  EXPECT_EQ(RunBlur(doc, [&](HWND dialog) {
              ClickView(dialog, FXD_SOURCE_VIEW, true);
              Tick(1000);
              SliderSetValue(dialog, 121, 4);
              CommandServed(dialog, 121, 0);
              CommandServed(dialog, IDOK);
            }),
            1);
  EXPECT_EQ(CCountingBlur::runs, 4);
}

// The engine's mean of the radius over the rect of the image, the image's whole rect as bounds.
std::vector<uint8_t> MeanOver(ImageHeader* image, const RectL& rect, int radius) {
  ImageHeader* dst = CreateImageLike(image, RectWidth(rect), RectHeight(rect));
  EffectDesc* desc = FxMakeWindowMean(IMG_RGB24, radius, 100);
  RectL whole, bounds;
  RectOfImage(&whole, dst);
  RectOfImage(&bounds, image);
  std::vector<uint8_t> out;
  if (dst && desc && FxRun(dst, image, &whole, &rect, &bounds, desc, nullptr) == FX_DONE)
    out = ImageBytes(dst);
  FxFree(desc);
  ImgFree(dst);
  return out;
}

TEST_F(PreviewTest, ALimitedEffectRunsOverTheVisibleAreaAtEveryBuildAndHandsNothingOn) {
  CImageDocument* doc = OpenPhoto(640, 480);
  ASSERT_NE(doc, nullptr);
  auto* blur = new CCountingBlur(doc);
  blur->limited = 1;
  WhenTheDialogRuns([&](HWND dialog) {
    CEffectDlg* dlg = DialogOf(dialog);
    SliderSetValue(dialog, 121, 3);
    CommandServed(dialog, 121, 0);
    Tick(1000);
    ASSERT_EQ(CCountingBlur::runs, 1);
    RectL visible;
    ImageViewGetVisibleRect(dialog, FXD_SOURCE_VIEW, &visible);
    ASSERT_LT(RectWidth(visible), 640);
    ASSERT_NE(dlg->workImage, nullptr);
    EXPECT_EQ(dlg->workImage->width, RectWidth(visible));
    EXPECT_EQ(dlg->workImage->height, RectHeight(visible));
    // At 100 % the pane shows the work image as it is: the engine's run over the visible part,
    // reading the pixels around it.
    const std::vector<uint8_t> expected = MeanOver(doc->record->composite, visible, 3);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ImageBytes(dlg->previewImage), expected);
    EXPECT_EQ(dlg->resultCurrent, 0);
    EXPECT_EQ(blur->resultImage, nullptr);
    ClickView(dialog, FXD_SOURCE_VIEW, true);  // 200 %: a smaller visible part, run again
    Tick(1000);
    EXPECT_EQ(CCountingBlur::runs, 2);
    ImageViewGetVisibleRect(dialog, FXD_SOURCE_VIEW, &visible);
    EXPECT_EQ(ImageBytes(dlg->workImage), MeanOver(doc->record->composite, visible, 3));
    CommandServed(dialog, IDOK);
  });
  EXPECT_EQ(RunCommand(blur, 7), 1);
  EXPECT_EQ(CCountingBlur::runs, 3) << "OK computes the whole area";
}

TEST_F(PreviewTest, InObjectMaskModeThePreviewOutsideTheSelectionIsUnprocessed) {
  CImageDocument* doc = OpenPhoto(160, 120);
  ASSERT_NE(doc, nullptr);
  // The photo as the one editable object, whole and opaque, over a locked base; rows 40 to 59
  // and 80 to 99 selected, so that the view shows rows 40 to 99.
  ImageHeader* pixels = ImageOfBytes(IMG_RGB24, 160, 120, ImageBytes(doc->record->objects->bitmap));
  ImageHeader* shape = OpaqueShape(160, 120);
  ASSERT_TRUE(pixels && shape);
  AddObjectOverLockedBase(doc, pixels, shape);
  doc->objectModeFlags = DOC_OBJECTS_WHOLE;
  ImageHeader* selection = DocGetMask(doc->record, 1, 0);
  DrawContext* ctx = CtxCreate();
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  const RectL bands[] = {{0, 59, 159, 40}, {0, 99, 159, 80}};
  for (const RectL& band : bands) ImgPaintRect(ctx, selection, &band, &open);
  CtxFree(ctx);
  DocRedrawMaskAnew(nullptr, doc->record, 0);
  DocMaskChanged(doc->record);
  RunBlur(doc, [&](HWND dialog) {
    RectL visible;
    CMaskedEffectDlg* dlg = BuildAtRadius(dialog, 4, &visible);
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(dlg->objectMask, nullptr) << "object-mask mode";
    ASSERT_EQ(RectWidth(visible), dlg->previewImage->width) << "100 %";
    const std::vector<uint8_t> source = ImageBytes(dlg->sourceImage);
    const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
    const int pw = dlg->previewImage->width;
    int outside = 0, outsideSame = 0, inside = 0, insideSame = 0;
    for (int j = 0; j < dlg->previewImage->height; ++j)
      for (int i = 0; i < pw; ++i) {
        const int y = visible.bottom + j;
        const bool same = RgbAt(shown, pw, i, j) == RgbAt(source, 160, visible.x0 + i, y);
        const bool selected = y < 60 || y >= 80;
        (selected ? inside : outside) += 1;
        (selected ? insideSame : outsideSame) += same;
      }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(outsideSame, outside);
    EXPECT_LT(insideSame, inside / 2) << "blurred";
    CommandServed(dialog, IDCANCEL);
  });
}

// An object away from the image's corner: the preview reads the object's shape where the object
// lies, so that its result is the blurred object (the shape read at the corner counted nothing
// and gave black, and the shape's own run read past the shape).
TEST_F(PreviewTest, InObjectMaskModeThePreviewBlursTheObjectWhereItLies) {
  CImageDocument* doc = OpenPhoto(200, 150);
  ASSERT_NE(doc, nullptr);
  constexpr int OX = 100, OY = 70, W = 80, H = 60;
  const std::vector<uint8_t> photo = ImageBytes(doc->record->objects->bitmap);
  ImageHeader* whole = ImageOfBytes(IMG_RGB24, 200, 150, photo);
  ImageHeader* pixels = ImgCreate(IMG_RGB24, W, H, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* shape = OpaqueShape(W, H);
  ASSERT_TRUE(whole && pixels && shape);
  ImgComposite(nullptr, pixels, 0, 0, W, H, nullptr, whole, OX, OY, W, H, nullptr, 0);
  ImgFree(whole);
  const RectL objectWhole = {0, H - 1, W - 1, 0};
  // The engine's mean of radius 1 over the object alone.
  ImageHeader* blurred = ImageOfBytes(IMG_RGB24, W, H, ImageBytes(pixels));
  EffectDesc* mean = FxMakeWindowMean(IMG_RGB24, 1, 100);
  ASSERT_EQ(FxRun(blurred, pixels, &objectWhole, &objectWhole, &objectWhole, mean, nullptr),
            FX_DONE);
  FxFree(mean);
  const std::vector<uint8_t> expected = ImageBytes(blurred);
  ImgFree(blurred);
  AddObjectOverLockedBase(doc, pixels, shape);
  ObjectNode* node = doc->record->objects->next;
  node->rect = node->box = {OX, OY + H - 1, OX + W - 1, OY};
  DocUpdateCoverage(doc->record, nullptr);
  doc->objectModeFlags = DOC_OBJECTS_WHOLE;
  RunBlur(doc, [&](HWND dialog) {
    RectL visible;
    CMaskedEffectDlg* dlg = BuildAtRadius(dialog, 1, &visible);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(visible.x0, OX);
    EXPECT_EQ(visible.bottom, OY);
    ASSERT_EQ(RectWidth(visible), dlg->previewImage->width) << "100 %";
    const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
    const int pw = dlg->previewImage->width;
    int wrong = 0;
    for (int j = 1; j + 1 < dlg->previewImage->height; ++j)
      for (int i = 1; i + 1 < pw; ++i)
        wrong += RgbAt(shown, pw, i, j) !=
                 RgbAt(expected, W, visible.x0 + i - OX, visible.bottom + j - OY);
    EXPECT_EQ(wrong, 0);
    CommandServed(dialog, IDCANCEL);
  });
}

TEST_F(PreviewTest, CancelRebuildsTheCompositeInTheSavedMode) {
  CImageDocument* doc = OpenPhoto(120, 90);
  ASSERT_NE(doc, nullptr);
  DocBuildComposite(doc->record, 0);
  RunBlur(doc, [&](HWND dialog) {
    EXPECT_EQ(doc->record->compositeScope, 1);
    CommandServed(dialog, IDCANCEL);
  });
  EXPECT_EQ(doc->record->compositeScope, 0);
}

TEST_F(PreviewTest, APreviewImageThatCannotBeMadeKeepsTheOldOne) {
  CImageDocument* doc = OpenPhoto(120, 90);
  ASSERT_NE(doc, nullptr);
  RunBlur(doc, [&](HWND dialog) {
    CEffectDlg* dlg = DialogOf(dialog);
    ImageHeader* before = dlg->previewImage;
    ASSERT_NE(before, nullptr);
    ClickView(dialog, FXD_SOURCE_VIEW, false);  // 50 %: a smaller preview is needed
    bool prepared;
    {
      // The report is answered by a box that needs no memory of its own.
      BoxScript boxes({IDOK});
      MemoryCeiling ceiling;
      ceiling.Take({1 << 20, 65536, 4096, 1024, 256, 64, 16});
      prepared = dlg->PreparePreviewImage();
      EXPECT_EQ(boxes.shown(), 1) << "the shortage is reported";
    }
    EXPECT_FALSE(prepared);
    EXPECT_EQ(dlg->previewImage, before);
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Tick(1000);
    EXPECT_TRUE(dlg->PreparePreviewImage());
    CommandServed(dialog, IDCANCEL);
  });
}

TEST(EffectFilter, TheLastCharacterSeparatesTheParts) {
  char out[64];
  ASSERT_TRUE(EffectSplitFilter("Images|*.png|", out, sizeof out));
  EXPECT_EQ(std::string(out), "Images");
  EXPECT_EQ(std::string(out + 7), "*.png");
  EXPECT_EQ(out[13], '\0');
  EXPECT_FALSE(EffectSplitFilter("", out, sizeof out)) << "no filter";
  EXPECT_FALSE(EffectSplitFilter("Images|*.png|", out, 8)) << "does not fit";
}

}  // namespace
