// The image-area record of a painting tool: the rects it gathers, the tile-aligned area it
// keeps at the end of a stroke, and undo and redo of that area on every pixel type, in object
// mode with the active object's mask.
#include <gtest/gtest.h>

#include <memory>

#include "document/commands/image_undo.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/render.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

class ImageUndo : public PixelUndoTest {};

constexpr RectL kEmpty = {0, 0, -1, -1};

// A dab of random pixels over the rect of the image, marked dirty as a tool marks it.
void Dab(DocRecord* record, ImageHeader* image, const RectL& rect, uint32_t seed) {
  ImagePtr paint(CreateImageLike(image, RectWidth(rect), RectHeight(rect)));
  FillRandom(paint.get(), seed);
  ASSERT_EQ(ImgComposite(nullptr, image, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect),
                         nullptr, paint.get(), 0, 0, RectWidth(rect), RectHeight(rect), nullptr,
                         COMP_PLAIN),
            1);
  DocAddDirtyRect(record, &rect);
}

TEST_F(ImageUndo, RectsGatherIntoTheArea) {
  struct Case {
    const char* what;
    std::vector<RectL> rects;
    RectL area;
  };
  const Case cases[] = {
      {"an empty area takes the first rect", {{5, 9, 8, 2}}, {5, 9, 8, 2}},
      {"rects join", {{5, 9, 8, 2}, {20, 30, 25, 28}}, {5, 30, 25, 2}},
      {"an empty rect is taken first", {{0, 0, -1, 0}}, {0, 0, -1, 0}},
      {"and left for a real one", {{0, 0, -1, 0}, {5, 9, 8, 2}}, {5, 9, 8, 2}},
      {"empty rects are ignored after", {{5, 9, 8, 2}, {100, 0, 50, 0}}, {5, 9, 8, 2}},
  };
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 64);
  for (const Case& c : cases) {
    CImageUndo undo(doc, "Paint", 0, UNDO_CAPTURE_AREA);
    EXPECT_EQ(undo.area, kEmpty);
    for (const RectL& r : c.rects) undo.AddRect(r);
    EXPECT_EQ(undo.area, c.area) << c.what;
  }
  // Nothing painted: nothing kept, and nothing to restore.
  CImageUndo undo(doc, "Paint", 0, UNDO_CAPTURE_AREA);
  EXPECT_TRUE(undo.Finish());
  EXPECT_EQ(undo.areaImage, nullptr);
  EXPECT_FALSE(undo.Restore(UNDO_STATE_DONE));
}

// A stroke at the top-right corner of a 1000 x 700 image: the area is whole tiles, ends at the
// image's last row and column, and undo then redo give back the same bytes, on every type.
TEST_F(ImageUndo, AStrokeUndoesAndRedoesBitForBitOnEveryType) {
  const int32_t types[] = {IMG_RGB24, IMG_GRAY8, IMG_CMYK32, IMG_LAB24, IMG_PAL8_STD, IMG_BITS1};
  for (int32_t type : types) {
    CImageDocument* doc = NewImageDocument(type, 1000, 700, uint32_t(type));
    DocRecord* record = doc->record;
    ImageHeader* base = record->objects->bitmap;
    const uint64_t before = ImageHash(base);
    // The record is made before the first dab, which changes the base at once.
    CImageUndo undo(doc, "Paint", 0, UNDO_CAPTURE_AREA);
    const RectL dabs[] = {{980, 699, 999, 690}, {990, 695, 999, 650}};
    for (const RectL& dab : dabs) {
      Dab(record, base, dab, 7);
      undo.AddRect(dab);
    }
    ASSERT_TRUE(undo.Finish());
    const RectL& a = undo.area;
    EXPECT_EQ(a.x1, 999) << type;
    EXPECT_EQ(a.top, 699) << type;
    EXPECT_EQ(a.x0 % base->tileWidth, 0) << type;
    EXPECT_EQ(a.bottom % base->tileHeight, 0) << type;
    EXPECT_LE(a.x0, 980);
    EXPECT_LE(a.bottom, 650);
    ASSERT_NE(undo.areaImage, nullptr);
    EXPECT_EQ(undo.areaImage->width, RectWidth(a));
    const uint64_t painted = ImageHash(base);
    ASSERT_NE(painted, before);

    ASSERT_TRUE(undo.Toggle()) << type;
    EXPECT_EQ(ImageHash(record->objects->bitmap), before) << type;
    ASSERT_TRUE(undo.Toggle()) << type;
    EXPECT_EQ(ImageHash(record->objects->bitmap), painted) << type;
    ASSERT_TRUE(undo.Toggle()) << type;
    EXPECT_EQ(ImageHash(record->objects->bitmap), before) << type;
  }
}

// In object mode the active object's mask comes back with its pixels, and goes again on redo
// with the pixels the stroke painted outside the old mask.
TEST_F(ImageUndo, TheActiveObjectsMaskComesBackInObjectMode) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 200);
  DocRecord* record = doc->record;
  doc->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE;
  record->objects->editable = 0;
  ObjectNode* object = AddRandomObject(record, {0, 199, 299, 0}, 5, true);
  const auto shown = [&] {
    ImagePtr image(ImgCreate(IMG_RGB24, 300, 200, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
    EXPECT_EQ(DocRender(image.get(), 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_BLACK), 1);
    return ImageHash(image.get());
  };
  const uint64_t before = shown(), maskBefore = ImageHash(object->nodeMask);

  CImageUndo undo(doc, "Paint", 0, UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK);
  EXPECT_EQ(undo.captureFlags, UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK);
  const RectL dab = {100, 120, 180, 60};
  Dab(record, object->bitmap, dab, 9);
  Dab(record, object->nodeMask, dab, 11);
  DocUpdateCoverage(record, &dab);
  undo.AddRect(dab);
  ASSERT_TRUE(undo.Finish());
  ASSERT_NE(undo.areaMask, nullptr);
  const uint64_t after = shown(), maskAfter = ImageHash(object->nodeMask);
  ASSERT_NE(maskAfter, maskBefore);

  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(object->nodeMask), maskBefore);
  EXPECT_EQ(shown(), before);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(object->nodeMask), maskAfter);
  EXPECT_EQ(shown(), after);

  // Without an active object, bit 1 has nothing to keep: 2 alone becomes 1.
  object->editable = 0;
  CImageUndo noObject(doc, "Paint", 0, UNDO_CAPTURE_ACTIVE_MASK);
  EXPECT_EQ(noObject.captureFlags, UNDO_CAPTURE_AREA);
}

}  // namespace
}  // namespace cmd_test
