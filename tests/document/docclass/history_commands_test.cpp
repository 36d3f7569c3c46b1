/*
 * Tests the commands that undo, redo, replay and repeat a document's recorded calls, play a
 * script's macro, and record a toggled setting. Tests seed the document's history, its repeat
 * history or the script history, run a command with particular flags, then compare the calls that
 * were played with the histories left behind. The played calls, stepped values and shell answers
 * come from the fixture, so a test that plays twice has to clear them in between. Ids() prints a
 * history as ids, with a group's inner entries in brackets, while PlayedIds() gives a flat list in
 * playing order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/undo_commands.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

class HistoryCommands : public CommandTest {
 protected:
  // Appends a call with one integer to the document's history, as its recording would.
  static void Recorded(CImageDocument* doc, DISPID id, int value) {
    AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, value);
  }
  static std::vector<DISPID> PlayedIds() {
    std::vector<DISPID> ids;
    for (const PlayedCall& call : Played()) ids.push_back(call.id);
    return ids;
  }
  // An empty play counts as false, so a test cannot pass merely because nothing was played.
  static bool AllCommitting(int committing) {
    for (const PlayedCall& call : Played())
      if (call.committing != committing) return false;
    return !Played().empty();
  }
};

TEST_F(HistoryCommands, UndoFromTheMenuLeavesNoTraceOfItself) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  (new CStepCommand(doc, "a", 6))->Run(RUN_COMMIT);
  ASSERT_EQ(Ids(scriptHistory_), "1001");
  // This command is on the stack, so it can only run with flags under which Run does not delete
  // it; the run with flags 0 further down needs one from new.
  CUndoCommand undo(doc);
  EXPECT_EQ(undo.Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(Values()["a"], 0);
  EXPECT_EQ(Ids(doc->history), "");  // the undone command's entry went, none came
  EXPECT_EQ(Ids(scriptHistory_), "");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  ASSERT_NE(doc->GetRedoTop(), nullptr);
  CRedoCommand redo(doc);
  EXPECT_EQ(redo.Run(RUN_NO_PUSH), 1);
  EXPECT_EQ(Values()["a"], 6);
  EXPECT_EQ(Ids(doc->history), "1001");
  // Run with flags 0, as a dialog's undo button does, a successful undo deletes itself.
  EXPECT_EQ((new CUndoCommand(doc))->Run(0), 1);
  // The redo had put the step back on the undo list, so this second undo had something to take and
  // leaves the list empty again.
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

TEST_F(HistoryCommands, ReplayAndRepeatAreEnabledByTheirHistories) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  Recorded(doc, 45, 0);
  EXPECT_FALSE(CReplayHistoryCommand::CanRun(doc));  // the checkpoint alone
  Recorded(doc, STEP_ID, 1);
  EXPECT_TRUE(CReplayHistoryCommand::CanRun(doc));
  // Each condition is broken alone and restored before the next, so a false answer can only come
  // from the one under test.
  doc->historyValid = 0;
  EXPECT_FALSE(CReplayHistoryCommand::CanRun(doc));
  doc->historyValid = 1;
  doc->busy = 1;
  EXPECT_FALSE(CReplayHistoryCommand::CanRun(doc));
  doc->busy = 0;
  EXPECT_FALSE(CRepeatHistoryCommand::CanRun(doc));
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  doc->repeatHistory->Invoke(STEP_ID, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                             nullptr);
  // An entry in the repeat history is not enough; repeatValid must be set as well.
  EXPECT_FALSE(CRepeatHistoryCommand::CanRun(doc));
  doc->repeatValid = 1;
  EXPECT_TRUE(CRepeatHistoryCommand::CanRun(doc));
}

TEST_F(HistoryCommands, AHistoryWithoutStrokesReplaysSilentlyInPlace) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  // Starts nonzero so that the 0 expected after the replay shows the command reset it.
  doc->objectModeFlags = 2;
  Recorded(doc, 45, 0);
  Recorded(doc, STEP_ID, 3);
  Recorded(doc, STEP_ID, 4);
  EXPECT_EQ((new CReplayHistoryCommand(doc, nullptr))->Run(RUN_INTERACTIVE | RUN_BACKGROUND), 1);
  EXPECT_EQ(PlayedIds(), (std::vector<DISPID>{45, STEP_ID, STEP_ID}));
  EXPECT_TRUE(AllCommitting(0));
  // Index 1 is the first step, since entry 45 is played before it.
  EXPECT_EQ(Played()[1].runFlags, 0x80);
  // "played" keeps the value of the latest step: 3 is overwritten by 4.
  EXPECT_EQ(Values()["played"], 4);
  EXPECT_EQ(Ids(doc->history), "45 1001 1001");  // played in place, not committed again
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  EXPECT_EQ(doc->objectModeFlags, 0);
  EXPECT_EQ(doc->replaying, 0);
  EXPECT_EQ(doc->repeatArmed, 1);
  EXPECT_EQ(Shell().historyPlayed, 1);
}

TEST_F(HistoryCommands, AHistoryWithAStrokeReplaysInteractivelyAndCommitsAnew) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  Recorded(doc, 45, 0);
  Recorded(doc, STEP_ID, 3);
  AutoInvoke(&doc->recorder, AUTO_ID_STROKE_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  AutoInvoke(&doc->recorder, 58, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  AutoInvoke(&doc->recorder, 60, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  // The stroke settings open a group that takes in 58 and 60, so the history has three top-level
  // entries but the replay makes five calls.
  ASSERT_EQ(Ids(doc->history), "45 1001 193[58 60]");
  EXPECT_EQ((new CReplayHistoryCommand(doc, nullptr))->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(PlayedIds(), (std::vector<DISPID>{45, STEP_ID, 193, 58, 60}));
  EXPECT_TRUE(AllCommitting(1));
  // Differs from the 0x80 of the silent replay by the bit 0x02, in step with the calls now
  // committing.
  EXPECT_EQ(Played()[1].runFlags, 0x82);
  // The entries left the history; the step played committed itself again.
  EXPECT_EQ(Ids(doc->history), "1001");
  EXPECT_NE(doc->GetUndoTop(), nullptr);
}

TEST_F(HistoryCommands, ACancelledHistoryDialogPlaysNothing) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  Recorded(doc, 45, 0);
  Recorded(doc, STEP_ID, 3);
  Shell().historyAnswer = 0;
  // A cancelled run returns 0 and does not delete the command, so it can live on the stack.
  CReplayHistoryCommand replay(doc, nullptr);
  EXPECT_EQ(replay.Run(RUN_INTERACTIVE), 0);
  EXPECT_TRUE(Played().empty());
}

TEST_F(HistoryCommands, RepeatPlaysTheEntriesBroughtBackAfterItsStart) {
  CImageDocument* doc = NewDocument();
  Recorded(doc, 45, 0);
  Recorded(doc, STEP_ID, 1);
  auto* repeat = new CRepeatHistoryCommand(doc, nullptr);
  // The start is the entry count at construction, here 2, so the command must be created before
  // the entries it is to play are recorded. Entries 2 and 3 (values 8 and 9) are played; 0 and 1
  // are not.
  EXPECT_EQ(repeat->startIndex, 2);
  // What the history dialog brings back from the repeat history.
  Recorded(doc, STEP_ID, 8);
  Recorded(doc, STEP_ID, 9);
  EXPECT_EQ(repeat->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(PlayedIds(), (std::vector<DISPID>{STEP_ID, STEP_ID}));
  EXPECT_TRUE(AllCommitting(0));
  EXPECT_EQ(Values()["played"], 9);
}

TEST_F(HistoryCommands, TheMacroPlayerPlaysTheChosenEnabledEntriesOfTheScript) {
  CImageDocument* doc = NewDocument();
  for (int v : {1, 2, 3}) {
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = v;
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    scriptHistory_->Invoke(STEP_ID, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                           nullptr);
  }
  // Disables the entry with value 2. Of the range 0 to 5, only entries 0 and 2 are then played,
  // giving two calls and a last value of 3.
  scriptHistory_->EntryAt(1)->SetEnabled(0);
  auto* idle = new CMacroPlayCommand(doc, nullptr);  // the default last entry plays nothing
  EXPECT_EQ(idle->Run(0), 1);
  EXPECT_TRUE(Played().empty());
  auto* play = new CMacroPlayCommand(doc, nullptr);
  play->firstEntry = 0;
  play->lastEntry = 5;  // entries that do not exist are skipped
  EXPECT_EQ(play->Run(0), 1);
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_TRUE(AllCommitting(1));
  EXPECT_EQ(Values()["played"], 3);
  EXPECT_EQ(Ids(doc->history), "1001 1001");  // each played command committed
}

// A call that fails ends a replay of the history and a play of the script there, and the
// player says where; the steps played before it stand. The macro player also tells its panel,
// which then plays no further segment.
TEST_F(HistoryCommands, ACallThatFailsEndsThePlayThereAndIsTold) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  Recorded(doc, 45, 0);
  Recorded(doc, STEP_ID, 3);
  Recorded(doc, REFUSED_ID, 0);
  Recorded(doc, STEP_ID, 4);
  // The run still returns 1 although a call failed; the failure shows only in the warning and in
  // where the play ends.
  EXPECT_EQ((new CReplayHistoryCommand(doc, nullptr))->Run(RUN_INTERACTIVE), 1);
  // The refused call is listed because it was attempted; the step with value 4 after it never is,
  // so "played" stays at 3.
  EXPECT_EQ(PlayedIds(), (std::vector<DISPID>{45, STEP_ID, REFUSED_ID}));
  EXPECT_EQ(Values()["played"], 3);
  ASSERT_EQ(Shell().warnings.size(), 1u);
  EXPECT_EQ(Shell().warnings[0].find("The replay stopped at "), 0u) << Shell().warnings[0];
  EXPECT_EQ(doc->replaying, 0);

  // The second half counts calls and warnings from zero, so those of the replay must go first.
  Played().clear();
  Shell().warnings.clear();
  for (DISPID id : {STEP_ID, REFUSED_ID, STEP_ID}) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    scriptHistory_->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  }
  bool stopped = false;
  auto* play = new CMacroPlayCommand(doc, nullptr);
  play->firstEntry = 0;
  play->lastEntry = 2;
  // The player reports through this pointer, so the flag has to outlive the run.
  play->stopped = &stopped;
  play->Run(0);
  EXPECT_EQ(PlayedIds(), (std::vector<DISPID>{STEP_ID, REFUSED_ID}));
  EXPECT_TRUE(stopped);
  ASSERT_EQ(Shell().warnings.size(), 1u);
  EXPECT_EQ(Shell().warnings[0].find("The replay stopped at "), 0u) << Shell().warnings[0];
}

TEST_F(HistoryCommands, HistoryCommandsFindStrokeSettingsFromAnIndex) {
  CImageDocument* doc = NewDocument();
  // One command answers all the queries below, before and after recording, so it must read the
  // history at each call rather than keep a result from its construction.
  CReplayHistoryCommand replay(doc, nullptr);
  EXPECT_FALSE(replay.HasStrokeSettingsFrom(0));
  Recorded(doc, STEP_ID, 1);
  AutoInvoke(&doc->recorder, AUTO_ID_STROKE_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  Recorded(doc, 49, 0);  // goes into the settings group and closes it
  EXPECT_TRUE(replay.HasStrokeSettingsFrom(0));
  EXPECT_TRUE(replay.HasStrokeSettingsFrom(1));
  // The settings group is entry 1, so a search from 2 starts past it.
  EXPECT_FALSE(replay.HasStrokeSettingsFrom(2));
  doc->history->EntryAt(1)->SetEnabled(0);
  // A disabled group does not count, even when the search starts before it.
  EXPECT_FALSE(replay.HasStrokeSettingsFrom(0));
}

TEST_F(HistoryCommands, AToggleSettingCommandOnlyRecordsItsValueAndSetting) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  // As a view's toggle handler uses it: commit, do, delete.
  CToggleSettingCommand toggle(doc, 1, 34962);
  toggle.Commit();
  EXPECT_EQ(toggle.Do(), 1);
  EXPECT_EQ(Ids(doc->history), "38");
  EXPECT_EQ(Ids(scriptHistory_), "38");
  // The arguments are stored in constructor order: index 0 holds 1 and index 1 holds 34962.
  for (const auto& [i, expected] : {std::pair{0, 1}, std::pair{1, 34962}}) {
    VARIANT v;
    VariantInit(&v);
    ASSERT_TRUE(doc->history->EntryAt(0)->GetArgument(UINT(i), &v));
    EXPECT_EQ(v.lVal, expected) << i;
  }
}

}  // namespace
}  // namespace cmd_test
