// The document mask: making, filling, parking and reusing it, its bounds and outline after
// strokes, its place on the nodes, saved copies and the mask file path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/doc_mask.h"
#include "document/edit_modes.h"
#include "raster/cache/image_fill.h"
#include "raster/pixel.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class MaskTest : public DocTest {};

TEST_F(MaskTest, GetFillsTheSameMask) {
  DocPtr record = NewRecord(300, 200);
  ImageHeader* mask = DocGetMask(record.get(), 1, 255);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->type, IMG_MASK8);
  EXPECT_EQ(mask->width, 300);
  EXPECT_EQ(LevelAt(mask, 0, 0), 255);
  // The last pixel of 300 x 200, so the fill has to reach the far corner too.
  EXPECT_EQ(LevelAt(mask, 299, 199), 255);
  // A second call fills the existing image again instead of making another: a pointer held from
  // before stays good, but its levels change from 255 to 0.
  EXPECT_EQ(DocGetMask(record.get(), 1, 0), mask);
  EXPECT_EQ(LevelAt(mask, 150, 100), 0);
  EXPECT_EQ(DocEnsureMask(record.get()), mask);
}

TEST_F(MaskTest, ParkedMasksAreReusedAtTheirSize) {
  DocPtr record = NewRecord(64, 48);
  ImageHeader* mask = DocGetMask(record.get(), 1, 90);
  // Without a view and without a stroke rect the call still builds record->maskOutline.
  ASSERT_EQ(DocRedrawMask(nullptr, record.get(), nullptr, 0), 1);
  ImageHeader* outline = record->maskOutline;
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(ImgGetBit(outline, 5, 5), 0) << "90 is below the display threshold";
  // Every outline bit is set before parking, so the 0 read after the mask comes back can only be
  // from clearing.
  ImgFill(outline, 1);
  EXPECT_EQ(DocParkMask(record.get()), 1);
  EXPECT_EQ(record->mask, nullptr);
  EXPECT_EQ(record->objects->bitmap->mask, nullptr) << "detached from the nodes";
  // With the mask already parked there is none left to park, hence 0.
  EXPECT_EQ(DocParkMask(record.get()), 0);
  // With 0 as the second argument the level argument is not applied: the 90 from before the
  // parking is still there.
  EXPECT_EQ(DocGetMask(record.get(), 0, 0), mask) << "the same image";
  EXPECT_EQ(LevelAt(mask, 3, 3), 90);
  EXPECT_EQ(record->maskOutline, outline);
  EXPECT_EQ(ImgGetBit(outline, 5, 5), 0) << "the outline comes back cleared";

  // After a resize the parked pair is of another size: freed, and a new mask made.
  DocParkMask(record.get());
  // Only the record's width changes, so the parked 64 x 48 pair no longer fits. From the next
  // DocGetMask on, the pointers mask and outline refer to freed images and must not be read.
  record->width = 32;
  ImageHeader* fresh = DocGetMask(record.get(), 1, 7);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->width, 32);
  EXPECT_EQ(record->parkedMask, nullptr);
  EXPECT_EQ(record->parkedOutline, nullptr);
  ImgFree(record->maskOutline);
  // Cleared along with the free, so that the record does not hold on to a freed outline.
  record->maskOutline = nullptr;
  record->width = 64;
  // The new image is created before DocReplaceMask runs, while fresh is still allocated, so the
  // two addresses are sure to differ.
  DocReplaceMask(record.get(),
                 ImgCreate(IMG_MASK8, 64, 48, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  EXPECT_NE(record->mask, fresh);
}

TEST_F(MaskTest, BoundsAfterStrokes) {
  DocPtr record = NewRecord(100, 80);
  ImageHeader* mask = DocGetMask(record.get(), 1, 0);
  ASSERT_TRUE(RectIsEmpty(&record->maskBounds));
  // A first stroke: the stroke's rect becomes the bounds as it is, without a scan.
  const RectL first = {10, 30, 40, 20};
  // The painted patch is smaller than the stroke's rect, which tells the two apart: scanned bounds
  // would be {20, 25, 22, 24}.
  SetLevels(mask, {20, 25, 22, 24}, 255);
  ASSERT_EQ(DocRedrawMask(nullptr, record.get(), &first, 0), 1);
  EXPECT_EQ(record->maskBounds, (RectL{10, 30, 40, 20}));
  EXPECT_EQ(ImgGetBit(record->maskOutline, 21, 24), 1);
  // Column 19 is inside the bounds but has level 0; the outline follows the levels, not the
  // bounds.
  EXPECT_EQ(ImgGetBit(record->maskOutline, 19, 24), 0);
  // A second one elsewhere: the union of both is scanned, down to what the mask holds.
  const RectL second = {60, 70, 90, 50};
  // The union is {10, 70, 90, 20}, and the scan shrinks it to columns 20 to 71 and rows 24 to 66.
  // Level 40 counts for the bounds although it is too low to show in the outline.
  SetLevels(mask, {70, 66, 71, 60}, 40);
  ASSERT_EQ(DocRedrawMask(nullptr, record.get(), &second, 0), 1);
  EXPECT_EQ(record->maskBounds, (RectL{20, 66, 71, 24}));
  EXPECT_EQ(ImgGetBit(record->maskOutline, 70, 62), 0) << "40 is under the threshold";
  // With a view its mask outline is rebuilt.
  Record();
  // The view is only a non-null token with no object behind it, so nothing reached by this call
  // may dereference it.
  ASSERT_EQ(DocRedrawMask(reinterpret_cast<CImageView*>(1), record.get(), &second, 0), 1);
  EXPECT_EQ(Log().marquees, 1);
}

TEST_F(MaskTest, AttachedAtTheDocumentOrigin) {
  DocPtr record = NewRecord(100, 50);
  DocGetMask(record.get(), 1, 255);
  ObjectNode* node = AddObject(record.get(), {10, 29, 39, 20}, 0, 0, 0);
  ASSERT_EQ(DocAttachMask(record.get(), node), 1);
  EXPECT_EQ(node->bitmap->mask, record->mask);
  // The mask's rect is in the node's own coordinates: the document's 0 to 99 across less the
  // node's left 10 gives -10 to 89, and 0 to 49 upwards less its bottom 20 gives -20 to 29.
  EXPECT_EQ(node->bitmap->maskRect, (RectL{-10, 29, 89, -20}));
  ASSERT_EQ(DocMaskChanged(record.get()), 1);
  EXPECT_EQ(record->objects->bitmap->mask, record->mask);
  EXPECT_EQ(record->objects->bitmap->maskRect, (RectL{0, 49, 99, 0}));
  // Mask changes reach every node; without mask they lose it, and the mask display goes.
  ImageHeader* mask = record->mask;
  // Taken off the record by hand, without freeing; DocMaskChanged then has to find the nodes still
  // pointing at it.
  record->mask = nullptr;
  record->displayMode = DOC_SHOW_MASK_OVER_IMAGE;
  DocMaskChanged(record.get());
  EXPECT_EQ(node->bitmap->mask, nullptr);
  EXPECT_EQ(record->displayMode, DOC_SHOW_IMAGE);
  // Put back, as the local pointer would otherwise be the only one left to the image.
  record->mask = mask;
}

TEST_F(MaskTest, SavedAndCopiedMasks) {
  DocPtr record = NewRecord(20, 20);
  EXPECT_EQ(DocSaveMask(nullptr, record.get()), 0) << "no mask";
  EXPECT_EQ(DocRestoreMask(nullptr, record.get()), 0);
  ImageHeader* mask = DocGetMask(record.get(), 1, 200);
  record->maskBounds = {0, 19, 19, 0};
  ASSERT_EQ(DocSaveMask(nullptr, record.get()), 1);
  ASSERT_NE(record->savedMask, nullptr);
  EXPECT_NE(record->savedMask, mask);
  // Both the levels and the bounds are spoiled after saving, so the values checked below can only
  // come from the saved copy.
  ImgFill(mask, 3);
  record->maskBounds = {1, 1, 1, 1};
  ASSERT_EQ(DocRestoreMask(nullptr, record.get()), 1);
  EXPECT_EQ(LevelAt(record->mask, 10, 10), 200);
  EXPECT_EQ(record->maskBounds, (RectL{0, 19, 19, 0}));
  EXPECT_EQ(record->objects->bitmap->mask, record->mask);

  // The copy is a record that carries a mask but no objects. DocSetMaskFrom takes the receiving
  // record before the source.
  DocPtr copy(DocCopyMaskAsRecord(nullptr, record.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(LevelAt(copy->mask, 5, 5), 200);
  EXPECT_EQ(copy->objects, nullptr);
  DocPtr other = NewRecord(20, 20);
  ASSERT_EQ(DocSetMaskFrom(nullptr, other.get(), copy.get()), 1);
  EXPECT_EQ(LevelAt(other->mask, 5, 5), 200);
  EXPECT_EQ(other->objects->bitmap->mask, other->mask);
  DocFreeSavedMask(record.get());
  EXPECT_EQ(record->savedMask, nullptr);
  EXPECT_TRUE(RectIsEmpty(&record->savedMaskBounds));
}

TEST_F(MaskTest, MaskFilePathIsCut) {
  // The result counts the terminating null: 13 characters give 14. The 400 characters below are
  // cut to 259, which with the null make 260.
  EXPECT_EQ(SetMaskFilePath("/tmp/mask.png"), 14);
  EXPECT_STREQ(GetMaskFilePath(), "/tmp/mask.png");
  const std::string long_path(400, 'p');
  EXPECT_EQ(SetMaskFilePath(long_path.c_str()), 260);
  EXPECT_EQ(strlen(GetMaskFilePath()), 259u);
}

}  // namespace
