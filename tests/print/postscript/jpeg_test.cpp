/*
 * Checks the DCT coding of images at two levels. Some tests call PsJpegCompress directly, with
 * NoisyRow supplying the rows and Collect receiving the coded chunks, and one of them decodes the
 * result with libjpeg. Others send whole images through PsWriteImage by way of Write, mostly after
 * AskForJpeg has set up the job, and examine the text, the job's fields or the pixels Ghostscript
 * makes of it. The request's rows pointer carries the test's Collected object to Collect, as the
 * callbacks are plain functions without state.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/matrix.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_jpeg.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "raster/rect.h"
#include "render/image_ref.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// At 254000 units to the inch this is a hundredth of an inch, so one image pixel falls on one
// device pixel of the -r100 renderings.
constexpr int kUnit = 2540;

// A smooth pattern, as photographs are: channel c of pixel (x, y) of images up to 48 x 40.
uint8_t Smooth(int x, int y, int c) { return uint8_t(x * 2 + y * 2 + c * 20); }

// Builds an image and hands back a reference, which the caller must release with ImageRefRelease.
// At 48 x 40 the largest sample is 94 + 78 + 60 = 232, so no value wraps round and breaks the
// smoothness.
ImageRef* SmoothImage(int type, int w, int h) {
  ImageHeader* image = ImgCreate(type, w, h, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
  const int bytes = type == IMG_RGB24 ? 3 : type == IMG_CMYK32 ? 4 : 1;
  // y counts from the top while ImgPixelAddress is given rows from the bottom, hence h - 1 - y.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < bytes; ++c) ImgPixelAddress(image, x, h - 1 - y)[c] = Smooth(x, y, c);
  ImageRef* ref = ImageRefFromImage(image);
  // The reference outlives this call, so the image's own handle can go as soon as the reference
  // exists.
  ImgFree(image);
  return ref;
}

// The job's text for the image written at 2540 units a pixel.
std::string Write(PsTestJob& job, ImageRef* image, int w, int h) {
  job->imageRect = PrnRect{0, 0, 0, 0};
  const RectL rect{0, h * kUnit, w * kUnit, 0};
  const Matrix2D identity{1, 0, 0, 0, 1, 0};
  EXPECT_EQ(PsWriteImage(job.get(), image, w, -h, &rect, &identity, nullptr, nullptr), 1);
  return job.Text();
}

// Sets all that DCT coding asks of the job: the two colour flags, level 2 output and a quality in
// range. It replaces colorFlags and deviceValue, so a test that wants one of these settings
// different changes it after this call.
void AskForJpeg(PsTestJob& job, uint32_t colorFlags) {
  job->colorFlags = colorFlags | PS_COLOR_COMPRESSED | PS_COLOR_JPEG;
  job->outputFlags |= OUT_PS_OPTION_28;
  job->deviceValue = 2;
}

// The page measures w x h pixels, as 0.72 points are one pixel at 100 to the inch. A ppmraw file
// has a text header before its samples, so the pixels are taken from the end: the last 5760 bytes
// for 48 x 40.
std::string Render(const std::string& body, int w, int h) {
  std::string out, err;
  EXPECT_EQ(RunGhostscript({"-sDEVICE=ppmraw", "-r100", "-dFIXEDMEDIA",
                            "-dDEVICEWIDTHPOINTS=" + std::to_string(w * 0.72),
                            "-dDEVICEHEIGHTPOINTS=" + std::to_string(h * 0.72), "-sOutputFile=-"},
                           PsPage(body), &out, &err),
            0)
      << err;
  // Ghostscript can finish with status 0 and still report trouble, so its error text has to be
  // empty as well.
  EXPECT_TRUE(err.empty()) << err;
  EXPECT_GE(out.size(), size_t(w * h * 3));
  // For short output the subtraction would wrap to a huge position and substr would throw, so the
  // result is empty instead.
  return out.size() >= size_t(w * h * 3) ? out.substr(out.size() - size_t(w * h * 3)) : std::string();
}

TEST(PsJpeg, JobQualityToLibraryQuality) {
  // The job's scale runs the other way from the library's. The cases fit a straight line from 2 at
  // 100 to 255 at 1, rounded: 128 gives 100 - 126 * 99 / 253 = 50.7, so 51.
  const struct {
    int job, library;
  } cases[] = {{2, 100}, {3, 100}, {128, 51}, {200, 23}, {255, 1}};
  for (const auto& c : cases) EXPECT_EQ(PsJpegLibQuality(c.job), c.library) << c.job;
}

// What the driver hands on, kept for decoding.
struct Collected {
  std::vector<uint8_t> bytes;
  // One entry for each accepted delivery, in order.
  std::vector<int> counts, percents;
  int finals = 0;
  // Makes Collect turn down each chunk and keep nothing.
  bool refuse = false;
};

// Returning 1 lets the coding go on, and 0 refuses the chunk and fails the image.
int Collect(const uint8_t* bytes, PsJpegRequest* request, int count, int percent, PrintJob*) {
  auto* c = static_cast<Collected*>(request->rows);
  if (c->refuse) return 0;
  c->bytes.insert(c->bytes.end(), bytes, bytes + count);
  c->counts.push_back(count);
  c->percents.push_back(percent);
  // Adds up the final marks, so a stream that is closed once leaves 1 here.
  c->finals += request->final;
  return 1;
}

// Noise, so that the coded stream takes several chunks; all components of a pixel alike, so
// that the halved resolution of colour differences loses nothing.
int NoisyRow(uint8_t* row, int, int y, int width, int, PsJpegRequest* request) {
  const int comps = request->bitsPerPixel / 8;
  // i / comps is the pixel's index: with three components bytes 3 to 5 are all pixel 1, which in
  // row 0 is 7919 % 251 = 138. The value depends on nothing but pixel and row, so the decoding
  // test can call this again for the rows it expects.
  for (int i = 0; i < width * comps; ++i) row[i] = uint8_t((i / comps * 7919 + y * 104729) % 251);
  return 1;
}

PsJpegRequest Request(Collected* into, int bits, int w, int h) {
  PsJpegRequest r{};
  r.width = w;
  r.height = h;
  r.bitsPerPixel = bits;
  r.resolutionX = r.resolutionY = 300;
  r.rowSource = NoisyRow;
  r.output = Collect;
  r.rows = into;
  return r;
}

// The coded stream comes in full chunks and one final delivery, and decodes to the rows in the
// colour space of their component count.
TEST(PsJpeg, ChunksDecodeToTheRows) {
  const struct {
    int bits;
    J_COLOR_SPACE space;
  } cases[] = {{8, JCS_GRAYSCALE}, {24, JCS_RGB}, {32, JCS_CMYK}};
  const int w = 120, h = 90;
  for (const auto& c : cases) {
    Collected got;
    PsJpegRequest r = Request(&got, c.bits, w, h);
    ASSERT_EQ(PsJpegCompress(&r, 2, 0), 1) << c.bits;
    EXPECT_EQ(r.errorCode, 0);
    ASSERT_GT(got.counts.size(), 1u) << "several chunks";
    // The last delivery may be shorter, so it is left out of the comparison.
    for (size_t i = 0; i + 1 < got.counts.size(); ++i) EXPECT_EQ(got.counts[i], PS_JPEG_CHUNK);
    EXPECT_EQ(got.finals, 1);
    EXPECT_EQ(got.percents.back(), 100);
    EXPECT_EQ(r.chunks, int(got.counts.size()));

    jpeg_decompress_struct d{};
    jpeg_error_mgr errors{};
    // libjpeg needs its error manager in place before the decompressor is created. The standard
    // one ends the process on a fatal error, so a broken stream stops the whole test program.
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, got.bytes.data(), got.bytes.size());
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    // libjpeg may store RGB as YCbCr and CMYK as YCCK, so these are mapped back before the
    // comparison.
    EXPECT_EQ(d.jpeg_color_space == JCS_YCCK ? JCS_CMYK : d.jpeg_color_space == JCS_YCbCr ? JCS_RGB
                                                                                           : d.jpeg_color_space,
              c.space);
    // The density is part of the JFIF marker, which libjpeg writes for grey and YCbCr streams but
    // not for four components.
    if (d.saw_JFIF_marker) {
      EXPECT_EQ(d.X_density, 300);
    }
    jpeg_start_decompress(&d);
    ASSERT_EQ(d.output_components, c.bits / 8);
    std::vector<uint8_t> row(size_t(w * c.bits / 8)), want(row.size());
    long error = 0;
    while (d.output_scanline < d.output_height) {
      // Taken before the read, which moves output_scanline on to the next row.
      const int y = int(d.output_scanline);
      JSAMPROW at = row.data();
      jpeg_read_scanlines(&d, &at, 1);
      NoisyRow(want.data(), 0, y, w, 1, &r);
      for (size_t i = 0; i < row.size(); ++i) error += std::abs(row[i] - want[i]);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    // Quality 100 of noise: small errors on average.
    EXPECT_LT(double(error) / double(w * h * c.bits / 8), 4.0) << c.bits;
  }
}

TEST(PsJpeg, ARefusedChunkFailsTheImage) {
  Collected got;
  got.refuse = true;
  PsJpegRequest r = Request(&got, 24, 40, 40);
  EXPECT_EQ(PsJpegCompress(&r, 2, 0), 0);
  // The code tells a refusal by the receiver from other failures of the compressor.
  EXPECT_EQ(r.errorCode, PS_JPEG_REFUSED);
}

// Only images of more than 1024 pixels go out DCT coded, and only to a level 2 printer.
TEST(PsJpeg, WhichImagesAreCoded) {
  // The limit itself stays uncoded: 32 x 32 is exactly 1024 pixels and 33 x 32 is 1056. The third
  // case has the size but not the level.
  const struct {
    int w, h;
    bool level2;
    bool dct;
  } cases[] = {{32, 32, true, false}, {33, 32, true, true}, {33, 32, false, false}};
  for (const auto& c : cases) {
    ImageRef* image = SmoothImage(IMG_RGB24, c.w, c.h);
    PsTestJob job;
    AskForJpeg(job, PS_COLOR_RGB_IMAGES);
    // AskForJpeg has just set this flag, so it has to be cleared after that call.
    if (!c.level2) job->outputFlags &= ~OUT_PS_OPTION_28;
    const std::string text = Write(job, image, c.w, c.h);
    EXPECT_EQ(text.find("/Ldct true def") != std::string::npos, c.dct) << c.w << " level 2 " << c.level2;
    EXPECT_EQ(text.find("/Lrl true def"), std::string::npos) << "no run-length packing";
    ImageRefRelease(image);
  }
}

TEST(PsJpeg, AQualityOutOfRangeBecomesTwo) {
  // The values just outside either end of the range 2 to 255.
  for (int quality : {1, 256}) {
    ImageRef* image = SmoothImage(IMG_GRAY8, 40, 40);
    PsTestJob job;
    AskForJpeg(job, 0);
    job->deviceValue = quality;
    Write(job, image, 40, 40);
    // The writer corrects the job's own field, so the new quality stays there after the image.
    EXPECT_EQ(job->deviceValue, 2) << quality;
    ImageRefRelease(image);
  }
}

// Ghostscript renders the DCT-coded grey, RGB and CMYK images as it renders their text rows,
// within JPEG's error.
TEST(PsJpeg, GhostscriptRendersTheCodedImage) {
  const struct {
    int type;
    uint32_t flags, outputFlags;
  } cases[] = {{IMG_GRAY8, 0, 0},
               {IMG_RGB24, PS_COLOR_RGB_IMAGES, 0},
               {IMG_RGB24, 0, 0},
               {IMG_CMYK32, 0, 0},
               {IMG_RGB24, 0, OUT_PS_OPTION_29}};  // grey from colour
  const int w = 48, h = 40;
  for (const auto& c : cases) {
    ImageRef* image = SmoothImage(c.type, w, h);
    PsTestJob plain, coded;
    plain->colorFlags = c.flags;
    AskForJpeg(coded, c.flags);
    plain->outputFlags |= c.outputFlags;
    coded->outputFlags |= c.outputFlags;
    const std::string text = Write(coded, image, w, h);
    // Had the writer fallen back to text rows, the two renderings would agree and the comparison
    // below would prove nothing.
    ASSERT_NE(text.find("/Ldct true def"), std::string::npos);
    const std::string want = Render(Write(plain, image, w, h), w, h), got = Render(text, w, h);
    ASSERT_EQ(got.size(), want.size());
    long error = 0;
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      // The casts come first because char may be signed: 128 against 127 would otherwise differ by
      // 255 and not by 1.
      const int e = std::abs(uint8_t(got[i]) - uint8_t(want[i]));
      error += e;
      worst = std::max(worst, e);
    }
    EXPECT_LT(double(error) / double(got.size()), 2.0) << c.type << " " << c.flags;
    EXPECT_LT(worst, 24) << c.type << " " << c.flags;
    ImageRefRelease(image);
  }
}

}  // namespace

namespace {

// Mixes in one byte at a time by exclusive or and multiplication, with unsigned overflow wrapping
// round. The stored hashes hold for this start value and multiplier alone.
uint64_t Fnv(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Without JPEG the text, packed or not, is what it was before the DCT coding came.
TEST(PsJpeg, WithoutJpegTheTextStands) {
  // A single changed byte in the text changes its hash, so an intended change to the writer's
  // output needs new values here.
  const struct {
    int type;
    uint32_t flags;
    uint64_t hash;
  } cases[] = {{IMG_RGB24, PS_COLOR_RGB_IMAGES, 0xbed2b30a4c8355adull},
               {IMG_RGB24, PS_COLOR_RGB_IMAGES | PS_COLOR_COMPRESSED, 0x845ce4755c931b33ull},
               {IMG_GRAY8, PS_COLOR_COMPRESSED, 0xeee2389bfd895790ull},
               {IMG_CMYK32, PS_COLOR_COMPRESSED, 0xd609c5fa68a9df7aull}};
  for (const auto& c : cases) {
    ImageRef* image = SmoothImage(c.type, 48, 40);
    PsTestJob job;
    job->colorFlags = c.flags;
    // Level 2 and a size of 1920 pixels would both permit DCT coding, so the absent PS_COLOR_JPEG
    // flag is what keeps it off.
    job->outputFlags |= OUT_PS_OPTION_28;
    const std::string text = Write(job, image, 48, 40);
    EXPECT_EQ(Fnv(text), c.hash) << c.type << " " << c.flags;
    ImageRefRelease(image);
  }
}

}  // namespace
