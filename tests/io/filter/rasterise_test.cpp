// A drawing read with options is rendered through the rendering pipeline's raster target, made
// and released through host service slots 6 and 7: the probe's drawing entry, with the size and
// depth the rasterising choice gives, becomes an image of that size and depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/filter/host_slots.h"
#include "io/filter/raster_options.h"
#include "raster/image.h"
#include "render/output_device.h"
#include "tests/io/filter/probe.h"

namespace {

constexpr int32_t INCH = 254000;

FltRasterChoice g_choice;
int Choose(FilterRequest*, int, int, FltRasterChoice* out) {
  *out = g_choice;
  return 1;
}

class Rasterise : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartProbeDrawingLayer(), 1);
    drawing_ = IoWriteFile("picture.prd", std::string(64, '\x07'));
    FltSetRasterOptionsProc(Choose);
  }
  void TearDown() override { FltSetRasterOptionsProc(nullptr); }

  // Begins the 2 by 1 inch drawing with options and reads it; the image read, or null.
  ImageHeader* Read(const FltRasterChoice& choice, uint32_t flags2 = 0) {
    g_choice = choice;
    FilterRequest r = IoRequest();
    r.fileName = drawing_.data();
    r.flags = FRQ_OPTIONS;
    r.flags2 = flags2;
    r.area[1] = INCH;
    r.area[2] = 2 * INCH;
    EXPECT_EQ(FltBegin(&r), 1) << std::hex << r.errorCode;
    const int read = FltImport(&r);
    EXPECT_EQ(r.drawing, nullptr) << "the raster target is released";
    ImageHeader* image = read ? r.resultImage : nullptr;
    r.resultImage = nullptr;
    FltEnd(&r);
    IoFreeRequest(&r);
    return image;
  }

  std::string drawing_;
};

uint8_t FirstByte(const ImageHeader* image) { return *ImgPixelAddress(image, 0, 0); }

TEST_F(Rasterise, EveryDepthCodeGivesAnImageOfTheChosenSizeAndDepth) {
  struct Case {
    int32_t depthCode;
    int32_t type, bits;
    uint8_t firstByte;  // the probe's grey painted over the image
    bool painted;       // whether the byte tells
  } cases[] = {{0, IMG_BITS1, 1, 0x00, true},     {1, IMG_PALETTED, 4, 0, false}, {2, IMG_GRAY8, 8, 0x40, true},
               {3, IMG_PALETTED, 8, 0, false},    {4, IMG_RGB24, 24, 0x40, true},  {5, IMG_CMYK32, 32, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depthCode);
    ImageHeader* image = Read({64, 48, 100, 100, c.depthCode, 0, 0});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ((std::vector<int32_t>{image->type, image->bitsPerPixel, image->width, image->height}),
              (std::vector<int32_t>{c.type, c.bits, 64, 48}));
    if (c.painted) { EXPECT_EQ(FirstByte(image), c.firstByte); }
    ImgFree(image);
  }
}

TEST_F(Rasterise, AHalvedRenderingDoublesTheSize) {
  ImageHeader* image = Read({64, 48, 100, 100, 4, 0, RASTER_SMOOTH_HALVED}, FRQ2_HALF_SIZE);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 128);
  EXPECT_EQ(image->height, 96);
  ImgFree(image);
}

TEST_F(Rasterise, ATargetThatCannotStartFailsTheRead) {
  // No pixels to render into.
  ImageHeader* image = Read({0, 48, 100, 100, 4, 0, 0});
  EXPECT_EQ(image, nullptr);
}

TEST(RasteriseSlots, CreateAndReleaseAChainThroughSlotsSixAndSeven) {
  ASSERT_EQ(StartProbeLayer(), 1);
  auto create = HostService<HostRpCreateProc>(g_filterManager.hostServices, HOST_RP_CREATE);
  auto destroy = HostService<HostRpDestroyProc>(g_filterManager.hostServices, HOST_RP_DESTROY);
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  FilterRequest r = IoRequest();
  r.width = 10;
  r.height = 5;
  r.bitsPerPixel = 8;
  r.area[1] = INCH;
  r.area[2] = 2 * INCH;
  RasterTargetData data = FltRasterTargetData(FltRasterTargetParams(&r, 1, 0, 0));
  COutputDevice* chain = create(RP_TARGET_RASTER, &data);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->GetTargetType(), RP_TARGET_RASTER);
  destroy(chain);
  ASSERT_NE(data.image, nullptr);
  EXPECT_EQ((std::vector<int32_t>{data.image->type, data.image->width, data.image->height, FirstByte(data.image)}),
            (std::vector<int32_t>{IMG_GRAY8, 10, 5, 0xFF}));
  ImgFree(data.image);
  // Kind 7 has no pixels: no chain, nothing left.
  data = FltRasterTargetData(FltRasterTargetParams(&r, 0, 0, 0));
  data.kind = 7;
  EXPECT_EQ(create(RP_TARGET_RASTER, &data), nullptr);
  EXPECT_EQ(data.image, nullptr);
}

}  // namespace
