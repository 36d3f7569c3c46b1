// Dabs taken back: the pixels and masks of the objects a dab reaches, kept before overlapping
// dabs and put back exactly; an object that is not editable is not kept.
#include "tools/brushes/dab_keep.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/pixel.h"
#include "tests/tools/tools_env.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kGrey = ClrPlain(CLR_RGB, 100, 110, 120, 0);

// Every pixel's first three components, row by row.
std::vector<int> Pixels(const ImageHeader* image) {
  std::vector<int> out;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      ColorRec c;
      ImgGetPixel(&c, image, x, y);
      out.insert(out.end(), {c.comp[0], c.comp[1], c.comp[2]});
    }
  return out;
}

class DabKeepTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    record_ = DocFromBitmap(ImgCreate(IMG_RGB24, 40, 30, 0, 0, 2, &kWhite, nullptr));
    ASSERT_NE(record_, nullptr);
    ctx_ = CtxCreate();
    // An editable object at (20, 10) with a half-open mask, and one not editable above it.
    object_ = Append(20, 10, 1);
    object_->nodeMask = ImgCreate(IMG_MASK8, 15, 12, 0, 0, 2, nullptr, nullptr);
    const ColorRec half = ClrPlain(CLR_GRAY, 128, 0, 0, 0);
    ImgPaintBox(ctx_, object_->nodeMask, 0, 0, 15, 12, &half);
    hidden_ = Append(10, 5, 0);
  }
  void TearDown() override {
    CtxFree(ctx_);
    DocFree(&record_);
    ToolsTest::TearDown();
  }
  ObjectNode* Append(int x, int y, int editable) {
    ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, 15, 12, 0, 0, 2, &kGrey, nullptr));
    node->rect = RectOfBox(x, y, 15, 12);
    node->editable = editable;
    ObjectNode* top = record_->objects;
    while (top->next) top = top->next;
    top->next = node;
    node->prev = top;
    return node;
  }
  // Black over the document rect in every object it meets, the mask closed there.
  void Paint(const RectL& rect) {
    const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    const ColorRec closed = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    for (ObjectNode* n = record_->objects; n; n = n->next) {
      const int x = rect.x0 - n->rect.x0, y = rect.bottom - n->rect.bottom;
      ImgPaintBox(ctx_, n->bitmap, x, y, RectWidth(rect), RectHeight(rect), &black);
      if (n->nodeMask)
        ImgPaintBox(ctx_, n->nodeMask, x, y, RectWidth(rect), RectHeight(rect), &closed);
    }
  }

  DocRecord* record_ = nullptr;
  DrawContext* ctx_ = nullptr;
  ObjectNode* object_ = nullptr;
  ObjectNode* hidden_ = nullptr;
};

TEST_F(DabKeepTest, OverlappingDabsComeOffExactly) {
  const std::vector<int> base = Pixels(record_->objects->bitmap);
  const std::vector<int> object = Pixels(object_->bitmap), mask = Pixels(object_->nodeMask);
  DabKeep keep;
  const RectL first = RectOfBox(15, 8, 10, 10), second = RectOfBox(18, 12, 10, 10);
  ASSERT_TRUE(DabKeepSave(&keep, record_, first));
  Paint(first);
  ASSERT_TRUE(DabKeepSave(&keep, record_, second));
  Paint(second);
  ASSERT_NE(Pixels(object_->nodeMask), mask);
  DabKeepRestore(&keep);
  EXPECT_TRUE(DabKeepEmpty(keep));
  EXPECT_EQ(Pixels(record_->objects->bitmap), base);
  EXPECT_EQ(Pixels(object_->bitmap), object);
  EXPECT_EQ(Pixels(object_->nodeMask), mask);
  // An object that is not editable is no dab's target: nothing of it was kept.
  ColorRec c;
  ImgGetPixel(&c, hidden_->bitmap, 5, 3);
  EXPECT_EQ(c.comp[0], 0);
}

}  // namespace
