// The commands that replace the current paths as a whole: paths traced from the mask, the
// current path deleted with or without its file, and the paths filled into the mask; each
// undone and redone exactly and replayed from its recorded call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "automation/dispatch_ids.h"
#include "document/commands/command_methods.h"
#include "document/commands/path_general_commands.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "geometry/paths/path_points.h"
#include "raster/image_rec.h"
#include "tests/caught_boxes.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

constexpr int W = 40, H = 30;
const TestPath kLine = {{M, 1, 2}, {L, 3, 4}};
// A closed path repeats its first point as its last node, and both carry the closed bit.
const TestPath kSquare = {{M | CL, 10, 10}, {L, 20, 10}, {L, 20, 20}, {L, 10, 20}, {L | CL, 10, 10}};

// Works on a 40 by 30 image. The methods are registered in the set-up because several tests replay
// a history or play a call by its id.
class PathGeneral : public PathCommandTest {
 protected:
  void SetUp() override {
    PathCommandTest::SetUp();
    CommandsRegisterMethods();
  }
  // The rect runs from 5 to 25 across and from 8 to 20 upwards, given as left, top, right and
  // bottom. It lies clear of the line from 1,2 to 3,4, so traced paths cannot be mistaken for the
  // old ones.
  CImageDocument* Masked() {
    CImageDocument* doc = WithPaths({kLine}, W, H);
    MaskRect(doc->record, {5, 20, 25, 8});
    return doc;
  }
  // Copies the whole mask row by row, so the pixel at x, y is byte y * W + x. No mask gives an
  // empty vector, which differs from a mask of zeros.
  static std::vector<uint8_t> Mask(CImageDocument* doc) {
    ImageHeader* mask = doc->record->mask;
    return mask ? AreaBytes(mask, {0, H - 1, W - 1, 0}) : std::vector<uint8_t>();
  }
};

TEST_F(PathGeneral, PathsFromTheMaskUndoRedoAndReplay) {
  CImageDocument* doc = Masked();
  const std::string before = PathsText(Current(doc));
  ASSERT_EQ(Run(new CPathCommand293(doc)), 1);
  // One closed subpath round the masked rect.
  const CPathCollection* traced = Current(doc);
  // Four corners and a closing node on the first one, with the closed bit turning 04 into 0c and
  // 44 into 48. The call below shows the two values used when the constructor is given none, 1 and
  // 5.
  EXPECT_EQ(PathsText(traced), "[0c:5,8 44:25,8 44:25,20 44:5,20 48:5,8]");
  EXPECT_EQ(FlatCalls(doc->history), "293(1,5)");
  const std::string after = PathsText(traced);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(PathsText(Current(doc)), before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(PathsText(Current(doc)), after);

  // The replay traces again instead of copying nodes, so the second document needs the same mask.
  CImageDocument* again = Masked();
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(PathsText(Current(again)), after);
}

// The path tool makes the current collection the traced paths go into when it is picked,
// which records nothing: the played call makes it on a picture that has none.
TEST_F(PathGeneral, PathsFromTheMaskPlayOntoAPictureWithoutPaths) {
  CImageDocument* doc = Masked();
  ASSERT_EQ(Run(new CPathCommand293(doc)), 1);
  CImageDocument* bare = NewImageDocument(IMG_RGB24, W, H);
  MaskRect(bare->record, {5, 20, 25, 8});
  // Makes sure the collection found after the replay was made by the played call.
  ASSERT_EQ(Current(bare), nullptr);
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, bare, &failure)) << failure.id << " " << failure.code;
  ASSERT_NE(Current(bare), nullptr);
  EXPECT_EQ(PathsText(Current(bare)), PathsText(Current(doc)));
}

TEST_F(PathGeneral, PathsFromTheMaskNeedAMaskAndValuesInRange) {
  CImageDocument* unmasked = WithPaths({kLine}, W, H);
  EXPECT_EQ(Run(new CPathCommand293(unmasked)), 0);
  // Each pair changes one of the defaults 1 and 5 and keeps the other. The documents have a mask,
  // so it is the value that makes the run fail.
  for (const auto& [a, b] : {std::pair{0, 5}, {1, 11}}) {
    CImageDocument* doc = Masked();
    EXPECT_EQ(Run(new CPathCommand293(doc, a, b)), 0) << a << " " << b;
    EXPECT_EQ(PathsText(Current(doc)), "[04:1,2 44:3,4]") << "the paths stay";
  }
  EXPECT_EQ(PathsText(Current(unmasked)), "[04:1,2 44:3,4]");
}

class PathDelete : public PathGeneral {
 protected:
  // A document whose current collection has a file of its own.
  CImageDocument* Saved() {
    // The process id in the name keeps test runs side by side from sharing a file. The stream is a
    // temporary, so the file is written and closed when the next statement ends. Its text is never
    // loaded; the tests look only at whether the file exists.
    file_ = std::filesystem::temp_directory_path() / ("path_delete_" + std::to_string(::getpid()) + ".lpc");
    std::ofstream(file_) << "paths";
    CImageDocument* doc = WithPaths({kLine}, W, H);
    Current(doc)->name = file_.c_str();
    // This mark, together with the name, is what makes an interactive delete ask about the file.
    Current(doc)->hasFile = 1;
    return doc;
  }
  void TearDown() override {
    std::error_code error;
    // The error code form does not throw when the test has already deleted the file. The name is
    // empty in tests that never called Saved.
    if (!file_.empty()) std::filesystem::remove(file_, error);
    PathGeneral::TearDown();
  }
  std::filesystem::path file_;
};

TEST_F(PathDelete, AnUnsavedPathGoesWithoutAQuestionAndComesBack) {
  CImageDocument* doc = WithPaths({kLine, kSquare}, W, H);
  // Yes is the answer that would delete a file, but the collection has none, so no box may appear
  // at all.
  CaughtBoxes boxes(IDYES);
  EXPECT_TRUE(CPathCommand289::CanRun(doc));
  const std::string before = PathsText(Current(doc));
  ASSERT_EQ(Run(new CPathCommand289(doc), RUN_INTERACTIVE | RUN_COMMIT), 1);
  EXPECT_TRUE(boxes.texts().empty());
  // Deleting leaves a fresh empty collection named "Paths" in the old one's place, which is why
  // the text is empty and not "none" and the list still counts one.
  EXPECT_EQ(PathsText(Current(doc)), "");
  EXPECT_EQ(Current(doc)->name, "Paths");
  EXPECT_EQ(doc->record->pathCollections->GetCount(), 1);
  EXPECT_EQ(doc->record->currentPathIndex, 0);
  EXPECT_FALSE(CPathCommand289::CanRun(doc)) << "nothing left to delete";
  EXPECT_EQ(FlatCalls(doc->history), "289(0)");
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(PathsText(Current(doc)), before);
  EXPECT_EQ(doc->record->pathCollections->GetCount(), 1);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(PathsText(Current(doc)), "");
}

TEST_F(PathDelete, ASavedPathAsksWhetherItsFileGoesToo) {
  struct Case {
    int answer;
    int result;
    bool fileStays;
    bool pathStays;
  };
  // No deletes the path and keeps the file, Yes deletes both, and Cancel makes the run fail with
  // both left. Saved writes the file anew for each case, so the Yes case does not affect the one
  // after it.
  for (const Case& c : {Case{IDNO, 1, true, false}, Case{IDYES, 1, false, false},
                        Case{IDCANCEL, 0, true, true}}) {
    CImageDocument* doc = Saved();
    CaughtBoxes boxes(c.answer);
    EXPECT_EQ(Run(new CPathCommand289(doc), RUN_INTERACTIVE | RUN_COMMIT), c.result) << c.answer;
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(std::filesystem::exists(file_), c.fileStays) << c.answer;
    EXPECT_EQ(PathsText(Current(doc)) == "[04:1,2 44:3,4]", c.pathStays) << c.answer;
  }
}

TEST_F(PathDelete, APlayedFlagAsksBeforeTheFileGoes) {
  CImageDocument* doc = Saved();
  g_automationServerClass = nullptr;  // the real server
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetExternal(0);
  server->SetDocument(doc);
  {
    CaughtBoxes boxes(IDNO);
    // The flag of 1 asks for the file to go as well. The No overrides it for the file only: the
    // call still succeeds and the path is deleted.
    EXPECT_EQ(CallMethod(server, AUTO_ID_PATH_DELETE, {1}), 0);
    EXPECT_EQ(boxes.texts().size(), 1u);
  }
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(PathsText(Current(doc)), "");
  server->GetIDispatch(FALSE)->Release();
}

TEST_F(PathDelete, WhereNobodyMayBeAskedAPlayedFlagLeavesTheFile) {
  CImageDocument* doc = Saved();
  // Starts from a copy of the hooks in use, so that only mayAsk differs. The copy is local, so the
  // earlier hooks have to be put back before the test returns.
  AutoServerHooks hooks = AutoServerHooksOf();
  hooks.mayAsk = [] { return 0; };  // a batch run
  const AutoServerHooks* before = AutoSetServerHooks(&hooks);
  g_automationServerClass = nullptr;
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetExternal(0);
  server->SetDocument(doc);
  {
    // Set to Yes so that a question asked by mistake would also cost the file and fail the check
    // below.
    CaughtBoxes boxes(IDYES);
    EXPECT_EQ(CallMethod(server, AUTO_ID_PATH_DELETE, {1}), 0);
    EXPECT_TRUE(boxes.texts().empty()) << "no question in a batch";
  }
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(PathsText(Current(doc)), "") << "the path itself goes";
  server->GetIDispatch(FALSE)->Release();
  AutoSetServerHooks(before);
}

TEST_F(PathGeneral, PathsFilledIntoTheMaskStayInsideTheirBounds) {
  for (const int aa : {0, 1}) {
    CImageDocument* doc = WithPaths({kSquare}, W, H);
    ASSERT_EQ(Run(new CPathRenderCommand(doc, aa)), 1) << aa;
    const std::vector<uint8_t> mask = Mask(doc);
    ASSERT_FALSE(mask.empty()) << aa;
    int inside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint8_t v = mask[size_t(y * W + x)];
        // Pixels outside 10 to 20 must be exactly 0, with smoothing or without. Columns and rows
        // 10, 11, 19 and 20 are not checked, as the outline runs there. The rest, 12 to 18 each
        // way, must be full: 7 * 7 = 49 pixels.
        if (x < 10 || x > 20 || y < 10 || y > 20) {
          ASSERT_EQ(v, 0) << aa << " at " << x << "," << y;
        } else if (x > 11 && x < 19 && y > 11 && y < 19) {
          EXPECT_EQ(v, 255) << aa << " at " << x << "," << y;
          ++inside;
        }
      }
    EXPECT_EQ(inside, 49) << aa;
    EXPECT_EQ(FlatCalls(doc->history), "294(" + std::to_string(aa) + ")");
    // There was no mask: the undo takes it away again, the redo brings it back.
    ASSERT_EQ(doc->Undo(), 1) << aa;
    EXPECT_EQ(doc->record->mask, nullptr) << aa;
    ASSERT_EQ(doc->Redo(), 1) << aa;
    EXPECT_EQ(Mask(doc), mask) << aa;
  }
}

TEST_F(PathGeneral, FillingIntoANewMaskUndoesToTheMaskBefore) {
  CImageDocument* doc = Masked();
  const std::vector<uint8_t> before = Mask(doc);
  ASSERT_EQ(Run(new CPathRenderCommand(doc)), 1);
  // The line is filled in place of the rect, so the mask must change before the undo can prove
  // anything.
  EXPECT_NE(Mask(doc), before);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Mask(doc), before);
  CImageDocument* none = NewImageDocument(IMG_RGB24, W, H);
  EXPECT_EQ(Run(new CPathRenderCommand(none)), 0) << "no current paths";
  EXPECT_EQ(none->record->mask, nullptr);
}

// The path dialog as the commands meet it: asked when run interactively (its Cancel stops the
// command), never when a script plays them.
int g_asked = 0;
// The comma counts the call first and then returns 0, the answer for Cancel. The values passed in
// are left untouched.
int Cancelled(int, int32_t*, int32_t*, int32_t*) { return ++g_asked, 0; }

TEST_F(PathGeneral, OnlyAnInteractiveRunAsksThePathDialog) {
  DocHooks hooks = DocHooksOf();
  hooks.runPathParamsDialog = Cancelled;
  const DocHooks* before = DocSetHooks(&hooks);
  g_asked = 0;
  CImageDocument* doc = Masked();
  const std::string paths = PathsText(Current(doc));
  const std::vector<uint8_t> mask = Mask(doc);
  // Both commands would succeed on this document without the dialog, so the failures come from the
  // Cancel. Paths, mask and history must all be as before.
  EXPECT_EQ(Run(new CPathCommand293(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_EQ(Run(new CPathRenderCommand(doc), RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_EQ(g_asked, 2);
  EXPECT_EQ(PathsText(Current(doc)), paths);
  EXPECT_EQ(Mask(doc), mask);
  EXPECT_EQ(FlatCalls(doc->history), "");

  g_automationServerClass = nullptr;
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetExternal(0);
  server->SetDocument(doc);
  // Values other than the defaults, passed as arguments of the call; the dialog count checked at
  // the end must still be the 2 of the interactive runs.
  EXPECT_EQ(CallMethod(server, AUTO_ID_PATH_FROM_MASK, {2, 6}), 0);
  EXPECT_NE(PathsText(Current(doc)), paths) << "traced from the mask";
  DocGetMask(doc->record, 1, 0);
  EXPECT_EQ(CallMethod(server, AUTO_ID_PATH_TO_MASK, {1}), 0);
  EXPECT_EQ(Mask(doc), mask) << "the traced rect filled back";
  EXPECT_EQ(g_asked, 2) << "nothing asked while playing";
  server->GetIDispatch(FALSE)->Release();
  DocSetHooks(before);
}

}  // namespace
}  // namespace cmd_test
