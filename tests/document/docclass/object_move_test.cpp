// An objects panel row dragged elsewhere: the whole group moves under or over the target's
// group, one undo step puts it back, and moves that change nothing are refused.
#include <gtest/gtest.h>

#include "document/commands/object_move_command.h"
#include "document/commands/undo_commands.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/menu_command.h"
#include "tests/document/docclass/object_fixture.h"

namespace cmd_test {
namespace {

using ObjectMove = ObjectCommandTest;

int Move(CImageDocument* doc, char dragged, char target, bool below) {
  return RunMenuCommand(new CMoveObjectGroupCommand(doc, ObjectCommandTest::Named(doc, dragged),
                                                    ObjectCommandTest::Named(doc, target), below),
                        RUN_COMMIT);
}

TEST_F(ObjectMove, AMemberTakesItsGroupUnderOrOverTheTargetsGroup) {
  struct Case {
    char dragged, target;
    bool below;
    const char* order;
  } cases[] = {
      {'E', 'B', true, "A|E|BCD"},   // a lone object under a group
      {'C', 'A', true, "BCD|A|E"},   // a member takes its group under another
      {'B', 'E', false, "A|E|BCD"},  // and over one
      {'E', 'A', false, "A|E|BCD"},  // over the target's group: right above it
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Lettered("ABCDE");
    Group(doc, "BCD");
    ASSERT_EQ(Move(doc, c.dragged, c.target, c.below), 1) << c.dragged << c.target;
    EXPECT_EQ(Order(doc), c.order) << c.dragged << c.target;
    EXPECT_TRUE(doc->record->modified);
    ASSERT_EQ(CUndoCommand(doc).Run(RUN_NO_PUSH), 1);
    EXPECT_EQ(Order(doc), "A|BCD|E") << c.dragged << c.target;
    ASSERT_EQ(CRedoCommand(doc).Run(RUN_NO_PUSH), 1);
    EXPECT_EQ(Order(doc), c.order) << c.dragged << c.target;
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
