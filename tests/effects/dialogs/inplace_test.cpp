// The in-place dialog base's builds: the first one a second after opening, the effect (an
// inversion) on the visible part, exactly the selected part processed, the unprocessed area
// after a cancelled run, and a palette image whose preview keeps its pixels while its palette
// changes.
#include <gtest/gtest.h>

#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/draw_context.h"
#include "raster/painting/paint_rect.h"
#include "effects/dialogs/inplace_effect_dlg.h"
#include "effects/effect_target.h"
#include "effects/engine/effect_desc.h"
#include "effects/engine/window_filter.h"
#include "effects/inplace_effect.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/rect.h"
#include "tests/effects/dialogs/dialog_fixture.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/road/photo.h"

namespace {

// 255 - v on every channel.
constexpr int32_t INVERT[27] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255};

class CInvert : public CInPlaceEffectCommand {
 public:
  explicit CInvert(CImageDocument* doc) : CInPlaceEffectCommand(doc, 5241) {}
  bool AskParameters() override {
    return CInPlaceEffectCommand::AskParameters() && EffectRunDialog(this, 12151) == FX_DIALOG_OK;
  }
  int BeginApply() override {
    desc = FxMakeUserKernelStrength(workType, INVERT, 100);
    return desc ? EFFECT_DONE : EFFECT_NO_MEMORY;
  }
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override {
    ++runs;
    seenMask = Record()->mask;
    seenBounds = Record()->maskBounds;
    return cancel ? EFFECT_CANCELLED : CInPlaceEffectCommand::ApplyToTarget(ctx, target);
  }
  static int runs;
  static bool cancel;
  // The document's selection as the run found it.
  static ImageHeader* seenMask;
  static RectL seenBounds;
};
int CInvert::runs = 0;
bool CInvert::cancel = false;
ImageHeader* CInvert::seenMask = nullptr;
RectL CInvert::seenBounds = {};

class CPreviewInPlace : public CInPlaceEffectDlg {
 public:
  CPreviewInPlace(CEffectCommand* e, UINT id) : CInPlaceEffectDlg(e, id, nullptr) {
    autoPreview = automatic;
  }
  static CPreviewInPlace* last;
  static bool automatic;
};
CPreviewInPlace* CPreviewInPlace::last = nullptr;
bool CPreviewInPlace::automatic = true;

int RunInPlace(CEffectCommand* command, UINT id) {
  CPreviewInPlace dialog(command, id);
  CPreviewInPlace::last = &dialog;
  const INT_PTR answer = dialog.DoModal();
  CPreviewInPlace::last = nullptr;
  return answer == IDOK ? FX_DIALOG_OK : FX_DIALOG_CANCEL;
}

class InPlaceTest : public EffectDialogTest {
 protected:
  void SetUp() override {
    EffectDialogTest::SetUp();
    previous_ = EffectSetDialogRunner(RunInPlace);
    CInvert::runs = 0;
    CInvert::cancel = false;
    CPreviewInPlace::automatic = true;
  }
  void TearDown() override {
    EffectSetDialogRunner(previous_);
    EffectDialogTest::TearDown();
  }
  // Runs the inversion's dialog with a build, then `check` with the dialog, then Cancel.
  void Build(CImageDocument* doc, std::function<void(CPreviewInPlace*)> check) {
    WhenTheDialogRuns([&](HWND dialog) {
      SendMessageA(dialog, WM_COMMAND, FXD_PREVIEW_1, 0);
      Serve();
      check(CPreviewInPlace::last);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunCommand(new CInvert(doc), RUN_INTERACTIVE);
  }

 private:
  EffectDialogRunner previous_ = nullptr;
};

// Per row of the preview, its pixels that are the inverse of the source's visible pixel there
// (or, `same`, equal to it).
std::vector<int> InvertedRows(CPreviewInPlace* dlg, bool same = false) {
  RectL visible;
  ImageViewGetVisibleRect(dlg->m_hWnd, dlg->sourceViewId, &visible);
  const std::vector<uint8_t> source = ImageBytes(dlg->sourceImage);
  const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
  const int sw = dlg->sourceImage->width, pw = dlg->previewImage->width;
  std::vector<int> rows;
  for (int j = 0; j < dlg->previewImage->height; ++j) {
    int inverted = 0;
    for (int i = 0; i < pw; ++i)
      inverted += RgbAt(shown, pw, i, j) ==
                  ((same ? 0 : 0xFFFFFFu) ^ RgbAt(source, sw, visible.x0 + i, visible.bottom + j));
    rows.push_back(inverted);
  }
  return rows;
}

// With auto-preview on, the dialog shows the result of the values it opens with a second after
// opening, as after a change; with it off the result waits for Preview.
TEST_F(InPlaceTest, TheFirstResultComesASecondAfterOpeningWithAutoPreviewOnly) {
  CImageDocument* doc = OpenPhoto(60, 40);
  ASSERT_NE(doc, nullptr);
  for (bool automatic : {true, false}) {
    CPreviewInPlace::automatic = automatic;
    CInvert::runs = 0;
    WhenTheDialogRuns([&](HWND dialog) {
      CPreviewInPlace* dlg = CPreviewInPlace::last;
      ASSERT_NE(dlg->previewImage, nullptr);
      Serve();
      Tick(999);
      EXPECT_EQ(CInvert::runs, 0);
      EXPECT_EQ(InvertedRows(dlg, true), std::vector<int>(40, 60)) << "unprocessed";
      Tick(1);
      EXPECT_EQ(CInvert::runs, automatic ? 1 : 0) << automatic;
      EXPECT_EQ(InvertedRows(dlg, !automatic), std::vector<int>(40, 60)) << automatic;
      Tick(5000);
      EXPECT_EQ(CInvert::runs, automatic ? 1 : 0) << "one build";
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunCommand(new CInvert(doc), RUN_INTERACTIVE);
  }
}

TEST_F(InPlaceTest, TheSelectedPartAloneIsProcessedAndACancelledRunShowsTheSource) {
  CImageDocument* doc = OpenPhoto(60, 40);
  ASSERT_NE(doc, nullptr);
  Build(doc, [&](CPreviewInPlace* dlg) {
    ASSERT_NE(dlg->previewImage, nullptr);
    EXPECT_EQ(InvertedRows(dlg), std::vector<int>(40, 60));
    EXPECT_EQ(dlg->pending, 0);
  });
  // A selection of rows 10 to 19 and 30 to 34: the view shows rows 10 to 34, and rows 20 to 29
  // stay unprocessed.
  SelectRects(doc, {RectL{0, 19, 59, 10}, RectL{0, 34, 59, 30}});
  Build(doc, [&](CPreviewInPlace* dlg) {
    std::vector<int> expected(25, 60);
    for (int j = 10; j < 20; ++j) expected[j] = 0;
    EXPECT_EQ(InvertedRows(dlg), expected);
    std::vector<int> unprocessed(25, 0);
    for (int j = 10; j < 20; ++j) unprocessed[j] = 60;
    EXPECT_EQ(InvertedRows(dlg, true), unprocessed);
  });
  CInvert::cancel = true;
  Build(doc, [&](CPreviewInPlace* dlg) {
    dlg->pending = 1;
    SendMessageA(dlg->m_hWnd, WM_COMMAND, FXD_PREVIEW_1, 0);
    EXPECT_EQ(InvertedRows(dlg, true), std::vector<int>(25, 60));
    EXPECT_EQ(dlg->pending, 1);
  });
}

// The run works on the preview's own copy: the document keeps its selection throughout (what
// repaints and the status bar meet during the run), and the preview changes inside the selected
// columns alone (0 to 14 and 45 to 59; the view shows them all).
TEST_F(InPlaceTest, TheDocumentKeepsItsSelectionWhileThePreviewRuns) {
  CImageDocument* doc = OpenPhoto(60, 40);
  ASSERT_NE(doc, nullptr);
  SelectRects(doc, {RectL{0, 39, 14, 0}, RectL{45, 39, 59, 0}});
  ImageHeader* mask = doc->record->mask;
  const RectL bounds = doc->record->maskBounds;
  ASSERT_NE(mask, nullptr);
  Build(doc, [&](CPreviewInPlace* dlg) {
    ASSERT_EQ(CInvert::runs, 1);
    EXPECT_EQ(CInvert::seenMask, mask);
    EXPECT_TRUE(RectEqual(&CInvert::seenBounds, &bounds));
    RectL visible;
    ImageViewGetVisibleRect(dlg->m_hWnd, dlg->sourceViewId, &visible);
    ASSERT_EQ(RectWidth(visible), 60);
    ASSERT_EQ(dlg->previewImage->width, 60);
    const std::vector<uint8_t> source = ImageBytes(dlg->sourceImage);
    const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
    int wrong = 0;
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < 60; ++i) {
        const int x = visible.x0 + i;
        wrong += RgbAt(shown, 60, i, j) !=
                 ((x < 15 || x >= 45 ? 0xFFFFFFu : 0) ^ RgbAt(source, 60, x, visible.bottom + j));
      }
    EXPECT_EQ(wrong, 0);
  });
  EXPECT_EQ(doc->record->mask, mask);
}

TEST_F(InPlaceTest, ATransparentBaseShowsTheCheckerAlignedWithTheSourcePane) {
  CImageDocument* doc = OpenPhoto(400, 300);
  ASSERT_NE(doc, nullptr);
  // A locked base under one object over the whole image, opaque left of x 200 and clear right
  // of it, where both panes show the transparency pattern.
  const RectL rect = {0, 299, 399, 0};
  ImageHeader* pixels = ImgCreate(IMG_RGB24, 400, 300, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImageHeader* shape = ImgCreate(IMG_MASK8, 400, 300, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_TRUE(pixels && shape);
  DrawContext* ctx = CtxCreate();
  const ColorRec grey = ClrPlain(CLR_RGB, 90, 140, 200, 0);
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0), clear = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  const RectL left = {0, 299, 199, 0}, right = {200, 299, 399, 0};
  ImgPaintRect(ctx, pixels, &rect, &grey);
  ImgPaintRect(ctx, shape, &left, &open);
  ImgPaintRect(ctx, shape, &right, &clear);
  CtxFree(ctx);
  AddObjectOverLockedBase(doc, pixels, shape);
  int compared = -1, wrong = -1;
  Build(doc, [&](CPreviewInPlace* dlg) {
    RectL visible;
    ImageViewGetVisibleRect(dlg->m_hWnd, dlg->sourceViewId, &visible);
    ASSERT_TRUE(visible.x0 % 8 || visible.bottom % 8) << "a corner off the squares' grid";
    ASSERT_NE(dlg->previewImage, nullptr);
    const std::vector<uint8_t> source = ImageBytes(dlg->sourceImage);
    const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
    const int pw = dlg->previewImage->width;
    compared = wrong = 0;
    for (int j = 0; j < dlg->previewImage->height; ++j)
      for (int i = 0; i < pw; ++i) {
        const int x = visible.x0 + i;
        if (x < 200) continue;
        ++compared;
        wrong += RgbAt(shown, pw, i, j) != RgbAt(source, 400, x, visible.bottom + j);
      }
  });
  EXPECT_GT(compared, 0);
  EXPECT_EQ(wrong, 0);
}

TEST_F(InPlaceTest, APaletteImageKeepsItsPreviewPixelsAndChangesItsPalette) {
  const std::string rgb = (folder_ / "photo.png").string(), path = (folder_ / "indexed.png").string();
  ASSERT_TRUE(WritePhoto(rgb, 60, 40));
  ASSERT_EQ(RunTool({"convert", rgb, "-colors", "16", "PNG8:" + path}), 0);
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(path, false);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->record->objects->bitmap->type, IMG_PALETTED);
  Build(doc, [&](CPreviewInPlace* dlg) {
    ImageHeader* preview = dlg->previewImage;
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->palette, dlg->sourceImage->palette);
    EXPECT_EQ(ImageBytes(preview), ImageBytes(dlg->sourceImage)) << "the indices stay";
    const PaletteRec* before = dlg->sourceImage->palette;
    ASSERT_EQ(preview->palette->count, before->count);
    int inverted = 0;
    for (int i = 0; i < before->count * 3; ++i)
      inverted += PalEntries(preview->palette)[i] == 255 - PalEntries(before)[i];
    EXPECT_EQ(inverted, before->count * 3);
  });
  EXPECT_EQ(CInvert::runs, 1);
}

}  // namespace
