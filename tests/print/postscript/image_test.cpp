#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "color/cms_convert.h"
#include "color/cms_device_rows.h"
#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "geometry/matrix.h"
#include "platform/base/bytes.h"
#include "platform/gdi/printer.h"
#include "platform/print/cups_printer.h"
#include "print/plate_list.h"
#include "print/postscript/ps_encode.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_job.h"
#include "print/postscript/ps_target.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "raster/rect.h"
#include "render/dev/dev_calls.h"
#include "render/image_ref.h"
#include "render/pipeline.h"
#include "render/rp_calls.h"
#include "render/style_rec.h"
#include "tests/platform/print/cups_fixture.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

constexpr int kW = 37, kH = 23, kUnit = 2540;

// Pixel (x, y) of the test image, y counted from the top.
uint8_t Channel(int x, int y, int c) { return uint8_t((x * 7 + y * 11 + c * 85) * (c + 1) % 256); }

// A kW x kH image of `type` whose rows run from the top.
ImageRef* TestImage(int type) {
  ImageHeader* image = ImgCreate(type, kW, kH, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
  const int bytes = type == IMG_RGB24 ? 3 : type == IMG_CMYK32 ? 4 : 1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < bytes; ++c) ImgPixelAddress(image, x, kH - 1 - y)[x * 0 + c] = Channel(x, y, c);
  ImageRef* ref = ImageRefFromImage(image);
  ImgFree(image);
  return ref;
}

// The image written at 2540 units a pixel from the page's corner.
void Render(PrintJob* job, ImageRef* image) {
  job->imageRect = PrnRect{0, 0, 0, 0};
  const RectL rect{0, kH * kUnit, kW * kUnit, 0};
  const Matrix2D identity{1, 0, 0, 0, 1, 0};
  EXPECT_EQ(PsWriteImage(job, image, kW, -kH, &rect, &identity, nullptr, nullptr), 1);
}

std::string Ghostscript(const std::string& program, const char* device, int expectBytes,
                        const std::string& extra = "-dNOPAUSE") {
  std::string out, err;
  const std::string width = "-dDEVICEWIDTHPOINTS=" + std::to_string(kW * 0.72);
  const std::string height = "-dDEVICEHEIGHTPOINTS=" + std::to_string(kH * 0.72);
  EXPECT_EQ(RunGhostscript({std::string("-sDEVICE=") + device, "-r100", "-dFIXEDMEDIA", width,
                            height, extra, "-sOutputFile=-"},
                           program, &out, &err),
            0)
      << err;
  EXPECT_GE(int(out.size()), expectBytes);
  return out.substr(out.size() - size_t(expectBytes));
}

// The bytes of a ppmraw rendering that differ from the test image's (whose bytes run blue,
// green, red).
int WrongRgbBytes(const std::string& pixels) {
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c)
        wrong += uint8_t(pixels[size_t((y * kW + x) * 3 + c)]) != Channel(x, y, 2 - c);
  return wrong;
}

struct StateCase {
  const char* what;
  uint32_t colorFlags;
  uint32_t outputFlags;
  int state;
};

TEST(PsImage, StatesByJob) {
  const StateCase cases[] = {
      {"composite RGB allowed", PS_COLOR_RGB_IMAGES, 0, PS_IMAGE_RGB},
      {"composite CMYK", 0, 0, PS_IMAGE_CMYK},
      {"grey files", PS_COLOR_RGB_IMAGES, OUT_PS_OPTION_29, PS_IMAGE_GREY_FROM_COLOUR},
      {"separations", PS_COLOR_RGB_IMAGES, OUT_SEPARATIONS, PS_IMAGE_PLATE_COMPONENT},
      {"separations keeping CMYK", 0, OUT_SEPARATIONS | OUT_COLOR_OPTION, PS_IMAGE_CMYK},
  };
  for (const auto& c : cases) {
    PsTestJob job;
    job->colorFlags = c.colorFlags;
    job->outputFlags |= c.outputFlags;
    EXPECT_EQ(PsImageState(job.get(), IMG_RGB24), c.state) << c.what;
  }
  PsTestJob job;
  EXPECT_EQ(PsImageState(job.get(), IMG_GRAY8), PS_IMAGE_GREY);
}

// Ghostscript renders what the writer makes of an RGB image to its pixels, in every encoding.
TEST(PsImage, GhostscriptRendersTheRgbImageExactly) {
  ImageRef* image = TestImage(IMG_RGB24);
  for (uint32_t compressed : {0u, PS_COLOR_COMPRESSED, PS_COLOR_COMPRESSED | PS_COLOR_JPEG}) {
    PsTestJob job;
    job->colorFlags = PS_COLOR_RGB_IMAGES | compressed;
    Render(job.get(), image);
    const std::string pixels = Ghostscript(PsPage(job.Text()), "ppmraw", kW * kH * 3);
    EXPECT_EQ(WrongRgbBytes(pixels), 0) << compressed;
  }
  ImageRefRelease(image);
}

// The same image drawn through a device chain of the PostScript target: the chain's devices and
// the target's placement hand the writer the image where RpDrawBitmap puts it.
TEST(PsImage, ThroughTheDeviceChain) {
  ASSERT_EQ(PsRegisterTarget(), 1);
  ImageRef* image = TestImage(IMG_RGB24);
  PsTestJob job;
  job->colorFlags = PS_COLOR_RGB_IMAGES;
  job->imageRect = PrnRect{0, 0, 0, 0};
  {
    CDevicePipeline chain(PS_TARGET_TYPE, job.get());
    ASSERT_NE(chain.next, nullptr);
    job->deviceChain = &chain;
    const RectL rect{0, kH * kUnit, kW * kUnit, 0};
    EXPECT_EQ(RpDrawBitmap(&chain, image, &rect), RP_OK);
    job->deviceChain = nullptr;
  }
  const std::string pixels = Ghostscript(PsPage(job.Text()), "ppmraw", kW * kH * 3);
  EXPECT_EQ(WrongRgbBytes(pixels), 0);
  ImageRefRelease(image);
}

// The same page printed to a file and, through DevCreateDC of the test server's capture
// queue, as a printer job: the queue gets one job, and it renders as the file does.
TEST(PsImage, APrinterJobThroughCupsRendersAsTheFileJob) {
  CupsServer server;
  ASSERT_TRUE(server.Ready()) << server.Log();
  CupsRegisterPrinters();
  ImageRef* image = TestImage(IMG_RGB24);
  PsTestJob file;
  PsPrintImagePage(file.get(), image, kW * kUnit, kH * kUnit, PS_COLOR_RGB_IMAGES);
  const std::string filePixels = Ghostscript(file.Text(), "ppmraw", kW * kH * 3);
  EXPECT_EQ(WrongRgbBytes(filePixels), 0);

  DevRecord* printer = DevCreateDC("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  PrintJob* job = PrnJobCreate();
  PrnOutputStateCreate(job);
  PrnSetOutputMode(job, PRN_MODE_PASS_THROUGH);
  job->deviceFlags |= DEV_POSTSCRIPT | DEV_COLOR_PRINTER;
  job->printerDevice = printer->dc;
  const DOCINFOA info = {sizeof info, "Image", nullptr, nullptr, 0};
  const int id = StartDocA(printer->dc, &info);
  ASSERT_GT(id, 0);
  PsPrintImagePage(job, image, kW * kUnit, kH * kUnit, PS_COLOR_RGB_IMAGES);
  EXPECT_EQ(job->cancelled, 0);
  EXPECT_EQ(EndDoc(printer->dc), 1);
  DevDeleteDC(printer);
  PrnJobFree(job);
  GdiSetPrinterDriver(nullptr);
  ImageRefRelease(image);

  ASSERT_TRUE(server.WaitCompleted(id)) << server.Log();
  EXPECT_EQ(server.Jobs().size(), 1u);
  const std::string printed = server.Captured();
  EXPECT_EQ(printed.find("%%BoundingBox"), std::string::npos) << "a printer job";
  // The printer gets the landscape page turned onto a portrait sheet: file pixel (x, y) is
  // sheet pixel (y, kW - 1 - x).
  std::string sheet, err;
  ASSERT_EQ(RunGhostscript({"-sDEVICE=ppmraw", "-r100", "-dFIXEDMEDIA",
                            "-dDEVICEWIDTHPOINTS=" + std::to_string(kH * 0.72),
                            "-dDEVICEHEIGHTPOINTS=" + std::to_string(kW * 0.72), "-sOutputFile=-"},
                           printed, &sheet, &err),
            0)
      << err;
  ASSERT_GE(sheet.size(), size_t(kW * kH * 3));
  sheet = sheet.substr(sheet.size() - size_t(kW * kH * 3));
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c) {
        const size_t onSheet = size_t(((kW - 1 - x) * kH + y) * 3 + c);
        wrong += sheet[onSheet] != filePixels[size_t((y * kW + x) * 3 + c)];
      }
  EXPECT_EQ(wrong, 0);
}

// Inside a tile procedure the rows become strings of an array: the body, run once, draws the
// image to its exact pixels; a one-bit image there is read as well.
TEST(PsImage, InsideAProcedureTheRowsAreAnArray) {
  ImageRef* image = TestImage(IMG_RGB24);
  PsTestJob job;
  job->colorFlags = PS_COLOR_RGB_IMAGES | PS_COLOR_COMPRESSED;
  const RectL bounds{0, kH * kUnit, kW * kUnit, 0};
  const TileSpec tile{kW * kUnit, kH * kUnit, 0, 0, 0, 0};
  PsBeginTileProc(job.get(), &tile, &bounds);
  Render(job.get(), image);
  PsEndTileProc(job.get());
  PsPrintf(job.get(), "Ltpr\n");
  const std::string text = job.Text();
  EXPECT_NE(text.find("[\n<"), std::string::npos);
  EXPECT_EQ(text.find("~>"), std::string::npos) << "no ASCII85 inside a procedure";
  const std::string pixels = Ghostscript(PsPage(text), "ppmraw", kW * kH * 3);
  EXPECT_EQ(WrongRgbBytes(pixels), 0);
  ImageRefRelease(image);

  ImageHeader* bits = ImgCreate(IMG_BITS1, 40, 70, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
  ImageRef* mask = ImageRefFromImage(bits);
  ImgFree(bits);
  PsTestJob bitmap;
  PsBeginTileProc(bitmap.get(), &tile, &bounds);
  PenDesc pen{};
  pen.flags = PEN_PLAIN;
  pen.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100);
  const Matrix2D identity{1, 0, 0, 0, 1, 0};
  EXPECT_EQ(PsWriteBitmapImage(bitmap.get(), mask, 40, -70, &bounds, &identity, nullptr, &pen), 1);
  PsEndTileProc(bitmap.get());
  PsPrintf(bitmap.get(), "Ltpr\n");
  EXPECT_TRUE(GsAccepts(PsPage(bitmap.Text())));
  ImageRefRelease(mask);
}

TEST(PsImage, GreyFromColourIsWeightedLightness) {
  ImageRef* image = TestImage(IMG_RGB24);
  PsTestJob job;
  job->outputFlags |= OUT_PS_OPTION_29;
  Render(job.get(), image);
  // Ghostscript 10.0's pgmraw device maps a quarter of the grey levels one lower; its colour
  // device shows the grey bytes as they are.
  const std::string pixels = Ghostscript(PsPage(job.Text()), "ppmraw", kW * kH * 3);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int grey = (30 * Channel(x, y, 2) + 59 * Channel(x, y, 1) + 11 * Channel(x, y, 0)) / 100;
      for (int c = 0; c < 3; ++c) wrong += uint8_t(pixels[size_t((y * kW + x) * 3 + c)]) != grey;
    }
  EXPECT_EQ(wrong, 0);
  ImageRefRelease(image);
}

}  // namespace

namespace {

// The rows of the test image as the colour engine converts them for `kind`, top row first.
std::vector<uint8_t> Converted(int kind) {
  std::vector<uint8_t> rgb, out(size_t(kW * kH * 4));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c) rgb.push_back(Channel(x, y, c));
  for (int y = 0; y < kH; ++y)
    EXPECT_EQ(CmsConvertRows(nullptr, rgb.data() + y * kW * 3, CLR_RGB, out.data() + y * kW * 4,
                             kind, kW, 1),
              1);
  return out;
}

// The pixel bytes of a one-strip TIFF file as Ghostscript's tiff32nc device writes it.
std::string TiffStrip(const std::string& file, size_t bytes) {
  auto u16 = [&](size_t at) { return at + 2 <= file.size() ? LeGetU16(reinterpret_cast<const uint8_t*>(file.data() + at)) : 0u; };
  auto u32 = [&](size_t at) { return at + 4 <= file.size() ? LeGetU32(reinterpret_cast<const uint8_t*>(file.data() + at)) : 0u; };
  if (file.compare(0, 2, "II") != 0) return "";
  const size_t ifd = u32(4);
  for (size_t i = 0, n = u16(ifd); i < n; ++i) {
    const size_t entry = ifd + 2 + 12 * i;
    if (u16(entry) == 273) {  // the strip's offset
      const size_t at = u32(entry + 8);
      return at + bytes <= file.size() ? file.substr(at, bytes) : "";
    }
  }
  return "";
}

// A composite CMYK job writes the colour engine's composite conversion of the rows, which a CMYK
// device shows byte for byte.
TEST(PsImage, CmykRowsAreTheCompositeConversion) {
  ImageRef* image = TestImage(IMG_RGB24);
  PsTestJob job;
  job->colorFlags &= ~PS_COLOR_RGB_IMAGES;
  ASSERT_EQ(PsImageState(job.get(), IMG_RGB24), PS_IMAGE_CMYK);
  Render(job.get(), image);
  ImageRefRelease(image);
  // A TIFF file is written with seeks, so into a file of its own.
  char path[] = "/tmp/limner-tiff-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  std::string out, err;
  const std::string width = "-dDEVICEWIDTHPOINTS=" + std::to_string(kW * 0.72);
  const std::string height = "-dDEVICEHEIGHTPOINTS=" + std::to_string(kH * 0.72);
  ASSERT_EQ(RunGhostscript({"-sDEVICE=tiff32nc", "-r100", "-dFIXEDMEDIA", width, height,
                            std::string("-sOutputFile=") + path},
                           PsPage(job.Text()), &out, &err),
            0)
      << err;
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  const std::string pixels = TiffStrip(file, size_t(kW * kH * 4));
  ASSERT_EQ(pixels.size(), size_t(kW * kH * 4));
  const std::vector<uint8_t> cmyk = Converted(CMS_KIND_COMPOSITE_SEPARATION);
  int wrong = 0;
  for (size_t i = 0; i < cmyk.size(); ++i) wrong += uint8_t(pixels[i]) != cmyk[i];
  EXPECT_EQ(wrong, 0);
}

struct PlateCase {
  const char* what;
  int imageType;
  ColorRec plate;
  const char* plateText;  // the page's plate as the framing sets it
  int expect;             // -1: 255 - the cyan component, -2: the grey itself, else that value
};

TEST(PsImage, SeparationPlates) {
  ColorRec spot = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(&spot, 0, 5);
  ClrSetWord(&spot, 2, 100);
  const PlateCase cases[] = {
      {"colour on the cyan plate", IMG_RGB24, ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0),
       "(Cyan) 0 Lpn\n", -1},
      {"grey on the cyan plate", IMG_GRAY8, ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0),
       "(Cyan) 0 Lpn\n", 255},
      {"grey on the black plate", IMG_GRAY8, ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 100),
       "(Black) 3 Lpn\n", -2},
      {"colour on a spot plate", IMG_RGB24, spot, "(Spot) -1 Lpn\n", 255},
  };
  const std::vector<uint8_t> cmyk = Converted(CMS_KIND_SEPARATION);
  for (const auto& c : cases) {
    ImageRef* image = TestImage(c.imageType);
    PsTestJob job;
    job->outputFlags |= OUT_SEPARATIONS;
    job->outputState->plateColor = c.plate;
    job->psPathLimit = 1500;
    Render(job.get(), image);
    const std::string pixels =
        Ghostscript(PsPage(c.plateText + job.Text()), "ppmraw", kW * kH * 3);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int at = y * kW + x;
        const int want = c.expect == -1 ? 255 - cmyk[size_t(at * 4)]
                         : c.expect == -2 ? Channel(x, y, 0)
                                          : c.expect;
        wrong += uint8_t(pixels[size_t(at * 3)]) != want;
      }
    EXPECT_EQ(wrong, 0) << c.what;
    ImageRefRelease(image);
  }
}

}  // namespace

namespace {

// Extreme image sizes, in both encodings, through Ghostscript.
TEST(PsImage, ExtremeSizesAreReadable) {
  struct Case {
    int w, h;
    int type;
  };
  const Case cases[] = {{1, 20000, IMG_RGB24}, {20000, 1, IMG_RGB24}, {20000, 1, IMG_CMYK32},
                        {1, 1, IMG_GRAY8}};
  for (const auto& c : cases) {
    for (uint32_t compressed : {0u, PS_COLOR_COMPRESSED}) {
      ImageHeader* pixels = ImgCreate(c.type, c.w, c.h, 100, 100, IMG_STORE_STRIP, nullptr, nullptr);
      ImageRef* image = ImageRefFromImage(pixels);
      ImgFree(pixels);
      PsTestJob job;
      job->colorFlags = compressed;
      const RectL rect{0, c.h * 10, c.w * 10, 0};
      const Matrix2D identity{1, 0, 0, 0, 1, 0};
      EXPECT_EQ(PsWriteImage(job.get(), image, c.w, -c.h, &rect, &identity, nullptr, nullptr), 1);
      EXPECT_TRUE(GsAccepts(PsPage(job.Text()))) << c.w << " x " << c.h;
      ImageRefRelease(image);
    }
  }
  PsTestJob job;
  const RectL rect{0, 10, 10, 0};
  const Matrix2D identity{1, 0, 0, 0, 1, 0};
  EXPECT_EQ(PsWriteImage(job.get(), nullptr, 0, 0, &rect, &identity, nullptr, nullptr), 0);
  EXPECT_EQ(job.Text(), "") << "no pixels: nothing written";
}

}  // namespace
