// The composite over its dirty rect, scopes, the output image, coverage records, edit and
// display modes, one channel shown alone, and the preview.
#include "document/composite.h"

#include <gtest/gtest.h>

#include "document/coverage.h"
#include "document/display_state.h"
#include "document/doc_mask.h"
#include "document/edit_modes.h"
#include "document/floating.h"
#include "document/mask_channel_list.h"
#include "document/mask_channels.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/preview.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/transfer.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class CompositeTest : public DocTest {};

bool Covered(const ObjectNode* node, int32_t x, int32_t y) {
  const MaskRec* record = node->bitmap->transparency;
  return record && CovIsSet(record->runs, x - node->rect.x0, y - node->rect.bottom);
}

void Poke(ImageHeader* image, int32_t x, int32_t y) {
  const uint8_t marker[3] = {1, 2, 3};
  ASSERT_EQ(ImgWriteRect(image, x, y, 1, 1, 4, marker, COMP_PLAIN), 1);
}

TEST_F(CompositeTest, OneNodeIsItsOwnOutput) {
  DocPtr record = NewRecord(30, 20);
  int used = 7, frees = 7;
  EXPECT_EQ(DocGetOutputImage(record.get(), &used, &frees), record->objects->bitmap);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(frees, 0);

  AddObject(record.get(), {5, 9, 9, 5}, 200, 0, 0);
  ImageHeader* out = DocGetOutputImage(record.get(), &used, &frees);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out, record->composite);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(frees, 0);
  EXPECT_EQ(record->compositeScope, 0);
  EXPECT_EQ(PixelAt(out, 7, 7), (Rgb{200, 0, 0}));
  EXPECT_EQ(PixelAt(out, 0, 0), (Rgb{255, 255, 255}));
}

TEST_F(CompositeTest, OnlyTheDirtyRectIsDrawn) {
  Record();
  DocPtr record = NewRecord(400, 300);
  AddObject(record.get(), {300, 299, 399, 200}, 0, 0, 255, 255);
  ASSERT_EQ(DocBuildComposite(record.get(), 1), 1);
  ImageHeader* composite = record->composite;
  ASSERT_TRUE(ImgIsTiled(composite));
  EXPECT_TRUE(RectIsEmpty(&record->dirty));
  EXPECT_EQ(PixelAt(composite, 350, 250), (Rgb{0, 0, 255}));
  EXPECT_EQ(Log().statusTexts, (std::vector<UINT>{438, 0}));

  // The copy of the base keeps the base's one-colour tiles where the object left them alone:
  // only written tiles hold memory. A build without edits writes none, keeping a poked pixel.
  EXPECT_EQ(TileStorageBytes(composite, 1), 65536) << "the one tile under the object";
  Poke(composite, 320, 210);
  const int64_t poked = TileStorageBytes(composite, 0);
  ASSERT_EQ(DocBuildComposite(record.get(), 1), 1);
  EXPECT_EQ(record->composite, composite);
  EXPECT_EQ(TileStorageBytes(composite, 0), poked);
  EXPECT_EQ(PixelAt(composite, 320, 210), (Rgb{3, 2, 1}));

  // A dirty rect is drawn again, the rest is left.
  Poke(composite, 10, 10);
  const RectL part = {300, 215, 330, 205};
  DocAddDirtyRect(record.get(), &part);
  ASSERT_EQ(DocBuildComposite(record.get(), 1), 1);
  EXPECT_EQ(PixelAt(composite, 320, 210), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(composite, 10, 10), (Rgb{3, 2, 1}));

  // Another scope draws it all.
  ASSERT_EQ(DocBuildComposite(record.get(), 0), 1);
  EXPECT_EQ(PixelAt(record->composite, 10, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(record->compositeScope, 0);
}

TEST_F(CompositeTest, HiddenBaseShowsPaperOrChecker) {
  DocPtr record = NewRecord(40, 40);
  ImgFill(record->objects->bitmap, 50);
  record->objects->editable = 0;
  AddObject(record.get(), {0, 39, 19, 0}, 0, 255, 0);
  // Scope 1 without an editable base: a new image, the checker behind the objects.
  ASSERT_EQ(DocBuildComposite(record.get(), 1), 1);
  EXPECT_EQ(PixelAt(record->composite, 10, 10), (Rgb{0, 255, 0}));
  const Rgb a = PixelAt(record->composite, 24, 0), b = PixelAt(record->composite, 32, 0);
  EXPECT_NE(a, b) << "squares of 8 pixels";
  EXPECT_EQ(PixelAt(record->composite, 24, 8), b);
  // Redrawn in place, the left-out base shows the paper colour.
  const RectL right = {20, 39, 39, 0};
  DocAddDirtyRect(record.get(), &right);
  ASSERT_EQ(DocBuildComposite(record.get(), 1), 1);
  EXPECT_EQ(PixelAt(record->composite, 24, 0), (Rgb{255, 255, 255}));
}

TEST_F(CompositeTest, CoverageOfOverlappingEditableObjects) {
  DocPtr record = NewRecord(40, 40);
  ObjectNode* lower = AddObject(record.get(), {0, 19, 19, 0}, 0, 0, 0);
  ObjectNode* upper = AddObject(record.get(), {10, 29, 29, 10}, 0, 0, 0, 255);
  SetLevels(upper->nodeMask, {5, 5, 5, 5}, 0);  // a hole at (15, 15)
  ASSERT_EQ(DocUpdateCoverage(record.get(), nullptr), 1);
  EXPECT_TRUE(Covered(lower, 5, 5));
  EXPECT_FALSE(Covered(lower, 12, 12)) << "under the upper object's shape";
  EXPECT_TRUE(Covered(lower, 15, 15)) << "through the hole";
  EXPECT_TRUE(Covered(upper, 12, 12));
  EXPECT_FALSE(Covered(upper, 15, 15)) << "outside its own shape";
  ObjectNode* base = record->objects;
  EXPECT_TRUE(Covered(base, 35, 5));
  EXPECT_FALSE(Covered(base, 5, 5));
  EXPECT_FALSE(Covered(base, 25, 25));

  // Off: no editable bitmap keeps a record; on again: computed again.
  EXPECT_EQ(DocSetDisplayFlag(record.get(), 1), 0);
  for (ObjectNode* n = record->objects; n; n = n->next) EXPECT_EQ(n->bitmap->transparency, nullptr);
  EXPECT_EQ(DocSetDisplayFlag(record.get(), 0), 1);
  EXPECT_FALSE(Covered(lower, 12, 12));
  EXPECT_TRUE(Covered(lower, 15, 15));

  // An object without mask covers only its rect, not the whole area of the update.
  upper->editable = 0;
  ObjectNode* square = AddObject(record.get(), {30, 39, 39, 30}, 0, 0, 0);
  ASSERT_EQ(DocUpdateCoverage(record.get(), nullptr), 1);
  EXPECT_TRUE(Covered(square, 35, 35));
  EXPECT_TRUE(Covered(lower, 12, 12));
  EXPECT_TRUE(Covered(base, 25, 25)) << "outside the square the base stays open";
  EXPECT_FALSE(Covered(base, 35, 35));
}

TEST_F(CompositeTest, EditModesAndDisplayBits) {
  DocPtr record = NewRecord(30, 30);
  EXPECT_EQ(DocSetDisplayMode(record.get(), DOC_SHOW_MASK), 0);
  EXPECT_EQ(record->displayMode, DOC_SHOW_IMAGE);
  EXPECT_EQ(DocSetDisplayMode(record.get(), DOC_SHOW_MASK_OVER_IMAGE), 1);
  EXPECT_EQ(DocShowsMaskOverImage(record.get()), 1);
  EXPECT_EQ(DocSetEditMode(record.get(), DOC_EDIT_CHANNEL), 0) << "no saved channels yet";

  // Editing the mask without one makes one of 255 first, held by a temporary list.
  ObjectNode* own = record->objects;
  ASSERT_EQ(DocSetEditMode(record.get(), DOC_EDIT_MASK), 1);
  EXPECT_EQ(record->mask, nullptr);
  ASSERT_NE(record->objects, own);
  EXPECT_EQ(record->ownList, own);
  ImageHeader* mask = record->objects->bitmap;
  EXPECT_EQ(mask->type, IMG_MASK8);
  EXPECT_EQ(LevelAt(mask, 20, 20), 255);
  EXPECT_TRUE(record->displayMode & DOC_SHOW_MASK);
  EXPECT_EQ(DocSetDisplayMode(record.get(), DOC_SHOW_MASK), 1);

  // What the temporary list gets goes into the mask when editing ends.
  ObjectNode* pasted =
      NodeCreate(ImgCreate(IMG_MASK8, 10, 10, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ImgFill(pasted->bitmap, 0);
  pasted->rect = pasted->box = {5, 14, 14, 5};
  DocAppendObject(record.get(), pasted);
  ASSERT_EQ(DocSetEditMode(record.get(), DOC_EDIT_IMAGE), 1);
  EXPECT_EQ(record->objects, own);
  EXPECT_EQ(record->mask, mask);
  EXPECT_EQ(LevelAt(mask, 10, 10), 0);
  EXPECT_EQ(LevelAt(mask, 20, 20), 255);
  EXPECT_EQ(own->bitmap->mask, mask) << "attached again";
  EXPECT_TRUE(record->displayMode & DOC_SHOW_IMAGE);
}

// Entering a mode shows what it edits, keeping what else is shown: the mask, the image, the
// shown saved channel each get their display bit when it is missing.
TEST_F(CompositeTest, EnteringAModeAddsItsDisplayBit) {
  DocPtr record = NewRecord(30, 30);
  ASSERT_NE(DocGetMask(record.get(), 1, 255), nullptr);
  ASSERT_NE(MaskChannelSaveMask(record.get()), nullptr);
  ASSERT_EQ(MaskChannelShow(record.get(), 0), 1);
  // Each step: what the current mode shows alone, the mode entered and the display after it.
  const struct {
    int shownBefore, mode, shownAfter;
  } steps[] = {
      {DOC_SHOW_IMAGE, DOC_EDIT_CHANNEL, DOC_SHOW_IMAGE | DOC_SHOW_CHANNEL},
      {DOC_SHOW_CHANNEL, DOC_EDIT_MASK, DOC_SHOW_MASK | DOC_SHOW_CHANNEL},
      {DOC_SHOW_MASK, DOC_EDIT_IMAGE, DOC_SHOW_MASK_OVER_IMAGE},
      {DOC_SHOW_IMAGE, DOC_EDIT_MASK, DOC_SHOW_MASK_OVER_IMAGE},
      {DOC_SHOW_MASK, DOC_EDIT_CHANNEL, DOC_SHOW_MASK | DOC_SHOW_CHANNEL},
      {DOC_SHOW_CHANNEL, DOC_EDIT_IMAGE, DOC_SHOW_IMAGE | DOC_SHOW_CHANNEL},
  };
  for (const auto& step : steps) {
    ASSERT_EQ(DocSetDisplayMode(record.get(), step.shownBefore), 1);
    ASSERT_EQ(DocSetEditMode(record.get(), step.mode), 1);
    EXPECT_EQ(record->editMode, step.mode);
    EXPECT_EQ(record->displayMode, step.shownAfter) << "entering " << step.mode;
  }
}

// Records freed in the middle of mask editing or with one channel shown leave nothing behind
// (the sanitizer build tells).
TEST_F(CompositeTest, FreedWhileTheMaskOrAChannelIsShown) {
  DocPtr masked = NewRecord(30, 30);
  AddObject(masked.get(), {0, 9, 9, 0}, 0, 0, 0, 200);
  ASSERT_EQ(DocSetEditMode(masked.get(), DOC_EDIT_MASK), 1);
  ASSERT_EQ(DocBuildComposite(masked.get(), 1), 1);
  masked.reset();
  DocPtr channel = NewRecord(30, 30);
  AddObject(channel.get(), {0, 9, 9, 0}, 0, 0, 0, 200);
  ASSERT_EQ(DocShowChannel(channel.get(), 2), 1);
  EXPECT_NE(channel->objects->next->fullColor, nullptr);
  channel.reset();
}

TEST_F(CompositeTest, OneChannelShownAlone) {
  DocPtr record = NewRecord(12, 12);
  ImageHeader* color = record->objects->bitmap;
  const ColorRec teal = ClrPlain(CLR_RGB, 30, 20, 10, 0);
  ImgFillColor(color, &teal);
  ASSERT_EQ(DocShowChannel(record.get(), 1), 1);
  ObjectNode* base = record->objects;
  EXPECT_EQ(base->fullColor, color);
  ASSERT_EQ(base->bitmap->type, IMG_GRAY8);
  EXPECT_EQ(LevelAt(base->bitmap, 3, 3), 20);
  EXPECT_EQ(DocShowChannel(record.get(), 1), 1) << "already shown";
  EXPECT_EQ(base->fullColor, color);
  SetLevels(base->bitmap, {3, 3, 3, 3}, 99);
  ASSERT_EQ(DocShowChannel(record.get(), -1), 1);
  EXPECT_EQ(base->bitmap, color);
  EXPECT_EQ(base->fullColor, nullptr);
  EXPECT_EQ(PixelAt(color, 3, 3), (Rgb{10, 99, 30}));
  EXPECT_EQ(PixelAt(color, 4, 3), (Rgb{10, 20, 30}));
}

TEST_F(CompositeTest, PreviewFitsIn160) {
  struct Case {
    int32_t w, h, pw, ph;
  };
  const Case cases[] = {
      {400, 100, 160, 40}, {100, 400, 40, 160}, {50, 50, 160, 160}, {1000, 3, 160, 1}};
  for (const Case& c : cases) {
    DocPtr record = NewRecord(c.w, c.h);
    ImageHeader* flat = DocGetFlatImage(record.get());
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->width, c.pw);
    EXPECT_EQ(flat->height, c.ph);
    ImgFree(flat);
  }
  // Objects show in the preview; a change is drawn once the record is modified.
  DocPtr record = NewRecord(320, 80);
  AddObject(record.get(), {0, 79, 159, 0}, 255, 0, 0);
  ImageHeader* flat = DocGetFlatImage(record.get());
  EXPECT_EQ(PixelAt(flat, 20, 20), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(flat, 120, 20), (Rgb{255, 255, 255}));
  ImgFree(flat);
  ObjectNode* blue = AddObject(record.get(), {160, 79, 319, 0}, 0, 0, 255);
  DocAddDirtyRect(record.get(), &blue->rect);
  flat = DocGetFlatImage(record.get());
  EXPECT_EQ(PixelAt(flat, 120, 20), (Rgb{255, 255, 255})) << "not modified: kept";
  ImgFree(flat);
  record->modified = 1;
  DocAddDirtyRect(record.get(), &blue->rect);
  flat = DocGetFlatImage(record.get());
  EXPECT_EQ(PixelAt(flat, 120, 20), (Rgb{0, 0, 255}));
  ImgFree(flat);
}

// The floating object shows over the objects in the preview, through its mask and with its
// opacity; moved, it shows at its new place and the place it left is redrawn.
TEST_F(CompositeTest, PreviewShowsTheFloatingObjectWhereverItMoves) {
  DocPtr record = NewRecord(320, 80);  // two document pixels a preview pixel
  AddObject(record.get(), {0, 79, 99, 0}, 0, 200, 0);
  ObjectNode* floating = NodeCreate(SolidImage(40, 40, 0, 0, 250));
  floating->rect = {40, 59, 79, 20};
  ASSERT_EQ(DocSetFloating(record.get(), floating), 1);
  SetLevels(floating->nodeMask, {0, 39, 19, 0}, 0);  // its left half masked out
  ImageHeader* flat = DocGetFlatImage(record.get());
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(PixelAt(flat, 35, 20), (Rgb{0, 0, 250}));
  EXPECT_EQ(PixelAt(flat, 25, 20), (Rgb{0, 200, 0})) << "masked out: the object below";
  ImgFree(flat);
  floating->opacity = 50;
  ASSERT_EQ(DocMoveFloating(record.get(), 200, 20), 1);
  flat = DocGetFlatImage(record.get());
  ASSERT_NE(flat, nullptr);
  const Rgb moved = PixelAt(flat, 115, 20);
  EXPECT_NEAR(moved.r, 128, 2) << "half over the paper";
  EXPECT_EQ(moved.b, 252) << "half over the paper";
  EXPECT_EQ(PixelAt(flat, 105, 20), (Rgb{255, 255, 255})) << "masked out: the paper";
  EXPECT_EQ(PixelAt(flat, 35, 20), (Rgb{0, 200, 0})) << "the place it left";
  ImgFree(flat);
}

}  // namespace
