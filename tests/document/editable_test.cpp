// Which objects edits reach: editable flags with their redraw and coverage, one editable object
// in the select-visible mode, the walk over edit targets, object mode's composite and mask, and
// the copy of an object dragged and merged back.
#include "document/editable.h"

#include <gtest/gtest.h>

#include "document/composite.h"
#include "document/display_state.h"
#include "document/doc_mask.h"
#include "document/merge.h"
#include "document/node_thumbnail.h"
#include "document/object_list.h"
#include "document/selection.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

// The tests share one 60 x 40 record, made afresh for each of them, and add their own objects
// above its base node. Rects are written as left, larger y, right, smaller y with both ends
// included, so {10, 19, 29, 10} is 20 wide and 10 high. Modes are switched through
// Log().objectModes, which the document code reads back while a test runs.
class EditableTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Record();
    record_ = NewRecord(60, 40);
    record_->document = FakeDocument();
  }
  void TearDown() override {
    // The document pointer is cleared before the reset, so the record is destroyed with no
    // document set, and both steps come before the base fixture is torn down.
    record_->document = nullptr;
    record_.reset();
    DocTest::TearDown();
  }
  DocPtr record_;
};

TEST_F(EditableTest, EditableFlagsRedrawAndCover) {
  ObjectNode* node = AddObject(record_.get(), {10, 19, 29, 10}, 0, 0, 0);
  // The composite is built before the flag changes; the dirty rect checked afterwards must be the
  // node's rect and nothing wider.
  ASSERT_EQ(DocBuildComposite(record_.get(), 1), 1);
  EXPECT_EQ(DocSetNodeEditable(record_.get(), node, 1), 0) << "already editable";
  ASSERT_EQ(DocSetNodeEditable(record_.get(), node, 0), 1);
  EXPECT_EQ(record_->displayState->currentObject, node);
  EXPECT_EQ(record_->dirty, node->rect);
  EXPECT_EQ(node->bitmap->transparency, nullptr) << "not editable: no coverage record";
  // The mask is made while the node is not editable, so only the next flag change can attach it to
  // the node's bitmap.
  DocGetMask(record_.get(), 1, 255);
  ASSERT_EQ(DocSetNodeEditable(record_.get(), node, 1), 1);
  EXPECT_EQ(node->bitmap->mask, record_->mask) << "the mask attached";
  EXPECT_NE(node->bitmap->transparency, nullptr);
}

TEST_F(EditableTest, OneEditableObjectInSelectVisibleMode) {
  ObjectNode* a = AddObject(record_.get(), {0, 9, 9, 0}, 0, 0, 0);
  ObjectNode* b = AddObject(record_.get(), {20, 29, 29, 20}, 0, 0, 0);
  RectL changed;
  EXPECT_EQ(DocMakeOnlyEditable(&changed, record_.get(), b), 0) << "the mode is off";
  Log().objectModes = DOC_OBJECTS_SELECT_VISIBLE;
  // Both the base node and a lose their flag here while b keeps its own. The rect reported is a's
  // alone, not a union, which would span the document because the base node covers it.
  EXPECT_EQ(DocMakeOnlyEditable(&changed, record_.get(), b), 1);
  EXPECT_EQ(DocCountEditable(record_.get()), 1);
  EXPECT_TRUE(b->editable);
  EXPECT_EQ(changed, a->rect) << "the last node changed";
  // With an editable node present the call changes nothing, but it still empties the rect, so a
  // caller never sees the previous one.
  EXPECT_EQ(DocEnsureEditable(&changed, record_.get()), 0) << "one is editable";
  EXPECT_TRUE(RectIsEmpty(&changed));
  DocSetNodeEditable(record_.get(), b, 0);
  // Hiding b as well shows that the call below has to restore two flags: an editable object that
  // stays hidden would not do in this mode.
  b->visible = 0;
  EXPECT_EQ(DocEnsureEditable(&changed, record_.get()), 1);
  EXPECT_TRUE(b->editable && b->visible) << "the node last made not editable comes back";
  EXPECT_EQ(changed, b->rect);
}

TEST_F(EditableTest, EditTargetsMoveTheContextOrigin) {
  ObjectNode* a = AddObject(record_.get(), {10, 19, 19, 10}, 0, 0, 0);
  AddObject(record_.get(), {40, 39, 59, 30}, 0, 0, 0);  // outside the area
  ObjectNode* c = AddObject(record_.get(), {15, 29, 34, 15}, 0, 0, 0);
  // The base node overlaps the area too; without this the walk would return it in addition to a
  // and c.
  record_->objects->editable = 0;
  DrawContext* ctx = CtxCreate();
  const POINT origin = {100, 200};
  CtxSetImageOrigin(nullptr, ctx, &origin);
  const RectL area = {12, 25, 30, 12};
  ImageHeader* bitmap = nullptr;
  RectL clip;
  ASSERT_EQ(DocFirstEditTarget(&bitmap, &clip, record_->displayState, ctx, &area), 1);
  EXPECT_EQ(bitmap, a->bitmap);
  // The clip is the overlap in the bitmap's own coordinates: x 12..30 and y 12..25 meet a at
  // 12..19 both ways, and taking off a's corner (10, 10) leaves 2..9.
  const RectL inA = {2, 9, 9, 2};
  EXPECT_EQ(clip, inA);
  POINT at;
  CtxGetImageOrigin(&at, ctx);
  // The context origin moves by the object's corner, 100 - 10 and 200 - 10, so drawing in document
  // positions lands on the right pixels of the smaller bitmap.
  EXPECT_EQ(at.x, 90);
  EXPECT_EQ(at.y, 190);
  ASSERT_EQ(DocNextEditTarget(&bitmap, &clip, record_->displayState, ctx), 1);
  EXPECT_EQ(bitmap, c->bitmap);
  // For c the overlap is x 15..30 and y 15..25; less its corner (15, 15) that gives 0..15 and
  // 0..10.
  const RectL inC = {0, 10, 15, 0};
  EXPECT_EQ(clip, inC);
  EXPECT_EQ(DocNextEditTarget(&bitmap, &clip, record_->displayState, ctx), 0);
  // The end call puts back the origin that was set before the walk; a context used again without
  // it could keep an object's offset.
  DocEndEditTargets(record_->displayState, ctx);
  CtxGetImageOrigin(&at, ctx);
  EXPECT_EQ(at.x, 100);
  CtxFree(ctx);
}

TEST_F(EditableTest, ObjectModeCompositeAndMask) {
  Log().objectModes = DOC_OBJECTS_WHOLE;
  // Nodes made above another cover the whole document in object mode.
  const RectL small = {5, 9, 9, 5};
  // The small rect does not size the node in this mode: the bitmap comes out 60 wide, not 5.
  ObjectNode* whole = NodeCreateLike(record_.get(), record_->objects, &small, 0);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->bitmap->width, 60);
  EXPECT_EQ(record_->objects->next, whole);
  EXPECT_NE(whole->name[0], 0) << "named";
  whole->nodeMask = ImgCreate(IMG_MASK8, 60, 40, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ImgFill(whole->nodeMask, 0);
  SetLevels(whole->nodeMask, small, 255);
  EXPECT_EQ(DocActiveObjectNode(record_.get()), whole);
  ASSERT_EQ(DocBuildComposite(record_.get(), 1), 1);
  ASSERT_NE(record_->compositeMask, nullptr) << "the topmost editable object's mask";
  EXPECT_EQ(LevelAt(record_->compositeMask, 6, 6), 255);
  EXPECT_EQ(LevelAt(record_->compositeMask, 20, 20), 0);
  // Writing levels straight into the node's mask tells the composite nothing, so the same rect has
  // to be added as dirty before the rebuild can pick up the 77.
  SetLevels(whole->nodeMask, {30, 31, 31, 30}, 77);
  const RectL edit = {30, 31, 31, 30};
  DocAddDirtyRect(record_.get(), &edit);
  ASSERT_EQ(DocBuildComposite(record_.get(), 1), 1);
  EXPECT_EQ(LevelAt(record_->compositeMask, 31, 31), 77) << "mirrored over the dirty rect";
  Log().objectModes = 0;
  // Leaving object mode takes effect at the next build, which drops the composite mask instead of
  // keeping an old one.
  ASSERT_EQ(DocBuildComposite(record_.get(), 1), 1);
  EXPECT_EQ(record_->compositeMask, nullptr);
}

TEST_F(EditableTest, DraggedCopyMergesBack) {
  Log().objectModes = DOC_OBJECTS_WHOLE;
  // The last argument fills the object's mask with 0, so the object spans the document but only
  // the square set next is shown.
  ObjectNode* node = AddObject(record_.get(), {0, 39, 59, 0}, 0, 0, 0, 0);
  SetLevels(node->nodeMask, {10, 19, 19, 10}, 255);
  // The box is kept by hand to match the shown square, since the duplicate is cut to it: x 10..19
  // gives a width of 10.
  node->box = {10, 19, 19, 10};
  node->selected = 1;
  ASSERT_EQ(DocDuplicateSelectedNodes(record_.get()), 1);
  ObjectNode* copy = NodeTop(record_->objects);
  ASSERT_NE(copy, node);
  EXPECT_EQ(copy->bitmap->width, 10) << "cut to the box";
  EXPECT_TRUE(node->isOriginal && !node->selected);
  // Dragged by (20, 5), then merged back into the original.
  RectOffset(&copy->rect, 20, 5);
  // The box is in document coordinates, so it has to move along with the rect.
  copy->box = copy->rect;
  copy->selected = 1;
  ASSERT_EQ(DocMergeDuplicateBack(record_.get()), 1);
  // The base node and the original remain; the copy is gone from the list.
  EXPECT_EQ(DocCountObjects(record_.get()), 2);
  EXPECT_TRUE(node->selected && !node->isOriginal);
  // The square now covers x 30..39 and y 15..24, so (35, 20) is inside it, while (12, 12) belongs
  // to the place it left.
  EXPECT_EQ(LevelAt(node->nodeMask, 35, 20), 255);
  EXPECT_EQ(LevelAt(node->nodeMask, 12, 12), 0) << "the old place cleared";
  const RectL moved = {30, 24, 39, 15};
  EXPECT_EQ(node->box, moved);
  // With the copy merged and the original mark removed there is nothing left to merge.
  EXPECT_EQ(DocMergeDuplicateBack(record_.get()), 0);
}

TEST_F(EditableTest, ListPreviewOverThePaper) {
  ObjectNode* a = AddObject(record_.get(), {0, 9, 39, 0}, 255, 0, 0);
  AddObject(record_.get(), {40, 19, 79, 10}, 0, 0, 255, 255);
  // The preview starts at the node given and leaves out the base below it: the two objects span 80
  // x 20, whereas the 40 high base would have made the bounds 80 x 40.
  ImageHeader* preview = NodeListPreview(a);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->width, 160);
  EXPECT_EQ(preview->height, 40) << "the bounds 80 x 20 in proportion";
  // The scale is 160 / 80 = 2, so (10, 10) shows document point (5, 5) in the red object, (120,
  // 30) shows (60, 15) in the blue one, and (120, 10) shows (60, 5), which neither covers.
  EXPECT_EQ(PixelAt(preview, 10, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(preview, 120, 30), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(preview, 120, 10), (Rgb{255, 255, 255}));
  ImgFree(preview);
}

TEST_F(EditableTest, ReplaceAndSwapNodes) {
  ObjectNode* a = AddObject(record_.get(), {0, 9, 9, 0}, 1, 1, 1);
  ObjectNode* b = AddObject(record_.get(), {0, 9, 9, 0}, 2, 2, 2);
  NodeSetName(b, "B");
  // A copy of b takes a's place in the list and b itself stays where it was, so two nodes now
  // share an id. The pointer a is not used after this.
  ASSERT_EQ(DocReplaceNode(record_.get(), a, b), 1);
  ObjectNode* twin = record_->objects->next;
  EXPECT_EQ(twin->id, b->id);
  EXPECT_STREQ(twin->name, "B");
  EXPECT_EQ(twin->next, b);
  DocPtr other = NewRecord(10, 10);
  ObjectNode* base = record_->objects;
  ASSERT_EQ(DocSwapNodes(record_.get(), base, other.get(), other->objects), 1);
  EXPECT_EQ(record_->objects->bitmap->width, 10);
  EXPECT_EQ(other->objects, base);
  // The swap exchanges the nodes but leaves the rest of each list in place: the incoming base node
  // is linked to twin.
  EXPECT_EQ(record_->objects->next, twin);
  // Swapping back returns each base node to its own record before other is destroyed at the end of
  // the test.
  ASSERT_EQ(DocSwapNodes(record_.get(), record_->objects, other.get(), base), 1);
}

}  // namespace
