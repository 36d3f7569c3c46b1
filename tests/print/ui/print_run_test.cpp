// The print run on the test's CUPS server: PostScript into a print file that Ghostscript reads,
// separations, copies, custom layouts, the no-output mode, cancelling, and the dialog loop with
// the print file's question.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_startup.h"
#include "platform/base/codepage.h"
#include "platform/print/dev_mode.h"
#include "platform/print/driver_dialog.h"
#include "platform/user/position.h"
#include "print/output/output_steps.h"
#include "print/layout_grid.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/print_settings.h"
#include "print/print_style.h"
#include "print/sheet_layout.h"
#include "print/ui/print_dialog.h"
#include "print/ui/print_progress.h"
#include "print/ui/print_run.h"
#include "print/ui/print_setup_dialog.h"
#include "render/fill_desc.h"
#include "render/rp_calls.h"
#include "tests/caught_boxes.h"
#include "tests/print/postscript/ps_fixture.h"
#include "tests/print/print_fixture.h"
#include "tests/print/ui/print_run_fixture.h"

namespace {

int32_t StopQuery(int32_t, PrintRequest*) { return 1; }

// A 12 x 4 inch poster, larger than any printable area of the test's printers: black on its
// left half and in a one inch bar from 11 to 12 inches across.
constexpr int32_t kInch = PRN_UNITS_PER_INCH;
constexpr PrnRect kPoster = {-6 * kInch, 2 * kInch, 6 * kInch, -2 * kInch};

int32_t DrawPoster(COutputDevice* chain, COutputDevice*, int32_t page, int32_t, PrintRequest* request) {
  const int32_t type = RpGetTargetType(chain);
  if (type == 15 || type == 16) g_printed.push_back(page);
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color.model = CLR_CMYK_PERCENT;
  fill.uniform.color.comp[3] = 100;
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const RectL half = {-6 * kInch, 2 * kInch, 0, -2 * kInch};
  RpDrawRectangle(chain, &style, -3 * kInch, 0, 6 * kInch, 4 * kInch, 0, 0, &half, 0);
  const RectL bar = {5 * kInch, 2 * kInch, 6 * kInch, -2 * kInch};
  RpDrawRectangle(chain, &style, 5 * kInch + kInch / 2, 0, kInch, 4 * kInch, 0, 0, &bar, 0);
  request->imageRect = kPoster;
  PrnPreparePage(request);
  return 1;
}

// The poster black all over.
int32_t DrawBlackPoster(COutputDevice* chain, COutputDevice*, int32_t, int32_t, PrintRequest* request) {
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color.model = CLR_CMYK_PERCENT;
  fill.uniform.color.comp[3] = 100;
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const RectL all = {kPoster.left, kPoster.top, kPoster.right, kPoster.bottom};
  RpDrawRectangle(chain, &style, 0, 0, 12 * kInch, 4 * kInch, 0, 0, &all, 0);
  request->imageRect = kPoster;
  PrnPreparePage(request);
  return 1;
}

class PrintRunTest : public PrintRunFixture {
 protected:
  // Prepares a tiling run of the poster; the printable area and the printer's offsets and
  // resolution it prints with.
  void PrepareTiled(PrintJob* shape, uint32_t marks = 0, decltype(PrintRequest::drawPage) draw = DrawPoster) {
    request_->drawPage = draw;
    request_->imageRect = kPoster;
    Prepare([&](PrintJob* job) {
      job->outputFlags |= OUT_TILING;
      job->markFlags |= marks;
      *shape = *job;
    });
  }
};

// A PostScript printer printing to a file: one page a sheet, a blank one too, read by
// Ghostscript; the job ends with the run.
TEST_F(PrintRunTest, PostScriptPrintFileReadsInGhostscript) {
  Pages(3);
  const int uiUsers = UiStartCount();
  Prepare([](PrintJob* job) { ASSERT_EQ(PrnOutputMode(job), PRN_MODE_PASS_THROUGH); });
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 2, 3}));
  const std::string text = Printed();
  EXPECT_EQ(Count(text, "%%Page:"), 3);
  EXPECT_TRUE(GsAccepts(text));
  // Each page comes out of the printer: Ghostscript's bounding box device reports every page
  // it printed.
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=bbox"}, text, &out, &err), 0);
  EXPECT_EQ(Count(err, "%%BoundingBox:"), 3) << err;
  EXPECT_FALSE(request_->job->deviceFlags & DEV_BEGUN);
  EXPECT_EQ(request_->job->outputState, nullptr);
  EXPECT_EQ(request_->job->printerDevice, 0u);
  EXPECT_EQ(UiStartCount(), uiUsers);
}

// A printer without PostScript renders the pages: each sheet comes out once, drawn on.
TEST_F(PrintRunTest, RasterPrinterSendsEachSheetOnce) {
  UseDraftPrinter();
  ASSERT_STREQ(job_->deviceName, CUPS_DRAFT_QUEUE);
  Pages(2);
  Prepare([](PrintJob* job) { ASSERT_EQ(PrnOutputMode(job), PRN_MODE_DRIVER); });
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 2}));
  const std::vector<CupsRasterPage> pages = CupsRasterPages(File());
  ASSERT_EQ(pages.size(), 2u);
  for (const CupsRasterPage& page : pages) {
    // The rectangle sits in the middle of the sheet.
    const int x = int(page.header.cupsWidth / 2), y = int(page.header.cupsHeight / 2);
    EXPECT_LT(page.At(x, y), 255);
    EXPECT_EQ(page.At(2, 2), 255);
  }
  EXPECT_EQ(request_->job->printerDevice, 0u);
}

// A tiled poster on a PostScript printer: two sheets a page, each a page in Ghostscript, one
// tile a sheet.
TEST_F(PrintRunTest, TiledPosterPrintsOnTheTileLayoutsSheets) {
  Pages(2);
  PrintJob shape;
  PrepareTiled(&shape);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 1, 2, 2}));
  const std::string text = Printed();
  EXPECT_EQ(Count(text, "%%Page:"), 4);
  EXPECT_TRUE(GsAccepts(text));
  // Ghostscript's bounding box device reports each page it printed.
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=bbox"}, text, &out, &err), 0);
  EXPECT_EQ(Count(err, "%%BoundingBox:"), 4) << err;
  // The second sheet of a page holds only the bar, one inch by the poster's four, and the
  // first only the black half: the rest of the poster is on the other. (The paper is turned,
  // so the poster runs up the sheet.)
  std::vector<std::array<double, 4>> boxes;
  for (size_t at = err.find("%%HiResBoundingBox:"); at != std::string::npos;
       at = err.find("%%HiResBoundingBox:", at + 1)) {
    std::array<double, 4> b{};
    ASSERT_EQ(std::sscanf(err.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3]), 4);
    boxes.push_back(b);
  }
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NEAR(boxes[1][3] - boxes[1][1], 72, 1);
  EXPECT_NEAR(boxes[1][2] - boxes[1][0], 288, 1);
  EXPECT_NEAR(boxes[0][3] - boxes[0][1], 6 * 72, 1);
}

// A tiled poster on the raster printer: each sheet shows its part of the poster from near the
// printable area's corner, the first the black half, the second the bar past it.
TEST_F(PrintRunTest, TiledPosterSheetsShowTheirPartsOnARasterPrinter) {
  UseDraftPrinter();
  PrintJob shape;
  PrepareTiled(&shape);
  ASSERT_EQ(PrnOutputMode(&shape), PRN_MODE_DRIVER);
  ASSERT_GT(12 * kInch, shape.printableWidth);
  ASSERT_LE(11 * kInch - shape.printableWidth, shape.printableWidth - kInch);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 1}));
  const std::vector<CupsRasterPage> pages = CupsRasterPages(File());
  ASSERT_EQ(pages.size(), 2u);
  // A pixel at (x, y) job units from the printable area's corner.
  const auto at = [&](const CupsRasterPage& page, int32_t x, int32_t y) {
    const int px = int(int64_t(x + shape.printableOffsetX) * page.header.HWResolution[0] / kInch);
    const int py = int(int64_t(y + shape.printableOffsetY) * page.header.HWResolution[1] / kInch);
    return page.At(px, py);
  };
  const int32_t inside = kInch;            // one inch down, inside the poster
  const int32_t below = 5 * kInch;         // below the poster
  EXPECT_LT(at(pages[0], 3 * kInch, inside), 128);
  EXPECT_EQ(at(pages[0], 6 * kInch + kInch / 2, inside), 255);
  EXPECT_EQ(at(pages[0], 3 * kInch, below), 255);
  const int32_t bar = 11 * kInch + kInch / 2 - shape.printableWidth;  // the bar's middle
  EXPECT_LT(at(pages[1], bar, inside), 128);
  EXPECT_EQ(at(pages[1], bar - kInch, inside), 255);
  EXPECT_EQ(at(pages[1], bar, below), 255);
}

// Separations: three plates chosen print each sheet three times, one page a plate.
// A tiled poster with crop marks on the raster printer: every sheet starts the poster the
// inset and mark margin in from the printable area's corner, and the marks of the poster's
// edges that fall on a sheet are on it: the top left ones on the first, the top right ones on
// the second.
TEST_F(PrintRunTest, TiledPosterSheetsCarryTheirCropMarks) {
  UseDraftPrinter();
  PrintJob shape;
  PrepareTiled(&shape, MARK_CROP);
  ASSERT_EQ(PrnOutputMode(&shape), PRN_MODE_DRIVER);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  const std::vector<CupsRasterPage> pages = CupsRasterPages(File());
  ASSERT_EQ(pages.size(), 2u);
  const int32_t inset = PRN_TILE_INSET + PRN_TILE_MARK_MARGIN;
  const int32_t step = request_->job->tileStepX;
  ASSERT_EQ(step, shape.printableWidth);
  // The darkest pixel within 2 pixels of (x, y) job units from the printable area's corner.
  const auto at = [&](const CupsRasterPage& page, int32_t x, int32_t y) {
    const int px = int(int64_t(x + shape.printableOffsetX) * page.header.HWResolution[0] / kInch);
    const int py = int(int64_t(y + shape.printableOffsetY) * page.header.HWResolution[1] / kInch);
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) darkest = std::min<int>(darkest, page.At(px + dx, py + dy));
    return darkest;
  };
  const int32_t tenth = kInch / 10, mark = kInch * 3 / 10;  // a mark 0.3 inch out from its edge
  // Sheet 1: the poster's corner, and the marks above and left of it.
  EXPECT_LT(at(pages[0], inset + tenth, inset + tenth), 128) << "the poster's corner";
  EXPECT_EQ(at(pages[0], inset - tenth, inset + tenth), 255) << "nothing left of it";
  EXPECT_EQ(at(pages[0], inset + tenth, inset - tenth), 255) << "nothing above it";
  EXPECT_LT(at(pages[0], inset - mark, inset), 128) << "the left mark of the top edge";
  EXPECT_LT(at(pages[0], inset, inset - mark), 128) << "the top mark of the left edge";
  EXPECT_LT(at(pages[0], inset, inset + 4 * kInch + mark), 128) << "the bottom mark of the left edge";
  // Sheet 2 goes on where sheet 1 ends: the bar up to the poster's right edge, and its marks.
  const int32_t right = inset + 12 * kInch - step;
  EXPECT_LT(at(pages[1], right - tenth, inset + tenth), 128) << "the bar's corner";
  EXPECT_EQ(at(pages[1], right + tenth, inset + tenth), 255);
  EXPECT_LT(at(pages[1], right + mark, inset), 128) << "the right mark of the top edge";
  EXPECT_LT(at(pages[1], right, inset - mark), 128) << "the top mark of the right edge";
  EXPECT_LT(at(pages[1], right + mark, inset + 4 * kInch), 128) << "the right mark of the bottom edge";
  // The sheets join: the left half's edge, 6 inches in, lies on sheet 1 where sheet 2 does not
  // repeat it.
  EXPECT_LT(at(pages[0], inset + 6 * kInch - tenth, inset + kInch), 128);
  EXPECT_EQ(at(pages[0], inset + 6 * kInch + tenth, inset + kInch), 255);
}

// The same poster in PostScript: each sheet moves the poster by its tile, less the inset and
// mark margin, and moves it back after.
TEST_F(PrintRunTest, TiledPosterSheetsTranslateByTheirTileAndInset) {
  PrintJob shape;
  PrepareTiled(&shape, MARK_CROP);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  const PrintJob* job = request_->job;
  ASSERT_EQ(job->tileCount, 2);
  const std::string text = Printed();
  const double inset = (PRN_TILE_INSET + PRN_TILE_MARK_MARGIN) * 72.0 / kInch;
  const double step = job->tileStepX * 72.0 / kInch;
  char first[64], second[64], back[64];
  std::snprintf(first, sizeof first, "%.4f %.4f translate\n", inset, -inset);
  std::snprintf(second, sizeof second, "%.4f %.4f translate\n", inset - step, -inset);
  std::snprintf(back, sizeof back, "%.4f %.4f translate\n", step - inset, inset);
  EXPECT_EQ(Count(text, first), 1) << first;
  EXPECT_EQ(Count(text, second), 1) << second;
  EXPECT_EQ(Count(text, back), 1) << back;
  EXPECT_TRUE(GsAccepts(text));
}

// Tiled in PostScript, each sheet shows the poster only on the printable area, as the raster
// printer's sheets do, and no sliver of the neighbouring tile in the margins: the first from
// the inset to the printable area's far edge, the second from its near edge to the poster's
// end.
TEST_F(PrintRunTest, TiledPostScriptSheetsShowOnlyTheirPrintableArea) {
  PrintJob shape;
  PrepareTiled(&shape, 0, DrawBlackPoster);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  const PrintJob* job = request_->job;
  ASSERT_EQ(job->tileCount, 2);
  ASSERT_GT(shape.printableOffsetX, 0) << "the printer has a margin";
  ASSERT_LT(shape.printableOffsetX + shape.printableWidth, shape.paperWidth) << "on both sides";
  const std::string text = Printed();
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=bbox"}, text, &out, &err), 0);
  std::vector<std::array<double, 4>> boxes;
  for (size_t at = err.find("%%HiResBoundingBox:"); at != std::string::npos;
       at = err.find("%%HiResBoundingBox:", at + 1)) {
    std::array<double, 4> b{};
    ASSERT_EQ(std::sscanf(err.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3]), 4);
    boxes.push_back(b);
  }
  ASSERT_EQ(boxes.size(), 2u) << err;
  // The paper is turned: the poster runs up the sheet.
  const double pt = 72.0 / kInch, inset = PRN_TILE_INSET * pt, printable = shape.printableWidth * pt;
  const double step = job->tileStepX * pt;
  EXPECT_NEAR(boxes[0][3] - boxes[0][1], printable - inset, 1);
  EXPECT_NEAR(boxes[1][3] - boxes[1][1], 12 * 72 + inset - step, 1);
  EXPECT_NEAR(boxes[0][2] - boxes[0][0], 4 * 72, 1);
}

TEST_F(PrintRunTest, SeparationsPrintEachSheetOncePerPlate) {
  Pages(2);
  Prepare([](PrintJob* job) {
    job->outputFlags |= OUT_SEPARATIONS | OUT_EVERY_PLATE;
    auto* plates = static_cast<PlateListData*>(MemBlockLock(job->outputState->plateList));
    ASSERT_NE(plates, nullptr);
    for (uint32_t k = 0; k < plates->count; ++k)
      plates->entries[k].flags = k < 3 ? (plates->entries[k].flags | PLATE_PRINT)
                                       : (plates->entries[k].flags & ~PLATE_PRINT);
    MemBlockUnlock(job->outputState->plateList);
  });
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 1, 1, 2, 2, 2}));
  const std::string text = Printed();
  EXPECT_EQ(Count(text, "%%Page:"), 6);
  EXPECT_EQ(Count(text, "%%PlateColor:"), 6);
  EXPECT_TRUE(GsAccepts(text));
}

// Three copies on a printer that makes them: the stream asks for three, each sheet goes out
// once, and the job has its three copies again afterwards.
TEST_F(PrintRunTest, PrinterMakesTheCopies) {
  Prepare([](PrintJob* job) { job->copies = 3; });
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed.size(), 1u);
  const std::string text = Printed();
  EXPECT_EQ(Count(text, "%%Page:"), 1);
  EXPECT_NE(text.find("/#copies 3 def"), std::string::npos);
  EXPECT_EQ(request_->job->copies, 3);
}

// Output mode 3 reaches no device: no page is printed, no file made, no printer context kept.
TEST_F(PrintRunTest, NoOutputModeReachesNoDevice) {
  Prepare([](PrintJob* job) { PrnSetOutputMode(job, PRN_MODE_NONE); });
  ASSERT_EQ(PrnRunDirect(request_), 0);
  EXPECT_TRUE(g_printed.empty());
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(request_->job->printerDevice, 0u);
  EXPECT_FALSE(request_->job->deviceFlags & DEV_BEGUN);
}

// A print file the system cannot make fails the run, and a user is told; a script's run is
// only failed.
TEST_F(PrintRunTest, AFileThatCannotBeMadeFailsTheRunAndTellsTheUser) {
  std::snprintf(outputFolder_, sizeof outputFolder_, "%s/missing", folder_.c_str());
  for (int interactive : {1, 0}) {
    request_->interactive = interactive;
    Prepare([](PrintJob*) {});
    CaughtBoxes boxes;
    EXPECT_EQ(PrnRunDirect(request_), 0) << interactive;
    ASSERT_EQ(boxes.texts().size(), size_t(interactive));
    if (interactive) {
      EXPECT_NE(boxes.texts()[0].find("could not be printed"), std::string::npos);
    }
    EXPECT_FALSE(request_->job->deviceFlags & DEV_BEGUN);
  }
}

// The caller's cancel query stops the run: the half-written print file is gone and the job
// ended.
TEST_F(PrintRunTest, CancelDeletesTheHalfWrittenFile) {
  Pages(3);
  request_->cancelQuery = StopQuery;
  g_stopAfter = 2;
  Prepare([](PrintJob*) {});
  ASSERT_EQ(PrnRunDirect(request_), 0);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_FALSE(request_->job->deviceFlags & DEV_BEGUN);
  EXPECT_EQ(request_->job->outputState, nullptr);
}

// A custom grid (kind 8) prints as kind 1 with its columns, rows, margins and gaps, and
// leaves kind 1 behind.
TEST_F(PrintRunTest, CustomLayoutPrintsAsSinglePages) {
  request_->layoutKind = 8;
  request_->customLayout = {};
  request_->customLayout.columns = 2;
  request_->customLayout.rows = 1;
  request_->customLayout.marginLeft = 100;
  request_->customLayout.gapX = 50;
  int32_t columns = 0, gapX = 0, marginLeft = 0, kind = 0;
  Prepare([&](PrintJob* job) {
    kind = job->layoutKind;
    columns = job->columns;
    gapX = job->gapX;
    marginLeft = job->marginLeft;
  });
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(gapX, 50 * 254);
  EXPECT_EQ(marginLeft, 100 * 254);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  // The one page repeats in both cells of the one sheet.
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Count(Printed(), "%%Page:"), 1);
  EXPECT_EQ(request_->layoutKind, 1);
  EXPECT_EQ(request_->job->layoutKind, 1);
}

// The document's default style is applied before the dialog: its three-up layout puts the three
// pages on one sheet and its screen frequency reaches the job's set-up.
TEST_F(PrintRunTest, TheDocumentsStyleReachesThePrintedPostScript) {
  PrintJob* style = PrnJobCreate();
  ASSERT_NE(style, nullptr);
  style->screenFrequency = 71;
  lstrcpynA(style->layoutName, ResLoadString(LayoutBuiltIns()[6].name), sizeof style->layoutName);
  for (int setting : {22, 39}) PrintStyleInclude(style, setting, 1);
  ASSERT_EQ(PrintStyleWrite(style, "Default for Run"), 1);
  PrnJobFree(style);
  Pages(3);
  int32_t kind = 0;
  Prepare([&](PrintJob* job) { kind = job->layoutKind; });
  PrintStyleRemove(nullptr, "Default for Run");
  EXPECT_EQ(kind, 7);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1, 2, 3}));
  const std::string text = Printed();
  EXPECT_EQ(Count(text, "%%Page:"), 1);
  EXPECT_EQ(Count(text, "71 45 Lsf"), 1);
  EXPECT_TRUE(GsAccepts(text));
}

// A print file's bytes 4 become spaces, across the blocks the file is read in.
TEST_F(PrintRunTest, PrintFileLosesItsCtrlD) {
  std::string bytes;
  for (int i = 0; i < 1500; ++i) bytes += (i % 7 == 0) ? '\x04' : 'a';
  {
    std::ofstream out(File(), std::ios::binary);
    out << bytes;
  }
  std::snprintf(job_->outputFolder, PRN_PATH_BYTES, "%s", folder_.c_str());
  std::snprintf(job_->outputName, PRN_PATH_BYTES, "job.ps");
  CaughtBoxes boxes;
  PrnStripFileCtrlD(job_);
  for (char& c : bytes)
    if (c == '\x04') c = ' ';
  EXPECT_EQ(Printed(), bytes);
  EXPECT_TRUE(boxes.texts().empty());
}

// An image wider than tall on upright paper turns the paper without asking when the setting
// says so, else after asking (No keeps the paper as it is).
TEST_F(PrintRunTest, PaperTurnsToTheImage) {
  struct Case {
    int ask, answer;
    bool turned;
    size_t asked;
  };
  const Case cases[] = {{0, IDNO, true, 0}, {1, IDYES, true, 1}, {1, IDNO, false, 1}};
  request_->imageRect = {-508000, 127000, 508000, -127000};
  request_->showProgress = 1;
  ASSERT_LT(request_->job->paperWidth, request_->job->paperHeight);
  for (const Case& c : cases) {
    ScopedSetting setting(PRN_SET_ASK_ROTATE, c.ask);
    CaughtBoxes boxes(c.answer);
    PrintJob* working = PrnPrepareJob(request_);
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->paperWidth > working->paperHeight, c.turned) << c.ask << " " << c.answer;
    EXPECT_EQ(boxes.texts().size(), c.asked);
    PrnJobEnd(working);
    PrnJobFree(working);
  }
}

// A job that has not read its printer yet: Yes turns the printer's paper, the print file
// comes out turned (the 2 x 1 inch page stands 1 inch wide and 2 tall on the sheet), and the
// next print of the same page finds the paper turned and does not ask.
TEST_F(PrintRunTest, TurnedPaperReachesThePrintFileAndStaysTurned) {
  MemBlockFree(job_->deviceMode);
  job_->deviceMode = nullptr;
  job_->printerText[0] = 0;
  job_->deviceName = job_->driverName = job_->portName = nullptr;
  request_->showProgress = 1;
  {
    CaughtBoxes boxes(IDYES);
    Prepare([](PrintJob*) {});
    EXPECT_EQ(boxes.texts().size(), 1u);
  }
  const PrintJob* job = request_->job;
  ASSERT_NE(job->deviceMode, nullptr);
  const auto* dm = static_cast<const DEVMODEA*>(MemBlockLock(job->deviceMode));
  EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
  MemBlockUnlock(job->deviceMode);
  EXPECT_GT(job->paperWidth, job->paperHeight);
  ASSERT_EQ(PrnRunDirect(request_), 1);
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=bbox"}, Printed(), &out, &err), 0);
  int left = 0, bottom = 0, right = 0, top = 0;
  ASSERT_EQ(std::sscanf(err.c_str() + err.find("%%BoundingBox:"), "%%%%BoundingBox: %d %d %d %d",
                        &left, &bottom, &right, &top), 4) << err;
  EXPECT_NEAR(right - left, 72, 2) << err;
  EXPECT_NEAR(top - bottom, 144, 2) << err;
  // A PostScript file on the printer's A4 paper, the page in its middle.
  EXPECT_EQ(Printed().rfind("%!PS-Adobe-3.0\n", 0), 0u);
  EXPECT_NE(Printed().find("%%Orientation: Landscape\n"), std::string::npos);
  EXPECT_NEAR((left + right) / 2.0, 595 / 2.0, 2) << err;
  EXPECT_NEAR((bottom + top) / 2.0, 842 / 2.0, 2) << err;

  CaughtBoxes again(IDYES);
  Prepare([](PrintJob*) {});
  EXPECT_TRUE(again.texts().empty());
  EXPECT_GT(request_->job->paperWidth, request_->job->paperHeight);
}

// No to turning the paper holds for that print: the dialog and the run after it do not ask
// again and the wide page prints on the upright paper. The next print asks again.
TEST_F(PrintRunTest, NoToTurningThePaperHoldsForItsPrint) {
  ScopedSetting setting(PRN_SET_ASK_ROTATE, 1);
  request_->showProgress = 1;
  char title[PRN_PATH_BYTES] = "Harbour at dusk";
  request_->titleText = title;
  for (const char* name : {"first.ps", "second.ps"}) {
    CaughtBoxes boxes(IDNO);
    const std::string chosen = folder_ + "/" + name;
    EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); },
                       [&](HWND dialog) { PrintToFile(dialog, [&](HWND files) { Answer(files, chosen); }); }),
              1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{ResLoadString(12291)}) << name;
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{title}) << "the job's title";
    std::ifstream in(chosen, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(GsAccepts(text.str())) << name;
    EXPECT_EQ(text.str().find("%%Orientation: Landscape"), std::string::npos) << name;
    EXPECT_LT(request_->job->paperWidth, request_->job->paperHeight) << name;
  }
  request_->titleText = nullptr;
}

// The paper and the orientation chosen in the printer's properties from the print dialog (the
// A4 paper already turned to the wide page): the dialog's job takes them at once, and the print
// file comes out on Letter turned, the 2 x 1 inch page in its middle.
TEST_F(PrintRunTest, ThePrintersPropertiesChooseThePaperOfThePrintFile) {
  const std::string chosen = folder_ + "/letter.ps";
  EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); },
                     [&](HWND dialog) {
                       const PrintJob* job = PrintDlgJobOf(dialog);
                       EXPECT_EQ(job->paperSizeCode, DMPAPER_A4);
                       Properties(dialog, [](HWND driver) {
                         SendDlgItemMessageA(driver, IDC_PRINTER_PAPER, CB_SETCURSEL, 1, 0);  // Letter
                         CheckRadioButton(driver, IDC_PRINTER_PORTRAIT, IDC_PRINTER_LANDSCAPE,
                                          IDC_PRINTER_LANDSCAPE);
                         Press(driver, IDOK);
                       });
                       EXPECT_EQ(job->paperSizeCode, DMPAPER_LETTER);
                       EXPECT_NEAR(job->paperWidth, 2794000, 2000);
                       EXPECT_NEAR(job->paperHeight, 2159000, 2000);
                       EXPECT_EQ(Text(dialog, PRN_ID_STATUS), "Default printer; Ready");
                       PrintToFile(dialog, [&](HWND files) { Answer(files, chosen); });
                     }),
            1);
  std::ifstream in(chosen, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string printed = text.str();
  EXPECT_NE(printed.find("%%DocumentMedia: na_letter_8.5x11in 612 792"), std::string::npos);
  EXPECT_NE(printed.find("%%Orientation: Landscape\n"), std::string::npos);
  std::string out, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=bbox"}, printed, &out, &err), 0);
  int left = 0, bottom = 0, right = 0, top = 0;
  ASSERT_EQ(std::sscanf(err.c_str() + err.find("%%BoundingBox:"), "%%%%BoundingBox: %d %d %d %d",
                        &left, &bottom, &right, &top), 4) << err;
  // On the Letter sheet as it goes through the printer, the turned page stands 1 inch wide
  // and 2 tall.
  EXPECT_NEAR(right - left, 72, 2) << err;
  EXPECT_NEAR(top - bottom, 144, 2) << err;
  EXPECT_NEAR((left + right) / 2.0, 612 / 2.0, 2) << err;
  EXPECT_NEAR((bottom + top) / 2.0, 792 / 2.0, 2) << err;
}

// Letter and 300 dpi chosen in the printer's properties from Print Setup stay when the same
// printer is picked again in its list, and the next print file comes out on Letter.
TEST_F(PrintRunTest, ThePaperChosenInPrintSetupOutlivesPickingItsPrinterAgain) {
  ASSERT_EQ(job_->paperSizeCode, DMPAPER_A4);
  EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnSetupDialogRun(request_, host_)); },
                     [&](HWND dialog) {
                       Properties(dialog, [](HWND driver) {
                         SendDlgItemMessageA(driver, IDC_PRINTER_PAPER, CB_SETCURSEL, 1, 0);  // Letter
                         SendDlgItemMessageA(driver, IDC_PRINTER_RESOLUTION, CB_SETCURSEL, 1, 0);  // 300
                         Press(driver, IDOK);
                       });
                       Choose(dialog, CUPS_OFFICE_QUEUE);
                       Press(dialog, IDOK);
                     }),
            1);
  EXPECT_EQ(request_->job->paperSizeCode, DMPAPER_LETTER);
  EXPECT_EQ(request_->job->dpiX, 300);
  // The help contexts Print Setup told are gone before the print dialog tells its own.
  PumpIdle();
  const std::string chosen = folder_ + "/letter.ps";
  EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); },
                     [&](HWND dialog) { PrintToFile(dialog, [&](HWND files) { Answer(files, chosen); }); }),
            1);
  std::ifstream in(chosen, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("%%DocumentMedia: na_letter_8.5x11in 612 792"), std::string::npos);
}

// The dialog loop: Cancel answers 0 and ends the working job.
// The first print of a session: a new request's job comes with the default printer, so the job
// that the dialog works on keeps the request's file name for the marks, its pages and layout.
TEST_F(PrintRunTest, AFirstPrintKeepsTheRequestsValues) {
  PrintRequest* first = PrnRequestCreate();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->job->printerText[0], 0) << "the default printer";
  char path[] = "/photos/Caf\xC3\xA9.png";
  first->ownerWindow = host_;
  first->titleText = title_;
  first->documentPath = path;
  first->drawPage = DrawPage;
  first->imageRect = request_->imageRect;
  first->pageCount = first->lastPage = 2;
  first->firstPage = 1;
  first->layoutKind = 2;
  PrintJob* working = PrnPrepareJob(first);
  ASSERT_NE(working, nullptr);
  EXPECT_STREQ(working->marksFileName, path);
  EXPECT_EQ(working->pageListCount, 2);
  EXPECT_EQ(working->layoutKind, 2);
  PrnJobEnd(working);
  PrnJobFree(working);
  PrnRequestFree(first);
}

TEST_F(PrintRunTest, DialogLoopCancel) {
  const int uiUsers = UiStartCount();
  bool previewShown = true;
  EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); },
                     [&](HWND dialog) {
                       previewShown = IsWindowVisible(GetDlgItem(dialog, PRN_ID_PREVIEW));
                       Press(dialog, IDCANCEL);
                     }),
            0);
  EXPECT_FALSE(previewShown);
  EXPECT_FALSE(request_->job->deviceFlags & DEV_BEGUN);
  EXPECT_EQ(UiStartCount(), uiUsers);
  EXPECT_TRUE(g_printed.empty());
}

// A preview from the dialog that turns the job negative (as its options may) and answers as
// the case says.
int32_t g_previewAnswer = 0;
int g_previews = 0;
int32_t NegativePreview(PrintRequest*, PrintJob* job) {
  ++g_previews;
  job->outputFlags |= OUT_NEGATIVE;
  return g_previewAnswer;
}

// What was set in a preview opened from the dialog is the request's from then on: Cancel in
// the dialog shown again keeps it and ends the run the dialog began; two previews and Print
// keep it too.
TEST_F(PrintRunTest, ThePreviewsSettingsOutliveCancellingTheDialog) {
  const PrnPreviewRunner installed = PrnGetPreviewRunner();
  PrnSetPreviewRunner(NegativePreview);
  request_->callerOptions |= CALLER_PREVIEW_ROW;
  g_previewAnswer = 0;
  struct Case {
    int previews;
    int lastButton;
    int32_t result;
  };
  for (const Case c : {Case{1, IDCANCEL, 0}, Case{2, IDOK, 1}}) {
    request_->job->outputFlags &= ~OUT_NEGATIVE;
    g_previews = 0;
    const int uiUsers = UiStartCount();
    int shown = 0;
    std::function<void(HWND)> step = [&](HWND dialog) {
      if (++shown <= c.previews) {
        steps_ = step;
        Press(dialog, PRN_ID_PREVIEW);
      } else if (c.lastButton == IDOK) {
        PrintToFile(dialog, [&](HWND files) { Answer(files, folder_ + "/negative.ps"); });
      } else {
        Press(dialog, c.lastButton);
      }
    };
    EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); }, step), c.result);
    EXPECT_EQ(g_previews, c.previews);
    EXPECT_TRUE(request_->job->outputFlags & OUT_NEGATIVE) << c.previews;
    EXPECT_FALSE(request_->job->deviceFlags & DEV_BEGUN) << c.previews;
    EXPECT_EQ(UiStartCount(), uiUsers) << c.previews;
  }
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/negative.ps"));
  PrnSetPreviewRunner(installed);
}

// Print with Print to file ticked asks for the print file, proposing the document's name with
// the printer's extension; Cancel there keeps the print dialog up, and the file chosen next is
// the one printed.
TEST_F(PrintRunTest, PrintToFileAsksForTheFileAndPrintsIntoIt) {
  const std::string chosen = folder_ + "/chosen.ps";
  struct Shown { std::string title, name; };
  Shown office, draft;
  bool upAfterCancel = false;
  auto note = [](Shown* shown) {
    return [shown](HWND files) {
      char text[PRN_PATH_BYTES] = "";
      GetWindowTextA(files, text, sizeof text);
      shown->title = text;
      shown->name = Text(files, edt1);
      PostMessageA(files, WM_COMMAND, IDCANCEL, 0);
    };
  };
  const int uiUsers = UiStartCount();
  EXPECT_EQ(RunSteps([&] { return INT_PTR(PrnRunWithDialog(request_)); },
                     [&](HWND dialog) {
                       Choose(dialog, CUPS_DRAFT_QUEUE);
                       PrintToFile(dialog, note(&draft));
                       Choose(dialog, CUPS_OFFICE_QUEUE);
                       PrintToFile(dialog, note(&office));
                       upAfterCancel = IsWindowVisible(dialog) && PrintDlgJobOf(dialog) != nullptr;
                       PrintToFile(dialog, [&](HWND files) { Answer(files, chosen); });
                     }),
            1);
  EXPECT_EQ(office.title, "Print to File");
  EXPECT_EQ(office.name, "run.ps");
  EXPECT_EQ(draft.name, "run.prn");
  EXPECT_TRUE(upAfterCancel);
  EXPECT_EQ(g_printed, (std::vector<int32_t>{1}));
  EXPECT_STREQ(request_->job->outputName, "chosen.ps");
  EXPECT_EQ(request_->job->outputFolder, folder_);
  std::ifstream in(chosen, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(GsAccepts(text.str()));
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(UiStartCount(), uiUsers);
}

}  // namespace
// A negative page on a PostScript printer is black where nothing is drawn, as on the raster
// printer, and the page's cyan rectangle shows in its opposite colour.
TEST_F(PrintRunTest, NegativePostScriptPagesStartBlack) {
  Prepare([](PrintJob* job) { job->outputFlags |= OUT_NEGATIVE; });
  ASSERT_EQ(PrnRunDirect(request_), 1);
  const std::string picture = folder_ + "/page.pgm";
  std::string out;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=pgmraw", "-r10", "-sOutputFile=" + picture}, Printed(), &out), 0);
  std::ifstream in(picture, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  // The header's three numbers, past its comment lines, then one byte a pixel.
  std::istringstream header(out);
  std::string magic, line;
  int width = 0, height = 0, depth = 0;
  header >> magic >> std::ws;
  while (header.peek() == '#') std::getline(header, line);
  header >> width >> height >> depth;
  header.get();
  ASSERT_EQ(magic, "P5");
  const size_t start = size_t(header.tellg());
  ASSERT_EQ(out.size(), start + size_t(width * height));
  const auto at = [&](int x, int y) { return uint8_t(out[start + size_t(y * width + x)]); };
  EXPECT_LT(at(width / 5, height / 5), 64) << "the page around the rectangle";
  EXPECT_LT(at(width * 4 / 5, height * 4 / 5), 64);
  EXPECT_GT(at(width / 2, height / 2), 64) << "the rectangle, inverted";
}
