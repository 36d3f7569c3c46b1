// The preview's sheet painter on a memory device: the background, the paper with its shadow
// and folded corner, the printable area, the pages as bitmaps, placeholders or drawn directly,
// the negative, tile lines, the items collected by the layout pass and their handles, the page
// bitmap cache, and the pending region of an interrupted paint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/memory/memory.h"
#include "platform/kernel/memory.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/preview/paint/page_bitmaps.h"
#include "print/preview/paint/sheet_paint.h"
#include "print/preview/paint/sheet_parts.h"
#include "print/preview/paint/sheet_slots.h"
#include "print/preview/placed_items.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "print/targets/print_targets.h"
#include "render/dev/dev_calls.h"
#include "render/fill_desc.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "tests/print/print_fixture.h"
#include "tests/platform/user/user_fixture.h"

namespace {

constexpr int32_t kInch = PRN_UNITS_PER_INCH;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kDeviceW = 240, kDeviceH = 180;

int g_drawn = 0;        // pages the callback drew
int g_cancelNext = 0;   // the next page drawn cancels the job, as the cancel poll would

// Every page is a red rectangle over its whole bounds.
int32_t DrawRedPage(COutputDevice* chain, COutputDevice*, int32_t, int32_t, PrintRequest* request) {
  ++g_drawn;
  if (g_cancelNext) {
    g_cancelNext = 0;
    request->job->cancelled = 1;
  }
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const PrnRect& r = request->imageRect;
  const RectL bounds = {r.left, r.top, r.right, r.bottom};
  RpDrawRectangle(chain, &style, (r.left + r.right) / 2, (r.top + r.bottom) / 2, r.right - r.left,
                  r.top - r.bottom, 0, 0, &bounds, 0);
  return 1;
}

struct JobShape {
  int32_t pages = 1;
  int32_t layoutKind = 1;
  PrnRect image = {-kInch, kInch / 2, kInch, -kInch / 2};  // 2 x 1 inches
};

// A job on 4 x 3 inch paper, half an inch unprintable all round, whose pages are placed as
// its layout says, shown whole at 40 pixels an inch from pixel (20, 20) of a white memory
// device.
class PreviewSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RpEngineStart());
    ASSERT_TRUE(PrnPrintTargetsRegister());
    dev_ = DevCreateCompatibleDC(nullptr);
    ASSERT_NE(dev_, nullptr);
    bitmap_ = CreateBitmap(kDeviceW, kDeviceH, 1, 32, nullptr);
    old_ = SelectObject(dev_->dc, bitmap_);
    PatBlt(dev_->dc, 0, 0, kDeviceW, kDeviceH, WHITENESS);
    g_drawn = g_cancelNext = 0;
    MakeJob({});
  }
  void TearDown() override {
    FreeJob();
    SelectObject(dev_->dc, old_);
    DeleteObject(bitmap_);
    DevDeleteDC(dev_);
    RpEngineStop();
  }

  void MakeJob(const JobShape& shape) {
    request_ = PrnRequestCreate();
    ASSERT_NE(request_, nullptr);
    request_->pageCount = shape.pages;
    request_->firstPage = 1;
    request_->lastPage = shape.pages;
    request_->layoutKind = shape.layoutKind;
    request_->imageRect = shape.image;
    request_->drawPage = DrawRedPage;
    job_ = request_->job;
    PrnRequestToJob(job_, request_);
    job_->paperWidth = 4 * kInch;
    job_->paperHeight = 3 * kInch;
    job_->printableWidth = 3 * kInch;
    job_->printableHeight = 2 * kInch;
    job_->printableOffsetX = job_->printableOffsetY = kInch / 2;
    job_->printableRect = {-3 * kInch / 2, kInch, 3 * kInch / 2, -kInch};
    job_->scaleX = job_->scaleY = 100.0;
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    ASSERT_EQ(PrnPageTableAlloc(job_), 1);
    PrnJobBuildPageList(job_);
    ASSERT_EQ(PrnPageTableResize(job_), 1);
    for (int32_t i = 0; i < job_->pageRecCount; ++i) {
      job_->pageRecs[i].rect = shape.image;
      job_->pageRecs[i].flags |= PAGE_MEASURED;
    }
    PrnPlacementsUpdate(job_);
    job_->cellCursor = static_cast<CellCursor*>(MemCalloc(1, sizeof(CellCursor)));
    ASSERT_EQ(PrnLayoutBuild(job_), 1);
    SheetCursor cursor = {};
    ASSERT_EQ(PrnSheetNext(job_->sheetLayout, &cursor), 1);
    job_->markFlags = MARK_SETTING_21 | MARK_IN_COLOR | MARK_FRAMES_SHOWN;
    job_->colorFlags = 0;
    job_->previewEdit = PreviewEditStateCreate();
    ASSERT_NE(job_->previewEdit, nullptr);
    ShowAt(40);
  }
  void FreeJob() {
    PrnFreePreviewImages(job_);
    PrnFreePreviewObjects(job_);
    PreviewEditStateFree(job_->previewEdit);
    job_->previewEdit = nullptr;
    PrnRequestFree(request_);
  }
  void Reshape(const JobShape& shape) {
    FreeJob();
    MakeJob(shape);
  }
  // The whole sheet shown at `ppi` pixels an inch from (20, 20), with 20 pixels around it.
  void ShowAt(int ppi) {
    painter_ = {};
    painter_.job = job_;
    painter_.device = dev_;
    painter_.framesShown = 1;
    painter_.sheetRect = PreviewSheetRect(job_);
    const PrnRect& s = painter_.sheetRect;
    const int32_t m = 20 * kInch / ppi;
    painter_.logicalRect = {s.left - m, s.top + m, s.right + m, s.bottom - m};
    painter_.paperRect = {0, 0, 40 + (s.right - s.left) / kInch * ppi,
                          40 + (s.top - s.bottom) / kInch * ppi};
    ppi_ = ppi;
  }
  void Paint() {
    PatBlt(dev_->dc, 0, 0, kDeviceW, kDeviceH, WHITENESS);
    DevSaveDC(dev_);
    PreviewPaintSheetOn(&painter_);
    DevRestoreDC(dev_, -1);
  }
  void Layout() {
    DevSaveDC(dev_);
    PreviewSetSheetMapping(&painter_, 0);
    PreviewPaintSheetSlots(&painter_, PREVIEW_PASS_LAYOUT);
    DevRestoreDC(dev_, -1);
  }
  COLORREF At(int x, int y) { return GetPixel(dev_->dc, x, y); }
  // The pixel of a point of the sheet in inches from its top-left corner.
  COLORREF AtInch(double x, double y) { return At(20 + int(x * ppi_), 20 + int(y * ppi_)); }
  int DarkIn(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == kBlack;
    return n;
  }

  DevRecord* dev_ = nullptr;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
  PrintRequest* request_ = nullptr;
  PrintJob* job_ = nullptr;
  PreviewPainter painter_ = {};
  int ppi_ = 40;
};

// The sheet is 160 x 120 pixels from (20, 20); the page 2 x 1 inches in its middle.
TEST_F(PreviewSheet, PaperShadowPrintableAreaAndPage) {
  job_->markFlags |= MARK_PRINTABLE_OUTLINE;
  Paint();
  EXPECT_EQ(At(5, 5), kGrey) << "background";
  EXPECT_EQ(At(195, 150), kGrey);
  EXPECT_EQ(At(20, 80), kBlack) << "paper outline";
  EXPECT_EQ(AtInch(0.25, 0.25), kWhite) << "paper outside the printable area";
  EXPECT_EQ(At(181, 80), kBlack) << "shadow right of the paper";
  EXPECT_EQ(At(100, 141), kBlack) << "shadow below it";
  EXPECT_EQ(At(181, 20), kGrey) << "the shadow starts below the top";
  EXPECT_EQ(At(21, 141), kGrey) << "and right of the left edge";
  EXPECT_GT(DarkIn(41, 40, 100, 41), 10) << "the printable area's dotted top edge";
  EXPECT_EQ(DarkIn(45, 45, 60, 55), 0);
  EXPECT_EQ(AtInch(2, 1.5), kRed) << "the page's bitmap";
  EXPECT_EQ(AtInch(1.1, 1.1), kRed);
  EXPECT_EQ(AtInch(0.9, 1.5), kWhite) << "left of the page";
}

// The printable area clips what the sheet's slots draw.
TEST_F(PreviewSheet, PagesAreClippedToThePrintableArea) {
  job_->pageRecs[0].rect = {-3 * kInch, kInch, 3 * kInch, -kInch};  // 6 x 2 inches
  request_->imageRect = job_->pageRecs[0].rect;
  PrnPlacementsUpdate(job_);
  Paint();
  EXPECT_EQ(AtInch(1, 1.5), kRed);
  EXPECT_EQ(AtInch(0.25, 1.5), kWhite);
  EXPECT_EQ(AtInch(3.8, 1.5), kWhite);
}

TEST_F(PreviewSheet, WithoutPageImagesEachPageIsAGreyBoxWithACross) {
  job_->markFlags &= ~MARK_SETTING_21;
  Paint();
  EXPECT_EQ(g_drawn, 0);
  EXPECT_EQ(AtInch(1.5, 1.2), kLightGrey);
  EXPECT_EQ(AtInch(1, 1.5), kBlack) << "outline";
  EXPECT_EQ(AtInch(2, 1.5), kBlack) << "the diagonals cross in the middle";
  EXPECT_EQ(AtInch(1.5, 1.25), kBlack) << "on a diagonal";
}

// While the preview runs, pages are drawn straight onto the view, on every paint.
TEST_F(PreviewSheet, DirectRenderingDrawsThePageEachPaint) {
  job_->markFlags |= MARK_PREVIEW_RUNNING;
  Paint();
  Paint();
  EXPECT_EQ(g_drawn, 2);
  EXPECT_EQ(AtInch(2, 1.5), kRed);
  EXPECT_EQ(job_->pageRecs[0].previewImages[0], HANDLE(0));
}

// What prints is inverted: the printable area of the sheet.
TEST_F(PreviewSheet, TheNegativeInvertsThePrintedSheet) {
  job_->outputFlags |= OUT_NEGATIVE;
  Paint();
  EXPECT_EQ(AtInch(0.75, 0.75), kBlack) << "white paper";
  EXPECT_EQ(AtInch(2, 1.5), RGB(0, 255, 255)) << "the red page";
  EXPECT_EQ(AtInch(0.25, 0.25), kWhite) << "the unprintable margin";
  EXPECT_EQ(At(5, 5), kGrey) << "the background";
  job_->outputFlags &= ~OUT_NEGATIVE;
  Paint();
  EXPECT_EQ(AtInch(0.75, 0.75), kWhite);
}

// The zoom state exchanges left and right; the shadow still falls right of and below the paper.
TEST_F(PreviewSheet, AMirroredSheetKeepsItsShadowOnTheRight) {
  job_->outputFlags |= OUT_MIRROR;
  std::swap(painter_.logicalRect.left, painter_.logicalRect.right);
  Paint();
  EXPECT_EQ(At(181, 80), kBlack);
  EXPECT_EQ(At(100, 141), kBlack);
  EXPECT_EQ(At(19, 80), kGrey);
  EXPECT_EQ(AtInch(2, 1.5), kRed);
}

TEST_F(PreviewSheet, AFoldedCornerCutsThePaper) {
  job_->markFlags |= MARK_FOLDED_CORNER;
  Paint();
  EXPECT_EQ(At(178, 22), kGrey) << "cut off";
  EXPECT_EQ(At(178, 70), kWhite);
  // The fold: a line 0.7 inch (28 pixels) below the top, and one 0.7 inch left of the right.
  EXPECT_EQ(At(165, 48), kBlack);
  EXPECT_EQ(At(152, 30), kBlack);
}

// Tiling 3 across and 6 in all: a sheet of 3 x 3 + 4 by 2 + 3 inches with two vertical and one
// horizontal line, 0.1 inch short of its edges. The tiles start where the printed ones do, at the
// printable offset from the sheet's corner, with crop marks or without.
TEST_F(PreviewSheet, TileLinesBetweenTheTiles) {
  job_->outputFlags |= OUT_TILING;
  job_->tilesAcross = 3;
  job_->tileCount = 6;
  ASSERT_GT(job_->pageRecs[0].placementCount, 0);
  job_->pageRecs[0].placements[0].rect = {kInch / 2, kInch / 2, kInch / 2 + 2 * kInch, kInch};
  ShowAt(20);  // 200 x 100 pixels from (20, 20)
  struct { uint32_t marks; int x; } cases[] = {{0, 90}, {MARK_CROP, 90}};
  for (const auto& c : cases) {
    job_->markFlags = MARK_TILE_LINES | c.marks;
    PatBlt(dev_->dc, 0, 0, kDeviceW, kDeviceH, WHITENESS);
    Paint();
    const int x = c.x, y = c.x - 20;  // 3 and 2 inches on from the first tile's corner
    EXPECT_GT(DarkIn(x, 70, x + 1, 110), 10) << "after the first tile " << c.marks;
    EXPECT_GT(DarkIn(x + 60, 70, x + 61, 110), 10) << "after the second " << c.marks;
    EXPECT_EQ(DarkIn(x + 30, 71, x + 31, 110), 0) << c.marks;
    EXPECT_GT(DarkIn(130, y, 200, y + 1), 10) << "below the first row " << c.marks;
    EXPECT_EQ(DarkIn(x, 21, x + 1, 22), 0) << "short of the top edge " << c.marks;
  }
}

// The poster shows a tiled image where its tiles print it, whatever its placement's corner: the
// printable offset and the tiles' inset (0.6 inch with crop marks) in from the poster's corner,
// with its crop marks and its crop rectangle around it there.
TEST_F(PreviewSheet, ATiledImageShowsWhereItsTilesPrintIt) {
  job_->outputFlags |= OUT_TILING;
  job_->tilesAcross = 3;
  job_->tileCount = 6;
  ASSERT_GT(job_->pageRecs[0].placementCount, 0);
  job_->pageRecs[0].placements[0].rect = {2 * kInch, kInch, 4 * kInch, 2 * kInch};
  job_->markFlags |= MARK_CROP;
  job_->sheetCursor = static_cast<SheetCursor*>(MemCalloc(1, sizeof(SheetCursor)));
  ShowAt(20);
  Paint();
  const double corner = 0.5 + 0.6;
  EXPECT_EQ(AtInch(corner + 0.1, corner + 0.1), kRed);
  EXPECT_EQ(AtInch(corner + 1.9, corner + 0.9), kRed);
  EXPECT_NE(AtInch(3.5, 1.5), kRed) << "not at the placement";
  // The top left horizontal crop mark, 0.15 inch left of the image and a third of an inch long.
  const int y = 20 + int(corner * 20), x = 20 + int((corner - 0.3) * 20);
  EXPECT_GT(DarkIn(x - 1, y - 1, x + 2, y + 2), 0) << "crop mark";
  PrnRect crop;
  PrnCropRect(job_, &crop);
  const PrnRect image = PrnPosterImageRect(job_, 2 * kInch, kInch);
  EXPECT_EQ(crop.left, image.left);
  EXPECT_EQ(crop.top, image.top);
  EXPECT_EQ(crop.right, image.left + 2 * kInch);
  EXPECT_EQ(image.left, -5 * kInch + kInch / 2 + PRN_TILE_INSET + PRN_TILE_MARK_MARGIN);
}

TEST_F(PreviewSheet, OneTileDrawsNoLinesAndKeepsThePrintableArea) {
  job_->outputFlags |= OUT_TILING;
  job_->markFlags |= MARK_TILE_LINES | MARK_PRINTABLE_OUTLINE;
  job_->tilesAcross = job_->tileCount = 1;
  Paint();
  EXPECT_GT(DarkIn(41, 40, 100, 41), 10);
  EXPECT_EQ(DarkIn(100, 45, 101, 55), 0);
}

// With no sheet to show, the view is grey with a line of text in its middle.
TEST_F(PreviewSheet, ABlankPreviewShowsNoSheet) {
  painter_.blank = 1;
  Paint();
  EXPECT_EQ(g_drawn, 0);
  EXPECT_EQ(At(20, 20), kGrey);
  EXPECT_EQ(At(100, 30), kGrey);
  EXPECT_GT(DarkIn(0, 70, 200, 90), 20) << "the text";
  PreviewUpdateLayout(&painter_);
  EXPECT_EQ(job_->previewEdit->count, 0);
}

// An empty paper rectangle draws nothing; later passes work.
TEST_F(PreviewSheet, AnEmptyPaperRectangleDrawsNothing) {
  painter_.paperRect = {20, 20, 20, 140};
  PreviewUpdateLayout(&painter_);
  EXPECT_EQ(job_->previewEdit->count, 0);
  ShowAt(40);
  Layout();
  EXPECT_EQ(job_->previewEdit->count, 1);
}

// The layout pass draws nothing and collects the pages (and the plates' bars) as items.
TEST_F(PreviewSheet, TheLayoutPassCollectsItems) {
  Layout();
  EXPECT_EQ(At(100, 80), kWhite);
  EXPECT_EQ(g_drawn, 0);
  PreviewEditState* edit = job_->previewEdit;
  ASSERT_EQ(edit->count, 1);
  EXPECT_EQ(edit->items[0].kind, ITEM_IMAGE);
  EXPECT_EQ(edit->items[0].pageIndex, 0);
  EXPECT_EQ(edit->items[0].pixelRect.left, 60);
  EXPECT_EQ(edit->items[0].pixelRect.top, 60);
  EXPECT_EQ(edit->items[0].pixelRect.right, 141);
  EXPECT_EQ(edit->items[0].pixelRect.bottom, 101);

  job_->outputState->plateList = PrnPlateListCreate();
  job_->markFlags |= MARK_COLOR_BARS;
  Layout();
  ASSERT_EQ(edit->count, 5);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(edit->items[i].kind, ITEM_COLOUR_BAR);
    EXPECT_EQ(edit->items[i].plateIndex, i - 1);
  }
}

// The sheet's marks are printing's own, drawn on the view: crop marks outside the page.
TEST_F(PreviewSheet, PrintersMarksDrawOnTheView) {
  job_->markFlags &= ~MARK_SETTING_21;
  Paint();
  const int plain = DarkIn(40, 40, 160, 60);
  job_->markFlags |= MARK_CROP;
  Paint();
  EXPECT_GT(DarkIn(40, 40, 160, 60), plain);
  EXPECT_EQ(AtInch(1.5, 1.2), kLightGrey) << "the page as before";
}

TEST_F(PreviewSheet, TwoUpCollectsAnItemACell) {
  Reshape({3, 2});
  Layout();
  PreviewEditState* edit = job_->previewEdit;
  ASSERT_EQ(edit->count, 2);
  EXPECT_EQ(edit->items[0].pageIndex, 0);
  EXPECT_EQ(edit->items[1].pageIndex, 1);
  EXPECT_LT(edit->items[0].pixelRect.right, edit->items[1].pixelRect.right);
}

// Only selected items are drawn; their handles are inverted, so that a second drawing removes them.
TEST_F(PreviewSheet, SelectedItemsShowInvertedHandles) {
  Layout();
  PreviewEditState* edit = job_->previewEdit;
  const RECT corner = edit->items[0].handles[1].rect;  // the top-left corner handle
  PreviewPaintFrames(&painter_);
  EXPECT_EQ(At(corner.left + 4, corner.top + 4), kBlack);
  PreviewPaintFrames(&painter_);
  EXPECT_EQ(At(corner.left + 4, corner.top + 4), kWhite);
  DeselectAll(edit);
  PreviewPaintFrames(&painter_);
  EXPECT_EQ(At(corner.left + 4, corner.top + 4), kWhite);
  edit->items[0].selected = 1;
  painter_.framesShown = 0;
  PreviewPaintFrames(&painter_);
  EXPECT_EQ(At(corner.left + 4, corner.top + 4), kWhite);
}

// A wide page's bitmap is 513 pixels wide, a tall one's 513 high; it is rendered once.
TEST_F(PreviewSheet, PageBitmapsAreCachedAtThumbnailSize) {
  Paint();
  Paint();
  EXPECT_EQ(g_drawn, 1);
  EXPECT_EQ(PrnPreviewImagesAreBitmaps(), 1) << "a device that stretches holds device bitmaps";
  const RECT& wide = job_->pageRecs[0].previewRects[0];
  EXPECT_EQ(wide.right, 513);
  EXPECT_EQ(wide.bottom, 257);
  PrnFreePreviewImages(job_);
  job_->pageRecs[0].rect = {-kInch / 2, kInch, kInch / 2, -kInch};
  request_->imageRect = job_->pageRecs[0].rect;
  Paint();
  EXPECT_EQ(g_drawn, 2);
  EXPECT_EQ(job_->pageRecs[0].previewRects[0].right, 257);
  EXPECT_EQ(job_->pageRecs[0].previewRects[0].bottom, 513);
}

// The setting makes the cache hold packed DIBs, drawn in device pixels, mirrored too.
TEST_F(PreviewSheet, TheSettingMakesPackedDibs) {
  WritePrintSetting(PREVIEW_OVERRIDE_SECTION, PREVIEW_OVERRIDE_KEY, "1");
  Paint();
  WritePrintSetting(PREVIEW_OVERRIDE_SECTION, PREVIEW_OVERRIDE_KEY, nullptr);
  EXPECT_EQ(PrnPreviewImagesAreBitmaps(), 0);
  ASSERT_NE(job_->pageRecs[0].previewImages[0], HANDLE(0));
  EXPECT_GT(GlobalSize(job_->pageRecs[0].previewImages[0]), 40u);
  EXPECT_EQ(AtInch(2, 1.5), kRed);
  EXPECT_EQ(AtInch(0.9, 1.5), kWhite);
  job_->outputFlags |= OUT_MIRROR;
  std::swap(painter_.logicalRect.left, painter_.logicalRect.right);
  Paint();
  EXPECT_EQ(g_drawn, 1);
  EXPECT_EQ(AtInch(2, 1.5), kRed);
  EXPECT_EQ(AtInch(1.1, 1.1), kRed);
}

TEST_F(PreviewSheet, ACancelledRenderCachesNothing) {
  g_cancelNext = 1;
  Paint();
  EXPECT_EQ(job_->pageRecs[0].previewImages[0], HANDLE(0));
  EXPECT_EQ(AtInch(2, 1.5), kWhite);
  Paint();
  EXPECT_EQ(g_drawn, 2);
  EXPECT_NE(job_->pageRecs[0].previewImages[0], HANDLE(0));
  EXPECT_EQ(AtInch(2, 1.5), kRed);
}

// The plate kind is stamped with the plate it shows; the composite kind is not.
TEST_F(PreviewSheet, AnotherPlateRendersThePlateKindAgain) {
  job_->outputState->plateList = PrnPlateListCreate();
  const uint32_t plateFilter0 = job_->deviceFlags & ~DEV_PLATE_FILTER_MASK;
  job_->deviceFlags = plateFilter0;  // plate 0 only
  job_->singlePlate = 0;
  Paint();
  Paint();
  EXPECT_EQ(g_drawn, 1);
  job_->singlePlate = 1;
  Paint();
  EXPECT_EQ(g_drawn, 2);
  job_->deviceFlags = plateFilter0 | (11u << DEV_PLATE_FILTER_SHIFT);
  Paint();
  job_->singlePlate = 2;
  Paint();
  EXPECT_EQ(g_drawn, 3);
}

// An interrupted paint leaves its area pending; a complete paint of it clears it. The negative
// reaches the window through the off-screen buffer.
TEST_F(PreviewSheet, AnInterruptedPaintStaysPending) {
  WindowScope scope;
  RegisterLoggingClass("PreviewSheetHost");
  const HWND window = scope.Add(CreateWindowExA(0, "PreviewSheetHost", "", WS_POPUP | WS_VISIBLE,
                                                0, 0, kDeviceW, kDeviceH, 0, 0, 0, nullptr));
  ASSERT_NE(window, 0u);
  PumpIdle();
  painter_.window = window;
  painter_.device = nullptr;
  g_cancelNext = 1;
  InvalidateRect(window, nullptr, FALSE);
  PreviewPaintSheet(&painter_);
  ASSERT_NE(painter_.pendingRegion, HRGN(0));
  EXPECT_EQ(painter_.busy, 0);
  job_->outputFlags |= OUT_NEGATIVE;
  InvalidateRect(window, nullptr, FALSE);
  PreviewPaintSheet(&painter_);
  EXPECT_EQ(painter_.pendingRegion, HRGN(0));
  EXPECT_EQ(g_drawn, 2);
  const HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 50, 50), kBlack);
  EXPECT_EQ(GetPixel(dc, 100, 80), RGB(0, 255, 255));
  ReleaseDC(window, dc);
}

}  // namespace
