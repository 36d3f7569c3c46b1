#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "color/color_rec.h"
#include "geometry/matrix.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_opi.h"
#include "print/postscript/ps_target.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "render/image_ref.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr int kW = 20, kH = 10;

ImageRef* NamedImage(int type, const std::string& name) {
  ImageHeader* image = ImgCreate(type, kW, kH, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
  ImageRef* ref = ImageRefFromImage(image);
  ImgFree(image);
  ImageRefSetFileName(ref, name.c_str(), int32_t(name.size()));
  return ref;
}

// Places the image at twice its pixel size (a = 2W, b = -2H) in a rectangle that crops it,
// shifted by a matrix; the answer is the writer's.
int Write(PrintJob* job, ImageRef* image, bool bitmap = false) {
  job->imageRect = PrnRect{0, 0, 0, 0};
  const RectL rect{10, 40, 50, 4};
  const Matrix2D shift{1, 0, 2540, 0, 1, 5080};
  return bitmap ? PsWriteBitmapImage(job, image, 2 * kW, -2 * kH, &rect, &shift, nullptr, nullptr)
                : PsWriteImage(job, image, 2 * kW, -2 * kH, &rect, &shift, nullptr, nullptr);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text))
    if (l == line) return true;
  return false;
}

// Lines that begin with `prefix`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& l : Lines(text))
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  return found;
}

// A folder of its own for the image files of a test.
class OpiFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TEST_TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/limner-opi-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(base).parent_path());
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    folder_ = base;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string File(const char* name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string folder_;
};

// A one-directory TIFF file of text entries (tag, text) in the byte order asked for; the
// entries' values follow the directory.
struct Tag {
  uint16_t tag;
  std::string text;
};

void Put(std::string* out, size_t at, uint32_t value, int bytes, bool big) {
  for (int i = 0; i < bytes; ++i) (*out)[at + i] = char(value >> (8 * (big ? bytes - 1 - i : i)));
}

std::string Tiff(bool big, const std::vector<Tag>& tags, uint32_t next = 0) {
  const size_t directory = 8, values = directory + 2 + 12 * tags.size() + 4;
  std::string out(values, '\0');
  out[0] = out[1] = big ? 'M' : 'I';
  Put(&out, 2, 42, 2, big);
  Put(&out, 4, uint32_t(directory), 4, big);
  Put(&out, directory, uint32_t(tags.size()), 2, big);
  for (size_t i = 0; i < tags.size(); ++i) {
    const size_t at = directory + 2 + 12 * i;
    const uint32_t count = uint32_t(tags[i].text.size() + 1);
    Put(&out, at, tags[i].tag, 2, big);
    Put(&out, at + 2, 2, 2, big);
    Put(&out, at + 4, count, 4, big);
    if (count <= 4) {
      out.replace(at + 8, tags[i].text.size(), tags[i].text);
    } else {
      Put(&out, at + 8, uint32_t(out.size()), 4, big);
      out += tags[i].text + '\0';
    }
  }
  Put(&out, values - 4, next, 4, big);
  return out;
}

// The reference stands where the pixels would: both blocks with the file, the pixel size, the
// crop over the 2x scale, the transformed corners, the samples and bits; no image data; and the
// stream still runs in Ghostscript.
TEST_F(OpiFiles, TheReferenceCarriesBothBlocks) {
  const std::string name = File("scan.png", "not a TIFF file");
  const struct {
    int type;
    bool bitmap;
    const char* imageType;
  } cases[] = {{IMG_RGB24, false, "%ALDImageType: 3 8"},
               {IMG_GRAY8, false, "%ALDImageType: 1 8"},
               {IMG_CMYK32, false, "%ALDImageType: 4 8"},
               {IMG_BITS1, true, "%ALDImageType: 1 1"}};
  for (const auto& c : cases) {
    ImageRef* image = NamedImage(c.type, name);
    PsTestJob job;
    job->colorFlags |= PS_COLOR_OPI;
    job->colorFlags &= ~PS_COLOR_HAS_OPI;
    EXPECT_EQ(Write(job.get(), image, c.bitmap), 1) << c.imageType;
    EXPECT_TRUE(job->colorFlags & PS_COLOR_HAS_OPI) << c.imageType;
    const std::string text = job.Text();
    const std::string expected = "%%BeginOPI: 1.3\n%ALDImageFileName: " + name +
                                 "\n%ALDImageDimensions: 20 10\n%ALDImageCropRect: 5 20 25 2\n"
                                 "%ALDImageCropFixed: 5.0000 20.0000 25.0000 2.0000\n"
                                 "%ALDImagePosition: 0.7228 1.4411 0.7228 1.4513 0.7342 1.4513 0.7342 1.4411 \n" +
                                 c.imageType + "\n%%BeginObject: image\n%%BeginOPI: 2.0\n%%ImageFileName: " + name +
                                 "\n%%ImageDimensions: 20 10\n%%ImageCropRect: 5 20 25 2\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected) << c.imageType;
    const std::string tail = "%%BeginIncludedImage\n%%EndIncludedImage\ngrestore\n%%EndOPI\n%%EndObject\n%%EndOPI\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.imageType;
    EXPECT_EQ(text.find("Ih\n"), std::string::npos) << c.imageType;
    EXPECT_EQ(text.find("Ib\n"), std::string::npos) << c.imageType;
    EXPECT_TRUE(GsAccepts(PsPage(text))) << c.imageType;
    ImageRefRelease(image);
  }
}

// Without the option, or for an image without a file, the pixels go out as they always have.
TEST_F(OpiFiles, OffTheImageIsWrittenAsBefore) {
  ImageRef* plain = NamedImage(IMG_RGB24, "");
  ImageRef* named = NamedImage(IMG_RGB24, File("scan.tif", Tiff(false, {{270, "a scan"}})));
  PsTestJob before, off, unnamed;
  before->colorFlags &= ~PS_COLOR_OPI;
  off->colorFlags &= ~PS_COLOR_OPI;
  unnamed->colorFlags |= PS_COLOR_OPI;
  EXPECT_EQ(Write(before.get(), plain), 1);
  EXPECT_EQ(Write(off.get(), named), 1);
  EXPECT_EQ(Write(unnamed.get(), plain), 1);
  const std::string text = before.Text();
  EXPECT_NE(text.find("Ih\n"), std::string::npos);
  EXPECT_EQ(off.Text(), text);
  EXPECT_EQ(unnamed.Text(), text);
  ImageRefRelease(plain);
  ImageRefRelease(named);
}

// The newer block names the TIFF file's identifier and its text tags, from the last entry to
// the first, in either byte order; long texts are broken at blanks, or every 255 characters.
TEST_F(OpiFiles, TiffIdentifierAndTextTags) {
  std::string words;
  while (words.size() < 600) words += "word" + std::to_string(words.size() % 7) + " ";
  words.resize(600);
  const std::string solid(300, 'x');
  const std::vector<Tag> tags = {{270, words}, {305, solid}, {32781, "SCAN-0042"}, {315, "Ann"}};
  // The expected lines: identifier, then tags 315, 32781, 305 (two pieces) and 270 (three).
  std::vector<std::string> pieces;
  for (size_t at = 0; at < words.size();) {
    size_t length = words.size() - at, next = words.size();
    if (length > 255) {
      length = words.rfind(' ', at + 255) - at;
      next = at + length + 1;
    }
    pieces.push_back(words.substr(at, length));
    at = next;
  }
  ASSERT_EQ(pieces.size(), 3u);
  std::vector<std::string> expected = {"%%MainImage: SCAN-0042", "%%TIFFASCIITag: 315 Ann",
                                       "%%TIFFASCIITag: 32781 SCAN-0042",
                                       "%%TIFFASCIITag: 305 " + solid.substr(0, 255),
                                       "%%+ " + solid.substr(255),
                                       "%%TIFFASCIITag: 270 " + pieces[0], "%%+ " + pieces[1],
                                       "%%+ " + pieces[2]};
  for (bool big : {false, true}) {
    ImageRef* image = NamedImage(IMG_RGB24, File(big ? "mm.tif" : "ii.tif", Tiff(big, tags)));
    PsTestJob job;
    job->colorFlags |= PS_COLOR_OPI;
    EXPECT_EQ(Write(job.get(), image), 1);
    const std::string text = job.Text();
    const std::vector<std::string> lines = Lines(text);
    auto at = std::find(lines.begin(), lines.end(), "%%ImageFileName: " + std::string(image->fileName));
    ASSERT_NE(at, lines.end()) << big;
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + expected.size()), expected) << big;
    EXPECT_TRUE(GsAccepts(PsPage(text))) << big;
    ImageRefRelease(image);
  }

  // Without an identifier the text tags are still there.
  ImageRef* image = NamedImage(IMG_RGB24, File("plain.tif", Tiff(true, {{270, "a scan"}})));
  PsTestJob job;
  job->colorFlags |= PS_COLOR_OPI;
  EXPECT_EQ(Write(job.get(), image), 1);
  const std::string text = job.Text();
  EXPECT_TRUE(LinesWith(text, "%%MainImage:").empty());
  EXPECT_TRUE(HasLine(text, "%%TIFFASCIITag: 270 a scan"));
  ImageRefRelease(image);
}

// Damaged files give what can be read of them: a directory chain that comes back to itself is
// read once, a directory or value outside the file is left out, line breaks in a text do not
// break the comment, and a missing file gives the block without tags.
TEST_F(OpiFiles, DamagedTiffFilesAreReadSafely) {
  std::string looping = Tiff(false, {{270, "first line\r\n%!PS injected"}}, 8);
  std::string outside = Tiff(true, {{270, "a long description"}, {305, "ok"}});
  Put(&outside, 8 + 2 + 8, 0xFFFFFFF0u, 4, true);  // the long text's offset
  std::string truncated = Tiff(false, {{270, "cut"}, {305, "off"}});
  truncated.resize(20);
  std::string huge = Tiff(false, {{270, "big"}});
  Put(&huge, 8 + 2 + 4, 0x80000000u, 4, false);  // count x type size beyond the file
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> tagLines;
  } cases[] = {
      {"looping", looping, {"%%TIFFASCIITag: 270 first line  %!PS injected"}},
      {"value outside", outside, {"%%TIFFASCIITag: 305 ok"}},
      {"truncated directory", truncated, {}},
      {"huge count", huge, {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    ImageRef* image = NamedImage(IMG_RGB24, File("damaged.tif", c.bytes));
    PsTestJob job;
    job->colorFlags |= PS_COLOR_OPI;
    EXPECT_EQ(Write(job.get(), image), 1) << c.what;
    const std::string text = job.Text();
    EXPECT_EQ(LinesWith(text, "%%TIFFASCIITag:"), c.tagLines) << c.what;
    EXPECT_TRUE(LinesWith(text, "%!PS").empty()) << c.what;
    EXPECT_TRUE(HasLine(text, "%%ImageDimensions: 20 10")) << c.what;
    ImageRefRelease(image);
  }
  ImageRef* missing = NamedImage(IMG_RGB24, folder_ + "/gone.tif");
  PsTestJob job;
  job->colorFlags |= PS_COLOR_OPI;
  EXPECT_EQ(Write(job.get(), missing), 1);
  EXPECT_TRUE(HasLine(job.Text(), "%%ImageDimensions: 20 10"));
  ImageRefRelease(missing);
}

// A grey image prints its reference on the black plate and composite pages and is knocked out
// white elsewhere; a colour image is knocked out on spot plates only.
TEST_F(OpiFiles, PlatesDecideBetweenReferenceAndKnockOut) {
  ColorRec spot = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&spot, 0, 5);
  ClrSetWord(&spot, 2, 100);
  const struct {
    const char* what;
    int type;
    bool separations;
    ColorRec plate;
    bool reference;
  } cases[] = {
      {"grey, composite", IMG_GRAY8, false, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0), true},
      {"grey, black", IMG_GRAY8, true, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100), true},
      {"grey, cyan", IMG_GRAY8, true, ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0), false},
      {"grey, magenta", IMG_GRAY8, true, ClrPlain(CLR_CMYK_PERCENT, 0, 100, 0, 0), false},
      {"grey, yellow", IMG_GRAY8, true, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 100, 0), false},
      {"grey, spot", IMG_GRAY8, true, spot, false},
      {"colour, cyan", IMG_RGB24, true, ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0), true},
      {"colour, spot", IMG_RGB24, true, spot, false},
  };
  const std::string name = File("scan.tif", "II");
  for (const auto& c : cases) {
    ImageRef* image = NamedImage(c.type, name);
    PsTestJob job;
    job->colorFlags |= PS_COLOR_OPI;
    if (c.separations) job->outputFlags |= OUT_SEPARATIONS;
    job->outputState->plateColor = c.plate;
    job->psPathLimit = 1500;
    EXPECT_EQ(Write(job.get(), image), 1) << c.what;
    const std::string text = job.Text();
    EXPECT_EQ(text.find("%%BeginOPI") != std::string::npos, c.reference) << c.what;
    EXPECT_EQ(bool(job->colorFlags & PS_COLOR_HAS_OPI), c.reference) << c.what;
    if (!c.reference) {
      EXPECT_FALSE(text.empty()) << c.what << ": the knock-out shape";
    }
    ImageRefRelease(image);
  }
}

}  // namespace

namespace {

// A page with an image of a TIFF file, drawn through the target into a job's file, holds the
// reference in place of the image, and the file runs in Ghostscript.
TEST_F(OpiFiles, APrintedPageHoldsTheReference) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  const std::string name = File("page.tif", Tiff(true, {{32781, "PAGE-1"}, {270, "cover"}}));
  ImageRef* image = NamedImage(IMG_RGB24, name);
  PsTestJob job;
  PsPrintImagePage(job.get(), image, kW * 2540, kH * 2540, PS_COLOR_OPI | PS_COLOR_RGB_IMAGES);
  const std::string text = job.Text();
  for (const std::string& line :
       {"%ALDImageFileName: " + name, std::string("%ALDImageDimensions: 20 10"), "%%ImageFileName: " + name,
        std::string("%%MainImage: PAGE-1"), std::string("%%TIFFASCIITag: 270 cover"),
        std::string("%%ImageDimensions: 20 10"), std::string("%%EndObject")})
    EXPECT_TRUE(HasLine(text, line)) << line;
  EXPECT_EQ(LinesWith(text, "%%BeginOPI:").size(), 2u);
  EXPECT_EQ(LinesWith(text, "%%EndOPI").size(), 2u);
  EXPECT_TRUE(GsAccepts(text));
  ImageRefRelease(image);
}

}  // namespace
