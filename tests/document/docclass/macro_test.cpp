#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/history_commands.h"
#include "document/commands/record_selection.h"
#include "raster/fill.h"
#include "document/commands/undo_commands.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

class Macro : public CommandTest {
 protected:
  // The script's ids, an entry that a command recorded (it has arguments) marked with '*'.
  std::string Script() {
    std::string out;
    CRecordedCommandList& list = scriptHistory_->GetList();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      const CRecordedCommand* record = list.GetNext(pos);
      if (!out.empty()) out += ' ';
      out += std::to_string(record->DispatchId());
      if (record->ArgumentCount()) out += '*';
    }
    return out;
  }
  // The arguments of a call in parameter order.
  static std::vector<int> Args(const CRecordedCommand* record) {
    std::vector<int> out;
    VARIANT v;
    VariantInit(&v);
    for (UINT i = 0; record->GetArgument(i, &v); ++i) out.push_back(v.lVal);
    return out;
  }
};

struct InsertCase {
  int position;
  int insertMode;
  int keepRepeats;
  DISPID id;  // the committed call; 1, 2, 3 repeat the script's entries
  const char* script;
  int positionAfter;
};

TEST_F(Macro, CommitsGoIntoTheScriptAtTheInsertPosition) {
  const InsertCase cases[] = {
      // Insert mode: the copy goes after the entry at the position, which moves onto it; a
      // repeat of that entry is replaced.
      {0, 1, 1, 9, "1 9* 2 3", 1},
      {0, 1, 0, 9, "1 9* 2 3", 1},
      {0, 1, 0, 1, "1* 2 3", 0},  // the first entry replaced, the copy stays first
      {1, 1, 0, 2, "1 2* 3", 1},
      {1, 1, 1, 2, "1 2 2* 3", 2},
      {3, 1, 0, 3, "1 2 3*", 4},  // past the end: appended, replacing a repeat of the last
      {3, 1, 1, 3, "1 2 3 3*", 4},
      // Overwrite mode: the copy replaces the entry at the position.
      {0, 0, 0, 1, "1* 2 3", 1},
      {1, 0, 1, 9, "1 9* 3", 2},
      {3, 0, 0, 3, "1 2 3*", 4},
      {3, 0, 0, 9, "1 2 3 9*", 4},
      {3, 0, 1, 9, "1 2 3 9*", 4},
  };
  for (const InsertCase& c : cases) {
    scriptHistory_->Clear();
    RecordInto({1, 2, 3}, c.position, c.insertMode);
    CImageDocument* doc = NewDocument();
    auto* command = new CStepCommand(doc, "n", 7);
    command->recordId = c.id;
    command->keepRepeats = c.keepRepeats;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1);
    const std::string where = std::to_string(c.position) + " insert " +
                              std::to_string(c.insertMode) + " keep " +
                              std::to_string(c.keepRepeats) + " id " + std::to_string(c.id);
    EXPECT_EQ(Script(), c.script) << where;
    EXPECT_EQ(script_.insertPosition, c.positionAfter) << where;
    EXPECT_EQ(Ids(doc->history), std::to_string(c.id)) << where;
  }
}

TEST_F(Macro, EveryEntryOfACommitGoesInAndUncommitTakesExactlyThoseBack) {
  RecordInto({1, 2, 3}, 0, 1);
  CImageDocument* doc = NewDocument();
  CStepCommand command(doc, "a", 7);
  command.extraIds = {38, 39};  // settings calls of the same commit
  command.BeginRecording();
  command.Commit();
  EXPECT_EQ(Ids(doc->history), "1001 38 39");
  EXPECT_EQ(Script(), "1 1001* 38 39 2 3");
  EXPECT_EQ(script_.insertPosition, 3);
  command.Uncommit();
  EXPECT_EQ(Ids(doc->history), "");
  EXPECT_EQ(Script(), "1 2 3");
  EXPECT_EQ(script_.insertPosition, 0);
}

TEST_F(Macro, RepeatedColourSelectionsCollapseUnlessRepeatsAreKept) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(RecordColorSelection(1, doc, &red, 1));
  EXPECT_EQ(Ids(doc->history), "62");
  EXPECT_EQ(Script(), "62*");
  for (int i = 0; i < 2; ++i) {
    auto* command = new CStepCommand(doc, "k", i);
    command->recordId = AUTO_ID_PAINT_COLOUR;
    command->Run(RUN_COMMIT);
  }
  EXPECT_EQ(Ids(doc->history), "62 62 62");
  EXPECT_EQ(Script(), "62* 62* 62*");
}

TEST_F(Macro, ColourSelectionsRecordTheirModelAndComponents) {
  struct Case {
    ColorRec colour;
    DISPID id;
    std::vector<int> args;
  };
  const Case cases[] = {
      {ClrPlain(CLR_CMYK, 10, 20, 30, 40), 62, {3, 10, 20, 30, 40}},
      {ClrPlain(CLR_BW, 1, 2, 3, 4), 62, {8, 0x04030201, 0, 0, 0}},
      {ClrPlain(CLR_GRAY, 77, 5, 6, 7), 62, {9, 77, 0, 0, 0}},
      {ClrPlain(CLR_LAB, 50, 60, 70, 80), 62, {12, 50, 60, 70, 0}},
      {ClrPlain(CLR_RGB, 10, 20, 30, 0), 62, {5, 30, 20, 10, 0}},  // blue, green, red reversed
      {ClrPlain(CLR_CMY, 0, 255, 255, 0), 62, {5, 255, 0, 0, 0}},  // others: converted to RGB
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewDocument();
    ASSERT_TRUE(RecordColorSelection(1, doc, &c.colour, 1));
    ASSERT_EQ(doc->history->GetCount(), 1);
    EXPECT_EQ(doc->history->EntryAt(0)->DispatchId(), c.id);
    EXPECT_EQ(Args(doc->history->EntryAt(0)), c.args) << c.colour.model;
  }
  // Without a colour: the current one, the paper colour for 0.
  CImageDocument* doc = NewDocument();
  ASSERT_TRUE(RecordColorSelection(0, doc, nullptr, 1));
  EXPECT_EQ(doc->history->EntryAt(0)->DispatchId(), AUTO_ID_PAPER_COLOUR);
  EXPECT_EQ(Args(doc->history->EntryAt(0)), (std::vector<int>{5, 255, 255, 255, 0}));
}

// A graded fill of four stops, as a fill command defines it.
FillRec* FourStopFill() {
  const ColorRec stops[4] = {ClrPlain(CLR_RGB, 0, 0, 255, 0), ClrPlain(CLR_RGB, 0, 255, 0, 0),
                             ClrPlain(CLR_RGB, 255, 0, 0, 0), ClrPlain(CLR_GRAY, 128, 0, 0, 0)};
  const uint32_t positions[4] = {0, 30, 60, 100};
  FillRec* fill = ImgFillCreate(FILL_RADIAL, 64, 4, stops, positions, nullptr, nullptr, 0, 0, 0,
                                0, nullptr, nullptr, 0);
  fill->angle = 45;
  fill->edgePad = 5;
  fill->centerX = -20;
  fill->centerY = 30;
  fill->midpoint = 40;
  return fill;
}

TEST_F(Macro, AGradedFillRecordsItsStopsAndGeometryAsOneGroup) {
  RecordInto({1}, 1, 1);
  CImageDocument* doc = NewDocument();
  FillRec* fill = FourStopFill();
  ASSERT_TRUE(RecordFillSelection(fill, doc, 1));
  EXPECT_EQ(Ids(doc->history), "283[164 164 164 164 165]");
  // All of it in the script, not only the last call.
  ASSERT_EQ(scriptHistory_->GetCount(), 2);
  CRecordedCommandList* calls = scriptHistory_->EntryAt(1)->SubList();
  ASSERT_NE(calls, nullptr);
  ASSERT_EQ(calls->GetCount(), 5);
  EXPECT_EQ(Args(calls->GetHead()), (std::vector<int>{5, 255, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Args(calls->GetAt(calls->FindIndex(3))), (std::vector<int>{9, 128, 0, 0, 0, 100, 3}));
  // Kind, stop count, then steps, angle, edge pad, centre x and y, midpoint.
  EXPECT_EQ(Args(calls->GetTail()), (std::vector<int>{4, 4, 64, 45, 5, -20, 30, 40}));
  ImgFillFree(fill);
}

TEST_F(Macro, UniformFillsAreOneCallAndOtherKindsRecordNothing) {
  CImageDocument* doc = NewDocument();
  const ColorRec stop = ClrPlain(CLR_GRAY, 9, 0, 0, 0);
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &stop, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  ASSERT_TRUE(RecordFillSelection(fill, doc, 1));
  ASSERT_EQ(Ids(doc->history), "163");
  EXPECT_EQ(Args(doc->history->EntryAt(0)), (std::vector<int>{9, 9, 0, 0, 0}));
  ImgFillSet(fill, FILL_NONE, 0, 1, &stop, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr,
             nullptr, 0);
  ASSERT_TRUE(RecordFillSelection(fill, doc, 1));
  EXPECT_EQ(Ids(doc->history), "163");
  EXPECT_FALSE(RecordFillSelection(nullptr, doc, 1));
  ImgFillFree(fill);
}

TEST_F(Macro, CallsThatGoIntoAnOpenGroupAreCommittedAndTakenBackToo) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  FillRec* fill = FourStopFill();
  ASSERT_TRUE(RecordFillSelection(fill, doc, 1));  // its group stays open
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ASSERT_TRUE(RecordColorSelection(1, doc, &red, 1));
  ASSERT_TRUE(RecordColorSelection(1, doc, &red, 1));  // replaces the one before, in the group
  EXPECT_EQ(Ids(doc->history), "283[164 164 164 164 165 62]");
  EXPECT_EQ(Script(), "283 62*");
  CStepCommand command(doc, "k", 1);
  command.recordId = AUTO_ID_PAINT_COLOUR;
  command.BeginRecording();
  command.Commit();
  EXPECT_EQ(Ids(doc->history), "283[164 164 164 164 165 62 62]");
  EXPECT_EQ(Script(), "283 62* 62*");
  command.Uncommit();
  EXPECT_EQ(Ids(doc->history), "283[164 164 164 164 165 62]");
  EXPECT_EQ(Script(), "283 62*");
  ImgFillFree(fill);
}

TEST_F(Macro, ACommitOnALongHistoryTakesItsOwnEntriesInOrder) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  for (int i = 0; i < 1000; ++i) {
    AutoInvoke(&doc->recorder, i % 2 ? 46 : 45, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  const auto newest = [doc](int n) {
    std::string out;
    CRecordedCommandList& list = doc->history->GetList();
    POSITION pos = list.FindIndex(list.GetCount() - n);
    while (pos) {
      if (!out.empty()) out += ' ';
      out += std::to_string(list.GetNext(pos)->DispatchId());
    }
    return out;
  };
  // The repeat of the newest entry replaces it; the settings call after it stays.
  CStepCommand repeat(doc, "r", 3);
  repeat.recordId = 46;
  repeat.keepRepeats = 0;
  repeat.extraIds = {38};
  repeat.BeginRecording();
  repeat.Commit();
  EXPECT_EQ(doc->history->GetCount(), 1001);
  EXPECT_EQ(newest(4), "46 45 46 38");
  EXPECT_EQ(Script(), "46* 38");
  repeat.Uncommit();
  EXPECT_EQ(doc->history->GetCount(), 999);
  EXPECT_EQ(newest(2), "46 45");
  EXPECT_EQ(Script(), "");

  // Calls into a group left open at the end of the history are the commit's too.
  FillRec* fill = FourStopFill();
  ASSERT_TRUE(RecordFillSelection(fill, doc, 1));
  CStepCommand colour(doc, "c", 1);
  colour.recordId = AUTO_ID_PAINT_COLOUR;
  colour.BeginRecording();
  colour.Commit();
  const std::string ids = Ids(doc->history);
  EXPECT_EQ(ids.substr(ids.size() - 30), "45 283[164 164 164 164 165 62]");
  EXPECT_EQ(Script(), "283 62*");
  colour.Uncommit();
  EXPECT_EQ(doc->history->GetCount(), 1000);
  EXPECT_EQ(doc->history->EntryAt(999)->SubList()->GetCount(), 5);
  ImgFillFree(fill);
}

// A fill command: its call opens a group, the fill's definition goes inside, and its end call
// closes it.
class CFillTestCommand : public CStepCommand {
 public:
  CFillTestCommand(CImageDocument* doc, FillRec* f) : CStepCommand(doc, "fill"), fill(f) {}
  void Commit() override {
    AutoInvoke(&document->recorder, 178, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    RecordFillSelection(fill, document, 0);
    AutoInvoke(&document->recorder, 345, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    CDocCommand::Commit();
  }
  FillRec* fill;
};

TEST_F(Macro, AFillCommandIsTakenBackWhole) {
  RecordInto({1, 2}, 2, 0);
  CImageDocument* doc = NewDocument();
  FillRec* fill = FourStopFill();
  CFillTestCommand command(doc, fill);
  command.doResult = 0;  // the fill fails after its commit
  EXPECT_EQ(command.Run(RUN_COMMIT), 0);
  EXPECT_EQ(Ids(doc->history), "");
  EXPECT_EQ(Script(), "1 2");
  EXPECT_EQ(script_.insertPosition, 2);
  command.doResult = 1;
  Steps().clear();
  command.BeginRecording();
  command.Commit();
  EXPECT_EQ(Ids(doc->history), "178[164 164 164 164 165 345]");
  EXPECT_EQ(Ids(scriptHistory_), "1 2 178[164 164 164 164 165 345]");
  command.Uncommit();
  EXPECT_EQ(Ids(scriptHistory_), "1 2");
  ImgFillFree(fill);
}

TEST_F(Macro, AReplayInInsertModeTakesBackOnlyItsOwnCopy) {
  RecordInto({1, 2, 3}, 0, 1);
  CImageDocument* doc = NewDocument();
  auto* command = new CStepCommand(doc, "x", 7);
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Script(), "1 1001* 2 3");
  EXPECT_EQ(command->Replay(), 1);  // the played command replaced it on the undo list
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].runFlags, 0x82);
  EXPECT_EQ(Script(), "1 1001* 1001* 2 3");
  EXPECT_EQ(Ids(doc->history), "1001 1001");
  EXPECT_EQ(Values()["played"], 7);
  EXPECT_NE(std::find(Steps().begin(), Steps().end(), "deleted x"), Steps().end());
}

TEST_F(Macro, ActivatingAWindowPutsOneCallIntoTheScriptOnly) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  EXPECT_EQ((new CChildFrameCommand(doc))->Run(7), 1);
  EXPECT_EQ((new CChildFrameCommand(doc))->Run(7), 1);  // a repeat replaces it
  EXPECT_EQ(Script(), "344*");
  EXPECT_EQ(Args(scriptHistory_->EntryAt(0)), (std::vector<int>{8, 8}));
  EXPECT_EQ(Ids(doc->history), "");
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

TEST_F(Macro, TheMacroPanelHearsOfEveryCommitAndFinishWhileRecording) {
  CImageDocument* doc = NewDocument();
  (new CStepCommand(doc, "a"))->Run(RUN_COMMIT);
  EXPECT_EQ(Shell().macroPanelTold, 0);  // not recording
  RecordInto({}, 0, 0);
  (new CStepCommand(doc, "b"))->Run(RUN_COMMIT);  // its Commit and its Finish
  EXPECT_EQ(Shell().macroPanelTold, 2);
  CStepCommand failing(doc, "c");
  failing.doResult = 0;
  failing.Run(RUN_COMMIT);  // its Commit, its Uncommit and its Finish
  EXPECT_EQ(Shell().macroPanelTold, 5);
  // A commit outside the run, as a view's setting makes it.
  CToggleSettingCommand(doc, 1, 34590).Commit();
  EXPECT_EQ(Script(), "1001* 38*");
  EXPECT_EQ(Shell().macroPanelTold, 6);
}

// Undo takes the command's calls out of the script and redo puts them back: the panel hears of
// both, so that it lists the script as it stands.
TEST_F(Macro, TheMacroPanelHearsOfAnUndoAndARedoWhileRecording) {
  RecordInto({}, 0, 0);
  CImageDocument* doc = NewDocument();
  (new CStepCommand(doc, "a"))->Run(RUN_COMMIT);
  const int told = Shell().macroPanelTold;
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Script(), "");
  EXPECT_EQ(Shell().macroPanelTold, told + 1);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Script(), "1001*");
  EXPECT_EQ(Shell().macroPanelTold, told + 2);
}

struct PastSaveCase {
  const char* name;
  bool undoneBeforeSave;
  bool callAfterSave;  // a call recorded beside the undo lists once the file was written
  const char* historyAfterRedo;
};

// A save starts the history again from the file it wrote. An undo of a command made before the
// save finds none of the command's entries there, and its redo puts none there either: the file
// holds the command already. The copies in the script go and come back all the same. A command
// undone before the save is not in the file: its redo goes into the history after it.
TEST_F(Macro, ARedoPutsBackWhatItsUndoTookAway) {
  const PastSaveCase cases[] = {
      {"the file alone", false, false, "40"},
      {"a call after the file", false, true, "40 77"},
      {"undone before the save", true, false, "40 1001"},
  };
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  for (const PastSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordInto({}, 0, 0);
    CImageDocument* doc = NewDocument();
    (new CStepCommand(doc, "a"))->Run(RUN_COMMIT);
    if (c.undoneBeforeSave) {
      ASSERT_EQ(doc->Undo(), 1);
    }
    doc->history->Clear();
    doc->historyValid = 1;
    CStepCommand open(doc, "open", 5);
    open.recordId = 40;
    open.CommitToHistoryOnly();
    if (c.callAfterSave) {
      doc->history->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    }
    if (!c.undoneBeforeSave) {
      ASSERT_EQ(Script(), "1001*");
      ASSERT_EQ(doc->Undo(), 1);
    }
    EXPECT_EQ(Script(), "");
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(doc->Redo(), 1);
      EXPECT_EQ(Ids(doc->history), c.historyAfterRedo);
      EXPECT_EQ(Script(), "1001*");
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(Script(), "");
    }
  }
}

}  // namespace
}  // namespace cmd_test
