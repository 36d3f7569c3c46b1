// The masked-area write-back: exchanges that undo themselves through one or several edit
// targets and the mask, the band sizes of the memory budget, writes clipped by the mask or
// not, the floating object alone, and the exchange with the topmost object and its mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/commands/apply_masked.h"
#include "document/commands/band_cursor.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "tests/platform/kernel/physical_memory.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

class ApplyMasked : public PixelUndoTest {
 protected:
  // The record's mask: random levels (or 0 and 255 alone) over the rect, 0 elsewhere.
  static void GiveMask(DocRecord* record, const RectL& rect, bool hard) {
    ImageHeader* mask = DocGetMask(record, 1, 0);
    ImagePtr levels(ImgCreate(IMG_MASK8, RectWidth(rect), RectHeight(rect), 0, 0,
                              IMG_STORE_TILES, nullptr, nullptr));
    if (hard) {
      ImgFill(levels.get(), 255);
    } else {
      FillRandom(levels.get(), 77);
    }
    ASSERT_EQ(ImgComposite(nullptr, mask, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect),
                           nullptr, levels.get(), 0, 0, RectWidth(rect), RectHeight(rect),
                           nullptr, COMP_PLAIN),
              1);
    DocRedrawMaskAnew(nullptr, record, 0);
    DocMaskChanged(record);
  }
  // Every node bitmap's hash, base first.
  static std::vector<uint64_t> Bitmaps(DocRecord* record) {
    std::vector<uint64_t> hashes;
    for (ObjectNode* n = record->objects; n; n = n->next) hashes.push_back(ImageHash(n->bitmap));
    return hashes;
  }
  static ImagePtr RandomImage(const RectL& rect, uint32_t seed) {
    ImagePtr image(ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect), 0, 0, IMG_STORE_TILES,
                             nullptr, nullptr));
    FillRandom(image.get(), seed);
    return image;
  }
};

TEST_F(ApplyMasked, BandsOfTheBudgetFromTheBottomUp) {
  EXPECT_EQ(BandRowBytes(1000, 24), 3004);
  // Whole tile rows where a band holds one.
  EXPECT_EQ(BandRows(0x80000, 1000, 100, 24, 5), 5);
  EXPECT_EQ(BandRows(0x80000, 1000, 100, 24, 151), 7);
  EXPECT_EQ(BandRows(int64_t{1} << 28, 8000, 8000, 24, 151), 453);
  struct Case {
    const char* what;
    uint64_t available;
    RectL area;
    int32_t bits;
    int32_t rows;  // of every band but the last
  };
  const Case cases[] = {
      {"512 KB, 1000 wide at 24 bits", 0x80000, {0, 99, 999, 0}, 24, 7},
      {"less than 512 KB counts as 512 KB", 1000, {0, 99, 999, 0}, 24, 7},
      {"a row wider than the budget goes alone", 0x80000, {0, 2, 199999, 0}, 24, 1},
      {"no row by bits: the rows the budget's bytes hold", 0x80000, {0, 99, 7999, 0}, 24, 21},
      {"more than 1 GB counts as 1 GB", 1ull << 40, {0, 99999, 999, 0}, 24, 14893},
      {"an area of fewer rows is one band", 1ull << 30, {10, 40, 20, 30}, 8, 11},
  };
  for (const Case& c : cases) {
    const PhysicalMemory memory(c.available);
    BandCursor cursor;
    std::vector<RectL> bands;
    for (bool more = BandFirst(&cursor, &c.area, c.bits); more && bands.size() < 100000;
         more = BandNext(&cursor)) {
      bands.push_back(cursor.band);
    }
    ASSERT_FALSE(bands.empty()) << c.what;
    const int32_t height = RectHeight(c.area);
    EXPECT_EQ(bands.size(), size_t((height + c.rows - 1) / c.rows)) << c.what;
    int32_t bottom = c.area.bottom;
    for (const RectL& band : bands) {
      EXPECT_EQ(band.bottom, bottom) << c.what;
      EXPECT_EQ(band.x0, c.area.x0);
      EXPECT_EQ(band.x1, c.area.x1);
      EXPECT_LE(RectHeight(band), c.rows);
      bottom = band.top + 1;
    }
    EXPECT_EQ(RectHeight(bands.front()), std::min(c.rows, height)) << c.what;
    EXPECT_EQ(bands.back().top, c.area.top) << c.what;
  }
}

// Exchanged twice, document and image are as they were, through one edit target and through
// three, at a budget of several bands and of one: with the mask taken off, and, through a mask
// of 0 and 255, the document (the image keeps the document's pixels outside the mask).
TEST_F(ApplyMasked, ASwapTwiceIsTheIdentity) {
  for (const uint64_t budget : {uint64_t{0x80000}, uint64_t{1} << 30}) {
    for (const int targets : {1, 3}) {
      for (const int ignoreMask : {1, 0}) {
        const PhysicalMemory memory(budget);
        // 1000 wide: at 512 KB in bands of 7 rows.
        CImageDocument* doc = NewImageDocument(IMG_RGB24, 1000, 150, 3);
        DocRecord* record = doc->record;
        if (targets == 3) {
          AddRandomObject(record, {50, 120, 650, 40}, 4, true);
          AddRandomObject(record, {480, 149, 990, 20}, 6, false);
        }
        GiveMask(record, {30, 130, 960, 20}, !ignoreMask);
        const RectL area = {0, 139, 999, 5};
        ImagePtr image = RandomImage(area, 9);
        const std::vector<uint64_t> before = Bitmaps(record);
        const uint64_t imageBefore = ImageHash(image.get());
        ASSERT_EQ(DocApplyMasked(record, image.get(), &area, 1, ignoreMask), 1);
        EXPECT_NE(Bitmaps(record), before);
        EXPECT_NE(ImageHash(image.get()), imageBefore);
        ASSERT_EQ(DocApplyMasked(record, image.get(), &area, 1, ignoreMask), 1);
        const std::string what = std::to_string(targets) + " targets, budget " +
                                 std::to_string(budget) + ", ignoreMask " +
                                 std::to_string(ignoreMask);
        EXPECT_EQ(Bitmaps(record), before) << what;
        if (ignoreMask) { EXPECT_EQ(ImageHash(image.get()), imageBefore) << what; }
      }
    }
  }
}

// An area wider than the budget holds goes row by row, and ends.
TEST_F(ApplyMasked, AVeryWideAreaGoesRowByRow) {
  const PhysicalMemory memory(0x80000);
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 200000, 3, 3);
  const RectL area = {0, 2, 199999, 0};
  ImagePtr image = RandomImage(area, 9);
  const uint64_t base = ImageHash(doc->record->objects->bitmap), pixels = ImageHash(image.get());
  ASSERT_EQ(DocApplyMasked(doc->record, image.get(), &area, 1, 1), 1);
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), pixels);
  EXPECT_EQ(ImageHash(image.get()), base);
}

// Through the mask a filter's result is laid in and the image takes the document's pixels;
// the exchange of an undo (mask off) then gives the document back.
TEST_F(ApplyMasked, AMaskedSwapIsUndoneByAnExchange) {
  const PhysicalMemory memory(0x80000);
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 400, 300, 3);
  DocRecord* record = doc->record;
  AddRandomObject(record, {50, 250, 250, 40}, 4, true);
  GiveMask(record, {30, 260, 360, 20}, false);
  const RectL area = {20, 270, 379, 10};
  ImagePtr image = RandomImage(area, 9);
  const std::vector<uint64_t> before = Bitmaps(record);
  const uint64_t result = ImageHash(image.get());
  ASSERT_EQ(DocApplyMasked(record, image.get(), &area, 1, 0), 1);
  const std::vector<uint64_t> filtered = Bitmaps(record);
  ASSERT_EQ(DocApplyMasked(record, image.get(), &area, 1, 1), 1);
  EXPECT_EQ(Bitmaps(record), before);
  ASSERT_EQ(DocApplyMasked(record, image.get(), &area, 1, 1), 1);
  EXPECT_EQ(Bitmaps(record), filtered);
  EXPECT_NE(ImageHash(image.get()), result);
}

// Without swap the mask clips every target; with ignoreMask it does not.
TEST_F(ApplyMasked, TheMaskClipsEachTargetUnlessIgnored) {
  for (const bool ignore : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 200, 100, 3);
    DocRecord* record = doc->record;
    ObjectNode* object = AddRandomObject(record, {100, 99, 199, 0}, 4, false);
    const RectL masked = {40, 79, 159, 20};
    GiveMask(record, masked, true);
    const RectL area = {0, 99, 199, 0};
    ImagePtr image = RandomImage(area, 9);
    const RectL baseOut = {0, 99, 39, 0}, objectOut = {60, 99, 99, 80};  // outside the mask
    const RectL baseIn = {40, 79, 99, 20}, objectIn = {0, 59, 59, 20};
    const uint64_t baseOutBefore = AreaHash(record->objects->bitmap, baseOut);
    const uint64_t objectOutBefore = AreaHash(object->bitmap, objectOut);
    ASSERT_EQ(DocApplyMasked(record, image.get(), &area, 0, ignore), 1);
    EXPECT_EQ(AreaBytes(record->objects->bitmap, baseIn), AreaBytes(image.get(), baseIn));
    EXPECT_EQ(AreaBytes(object->bitmap, objectIn), AreaBytes(image.get(), {100, 59, 159, 20}));
    EXPECT_EQ(AreaHash(record->objects->bitmap, baseOut) != baseOutBefore, ignore);
    EXPECT_EQ(AreaHash(object->bitmap, objectOut) != objectOutBefore, ignore);
  }
}

// A floating object takes the writes alone, inside its rect; with swap the image changes there
// only.
TEST_F(ApplyMasked, AFloatingObjectAloneChanges) {
  for (const int swap : {0, 1}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 200, 100, 3);
    DocRecord* record = doc->record;
    ImageHeader* lifted = ImgCreate(IMG_RGB24, 50, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    FillRandom(lifted, 5);
    ObjectNode* floating = NodeCreate(lifted);
    floating->rect = floating->box = {60, 69, 109, 30};
    floating->nodeMask = ImgCreate(IMG_MASK8, 50, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    ImgFill(floating->nodeMask, 255);
    record->floating = floating;
    const RectL area = {0, 99, 199, 0};
    ImagePtr image = RandomImage(area, 9);
    const uint64_t base = ImageHash(record->objects->bitmap);
    const RectL outside = {0, 99, 199, 70};
    const uint64_t imageOutside = AreaHash(image.get(), outside);
    const std::vector<uint8_t> written = AreaBytes(image.get(), floating->rect);
    const std::vector<uint8_t> old = AreaBytes(lifted, {0, 39, 49, 0});
    ASSERT_EQ(DocApplyMasked(record, image.get(), &area, swap, 0), 1);
    EXPECT_EQ(ImageHash(record->objects->bitmap), base) << swap;
    EXPECT_EQ(AreaBytes(lifted, {0, 39, 49, 0}), written) << swap;
    EXPECT_EQ(AreaHash(image.get(), outside), imageOutside) << swap;
    if (swap) { EXPECT_EQ(AreaBytes(image.get(), floating->rect), old); }
  }
}

// The topmost editable object's pixels and mask exchanged twice are as they were, by
// DocPutImage in object mode with a mask in the pair.
TEST_F(ApplyMasked, TheTopObjectAndItsMaskSwapTwiceToTheIdentity) {
  const PhysicalMemory memory(0x80000);
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 200, 3);
  DocRecord* record = doc->record;
  doc->objectModeFlags = DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE;
  record->objects->editable = 0;
  ObjectNode* object = AddRandomObject(record, {0, 199, 299, 0}, 4, true);
  GiveMask(record, {10, 150, 200, 10}, false);
  const RectL area = {20, 180, 269, 30};
  ImagePtr image = RandomImage(area, 9);
  ImagePtr mask(ImgCreate(IMG_MASK8, RectWidth(area), RectHeight(area), 0, 0, IMG_STORE_TILES,
                          nullptr, nullptr));
  FillRandom(mask.get(), 10);
  const uint64_t bitmap = ImageHash(object->bitmap), shape = ImageHash(object->nodeMask);
  const uint64_t pixels = ImageHash(image.get()), levels = ImageHash(mask.get());
  const std::vector<uint8_t> given = AreaBytes(mask.get(), {0, 150, 249, 0});
  ASSERT_EQ(DocPutImage(record, {image.get(), mask.get()}, &area, 1, 0), 1);
  EXPECT_EQ(AreaBytes(object->nodeMask, area), given);
  EXPECT_NE(ImageHash(object->nodeMask), shape);
  EXPECT_EQ(ImgGetMask(object->bitmap), record->mask);
  ASSERT_EQ(DocPutImage(record, {image.get(), mask.get()}, &area, 1, 0), 1);
  EXPECT_EQ(ImageHash(object->bitmap), bitmap);
  EXPECT_EQ(ImageHash(object->nodeMask), shape);
  EXPECT_EQ(ImageHash(image.get()), pixels);
  EXPECT_EQ(ImageHash(mask.get()), levels);
}

}  // namespace
}  // namespace cmd_test
