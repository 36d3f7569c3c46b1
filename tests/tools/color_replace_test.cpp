// The colour replacement over a whole image: the pixels like the paint colour within the
// tolerance take the paper colour, in every image type it handles, through the palette of an
// 8-bit paletted image; the types it does not handle stay as they are.
#include "tools/color_replace_apply.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/painting/pixel_paint.h"
#include "raster/palettes/palette.h"
#include "tests/tools/tools_env.h"
#include "tools/tool_state.h"

namespace {

class ReplaceColorsTest : public ToolsTest {
 protected:
  // The bytes of pixel (x, 0).
  static std::vector<uint8_t> At(const ImageHeader* image, int x) {
    const uint8_t* p = ImgPixelAddress(image, x, 0);
    return std::vector<uint8_t>(p, p + image->bitsPerPixel / 8);
  }
  // A one-row image of the type with the three colours at 0, 1 and 2.
  static ImageHeader* Row(int32_t type, const ColorRec (&colours)[3]) {
    ImageHeader* image = ImgCreate(type, 3, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    for (int x = 0; image && x < 3; ++x) ImgPutPixel(image, x, 0, &colours[x], 255, 0);
    return image;
  }
  ToolState state_ = {};
};

TEST_F(ReplaceColorsTest, TheToleranceDecidesWhichPixelsTakeThePaperColour) {
  const ColorRec paint = ClrPlain(CLR_RGB, 10, 20, 30, 0), near = ClrPlain(CLR_RGB, 10, 20, 38, 0),
                 far = ClrPlain(CLR_RGB, 200, 200, 200, 0), paper = ClrPlain(CLR_RGB, 250, 240, 230, 0);
  ImageHeader* reference = Row(IMG_RGB24, {paper, paint, near});
  struct Case {
    int tolerance;
    const ColorRec* paper;
    bool exact, close, other;  // which pixels became the paper colour
  };
  const Case cases[] = {
      {0, &paper, true, false, false},  // only the exact match
      {5, &paper, true, true, false},   // 8 is within 5 % of 255
      {100, &paper, true, true, true},
      {0, &paint, false, false, false},  // the paper colour is the paint colour: no change
  };
  for (const Case& c : cases) {
    ImageHeader* image = Row(IMG_RGB24, {paint, near, far});
    const std::vector<uint8_t> was[3] = {At(image, 0), At(image, 1), At(image, 2)};
    state_.toolId = TOOL_COLOR_REPLACE;
    ToolStateSetToleranceMode(&state_, 0);
    ToolStateSetTolerance(&state_, c.tolerance);
    EXPECT_EQ(ReplaceColors(image, paint, *c.paper, &state_), 1);
    const bool replaced[3] = {c.exact, c.close, c.other};
    for (int x = 0; x < 3; ++x) {
      const std::vector<uint8_t> want = replaced[x] ? At(reference, 0) : was[x];
      EXPECT_EQ(At(image, x), want) << "tolerance " << c.tolerance << ", pixel " << x;
    }
    ImgFree(image);
  }
  ImgFree(reference);
}

TEST_F(ReplaceColorsTest, EachImageTypeItHandlesAndThoseItLeaves) {
  state_.toolId = TOOL_COLOR_REPLACE;
  ToolStateSetTolerance(&state_, 0);
  struct Case {
    int32_t type;
    ColorRec paint, paper, other;
  };
  const Case cases[] = {
      {IMG_GRAY8, ClrPlain(CLR_GRAY, 40, 0, 0, 0), ClrPlain(CLR_GRAY, 220, 0, 0, 0),
       ClrPlain(CLR_GRAY, 41, 0, 0, 0)},
      {IMG_CMYK32, ClrPlain(CLR_CMYK, 10, 20, 30, 40), ClrPlain(CLR_CMYK, 0, 0, 0, 0),
       ClrPlain(CLR_CMYK, 10, 20, 30, 41)},
      {IMG_LAB24, ClrPlain(CLR_LAB_OFFSET, 50, 130, 120, 0), ClrPlain(CLR_LAB_OFFSET, 90, 128, 128, 0),
       ClrPlain(CLR_LAB_OFFSET, 50, 130, 121, 0)},
  };
  for (const Case& c : cases) {
    ImageHeader* image = Row(c.type, {c.paint, c.other, c.paint});
    ImageHeader* reference = Row(c.type, {c.paper, c.other, c.paper});
    EXPECT_EQ(ReplaceColors(image, c.paint, c.paper, &state_), 1) << c.type;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(image, x), At(reference, x)) << c.type << ", " << x;
    ImgFree(image);
    ImgFree(reference);
  }
  // An 8-bit paletted image through its entries: the index nearest to the paper colour.
  PaletteRec* palette = PalCreate(2, 4);
  PalSetEntry(palette, 0, 0, 0, 0);
  PalSetEntry(palette, 1, 200, 0, 0);
  PalSetEntry(palette, 2, 255, 255, 255);
  PalSetEntry(palette, 3, 0, 0, 200);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 200, 0), white = ClrPlain(CLR_RGB, 250, 250, 250, 0);
  for (int bits : {8, 4, 1}) {
    ImageHeader* image =
        ImgCreatePaletted(palette, 3, 1, bits, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    uint8_t* p = ImgPixelAddress(image, 0, 0);
    const std::vector<uint8_t> row = bits == 8   ? std::vector<uint8_t>{1, 3, 1}
                                     : bits == 4 ? std::vector<uint8_t>{0x13, 0x10}
                                                 : std::vector<uint8_t>{0xA0};
    std::copy(row.begin(), row.end(), p);
    // Only 8 bits a pixel: the others are left as they are.
    EXPECT_EQ(ReplaceColors(image, red, white, &state_), bits == 8 ? 1 : 0) << bits;
    const std::vector<uint8_t> want = bits == 8 ? std::vector<uint8_t>{2, 3, 2} : row;
    EXPECT_EQ(std::vector<uint8_t>(p, p + want.size()), want) << bits;
    ImgFree(image);
  }
  PalFree(palette);
  // A 1-bit image is left.
  ImageHeader* bits = ImgCreate(IMG_BITS1, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  *ImgPixelAddress(bits, 0, 0) = 0x5A;
  EXPECT_EQ(ReplaceColors(bits, red, white, &state_), 0);
  EXPECT_EQ(*ImgPixelAddress(bits, 0, 0), 0x5A);
  ImgFree(bits);
}

}  // namespace
