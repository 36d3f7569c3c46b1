// Printer marks on printed sheets: the PostScript printer's marks as Ghostscript renders them,
// the raster printer's marks on its pages (also negative and mirrored), the control strips,
// and a default job that prints no marks.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "print/marks/mark_geometry.h"
#include "print/marks/mark_strips.h"
#include "print/plate_list.h"
#include "print/sheet_layout.h"
#include "tests/print/ui/print_run_fixture.h"

namespace {

constexpr int32_t kInch = PRN_UNITS_PER_INCH;

// A grey page: pixels from the top-left corner.
struct GreyPage {
  int width = 0, height = 0, dpi = 0;
  std::vector<unsigned char> pixels;
  int At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[size_t(y) * size_t(width) + size_t(x)];
  }
};

// The first page of a PostScript program rendered by Ghostscript in grey at `dpi`, on upright
// paper of the size given in job units.
GreyPage RenderFirstPage(const std::string& program, int dpi, int32_t width, int32_t height) {
  std::string out, err;
  GreyPage page;
  page.dpi = dpi;
  const int code = RunGhostscript({"-sDEVICE=pgmraw", "-r" + std::to_string(dpi),
                                   "-dDEVICEWIDTHPOINTS=" + std::to_string(std::min(width, height) * 72.0 / kInch),
                                   "-dDEVICEHEIGHTPOINTS=" + std::to_string(std::max(width, height) * 72.0 / kInch),
                                   "-dFIXEDMEDIA", "-dFirstPage=1",
                                   "-dLastPage=1", "-sOutputFile=-"},
                                  program, &out, &err);
  EXPECT_EQ(code, 0) << err;
  // The header's numbers after "P5", past its comment lines.
  size_t at = 2;
  int numbers[3] = {};
  for (int& n : numbers) {
    while (at < out.size() && (std::isspace(static_cast<unsigned char>(out[at])) || out[at] == '#'))
      if (out[at] == '#')
        at = out.find('\n', at);
      else
        ++at;
    n = std::atoi(out.c_str() + at);
    while (at < out.size() && std::isdigit(static_cast<unsigned char>(out[at]))) ++at;
  }
  page.width = numbers[0];
  page.height = numbers[1];
  if (out.compare(0, 2, "P5") != 0 || at >= out.size()) {
    ADD_FAILURE() << "no page: " << err;
    return page;
  }
  const int header = int(at);
  page.pixels.assign(out.begin() + header + 1, out.end());
  EXPECT_EQ(page.pixels.size(), size_t(page.width) * size_t(page.height));
  return page;
}

// The rendered sheets of a run: PostScript through Ghostscript, or the raster printer's pages.
class Sheet {
 public:
  // A PostScript page shows landscape paper turned a quarter to the left.
  Sheet(GreyPage page, int32_t paperWidth, int32_t paperHeight)
      : page_(std::move(page)), w_(paperWidth), h_(paperHeight), turned_(paperWidth > paperHeight) {}
  Sheet(const CupsRasterPage& raster, int32_t paperWidth, int32_t paperHeight) : w_(paperWidth), h_(paperHeight) {
    page_.width = int(raster.header.cupsWidth);
    page_.height = int(raster.header.cupsHeight);
    page_.dpi = int(raster.header.HWResolution[0]);
    page_.pixels.resize(size_t(page_.width) * size_t(page_.height));
    for (int y = 0; y < page_.height; ++y)
      for (int x = 0; x < page_.width; ++x) page_.pixels[size_t(y) * size_t(page_.width) + size_t(x)] = raster.At(x, y);
  }
  // The darkest pixel within `r` pixels of the job point (centre origin, y up).
  int Darkest(int32_t x, int32_t y, int r = 1) const {
    int px, py;
    Locate(x, y, &px, &py);
    int darkest = 256;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int v = page_.At(px + dx, py + dy);
        if (v >= 0 && v < darkest) darkest = v;
      }
    return darkest;
  }
  int Lightest(int32_t x, int32_t y, int r = 1) const {
    int px, py;
    Locate(x, y, &px, &py);
    int lightest = -1;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) lightest = std::max(lightest, page_.At(px + dx, py + dy));
    return lightest;
  }

 private:
  int Px(int32_t units) const { return int(int64_t(units) * page_.dpi / kInch); }
  void Locate(int32_t x, int32_t y, int* px, int* py) const {
    *px = turned_ ? Px(h_ / 2 - y) : Px(x + w_ / 2);
    *py = turned_ ? Px(w_ / 2 - x) : Px(h_ / 2 - y);
  }
  GreyPage page_;
  int32_t w_, h_;
  bool turned_ = false;
};

// The rectangle of the printed sheet's block marks, as the run's layout has it, and the scale
// and offset that fit the sheet into the printable area.
PrnRect g_markCell;
double g_fitScale;
int32_t g_fitOffset[2];

int32_t DrawNotingMarkCell(COutputDevice* chain, COutputDevice* head, int32_t page, int32_t flag,
                           PrintRequest* request) {
  const SheetLayout* L = request->job ? request->job->sheetLayout : nullptr;
  if (RpGetTargetType(chain) == 15 || RpGetTargetType(chain) == 16)
    for (int32_t s = 0; L && s < L->slotsPerSheet; ++s)
      if (L->frontSlots[s].page == IMPOSE_BLOCK_MARKS) g_markCell = L->frontRects[s];
  if (request->job) PrnSheetFitScale(request->job, &g_fitScale, g_fitOffset);
  return DrawPage(chain, head, page, flag, request);
}

class PrintMarksTest : public PrintRunFixture {
 protected:
  void SetUp() override {
    PrintRunFixture::SetUp();
    request_->drawPage = DrawNotingMarkCell;
    g_markCell = {};
    g_fitScale = 1;
  }
  // Prepares the run with the marks and output bits given; notes the paper and the first
  // plate's bar.
  void PrepareMarks(uint32_t marks, uint32_t output = 0) {
    Prepare([&](PrintJob* job) {
      job->markFlags |= marks;
      job->outputFlags |= output;
      paperWidth_ = job->paperWidth;
      paperHeight_ = job->paperHeight;
      MemBlock* block = job->outputState->plateList;
      auto* plates = static_cast<PlateListData*>(MemBlockLock(block));
      ASSERT_NE(plates, nullptr);
      bar0_ = plates->entries[0];
      MemBlockUnlock(block);
    });
  }
  // Runs the job; the cell of its block marks.
  void Run() {
    ASSERT_EQ(PrnRunDirect(request_), 1);
    cell_ = g_markCell;
    ASSERT_LT(cell_.left, cell_.right);
  }
  Sheet PostScriptSheet(int dpi) {
    return Sheet(RenderFirstPage(Printed(), dpi, paperWidth_, paperHeight_), paperWidth_, paperHeight_);
  }
  Sheet RasterSheet() {
    pages_ = CupsRasterPages(File());
    EXPECT_EQ(pages_.size(), 1u);
    return Sheet(pages_.at(0), paperWidth_, paperHeight_);
  }
  // The middle of each crop-mark line of a single cell, and a point in its gap to the cell.
  struct CropPoint { int32_t x, y; };
  std::vector<CropPoint> CropMiddles() const {
    const int32_t m = 38100 + kInch / 6;
    const PrnRect& r = cell_;
    return {{r.left, r.bottom - m}, {r.left - m, r.bottom}, {r.left, r.top + m}, {r.left - m, r.top},
            {r.right, r.top + m},   {r.right + m, r.top},   {r.right, r.bottom - m}, {r.right + m, r.bottom}};
  }
  std::vector<CropPoint> CropGaps() const {
    const int32_t g = 38100 / 2;
    const PrnRect& r = cell_;
    return {{r.left, r.bottom - g}, {r.left - g, r.bottom}, {r.right, r.top + g}, {r.right + g, r.top}};
  }

  void CheckLongNameStaysBeside(bool raster) {
    if (raster) UseDraftPrinter();
    PrepareMarks(MARK_FILE_INFO);
    std::snprintf(request_->job->marksFileName, PRN_MARKS_NAME_BYTES, "%s", std::string(79, 'W').c_str());
    Run();
    const Sheet sheet = raster ? RasterSheet() : PostScriptSheet(144);
    // Across the capitals of the name's line, above its baseline.
    const int32_t below = raster ? MARK_LABEL_BELOW_GDI : MARK_LABEL_BELOW_PS;
    const int32_t y = cell_.bottom - below + 7000, r = 3;
    const int32_t end = cell_.right + kInch / 2;
    EXPECT_LT(sheet.Darkest(cell_.left + 38100 + kInch / 20, y, r), 128) << "the line's start";
    EXPECT_LT(sheet.Darkest(end - kInch / 20, y, r), 128) << "the line's end";
    for (int32_t x = end + kInch / 30; x < end + 3 * kInch; x += kInch / 50)
      EXPECT_EQ(sheet.Darkest(x, y, r), 255) << (x - end) * 100 / kInch << "/100 inch past its end";
  }

  int32_t paperWidth_ = 0, paperHeight_ = 0;
  PrnRect cell_ = {};
  PlateRec bar0_ = {};
  std::vector<CupsRasterPage> pages_;
};

// A default job prints no marks: neither the marks' commands nor their procedure set.
TEST_F(PrintMarksTest, DefaultJobPrintsNoMarks) {
  PrepareMarks(0);
  Run();
  const std::string text = Printed();
  EXPECT_EQ(text.find("Mkc 0."), std::string::npos);
  EXPECT_EQ(text.find("Limner procedure set: marks"), std::string::npos);
}

// Crop and registration marks of a PostScript printer: Ghostscript draws each crop line at its
// corner, a gap away from the cell, and nothing in the gap.
TEST_F(PrintMarksTest, PostScriptCropMarksSitAtTheCellCorners) {
  PrepareMarks(MARK_CROP | MARK_REGISTRATION | MARK_PAGE_NUMBER);
  Run();
  const std::string text = Printed();
  EXPECT_TRUE(GsAccepts(text));
  const Sheet sheet = PostScriptSheet(144);
  for (const CropPoint& p : CropMiddles()) EXPECT_LT(sheet.Darkest(p.x, p.y), 128) << p.x << " " << p.y;
  for (const CropPoint& p : CropGaps()) EXPECT_EQ(sheet.Darkest(p.x, p.y, 0), 255) << p.x << " " << p.y;
  // The registration mark of the default kind, 0.2 inch outside each corner.
  EXPECT_LT(sheet.Darkest(cell_.left - 50800, cell_.bottom - 50800), 128);
  // The page number under the cell.
  EXPECT_NE(text.find("(1) Mls"), std::string::npos);
}

// A name with parentheses and a backslash makes a valid label that shows as it is.
TEST_F(PrintMarksTest, LabelTextIsEscaped) {
  PrepareMarks(MARK_FILE_INFO);
  std::snprintf(request_->job->marksFileName, PRN_MARKS_NAME_BYTES, "%s", "a(b\\c)d");
  Run();
  const std::string text = Printed();
  EXPECT_TRUE(GsAccepts(text));
  EXPECT_NE(text.find("(a\\(b\\\\c\\)d) Mls"), std::string::npos);
}

// A long name beside a narrow page: its line is narrowed into the half inch right of the
// cell, up to there and no further, on either printer.
TEST_F(PrintMarksTest, ALongNameStaysBesideTheCellInPostScript) { CheckLongNameStaysBeside(false); }
TEST_F(PrintMarksTest, ALongNameStaysBesideTheCellOnTheRasterPrinter) { CheckLongNameStaysBeside(true); }

// The raster printer draws the same crop marks on its page.
TEST_F(PrintMarksTest, RasterPrinterDrawsTheSameCropMarks) {
  UseDraftPrinter();
  PrepareMarks(MARK_CROP);
  Run();
  const Sheet sheet = RasterSheet();
  for (const CropPoint& p : CropMiddles()) EXPECT_LT(sheet.Darkest(p.x, p.y), 128) << p.x << " " << p.y;
  for (const CropPoint& p : CropGaps()) EXPECT_EQ(sheet.Darkest(p.x, p.y, 0), 255) << p.x << " " << p.y;
}

// Fitting the sheet into the printable area moves the raster printer's marks with the page.
TEST_F(PrintMarksTest, SheetFitMovesTheRasterMarksWithThePage) {
  UseDraftPrinter();
  PrepareMarks(MARK_CROP | MARK_FIT_SHEET);
  Run();
  ASSERT_GT(g_fitScale, 1.2) << "a small page grows to fill the printable area";
  const auto fitted = [](int32_t v, int axis) { return int32_t((v - g_fitOffset[axis]) * g_fitScale); };
  const Sheet sheet = RasterSheet();
  const int32_t g = 38100, left = fitted(cell_.left, 0), right = fitted(cell_.right, 0);
  const int32_t below = fitted(cell_.bottom - g, 1), above = fitted(cell_.top + g, 1);
  EXPECT_LT(sheet.Darkest((left + right) / 2, (below + above) / 2), 255) << "the page";
  for (int32_t x : {left, right}) {
    EXPECT_LT(sheet.Darkest(x, below - kInch / 6), 128) << x;
    EXPECT_LT(sheet.Darkest(x, above + kInch / 6), 128) << x;
    EXPECT_EQ(sheet.Darkest(x, fitted(cell_.bottom - g / 2, 1), 0), 255) << x;
  }
  // The grown page may cover the old place; no mark line is left there.
  EXPECT_GT(sheet.Darkest(cell_.left, cell_.bottom - g - kInch / 6, 0), 128) << "not where it was";
}

// Negative output: the page is black and the marks white.
TEST_F(PrintMarksTest, NegativeOutputDrawsWhiteMarks) {
  UseDraftPrinter();
  PrepareMarks(MARK_CROP, OUT_NEGATIVE);
  Run();
  const Sheet sheet = RasterSheet();
  for (const CropPoint& p : CropMiddles()) EXPECT_EQ(sheet.Lightest(p.x, p.y), 255) << p.x << " " << p.y;
  for (const CropPoint& p : CropGaps()) EXPECT_EQ(sheet.Lightest(p.x, p.y, 0), 0) << p.x << " " << p.y;
}

// The target mark fills its lower-right and upper-left quarters; mirrored, the lower-left and
// upper-right ones, and at the mirrored place.
TEST_F(PrintMarksTest, MirrorReversesTheMarks) {
  UseDraftPrinter();
  const int32_t q = 2540;  // half the radius: 1/40 inch
  for (bool mirror : {false, true}) {
    SCOPED_TRACE(mirror);
    PrepareMarks(MARK_REGISTRATION, mirror ? OUT_MIRROR : 0);
    ASSERT_EQ(PrnRegMarkKind(request_->job), MARK_KIND_TARGET) << "the default kind";
    Run();
    const Sheet sheet = RasterSheet();
    const int32_t s = mirror ? -1 : 1;
    const int32_t cx = s * (cell_.left - 50800), cy = cell_.bottom - 50800;
    EXPECT_LT(sheet.Darkest(cx + s * q, cy - q, 0), 128);
    EXPECT_EQ(sheet.Darkest(cx - s * q, cy - q, 0), 255);
    EXPECT_LT(sheet.Darkest(cx - s * q, cy + q, 0), 128);
    EXPECT_EQ(sheet.Darkest(cx + s * q, cy + q, 0), 255);
  }
}

// The composite's four colour bars stand at their plates' places, darkest at the full step;
// the density strip ends 0.2 inch left of the cell's right edge, 0.2 inch below it. (On a cell
// an inch high the bars of plates 0 and 1 overlap, plate 0's lowest steps under plate 1's
// highest, and plate 1's middle steps cross the density strip's stars.)
TEST_F(PrintMarksTest, ColourBarsAndDensityStripOnTheRasterPrinter) {
  UseDraftPrinter();
  PrepareMarks(MARK_COLOR_BARS | MARK_DENSITY_PATCHES);
  Run();
  const Sheet sheet = RasterSheet();
  const int32_t t = MARK_STRIP_STEP, half = t / 2;
  ASSERT_TRUE(bar0_.barAuto);
  const int32_t barX = cell_.left - 121412, bar0Y = cell_.bottom + 101600, bar1Y = cell_.top - 595884;
  EXPECT_LT(sheet.Darkest(barX + half, bar0Y + 6 * t + half, 0), 250) << "plate 0's full step";
  EXPECT_GT(sheet.Darkest(barX + half, bar1Y + half, 0), 250) << "no ink at plate 1's step 0";
  EXPECT_LT(sheet.Darkest(barX + half, bar1Y + 6 * t + half, 0),
            sheet.Darkest(barX + half, bar1Y + 4 * t + half, 0)) << "plate 1 darkens upwards";
  EXPECT_EQ(sheet.Darkest(barX - half, bar0Y + 3 * t, 0), 255) << "left of the bar";
  // The black patch, the fourth, and the fourth star's centre.
  const int32_t top = cell_.bottom - 50800;
  EXPECT_LT(sheet.Darkest(cell_.right - 545084 + 3 * t + half, top - half, 0), 64);
  EXPECT_EQ(sheet.Darkest(cell_.right - 50800 + half, top - half), 255) << "right of the strip";
  EXPECT_EQ(sheet.Darkest(cell_.right - 545084 + half, top - t - half), 255) << "below the strip";
  EXPECT_LT(sheet.Darkest(cell_.right - 837692 + 3 * t + half, top - half, 2), 128);
}

}  // namespace
