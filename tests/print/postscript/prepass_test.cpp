// Measuring a job's pages through the PostScript pre-pass: what each page's drawing leaves in the
// job (its rectangle, image count, plates, fonts, files and flags).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "color/catalog.h"
#include "foundation/memory/mem_block.h"
#include "foundation/temp_storage.h"
#include "geometry/matrix.h"
#include "print/font_list.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/postscript/ps_prepass.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "render/device_geometry.h"
#include "render/devices/clip_shape.h"
#include "render/image_ref.h"
#include "render/rp_calls.h"
#include "render/targets/gdi_target_data.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

std::function<void(COutputDevice*)> g_draw;

int32_t DrawPage(COutputDevice* chain, COutputDevice*, int32_t, int32_t, PrintRequest*) {
  if (g_draw) g_draw(chain);
  return 1;
}

PenDesc Pen(int32_t width, const ColorRec& color) {
  PenDesc pen{};
  pen.width = width;
  pen.stretch = 100;
  MtxIdentity(&pen.matrix);
  pen.color = color;
  return pen;
}

void DrawBox(COutputDevice* chain, StyleRec* style, const RectL& box) {
  PointL points[5];
  uint8_t types[5];
  RectToClosedPath(box.x0, box.top, box.x1, box.bottom, points, types);
  EXPECT_EQ(RpDrawPath(chain, style, 5, points, types, &box, 0), RP_OK);
}

void DrawImage(COutputDevice* chain, int32_t type, const RectL& rect, const char* link = nullptr) {
  ImageHeader* pixels = ImgCreate(type, 4, 4, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
  ImageRef* image = ImageRefFromImage(pixels);
  ImgFree(pixels);
  if (link) ImageRefSetLink(image, 1, link, int32_t(std::strlen(link)));
  RpDrawBitmap(chain, image, &rect);
  ImageRefRelease(image);
}

// What the page's plate list holds: the process plates printed (C, M, Y, K as 0 to 3) and the
// spot colours by catalogue number.
struct Plates {
  std::set<int> process;
  std::set<int> spots;
};

// A one-page job measured for printing with the page's drawing in g_draw.
class Prepass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(PsPrepassRegister(), 1); }

  void SetUp() override {
    request_ = PrnRequestCreate();
    request_->pageCount = 1;
    request_->firstPage = request_->lastPage = 1;
    request_->drawPage = DrawPage;
    job_ = request_->job;
    PrnRequestToJob(job_, request_);
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    ASSERT_EQ(PrnPageTableAlloc(job_), 1);
    PrnJobBuildPageList(job_);
    ASSERT_EQ(job_->pageListCount, 1);
  }
  void TearDown() override {
    g_draw = nullptr;
    PrnRequestFree(request_);
  }
  // A fresh job for the next case of a table.
  void Reset() {
    TearDown();
    SetUp();
  }

  PrintPageRec& Measure(std::function<void(COutputDevice*)> draw) {
    g_draw = std::move(draw);
    EXPECT_EQ(PrnPrepareLayout(job_, 0, HWND(0), 0), 1);
    return job_->pageRecs[0];
  }

  Plates PagePlates() {
    Plates out;
    auto* d = static_cast<PlateListData*>(MemBlockLock(job_->pageRecs[0].plateList));
    if (!d) return out;
    for (uint32_t i = 0; i < d->count; ++i) {
      if (!(d->entries[i].flags & PLATE_PRINT)) continue;
      if (i < PLATE_FIRST_INK) out.process.insert(int(i));
      if (i >= PLATE_FIRST_SPOT) out.spots.insert(ClrGetWord(d->entries[i].color, 0));
    }
    MemBlockUnlock(job_->pageRecs[0].plateList);
    return out;
  }

  PrintRequest* request_ = nullptr;
  PrintJob* job_ = nullptr;
};

const std::set<int> kAllProcess = {0, 1, 2, 3};

// A spot-filled box with a spot outline 7 units wide and a grey image: the page is their extent
// (the outline adding 4 on every side), one image, the two spot plates and black.
TEST_F(Prepass, PathImageAndSpotColours) {
  FillDesc fill = PsUniformFill(ClrCatalogReference(7));
  PenDesc pen = Pen(7, ClrCatalogReference(8));
  const PrintPageRec& rec = Measure([&](COutputDevice* chain) {
    StyleRec style = {&fill, &pen, nullptr, 0, nullptr, nullptr};
    DrawBox(chain, &style, {-1000, 2000, 3000, -500});
    DrawImage(chain, IMG_GRAY8, {2000, 1000, 6000, -3000});
  });
  EXPECT_EQ(rec.rect.left, -1004);
  EXPECT_EQ(rec.rect.top, 2004);
  EXPECT_EQ(rec.rect.right, 6000);
  EXPECT_EQ(rec.rect.bottom, -3000);
  EXPECT_EQ(job_->extraUnits, 1);
  const Plates plates = PagePlates();
  EXPECT_EQ(plates.spots, (std::set<int>{7, 8}));
  EXPECT_EQ(plates.process, std::set<int>{3});
  // The page's plates also become the job's.
  EXPECT_NE(job_->outputState->plateList, nullptr);
}

// A page that draws nothing is an empty rectangle, not one turned inside out.
TEST_F(Prepass, NothingDrawn) {
  const PrintPageRec& rec = Measure(nullptr);
  EXPECT_EQ(rec.rect.left, 0);
  EXPECT_EQ(rec.rect.top, 0);
  EXPECT_EQ(rec.rect.right, 0);
  EXPECT_EQ(rec.rect.bottom, 0);
  EXPECT_EQ(job_->extraUnits, 0);
  EXPECT_TRUE(PagePlates().process.empty());
  EXPECT_TRUE(PagePlates().spots.empty());
}

// Inside a clip only the clip's rectangle counts, however far the drawing reaches; once the clip
// is gone the drawing counts again.
TEST_F(Prepass, ClipBoundsTheExtent) {
  FillDesc fill = PsUniformFill(ClrCatalogReference(7));
  const PrintPageRec& rec = Measure([&](COutputDevice* chain) {
    StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
    ClipShape clip{};
    clip.state = CLIP_RECT;
    clip.left = 0, clip.top = 1000, clip.right = 1000, clip.bottom = 0;
    ASSERT_EQ(RpPushClip(chain, &clip, 0), RP_OK);
    DrawBox(chain, &style, {-5000, 5000, 5000, -5000});
    RpPopClip(chain);
    DrawBox(chain, &style, {500, 3000, 700, 2000});
  });
  EXPECT_EQ(rec.rect.left, 0);
  EXPECT_EQ(rec.rect.top, 3000);
  EXPECT_EQ(rec.rect.right, 1000);
  EXPECT_EQ(rec.rect.bottom, 0);
}

// A grey image needs black only; a colour image after it still adds the other process plates.
TEST_F(Prepass, ImagePlates) {
  Measure([](COutputDevice* chain) {
    DrawImage(chain, IMG_GRAY8, {0, 100, 100, 0});
    DrawImage(chain, IMG_RGB24, {0, 100, 100, 0});
  });
  EXPECT_EQ(PagePlates().process, kAllProcess);
  EXPECT_EQ(job_->extraUnits, 2);
}

// Fountains: one that stays on one spot colour needs that plate only; one between a spot and a
// process colour prints the spot in process colours; one round the colour wheel from red to blue
// (through magenta or through green by its direction) needs the plates of both ends and of the
// way it goes. Each marks the job as holding fountains.
TEST_F(Prepass, FountainPlates) {
  const ColorRec red = ClrPlain(CLR_CMYK_PERCENT, 0, 100, 100, 0);
  const ColorRec blue = ClrPlain(CLR_CMYK_PERCENT, 100, 100, 0, 0);
  struct Case {
    int16_t blend;
    ColorRec from, to;
    std::set<int> spots, process;  // the process plates at least
  };
  const Case cases[] = {
      {FILL_BLEND_DIRECT, ClrCatalogReference(9), ClrCatalogReference(9), {9}, {}},
      {FILL_BLEND_DIRECT, ClrCatalogReference(9), ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 50), {}, {3}},
      {FILL_BLEND_HUE_DOWN, red, blue, {}, {0, 1, 2}},
      {FILL_BLEND_HUE_UP, red, blue, {}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    Reset();
    FillDesc fill{};
    fill.kind = FILL_DESC_FOUNTAIN;
    fill.fountain.type = FOUNTAIN_LINEAR;
    fill.fountain.blend = c.blend;
    fill.fountain.stopCount = 2;
    fill.fountain.stops[0] = {c.from, 0};
    fill.fountain.stops[1] = {c.to, 100};
    Measure([&](COutputDevice* chain) {
      StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
      DrawBox(chain, &style, {0, 100, 100, 0});
    });
    const Plates plates = PagePlates();
    EXPECT_EQ(plates.spots, c.spots) << c.blend;
    EXPECT_TRUE(std::includes(plates.process.begin(), plates.process.end(), c.process.begin(),
                              c.process.end()))
        << c.blend;
    EXPECT_TRUE(job_->colorFlags & COLOR_HAS_FOUNTAINS);
  }
}

// The steps of a blend between two spot colours register no colours of their own, but the two
// spot colours print.
TEST_F(Prepass, SpotBlendRegistersItsEnds) {
  FillDesc a = PsUniformFill(ClrCatalogReference(11));
  FillDesc b = PsUniformFill(ClrCatalogReference(12));
  FillDesc step = PsUniformFill(ClrCatalogReference(13));
  Measure([&](COutputDevice* chain) {
    chain->BeginBlend(&a, &b, nullptr, nullptr, 3, 1);
    StyleRec style = {&step, nullptr, nullptr, 0, nullptr, nullptr};
    DrawBox(chain, &style, {0, 100, 100, 0});
    chain->EndBlend();
  });
  EXPECT_EQ(PagePlates().spots, (std::set<int>{11, 12}));
}

int32_t DrawTextureContent(intptr_t chain, intptr_t texture, void*) {
  EXPECT_EQ(texture, 77);
  FillDesc fill = PsUniformFill(ClrCatalogReference(14));
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  DrawBox(reinterpret_cast<COutputDevice*>(chain), &style, {90000, 90000, 99000, 80000});
  return 1;
}

// A texture fill's content is drawn through the client's callback for its colours; it does not
// widen the page. The job's callbacks are the client's again afterwards.
TEST_F(Prepass, TextureContentColours) {
  auto* gdi = reinterpret_cast<GdiTargetData*>(job_->targetData);
  gdi->callbacks.callbacks[0] = DrawTextureContent;
  FillDesc fill{};
  fill.kind = FILL_DESC_TEXTURE;
  fill.texture.texture = 77;
  const PrintPageRec& rec = Measure([&](COutputDevice* chain) {
    StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
    DrawBox(chain, &style, {0, 100, 100, 0});
  });
  EXPECT_EQ(rec.rect.right, 100);
  EXPECT_EQ(rec.rect.top, 100);
  EXPECT_EQ(PagePlates().spots, std::set<int>{14});
  EXPECT_EQ(gdi->callbacks.callbacks[0], DrawTextureContent);
}

// Text marks the job as holding text and lists its characters under its font and size, whether
// it is filled or only outlined.
TEST_F(Prepass, TextListsItsCharacters) {
  FillDesc fill = PsUniformFill(ClrCatalogReference(15));
  PenDesc pen = Pen(100, ClrCatalogReference(16));
  Matrix2D matrix;
  MtxIdentity(&matrix);
  const uint16_t text[3] = {'A', 'b', 'A'};
  const int32_t positions[6] = {0, 0, 500, 0, 1000, 0};
  Measure([&](COutputDevice* chain) {
    StyleRec filled = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
    StyleRec outlined = {nullptr, &pen, nullptr, 0, nullptr, nullptr};
    RectL bounds = {0, 1000, 1500, 0};
    RpDrawText(chain, &filled, 1, 0, 1000, 0, &matrix, positions, text, 2, &bounds);
    RpDrawText(chain, &outlined, 1, 0, 2000, 0, &matrix, positions, text, 3, &bounds);
  });
  EXPECT_TRUE(job_->colorFlags & COLOR_HAS_TEXT);
  EXPECT_EQ(PagePlates().spots, (std::set<int>{15, 16}));
  auto* fonts = static_cast<FontUsageData*>(MemBlockLock(job_->outputState->fontUsage));
  ASSERT_NE(fonts, nullptr);
  ASSERT_EQ(fonts->count, 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(fonts->entries[i].charCount, 2) << i;
    EXPECT_EQ(fonts->entries[i].chars[0], 'A') << i;
    EXPECT_EQ(fonts->entries[i].chars[1], 'b') << i;
  }
  MemBlockUnlock(job_->outputState->fontUsage);
}

// An image of a file goes into the job's list of files.
TEST_F(Prepass, ImageFileIsListed) {
  Measure([](COutputDevice* chain) {
    ImageHeader* pixels = ImgCreate(IMG_RGB24, 4, 4, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
    ImageRef* image = ImageRefFromImage(pixels);
    ImgFree(pixels);
    ImageRefSetFileName(image, "/photos/a.tif", 13);
    const RectL rect = {0, 100, 100, 0};
    RpDrawBitmap(chain, image, &rect);
    ImageRefRelease(image);
  });
  auto* files = static_cast<FileNameData*>(MemBlockLock(job_->outputState->fileList));
  ASSERT_NE(files, nullptr);
  EXPECT_TRUE(PrnFileListContains(files, "/photos/a.tif"));
  MemBlockUnlock(job_->outputState->fileList);
}

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

// A placed EPS file needs the colours its comments list, a list deferred to its end read from its
// last bytes; one without colour comments, or that cannot be read, needs all process plates.
TEST_F(Prepass, PlacedEpsColours) {
  const std::string padding(9000, ' ');
  struct Case {
    std::string text;
    std::set<int> spots, process;
  };
  const Case cases[] = {
      {"%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentCustomColors: (Spot colour 21)\n%%+ (No such ink)\n"
       "%%DocumentProcessColors: Cyan Black\n",
       {21}, {0, 3}},
      {"%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentCustomColors: (atend)\n%%EndComments\n" + padding +
           "\n%%Trailer\n%%DocumentCustomColors: (Spot colour 22)\n%%+ (Spot colour 23)\n%%EOF\n",
       {22, 23}, {}},
      {"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", {}, kAllProcess},
      {"", {}, kAllProcess},
  };
  int n = 0;
  for (const Case& c : cases) {
    Reset();
    const std::string path =
        c.text.empty() ? ::testing::TempDir() + "missing.eps" : WriteFile("placed.eps", c.text);
    Measure([&](COutputDevice* chain) {
      DrawImage(chain, IMG_RGB24, {0, 100, 100, 0}, path.c_str());
    });
    const Plates plates = PagePlates();
    EXPECT_EQ(plates.spots, c.spots) << n;
    EXPECT_EQ(plates.process, c.process) << n;
    EXPECT_TRUE(job_->colorFlags & COLOR_PLACES_EPS) << n;
    ++n;
  }
}

// An image that carries its EPS body is measured by the body's colour comments, not as pixels.
TEST_F(Prepass, AttachedEpsBodyColours) {
  ASSERT_TRUE(TempStorageStartup());
  const std::string path =
      WriteFile("body.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentProcessColors: Magenta\n");
  const uint32_t eps = TempBlockFromFileName(path.c_str());
  Measure([&](COutputDevice* chain) {
    ImageHeader* pixels = ImgCreate(IMG_RGB24, 4, 4, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
    ImageRef* image = ImageRefFromImage(pixels);
    ImgFree(pixels);
    EXPECT_EQ(ImageRefSetEps(image, eps, nullptr, 0), 1);
    const RectL rect{0, 100, 100, 0};
    RpDrawBitmap(chain, image, &rect);
    ImageRefRelease(image);
  });
  EXPECT_EQ(PagePlates().process, std::set<int>{1});
  EXPECT_TRUE(job_->colorFlags & COLOR_PLACES_EPS);
  // The image's reference is gone with it; the caller's stays.
  EXPECT_GT(TempBlockSize(eps), 0);
  TempBlockFree(eps);
  EXPECT_EQ(TempBlockSize(eps), 0);
  TempStorageShutdown();
}

}  // namespace
