// The gamut mask over the real colour engine: every mask row is the engine's gamut test of the
// source row under it, in tiles of every size, inverted when the outside is asked for; Lab and
// RGB sources both.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "color/cms_device_rows.h"
#include "color/cms_module.h"
#include "color/cms_state.h"
#include "raster/masks/color_range.h"
#include "raster/masks/color_range_tables.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/cms_icc_profiles.h"
#include "tests/raster/masks/grow_test_util.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

class GamutMask : public TiledMaskTest {
 protected:
  void SetUp() override {
    TiledMaskTest::SetUp();
    UseRealEngine(LIMNER_CMS_MODULE);
    table_ = CmsTableCreate();  // the first table starts the colour module
    ASSERT_TRUE(CmsEnabled());
  }
  void TearDown() override {
    CmsTableFree(table_);
    StopRealEngine();
    TiledMaskTest::TearDown();
  }
  CmsProfileTable* table_ = nullptr;
};

TEST_F(GamutMask, RowsAreTheEnginesGamutTest) {
  const int32_t w = 300, h = 170;
  std::mt19937 rng(3);
  for (int32_t type : {IMG_RGB24, IMG_LAB24}) {
    std::vector<uint8_t> pixels(size_t(w) * h * 3);
    for (uint8_t& p : pixels) p = uint8_t(rng());
    ImagePtr source = grow_test::ImageOf(type, w, h, pixels, IMG_STORE_TILES);
    std::vector<uint8_t> want(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y) {
      ASSERT_EQ(CmsGamutCheck(&want[size_t(y) * w], &pixels[size_t(y) * w * 3], type == IMG_LAB24,
                              w, 1, w * 3),
                1);
    }
    // The test device holds every working RGB colour; Lab colours reach beyond it.
    if (type == IMG_LAB24) {
      ASSERT_NE(std::count(want.begin(), want.end(), 0), int64_t(want.size()));
    }
    for (int inside : {1, 0}) {
      ImagePtr mask = Mask(w, h);
      const ColorRec none = ClrPlain(CLR_RGB, 0, 0, 0, 0);
      ASSERT_EQ(ImgColorRangeMask(nullptr, mask.get(), source.get(), &none, &none, &none, 1, 0,
                                  inside, RANGE_KIND_GAMUT),
                1);
      std::vector<uint8_t> expect = want;
      if (!inside) {
        for (uint8_t& v : expect) v = uint8_t(255 - v);
      }
      EXPECT_EQ(Levels(mask.get()), expect) << type << " inside " << inside;
    }
  }
}

}  // namespace
