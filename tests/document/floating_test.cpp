// The floating selection on records: lifting a copy or a cut, the mask following the floating
// object, moves held inside the document, stamping and merging into the objects below (an upper
// object keeping what it covers), the renderings that draw it, and clearing an area.
#include <gtest/gtest.h>

#include "document/clear_area.h"
#include "document/doc_mask.h"
#include "document/floating.h"
#include "document/render.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/masks/mask_bounds.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class FloatingTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Record();
  }
  // A 60 x 40 record of a document on white, the mask 255 over (10..19, 10..19).
  DocPtr Selected() {
    DocPtr record = NewRecord(60, 40);
    record->document = FakeDocument();
    ImageHeader* mask = DocGetMask(record.get(), 1, 0);
    SetLevels(mask, kArea, 255);
    record->maskBounds = kArea;
    DocAttachMask(record.get(), nullptr);
    return record;
  }
  // Paints a rect of an RGB image in a grey level, past the mask attached to it.
  static void Grey(ImageHeader* image, const RectL& rect, int level) {
    const ColorRec grey = ClrPlain(CLR_RGB, level, level, level, 0);
    ImageHeader* mask;
    RectL at;
    ImgSetMask(&mask, &at, image, nullptr, nullptr);
    DrawContext* ctx = CtxCreate();
    EXPECT_EQ(ImgPaintRect(ctx, image, &rect, &grey), 1);
    CtxFree(ctx);
    ImgSetMask(nullptr, nullptr, image, mask, &at);
  }
  static RectL MaskBounds(DocRecord* record) {
    RectL found;
    ImgMaskBounds(&found, record->mask);
    return found;
  }
  static constexpr RectL kArea = {10, 19, 19, 10};
};

TEST_F(FloatingTest, FloatingACopyLeavesTheImage) {
  DocPtr record = Selected();
  Grey(record->objects->bitmap, kArea, 7);  // a grey square under the selection
  const std::vector<uint8_t> image = BytesOf(record->objects->bitmap);
  const std::vector<uint8_t> mask = BytesOf(record->mask);
  ASSERT_EQ(DocFloatSelection(record.get(), 0), 1);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(record->floating->rect, kArea);
  EXPECT_EQ(BytesOf(record->objects->bitmap), image);
  EXPECT_EQ(BytesOf(record->mask), mask) << "the mask is the area's";
  EXPECT_EQ(record->maskBounds, kArea);
  EXPECT_EQ(PixelAt(record->floating->bitmap, 0, 0), (Rgb{7, 7, 7}));
  EXPECT_EQ(record->floating->bitmap->mask, nullptr) << "the document mask is not attached";
  EXPECT_EQ(DocFloatSelection(nullptr, 0), 1);
}

TEST_F(FloatingTest, FloatingACutClearsTheAreaToThePaper) {
  DocPtr record = Selected();
  Grey(record->objects->bitmap, kArea, 7);
  ASSERT_EQ(DocFloatSelection(record.get(), 1), 1);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 12, 12), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(record->objects->bitmap, 9, 12), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(record->floating->bitmap, 2, 2), (Rgb{7, 7, 7}));
  EXPECT_EQ(Log().modified.back(), 1);
}

TEST_F(FloatingTest, MovesAreHeldInsideTheDocument) {
  DocPtr record = Selected();
  ASSERT_EQ(DocFloatSelection(record.get(), 0), 1);
  struct Case {
    int32_t x, y;
    RectL rect;
  };
  const Case cases[] = {
      {5, 25, RectOfBox(5, 25, 10, 10)},     // inside
      {60 + 50, 0, RectOfBox(59, 0, 10, 10)},  // past the right edge: x0 at width - 1
      {-30, 0, RectOfBox(-9, 0, 10, 10)},      // past the left edge: x1 at 0
      {0, 40, RectOfBox(0, 39, 10, 10)},       // above: bottom at height - 1
      {0, -20, RectOfBox(0, -9, 10, 10)},      // below: top at 0
  };
  for (const Case& c : cases) {
    ASSERT_EQ(DocMoveFloating(record.get(), c.x, c.y), 1);
    EXPECT_EQ(record->floating->rect, c.rect) << c.x << ", " << c.y;
    RectL inside;
    RectIntersect(&inside, &c.rect, &record->objects->rect);
    EXPECT_EQ(MaskBounds(record.get()), inside) << "the mask follows";
    EXPECT_EQ(record->maskBounds, inside);
  }
}

TEST_F(FloatingTest, StampingKeepsItFloating) {
  DocPtr record = Selected();
  Grey(record->objects->bitmap, kArea, 7);
  ASSERT_EQ(DocFloatSelection(record.get(), 0), 1);
  ASSERT_EQ(DocMoveFloating(record.get(), 30, 10), 1);
  ASSERT_EQ(DocStampFloating(record.get()), 1);
  EXPECT_NE(record->floating, nullptr);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 31, 11), (Rgb{7, 7, 7}));
  EXPECT_EQ(PixelAt(record->objects->bitmap, 12, 12), (Rgb{7, 7, 7})) << "the copy's source";
}

TEST_F(FloatingTest, MergingFillsOnlyWhatUpperObjectsLeave) {
  DocPtr record = Selected();
  ObjectNode* upper = AddObject(record.get(), {40, 19, 49, 10}, 0, 0, 255, 0);
  SetLevels(upper->nodeMask, {0, 9, 4, 0}, 255);  // covers its left half
  ObjectNode* floating = NodeCreate(SolidImage(10, 10, 0, 200, 0));
  floating->rect = {40, 19, 49, 10};
  ASSERT_EQ(DocSetFloating(record.get(), floating), 1);
  EXPECT_EQ(record->maskBounds, (RectL{40, 19, 49, 10}));
  EXPECT_EQ(LevelAt(record->mask, 12, 12), 0) << "the old selection went";
  Log().freedUndo = 0;
  ASSERT_EQ(DocMergeFloatingEx(record.get(), 0), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(Log().freedUndo, 0);
  EXPECT_EQ(PixelAt(upper->bitmap, 2, 2), (Rgb{0, 200, 0}));
  EXPECT_EQ(PixelAt(upper->bitmap, 7, 2), (Rgb{0, 200, 0})) << "its pixels, shown or not";
  EXPECT_EQ(PixelAt(record->objects->bitmap, 42, 12), (Rgb{255, 255, 255}))
      << "covered by the upper object";
  EXPECT_EQ(PixelAt(record->objects->bitmap, 47, 12), (Rgb{0, 200, 0}));
  // A merge outside a command frees the undo data.
  ObjectNode* again = NodeCreate(SolidImage(4, 4, 9, 9, 9));
  again->rect = {0, 3, 3, 0};
  ASSERT_EQ(DocSetFloating(record.get(), again), 1);
  ASSERT_EQ(DocMergeFloating(record.get()), 1);
  EXPECT_EQ(Log().freedUndo, 1);
  EXPECT_EQ(DocMergeFloating(record.get()), 1) << "nothing floats";
}

TEST_F(FloatingTest, RenderingsDrawItOverTheObjects) {
  DocPtr record = Selected();
  ObjectNode* floating = NodeCreate(SolidImage(4, 4, 0, 0, 250));
  floating->rect = {20, 23, 23, 20};
  ASSERT_EQ(DocSetFloating(record.get(), floating), 1);
  SetLevels(floating->nodeMask, {0, 3, 1, 0}, 0);  // its left half masked out
  ImageHeader* out = SolidImage(60, 40, 1, 1, 1);
  ASSERT_EQ(DocRender(out, 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE, 0), 1);
  EXPECT_EQ(PixelAt(out, 23, 21), (Rgb{0, 0, 250}));
  EXPECT_EQ(PixelAt(out, 20, 21), (Rgb{255, 255, 255}));
  EXPECT_EQ(DocRenderNodes(out, 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE, 0), 1);
  EXPECT_EQ(PixelAt(out, 23, 21), (Rgb{255, 255, 255}));
  ImgFree(out);
  // Over an image with an alpha mask: the object raises it.
  const RectL part = {22, 23, 25, 20};
  ImageHeader* small = SolidImage(4, 4, 1, 1, 1);
  ImageHeader* alpha = ImgCreate(IMG_MASK8, 4, 4, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  SetLevels(alpha, {0, 3, 3, 0}, 0);
  ASSERT_EQ(DocRenderFloatingMasked(small, alpha, 0, 0, record.get(), &part), 1);
  EXPECT_EQ(LevelAt(alpha, 1, 1), 255);
  EXPECT_EQ(PixelAt(small, 1, 1), (Rgb{0, 0, 250}));
  EXPECT_EQ(LevelAt(alpha, 3, 1), 0) << "outside the object";
  ImgFree(alpha);
  ImgFree(small);
}

TEST_F(FloatingTest, ClearingPaintsTheMaskedAreaOrEmptiesTheActiveObject) {
  DocPtr record = Selected();
  Grey(record->objects->bitmap, {0, 39, 59, 0}, 7);
  ASSERT_EQ(DocClearArea(record.get()), 1);
  EXPECT_EQ(PixelAt(record->objects->bitmap, 15, 15), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(record->objects->bitmap, 25, 15), (Rgb{7, 7, 7})) << "outside the mask";
  // In object mode the active object loses the masked part of its mask.
  Log().objectModes = 2;
  record->objects->editable = 0;
  ObjectNode* object = AddObject(record.get(), {0, 39, 59, 0}, 0, 0, 0, 255);
  ASSERT_EQ(DocClearArea(record.get()), 1);
  EXPECT_EQ(LevelAt(object->nodeMask, 15, 15), 0);
  EXPECT_EQ(LevelAt(object->nodeMask, 25, 15), 255);
  EXPECT_EQ(DocClearArea(nullptr), 0);
}

}  // namespace
