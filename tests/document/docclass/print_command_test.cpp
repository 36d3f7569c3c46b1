// The print command on the run protocol: it never lands on the undo list, and a print that
// could not run (no printer here) takes its history and script entry back; recorded in
// record-only mode, the entry replays through the program's automation server as a print
// without dialogs.
#include <gtest/gtest.h>

#include "automation/auto_methods.h"
#include "document/commands/command_methods.h"
#include "document/commands/print_command.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

class PrintCommand : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    CommandsRegisterMethods();
  }
};

TEST_F(PrintCommand, AFailedPrintNeverGoesOntoTheUndoListAndTakesItsEntriesBack) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  RecordInto({}, 0, 0);
  auto* step = new CStepCommand(doc, "a", 5);
  ASSERT_EQ(step->Run(RUN_COMMIT), 1);
  ASSERT_EQ(doc->GetUndoTop(), step);
  for (int flags : {RUN_COMMIT, RUN_COMMIT | RUN_BACKGROUND}) {
    auto* print = new CPrintCommand(doc);
    EXPECT_EQ(print->Run(flags), 0) << flags;
    delete print;
    EXPECT_EQ(doc->GetUndoTop(), step) << flags;
    EXPECT_EQ(Ids(doc->history), "1001") << flags;
    EXPECT_EQ(Ids(scriptHistory_), "1001") << flags;
  }
}

TEST_F(PrintCommand, RecordedInRecordOnlyModeItReplaysWithoutDialogs) {
  CImageDocument* doc = NewDocument();
  RecordInto({}, 0, 0);
  script_.recordOnly = 1;
  EXPECT_EQ((new CPrintCommand(doc))->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), 1);
  EXPECT_EQ(Ids(scriptHistory_), "87");
  script_.recordOnly = 0;
  script_.recording = 0;

  // The script's print plays as a call of the server: not interactive, so no dialog runs.
  ReplayFailure failure = {};
  EXPECT_TRUE(ReplayOnto(scriptHistory_, doc, &failure));
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

}  // namespace
}  // namespace cmd_test
