// New images: each colour mode gives a record of its mode, image type, size and resolution with
// every pixel in the paper colour; a size of 0 reads as 1; the placeholder is a 2 x 2 grey
// record with an untitled name.
#include <gtest/gtest.h>

#include "document/dialogs/new_image.h"
#include "document/image_like.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

using NewImage = DocTest;

TEST_F(NewImage, EachColourModeGivesItsRecordInThePaperColour) {
  struct Case {
    uint32_t mode;
    int32_t type;
    ColorRec paper;
    std::vector<uint8_t> firstPixel;  // the image's own bytes (RGB: checked as a colour)
  };
  const Case cases[] = {
      {DOC_MODE_RGB, IMG_RGB24, ClrPlain(CLR_RGB, 10, 20, 30, 0), {}},
      {DOC_MODE_GRAY, IMG_GRAY8, ClrPlain(CLR_GRAY, 77, 0, 0, 0), {77}},
      {DOC_MODE_BITS, IMG_BITS1, ClrPlain(CLR_BW, 1, 0, 0, 0), {0xFF}},
      {DOC_MODE_CMYK, IMG_CMYK32, ClrPlain(CLR_CMYK, 1, 2, 3, 4), {1, 2, 3, 4}},
      {DOC_MODE_LAB, IMG_LAB24, ClrPlain(CLR_LAB_OFFSET, 50, 140, 120, 0), {50, 140, 120}},
  };
  for (const Case& c : cases) {
    NewImageSpec spec = {};
    spec.width = 31;
    spec.height = 7;
    spec.colorMode = c.mode;
    spec.resolutionX = 11811024;
    spec.resolutionY = 5905512;
    spec.paperColor = c.paper;
    DocPtr record(DocFromNewImageSpec(&spec));
    ASSERT_NE(record, nullptr) << c.mode;
    EXPECT_EQ(record->colorMode, int(c.mode)) << c.mode;
    EXPECT_EQ(record->originalColorMode, int(c.mode)) << c.mode;
    EXPECT_EQ(record->objects->bitmap->type, c.type) << c.mode;
    EXPECT_EQ(record->width, 31) << c.mode;
    EXPECT_EQ(record->height, 7) << c.mode;
    EXPECT_EQ(record->xResolution, 11811024) << c.mode;
    EXPECT_EQ(record->yResolution, 5905512) << c.mode;
    // RGB colours keep blue, green, red.
    if (c.type == IMG_RGB24) EXPECT_EQ(PixelAt(record->objects->bitmap, 30, 6), (Rgb{30, 20, 10}));
    const std::vector<uint8_t> bytes = BytesOf(record->objects->bitmap);
    ASSERT_GE(bytes.size(), c.firstPixel.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.firstPixel.size()), c.firstPixel)
        << c.mode;
  }
  NewImageSpec empty = {};
  empty.colorMode = DOC_MODE_RGB;
  DocPtr one(DocFromNewImageSpec(&empty));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->width, 1);
  EXPECT_EQ(one->height, 1);
}

TEST_F(NewImage, ThePlaceholderIsASmallGreyUntitledRecord) {
  DocPtr record(DocPlaceholder());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->width, 2);
  EXPECT_EQ(record->height, 2);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 1, 1), (Rgb{191, 191, 191}));
  EXPECT_NE(record->fileName[0], 0);
}

}  // namespace
}  // namespace doc_test
