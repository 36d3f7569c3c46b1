// Placed EPS programs: the bounding box (swapped, real, deferred, missing), the copy without
// Ctrl-D and Ctrl-Z fitted onto the image, pre-separated files of each kind giving every plate
// its own EPS, and damaged files that print the image's pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "color/catalog.h"
#include "foundation/temp_storage.h"
#include "geometry/matrix.h"
#include "print/postscript/ps_eps.h"
#include "print/postscript/ps_image.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "raster/image.h"
#include "render/image_ref.h"
#include "tests/print/postscript/ps_fixture.h"
#include "tests/print/print_fixture.h"

namespace {

std::string Eps(const std::string& box, const std::string& body = "0 0 moveto\n") {
  return "%!PS-Adobe-3.0 EPSF-3.0\n" + box + "\n%%EndComments\n" + body;
}

// The binary wrapper around a PostScript section, with a tail that is no PostScript.
std::string Wrapped(const std::string& postscript, uint32_t offset = 30) {
  std::string out(30, '\0');
  const uint8_t magic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
  for (int i = 0; i < 4; ++i) out[size_t(i)] = char(magic[i]);
  const uint32_t length = uint32_t(postscript.size());
  for (int i = 0; i < 4; ++i) {
    out[size_t(4 + i)] = char(offset >> (8 * i));
    out[size_t(8 + i)] = char(length >> (8 * i));
  }
  out[28] = out[29] = char(0xFF);
  return out + postscript + "%%BoundingBox: 9 9 9 9\n";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A folder of EPS files for a test, each a temporary storage block, and a job to place them.
class EpsPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TempStorageStartup());
    std::string base = ::testing::TempDir() + "limner-eps-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(base).parent_path());
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    folder_ = base;
    ImageHeader* pixels = ImgCreate(IMG_GRAY8, 4, 2, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
    image_ = ImageRefFromImage(pixels);
    ImgFree(pixels);
  }
  void TearDown() override {
    ImageRefRelease(image_);
    for (uint32_t block : blocks_) TempBlockFree(block);
    TempStorageShutdown();
    std::filesystem::remove_all(folder_);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  uint32_t Block(const std::string& name, const std::string& bytes) {
    const uint32_t block = TempBlockFromFileName(File(name, bytes).c_str());
    blocks_.push_back(block);
    return block;
  }
  // The stream of the EPS placed over the rectangle (0, 1000)-(2000, 0) moved by a matrix, on
  // the plate of `plate` with separations, else composite.
  std::string Place(uint32_t eps, const std::string& fileName, const ColorRec* plate = nullptr,
                    int* result = nullptr) {
    PsTestJob job;
    job->imageRect = PrnRect{0, 0, 0, 0};
    job->psPathLimit = 1500;
    if (plate) {
      job->outputFlags |= OUT_SEPARATIONS;
      job->outputState->plateColor = *plate;
    }
    const RectL rect{0, 1000, 2000, 0};
    const Matrix2D shift{1, 0, 254000, 0, 1, 0};
    const int placed = PsPlaceEps(job.get(), image_, eps, 4, -2, &rect, &shift, nullptr, nullptr,
                                  fileName.empty() ? nullptr : fileName.c_str());
    if (result) *result = placed;
    return job.Text();
  }

  std::string folder_;
  std::vector<uint32_t> blocks_;
  ImageRef* image_ = nullptr;
};

TEST_F(EpsPlace, BoundingBox) {
  const std::string padding(9000, '%');
  struct Case {
    const char* what;
    std::string file;
    int found;
    PsEpsBox box;
  } cases[] = {
      {"plain", Eps("%%BoundingBox: 0 0 100 50"), 1, {0, 0, 100, 50}},
      {"corners swapped", Eps("%%BoundingBox: 100 50 0 0"), 1, {0, 0, 100, 50}},
      {"reals: left and bottom truncated, right and top rounded up",
       Eps("%%BoundingBox: -10.7 2.2 99.1 49.01"), 1, {-10, 2, 100, 50}},
      {"deferred to the last bytes",
       Eps("%%BoundingBox: (atend)", "\n" + padding + "\n%%Trailer\n%%BoundingBox: 1 2 30 40\n%%EOF\n"), 1,
       {1, 2, 30, 40}},
      {"deferred, but the trailer's box lies before the last 8191 bytes",
       Eps("%%BoundingBox: (atend)", "%%Trailer\n%%BoundingBox: 1 2 30 40\n" + padding + "\n"), 0, {}},
      {"beyond the first 8191 bytes", Eps("%%Title: x", padding + "\n%%BoundingBox: 0 0 10 10\n"), 0, {}},
      {"three numbers", Eps("%%BoundingBox: 0 0 10"), 0, {}},
      {"not numbers", Eps("%%BoundingBox: 0 0 10 1x"), 0, {}},
      {"no area", Eps("%%BoundingBox: 5 0 5 10"), 0, {}},
      {"none", Eps("%%Title: x"), 0, {}},
      {"binary wrapper: its PostScript section's box", Wrapped(Eps("%%BoundingBox: 3 4 50 60")), 1, {3, 4, 50, 60}},
      {"binary wrapper naming a section past the file's end", Wrapped(Eps("%%BoundingBox: 3 4 50 60"), 4000), 0, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    PsEpsBox box{-1, -1, -1, -1};
    const uint32_t eps = Block("box" + std::to_string(n++) + ".eps", c.file);
    EXPECT_EQ(PsEpsBoundingBox(eps, &box), c.found) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(box.left, c.box.left) << c.what;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
    EXPECT_EQ(box.right, c.box.right) << c.what;
    EXPECT_EQ(box.top, c.box.top) << c.what;
  }
}

// The program goes in whole but Ctrl-D and Ctrl-Z, between the document comments, its box
// fitted onto the image's rectangle; Ghostscript reads the page.
TEST_F(EpsPlace, CopiedAndFittedOntoTheImage) {
  const std::string body = std::string("0 0 moveto\n% binary \x01\x7f\xff\x04\x1a\n") + "\x04";
  const uint32_t eps = Block("placed.eps", Eps("%%BoundingBox: 10 20 110 70", body));
  int placed = 0;
  const std::string text = Place(eps, "/pictures/placed.eps", nullptr, &placed);
  EXPECT_EQ(placed, 1);
  const size_t begin = text.find("%%BeginDocument: /pictures/placed.eps\n");
  const size_t end = text.find("\n%%EndDocument\n");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string copied = text.substr(text.find('\n', begin) + 1, end - text.find('\n', begin) - 1);
  EXPECT_EQ(copied, Eps("%%BoundingBox: 10 20 110 70", "0 0 moveto\n% binary \x01\x7f\xff\n"));
  // 100 x 50 points onto 2000 x 1000 units, its corner at the rectangle's; the matrix in points.
  EXPECT_TRUE(Has(text, "0.0000 0.0000 translate 20.000000 20.000000 scale -10 -20 translate\n")) << text;
  EXPECT_TRUE(Has(text, "72.0000")) << "the matrix's translation in points";
  EXPECT_TRUE(Has(text, "Lbeps\n") && Has(text, "Leeps\n"));
  EXPECT_TRUE(GsAccepts(PsPage(text)));
}

TEST_F(EpsPlace, DamagedFilesPrintThePixels) {
  const std::string cases[] = {Eps("%%BoundingBox: 0 0 0 0"), Eps("%%BoundingBox:"), "",
                               Wrapped(Eps("%%BoundingBox: 0 0 1 1"), 2)};
  int n = 0;
  for (const std::string& file : cases) {
    int placed = 0;
    const std::string text = Place(Block("bad" + std::to_string(n) + ".eps", file), "", nullptr, &placed);
    EXPECT_EQ(placed, 1) << n;
    EXPECT_FALSE(Has(text, "%%BeginDocument")) << n;
    EXPECT_TRUE(Has(text, "Ih\n")) << n << ": the image's rows";
    ++n;
  }
}

TEST_F(EpsPlace, PreSeparatedKinds) {
  struct Case {
    const char* what;
    std::string comments;
    int kind;
  } cases[] = {
      {"plain", "%%Title: x", PS_DCS_NONE},
      {"a comment a process plate", "%%CyanPlate: p.c\n%%BlackPlate: p.k", PS_DCS_PLATE_FILES},
      {"plate files", "%%PlateFile: (Cyan) EPS Local p.c", PS_DCS_PLATE_FILES_2},
      {"plates in the same file", "%%PlateFile: (Cyan) EPS #0000000100 0000000200", PS_DCS_SAME_FILE},
  };
  int n = 0;
  for (const Case& c : cases) {
    const uint32_t eps = Block("kind" + std::to_string(n++) + ".eps", Eps("%%BoundingBox: 0 0 1 1\n" + c.comments));
    int kind = -1;
    EXPECT_EQ(PsEpsDcsKind(eps, &kind), c.kind != PS_DCS_NONE) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
  }
  // The print setting turns the recognition off.
  ScopedSetting off(PRN_SET_EPS_PLATES, 0);
  int kind = -1;
  EXPECT_EQ(PsEpsDcsKind(blocks_[1], &kind), 0);
  EXPECT_EQ(kind, PS_DCS_NONE);
}

const ColorRec kCyan = ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0);
const ColorRec kMagenta = ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0);
const ColorRec kBlack = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
const ColorRec kSpot = ClrCatalogReference(1);

// Each plate's EPS is a file beside the composite; on a plate without one, nothing. A name with
// folders is looked up by its name alone, beside the composite.
TEST_F(EpsPlace, PlateFilesBesideTheComposite) {
  File("cyan.eps", Eps("%%BoundingBox: 0 0 10 10", "% the cyan plate\n"));
  File("black.eps", Eps("%%BoundingBox: 0 0 10 10", "% the black plate\n"));
  std::filesystem::create_directories(folder_ + "/other");
  File("other/black.eps", Eps("%%BoundingBox: 0 0 10 10", "% not beside it\n"));
  const std::string dcs1 = File("dcs1.eps", Eps("%%BoundingBox: 0 0 10 10\n%%CyanPlate: cyan.eps\n"
                                                "%%BlackPlate: other/black.eps"));
  const std::string dcs2 = File("dcs2.eps", Eps("%%BoundingBox: 0 0 10 10\n%%PlateFile: (Cyan) EPS Local cyan.eps\n"
                                                "%%PlateFile: (Black) EPS Local ../../black.eps"));
  for (const std::string& path : {dcs1, dcs2}) {
    const uint32_t eps = TempBlockFromFileName(path.c_str());
    blocks_.push_back(eps);
    EXPECT_TRUE(Has(Place(eps, path, &kCyan), "% the cyan plate\n")) << path;
    const std::string black = Place(eps, path, &kBlack);
    EXPECT_TRUE(Has(black, "% the black plate\n")) << path;
    EXPECT_FALSE(Has(black, "not beside it")) << path;
    int placed = 0;
    EXPECT_EQ(Place(eps, path, &kMagenta, &placed), "") << path;
    EXPECT_EQ(placed, 1);
    // Without separations the preview's pixels.
    const std::string composite = Place(eps, path);
    EXPECT_FALSE(Has(composite, "%%BeginDocument")) << path;
    EXPECT_TRUE(Has(composite, "Ih\n")) << path;
  }
  // A plate comment of the first kind exists only for the process plates.
  const uint32_t dcs1Block = TempBlockFromFileName(dcs1.c_str());
  blocks_.push_back(dcs1Block);
  EXPECT_EQ(Place(dcs1Block, dcs1, &kSpot), "");
}

// The plates of a single file are byte ranges of it, which must lie inside it.
TEST_F(EpsPlace, PlatesInTheSameFile) {
  const std::string cyan = Eps("%%BoundingBox: 0 0 10 10", "% the cyan range\n");
  // Numbers of a fixed width: the head's length does not depend on them.
  auto head = [](size_t at, size_t cyanBytes, size_t blackBytes) {
    char comments[512];
    std::snprintf(comments, sizeof comments,
                  "%%%%PlateFile: (Cyan) EPS #%010zu %010zu\n%%%%PlateFile: (Black) EPS #%010zu %010zu\n"
                  "%%%%PlateFile: (Yellow) EPS #4294967296 0000000001",
                  at, cyanBytes, at, blackBytes);
    return Eps("%%BoundingBox: 0 0 10 10\n" + std::string(comments), "");
  };
  const size_t at = head(0, 0, 0).size();
  // The black range runs one byte past the end; the yellow offset is beyond any file.
  const uint32_t eps = Block("single.eps", head(at, cyan.size(), cyan.size() + 1) + cyan);
  const std::string text = Place(eps, "", &kCyan);
  EXPECT_TRUE(Has(text, "%%BeginDocument: \n" + cyan)) << text;
  EXPECT_EQ(Place(eps, "", &kBlack), "");
  const ColorRec yellow = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 100, 0);
  EXPECT_EQ(Place(eps, "", &yellow), "");
}

// Through the PostScript target: an image linked to an EPS file places the file; one linked to
// a file of another kind prints its pixels.
TEST_F(EpsPlace, TheTargetPlacesALinkedEpsFile) {
  const std::string eps = File("linked.eps", Eps("%%BoundingBox: 0 0 10 10", "% the linked file\n"));
  const std::string tiff = File("linked.tif", "II*\0");
  for (const std::string& path : {eps, tiff}) {
    ImageRefSetLink(image_, 1, path.c_str(), int32_t(path.size()));
    PsTestJob job;
    PsPrintImagePage(job.get(), image_, 2000, 1000, 0);
    const std::string text = job.Text();
    EXPECT_EQ(Has(text, "%%BeginDocument: " + path + "\n") && Has(text, "% the linked file\n"), path == eps)
        << path;
    EXPECT_EQ(Has(text, "Ih\n"), path == tiff) << path;
    EXPECT_TRUE(GsAccepts(text)) << path;
  }
}

}  // namespace
