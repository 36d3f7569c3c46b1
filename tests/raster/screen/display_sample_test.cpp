// The display's point samples of cells are the compositor's: the same bytes for every type it
// takes, across tile boundaries, from tiles stored as one colour, scaled either way; and what it
// leaves to the compositor.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/screen/display_sample.h"
#include "raster/screen/display_transfer.h"
#include "tests/raster/raster_test_util.h"

namespace {

class DisplaySample : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cache.Start("display-sample")); }
  ScratchTileCache cache;
};

// A tiled image of distinct bytes whose tiles of one corner are left as one colour.
ImagePtr Tiled(int32_t type, PaletteRec* palette) {
  const ColorRec fill = ClrPlain(CLR_RGB, 40, 90, 200, 0);
  ImagePtr image(type == IMG_PALETTED
                     ? ImgCreatePaletted(palette, 700, 520, 8, 1, 0, 0, IMG_STORE_TILES, &fill,
                                         nullptr)
                     : ImgCreate(type, 700, 520, 0, 0, IMG_STORE_TILES, &fill, nullptr));
  const RectL written = {0, 519, 499, 100};
  TileIter iter;
  for (TileRec* t = TileIterFirst(&iter, image.get(), &written, 0); t; t = TileIterNext(&iter)) {
    const RectL& r = iter.currentRect;
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      uint8_t* p = TileRowAddress(t, y) + (r.x0 - t->rect.x0) * ImgBytesPerPixel(type);
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int k = 0; k < ImgBytesPerPixel(type); ++k) *p++ = uint8_t(x * 7 + y * 13 + k * 101);
      }
    }
  }
  TileIterEnd(&iter);
  return image;
}

TEST_F(DisplaySample, TheCompositorsPointSamples) {
  PalettePtr palette(PalCreate(PAL_STD236, 0));
  std::mt19937 random(7);
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_PALETTED, IMG_LAB24}) {
    SCOPED_TRACE(type);
    ImagePtr image = Tiled(type, palette.get());
    DisplaySampler sampler;
    ASSERT_TRUE(DisplaySamplerInit(&sampler, image.get(), 300, 300));
    for (int i = 0; i < 60; ++i) {
      const int32_t sw = 1 + random() % 300, sh = 1 + random() % 300;
      const int32_t w = 1 + random() % 300, h = 1 + random() % 200;
      const int32_t sx = random() % (700 - sw + 1), sy = random() % (520 - sh + 1);
      SCOPED_TRACE(testing::Message() << sw << " x " << sh << " at " << sx << ", " << sy
                                      << " into " << w << " x " << h);
      ImagePtr mine(ImgCreateScratchLike(image.get(), 300, 200));
      ImagePtr theirs(ImgCreateScratchLike(image.get(), 300, 200));
      ASSERT_EQ(DisplaySampleCell(&sampler, nullptr, mine.get(), w, h, image.get(), sx, sy, sw, sh),
                1);
      ASSERT_EQ(ImgComposite(nullptr, theirs.get(), 0, 0, w, h, nullptr, image.get(), sx, sy, sw,
                             sh, nullptr, COMP_PLAIN),
                1);
      ASSERT_EQ(std::memcmp(ImgPixelAddress(mine.get(), 0, 0), ImgPixelAddress(theirs.get(), 0, 0),
                            size_t(mine->totalBytes)),
                0);
    }
    DisplaySamplerFree(&sampler);
  }
}

TEST_F(DisplaySample, CopiesItLeavesToTheCompositor) {
  ImagePtr image = Tiled(IMG_RGB24, nullptr);
  DisplaySampler sampler;
  ASSERT_TRUE(DisplaySamplerInit(&sampler, image.get(), 100, 100));
  ImagePtr rgb(ImgCreate(IMG_RGB24, 100, 100, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ImagePtr grey(ImgCreate(IMG_GRAY8, 100, 100, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  CtxPtr smooth(CtxCreate());
  CtxSetResampleMode(smooth.get(), 2);
  struct Case {
    const char* what;
    const DrawContext* ctx;
    ImageHeader* dst;
    int32_t w, sx, sw;
  };
  const Case cases[] = {
      {"another type", nullptr, grey.get(), 50, 0, 50},
      {"smoothed scaling", smooth.get(), rgb.get(), 50, 0, 100},
      {"beyond the source", nullptr, rgb.get(), 50, 680, 50},
      {"wider than its room", nullptr, rgb.get(), 101, 0, 50},
      {"more tiles than its room", nullptr, rgb.get(), 50, 0, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplaySampleCell(&sampler, c.ctx, c.dst, c.w, 20, image.get(), c.sx, 0, c.sw, 20),
              -1)
        << c.what;
  }
  // Smoothing does not apply when nothing is scaled.
  EXPECT_EQ(DisplaySampleCell(&sampler, smooth.get(), rgb.get(), 50, 20, image.get(), 0, 0, 50, 20),
            1);
  DisplaySamplerFree(&sampler);
}

}  // namespace
