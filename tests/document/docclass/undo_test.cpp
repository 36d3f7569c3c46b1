#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/commands/command_strings.h"
#include "document/commands/undo_record.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "raster/image.h"
#include "raster/cache/image_fill.h"
#include "tests/document/docclass/command_fixture.h"
#include "tests/document/docclass/menu_item.h"

namespace cmd_test {
namespace {

using Strings = std::vector<std::string>;

class Undo : public CommandTest {
 protected:
  // A committed step command on the document.
  CStepCommand* RunStep(CImageDocument* doc, const std::string& name, int value = 1) {
    auto* command = new CStepCommand(doc, name, value);
    EXPECT_EQ(command->Run(RUN_COMMIT), 1);
    return command;
  }
  static bool Has(const std::string& step) {
    return std::find(Steps().begin(), Steps().end(), step) != Steps().end();
  }
};

TEST_F(Undo, TheModeDecidesWhatIsKept) {
  struct Case {
    int mode;
    int checkpoint;
    bool undoData;
    const char* history;
  };
  const Case cases[] = {
      {0, 0, false, ""},
      {1, 0, true, ""},  // emptied after every commit
      {1, 1, true, "1001 1001"},  // unless a checkpoint starts it
      {2, 0, false, "1001 1001"},
      {3, 0, true, "1001 1001"},
  };
  for (const Case& c : cases) {
    SetUndoMode(c.mode, 0);
    SetUndoDepth(2);
    CImageDocument* doc = NewDocument();
    doc->historyValid = c.checkpoint;
    RunStep(doc, "a");
    CStepCommand* second = RunStep(doc, "b");
    EXPECT_EQ(second->undoRecord != nullptr, c.undoData) << c.mode;
    EXPECT_EQ(Ids(doc->history), c.history) << c.mode << " " << c.checkpoint;
  }
}

TEST_F(Undo, ModeChangesFreeUndoDataAndHistoriesOfEveryDocument) {
  struct Case {
    int from, to;
    bool dataKept, historyKept;
  };
  const Case cases[] = {
      {1, 3, true, true},   {3, 1, true, false},  {3, 2, false, true},
      {2, 1, false, false}, {1, 0, false, false}, {2, 3, false, true},
  };
  for (const Case& c : cases) {
    SetUndoMode(3, 0);
    CImageDocument* docs[2] = {NewDocument(), NewDocument()};
    for (CImageDocument* doc : docs) {
      doc->historyValid = 1;
      RunStep(doc, "a");
    }
    SetUndoMode(c.from, 0);
    SetUndoMode(c.to, 1);
    for (CImageDocument* doc : docs) {
      EXPECT_EQ(doc->GetUndoTop()->undoRecord != nullptr, c.dataKept) << c.from << "->" << c.to;
      EXPECT_EQ(doc->history->GetCount() == 1, c.historyKept) << c.from << "->" << c.to;
      EXPECT_EQ(doc->historyValid == 1, c.historyKept) << c.from << "->" << c.to;
    }
  }
}

TEST_F(Undo, AtDepthOneOnlyTheNewestCommandCanBeUndone) {
  CImageDocument* doc = NewDocument();
  CStepCommand* first = RunStep(doc, "a", 1);
  EXPECT_NE(first->undoRecord, nullptr);
  RunStep(doc, "b", 2);
  EXPECT_TRUE(Has("deleted a"));  // pushed off the list
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Values()["b"], 0);
  EXPECT_EQ(doc->Undo(), 0);
  SetUndoDepth(3);
  for (const char* name : {"c", "d", "e"}) RunStep(doc, name);
  int undone = 0;
  while (doc->Undo()) ++undone;
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(doc->redoList.GetCount(), 3);
}

// The undo data freed is the entry's record and the record of the merge run before it; the
// command's own merge, made for the run at hand, stays.
TEST_F(Undo, AtDepthOneANewUndoRecordFreesTheNewestEntrysFirst) {
  SetUndoDepth(1);
  CImageDocument* doc = NewDocument();
  CStepCommand* first = RunStep(doc, "a");
  first->mergeUndo = new CValueUndo(doc, "merge a");
  CStepCommand second(doc, "b");
  second.runFlags = RUN_COMMIT;
  second.mergeUndo = new CValueUndo(doc, "merge b");
  EXPECT_TRUE(second.ReleaseUndo());
  EXPECT_EQ(first->undoRecord, nullptr);
  EXPECT_EQ(first->mergeUndo, nullptr);
  EXPECT_NE(second.mergeUndo, nullptr);
  second.runFlags = RUN_COMMIT | RUN_NO_UNDO;  // not undoable: nothing is freed
  EXPECT_FALSE(second.ReleaseUndo());
}

TEST_F(Undo, UndoingBesideALoneCheckpointEntryKeepsIt) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  doc->history->Invoke(45, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  RunStep(doc, "a");
  EXPECT_EQ(Ids(doc->history), "45 1001");
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Ids(doc->history), "45");  // the command's own entry went
  EXPECT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Ids(doc->history), "45 1001");  // committed again
  // A command that recorded nothing: the history is its checkpoint alone, which stays.
  auto* quiet = new CStepCommand(doc, "q");
  quiet->recordId = 0;
  doc->history->Clear();
  doc->history->Invoke(45, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
  quiet->Run(RUN_COMMIT);
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Ids(doc->history), "45");
}

TEST_F(Undo, OutOfMemorySwitchesUndoOffForTheRunOnly) {
  char path[] = "/tmp/limner-undo-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  IniSetPathOverride(path, 1);
  LoadUndoSettings();  // the defaults: mode 3, depth 1
  SetUndoDepth(5);
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  RunStep(doc, "a");
  UndoOutOfMemory(doc->record);
  EXPECT_EQ(Shell().warnings, Strings{ResLoadString(CMD_STR_UNDO_NO_MEMORY)});
  EXPECT_EQ(GetUndoMode(), 0);
  EXPECT_EQ(g_undoDepth, 1);
  EXPECT_EQ(doc->GetUndoTop()->undoRecord, nullptr);
  EXPECT_EQ(Ids(doc->history), "");
  SaveUndoSettings();
  const CString section(ResLoadString(CMD_STR_UNDO_SECTION));
  // Only what the user changed is written: the mode stays unwritten, the depth is 5.
  EXPECT_EQ(IniGetInt(section, CString(ResLoadString(CMD_STR_UNDO_MODE_KEY)), -1), -1);
  EXPECT_EQ(IniGetInt(section, CString(ResLoadString(CMD_STR_UNDO_DEPTH_KEY)), -1), 5);
  LoadUndoSettings();
  EXPECT_EQ(GetUndoMode(), 3);
  EXPECT_EQ(g_undoDepth, 5);
  IniSetInt(section, CString(ResLoadString(CMD_STR_UNDO_DEPTH_KEY)), 0);
  LoadUndoSettings();
  EXPECT_EQ(g_undoDepth, 1);  // a depth below 1 reads as 1
  IniSetPathOverride(path, 0);
  std::remove(path);
}

TEST_F(Undo, MenuTextsNameTheStepAndItsShortcut) {
  Shell().shortcuts[CMD_ID_UNDO] = "Ctrl+Z";
  Shell().shortcuts[CMD_ID_REDO] = "Ctrl+Y";
  CImageDocument* doc = NewDocument();
  RunStep(doc, "Paint");
  CString text;
  ASSERT_TRUE(doc->GetUndoTop()->undoRecord->GetMenuText(text));
  EXPECT_STREQ(text, (std::string(ResLoadString(CMD_STR_UNDO)) + " Paint\tCtrl+Z").c_str());
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_TRUE(doc->GetRedoTop()->undoRecord->GetMenuText(text));
  EXPECT_STREQ(text, (std::string(ResLoadString(CMD_STR_REDO)) + " Paint\tCtrl+Y").c_str());
  Shell().shortcuts.clear();
  ASSERT_TRUE(doc->GetRedoTop()->undoRecord->GetMenuText(text));
  EXPECT_STREQ(text, (std::string(ResLoadString(CMD_STR_REDO)) + " Paint").c_str());
  CUndoRecord byId(doc, nullptr, CMD_STR_UNDO_NO_MEMORY);
  CString description;
  EXPECT_TRUE(byId.GetDescription(description));
  EXPECT_STREQ(description, ResLoadString(CMD_STR_UNDO_NO_MEMORY));
}

// Paints the whole base image one grey level and back.
class CLevelUndo : public CUndoRecord {
 public:
  CLevelUndo(CImageDocument* doc, int before) : CUndoRecord(doc, "level", 0), kept(before) {}
  bool CanCapture() override { return true; }
  bool Restore(int) override {
    if (fail) return false;
    ImageHeader* base = document->record->objects->bitmap;
    const int now = *ImgPixelAddress(base, 0, 0);
    ImgFill(base, kept);
    kept = now;
    return true;
  }
  int kept;
  bool fail = false;
};

TEST_F(Undo, CaptureBeforeRendersTheStateBeforeAndLeavesTheRecordAsItWas) {
  CImageDocument* doc = NewDocument();
  ImgFill(doc->record->objects->bitmap, 200);
  auto* command = RunStep(doc, "a");
  delete command->undoRecord;
  auto* record = new CLevelUndo(doc, 40);
  command->undoRecord = record;
  const std::string history = Ids(doc->history);
  ImageHeader* image = nullptr;
  ImageHeader* mask = nullptr;
  ASSERT_TRUE(UndoTopCapture(&image, &mask, doc->record));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(mask, nullptr);  // no active object
  EXPECT_EQ(*ImgPixelAddress(image, 3, 3), 40);
  EXPECT_EQ(*ImgPixelAddress(doc->record->objects->bitmap, 3, 3), 200);
  EXPECT_EQ(record->state, UNDO_STATE_DONE);
  EXPECT_EQ(Ids(doc->history), history);
  ImgFree(image);
  image = nullptr;
  record->fail = true;
  EXPECT_TRUE(UndoTopCapture(&image, &mask, doc->record));  // answered, nothing handed out
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(record->live, 1);
}

TEST_F(Undo, AKeptCommandPushedOffTheListIsOnlyUnlinkedAndStillReplays) {
  CImageDocument* doc = NewDocument();
  auto* kept = new CStepCommand(doc, "k", 4);
  kept->keep = 1;
  kept->Run(RUN_COMMIT);
  EXPECT_EQ(doc->keptCommand, kept);
  RunStep(doc, "b");
  EXPECT_FALSE(Has("deleted k"));
  EXPECT_EQ(doc->undoList.Find(kept), nullptr);
  Values()["played"] = 0;
  EXPECT_EQ(kept->Replay(), 1);
  EXPECT_EQ(Values()["played"], 4);
  EXPECT_EQ(doc->keptCommand, kept);
}

// A command that refuses to be played a second time.
class COnceCommand : public CStepCommand {
 public:
  using CStepCommand::CStepCommand;
  bool CanRepeat() override { return false; }
};

// The repeat item `id` as the document's update handler leaves it.
MenuItem Updated(CImageDocument* doc, UINT id) {
  return UpdatedMenuItem(id, [&](CCmdUI* ui) {
    if (id == CMD_ID_REPEAT) doc->OnUpdateEditRepeat(ui);
    if (id == CMD_ID_REPEAT_KEPT) doc->OnUpdateEditRepeatKept(ui);
  });
}

TEST_F(Undo, TheRepeatItemsNameWhatTheyPlayAndPlayIt) {
  Shell().shortcuts[CMD_ID_REPEAT] = "F4";
  const std::string repeat = ResLoadString(CMD_STR_REPEAT);
  const std::string last = ResLoadString(CMD_STR_REPEAT_KEPT);
  const std::string nothing = repeat + " " + ResLoadString(CMD_STR_REPEAT_NONE) + "\tF4";
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), (MenuItem{false, nothing}));
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT_KEPT), (MenuItem{false, last}));

  // A commit names the command by the first word of its history entry's text.
  CStepCommand* step = RunStep(doc, "a", 3);
  const CHistoryEntry* newest = doc->history->EntryAt(doc->history->GetCount() - 1);
  const std::string entry = newest->FormatText().GetString();
  EXPECT_FALSE(step->text.IsEmpty());
  EXPECT_EQ(std::string(step->text.GetString()), entry.substr(0, entry.find(' ')));
  // The newest entry, named as its Undo item names it, plays again and goes onto the undo list.
  const std::string undo = ResLoadString(CMD_STR_UNDO);
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), (MenuItem{true, repeat + " a\tF4"}));
  EXPECT_EQ(UpdatedMenuItem(CMD_ID_UNDO, [&](CCmdUI* ui) { doc->OnUpdateEditUndo(ui); }).text,
            undo + " a");
  Values()["played"] = 0;
  doc->OnEditRepeat();
  EXPECT_EQ(Values()["played"], 3);
  ASSERT_NE(doc->GetUndoTop(), nullptr);
  ASSERT_NE(doc->GetUndoTop()->undoRecord, nullptr);
  CString played;
  doc->GetUndoTop()->undoRecord->GetDescription(played);
  ASSERT_FALSE(played.IsEmpty());
  // Nothing left to undo: the newest redo entry is the one.
  ASSERT_EQ(doc->Undo(), 1);
  const std::string named = repeat + " " + played.GetString() + "\tF4";
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), (MenuItem{true, named}));
  // Without a history to play from it is greyed, still named.
  doc->historyValid = 0;
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), (MenuItem{false, named}));
  doc->historyValid = 1;
  // A command that keeps no undo data is named by its text.
  auto* bare = new CStepCommand(doc, "bare", 5);
  bare->undoable = false;
  ASSERT_EQ(bare->Run(RUN_COMMIT), 1);
  ASSERT_EQ(bare->undoRecord, nullptr);
  bare->text = "Step";
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), (MenuItem{true, repeat + " Step\tF4"}));
  // A command that must not be applied twice is not offered, and the action leaves it.
  auto* once = new COnceCommand(doc, "once", 9);
  ASSERT_EQ(once->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), (MenuItem{false, nothing}));
  Values()["played"] = 0;
  doc->OnEditRepeat();
  EXPECT_EQ(Values()["played"], 0);

  // The kept command is named by its undo record's description and plays again.
  auto* kept = new CStepCommand(doc, "k", 4);
  kept->keep = 1;
  ASSERT_EQ(kept->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Updated(doc, CMD_ID_REPEAT_KEPT), (MenuItem{true, last + " k"}));
  doc->OnEditRepeatKept();
  EXPECT_EQ(Values()["played"], 4);
  Shell().shortcuts.clear();
}

// Only a command that has a call to play again is offered: the carrier of an edit made outside
// the command protocol (a combination of images, an edit of the guides) holds an undo step and
// nothing to play, whether it is the newest undo entry or, undone, the newest redo entry.
TEST_F(Undo, TheRepeatItemOffersWhatCanRunAgainAndNotACarrier) {
  const std::string repeat = ResLoadString(CMD_STR_REPEAT);
  const std::string nothing = repeat + " " + ResLoadString(CMD_STR_REPEAT_NONE);
  struct Case {
    const char* what;
    bool carrier;
    bool undone;
    MenuItem item;
  };
  const Case cases[] = {
      {"a real command", false, false, {true, repeat + " a"}},
      {"a real command undone", false, true, {true, repeat + " a"}},
      {"a carrier", true, false, {false, nothing}},
      {"a carrier undone", true, true, {false, nothing}},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewDocument();
    doc->historyValid = 1;
    Values()["played"] = 0;
    if (c.carrier) {
      auto* carrier = new CRecordedEditCommand(doc);
      carrier->undoRecord = new CValueUndo(doc, "a");
      ASSERT_TRUE(carrier->undoRecord->Save());
      ASSERT_EQ(carrier->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND), 1) << c.what;
      ASSERT_EQ(doc->GetUndoTop(), carrier) << c.what;
    } else {
      RunStep(doc, "a", 3);
    }
    if (c.undone) ASSERT_EQ(doc->Undo(), 1) << c.what;
    EXPECT_EQ(Updated(doc, CMD_ID_REPEAT), c.item) << c.what;
    const CCommand* undoTop = doc->GetUndoTop();
    const CCommand* redoTop = doc->GetRedoTop();
    doc->OnEditRepeat();
    EXPECT_EQ(Values()["played"], c.item.enabled ? 3 : 0) << c.what;
    if (!c.item.enabled) {
      EXPECT_EQ(doc->GetUndoTop(), undoTop) << c.what;
      EXPECT_EQ(doc->GetRedoTop(), redoTop) << c.what;
    }
  }
}

TEST_F(Undo, UndoWithoutEntryOrRecordChangesNothing) {
  CImageDocument* doc = NewDocument();
  EXPECT_EQ(doc->Undo(), 0);
  EXPECT_EQ(doc->Redo(), 0);
  CStepCommand* command = RunStep(doc, "a");
  delete command->undoRecord;
  command->undoRecord = nullptr;
  EXPECT_EQ(doc->Undo(), 0);
  EXPECT_EQ(doc->GetUndoTop(), command);
  EXPECT_EQ(doc->GetRedoTop(), nullptr);
}

TEST_F(Undo, UndoTogglesTheMainRecordFirstAndRedoTheMergeRecordFirst) {
  CImageDocument* doc = NewDocument();
  CStepCommand* command = RunStep(doc, "main");
  command->mergeUndo = new CValueUndo(doc, "merge");
  Steps().clear();
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Steps(), (Strings{"Toggle main", "Toggle merge"}));
  EXPECT_EQ(Ids(doc->history), "");
  Steps().clear();
  EXPECT_EQ(doc->Redo(), 1);
  // The command's entries come back once, with its main record.
  EXPECT_EQ(Steps(), (Strings{"Toggle merge", "Toggle main", "Commit main"}));
  EXPECT_EQ(Ids(doc->history), "1001");
  // A merge record that gives its floating object back once is dropped, and redo goes on.
  static_cast<CValueUndo*>(command->mergeUndo)->fail = true;
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_EQ(command->mergeUndo, nullptr);
  EXPECT_EQ(doc->Redo(), 1);
  EXPECT_EQ(doc->GetUndoTop(), command);
}

TEST_F(Undo, AFinishedCommandAfterUndoEmptiesTheRedoList) {
  CImageDocument* doc = NewDocument();
  RunStep(doc, "a");
  ASSERT_EQ(doc->Undo(), 1);
  RunStep(doc, "b");
  EXPECT_TRUE(Has("deleted a"));
  EXPECT_EQ(doc->GetRedoTop(), nullptr);
}

TEST_F(Undo, ClearingKeepsOrDeletesEntriesAndTheKeptCommand) {
  SetUndoDepth(3);
  CImageDocument* doc = NewDocument();
  auto* kept = new CStepCommand(doc, "k");
  kept->keep = 1;
  kept->Run(RUN_COMMIT);
  kept->mergeUndo = new CValueUndo(doc, "merge k");
  RunStep(doc, "b")->mergeUndo = new CValueUndo(doc, "merge b");
  doc->ClearUndo(1);
  EXPECT_EQ(doc->undoList.GetCount(), 2);
  EXPECT_EQ(doc->keptCommand, nullptr);  // it was among the entries
  // The entries keep no undo data: neither their records nor those of their merges.
  for (POSITION pos = doc->undoList.GetHeadPosition(); pos;) {
    const CCommand* entry = doc->undoList.GetNext(pos);
    EXPECT_EQ(entry->undoRecord, nullptr);
    EXPECT_EQ(entry->mergeUndo, nullptr);
  }
  EXPECT_EQ(doc->Undo(), 0);
  // A kept command on no list goes with ClearUndo(0).
  auto* lonely = new CStepCommand(doc, "lonely");
  doc->keptCommand = lonely;
  doc->ClearUndo(0);
  EXPECT_TRUE(Has("deleted lonely"));
  EXPECT_TRUE(Has("deleted k"));
  EXPECT_EQ(doc->keptCommand, nullptr);
  EXPECT_TRUE(doc->undoList.IsEmpty());
}

TEST_F(Undo, AReplacedKeptCommandThatNoListHoldsIsDeleted) {
  CImageDocument* doc = NewDocument();
  auto* first = new CStepCommand(doc, "first");
  first->keep = 1;
  first->Run(RUN_COMMIT);
  auto* second = new CStepCommand(doc, "second");
  second->keep = 1;
  second->Run(RUN_COMMIT);  // pushes `first` off the list and replaces it
  EXPECT_TRUE(Has("deleted first"));
  EXPECT_EQ(doc->keptCommand, second);
  SetUndoDepth(2);
  auto* third = new CStepCommand(doc, "third");
  third->keep = 1;
  third->Run(RUN_COMMIT);  // `second` is still on the undo list: it stays
  EXPECT_FALSE(Has("deleted second"));
}

// The entry goes, and with it what was undone after it: that was done on top of it.
TEST_F(Undo, AFailingToggleIsReportedAndItsEntryDropped) {
  SetUndoDepth(3);
  CImageDocument* doc = NewDocument();
  CStepCommand* command = RunStep(doc, "a", 9);
  RunStep(doc, "later", 4);
  ASSERT_EQ(doc->Undo(), 1);
  static_cast<CValueUndo*>(command->undoRecord)->fail = true;
  EXPECT_EQ(doc->Undo(), 0);
  EXPECT_TRUE(Has("deleted a"));
  EXPECT_TRUE(Has("deleted later"));
  EXPECT_TRUE(doc->undoList.IsEmpty());
  EXPECT_TRUE(doc->redoList.IsEmpty());
  EXPECT_EQ(Shell().warnings, Strings{ResLoadString(CMD_STR_TOGGLE_FAILED)});
  // The same on the way back.
  CStepCommand* next = RunStep(doc, "b", 3);
  RunStep(doc, "after b", 5);
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(doc->Undo(), 1);
  static_cast<CValueUndo*>(next->undoRecord)->fail = true;
  EXPECT_EQ(doc->Redo(), 0);
  EXPECT_TRUE(Has("deleted b"));
  EXPECT_TRUE(Has("deleted after b"));
  EXPECT_TRUE(doc->redoList.IsEmpty());
}

}  // namespace
}  // namespace cmd_test
