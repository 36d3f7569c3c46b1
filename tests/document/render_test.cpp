// Rendering the objects of a record: backgrounds, opaque and weighted masked objects, objects
// without mask, object boxes, merging an object down, growing a node to the document, the
// union of object masks, and a golden picture of masked objects at several opacities and merge
// modes. LIMNER_UPDATE_GOLDEN=1 writes the golden picture anew (look at it before committing).
#include "document/render.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "document/composite.h"
#include "document/doc_mask.h"
#include "document/floating.h"
#include "document/merge.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_transforms.h"
#include "document/preview.h"
#include "document/outlines.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/kernels/merge_codes.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/document/doc_fixture.h"
#include "tests/raster/golden_png.h"

namespace {

using namespace doc_test;

class RenderTest : public DocTest {};

// A 40 x 30 record with an object at 60 % over most of it, and the square of the document mask
// in its middle floated off: the floating object's part of the object and the base.
DocPtr FloatedRecord(ObjectNode** object) {
  DocPtr record = NewRecord(40, 30);
  *object = AddObject(record.get(), {5, 25, 34, 5}, 200, 100, 0, 160);
  (*object)->opacity = 60;
  SetLevels(DocGetMask(record.get(), 1, 0), {10, 20, 19, 10}, 255);
  record->maskBounds = {10, 20, 19, 10};
  DocAttachMask(record.get(), nullptr);
  DocFloatSelection(record.get(), 0);
  return record;
}

ImagePtr Canvas(int32_t w, int32_t h) { return ImagePtr(SolidImage(w, h, 1, 2, 3)); }

TEST_F(RenderTest, PaperUnderEditableObjects) {
  DocPtr record = NewRecord(30, 20);
  ImgFill(record->objects->bitmap, 90);
  record->objects->editable = 0;
  AddObject(record.get(), {0, 19, 9, 0}, 0, 0, 200);
  ImagePtr out = Canvas(30, 20);
  ASSERT_EQ(
      DocRenderNodes(out.get(), 0, 0, record.get(), nullptr, DOC_RENDER_EDITABLE, DOC_BACK_PAPER),
      1);
  EXPECT_EQ(PixelAt(out.get(), 5, 5), (Rgb{0, 0, 200}));
  EXPECT_EQ(PixelAt(out.get(), 20, 5), (Rgb{255, 255, 255})) << "paper, not the hidden base";
  // Black, none, and the base drawn after all.
  ASSERT_EQ(
      DocRenderNodes(out.get(), 0, 0, record.get(), nullptr, DOC_RENDER_EDITABLE, DOC_BACK_BLACK),
      1);
  EXPECT_EQ(PixelAt(out.get(), 20, 5), (Rgb{0, 0, 0}));
  ASSERT_EQ(
      DocRenderNodes(out.get(), 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE, DOC_BACK_BLACK),
      1);
  EXPECT_EQ(PixelAt(out.get(), 20, 5), (Rgb{90, 90, 90}));
}

TEST_F(RenderTest, MaskedObjectsWeighedOrOpaque) {
  DocPtr record = NewRecord(20, 10);
  ImgFill(record->objects->bitmap, 0);
  ObjectNode* half = AddObject(record.get(), {0, 9, 9, 0}, 255, 255, 255, 255);
  half->opacity = 50;
  ObjectNode* plain = AddObject(record.get(), {10, 9, 19, 0}, 200, 100, 0);
  plain->opacity = 10;
  plain->mergeMode = MERGE_MULTIPLY;
  ImagePtr out = Canvas(20, 10);
  ASSERT_EQ(DocRenderNodes(out.get(), 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE, 0), 1);
  EXPECT_EQ(PixelAt(out.get(), 5, 5), (Rgb{128, 128, 128})) << "half covered at opacity 50";
  EXPECT_EQ(PixelAt(out.get(), 15, 5), (Rgb{200, 100, 0})) << "no mask: opaque, merged plainly";
  ASSERT_EQ(DocRenderNodes(out.get(), 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE,
                           DOC_BACK_OPAQUE_OTHERS | DOC_BACK_OPAQUE_EDITABLE),
            1);
  EXPECT_EQ(PixelAt(out.get(), 5, 5), (Rgb{255, 255, 255})) << "fully through its mask";
  // A rect of the document lands at the given place.
  ImagePtr small = Canvas(4, 4);
  const RectL part = {8, 5, 11, 2};
  ASSERT_EQ(DocRenderNodes(small.get(), 0, 0, record.get(), &part, DOC_RENDER_VISIBLE, 0), 1);
  EXPECT_EQ(PixelAt(small.get(), 1, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(PixelAt(small.get(), 2, 3), (Rgb{200, 100, 0}));
}

TEST_F(RenderTest, ObjectsWithTheirCoverage) {
  DocPtr record = NewRecord(10, 10);
  record->objects->visible = 0;
  ObjectNode* soft = AddObject(record.get(), {0, 9, 4, 0}, 255, 0, 0, 102);
  soft->opacity = 50;
  ImagePtr out = Canvas(10, 10);
  ImagePtr mask(ImgCreate(IMG_MASK8, 10, 10, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_EQ(DocRenderObjectsEx(out.get(), mask.get(), 0, 0, record.get(), nullptr,
                               DOC_RENDER_VISIBLE, DOC_BACK_PAPER),
            1);
  EXPECT_NEAR(LevelAt(mask.get(), 2, 2), 51, 1) << "40 % of the mask at half opacity";
  EXPECT_EQ(LevelAt(mask.get(), 7, 2), 0);
  EXPECT_EQ(PixelAt(out.get(), 7, 2), (Rgb{255, 255, 255}));
  // With the base drawn everything is covered.
  record->objects->visible = 1;
  ASSERT_EQ(
      DocRenderObjectsEx(out.get(), mask.get(), 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE, 0),
      1);
  EXPECT_EQ(LevelAt(mask.get(), 7, 2), 255);
}

// A background job renders the record while the GUI thread paints its views: the render
// leaves what the node images carry (the document's mask, no record, no mask on the floating
// object) as it is all the while, in each of its ways of drawing a masked node.
TEST_F(RenderTest, NodeImagesKeepWhatTheyCarryWhileAnotherThreadRenders) {
  ObjectNode* object = nullptr;
  DocPtr record = FloatedRecord(&object);
  ASSERT_TRUE(record && record->floating);
  ImageHeader* image = object->bitmap;
  ImageHeader* floating = record->floating->bitmap;
  const ImageHeader* documentMask = record->mask;
  ASSERT_EQ(image->mask, documentMask);
  ASSERT_EQ(floating->mask, nullptr);

  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::thread job([&] {
    ImagePtr out = Canvas(40, 30);
    ImagePtr coverage(ImgCreate(IMG_MASK8, 40, 30, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
    for (int i = 0; i < 10000; ++i) {
      const uint32_t back = i % 2 ? DOC_BACK_OPAQUE_OTHERS | DOC_BACK_OPAQUE_EDITABLE : 0;
      if (!DocRender(out.get(), 0, 0, record.get(), nullptr, DOC_RENDER_VISIBLE, back) ||
          !DocRenderObjectsEx(out.get(), coverage.get(), 0, 0, record.get(), nullptr,
                              DOC_RENDER_VISIBLE, DOC_BACK_PAPER))
        ++failures;
    }
    done = true;
  });
  int changed = 0;
  const auto seen = [](auto& field) { return std::atomic_ref(field).load(); };
  while (!done) {
    changed += seen(image->mask) != documentMask || seen(image->transparency) != nullptr ||
               seen(floating->mask) != nullptr;
  }
  job.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(changed, 0) << "times a node image was seen carrying another mask or a record";
}

// The thumbnail draws the preview on the interface thread while a job stamps the floating
// object, distorts an object from a kept source and merges an object down and back: the images
// they draw from and into keep the mask they carry (the document's, or none) all the while.
TEST_F(RenderTest, ObjectImagesKeepTheirMaskWhilePreviewsStampsDistortionsAndMergesRun) {
  ObjectNode* object = nullptr;
  DocPtr record = FloatedRecord(&object);
  ASSERT_TRUE(record && record->floating);
  ObjectNode* moved = AddObject(record.get(), {0, 9, 9, 0}, 0, 0, 250, 255);
  moved->selected = 1;
  ObjectNode* source = NodeDuplicate(moved);
  ObjectNode* merged = AddObject(record.get(), {20, 19, 29, 10}, 0, 250, 0, 200);
  const ImageHeader* documentMask = record->mask;
  ImageHeader* watched[] = {object->bitmap, merged->bitmap, record->floating->bitmap,
                            source->bitmap};
  const ImageHeader* carried[] = {documentMask, documentMask, nullptr, nullptr};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(watched[i]->mask, carried[i]) << i;

  const POINT quad[4] = {{2, 12}, {11, 11}, {9, 0}, {0, 1}};
  const DocDistortBlock distort = {record.get(), source->rect, quad, 0, 0, source};
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::thread job([&] {
    ImagePtr preview = Canvas(40, 30);
    for (int i = 0; i < 10000; ++i) {
      DocDistortBlock block = distort;
      block.envelope = i % 2;
      const bool ok = DocRenderPreview(preview.get(), record.get(), nullptr) &&
                      DocStampFloating(record.get()) && DocDistortObjects(&block) &&
                      DocMergeObjectDown(record.get(), merged, 0) &&
                      DocAppendObject(record.get(), merged);
      merged->editable = 1;
      failures += !ok;
    }
    done = true;
  });
  int changed = 0;
  const auto seen = [](auto& field) { return std::atomic_ref(field).load(); };
  while (!done) {
    for (int i = 0; i < 4; ++i) changed += seen(watched[i]->mask) != carried[i];
  }
  job.join();
  NodeFree(&source);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(changed, 0) << "times an image was seen carrying another mask";
}

TEST_F(RenderTest, BoxesFollowTheMasks) {
  DocPtr record = NewRecord(40, 40);
  ObjectNode* node = AddObject(record.get(), {10, 29, 29, 10}, 0, 0, 0, 0);
  SetLevels(node->nodeMask, {3, 7, 5, 4}, 200);
  ASSERT_EQ(DocRefreshOutlines(nullptr, record.get(), nullptr), 1);
  const RectL box = {13, 17, 15, 14};
  EXPECT_EQ(node->box, box);
  ImgFill(node->nodeMask, 0);
  const RectL edited = {12, 18, 16, 13};
  ASSERT_EQ(DocRefreshOutlines(nullptr, record.get(), &edited), 1);
  EXPECT_TRUE(RectIsEmpty(&node->box)) << "a cleared mask leaves an empty box";
  EXPECT_EQ(record->objects->box, record->objects->rect);
}

// An object merged down over two overlapping editable objects: the upper one takes it through
// its mask, the lower one only what the upper one's mask leaves.
TEST_F(RenderTest, MergeDownSharesBetweenTheObjectsBelow) {
  DocPtr record = NewRecord(40, 10);
  record->objects->editable = 0;
  ObjectNode* lower = AddObject(record.get(), {0, 9, 19, 0}, 0, 0, 255, 255);
  ObjectNode* upper = AddObject(record.get(), {10, 9, 29, 0}, 0, 255, 0, 0);
  SetLevels(upper->nodeMask, {0, 9, 4, 0}, 255);  // document x 10..14
  ObjectNode* object = AddObject(record.get(), {5, 9, 24, 0}, 255, 0, 0);
  ASSERT_EQ(DocMergeObjectDown(record.get(), object, 1), 1);
  EXPECT_EQ(DocCountObjects(record.get()), 3);
  EXPECT_EQ(PixelAt(upper->bitmap, 12 - 10, 5), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(upper->bitmap, 17 - 10, 5), (Rgb{0, 255, 0})) << "outside its mask";
  EXPECT_EQ(PixelAt(lower->bitmap, 7, 5), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(lower->bitmap, 12, 5), (Rgb{0, 0, 255})) << "the upper one took it";
  EXPECT_EQ(PixelAt(lower->bitmap, 17, 5), (Rgb{255, 0, 0})) << "room left by its mask";
  EXPECT_EQ(record->modified, 1);
}

TEST_F(RenderTest, NodesGrowToTheDocument) {
  ObjectNode* node = NodeCreate(SolidImage(30, 20, 9, 9, 9));
  ImageHeader* bitmap = node->bitmap;
  EXPECT_EQ(NodeExpandToDocument(node, 30, 20), 1);
  EXPECT_EQ(node->bitmap, bitmap) << "nothing made for a node of the document's size";
  EXPECT_EQ(node->nodeMask, nullptr);
  node->rect = node->box = {10, 24, 39, 5};
  ASSERT_EQ(NodeExpandToDocument(node, 50, 30), 1);
  const RectL whole = {0, 29, 49, 0};
  EXPECT_EQ(node->rect, whole);
  EXPECT_EQ(PixelAt(node->bitmap, 10, 5), (Rgb{9, 9, 9}));
  ASSERT_NE(node->nodeMask, nullptr);
  EXPECT_EQ(LevelAt(node->nodeMask, 39, 24), 255) << "the object's own pixels stay in it";
  EXPECT_EQ(LevelAt(node->nodeMask, 9, 5), 0);
  // Fitted back to its mask.
  ASSERT_EQ(NodeFitMask(nullptr, node), 1);
  const RectL fitted = {10, 24, 39, 5};
  EXPECT_EQ(node->rect, fitted);
  EXPECT_EQ(node->bitmap->width, 30);
  ImageHeader* fittedBitmap = node->bitmap;
  EXPECT_EQ(NodeFitMask(nullptr, node), 1);
  EXPECT_EQ(node->bitmap, fittedBitmap) << "a mask that fills its node changes nothing";
  NodeFree(&node);
}

// A paletted object that owns its palette keeps it, whole, when fitted to its mask.
TEST_F(RenderTest, AFittedPalettedObjectKeepsItsOwnPalette) {
  PaletteRec* palette = PalCreate(PAL_STD236, 236);
  ASSERT_NE(palette, nullptr);
  ImageHeader* image = ImgCreatePaletted(palette, 20, 10, 8, 1, 0, 0, IMG_STORE_TILES, nullptr,
                                         nullptr);
  ASSERT_NE(image, nullptr);
  image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;  // as a duplicated bitmap holds it
  ObjectNode* node = NodeCreate(image);
  node->rect = node->box = {0, 9, 19, 0};
  node->nodeMask = ImgCreate(IMG_MASK8, 20, 10, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  SetLevels(node->nodeMask, {0, 9, 9, 0}, 255);
  ASSERT_EQ(NodeFitMask(nullptr, node), 1);
  EXPECT_EQ(node->bitmap->width, 10);
  ASSERT_EQ(node->bitmap->palette, palette);
  EXPECT_EQ(node->bitmap->palette->count, 236);
  EXPECT_FALSE(node->bitmap->flags & IMG_FLAG_PALETTE_NOT_OWNED) << "the fitted bitmap frees it";
  NodeFree(&node);
}

TEST_F(RenderTest, UnionOfObjectMasks) {
  DocPtr record = NewRecord(20, 10);
  ObjectNode* a = AddObject(record.get(), {0, 9, 9, 0}, 0, 0, 0, 255);
  a->opacity = 50;
  ObjectNode* b = AddObject(record.get(), {5, 9, 14, 0}, 0, 0, 0, 255);
  b->editable = 0;
  ImagePtr mask(ImgCreate(IMG_MASK8, 20, 10, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_EQ(DocRenderMask(mask.get(), 0, 0, record.get(), nullptr, DOC_RENDER_ALL), 1);
  EXPECT_NEAR(LevelAt(mask.get(), 2, 2), 128, 1);
  EXPECT_EQ(LevelAt(mask.get(), 7, 2), 255);
  EXPECT_EQ(LevelAt(mask.get(), 17, 2), 0);
  ASSERT_EQ(DocRenderMask(mask.get(), 0, 0, record.get(), nullptr, DOC_RENDER_EDITABLE), 1);
  EXPECT_NEAR(LevelAt(mask.get(), 7, 2), 128, 1);
  EXPECT_EQ(LevelAt(mask.get(), 12, 2), 0);
}

// A base and three masked objects at several opacities and merge modes, shown (scope 0).
TEST_F(RenderTest, GoldenMaskedObjects) {
  constexpr int32_t W = 64, H = 48;
  DocPtr record = NewRecord(W, H);
  std::vector<uint8_t> base(size_t(W) * H * 3);
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = &base[(size_t(y) * W + x) * 3];
      p[0] = 128, p[1] = uint8_t(y * 5), p[2] = uint8_t(x * 4);  // blue, green, red
    }
  }
  ASSERT_EQ(ImgWriteRect(record->objects->bitmap, 0, 0, W, H, W * 3, base.data(), COMP_PLAIN), 1);

  ObjectNode* ramp = AddObject(record.get(), {4, 27, 35, 4}, 230, 40, 40, 0);
  for (int32_t x = 0; x < 32; ++x) SetLevels(ramp->nodeMask, {x, 23, x, 0}, x * 8 + 7);
  ObjectNode* disc = AddObject(record.get(), {20, 41, 55, 14}, 40, 200, 60, 0);
  disc->opacity = 60;
  disc->mergeMode = MERGE_MULTIPLY;
  for (int32_t y = 0; y < 28; ++y) {
    for (int32_t x = 0; x < 36; ++x) {
      const double r = std::hypot(x - 17.5, y - 13.5);
      SetLevels(disc->nodeMask, {x, y, x, y}, r < 11 ? 255 : r < 14 ? 128 : 0);
    }
  }
  ObjectNode* stripes = AddObject(record.get(), {30, 25, 61, 2}, 60, 60, 220, 0);
  stripes->opacity = 35;
  stripes->mergeMode = MERGE_DIFFERENCE;
  for (int32_t x = 0; x < 32; ++x)
    SetLevels(stripes->nodeMask, {x, 23, x, 0}, x % 4 < 2 ? 255 : 96);

  ASSERT_EQ(DocBuildComposite(record.get(), 0), 1);
  const std::vector<uint8_t> bytes = BytesOf(record->composite);
  // PNG rows run top-down and hold red, green, blue.
  std::vector<uint8_t> rgb(bytes.size());
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      const uint8_t* from = &bytes[(size_t(y) * W + x) * 3];
      uint8_t* to = &rgb[(size_t(H - 1 - y) * W + x) * 3];
      to[0] = from[2], to[1] = from[1], to[2] = from[0];
    }
  }
  const std::string path = std::string(LIMNER_TEST_DATA) + "/document/masked_objects.png";
  ExpectGoldenPng(path, W, H, rgb,
                  [](int32_t x, int32_t y) {
                    return "at (" + std::to_string(x) + ", " + std::to_string(H - 1 - y) + ")";
                  },
                  "masked_objects.actual.png");
}

}  // namespace
