// The page callback of printing: the page rectangle of a record's size and resolution, the
// image drawn over it into a raster target, clipped in the image to the record's paths with
// the clip setting, the paths as a clip shape of a chain, and a multi-ink page's EPS body in a
// PostScript job.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "color/tone_curves.h"
#include "document/doc_inks.h"
#include "foundation/install.h"
#include "foundation/temp_storage.h"

#include "document/doc_record.h"
#include "document/paths/path_collection.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "geometry/paths/path_points.h"
#include "io/export/print_render_page.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "render/devices/clip_shape.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "render/targets/raster_target_data.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/export/eps_prologs.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr int32_t RES_72DPI = 2834646;
constexpr int32_t RES_144DPI = 5669291;
constexpr int W = 40, H = 20;

// An RGB record whose pixel (x, y) is (6x, 12y, 200) at 72 dots per inch.
DocRecord* RampRecord() {
  ImageHeader* image = ImgCreate(IMG_RGB24, W, H, RES_72DPI, RES_72DPI, IMG_STORE_TILES, nullptr, nullptr);
  const int32_t stride = (W * 3 + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = &rows[size_t(y * stride + x * 3)];
      p[0] = 200, p[1] = uint8_t(12 * y), p[2] = uint8_t(6 * x);
    }
  ImgWriteRect(image, 0, 0, W, H, stride, rows.data(), 0);
  DocRecord* record = DocFromBitmap(image);
  record->xResolution = record->yResolution = RES_72DPI;
  return record;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb At(ImageHeader* image, int x, int y) {
  uint8_t p[4] = {};
  const ImgReadRequest read = {image, x, y, 1, 1, p};
  ImgReadRect(&read);
  return {p[2], p[1], p[0]};
}

class PrintRender : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    ASSERT_EQ(RpEngineStart(), 1);
    request_ = PrnRequestCreate();
    ASSERT_NE(request_, nullptr);
    record_ = RampRecord();
    request_->document = record_;
  }
  void TearDown() override {
    IniSetInt(ResLoadString(4155), ResLoadString(4160), 0);
    DocFree(&record_);
    PrnRequestFree(request_);
    RpEngineStop();
    BoxesCaught::TearDown();
  }

  // The page drawn into a new RGB image of `width` x `height` over the rectangle.
  ImageHeader* Render(const PrnRect& rect, int width, int height) {
    RasterTargetData data = {};
    data.makeImage = 1;
    data.kind = RASTER_KIND_RGB24;
    data.width = width;
    data.height = height;
    data.rect = {rect.left, rect.top, rect.right, rect.bottom};
    data.defaultAngle = RASTER_DEFAULT_ANGLE;
    data.greekSize = RASTER_GREEK_SIZE;
    COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
    if (chain == nullptr) return nullptr;
    EXPECT_EQ(PrintRenderPage(chain, chain, 1, 0, request_), 1);
    RpDestroy(chain);
    return data.image;
  }

  PrintRequest* request_ = nullptr;
  DocRecord* record_ = nullptr;
};

struct PageCase {
  int32_t width, height;
  uint32_t xRes, yRes;
  PrnRect expected;
};

TEST(PrintPageRect, CentredInInternalUnits) {
  const PageCase cases[] = {
      // 720 x 360 at 144 dpi: 5 by 2.5 inches.
      {720, 360, RES_144DPI, RES_144DPI, {-635000, 317500, 635000, -317500}},
      // No resolution counts as 72 dpi: 10 by 5 inches.
      {720, 360, 0, 0, {-1270000, 635000, 1270000, -635000}},
      // Halves in thousandths of an inch truncate before the 254: 3 px at 72 dpi.
      {3, 1, RES_72DPI, RES_72DPI, {-5080, 1524, 5080, -1524}},
      // A resolution below one dot per inch also counts as 72, never as a division by zero.
      {72, 72, 100, 100, {-127000, 127000, 127000, -127000}},
  };
  for (const auto& c : cases) {
    const PrnRect r = PrintPageRect(c.width, c.height, c.xRes, c.yRes);
    EXPECT_EQ(r.left, c.expected.left) << c.width << " x " << c.height << " at " << c.xRes;
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST_F(PrintRender, TheImageFillsThePageRectangleAndThePageIsPrepared) {
  const PrnRect page = PrintPageRect(W, H, RES_72DPI, RES_72DPI);
  ImageHeader* out = Render(page, W, H);
  ASSERT_NE(out, nullptr);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {W - 1, 0}, {17, 9}, {W - 1, H - 1}})
    EXPECT_EQ(At(out, x, y), (Rgb{6 * x, 12 * y, 200})) << x << ", " << y;
  ImgFree(out);
  // The request carries the page's rectangle for the job.
  EXPECT_EQ(request_->imageRect.left, page.left);
  EXPECT_EQ(request_->imageRect.top, page.top);
  EXPECT_EQ(request_->imageRect.right, page.right);
  EXPECT_EQ(request_->imageRect.bottom, page.bottom);
}

TEST_F(PrintRender, TheClipSettingClipsTheImageToItsPaths) {
  // A triangle over the right half; the page becomes the collection's bounds.
  auto* paths = new CPathCollection;
  const GeoPoint corners[] = {{20, 0}, {40, 0}, {40, 20}};
  paths->AddNewPath()->SetPoints(corners, 3);
  GeoRect b{};
  paths->GetBounds(&b);
  record_->currentPaths = paths;
  IniSetInt(ResLoadString(4155), ResLoadString(4160), 1);
  const PrnRect page = PrintPageRect(b.right - b.left, b.top - b.bottom, RES_72DPI, RES_72DPI);
  ImageHeader* out = Render(page, b.right - b.left, b.top - b.bottom);
  record_->currentPaths = nullptr;
  delete paths;
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(request_->imageRect.right, page.right);
  // Inside the triangle (near its right angle, bottom right) the image, outside it white.
  EXPECT_EQ(At(out, 38 - b.left, 2 - b.bottom), (Rgb{6 * 38, 12 * 2, 200}));
  EXPECT_EQ(At(out, 22 - b.left, 17 - b.bottom), (Rgb{255, 255, 255}));
  ImgFree(out);
}

TEST(ExportClipShape, PathsBecomeOnePolygonOnThePage) {
  CPathCollection paths;
  const GeoPoint triangle[] = {{0, 0}, {72, 0}, {72, 36}};
  const uint8_t types[] = {0x00, 0x40, 0x48};  // move, line, line closing the path
  const GeoPoint line[] = {{5, 5}, {9, 9}};
  paths.AddPath(new CPathPoints(3, triangle, types));
  paths.AddPath(new CPathPoints(2, line, types));  // two nodes: no part of the clip
  const PrnRect page = {-500000, 300000, 500000, -300000};
  ClipShape shape{};
  ASSERT_EQ(ExportClipShape(&paths, page, RES_72DPI, RES_144DPI, &shape), 1);
  ASSERT_EQ(shape.state, CLIP_POLYGON);
  ASSERT_EQ(shape.count, 3);
  // 72 px at 72 dpi is an inch across; 36 px at 144 dpi a quarter inch up from the bottom.
  EXPECT_EQ(shape.points[0].x, -500000);
  EXPECT_EQ(shape.points[0].y, -300000);
  EXPECT_EQ(shape.points[1].x, -500000 + 254000);
  EXPECT_EQ(shape.points[2].y, -300000 + 63500);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shape.types[i], types[i]) << i;
  ClipShapeFree(&shape);
}

// A multi-ink record of one black ink, its levels rising to the right.
DocRecord* InkRecord() {
  ImageHeader* grey = ImgCreate(IMG_GRAY8, W, H, RES_72DPI, RES_72DPI, IMG_STORE_TILES, nullptr, nullptr);
  const int32_t stride = (W + 3) / 4 * 4;
  std::vector<uint8_t> rows(size_t(stride) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) rows[size_t(y * stride + x)] = uint8_t(6 * x);
  ImgWriteRect(grey, 0, 0, W, H, stride, rows.data(), 0);
  DocRecord* record = DocFromBitmap(grey);
  record->xResolution = record->yResolution = RES_72DPI;
  ToneCurveSet* set = ToneCurvesCreate();
  set->inkCount = 1;
  set->channels[0].inkColor = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  EXPECT_EQ(DocSetToneCurves(record, set), 1);
  return record;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Printed to PostScript with separations, a multi-ink page carries the record's EPS body,
// fitted onto the page rectangle and written once for the job however often a page draws it;
// printed composite, its pixels; Ghostscript draws both over the same area of the sheet.
TEST_F(PrintRender, MultiInkPagesCarryTheirEpsBody) {
  ASSERT_TRUE(TempStorageStartup());
  ASSERT_TRUE(InstallEpsPrologs());
  DocFree(&record_);
  record_ = InkRecord();
  request_->document = record_;
  const PrnRect page = PrintPageRect(W, H, RES_72DPI, RES_72DPI);
  for (const bool separations : {true, false}) {
    PsTestJob job;
    if (separations) {
      job->outputFlags |= OUT_SEPARATIONS;
      job->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
    }
    request_->job = job.get();
    uint32_t first = 0;
    PsPrintPage(job.get(), [&](COutputDevice* chain) {
      EXPECT_EQ(PrintRenderPage(chain, chain, 1, 0, request_), 1);
      first = uint32_t(record_->printBlock);
      EXPECT_EQ(PrintRenderPage(chain, chain, 1, 0, request_), 1);
    }, page.right - page.left, page.top - page.bottom, 0);
    request_->job = nullptr;
    const std::string text = job.Text();
    EXPECT_TRUE(GsAccepts(text)) << separations;
    // Ghostscript finds the marks of both where the page's pixels lie.
    std::string out, err;
    EXPECT_EQ(RunGhostscript({"-sDEVICE=bbox"}, text, &out, &err), 0);
    EXPECT_NE(err.find("%%BoundingBox: 0 0 40 20\n"), std::string::npos) << err;
    if (!separations) {
      EXPECT_EQ(record_->printBlock, 0);
      EXPECT_EQ(Count(text, "%%BeginDocument"), 0u);
      EXPECT_EQ(Count(text, "Ih\n"), 2u);
      continue;
    }
    ASSERT_NE(first, 0u);
    EXPECT_EQ(uint32_t(record_->printBlock), first);
    EXPECT_EQ(Count(text, "%%BeginDocument"), 2u);
    EXPECT_EQ(Count(text, "%%LimnerInkData: 8440"), 2u);
    // The body's box of 40 x 20 points over the page's rectangle, which the placement matrix
    // puts at the page's top left corner (in points).
    char fit[128], corner[128];
    std::snprintf(fit, sizeof fit, "0.0000 %.4f translate %.6f %.6f scale 0 0 translate\n",
                  double(page.bottom - page.top), (page.right - page.left) / 40.0, (page.top - page.bottom) / 20.0);
    std::snprintf(corner, sizeof corner, " %.4f %.4f] concat\n", page.left * 72.0 / 254000, page.top * 72.0 / 254000);
    EXPECT_EQ(Count(text, fit), 2u) << fit;
    EXPECT_EQ(Count(text, corner), 2u) << corner;
    TempBlockFree(uint32_t(record_->printBlock));
    record_->printBlock = 0;
  }
  TempStorageShutdown();
}

}  // namespace
