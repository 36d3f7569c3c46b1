// The screen display with a monitor transform: a device profile of the real engine whose
// display differs from the working RGB, so that correction changes what is shown.
#include <gtest/gtest.h>

#include <vector>

#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_state.h"
#include "raster/screen/display_color.h"
#include "raster/screen/display_draw.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/cms_icc_profiles.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/raster/screen/screen_test_util.h"

namespace {

class MonitorTransform : public ::testing::Test {
 protected:
  void SetUp() override {
    UseRealEngine(LIMNER_CMS_MODULE);
    table = CmsTableCreate();
    CmsSetSlotMode(table, 1, CMS_MODE_EXACT);
    ASSERT_TRUE(CmsDisplayEnabled());
    display.reset(ImgDisplayCreate());
    display->monitorTransform = table;
  }
  void TearDown() override {
    display.reset();
    CmsTableFree(table);
    StopRealEngine();
  }
  // The display rows' own correction of one row of RGB pixels.
  std::vector<uint8_t> Corrected(std::vector<uint8_t> row) const {
    CmsCorrectRgbRowsDisplay(table, row.data(), row.data(), int(row.size() / 3), 1);
    return row;
  }
  CmsProfileTable* table = nullptr;
  DisplayPtr display;
};

TEST_F(MonitorTransform, TheGreyRampIsCorrectedOnlyOnTrueColour) {
  ImagePtr grey(ImgCreate(IMG_GRAY8, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  std::vector<uint8_t> ramp(3 * 256 + 4);
  for (int i = 0; i < 256; ++i) ramp[3 * i] = ramp[3 * i + 1] = ramp[3 * i + 2] = uint8_t(i);
  ramp.resize(3 * 256);
  const std::vector<uint8_t> want = Corrected(ramp);
  ASSERT_NE(want, ramp) << "the display's correction changes greys";
  RGBQUAD entries[256];
  ImgDisplayBitmapInfo(display.get(), grey.get(), entries);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(entries[i].rgbBlue, want[3 * i]) << i;
    ASSERT_EQ(entries[i].rgbRed, want[3 * i + 2]) << i;
  }
  // A tint is a ramp of its own; the palette screen's colours are fixed.
  display->channelTint = 3;
  ImgDisplayBitmapInfo(display.get(), grey.get(), entries);
  EXPECT_EQ(entries[100].rgbRed, 100);
  display->channelTint = 0;
  DisplayPtr palette = DisplayOfDepth(8, 1);
  palette->monitorTransform = table;
  ImgDisplayBitmapInfo(palette.get(), grey.get(), entries);
  EXPECT_EQ(entries[100].rgbRed, 100);
}

TEST_F(MonitorTransform, RgbCellsAreCorrected) {
  ImagePtr image = TestImage(IMG_RGB24, 16, 8, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(16 * x), p[1] = uint8_t(32 * y), p[2] = 100;
  });
  Canvas canvas(32, 16);
  const RECT dest = {0, 0, 31, 15};
  ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint8_t* p = Px(image.get(), x, y);
      const std::vector<uint8_t> c = Corrected({p[0], p[1], p[2]});
      ASSERT_EQ(GetPixel(canvas.dc, 2 * x, 15 - 2 * y), RGB(c[2], c[1], c[0])) << x << ", " << y;
    }
  }
  // A transform word the display does not know fails the drawing.
  table->words[CMS_WORD_SIMULATION] = 5;
  EXPECT_EQ(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
  table->words[CMS_WORD_SIMULATION] = 0;
}

TEST_F(MonitorTransform, CmykCellsGoThroughTheDisplayRows) {
  const uint8_t cmyk[4] = {30, 160, 10, 40};
  uint8_t want[4] = {}, plain[4] = {};
  CmsCmykToDisplayRows(table, want, cmyk, 1, 1);
  CmsCmykToRgbRows(nullptr, plain, cmyk, 1, 1);
  ASSERT_NE(RGB(want[2], want[1], want[0]), RGB(plain[2], plain[1], plain[0]));
  ImagePtr image = TestImage(IMG_CMYK32, 3, 3, [&](int32_t, int32_t, uint8_t* p) {
    for (int k = 0; k < 4; ++k) p[k] = cmyk[k];
  });
  Canvas canvas(3, 3);
  const RECT dest = {0, 0, 2, 2};
  ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(want[2], want[1], want[0]));
}

// Without a monitor transform Lab cells are made RGB through the engine all the same.
TEST_F(MonitorTransform, LabCellsWithoutATransformShowTheirColours) {
  display->monitorTransform = nullptr;
  ImagePtr image = TestImage(IMG_LAB24, 2, 1, [](int32_t x, int32_t, uint8_t* p) {
    p[0] = x ? 255 : 0, p[1] = p[2] = 128;  // black, then white
  });
  Canvas canvas(2, 1);
  const RECT dest = {0, 0, 1, 0};
  ASSERT_GT(ImgDisplayDraw(display.get(), canvas.dc, image.get(), &dest, nullptr), 0);
  const COLORREF black = GetPixel(canvas.dc, 0, 0), white = GetPixel(canvas.dc, 1, 0);
  for (int shift : {0, 8, 16}) {
    EXPECT_LE(int(black >> shift & 255), 2);
    EXPECT_GE(int(white >> shift & 255), 253);
  }
}

}  // namespace
