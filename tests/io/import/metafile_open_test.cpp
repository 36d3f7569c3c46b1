// Windows and enhanced metafiles read through the shipped metafile module: the header's area,
// size and resolution at the begin step; the image of the size and depth chosen for the
// drawing, pixel for pixel what the metafile import draws into a raster target of the same
// settings; damaged files refused with the module's code; the open command on an EMF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/commands/open_file_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "io/filter/filter_api.h"
#include "io/filter/raster_options.h"
#include "io/formats/module_kit.h"
#include "io/import/import_run.h"
#include "io/metafile/metafile_import.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "render/output_device.h"
#include "render/rp_calls.h"
#include "tests/io/caught_boxes.h"

namespace {

constexpr int32_t WMF = 1294, EMF = 1300;

std::string Fixture(const std::string& name) {
  return IoReadFile(std::string(LIMNER_TEST_DATA) + "/io/metafile/" + name);
}

// The choice the rasterising step takes unseen.
FltRasterChoice g_choice;
int Choose(FilterRequest*, int, int, FltRasterChoice* out) {
  *out = g_choice;
  return 1;
}

class MetafileOpen : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    g_choice = {160, 120, 96, 96, 4, 0, 0};
    FltSetRasterOptionsProc(Choose);
  }
  void TearDown() override {
    FltSetRasterOptionsProc(nullptr);
    BoxesCaught::TearDown();
  }
};

// The request begun on the file, as a read with the rasterising step.
struct Begun {
  FilterRequest r = IoRequest();
  std::string name;
  int begun = 0;
  explicit Begun(const std::string& path, uint32_t flags = FRQ_OPTIONS) : name(path) {
    r.fileName = name.data();
    r.flags = flags;
    begun = FltBegin(&r);
  }
  ~Begun() {
    FltEnd(&r);
    IoFreeRequest(&r);
  }
};

// The same file played by the metafile import straight into a raster target of the begun
// request's size, depth, resolutions and area.
ImageHeader* DrawnDirectly(const FilterRequest& r) {
  RasterTargetData data = FltRasterTargetData(FltRasterTargetParams(&r, 0, 0, 0));
  COutputDevice* chain = RpCreate(RP_TARGET_RASTER, &data);
  if (chain == nullptr) return nullptr;
  const RectL destination = {r.area[0], r.area[1], r.area[2], r.area[3]};
  const int32_t played = MetafileImport(chain, r.fileName, &destination, 0);
  RpDestroy(chain);
  EXPECT_EQ(played, METAFILE_DONE);
  return data.image;
}

bool AnyInk(const std::vector<uint8_t>& pixels) {
  for (uint8_t b : pixels)
    if (b < 0xF0) return true;
  return false;
}

// The placeable fixture without its first 22 bytes; its size in words, which counted them, is
// made the file's own.
std::string WithoutPlaceableHeader() {
  std::string bare = Fixture("shapes.wmf").substr(22);
  LePutU32(reinterpret_cast<uint8_t*>(bare.data()) + 6, uint32_t(bare.size() / 2));
  return bare;
}

TEST_F(MetafileOpen, TheHeaderGivesAreaSizeAndResolution) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    int32_t formatId, width, height, dpi;
    int32_t area[4];
  } cases[] = {
      // Placeable: bounds 0..7999 x 0..5999 at 1200 units an inch.
      {"placeable", Fixture("shapes.wmf"), "picture.dat", WMF, 7999, 5999, 1200, {0, 0, 1693121, -1269788}},
      // Without it: the window extent at the screen's 96 dpi. Its records, walked to their end,
      // tell it from a TGA file whatever its name.
      {"bare", WithoutPlaceableHeader(), "picture.dat", WMF, 7999, 5999, 96, {0, 15872354, 21164020, 0}},
      // Enhanced: frame 0..16999 x 0..12699 hundredths of a millimetre, 10205 pixels over 216 mm.
      {"enhanced", Fixture("shapes.emf"), "picture.dat", EMF, 8031, 5999, 1200, {0, 0, 1699900, -1269900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begun b(IoWriteFile(c.name, c.bytes), 0);
    ASSERT_EQ(b.begun, 1) << std::hex << b.r.errorCode;
    EXPECT_EQ(b.r.formatId, c.formatId);
    EXPECT_EQ((std::vector<int32_t>{b.r.width, b.r.height, b.r.bitsPerPixel, b.r.pageCount}),
              (std::vector<int32_t>{c.width, c.height, 24, 1}));
    EXPECT_EQ(std::lround(ModDpiFromRes(b.r.xResolution)), c.dpi);
    EXPECT_EQ(std::lround(ModDpiFromRes(b.r.yResolution)), c.dpi);
    EXPECT_EQ(std::vector<int32_t>(b.r.area, b.r.area + 4), std::vector<int32_t>(c.area, c.area + 4));
  }
}

TEST_F(MetafileOpen, ImportFileDrawsAtTheChosenSizeAsTheImportDrawsDirectly) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
    int32_t depthCode, type, bits;
  } cases[] = {
      {"placeable WMF", Fixture("shapes.wmf"), "picture.dat", 4, IMG_RGB24, 24},
      {"bare WMF", WithoutPlaceableHeader(), "picture.dat", 4, IMG_RGB24, 24},
      {"EMF", Fixture("shapes.emf"), "picture.dat", 4, IMG_RGB24, 24},
      {"EMF in grey", Fixture("shapes.emf"), "picture.dat", 2, IMG_GRAY8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_choice.depthCode = c.depthCode;
    const std::string path = IoWriteFile(c.name, c.bytes);
    DocRecord* doc = ImportFile(nullptr, path.c_str(), IMPORT_PROGRESS_WAIT);
    ASSERT_NE(doc, nullptr) << (Boxes().empty() ? "" : Boxes().back());
    const ImageHeader* image = doc->objects->bitmap;
    EXPECT_EQ((std::vector<int32_t>{image->type, image->bitsPerPixel, image->width, image->height}),
              (std::vector<int32_t>{c.type, c.bits, 160, 120}));
    Begun b(path);
    ASSERT_EQ(b.begun, 1);
    ImageHeader* direct = DrawnDirectly(b.r);
    ASSERT_NE(direct, nullptr);
    const std::vector<uint8_t> pixels = PixelsOf(image);
    EXPECT_TRUE(AnyInk(pixels)) << "the drawing reached the image";
    EXPECT_TRUE(pixels == PixelsOf(direct));
    ImgFree(direct);
    DocFree(&doc);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MetafileOpen, APreviewIsThePictureReadAtThePreviewsSize) {
  const std::string cases[][2] = {
      {"placeable WMF", Fixture("shapes.wmf")},
      {"bare WMF", WithoutPlaceableHeader()},
      {"EMF", Fixture("shapes.emf")},
  };
  constexpr int32_t WIDTH = 96, HEIGHT = 71;  // the file's shape in a preview pane of 96
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const std::string path = IoWriteFile("preview.dat", bytes);
    // The preview read as the open dialog asks it: the area in pixel rows, no options.
    Begun b(path, FRQ_PREVIEW | FRQ_NO_DIALOG);
    ASSERT_EQ(b.begun, 1);
    const int32_t rows[4] = {0, HEIGHT - 1, WIDTH - 1, 0};
    std::copy(rows, rows + 4, b.r.area);
    ASSERT_EQ(FltImport(&b.r), 1) << std::hex << b.r.errorCode;
    ImageHeader* preview = b.r.resultImage;
    b.r.resultImage = nullptr;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ((std::vector<int32_t>{preview->type, preview->width, preview->height}),
              (std::vector<int32_t>{IMG_RGB24, WIDTH, HEIGHT}));
    // The same pixels as the file read with that size chosen for it.
    g_choice = {double(WIDTH), double(HEIGHT), 96, 96, 4, 0, 0};
    DocRecord* full = ImportFile(nullptr, path.c_str(), IMPORT_PROGRESS_WAIT);
    ASSERT_NE(full, nullptr);
    const std::vector<uint8_t> pixels = PixelsOf(preview);
    EXPECT_TRUE(AnyInk(pixels));
    EXPECT_TRUE(pixels == PixelsOf(full->objects->bitmap));
    DocFree(&full);
    ImgFree(preview);
  }
  // A record that cannot be played leaves no image behind.
  std::string damaged = Fixture("shapes.wmf");
  LePutU32(reinterpret_cast<uint8_t*>(damaged.data()) + 40, 0x7FFFFFFF);
  Begun b(IoWriteFile("damaged.wmf", damaged), FRQ_PREVIEW | FRQ_NO_DIALOG);
  ASSERT_EQ(b.begun, 1);
  const int32_t rows[4] = {0, HEIGHT - 1, WIDTH - 1, 0};
  std::copy(rows, rows + 4, b.r.area);
  EXPECT_EQ(FltImport(&b.r), 0);
  EXPECT_EQ(b.r.resultImage, nullptr);
  EXPECT_EQ(b.r.errorCode, MOD_ERR_DAMAGED);
  EXPECT_TRUE(Boxes().empty());
}

// The read's progress as the play reports it, and the report after which it answers 0 (-1: none).
struct Reports {
  std::vector<int32_t> seen;
  int stopAfter = -1;
};
Reports g_reports;
int32_t Report(int32_t percent, void*) {
  g_reports.seen.push_back(percent);
  return g_reports.stopAfter < 0 || int(g_reports.seen.size()) <= g_reports.stopAfter ? 1 : 0;
}

TEST_F(MetafileOpen, ThePlayReportsToTheReadsProgressAndStopsWhenItAnswersNo) {
  for (const char* name : {"shapes.wmf", "shapes.emf"}) {
    SCOPED_TRACE(name);
    const std::string path = IoWriteFile(name, Fixture(name));
    g_reports = {};
    {
      Begun b(path);
      ASSERT_EQ(b.begun, 1);
      b.r.progress = Report;
      ASSERT_EQ(FltImport(&b.r), 1) << std::hex << b.r.errorCode;
    }
    // A report a record, rising, never past the whole; the Windows metafile's header words are
    // never played, so it ends a little short of 100.
    ASSERT_GT(g_reports.seen.size(), 10u);
    EXPECT_TRUE(std::is_sorted(g_reports.seen.begin(), g_reports.seen.end()));
    EXPECT_GE(g_reports.seen.back(), 90);
    EXPECT_LE(g_reports.seen.back(), 100);
    EXPECT_GE(g_reports.seen.front(), 0);

    // No after the third report: the play stops there and the read is cancelled, with no image
    // and no message.
    g_reports = {};
    g_reports.stopAfter = 3;
    Begun b(path);
    ASSERT_EQ(b.begun, 1);
    b.r.progress = Report;
    EXPECT_EQ(FltImport(&b.r), 0);
    EXPECT_EQ(g_reports.seen.size(), 4u);
    EXPECT_EQ(b.r.errorCode, FLT_ERR_CANCEL);
    EXPECT_EQ(b.r.resultImage, nullptr);
    EXPECT_EQ(b.r.drawing, nullptr) << "the raster target is released";
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MetafileOpen, DamagedFilesAreRefusedWithTheModulesCode) {
  const std::string wmf = Fixture("shapes.wmf"), emf = Fixture("shapes.emf");
  auto patched = [](std::string bytes, size_t at, uint32_t value, int width) {
    char le[4];
    for (int i = 0; i < width; ++i) le[i] = char((value >> (8 * i)) & 0xFF);
    bytes.replace(at, size_t(width), le, size_t(width));
    return bytes;
  };
  const uint32_t emfHeader = LeGetU32(reinterpret_cast<const uint8_t*>(emf.data()) + 4);
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t code = MOD_ERR_DAMAGED;  // when the module refuses it
  } cases[] = {
      {"placeable cut after 30 bytes", wmf.substr(0, 30)},
      {"placeable, 0 units an inch", patched(wmf, 14, 0, 2)},
      {"placeable, empty bounds", patched(wmf, 10, 0, 2)},
      {"header of 8 words", patched(wmf, 24, 8, 2)},
      {"bare WMF cut inside its header", WithoutPlaceableHeader().substr(0, 12)},
      {"WMF record past the end", patched(wmf, 40, 0x7FFFFFFF, 4)},
      {"EMF header past the end", patched(emf, 4, 0x10000, 4)},
      {"EMF frame of no width", patched(emf, 32, 0, 4)},
      {"EMF device of 0 millimetres", patched(emf, 80, 0, 4)},
      {"EMF picture of more than 2^31 pixels across", patched(patched(emf, 72, 0x7FFFFFFF, 4), 80, 1, 4),
       MOD_ERR_TOO_LARGE},
      {"EMF record of size 0", patched(emf, emfHeader + 4, 0, 4)},
      {"EMF cut inside a record", emf.substr(0, emfHeader + 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begun b(IoWriteFile("damaged.mf", c.bytes));
    const int read = b.begun && FltImport(&b.r);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(b.r.resultImage, nullptr);
    EXPECT_EQ(b.r.drawing, nullptr) << "the raster target is released";
    if (b.r.errorCode >= FLT_ERR_MODULE_FIRST) {
      EXPECT_EQ(b.r.errorCode, c.code);
      EXPECT_NE(b.r.errorText, nullptr);
    } else {
      EXPECT_NE(b.r.errorCode, 0u);
    }
  }
}

// A bitmap record whose destination, placed on the picture, lies far outside 32-bit coordinates
// is drawn held to the coordinate limits, and the file opens. The picture is the fixture's
// header, its StretchDIBits record and its end record.
TEST_F(MetafileOpen, ABitmapPlacedFarOutsideTheCoordinatesOpens) {
  const std::string fixture = Fixture("emf_records/handmade.emf");
  const auto* f = reinterpret_cast<const uint8_t*>(fixture.data());
  std::string bitmap, end;
  for (size_t at = 0; at + 8 <= fixture.size() && LeGetU32(f + at + 4) >= 8; at += LeGetU32(f + at + 4)) {
    const uint32_t type = LeGetU32(f + at);
    if (type == 81) bitmap = fixture.substr(at, LeGetU32(f + at + 4));
    if (type == 14) end = fixture.substr(at, LeGetU32(f + at + 4));
  }
  ASSERT_GE(bitmap.size(), 80u);
  ASSERT_FALSE(end.empty());
  LePutU32(reinterpret_cast<uint8_t*>(bitmap.data()) + 72, 2000000000);  // the destination's size
  LePutU32(reinterpret_cast<uint8_t*>(bitmap.data()) + 76, 2000000000);
  std::string emf = fixture.substr(0, LeGetU32(f + 4)) + bitmap + end;
  LePutU32(reinterpret_cast<uint8_t*>(emf.data()) + 48, uint32_t(emf.size()));
  LePutU32(reinterpret_cast<uint8_t*>(emf.data()) + 52, 3);
  DocRecord* doc = ImportFile(nullptr, IoWriteFile("far.emf", emf).c_str(), IMPORT_PROGRESS_WAIT);
  ASSERT_NE(doc, nullptr) << (Boxes().empty() ? "" : Boxes().back());
  EXPECT_EQ((std::vector<int32_t>{doc->width, doc->height}), (std::vector<int32_t>{160, 120}));
  DocFree(&doc);
}

TEST_F(MetafileOpen, TheOpenCommandAsksTheRasterisingOptionsAndDrawsAtTheChosenSize) {
  const std::string path = IoWriteFile("drawing.emf", Fixture("shapes.emf"));
  CImageDocument doc;
  EXPECT_EQ((new COpenFileCommand(&doc, path.c_str()))->Run(0), 1);
  ASSERT_NE(doc.record, nullptr);
  EXPECT_EQ((std::vector<int32_t>{doc.record->width, doc.record->height}), (std::vector<int32_t>{160, 120}));
  EXPECT_TRUE(AnyInk(PixelsOf(doc.record->objects->bitmap)));
  EXPECT_EQ(std::string(doc.GetPathName()), path);
  EXPECT_TRUE(Boxes().empty());
  doc.record->document = nullptr;
  DocFree(&doc.record);
}

}  // namespace
