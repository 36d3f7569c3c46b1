// Colours in the model an image type stores.
#include "raster/image_color.h"

#include <gtest/gtest.h>

#include "raster/image.h"

namespace {

// Pairs an image type with the colour model that the type's pixels are stored in.
struct ModelCase {
  int32_t type;
  int model;
};

TEST(ImageColor, ConvertsToTheTypesModel) {
  const ModelCase cases[] = {
      {IMG_RGB24, CLR_RGB},     {IMG_PALETTED, CLR_RGB}, {IMG_CMYK32, CLR_CMYK},
      {IMG_HSB, CLR_HSB},       {IMG_GRAY8, CLR_GRAY},   {IMG_MASK8, CLR_GRAY},
      {IMG_BITS1, CLR_BW},      {IMG_LAB24, CLR_LAB_OFFSET},
  };
  // Components run blue, green, red for CLR_RGB, so the last value is not part of the colour.
  const ColorRec white = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 255, 255, 0}};
  for (const auto& c : cases) {
    ImageHeader header = {};
    header.type = c.type;
    ColorRec out = {};
    ClrToImageColor(&out, &header, &white);
    EXPECT_EQ(out.model, c.model) << c.type;
  }
  ImageHeader bits = {};
  bits.type = IMG_BITS1;
  ColorRec out = {};
  ClrToImageColor(&out, &bits, &white);
  EXPECT_EQ(out.comp[0], 1);  // white is the set bit
  // The third component is red, so 128 here is a half-strength red, which ends as a clear bit.
  const ColorRec darkRed = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 128, 0}};
  ClrToImageColor(&out, &bits, &darkRed);
  EXPECT_EQ(out.comp[0], 0);
}

// The source carries a kind, a name and a fourth component that grey does not need, so a copy of
// the grey level alone would fail.
TEST(ImageColor, SameModelIsCopiedWholeAndOthersLeftAlone) {
  ImageHeader header = {};
  header.type = IMG_GRAY8;
  const ColorRec gray = {CLR_GRAY, 12, "named", {40, 1, 2, 3}};
  ColorRec out = {};
  ClrToImageColor(&out, &header, &gray);
  EXPECT_EQ(out.kind, 12);
  EXPECT_STREQ(out.name, "named");
  EXPECT_EQ(out.comp[3], 3);

  // Type 7 has no model. The output is filled beforehand, which tells an untouched record from a
  // cleared one.
  header.type = 7;
  const ColorRec before = {CLR_HSB, 5, nullptr, {9, 9, 9, 9}};
  out = before;
  ClrToImageColor(&out, &header, &gray);
  EXPECT_EQ(out.model, CLR_HSB);
  EXPECT_EQ(out.comp[0], 9);
}

}  // namespace
