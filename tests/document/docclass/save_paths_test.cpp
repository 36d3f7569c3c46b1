// Closing an image asks its changed paths to save themselves first; a native image that keeps
// them is then saved too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "framework/doc/app.h"
#include "geometry/paths/path_points.h"
#include "platform/base/msgbox_codes.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

// Globals, because the prompt hooks are plain function pointers and cannot carry any state of the
// test.
std::vector<std::string> g_questions;
std::string g_file;

int AnswerYes(const char* question) {
  g_questions.push_back(question);
  return IDYES;
}

bool ChooseFile(char* path, UINT, DWORD, bool, CDocTemplate*) {
  std::strcpy(path, g_file.c_str());
  return true;
}

// The framework's own close question answers No.
class NoToCloseApp : public CWinApp {
 public:
  // No lets the close go on without writing the image, so its modified flag can still be read
  // afterwards.
  int DoMessageBox(const char*, UINT, UINT) override { return IDNO; }
};

using SavePaths = CommandTest;

TEST_F(SavePaths, ChangedPathsAskAndSaveFirst) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  g_file = std::string(tmp ? tmp : "/tmp/") + "close_paths.lpc";
  g_questions.clear();
  PathCollectionSetPrompts(&AnswerYes, &ChooseFile);
  NoToCloseApp app;

  struct Case {
    int16_t format;
    int changed;
    size_t questions;
    int imageModified;
  };
  // In the first case the paths are saved after one question, and the native image, which keeps
  // them, then counts as modified. In the second the same save leaves the other format unmodified.
  // In the third nothing has changed, so there is no question and no modification.
  for (const Case c : {Case{DOC_FORMAT_NATIVE, 1, 1, 1}, Case{DOC_FORMAT_DEFAULT, 1, 1, 0},
                       Case{DOC_FORMAT_NATIVE, 0, 0, 0}}) {
    g_questions.clear();
    CImageDocument* doc = NewDocument();
    doc->record->formatId = c.format;
    auto* paths = new CPathCollection;
    paths->name = "outline";
    paths->changed = c.changed;
    const GeoPoint pts[] = {{0, 0}, {10, 0}};
    paths->AddNewPath()->SetPoints(pts, 2);
    CPathCollectionList::AddHead(doc->record->pathCollections, paths);
    doc->record->currentPaths = paths;
    // Cleared after the paths are attached, so a modified flag found later comes from SaveModified
    // and not from this setup.
    DocSetModified(doc->record, 0);

    doc->SaveModified();
    // Fatal on a mismatch, because the first question is read by index below.
    ASSERT_EQ(g_questions.size(), c.questions) << c.format;
    if (c.questions) {
      EXPECT_NE(g_questions[0].find("outline"), std::string::npos);
      EXPECT_EQ(paths->changed, 0);
      EXPECT_EQ(paths->hasFile, 1);
      // Saving renames the collection from outline to the full path of the chosen file.
      EXPECT_EQ(paths->name.Compare(g_file.c_str()), 0);
    }
    EXPECT_EQ(DocIsModified(doc->record), c.imageModified) << c.format;
    Close(doc);
  }
  // The prompts outlive this test, so they are reset to keep later ones from calling these
  // functions.
  PathCollectionSetPrompts(nullptr, nullptr);
}

}  // namespace
}  // namespace cmd_test
