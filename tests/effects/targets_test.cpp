// Where an effect works: the floating object alone, each editable object over its part of the
// work rect with the progress shared among them, only the masked pixels of a document mask in
// blocks of at most one tile, a palette image's entries with undo, and an effect on several
// objects in each of them, their shapes kept.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "document/coverage.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

class Targets : public EffectTest {};

// Every byte of the image inverted against the copy.
bool Inverted(ImageHeader* now, ImageHeader* before) {
  RectL all;
  RectOfImage(&all, now);
  // The loop runs to the length of a and reads b at the same index, so both images must have the
  // same size and type. A byte of 200 has to have become 55.
  const std::vector<uint8_t> a = cmd_test::AreaBytes(now, all), b = cmd_test::AreaBytes(before, all);
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != 255 - b[i]) return false;
  // An image without bytes skips the loop, and it must not count as inverted, hence false for an
  // empty array.
  return !a.empty();
}

TEST_F(Targets, AFloatingObjectIsTheOnlyTarget) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 100);
  DocRecord* record = doc->record;
  // This object is an ordinary one that the effect could also reach. It is here to show that it
  // stays untouched while something floats.
  AddRandomObject(record, {10, 60, 50, 20}, 2, false);
  ImageHeader* floatingImage = ImgCreate(IMG_RGB24, 30, 20, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  cmd_test::FillRandom(floatingImage, 7);
  ObjectNode* floating = NodeCreate(floatingImage);
  // Rects are given as x0, top, x1, bottom, with y growing upwards and the edges included. This
  // one is 99 - 70 + 1 = 30 wide and 89 - 70 + 1 = 20 high, which matches the image made above.
  floating->rect = floating->box = {70, 89, 99, 70};
  record->floating = floating;
  const uint64_t base = cmd_test::ImageHash(record->objects->bitmap);
  const uint64_t object = cmd_test::ImageHash(record->objects->next->bitmap);
  // The copy has to be taken before the run, because the probe writes into the floating image's
  // own pixels.
  ImagePtr was = CopyOfImage(floatingImage);

  auto* command = new CProbeInPlace(doc);
  // Prepare is called by itself so that the edit bounds can be read before any pixel changes. They
  // must equal the floating rect, not the document or the object below it.
  ASSERT_TRUE(command->Prepare());
  EXPECT_EQ(command->editBounds.x0, 70);
  EXPECT_EQ(command->editBounds.top, 89);
  EXPECT_EQ(command->editBounds.x1, 99);
  EXPECT_EQ(command->editBounds.bottom, 70);
  EXPECT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(record->floating, floating);  // not merged
  EXPECT_TRUE(Inverted(floating->bitmap, was.get()));
  EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), base);
  EXPECT_EQ(cmd_test::ImageHash(record->objects->next->bitmap), object);
}

TEST_F(Targets, EachEditableObjectOverItsPartWithAThirdOfTheProgress) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 100, 1);
  DocRecord* record = doc->record;
  AddRandomObject(record, {10, 60, 50, 20}, 2, false);
  AddRandomObject(record, {40, 90, 110, 30}, 3, false);
  std::vector<ImagePtr> before;
  // The copies follow the list order, the base first and then the two objects, so the index
  // counted along the list below finds the right one.
  for (ObjectNode* n = record->objects; n; n = n->next) before.push_back(CopyOfImage(n->bitmap));

  auto* command = new CProbeInPlace(doc);
  EXPECT_EQ(command->Run(RUN_COMMIT), 1);
  int i = 0;
  for (ObjectNode* n = record->objects; n; n = n->next, ++i) {
    EXPECT_TRUE(Inverted(n->bitmap, before[size_t(i)].get())) << i;
  }
  // The phases end at a third, two thirds and the whole (less the integer rest).
  const std::vector<int>& log = Progress();
  // If the progress began again at zero for each object, the log would fall back and this would
  // fail.
  EXPECT_TRUE(std::is_sorted(log.begin(), log.end()));
  // There are three nodes, so with integer division each gets 100 / 3 = 33 points. The phases end
  // at 33, 66 and 99, and 100 is not reached.
  for (int end : {33, 66, 99}) EXPECT_NE(std::find(log.begin(), log.end(), end), log.end()) << end;
  EXPECT_LE(*std::max_element(log.begin(), log.end()), 99);
}

TEST_F(Targets, ADocumentMaskLetsOnlyItsPixelsChangeTileByTile) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 400, 350, 1);
  DocRecord* record = doc->record;
  ObjectNode* object = AddRandomObject(record, {150, 300, 349, 120}, 2, false);
  // The mask crosses the object's edge: the object covers columns 150 to 349 and rows 120 to 300,
  // the mask columns 30 to 300 and rows 40 to 320. Columns 150 to 300 of the object must therefore
  // change and 301 to 349 must not, so both cases occur in one node.
  const RectL masked = {30, 320, 300, 40};
  SetDocumentMask(doc, masked);
  ImagePtr base = CopyOfBase(doc);
  ImagePtr objectBefore = CopyOfImage(object->bitmap);

  auto* command = new CProbeInPlace(doc);
  EXPECT_EQ(command->Run(RUN_COMMIT), 1);
  const ImageHeader* bitmap = record->objects->bitmap;
  EXPECT_LE(Probe().widest, bitmap->tileWidth);
  EXPECT_LE(Probe().tallest, bitmap->tileHeight);
  // One block for each of the two nodes would already fail this, so the work really has been
  // split.
  EXPECT_GT(Probe().blocks, 4);
  // Each node, in document coordinates: inverted inside the mask, as it was outside.
  const auto check = [&](ImageHeader* now, ImageHeader* was, const RectL& at) {
    RectL all;
    RectOfImage(&all, now);
    const std::vector<uint8_t> a = cmd_test::AreaBytes(now, all);
    const std::vector<uint8_t> b = cmd_test::AreaBytes(was, all);
    int wrong = 0;
    for (int32_t y = 0; y < now->height; ++y) {
      for (int32_t x = 0; x < now->width; ++x) {
        // Row 0 of a bitmap lies at the bottom of its rect. For the object at x0 150 and bottom
        // 120, pixel (0, 0) is the document point (150, 120).
        const POINT p = {x + at.x0, y + at.bottom};
        const bool inside = RectContainsPoint(&masked, &p);
        for (int c = 0; c < 3; ++c) {
          const size_t k = (size_t(y) * now->width + x) * 3 + c;
          // Either branch adds one for each byte that differs from what is expected, so the result
          // is a count of wrong bytes and zero means a match.
          wrong += inside ? a[k] != 255 - b[k] : a[k] != b[k];
        }
      }
    }
    return wrong;
  };
  EXPECT_EQ(check(record->objects->bitmap, base.get(), record->objects->rect), 0);
  EXPECT_EQ(check(object->bitmap, objectBefore.get(), object->rect), 0);
}

TEST_F(Targets, APaletteImageChangesItsEntriesAndUndoGivesThemBack) {
  CImageDocument* doc = NewImageDocument(IMG_PAL8_STD, 60, 50);
  DocRecord* record = doc->record;
  const int count = record->palette->count;
  // The entries are copied by value, three bytes each, since the run changes what the palette
  // holds.
  const std::vector<uint8_t> entries(PalEntries(record->palette),
                                     PalEntries(record->palette) + 3 * count);
  const uint64_t indices = cmd_test::ImageHash(record->objects->bitmap);

  auto* command = new CProbeInPlace(doc);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  // The pointer is fetched again after the run, so the check also holds if the record has a
  // different palette object by then.
  const uint8_t* now = PalEntries(record->palette);
  // The count is asserted first because the loop reads that many entries from the new palette.
  ASSERT_EQ(record->palette->count, count);
  for (int i = 0; i < 3 * count; ++i) ASSERT_EQ(now[i], 255 - entries[size_t(i)]) << i;
  EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), indices);
  // The bitmap and the record must go on sharing one palette. If only one of them got the new
  // entries, the two would disagree about the colours.
  EXPECT_EQ(record->objects->bitmap->palette, record->palette);

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(std::vector<uint8_t>(PalEntries(record->palette),
                                 PalEntries(record->palette) + 3 * count),
            entries);
  EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), indices);
}

// Two objects edited in object mode over a locked background, by each base: each object takes
// the effect over its own part and keeps its mask, and undo and redo give back both byte for
// byte.
TEST_F(Targets, AnEffectOnSeveralObjectsChangesEachAndKeepsTheirShapes) {
  const std::pair<const char*, std::function<CEffectCommand*(CImageDocument*)>> bases[] = {
      {"in place", [](CImageDocument* d) { return new CProbeInPlace(d); }},
      {"source", [](CImageDocument* d) { return new CProbeSource(d); }},
      {"masked", [](CImageDocument* d) { return new CProbeMasked(d); }},
      {"filter", [](CImageDocument* d) { return new CProbeFilter(d); }},
  };
  // Each kind of command gets a document of its own, so no run sees pixels or history left by
  // another.
  for (const auto& [what, make] : bases) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 5);
    DocRecord* record = doc->record;
    doc->objectModeFlags = DOC_OBJECTS_WHOLE;
    // The background is locked, so its hash must be the same after the run.
    record->objects->editable = 0;
    ObjectNode* objects[] = {AddRandomObject(record, {10, 60, 70, 10}, 6, true),
                             AddRandomObject(record, {90, 110, 150, 50}, 8, true)};
    std::vector<ImagePtr> before;
    std::vector<uint64_t> masks, after;
    for (ObjectNode* n : objects) {
      // The masks are made full before their hashes are taken, because the later check demands
      // that every byte of both bitmaps is inverted.
      ImgFillLevel(n->nodeMask, 255);
      masks.push_back(cmd_test::ImageHash(n->nodeMask));
      before.push_back(CopyOfImage(n->bitmap));
    }
    // The masks were written directly, so the coverage is brought up to date before the command
    // runs.
    DocUpdateCoverage(record, nullptr);
    const uint64_t base = cmd_test::ImageHash(record->objects->bitmap);

    ASSERT_EQ(make(doc)->Run(RUN_COMMIT), 1) << what;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_TRUE(Inverted(objects[i]->bitmap, before[i].get())) << what << i;
      EXPECT_EQ(cmd_test::ImageHash(objects[i]->nodeMask), masks[i]) << what << i;
      // The hashes after the first run are kept for the redo, which has to reach exactly these
      // pixels again.
      after.push_back(cmd_test::ImageHash(objects[i]->bitmap));
    }
    EXPECT_EQ(cmd_test::ImageHash(record->objects->bitmap), base) << what;

    ASSERT_EQ(doc->Undo(), 1) << what;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(cmd_test::ImageHash(objects[i]->bitmap), cmd_test::ImageHash(before[i].get()))
          << what << i;
      EXPECT_EQ(cmd_test::ImageHash(objects[i]->nodeMask), masks[i]) << what << i;
    }
    ASSERT_EQ(doc->Redo(), 1) << what;
    for (size_t i = 0; i < 2; ++i)
      EXPECT_EQ(cmd_test::ImageHash(objects[i]->bitmap), after[i]) << what << i;
  }
}

}  // namespace
}  // namespace fx_test
