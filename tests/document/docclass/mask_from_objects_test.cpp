// The mask from the selected objects: by the mask modes from no mask, and the objects dropped
// onto the image, given back by the undo with the image under them and the mask, and dropped
// again by the redo.
#include <gtest/gtest.h>

#include <vector>

#include "document/commands/mask_from_objects.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/mask_edit.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {
namespace {

class MaskFromObjects : public PixelUndoTest {
 protected:
  // Two selected objects without masks over a random base.
  CImageDocument* WithObjects() {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
    for (const RectL& r : kObjects) AddRandomObject(doc->record, r, 9, false)->selected = 1;
    return doc;
  }
  static constexpr int W = 40, H = 30;
  static constexpr RectL kObjects[2] = {{2, 20, 11, 5}, {20, 25, 31, 15}};
};

bool OnObject(int x, int y) {
  return (x >= 2 && x <= 11 && y >= 5 && y <= 20) || (x >= 20 && x <= 31 && y >= 15 && y <= 25);
}

std::vector<int> Mask01(DocRecord* record, int w, int h) {
  std::vector<int> out(size_t(w * h), 0);
  if (!record->mask) return out;
  const std::vector<uint8_t> bytes = AreaBytes(record->mask, {0, h - 1, w - 1, 0});
  for (size_t i = 0; i < out.size(); ++i) out[i] = bytes[i] >= 128;
  return out;
}

int RunCommand(CCommand* command) {
  const int result = command->Run(RUN_COMMIT);
  if (!result) delete command;
  return result;
}

TEST_F(MaskFromObjects, FromNoMaskTakingAwayLeavesAllButTheObjects) {
  for (const int32_t mode : {MASK_MODE_NEW, MASK_MODE_ADD, MASK_MODE_SUBTRACT, MASK_MODE_EXCLUSIVE}) {
    CImageDocument* doc = WithObjects();
    ASSERT_EQ(RunCommand(new CMaskFromObjectsCommand(doc, nullptr, 1, mode)), 1) << mode;
    const std::vector<int> mask = Mask01(doc->record, W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(mask[size_t(y * W + x)], OnObject(x, y) != (mode == MASK_MODE_SUBTRACT))
            << mode << " at " << x << "," << y;
    EXPECT_NE(doc->record->objects->next, nullptr) << "the objects stay";
  }
}

TEST_F(MaskFromObjects, DroppedObjectsComeBackWithTheImageUnderThem) {
  CImageDocument* doc = WithObjects();
  DocRecord* record = doc->record;
  ImageHeader* base = record->objects->bitmap;
  const std::vector<uint8_t> before = AreaBytes(base, {0, H - 1, W - 1, 0});
  ASSERT_EQ(RunCommand(new CMaskFromObjectsCommand(doc, nullptr, 0, MASK_MODE_ADD)), 1);
  EXPECT_EQ(record->objects->next, nullptr) << "the objects are in the image";
  const std::vector<uint8_t> after = AreaBytes(base, {0, H - 1, W - 1, 0});
  const std::vector<int> mask = Mask01(record, W, H);
  EXPECT_NE(after, before);
  // Back and forth twice: the redo drops the objects onto the image again.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1) << round;
    int objects = 0;
    for (ObjectNode* n = record->objects->next; n; n = n->next) ++objects;
    EXPECT_EQ(objects, 2) << round;
    EXPECT_EQ(AreaBytes(base, {0, H - 1, W - 1, 0}), before) << round;
    EXPECT_EQ(record->mask, nullptr) << "there was no mask";
    ASSERT_EQ(doc->Redo(), 1) << round;
    EXPECT_EQ(record->objects->next, nullptr) << round;
    EXPECT_EQ(AreaBytes(base, {0, H - 1, W - 1, 0}), after) << round;
    EXPECT_EQ(Mask01(record, W, H), mask) << round;
  }
}

}  // namespace
}  // namespace cmd_test
