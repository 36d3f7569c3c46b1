// Saving in place: with backups on, the old file is copied aside first (beside it, or into the
// backup folder the settings name); a copy that cannot be made asks whether to save all the
// same. After a save in a format that opens again, the history begins with opening the file,
// and Replay History waits for the next command.
// A save into a folder that takes no new file, or over a read-only file, says so, and the image
// stays unsaved; the read-only file is kept as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "automation/command_history.h"
#include "document/commands/save_command.h"
#include "document/commands/undo_commands.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "platform/base/msgbox_codes.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/document_commands.h"

namespace {

namespace fs = std::filesystem;

constexpr DISPID OPEN_CALL = 40;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MainRoad, SaveInPlaceKeepsABackupWhenAsked) {
  struct Case {
    const char* what;
    bool backups;
    const char* folder;  // the backup folder, under the scratch folder; null: the file's own
    std::deque<int> boxes;  // answers to the question after a failed copy
    bool saved;
    const char* backupIn;  // where the copy of the old file is, under the scratch folder
  };
  const Case cases[] = {
      {"off", false, nullptr, {}, true, nullptr},
      {"beside the file", true, nullptr, {}, true, "."},
      {"in the backup folder", true, "kept", {}, true, "kept"},
      {"copy fails, save stops", true, "missing", {IDNO}, false, nullptr},
      {"copy fails, saved all the same", true, "missing", {IDYES}, true, nullptr},
  };
  fs::create_directories(folder_ / "kept");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (started_) {
      Stop();
      NewApplication();
    }
    SetPreference("BackupOnSave", c.backups ? "1" : "0");
    SetPreference("BackupToFolder", c.folder ? "1" : "0");
    SetPreference("BackupFolder", c.folder ? (folder_ / c.folder).string() + "/" : "");
    ASSERT_TRUE(Start());
    g_boxes.clear();
    g_boxAnswers = c.boxes;
    for (const char* where : {".", "kept"}) fs::remove(folder_ / where / "Backup of picture.png");
    const std::string path = WriteImage("picture.png");
    CImageDocument* doc = Open(path, true);
    ASSERT_NE(doc, nullptr);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "old contents";
    EXPECT_EQ(doc->DoSave(path.c_str()) != FALSE, c.saved);
    EXPECT_EQ(g_boxes.size(), c.boxes.size());
    EXPECT_EQ(Contents(path) == "old contents", !c.saved);
    EXPECT_EQ(doc->record->modified, c.saved ? 0 : 1);
    for (const char* where : {".", "kept"}) {
      const fs::path backup = folder_ / where / "Backup of picture.png";
      const bool expected = c.backupIn && std::string(c.backupIn) == where;
      EXPECT_EQ(fs::exists(backup), expected) << where;
      if (expected) {
        EXPECT_EQ(Contents(backup), "old contents");
      }
    }
  }
}

TEST_F(MainRoad, AfterASaveTheHistoryBeginsWithOpeningTheFile) {
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(WriteImage("history.png"), true);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->history, nullptr);
  ASSERT_TRUE(doc->DoSave((folder_ / "history.png").c_str()));
  ASSERT_EQ(doc->history->GetCount(), 1);
  CHistoryEntry* first = doc->history->EntryAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->DispatchId(), OPEN_CALL);
  // The open alone is nothing to replay; the next command is.
  EXPECT_FALSE(CReplayHistoryCommand::CanRun(doc));
  SendFrameCommand(CMD_ID_FLIP);
  // The flip may run as a job: the document takes commands again when the job's end is handled.
  EXPECT_TRUE(WaitFor([&] {
    Pump();
    return CReplayHistoryCommand::CanRun(doc);
  }));
  EXPECT_EQ(doc->history->GetCount(), 2);
}

// /proc takes no new file, whoever runs the test.
TEST_F(MainRoad, ASaveIntoAFolderThatTakesNoFilesTellsTheFolder) {
  ASSERT_TRUE(Start());
  CImageDocument* doc = Open(WriteImage("kept.png"), true);
  ASSERT_NE(doc, nullptr);
  g_boxes.clear();
  const std::string target = "/proc/kept.png";
  // As a save named by the user or the batch: the path and format given, nothing asked.
  auto* save = new CSaveCommand(doc, SAVE_KIND_SAVE);
  std::snprintf(save->path, sizeof save->path, "%s", target.c_str());
  save->formatId = doc->record->formatId;
  EXPECT_FALSE(save->Run(0));
  delete save;
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(target), std::string::npos) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("read-only"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(g_boxes[0].find("does not exist"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(doc->record->modified, 1);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(MainRoad, ASaveOverAReadOnlyFileKeepsItAndSaysSo) {
  ASSERT_TRUE(Start());
  const std::string target = WriteImage("locked.png");
  CImageDocument* doc = Open(target, true);
  ASSERT_NE(doc, nullptr);
  const std::string old = Contents(target);
  const fs::perms locked = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(target, locked);
  g_boxes.clear();
  auto* save = new CSaveCommand(doc, SAVE_KIND_SAVE);
  std::snprintf(save->path, sizeof save->path, "%s", target.c_str());
  save->formatId = doc->record->formatId;
  EXPECT_FALSE(save->Run(0));
  delete save;
  const fs::perms mode = fs::status(target).permissions();
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(mode, locked);
  EXPECT_EQ(Contents(target), old);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(target), std::string::npos) << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("the file is read-only"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(doc->record->modified, 1);
}

}  // namespace
