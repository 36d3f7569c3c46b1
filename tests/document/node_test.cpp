// Object nodes: ids, copies, groups, crops, default names, thumbnails and the node lifted from
// the masked area.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "document/doc_mask.h"
#include "document/doc_strings.h"
#include "document/mask_area.h"
#include "document/node_groups.h"
#include "document/node_thumbnail.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/masks/mask_utils.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

// Exercises object nodes from creation to release: copies, group walks over the record's node
// list, crops, default names, thumbnails, and lifting the masked area into a new node. Nodes made
// with NodeCreate belong to the test, which frees them, while those made by AddObject sit in a
// record's list and are reached through it. MaskAreaTest builds on this fixture with a record
// whose mask and bounds agree. Rects are given as x0, top, x1, bottom with both ends included, and
// most expected sizes follow from that.
class NodeTest : public DocTest {};

TEST_F(NodeTest, IdsAndCopies) {
  ObjectNode* a = NodeCreate(SolidImage(4, 4, 10, 20, 30));
  ObjectNode* b = NodeCreate(SolidImage(4, 4, 10, 20, 30));
  // Ids are handed out in sequence, and a new node starts as a group of its own, with groupId
  // equal to id.
  EXPECT_EQ(b->id, a->id + 1);
  EXPECT_EQ(a->groupId, a->id);
  EXPECT_EQ(a->opacity, 100);
  EXPECT_TRUE(a->editable && a->visible && !a->selected);
  NodeSetName(a, "Sky");
  // Both ends count, so 5..8 gives four pixels each way, matching the 4 x 4 bitmap.
  a->rect = a->box = {5, 8, 8, 5};
  a->opacity = 40;
  a->mergeMode = 9;
  a->selected = 1;
  a->nodeMask = ImgCreate(IMG_MASK8, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImgFill(a->nodeMask, 128);
  // The codes end with a 0, while the style block below has its length in textStyleBytes.
  const uint16_t text[] = {'h', 'i', 0};
  a->textStyle = MemAlloc(8);
  memset(a->textStyle, 7, 8);
  a->textStyleBytes = 8;
  a->textCodes = static_cast<uint16_t*>(MemAlloc(sizeof text));
  memcpy(a->textCodes, text, sizeof text);
  // A mask image attached to the bitmap (the document's) is not copied along.
  ImageHeader* docMask = ImgCreate(IMG_MASK8, 20, 20, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImgSetMask(nullptr, nullptr, a->bitmap, docMask, nullptr);

  ObjectNode* same = NodeDuplicate(a);
  ObjectNode* fresh = NodeCopyNewId(a);
  ASSERT_TRUE(same && fresh);
  EXPECT_EQ(same->id, a->id);
  EXPECT_STREQ(same->name, "Sky");
  // NodeDuplicate keeps the id and name, whereas NodeCopyNewId takes a new id and leaves the name
  // empty. The group id is carried over by both, so even the fresh copy stays in its source's
  // group.
  EXPECT_GT(fresh->id, b->id);
  EXPECT_STREQ(fresh->name, "");
  for (ObjectNode* copy : {same, fresh}) {
    EXPECT_EQ(copy->groupId, a->groupId);
    EXPECT_EQ(copy->opacity, 40);
    EXPECT_EQ(copy->mergeMode, 9);
    EXPECT_EQ(copy->selected, 1);
    EXPECT_EQ(copy->rect, a->rect);
    EXPECT_NE(copy->bitmap, a->bitmap);
    EXPECT_EQ(copy->bitmap->mask, nullptr);
    EXPECT_EQ(PixelAt(copy->bitmap, 3, 3), (Rgb{10, 20, 30}));
    EXPECT_EQ(LevelAt(copy->nodeMask, 2, 2), 128);
    ASSERT_NE(copy->textCodes, a->textCodes);
    EXPECT_EQ(copy->textCodes[1], 'i');
    EXPECT_EQ(memcmp(copy->textStyle, a->textStyle, 8), 0);
  }
  EXPECT_EQ(a->bitmap->mask, docMask) << "the source keeps its attachment";

  // The mask is detached before it is freed, so that the bitmap is not left pointing at released
  // memory when its node is freed below.
  ImgSetMask(nullptr, nullptr, a->bitmap, nullptr, nullptr);
  ImgFree(docMask);
  // A node freed while a channel is shown frees its full-colour bitmap too.
  fresh->fullColor = SolidImage(4, 4, 1, 2, 3);
  // The loop variable is a copy of each pointer, so a, b, same and fresh keep their old values and
  // must not be used afterwards.
  for (ObjectNode* n : {a, b, same, fresh}) NodeFree(&n);
}

TEST_F(NodeTest, GroupsWalkTheirNeighbours) {
  DocPtr record = NewRecord(50, 50);
  ObjectNode* lone = AddObject(record.get(), {0, 9, 9, 0}, 1, 1, 1);
  ObjectNode* g[3];
  for (int i = 0; i < 3; ++i) g[i] = AddObject(record.get(), {0, 9, 9, 0}, 1, 1, 1);
  ObjectNode* top = AddObject(record.get(), {0, 9, 9, 0}, 1, 1, 1);
  // Each node starts in its own group, so sharing the first one's id makes the three a group. From
  // the bottom the list now reads: base, lone, g[0], g[1], g[2], top.
  for (ObjectNode* n : g) n->groupId = g[0]->id;
  EXPECT_EQ(NodeSelectGroup(g[1], 1), 1);
  for (ObjectNode* n : g) EXPECT_EQ(n->selected, 1);
  EXPECT_EQ(lone->selected + top->selected + record->objects->selected, 0);
  EXPECT_EQ(NodeGroupStart(g[2]), g[0]);
  EXPECT_EQ(NodeGroupEnd(g[0]), g[2]);
  // The walk may start in the middle of a group: from g[1] it passes g[2] and stops at the first
  // node of another group.
  EXPECT_EQ(NodeGroupAbove(g[1]), top);
  EXPECT_EQ(NodeGroupAboveEnd(lone), g[2]);
  EXPECT_EQ(NodeGroupAboveEnd(top), nullptr);
  EXPECT_EQ(NodeGroupBelow(g[2]), lone);
  EXPECT_EQ(NodeGroupBelowStart(top), g[0]);
  EXPECT_EQ(NodeGroupBelow(lone), nullptr) << "the base node is no group neighbour";
  EXPECT_EQ(NodeGroupBelowStart(lone), nullptr);
  NodeSetGroupVisible(g[0], 0);
  EXPECT_EQ(g[2]->visible, 0);
  EXPECT_EQ(top->visible, 1);
  // Counting starts at 0 with the given node, so 2 steps past the base and lone. A count past the
  // end stops at the last node, and a negative one stays at the start.
  EXPECT_EQ(NodeNth(record->objects, 2), g[0]);
  EXPECT_EQ(NodeNth(record->objects, 99), top);
  EXPECT_EQ(NodeNth(g[1], -3), g[1]);
}

TEST_F(NodeTest, CropToRect) {
  ObjectNode* node = NodeCreate(SolidImage(20, 10, 200, 100, 50));
  // Columns 30..49 and rows 50..59 match the 20 x 10 bitmap.
  node->rect = node->box = {30, 59, 49, 50};
  node->nodeMask = ImgCreate(IMG_MASK8, 20, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImgFill(node->nodeMask, 99);
  NodeSetName(node, "Crop me");
  node->linkUrl = static_cast<char*>(MemAlloc(4));
  strcpy(node->linkUrl, "a.b");
  const RectL outside = {0, 10, 10, 0};
  EXPECT_EQ(NodeCropToRect(node, &outside), nullptr);
  const RectL over = {0, 100, 100, 0};
  ObjectNode* copy = NodeCropToRect(node, &over);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->rect, node->rect);
  EXPECT_EQ(copy->bitmap->width, 20);
  EXPECT_EQ(copy->bitmap->height, 10);
  EXPECT_EQ(copy->id, node->id);
  EXPECT_STREQ(copy->name, "Crop me");
  EXPECT_EQ(copy->linkUrl, nullptr) << "links stay with the node";
  // Only columns 45..49 and rows 58..59 overlap the node, which leaves a 5 x 2 part; (4, 1) is
  // then the last pixel of its mask.
  const RectL corner = {45, 100, 100, 58};
  ObjectNode* part = NodeCropToRect(node, &corner);
  ASSERT_NE(part, nullptr);
  const RectL expect = {45, 59, 49, 58};
  EXPECT_EQ(part->rect, expect);
  EXPECT_EQ(part->bitmap->width, 5);
  EXPECT_EQ(part->bitmap->height, 2);
  EXPECT_EQ(LevelAt(part->nodeMask, 4, 1), 99);
  for (ObjectNode* n : {node, copy, part}) NodeFree(&n);
}

TEST_F(NodeTest, DefaultNames) {
  ObjectNode* node = NodeCreate(SolidImage(2, 2, 0, 0, 0));
  // Without document the coming id is the number, and it is not taken.
  NodeMakeDefaultName(nullptr, node, 0);
  const std::string unnamed = node->name;
  // Naming took no id, so the next node created gets the very number that the name used.
  ObjectNode* next = NodeCreate(SolidImage(2, 2, 0, 0, 0));
  char expected[64];
  snprintf(expected, sizeof expected, ResLoadString(DOC_STR_OBJECT_NAME), next->id);
  EXPECT_EQ(unnamed, expected);
  NodeMakeDefaultName(nullptr, node, 0);
  EXPECT_EQ(node->name, unnamed) << "a name is kept unless forced";

  // With a document its counter numbers the objects.
  Record();
  DocPtr record = NewRecord(4, 4);
  record->document = FakeDocument();
  // Forced, because the node already has a name. It takes number 1, the next node takes 2, and the
  // counter is left at 3.
  NodeMakeDefaultName(record.get(), node, 1);
  NodeMakeDefaultName(record.get(), next, 1);
  snprintf(expected, sizeof expected, ResLoadString(DOC_STR_OBJECT_NAME), 2);
  EXPECT_STREQ(next->name, expected);
  EXPECT_EQ(Log().nextObjectNumber, 3);
  // The fake document is taken off before the record is released at the end of the scope.
  record->document = nullptr;
  NodeFree(&node);
  NodeFree(&next);
}

TEST_F(NodeTest, ThumbnailSizes) {
  struct Case {
    int32_t w, h, tw, th;
  };
  // The longer side is brought down to 50 with the proportions kept: 100 x 40 is halved to 50 x
  // 20. Smaller images are not enlarged, and a side never drops to 0: 1 x 200 is divided by 4, yet
  // keeps a width of 1.
  const Case cases[] = {{100, 40, 50, 20}, {30, 20, 30, 20}, {1, 200, 1, 50}, {50, 50, 50, 50}};
  for (const Case& c : cases) {
    ObjectNode* node = NodeCreate(SolidImage(c.w, c.h, 0, 200, 0));
    node->nodeMask = ImgCreate(IMG_MASK8, c.w, c.h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    ImgFill(node->nodeMask, 255);
    ImageHeader* thumb = NodeMakeThumbnail(nullptr, node, 0, 0);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->width, c.tw) << c.w << " x " << c.h;
    EXPECT_EQ(thumb->height, c.th) << c.w << " x " << c.h;
    EXPECT_EQ(PixelAt(thumb, 0, 0), (Rgb{0, 200, 0}));
    ASSERT_NE(thumb->mask, nullptr) << "the mask, scaled, goes with it";
    EXPECT_EQ(thumb->mask->width, c.tw);
    // The second call returns the same image, which the node holds on to, so the test does not
    // free it.
    EXPECT_EQ(NodeMakeThumbnail(nullptr, node, 0, 0), thumb) << "kept";
    NodeFree(&node);
  }
}

// A record with a mask over (10..29, 10..19) and an editable object there whose own mask is 0.
class MaskAreaTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    record_ = NewRecord(60, 40);
    // With the base locked, object_ is the only editable node in the record.
    record_->objects->editable = 0;
    object_ = AddObject(record_.get(), {0, 39, 59, 0}, 10, 20, 30, 0);
    ImageHeader* mask = DocGetMask(record_.get(), 1, 0);
    SetLevels(mask, area_, 255);
    // The bounds are set by hand to match the levels just written, and DocMaskChanged comes last
    // so that it finds both in place.
    record_->maskBounds = area_;
    DocMaskChanged(record_.get());
  }
  DocPtr record_;
  // Borrowed from the list of record_, which must outlive it.
  ObjectNode* object_ = nullptr;
  const RectL area_ = {10, 19, 29, 10};
};

// The interface thread copies the object, draws the list preview and lifts the masked area
// through the object while a background job works through what the object's image carries:
// the image keeps the document mask and its coverage record all the while.
TEST_F(MaskAreaTest, ObjectImageKeepsWhatItCarriesWhileAnotherThreadCopiesAndLiftsIt) {
  // Opens a visible patch inside the masked area; with the mask at 0 throughout, each lift would
  // end in DOC_LIFT_NO_PIXEL.
  SetLevels(object_->nodeMask, {12, 15, 17, 12}, 255);
  ImageHeader* image = object_->bitmap;
  MaskRec* coverage = MaskRecFromGray(object_->nodeMask, nullptr, 1);
  ASSERT_NE(coverage, nullptr);
  ImgSetTransparency(image, coverage);
  const ImageHeader* documentMask = record_->mask;
  ASSERT_EQ(image->mask, documentMask);

  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::thread other([&] {
    for (int i = 0; i < 3000; ++i) {
      ObjectNode* copy = NodeDuplicate(object_);
      ObjectNode* lifted = nullptr;
      ImageHeader* preview = NodeListPreview(record_->objects);
      // A round adds at most 1, however many of its checks fail. The copy must carry neither
      // attachment, although its source has both.
      failures += !copy || !preview || copy->bitmap->mask || copy->bitmap->transparency ||
                  DocNodeFromMaskArea(&lifted, record_.get(), 1) != DOC_LIFT_DONE;
      NodeFree(&copy);
      NodeFree(&lifted);
      ImgFree(preview);
    }
    done = true;
  });
  int changed = 0;
  // Atomic loads make the loop below read the fields afresh on each pass while the other thread
  // works on the same image.
  const auto seen = [](auto& field) { return std::atomic_ref(field).load(); };
  while (!done) changed += seen(image->mask) != documentMask || seen(image->transparency) != coverage;
  // Joined before the results are checked and before the captured locals go out of scope.
  other.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(changed, 0) << "times the object's image was seen carrying another mask or record";
}

TEST_F(MaskAreaTest, OnlyTransparentPixelsLiftNothing) {
  const int before = DocCountObjects(record_.get());
  // Starts as a non-null dummy, so the null check below proves that a failed lift clears the
  // output.
  ObjectNode* lifted = reinterpret_cast<ObjectNode*>(1);
  EXPECT_EQ(DocNodeFromMaskArea(&lifted, record_.get(), 0), DOC_LIFT_NO_PIXEL);
  EXPECT_EQ(lifted, nullptr);
  EXPECT_EQ(DocCountObjects(record_.get()), before) << "the new node is unlinked and freed";
}

TEST_F(MaskAreaTest, WithoutMaskNothingToLift) {
  // x1 lies one below x0, so the width is -1 - 0 + 1 = 0: the mask image is still there, but its
  // bounds are empty.
  record_->maskBounds = {0, 0, -1, 0};
  ObjectNode* lifted = nullptr;
  EXPECT_EQ(DocNodeFromMaskArea(&lifted, record_.get(), 0), DOC_LIFT_NO_MASK);
  DocParkMask(record_.get());
  // With valid bounds again, the second refusal can only come from the parked mask.
  record_->maskBounds = area_;
  EXPECT_EQ(DocNodeFromMaskArea(&lifted, record_.get(), 1), DOC_LIFT_NO_MASK);
  EXPECT_EQ(lifted, nullptr);
}

TEST_F(MaskAreaTest, VisiblePixelsAreLiftedAndFitted) {
  // The object shows a 6 x 4 patch inside the masked area.
  SetLevels(object_->nodeMask, {12, 15, 17, 12}, 255);
  ObjectNode* lifted = nullptr;
  ASSERT_EQ(DocNodeFromMaskArea(&lifted, record_.get(), 1), DOC_LIFT_DONE);
  ASSERT_NE(lifted, nullptr);
  // The result shrinks from the 20 x 10 masked area to the visible patch, columns 12..17 by rows
  // 12..15, so (5, 3) is its last pixel.
  const RectL fitted = {12, 15, 17, 12};
  EXPECT_EQ(lifted->rect, fitted);
  EXPECT_TRUE(lifted->editable && lifted->visible);
  EXPECT_EQ(PixelAt(lifted->bitmap, 0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(LevelAt(lifted->nodeMask, 5, 3), 255);
  // The two are the base and object_; the lifted node is not in the list, so the caller has to
  // free it.
  EXPECT_EQ(DocCountObjects(record_.get()), 2) << "detached";
  NodeFree(&lifted);
}

}  // namespace
