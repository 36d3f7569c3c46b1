// The object list: unlinking, stacking order of selected groups, selection by rect and by
// group, hit tests, copies of the selection and the removal of empty objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/arrange.h"
#include "document/doc_mask.h"
#include "document/object_list.h"
#include "document/selection.h"
#include "document/selection_copy.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class ListTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    record_ = NewRecord(40, 40);
  }
  // Objects named by letter, all over the same rect.
  ObjectNode* Add(const char* name, int group = 0) {
    // Objects share one rect, so only the stacking order and the flags tell them apart.
    ObjectNode* n = AddObject(record_.get(), {0, 9, 9, 0}, 1, 2, 3);
    NodeSetName(n, name);
    // With 0 the node keeps the group id it already has.
    if (group) n->groupId = group;
    return n;
  }
  // The names above the base, bottom first.
  std::string Order() const {
    std::string out;
    // The head of the list is the base, so the walk starts at the node after it.
    for (ObjectNode* n = record_->objects->next; n; n = n->next) out += n->name;
    return out;
  }
  DocPtr record_;
};

TEST_F(ListTest, UnlinkRefusesTheBase) {
  ObjectNode* a = Add("A");
  EXPECT_EQ(DocUnlinkObject(record_.get(), record_->objects), 0);
  EXPECT_EQ(DocCountObjects(record_.get()), 2);
  ObjectNode* stray = NodeCreate(SolidImage(2, 2, 0, 0, 0));
  EXPECT_EQ(DocUnlinkObject(record_.get(), stray), 0) << "not in the list";
  EXPECT_EQ(DocUnlinkObject(record_.get(), a), 1);
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(DocCountObjects(record_.get()), 1);
  // A node taken out of the list belongs to the caller, so both it and the stray one are freed
  // here.
  NodeFree(&a);
  NodeFree(&stray);
}

TEST_F(ListTest, ForwardAndBackwardMoveWholeGroups) {
  Add("A", 1);
  ObjectNode* b = Add("B", 2);
  ObjectNode* c = Add("C", 2);
  b->selected = c->selected = 1;
  RectL moved;
  // The result is 1 even when nothing moves; only the empty rect tells the caller that no area
  // changed.
  EXPECT_EQ(DocBringSelectedForward(record_.get(), &moved), 1);
  EXPECT_EQ(Order(), "ABC") << "no unselected group above";
  EXPECT_TRUE(RectIsEmpty(&moved));
  // B and C share group 2 and step below A together, keeping their own order: ABC becomes BCA.
  EXPECT_EQ(DocSendSelectedBackward(record_.get(), &moved), 1);
  EXPECT_EQ(Order(), "BCA");
  EXPECT_FALSE(RectIsEmpty(&moved));
  // The rect is optional, and a null pointer is accepted in both directions.
  EXPECT_EQ(DocSendSelectedBackward(record_.get(), nullptr), 1);
  EXPECT_EQ(Order(), "BCA") << "never below the base";
  EXPECT_EQ(DocBringSelectedForward(record_.get(), nullptr), 1);
  EXPECT_EQ(Order(), "ABC");
}

TEST_F(ListTest, FrontBackAndGrouping) {
  ObjectNode* a = Add("A");
  Add("B");
  ObjectNode* c = Add("C");
  Add("D");
  a->selected = c->selected = 1;
  // The selected objects keep their order among themselves: A and C leave ABCD and go on top as
  // AC, giving BDAC.
  EXPECT_EQ(DocBringSelectedToFront(record_.get()), 1);
  EXPECT_EQ(Order(), "BDAC");
  EXPECT_EQ(DocSendSelectedToBack(record_.get()), 1);
  EXPECT_EQ(Order(), "ACBD");
  Add("E")->selected = 1;
  // The stack is ACBDE with A, C and E selected. Grouping gathers them at the place of the
  // topmost, E, so B and D sink below: BDACE.
  EXPECT_EQ(DocGroupSelected(record_.get(), 1), 1);
  EXPECT_EQ(Order(), "BDACE");
  EXPECT_EQ(a->groupId, c->groupId);
  EXPECT_EQ(DocCountSelectedGroups(record_.get()), 1);
  EXPECT_EQ(DocGroupSelected(record_.get(), 1), 1) << "one group: nothing to do";
  EXPECT_EQ(Order(), "BDACE");
  EXPECT_EQ(DocUngroupSelected(record_.get()), 1);
  // An object without partners counts as a group of its own, so the three ungrouped objects make
  // three groups.
  EXPECT_EQ(DocCountSelectedGroups(record_.get()), 3);
  EXPECT_EQ(DocFirstOfTopSelectedGroup(record_.get())->name, std::string("E"));
}

TEST_F(ListTest, ReverseSelected) {
  struct Case {
    std::vector<int> groups;  // group id of each object, A up; 0 alone
    std::string selected;
    std::string expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, "ABC", "CBA"},         // the outer two swap
      {{1, 1, 2, 2}, "ABCD", "CDAB"},    // two groups of two exchange
      {{0, 0, 0, 0, 0}, "BD", "ADCBE"},  // only the selected ones move
      {{0, 0, 0, 0}, "ABCD", "DCBA"},    // two pairs
      {{0, 0, 0}, "BC", "ACB"},          // neighbours, the upper one at the top
  };
  for (const Case& c : cases) {
    // Each case needs a fresh record, as the objects of the previous one would otherwise stay in
    // the order. The assignment frees the old record.
    record_ = NewRecord(40, 40);
    for (size_t i = 0; i < c.groups.size(); ++i) {
      const std::string name(1, char('A' + i));
      ObjectNode* n = Add(name.c_str(), c.groups[i]);
      n->selected = c.selected.find(name) != std::string::npos;
    }
    RectL bounds;
    // The first and last selected groups change places, then the next pair inward. With an odd
    // number the middle one stays: ABC becomes CBA with B in place.
    EXPECT_EQ(DocReverseSelected(record_.get(), &bounds), 1);
    EXPECT_EQ(Order(), c.expected) << c.selected;
    EXPECT_FALSE(RectIsEmpty(&bounds));
  }
}

TEST_F(ListTest, SelectByRect) {
  ObjectNode* inside = AddObject(record_.get(), {5, 15, 15, 5}, 0, 0, 0);
  ObjectNode* overlap = AddObject(record_.get(), {18, 25, 30, 12}, 0, 0, 0);
  ObjectNode* away = AddObject(record_.get(), {32, 39, 39, 32}, 0, 0, 0);
  away->selected = 1;
  // Put in order, the drag covers columns and rows 2 to 20. The first box lies wholly inside, the
  // second, from column 18 to 30, only partly, and the third starts at 32 and misses it.
  const RectL drag = {20, 2, 2, 20};  // given with its corners swapped
  DocSelectByRect(record_.get(), &drag, 0);
  EXPECT_EQ(inside->selected, 1);
  EXPECT_EQ(overlap->selected, 0);
  EXPECT_EQ(away->selected, 0) << "a box the rect misses is deselected";
  DocSelectByRect(record_.get(), &drag, 1);
  EXPECT_EQ(overlap->selected, 1) << "touching is enough with the flag";
  overlap->editable = 0;
  // Cleared by hand, so that a 1 afterwards could only come from the call that follows.
  overlap->selected = 0;
  DocSelectByRect(record_.get(), &drag, 1);
  EXPECT_EQ(overlap->selected, 0) << "not editable";
  RectL bounds;
  EXPECT_TRUE(DocSelectionBounds(&bounds, record_.get()));
  // Only the first object is still selected, so the bounds equal its box.
  EXPECT_EQ(bounds, inside->box);
}

TEST_F(ListTest, HitTestsLookThroughMasks) {
  ObjectNode* lower = AddObject(record_.get(), {0, 19, 19, 0}, 0, 0, 0);
  ObjectNode* upper = AddObject(record_.get(), {0, 19, 19, 0}, 0, 0, 0, 255);
  // A single pixel at 5, 5 is cleared in the upper mask, so a hit there falls through to the
  // object below.
  SetLevels(upper->nodeMask, {5, 5, 5, 5}, 0);
  const POINT hole = {5, 5}, solid = {6, 6}, off = {30, 30};
  EXPECT_EQ(DocObjectAtPoint(record_.get(), &hole, 0), lower);
  EXPECT_EQ(DocObjectAtPoint(record_.get(), &solid, 0), upper);
  // A point that no object covers gives the base and not null, while a null point gives the
  // topmost object.
  EXPECT_EQ(DocObjectAtPoint(record_.get(), &off, 0), record_->objects);
  EXPECT_EQ(DocObjectAtPoint(record_.get(), nullptr, 0), upper);
  upper->editable = 0;
  EXPECT_EQ(DocObjectAtPoint(record_.get(), &solid, 0), lower);
  // The last argument lets the test hit objects that are not editable.
  EXPECT_EQ(DocObjectAtPoint(record_.get(), &solid, 1), upper);
  EXPECT_EQ(DocPickObject(record_.get(), &solid, 0), lower);
  EXPECT_EQ(DocActiveObjectNode(record_.get()), nullptr) << "object mode only";
}

TEST_F(ListTest, SelectGroupAboveAndBelow) {
  // With only the base in the list there is nothing to select, and the base itself must not be
  // taken.
  DocSelectGroupAbove(record_.get());
  EXPECT_EQ(DocCountSelected(record_.get()), 0) << "only the base";
  ObjectNode* a = Add("A");
  ObjectNode* b1 = Add("B", 7);
  ObjectNode* b2 = Add("B", 7);
  ObjectNode* c = Add("C");
  // Each call moves the selection one group up and drops the old one: from nothing to A, then both
  // B objects, then C, then round to A.
  DocSelectGroupAbove(record_.get());
  EXPECT_EQ(a->selected, 1) << "nothing selected: the lowest";
  DocSelectGroupAbove(record_.get());
  EXPECT_EQ(a->selected + c->selected, 0);
  EXPECT_EQ(b1->selected + b2->selected, 2) << "the whole group";
  DocSelectGroupAbove(record_.get());
  EXPECT_EQ(c->selected, 1);
  DocSelectGroupAbove(record_.get());
  EXPECT_EQ(a->selected, 1) << "round to the lowest";
  DocSelectGroupBelow(record_.get());
  EXPECT_EQ(c->selected, 1) << "round to the topmost";
  EXPECT_EQ(DocCountSelected(record_.get()), 1);
}

TEST_F(ListTest, CopiesOfTheSelection) {
  EXPECT_EQ(DocCopySelectedObjectsEx(record_.get(), 1), nullptr) << "nothing selected";
  ObjectNode* a = Add("A");
  Add("B");
  ObjectNode* c = Add("C");
  a->selected = c->selected = 1;
  // With the argument 1 the copies keep the ids of their originals, which lets them be matched
  // later; the plain call gives new ids.
  DocPtr kept(DocCopySelectedObjectsEx(record_.get(), 1));
  DocPtr fresh(DocCopySelectedObjects(record_.get()));
  ASSERT_TRUE(kept && fresh);
  EXPECT_EQ(DocCountObjects(kept.get()), 2);
  // The copied record has no base of its own: its first node is already the copy of A, the second
  // that of C.
  EXPECT_EQ(kept->objects->id, a->id);
  EXPECT_EQ(kept->objects->next->id, c->id);
  EXPECT_NE(fresh->objects->id, a->id);
  EXPECT_EQ(kept->document, nullptr);
  EXPECT_EQ(kept->displayState, nullptr);
  EXPECT_EQ(DocDuplicateSelectedInPlace(record_.get()), 1);
  ASSERT_NE(record_->spareList, nullptr);
  EXPECT_EQ(record_->spareList->id, a->id);
  // The copies take the places of the selected originals, so the count stays at four: the base, A,
  // B and C.
  EXPECT_EQ(DocReplaceSelectedFromList(record_.get()), 1);
  EXPECT_EQ(DocCountObjects(record_.get()), 4);
  EXPECT_EQ(DocFreeSecondList(record_.get()), 1);
  EXPECT_EQ(record_->spareList, nullptr);
}

TEST_F(ListTest, EmptyObjectsGoAfterTheQuestion) {
  Record();
  AddObject(record_.get(), {0, 9, 9, 0}, 0, 0, 0, 0);
  AddObject(record_.get(), {0, 9, 9, 0}, 0, 0, 0);  // no mask: never empty
  // Level 3 everywhere is faint but still not empty, so of the three objects only the one with
  // level 0 goes.
  AddObject(record_.get(), {0, 9, 9, 0}, 0, 0, 0, 3);
  Log().okCancelAnswer = 2;
  // An answer of 2 cancels: the call returns 0 and the list keeps all four nodes.
  EXPECT_EQ(DocRemoveEmptyObjects(record_.get(), 1), 0);
  EXPECT_EQ(DocCountObjects(record_.get()), 4);
  Log().okCancelAnswer = 1;
  EXPECT_EQ(DocRemoveEmptyObjects(record_.get(), 1), 1);
  EXPECT_EQ(DocCountObjects(record_.get()), 3);
  EXPECT_EQ(Log().questions, 2);
  // Two questions but one notice: the cancelled run tells the panel nothing.
  EXPECT_EQ(Log().panelNotices, 1);
}

TEST_F(ListTest, MovesBetweenRecords) {
  Add("A")->selected = 1;
  DocPtr other = NewRecord(40, 40);
  DocRecord* copy = DocCopySelectedObjectsEx(record_.get(), 1);
  ASSERT_NE(copy, nullptr);
  // Made to differ from A, so the check below can tell whether the flag was taken over from the
  // twin.
  copy->objects->selected = 0;
  // The copy's twin of A changes places with A.
  EXPECT_EQ(DocMatchNodesById(record_.get(), copy), 1);
  EXPECT_EQ(record_->objects->next->selected, 1) << "the incoming node takes its twin's flag";
  EXPECT_EQ(DocMoveNodesFrom(other.get(), copy, 1), 1);
  // The other record had only its base, so one moved node makes two.
  EXPECT_EQ(DocCountObjects(other.get()), 2);
}

}  // namespace
