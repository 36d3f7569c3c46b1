// The Edit menu's Checkpoint, Restore Checkpoint, Replay History and Repeat History by their
// keys on an open image, with the history dialog answered by Enter: the image goes back to the
// checkpoint, forward by the commands replayed, and back again.
#include <new>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/macro_script.h"
#include "automation/recording_driver.h"
#include "automation/ui/automation_ui.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/command_strings.h"
#include "document/commands/rect_undo.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/image_app.h"

namespace {

constexpr DISPID RECORDED_FILL = 9401;

// A fill that records itself, so that a history holds it.
class CRecordedFill : public CRectPaintCommand {
 public:
  explicit CRecordedFill(CImageDocument* doc)
      : CRectPaintCommand(doc, {2, 13, 17, 3}, ClrPlain(CLR_RGB, 20, 40, 220, 0)) {}
  void Commit() override {
    AutoInvoke(&document->recorder, RECORDED_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    CCommand::Commit();
  }
};

constexpr DISPID RECORDED_DARKEN = 9402;

// Takes a step off every byte of the base image: applied twice it gives another picture than
// once.
class CRecordedDarken : public CDocCommand {
 public:
  using CDocCommand::CDocCommand;
  void Commit() override {
    AutoInvoke(&document->recorder, RECORDED_DARKEN, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    CCommand::Commit();
  }
  int Do() override {
    ImageHeader* image = document->record->objects->bitmap;
    const RectL all = {0, image->height, image->width, 0};
    if (ReleaseUndo()) {
      undoRecord = new CRectUndo(document, "Darken", 0, all, UNDO_CAPTURE_AREA, nullptr, nullptr);
      if (!PrepareUndo()) return 0;
    }
    const int32_t stride = ImgRowBytesFor(image->width, 24);
    std::vector<uint8_t> rows(size_t(stride) * image->height);
    const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
    if (!ImgReadRect(&read)) return 0;
    for (uint8_t& byte : rows) byte = byte > 30 ? uint8_t(byte - 30) : 0;
    if (!ImgWriteRect(image, 0, 0, image->width, image->height, stride, rows.data(), 0)) return 0;
    DocAddDirtyRect(document->record, &all);
    document->InvalidateViews(&all, 0);
    return 1;
  }
};

void RecordedFill(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CRecordedFill(server.RequireDocument())));
}
void RecordedDarken(CAutomationServer& server, AutoArgs&) {
  AutoRunCommand(server, AutoMade(new (std::nothrow) CRecordedDarken(server.RequireDocument())));
}
const AutoMethodRow kRows[] = {{RECORDED_FILL, "RecordedFill", "", 0, RecordedFill},
                               {RECORDED_DARKEN, "RecordedDarken", "", 0, RecordedDarken}};

struct ItemState : CCmdUI {
  int enabled = -1;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

class HistoryMenu : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    AutomationUiInstall();
    AutoRegisterMethods(kRows);
  }
  void TearDown() override {
    AutoUnregisterMethods(kRows);
    MainRoad::TearDown();
  }
  static int Enabled(UINT id) {
    ItemState state;
    state.m_nID = id;
    state.DoUpdate(g_app->m_pMainWnd, FALSE);
    return state.enabled;
  }
  // Alt+E and the item's letter; with `enter` the dialog it opens is answered.
  void Item(UINT letter, bool enter = false) {
    // The keys go to the frame, as they do once a dialog has closed.
    SetForegroundWindow(app_->m_pMainWnd->m_hWnd);
    HeadlessKey(VK_MENU, true);
    HeadlessPress('E');
    HeadlessKey(VK_MENU, false);
    HeadlessPress(letter);
    if (enter) HeadlessPress(VK_RETURN);
    Pump();
  }
  static std::vector<uint8_t> Pixels(CImageDocument* doc) {
    ImageHeader* image = doc->record->objects->bitmap;
    std::vector<uint8_t> rows(size_t(ImgRowBytesFor(image->width, 24)) * image->height);
    const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
    EXPECT_EQ(ImgReadRect(&read), 1);
    return rows;
  }
};

TEST_F(HistoryMenu, CheckpointRestoreReplayAndRepeatByTheirKeys) {
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(WriteImage("m.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> original = Pixels(doc);
  EXPECT_EQ(Enabled(CMD_ID_CHECKPOINT), 1);
  EXPECT_EQ(Enabled(CMD_ID_RESTORE_CHECKPOINT), 0);
  EXPECT_EQ(Enabled(CMD_ID_REPLAY_HISTORY), 0);
  EXPECT_EQ(Enabled(CMD_ID_REPEAT_HISTORY), 0);

  Item('C');
  EXPECT_EQ(Enabled(CMD_ID_RESTORE_CHECKPOINT), 1);
  ASSERT_EQ((new CRecordedFill(doc))->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> filled = Pixels(doc);
  ASSERT_NE(filled, original);
  Item('K');
  EXPECT_EQ(Pixels(doc), original);
  EXPECT_EQ(doc->history->GetCount(), 3);
  EXPECT_EQ(Enabled(CMD_ID_REPLAY_HISTORY), 1);

  // The dialog's caret starts on the last command: Enter takes back the return to the
  // checkpoint, and the replay of the rest fills again.
  Item('P', true);
  EXPECT_EQ(Pixels(doc), filled);
  EXPECT_EQ(doc->history->GetCount(), 2);
  EXPECT_EQ(Enabled(CMD_ID_REPEAT_HISTORY), 1);
  // Repeat brings it back and plays it.
  Item('A', true);
  EXPECT_EQ(Pixels(doc), original);
  EXPECT_EQ(doc->history->GetCount(), 3);
  EXPECT_EQ(Enabled(CMD_ID_REPEAT_HISTORY), 0);
}

// While a macro is recorded, a checkpoint goes into the recorded script alone: the return to it
// that heads the document's history is not a step the user took, and plays nothing of its own.
TEST_F(HistoryMenu, ACheckpointTakenWhileRecordingPutsOnlyItselfIntoTheScript) {
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(WriteImage("m.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  CRecordedCommandList& script = g_macroScript->script->GetList();
  g_macroScript->recording = 1;
  Item('C');
  ASSERT_EQ((new CRecordedFill(doc))->Run(RUN_COMMIT), 1);
  g_macroScript->recording = 0;
  std::vector<std::string> recorded;
  for (POSITION pos = script.GetHeadPosition(); pos;)
    recorded.push_back(script.GetNext(pos)->FormatText().GetString());
  g_macroScript->script->Clear();
  EXPECT_EQ(recorded, (std::vector<std::string>{"Checkpoint ", "RecordedFill "}));
  ASSERT_EQ(doc->history->GetCount(), 2);
  EXPECT_EQ(std::string(doc->history->GetList().GetHead()->FormatText().GetString()),
            "RestoreCheckpoint ");
}

// An image opened from its file keeps its history from the open on: Replay History takes the
// last command back by reading the file again and playing the rest.
TEST_F(HistoryMenu, AnOpenedImageReplaysItsHistoryFromTheFile) {
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(WriteImage("m.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> original = Pixels(doc);
  ASSERT_EQ((new CRecordedFill(doc))->Run(RUN_COMMIT), 1);
  ASSERT_NE(Pixels(doc), original);
  EXPECT_EQ(doc->history->GetCount(), 2);
  EXPECT_EQ(Enabled(CMD_ID_REPLAY_HISTORY), 1);

  Item('P', true);
  EXPECT_EQ(Pixels(doc), original);
  EXPECT_EQ(doc->history->GetCount(), 1);
  EXPECT_EQ(Enabled(CMD_ID_REPEAT_HISTORY), 1);
}

// The history a save starts holds the saved file, and with it every command made before the
// save: taking one of them back and bringing it back again leaves that history as it was, so
// that replaying it applies the command no second time.
TEST_F(HistoryMenu, AnUndoAndRedoPastASaveLeaveTheHistoryAtTheSavedFile) {
  ASSERT_TRUE(Start());
  const std::string path = WriteImage("m.png", 24, 16);
  CImageDocument* doc = Open(path, false);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> original = Pixels(doc);
  ASSERT_EQ((new CRecordedDarken(doc))->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> saved = Pixels(doc);
  ASSERT_NE(saved, original);
  ASSERT_TRUE(doc->DoSave(path.c_str()));
  ASSERT_EQ(doc->history->GetCount(), 1);

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Pixels(doc), original);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(Pixels(doc), saved);
  EXPECT_EQ(doc->history->GetCount(), 1);
  EXPECT_EQ(Enabled(CMD_ID_REPLAY_HISTORY), 0);

  // A command after it gives the history something to replay: Enter replays up to it, which
  // reads the saved file alone; Repeat plays the fill on top.
  ASSERT_EQ((new CRecordedFill(doc))->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> filled = Pixels(doc);
  EXPECT_EQ(doc->history->GetCount(), 2);
  Item('P', true);
  EXPECT_EQ(Pixels(doc), saved);
  Item('A', true);
  EXPECT_EQ(Pixels(doc), filled);
}

}  // namespace
