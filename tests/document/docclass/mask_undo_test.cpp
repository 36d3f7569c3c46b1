// The mask records: the first mask undone, an empty mask kept without pixels and given back
// empty, exact exchanges of the mask's bounds and of the whole mask, and the deleted masked area
// with its mask.
#include <gtest/gtest.h>

#include <vector>

#include "document/commands/mask_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/object_node.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

std::vector<RectL> g_invalidated;

class MaskUndo : public PixelUndoTest {
 protected:
  void SetUp() override {
    PixelUndoTest::SetUp();
    hooks_ = DocHooksOf();
    hooks_.invalidateViews = [](CImageDocument*, const RectL* rect, int) {
      g_invalidated.push_back(rect ? *rect : RectL{0, 0, -1, 0});
      return 1;
    };
    DocSetHooks(&hooks_);
    g_invalidated.clear();
  }
  DocHooks hooks_;
};

// The mask becomes random levels over the rect and 0 elsewhere, its bounds and outline made.
void SetMask(DocRecord* record, const RectL& rect, uint32_t seed) {
  ImageHeader* mask = DocGetMask(record, 1, 0);
  ASSERT_NE(mask, nullptr);
  ImagePtr levels(ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0, IMG_STORE_TILES,
                            nullptr, nullptr));
  FillRandom(levels.get(), seed);
  ASSERT_EQ(ImgComposite(nullptr, mask, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect),
                         nullptr, levels.get(), 0, 0, RectWidth(rect), RectHeight(rect), nullptr,
                         COMP_PLAIN),
            1);
  DocRedrawMaskAnew(nullptr, record, 0);
  DocMaskChanged(record);
}

bool Invalidated(const RectL& rect) {
  for (const RectL& r : g_invalidated) {
    if (r == rect) return true;
  }
  return false;
}

// Undoing the first mask parks it; a mask that was shown leaves the whole image to redraw.
TEST_F(MaskUndo, UndoingTheFirstMaskParksIt) {
  for (const bool shown : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 90);
    DocRecord* record = doc->record;
    CMaskUndo undo(doc, "Mask", 0);
    ASSERT_TRUE(undo.Save());
    ASSERT_NE(undo.snapshot, nullptr);
    EXPECT_EQ(undo.snapshot->image, nullptr);
    SetMask(record, {10, 40, 50, 20}, 3);
    if (shown) DocSetDisplayMode(record, DOC_SHOW_MASK_OVER_IMAGE);
    const RectL bounds = record->maskBounds;
    ImageHeader* mask = record->mask;
    g_invalidated.clear();
    ASSERT_TRUE(undo.Toggle());
    EXPECT_EQ(record->mask, nullptr);
    EXPECT_EQ(record->parkedMask, mask);
    EXPECT_EQ(Invalidated(record->objects->rect), shown) << shown;
    EXPECT_EQ(!g_invalidated.empty() && g_invalidated.front() == bounds, !shown) << shown;
    // Redo brings the mask back.
    ASSERT_TRUE(undo.Toggle());
    ASSERT_NE(record->mask, nullptr);
    EXPECT_EQ(record->maskBounds, bounds);
  }
}

// A mask whose bounds are empty is kept without pixels, and comes back an empty mask, not none:
// undone to it, and redone to it from the other side.
TEST_F(MaskUndo, AnEmptyMaskIsKeptWithoutPixelsAndComesBackEmpty) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  DocRecord* record = doc->record;
  ASSERT_NE(DocGetMask(record, 1, 0), nullptr);
  record->maskBounds = {0, 0, -1, 0};
  const uint64_t empty = ImageHash(record->mask);
  CMaskUndo undo(doc, "Mask", 0);
  ASSERT_TRUE(undo.Save());
  EXPECT_EQ(undo.snapshot->image, nullptr);
  SetMask(record, {5, 30, 40, 10}, 4);
  const RectL bounds = record->maskBounds;
  const uint64_t levels = ImageHash(record->mask);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(undo.Toggle());
    ASSERT_NE(record->mask, nullptr) << round;
    EXPECT_TRUE(RectIsEmpty(&record->maskBounds)) << round;
    EXPECT_EQ(ImageHash(record->mask), empty) << round;
    ASSERT_TRUE(undo.Toggle());
    EXPECT_EQ(record->maskBounds, bounds) << round;
    EXPECT_EQ(ImageHash(record->mask), levels) << round;
  }
  // Made the other way round, the record keeps the levels and a redo empties the mask again.
  CMaskUndo back(doc, "Mask", 0);
  ASSERT_TRUE(back.Save());
  ImgFill(record->mask, 0);
  record->maskBounds = {0, 0, -1, 0};
  ASSERT_TRUE(back.Toggle());
  EXPECT_EQ(ImageHash(record->mask), levels);
  ASSERT_TRUE(back.Toggle());
  ASSERT_NE(record->mask, nullptr);
  EXPECT_TRUE(RectIsEmpty(&record->maskBounds));
  EXPECT_EQ(ImageHash(record->mask), empty);
}

// Undo and redo give the masks back byte for byte: the mask's bounds and the whole mask.
TEST_F(MaskUndo, TheMaskRecordsExchangeExactly) {
  for (const bool whole : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 200);
    DocRecord* record = doc->record;
    SetMask(record, {20, 150, 180, 30}, 5);
    const uint64_t first = ImageHash(record->mask);
    const RectL firstBounds = record->maskBounds;
    CMaskUndo boundsUndo(doc, "Mask", 0);
    CMaskImageUndo wholeUndo(doc, "Mask", 0);
    CUndoRecord& undo = whole ? static_cast<CUndoRecord&>(wholeUndo) : boundsUndo;
    ASSERT_TRUE(undo.Save());
    // The edit: the old levels cleared, new ones over another rect.
    ImgFill(record->mask, 0);
    SetMask(record, {100, 190, 290, 100}, 6);
    const uint64_t second = ImageHash(record->mask);
    ASSERT_NE(first, second);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(undo.Toggle()) << whole;
      EXPECT_EQ(ImageHash(record->mask), first) << whole;
      EXPECT_EQ(record->maskBounds, firstBounds) << whole;
      ASSERT_TRUE(undo.Toggle()) << whole;
      EXPECT_EQ(ImageHash(record->mask), second) << whole;
    }
  }
}

// Deleting the masked area drops the mask: undo brings back the area and the mask, redo takes
// both away again.
TEST_F(MaskUndo, TheDeletedAreaAndItsMaskComeBackTogether) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 8);
  DocRecord* record = doc->record;
  const RectL area = {30, 100, 130, 20};
  SetMask(record, area, 9);
  ImageHeader* base = record->objects->bitmap;
  const uint64_t pixels = ImageHash(base), mask = ImageHash(record->mask);
  CMaskedAreaUndo undo(doc, "Delete", 0, record->maskBounds);
  undo.redrawArea = record->maskBounds;
  ASSERT_TRUE(undo.Save());
  // The delete: the area through the mask in the paper colour, then the mask dropped.
  ImagePtr paper(ImgCreate(IMG_RGB24, 160, 120, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ImgFill(paper.get(), 255);
  ASSERT_EQ(ImgComposite(nullptr, base, 0, 0, 160, 120, nullptr, paper.get(), 0, 0, 160, 120,
                         nullptr, 0),
            1);
  DocParkMask(record);
  DocMaskChanged(record);
  const uint64_t deleted = ImageHash(base);
  ASSERT_NE(deleted, pixels);

  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(record->objects->bitmap), pixels);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(ImageHash(record->mask), mask);
  EXPECT_EQ(undo.maskCopy, nullptr);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(record->objects->bitmap), deleted);
  EXPECT_EQ(record->mask, nullptr);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(record->objects->bitmap), pixels);
  EXPECT_EQ(ImageHash(record->mask), mask);
}

}  // namespace
}  // namespace cmd_test
