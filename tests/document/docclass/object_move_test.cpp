// An objects panel row dragged elsewhere: the whole group moves under or over the target's
// group, one undo step puts it back, a script plays it back, and moves that change nothing are
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "automation/server_methods.h"
#include "document/commands/object_methods.h"
#include "document/commands/object_move_command.h"
#include "document/commands/undo_commands.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "tests/document/docclass/object_fixture.h"

namespace cmd_test {
namespace {

class ObjectMove : public ObjectCommandTest {
 protected:
  void SetUp() override {
    ObjectCommandTest::SetUp();
    AutoRegisterServerMethods();
    ObjectCommandsRegisterMethods();
  }
};

int Move(CImageDocument* doc, char dragged, char target, bool below) {
  return RunMenuCommand(new CMoveObjectGroupCommand(doc, ObjectCommandTest::Named(doc, dragged),
                                                    ObjectCommandTest::Named(doc, target), below),
                        RUN_COMMIT);
}

TEST_F(ObjectMove, AMemberTakesItsGroupUnderOrOverTheTargetsGroupAndReplays) {
  struct Case {
    char dragged, target;
    bool below;
    const char* order;
  } cases[] = {
      {'E', 'B', true, "A|E|BCD|F"},   // a lone object under a group
      {'C', 'A', true, "BCD|A|E|F"},   // a member takes its group under another
      {'B', 'E', false, "A|E|BCD|F"},  // and over one
      {'E', 'A', false, "A|E|BCD|F"},  // over the target's group: right above it
      {'F', 'A', true, "F|A|BCD|E"},   // past three groups down to the base
      {'A', 'F', false, "BCD|E|F|A"},  // and up to the top
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Lettered("ABCDEF");
    Group(doc, "BCD");
    Select(doc, "AE");
    ASSERT_EQ(Move(doc, c.dragged, c.target, c.below), 1) << c.dragged << c.target;
    EXPECT_EQ(Order(doc), c.order) << c.dragged << c.target;
    std::string selected = Selected(doc);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, "AE") << "the drag selects nothing";
    EXPECT_TRUE(doc->record->modified);
    // A script plays the drag as arrange calls, to the same order and selection.
    CImageDocument* again = Lettered("ABCDEF");
    Group(again, "BCD");
    ReplayFailure failure;
    ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
    EXPECT_EQ(Order(again), c.order) << c.dragged << c.target;
    EXPECT_EQ(Selected(again), Selected(doc)) << c.dragged << c.target;
    const std::string calls = Calls(doc->history);
    ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
    EXPECT_EQ(Order(doc), "A|BCD|E|F") << c.dragged << c.target;
    ASSERT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1);
    EXPECT_EQ(Order(doc), c.order) << c.dragged << c.target;
    EXPECT_EQ(Calls(doc->history), calls) << "a redo records the first run's calls";
  }
}

TEST_F(ObjectMove, WithinItsGroupOrOntoTheBaseNothingMoves) {
  CImageDocument* doc = Lettered("ABC");
  Group(doc, "AB");
  EXPECT_EQ(Move(doc, 'A', 'B', true), 0);
  EXPECT_FALSE(CMoveObjectGroupCommand::CanMove(doc, doc->record->objects, Named(doc, 'C')));
  EXPECT_FALSE(CMoveObjectGroupCommand::CanMove(doc, Named(doc, 'C'), doc->record->objects));
  EXPECT_EQ(Order(doc), "AB|C");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

}  // namespace
}  // namespace cmd_test
