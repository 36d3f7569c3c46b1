/*
 * Drives a step-logging command through Run with different flags and shell states, then checks the
 * answer, the exact list of steps, the history ids and the undo top. The step log belongs to the
 * fixture and grows until it is cleared, so a test that runs several commands has to empty it in
 * between. Ownership follows the answer: after 1 the command sits on the undo stack or has deleted
 * itself, so those commands are made with new. After 0 the caller still owns the object, so those
 * are locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/undo_settings.h"
#include "document/commands/background_job.h"
#include "foundation/ui/wait_cursor.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

using Strings = std::vector<std::string>;

class RunProtocol : public CommandTest {};

TEST_F(RunProtocol, RunsEveryStepInOrderAndPushesTheCommand) {
  CImageDocument* doc = NewDocument();
  auto* command = new CStepCommand(doc, "a", 5);
  // Each flag accounts for some of the steps: without RUN_ARGS there is no ApplyArguments, and
  // without RUN_INTERACTIVE the settings and dialog steps drop out, as the background tests below
  // show.
  EXPECT_EQ(command->Run(RUN_ARGS | RUN_COMMIT | RUN_INTERACTIVE), 1);
  EXPECT_EQ(Steps(), (Strings{"LoadSettings a", "AskParameters a", "Prepare a",
                              "ApplyArguments a", "Commit a", "SaveSettings a", "Do a", "Done a",
                              "Finish a"}));
  EXPECT_EQ(doc->GetUndoTop(), command);
  EXPECT_EQ(Ids(doc->history), "1001");
  EXPECT_EQ(Values()["a"], 5);
  EXPECT_EQ(command->waitDepth, 1);  // the change ran under the wait cursor
  EXPECT_EQ(WaitCursorDepth(), 0);
}

TEST_F(RunProtocol, RecordOnlyModeCommitsWithoutExecutingAndDeletes) {
  CImageDocument* doc = NewDocument();
  RecordInto({}, 0, 0);
  script_.recordOnly = 1;
  // The command deletes itself inside Run, so no pointer to it is kept. Its entry still reaches
  // both the document's history and the script's, although Do is not among the steps.
  EXPECT_EQ((new CStepCommand(doc, "a"))->Run(7), 1);
  EXPECT_EQ(Steps(), (Strings{"Commit a", "deleted a"}));
  EXPECT_EQ(Ids(doc->history), "1001");
  EXPECT_EQ(Ids(scriptHistory_), "1001");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

TEST_F(RunProtocol, RunsThatStopEarlyAnswer0AndKeepTheirObject) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each one changes a
    // single answer of the command before it runs.
    void (*set)(CStepCommand* c);
    Strings steps;
  };
  const Case cases[] = {
      {"cancelled dialog", [](CStepCommand* c) { c->ask = false; },
       {"LoadSettings a", "AskParameters a", "Finish a"}},
      {"refused preparation", [](CStepCommand* c) { c->prepare = false; },
       {"LoadSettings a", "AskParameters a", "Prepare a", "Finish a"}},
      // A failed change after the commit takes the history entry back.
      {"failed change", [](CStepCommand* c) { c->doResult = 0; },
       {"LoadSettings a", "AskParameters a", "Prepare a", "Commit a", "SaveSettings a", "Do a",
        "Done a", "Finish a"}},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewDocument();
    // The cases share one log, so whatever the previous command left there would otherwise count
    // against this one.
    Steps().clear();
    CStepCommand command(doc, "a");
    c.set(&command);
    EXPECT_EQ(command.Run(RUN_INTERACTIVE | RUN_COMMIT), 0) << c.what;
    EXPECT_EQ(Steps(), c.steps) << c.what;
    EXPECT_EQ(Ids(doc->history), "") << c.what;
    EXPECT_EQ(doc->GetUndoTop(), nullptr) << c.what;
  }
}

TEST_F(RunProtocol, TheActiveDocumentsToolMayRefuse) {
  CImageDocument* doc = NewDocument();
  Shell().active = doc;
  Shell().mayEnd = 0;
  CStepCommand command(doc, "a");
  EXPECT_EQ(command.Run(3), 0);
  // The refusal comes before Prepare and Commit, yet Finish still runs.
  EXPECT_EQ(Steps(), Strings{"Finish a"});
  EXPECT_EQ(Shell().mayEndFlags, std::vector<int>{0});
  Shell().mayEnd = 1;
  Steps().clear();
  EXPECT_EQ((new CStepCommand(doc, "b"))->Run(3), 1);
  EXPECT_EQ(Shell().afterCommand, 1);  // told after the command
}

TEST_F(RunProtocol, ABackgroundCommandOnABusyDocumentFinishesUnrun) {
  CImageDocument* doc = NewDocument();
  Shell().background = 1;
  doc->busy = 1;
  CStepCommand command(doc, "a");
  EXPECT_EQ(command.Run(RUN_COMMIT | RUN_BACKGROUND), 0);
  // The busy check comes after Commit, so an entry has already been recorded by then and has to be
  // taken out again.
  EXPECT_EQ(Steps(), (Strings{"Prepare a", "Commit a", "Finish a"}));
  EXPECT_EQ(Ids(doc->history), "");  // its entry withdrawn
  EXPECT_EQ(doc->busy, 0);
}

TEST_F(RunProtocol, ACommandWhoseJobCannotStartRunsInTheForeground) {
  CImageDocument* doc = NewDocument();
  Shell().background = 1;
  // The registry reports a job at work, so no active job can be started.
  SetEvent(doc->jobBlock->busyEvent);
  auto* command = new CStepCommand(doc, "a");
  EXPECT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  ResetEvent(doc->jobBlock->busyEvent);
  // Exactly one Do: falling back to the foreground must not apply the change a second time.
  EXPECT_EQ(std::count(Steps().begin(), Steps().end(), "Do a"), 1);
  EXPECT_EQ(doc->busy, 0);
  EXPECT_FALSE(doc->IsBusy());
  EXPECT_EQ(doc->GetUndoTop(), command);
}

// The run answered 1 when the job took the command on, so a change that fails in the job is
// taken back and the command deleted there.
TEST_F(RunProtocol, ACommandWhoseJobFailsIsDeletedWhenTheJobEnds) {
  CImageDocument* doc = NewDocument();
  Shell().background = 1;
  auto* command = new CStepCommand(doc, "a");
  command->doResult = 0;
  // The command is gone once the job has ended, so the pointer must not be used below this call.
  // The log is read without waiting, which relies on the job being over when Run returns.
  EXPECT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  EXPECT_EQ(Steps(), (Strings{"Prepare a", "Commit a", "Do a", "Done a", "Finish a", "deleted a"}));
  EXPECT_EQ(Ids(doc->history), "");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  EXPECT_EQ(doc->busy, 0);
}

TEST_F(RunProtocol, AnUncommittedSuccessDeletesItself) {
  CImageDocument* doc = NewDocument();
  // With no flags nothing is committed and the undo stack does not take the command, so it deletes
  // itself even though it succeeded.
  EXPECT_EQ((new CStepCommand(doc, "a"))->Run(0), 1);
  EXPECT_EQ(Steps().back(), "deleted a");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

TEST_F(RunProtocol, EditingIsRefusedWhilePickToolsDragASheetIsOpenOrTheDocumentIsBusy) {
  struct Case {
    int tool, dragging, sheet, busy;
    bool editable;
  };
  const Case cases[] = {
      {0, 0, 0, 0, true},
      {34501, 1, 0, 0, false},  // the object pick tool
      {34509, 1, 0, 0, false},  // the mask pick tool
      {34509, 0, 0, 0, true},
      {34502, 1, 0, 0, true},  // another tool's drag does not count
      {0, 0, 1, 0, false},
      {0, 0, 0, 1, false},
  };
  CImageDocument* doc = NewDocument();
  for (const Case& c : cases) {
    // All four conditions are set for every case, so nothing carries over from the case before.
    Shell().toolId = c.tool;
    Shell().dragging = c.dragging;
    Shell().modalSheet = c.sheet;
    doc->busy = c.busy;
    EXPECT_EQ(CCommand::CanEditDocument(doc), c.editable)
        << c.tool << " " << c.dragging << " " << c.sheet << " " << c.busy;
  }
  // The last case leaves the document busy.
  doc->busy = 0;
}

TEST_F(RunProtocol, CommandsWithoutUndoDataStillBecomeTheNewestEntry) {
  CImageDocument* doc = NewDocument();
  auto* command = new CStepCommand(doc, "a", 3);
  EXPECT_EQ(command->Run(RUN_COMMIT | RUN_NO_UNDO), 1);
  EXPECT_FALSE(command->IsUndoable());
  EXPECT_EQ(doc->GetUndoTop(), command);
  EXPECT_EQ(command->undoRecord, nullptr);
  // With no undo record there is nothing to take back: Undo answers 0 and the command stays on top
  // instead of being stepped over.
  EXPECT_EQ(doc->Undo(), 0);
  EXPECT_EQ(doc->GetUndoTop(), command);
}

TEST_F(RunProtocol, AnOrdinaryCommandEndsTheChanceToRepeatOnlyWhileArmed) {
  CImageDocument* doc = NewDocument();
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // Puts a call into the repeat history first; with an empty one the last check would hold without
  // any clearing.
  doc->repeatHistory->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  doc->repeatValid = 1;
  doc->repeatArmed = 0;
  (new CStepCommand(doc, "a"))->Run(RUN_COMMIT);
  EXPECT_EQ(doc->repeatValid, 1);
  // The same kind of run now clears both the valid flag and the recorded list; unarmed, it left
  // the flag at 1.
  doc->repeatArmed = 1;
  (new CStepCommand(doc, "b"))->Run(RUN_COMMIT);
  EXPECT_EQ(doc->repeatValid, 0);
  EXPECT_TRUE(doc->repeatHistory->GetList().IsEmpty());
}

}  // namespace
}  // namespace cmd_test
