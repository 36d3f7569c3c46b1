// The commands of the object list and their undo: delete, reorder, group and ungroup, the
// arrange family, and the selection recorded before a command's own call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/commands/arrange_commands.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/undo_commands.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

using ObjectList = ObjectCommandTest;

constexpr int MENU = RUN_INTERACTIVE | RUN_COMMIT;

int Undo(CImageDocument* doc) { return CUndoCommand(doc).Run(RUN_NO_PUSH); }
int Redo(CImageDocument* doc) { return CRedoCommand(doc).Run(RUN_NO_PUSH); }

std::string GroupIds(CImageDocument* doc) {
  std::string out;
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next)
    out += std::to_string(n->groupId) + ' ';
  return out;
}

// Undone, redone and undone again, the deleted objects come back at their places each time.
TEST_F(ObjectList, DeletedObjectsComeBackAtTheirPlacesEachUndo) {
  CImageDocument* doc = Lettered("ABCDE");
  Select(doc, "BD");
  ASSERT_EQ(RunMenuCommand(new CDeleteObjectsCommand(doc), MENU), 1);
  EXPECT_EQ(Order(doc), "A|C|E");
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Undo(doc), 1) << round;
    EXPECT_EQ(Order(doc), "A|B|C|D|E") << round;
    EXPECT_EQ(Selected(doc), "BD") << round;
    ASSERT_EQ(Redo(doc), 1) << round;
    EXPECT_EQ(Order(doc), "A|C|E") << round;
  }
}

TEST_F(ObjectList, TheListRecordUndoesAndRedoesAReorder) {
  CImageDocument* doc = Lettered("ABCDE");
  Group(doc, "BC");
  Select(doc, "BC");
  const std::string groups = GroupIds(doc);
  CObjectListUndo undo(doc, "Order", 0);
  ASSERT_TRUE(undo.Save());
  // B and C ungrouped and put on top.
  DocRecord* record = doc->record;
  for (char c : std::string("BC")) {
    ObjectNode* node = Named(doc, c);
    DocUnlinkObject(record, node);
    DocAppendObject(record, node);
    NodeNewIdentity(node);
  }
  ASSERT_EQ(Order(doc), "A|D|E|B|C");
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(Order(doc), "A|BC|D|E");
  EXPECT_EQ(GroupIds(doc), groups);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(Order(doc), "A|D|E|B|C");
}

TEST_F(ObjectList, TheListRecordRefusesAnOrderItCannotFill) {
  CImageDocument* doc = Lettered("ABC");
  Select(doc, "A");
  CObjectListUndo undo(doc, "Order", 0);
  ASSERT_TRUE(undo.Save());
  undo.orderIds.push_back(999999);  // neither side holds it
  EXPECT_FALSE(undo.Toggle());
}

TEST_F(ObjectList, GroupGathersNextToTheTopmostAndUngroupParts) {
  CImageDocument* doc = Lettered("ABCDE");
  Select(doc, "ACE");
  EXPECT_FALSE(CUngroupCommand::CanRun(doc));
  ASSERT_TRUE(CGroupCommand::CanRun(doc));
  ASSERT_EQ(RunMenuCommand(new CGroupCommand(doc), MENU), 1);
  EXPECT_EQ(Order(doc), "B|D|ACE");
  const int32_t top = Named(doc, 'E')->id;
  for (char c : std::string("AC")) EXPECT_EQ(Named(doc, c)->groupId, top) << c;

  // Ungroup needs one selected group of two or more.
  EXPECT_TRUE(CUngroupCommand::CanRun(doc));
  Select(doc, "E");
  EXPECT_FALSE(CUngroupCommand::CanRun(doc));
  Select(doc, "ACDE");
  EXPECT_FALSE(CUngroupCommand::CanRun(doc));
  Select(doc, "ACE");
  ASSERT_EQ(RunMenuCommand(new CUngroupCommand(doc), MENU), 1);
  EXPECT_EQ(Order(doc), "B|D|A|C|E");
  for (char c : std::string("ACE")) EXPECT_EQ(Named(doc, c)->groupId, Named(doc, c)->id) << c;

  // Both undo back to the first order.
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(Order(doc), "B|D|ACE");
  ASSERT_EQ(Undo(doc), 1);
  EXPECT_EQ(Order(doc), "A|B|C|D|E");
}

TEST_F(ObjectList, GroupRefusesObjectsThatDisagreeOnChannelCaches) {
  CImageDocument* doc = Lettered("ABC");
  Select(doc, "AC");
  doc->record->shownChannel = 0;  // one channel alone: A has its cache, C not
  ObjectNode* a = Named(doc, 'A');
  a->fullColor = ImgCreate(IMG_RGB24, 8, 6, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  EXPECT_EQ(RunMenuCommand(new CGroupCommand(doc), MENU), 0);
  ASSERT_EQ(Shell().warnings.size(), 1u);
  EXPECT_EQ(Order(doc), "A|B|C");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  ImgFree(a->fullColor);
  a->fullColor = nullptr;
  doc->record->shownChannel = -1;
}

struct ArrangeCase {
  const char* letters;
  const char* groups;    // letters grouped, with ',' between groups
  const char* selected;
  int kind;
  const char* order;
};

TEST_F(ObjectList, ArrangeMovesWholeGroups) {
  const ArrangeCase cases[] = {
      {"ABCD", "", "ABCD", ARRANGE_REVERSE, "D|C|B|A"},
      {"ABCD", "", "ABD", ARRANGE_REVERSE, "D|B|C|A"},  // the inner one stays
      {"ABCDE", "AB,DE", "ABDE", ARRANGE_REVERSE, "DE|C|AB"},
      {"ABCDEF", "A,DEF", "ADEF", ARRANGE_REVERSE, "DEF|B|C|A"},
      {"ABCD", "CD", "BCD", ARRANGE_FORWARD, "A|B|CD"},  // under a selected group: stays
      {"ABCD", "CD", "B", ARRANGE_FORWARD, "A|CD|B"},
      {"ABCD", "", "BC", ARRANGE_FORWARD, "A|D|B|C"},
      {"ABC", "", "A", ARRANGE_BACKWARD, "A|B|C"},       // never below the base
      {"ABC", "", "C", ARRANGE_BACKWARD, "A|C|B"},
      {"ABCD", "", "BD", ARRANGE_TO_FRONT, "A|C|B|D"},  // the top already selected: gathers
      {"ABCDE", "BCD", "BCD", ARRANGE_TO_FRONT, "A|E|BCD"},
      {"ABCDE", "BCD", "BCD", ARRANGE_TO_BACK, "BCD|A|E"},
  };
  for (const ArrangeCase& c : cases) {
    CImageDocument* doc = Lettered(c.letters);
    std::string groups = c.groups;
    for (size_t at = 0; !groups.empty();) {
      const size_t comma = groups.find(',', at);
      Group(doc, groups.substr(at, comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    Select(doc, c.selected);
    const std::string before = Order(doc);
    CArrangeCommand* command = NewArrangeCommand(doc, c.kind);
    ASSERT_NE(command, nullptr);
    RunMenuCommand(command, MENU);
    EXPECT_EQ(Order(doc), c.order) << c.letters << " " << c.selected << " kind " << c.kind;
    if (doc->GetUndoTop()) {
      Undo(doc);
      EXPECT_EQ(Order(doc), before) << c.letters << " " << c.selected << " kind " << c.kind;
    }
  }
}

// Selecting every object or none keeps no undo data and leaves the undo list as it was, so
// the edits before it still undo.
TEST_F(ObjectList, SelectingAllOrNoneLeavesTheEditsBeforeUndoable) {
  for (const int value : {1, 0}) {
    CImageDocument* doc = Lettered("ABC");
    Select(doc, "B");
    ASSERT_EQ(RunMenuCommand(new CDeleteObjectsCommand(doc), MENU), 1);
    ASSERT_EQ(RunMenuCommand(new CSelectAllObjectsCommand(doc, value), MENU), 1) << value;
    EXPECT_EQ(Undo(doc), 1) << value;
    EXPECT_EQ(Order(doc), "A|B|C") << value;
  }
}

TEST_F(ObjectList, SelectionIsRecordedBeforeTheCall) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = Lettered("ABCD");
  Select(doc, "BD");
  ASSERT_EQ(RunMenuCommand(new CDuplicateObjectsCommand(doc), MENU), 1);
  EXPECT_EQ(Calls(scriptHistory_), "136 80(2,1) 80(4,1) 22");
  // The copies lie on top over their originals, which lose the selection to them.
  ObjectNode* top = NodeTop(doc->record->objects);
  ASSERT_EQ(DocCountObjects(doc->record), 7);
  EXPECT_EQ(top->rect, Named(doc, 'D')->rect);
  EXPECT_EQ(top->prev->rect, Named(doc, 'B')->rect);
  EXPECT_TRUE(top->selected && top->prev->selected);
  EXPECT_FALSE(Named(doc, 'B')->selected || Named(doc, 'D')->selected);
}

}  // namespace
}  // namespace cmd_test
