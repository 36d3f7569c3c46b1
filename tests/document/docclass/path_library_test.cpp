// The commands on the list of path collections: the question before a changed collection is
// replaced and what each answer does, opening a collection file (once), making another listed
// collection current, and their recorded calls replayed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "document/commands/command_methods.h"
#include "document/commands/mask_commands.h"
#include "document/commands/path_library_commands.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "geometry/paths/path_points.h"
#include "tests/caught_boxes.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

// Two paths of different length, so the text of the current collection shows at once which of them
// is loaded.
const TestPath kLine = {{M, 1, 2}, {L, 3, 4}};
const TestPath kVee = {{M, 5, 5}, {L, 9, 1}, {L, 13, 5}};

std::string& Chosen() {
  static std::string chosen;
  return chosen;
}
int g_dialogs = 0;
bool Choose(char* path, UINT, DWORD, bool, CDocTemplate*) {
  ++g_dialogs;
  if (Chosen().empty()) return false;
  // A name shorter than 259 characters is padded with zeros, which also end the string.
  std::strncpy(path, Chosen().c_str(), 259);
  return true;
}

// Puts Choose in place of the file dialog for each test and takes it out again afterwards. Files
// go into a directory named after the process, which is removed with all its contents.
class PathLibrary : public PathCommandTest {
 protected:
  void SetUp() override {
    PathCommandTest::SetUp();
    CommandsRegisterMethods();
    PathCollectionSetPrompts(nullptr, Choose);
    g_dialogs = 0;
    dir_ = std::filesystem::temp_directory_path() / ("path_library_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    Chosen() = (dir_ / "chosen.lpc").string();
  }
  void TearDown() override {
    PathCollectionSetPrompts(nullptr, nullptr);
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
    PathCommandTest::TearDown();
  }
  // A collection file of the paths.
  std::string File(const char* name, TestPath path) {
    CPathCollection c;
    c.AddPath(new CPathPoints(path.Count(), path.pts.data(), path.types.data()));
    const std::string file = (dir_ / name).string();
    c.name = file.c_str();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(c.OnSaveDocument(file.c_str()));
    return file;
  }
  static int Listed(CImageDocument* doc) { return int(doc->record->pathCollections->GetCount()); }
  std::filesystem::path dir_;
};

TEST_F(PathLibrary, ANewCollectionAsksAboutTheChangedOne) {
  struct Case {
    int answer;
    int result;
    int listed;        // collections afterwards
    bool saved;        // the old one's file written
  };
  // No drops the old collection, so one is listed. Yes writes it to the chosen file and keeps it
  // listed behind the new one, so there are two. Cancel fails the run and leaves the old one
  // current.
  for (const Case& c : {Case{IDNO, 1, 1, false}, Case{IDYES, 1, 2, true}, Case{IDCANCEL, 0, 1, false}}) {
    CImageDocument* doc = WithPaths({kLine});
    CPathCollection* old = Current(doc);
    old->changed = 1;
    // Removed for each case, or the file written by the Yes case would still be there when Cancel
    // is checked.
    std::filesystem::remove(Chosen());
    CaughtBoxes boxes(c.answer);
    EXPECT_EQ(Run(new CPathLibraryCommand296(doc), RUN_INTERACTIVE | RUN_COMMIT), c.result) << c.answer;
    EXPECT_EQ(boxes.texts().size(), 1u) << c.answer;
    EXPECT_EQ(Listed(doc), c.listed) << c.answer;
    EXPECT_EQ(std::filesystem::exists(Chosen()), c.saved) << c.answer;
    if (c.result) {
      EXPECT_EQ(PathsText(Current(doc)), "") << c.answer;
      EXPECT_EQ(Current(doc)->name, "Paths");
      EXPECT_EQ(doc->record->currentPathIndex, 0);
    } else {
      EXPECT_EQ(Current(doc), old);
    }
  }
  // An unchanged collection asks nothing.
  CImageDocument* doc = WithPaths({kLine});
  CaughtBoxes boxes(IDYES);
  ASSERT_EQ(Run(new CPathLibraryCommand296(doc), RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(FlatCalls(doc->history), "296");
}

// The file holds three nodes and the collection in memory two, so the text shows which won. A
// collection with a file stays in the list after a No, unlike the unsaved one above; its pointer
// can therefore still be read once the count of two is confirmed.
TEST_F(PathLibrary, ANoReloadsAChangedSavedCollectionFromItsFile) {
  const std::string file = File("saved.lpc", kVee);
  CImageDocument* doc = WithPaths({kLine});
  Current(doc)->name = file.c_str();
  Current(doc)->hasFile = 1;
  Current(doc)->changed = 1;
  CPathCollection* saved = Current(doc);
  CaughtBoxes boxes(IDNO);
  ASSERT_EQ(Run(new CPathLibraryCommand296(doc), RUN_INTERACTIVE | RUN_COMMIT), 1);
  ASSERT_EQ(Listed(doc), 2);
  EXPECT_EQ(PathsText(saved), "[04:5,5 44:9,1 44:13,5]");
  EXPECT_EQ(saved->changed, 0);
  EXPECT_EQ(saved->name, file.c_str());
}

TEST_F(PathLibrary, OpeningAFileTwiceReadsItOnce) {
  const std::string file = File("vee.lpc", kVee);
  CImageDocument* doc = WithPaths({kLine});
  ASSERT_EQ(Run(new CPathLibraryCommand6558(doc, file)), 1);
  EXPECT_EQ(PathsText(Current(doc)), "[04:5,5 44:9,1 44:13,5]");
  EXPECT_EQ(Current(doc)->hasFile, 1);
  EXPECT_EQ(Listed(doc), 1) << "the never-saved collection went";
  CPathCollection* opened = Current(doc);
  // With the file gone, the second open can only succeed by finding the collection already listed.
  // It must give back the same object, and it is recorded like the first.
  std::filesystem::remove(file);
  ASSERT_EQ(Run(new CPathLibraryCommand6558(doc, file)), 1) << "nothing is read";
  EXPECT_EQ(Current(doc), opened);
  EXPECT_EQ(FlatCalls(doc->history), "284(?) 284(?)");
  // A file of another kind is refused with a message, the list as it was.
  const std::string foreign = (dir_ / "foreign.lpc").string();
  std::ofstream(foreign) << "\x05other";
  CaughtBoxes boxes;
  EXPECT_EQ(Run(new CPathLibraryCommand6558(doc, foreign)), 0);
  EXPECT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(Current(doc), opened);
}

TEST_F(PathLibrary, AnotherListedCollectionBecomesCurrent) {
  const std::string file = File("vee.lpc", kVee);
  CImageDocument* doc = WithPaths({kLine});
  // Given a file of its own, the line collection stays listed when the next one is opened. Without
  // this the list would hold one entry, as in the test above.
  Current(doc)->name = File("line.lpc", kLine).c_str();
  Current(doc)->hasFile = 1;
  ASSERT_EQ(Run(new CPathLibraryCommand6558(doc, file)), 1);
  ASSERT_EQ(Listed(doc), 2);
  CaughtBoxes boxes(IDYES);
  // The current one, or an index outside the list: nothing happens and nothing is asked.
  for (const int index : {0, 2, -1})
    EXPECT_EQ(Run(new CPathLibraryCommand5331(doc, index), RUN_INTERACTIVE | RUN_COMMIT), 0) << index;
  EXPECT_TRUE(boxes.texts().empty());
  // The opened collection is at index 0 and the line at 1. Making the line current moves only the
  // index; the order and the length of the list stay.
  ASSERT_EQ(Run(new CPathLibraryCommand5331(doc, 1), RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_EQ(PathsText(Current(doc)), "[04:1,2 44:3,4]");
  EXPECT_EQ(doc->record->currentPathIndex, 1);
  EXPECT_EQ(Listed(doc), 2);
}

// A save goes into the recorded history but not on top of the undo steps. The mask fill before it
// is still the top one, so a single undo takes the mask away.
TEST_F(PathLibrary, SavingLeavesTheLastEditUndoable) {
  CImageDocument* doc = WithPaths({kLine});
  ASSERT_EQ(Run(new CMaskAllCommand(doc, nullptr)), 1);
  ASSERT_NE(doc->record->mask, nullptr);
  auto* save = new CPathLibraryCommand285(doc);
  // The name is set before the run because a run that is not interactive opens no dialog to ask
  // for it.
  save->fileName = Chosen();
  ASSERT_EQ(Run(save), 1);
  ASSERT_TRUE(std::filesystem::exists(Chosen()));
  EXPECT_EQ(FlatCalls(doc->history), "7 285(?)") << "the save is recorded all the same";
  EXPECT_TRUE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CMaskAllCommand)));
  ASSERT_EQ(doc->Undo(), 1) << "the fill before the save";
  EXPECT_EQ(doc->record->mask, nullptr);
}

TEST_F(PathLibrary, RecordedCallsReplay) {
  const std::string file = File("vee.lpc", kVee);
  CImageDocument* doc = WithPaths({kLine});
  ASSERT_EQ(Run(new CPathLibraryCommand6558(doc, file)), 1);
  // The opened collection has a file and stays at index 1 behind the new empty one. The save that
  // follows writes the new one, which then counts as having a file.
  ASSERT_EQ(Run(new CPathLibraryCommand296(doc)), 1);
  auto* save = new CPathLibraryCommand285(doc);
  save->fileName = Chosen();
  ASSERT_EQ(Run(save), 1);
  EXPECT_EQ(Current(doc)->hasFile, 1);
  // Deleted so that finding it after the replay proves the played save wrote it again.
  std::filesystem::remove(Chosen());
  CImageDocument* again = WithPaths({kLine});
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(Listed(again), 2);
  EXPECT_EQ(PathsText(CPathCollectionList::GetAt(again->record->pathCollections, 1)),
            "[04:5,5 44:9,1 44:13,5]");
  EXPECT_TRUE(std::filesystem::exists(Chosen())) << "the save played too";
  // The count covers the whole test, so neither the first runs nor the replay may have opened the
  // dialog.
  EXPECT_EQ(g_dialogs, 0) << "a played call asks no file";
}

}  // namespace
}  // namespace cmd_test
