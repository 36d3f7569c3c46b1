// File Open with Colour Correction in the application: the file chosen in the open dialog comes
// in as a new untitled image of the file's size (the photo's pixels: the tests' installation has
// no colour engine), noted among the recent files, with nothing to undo; its recorded call opens
// the file again the same way when played, and the batch, which opens each file itself, passes
// over it. A file open already keeps its window: the corrected image opens in one of its own.
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/open_corrected_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "framework/doc/recent_files.h"
#include "io/import/import_run.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/image_app.h"

namespace {

std::vector<CImageDocument*> Documents() {
  std::vector<CImageDocument*> docs;
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;)
    docs.push_back(CImageDocument::GetNextDocument(pos));
  return docs;
}

// The document is a new image of the photo's pixels, not the photo's file.
void ExpectUntitledPhoto(CImageDocument* doc, const std::string& photo,
                         const std::vector<uint8_t>& pixels) {
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->record, nullptr);
  EXPECT_EQ(BasePixels(doc->record), pixels);
  EXPECT_EQ(doc->record->savedToFile, 0);
  EXPECT_NE(std::string(doc->GetPathName().GetString()), photo);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(MainRoad, AFileOpenedWithCorrectionIsANewUntitledImageAndReplays) {
  ASSERT_TRUE(Start());
  const std::string photo = WritePhoto(40, 30);
  DocRecord* file = ImportFile(nullptr, photo.c_str(), 1);
  ASSERT_NE(file, nullptr);
  const std::vector<uint8_t> pixels = BasePixels(file);
  DocFree(&file);

  Steps({Type(photo.c_str()), Press(VK_RETURN)});
  SendMessageA(g_app->m_pMainWnd->m_hWnd, WM_COMMAND, CMD_ID_FILE_OPEN_CORRECTED, 0);
  WaitIdle();
  ASSERT_EQ(Documents().size(), 1u);
  CImageDocument* doc = Documents()[0];
  ExpectUntitledPhoto(doc, photo, pixels);
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_GT(g_app->m_pRecentFileList->GetSize(), 0);
  EXPECT_EQ(std::string((*g_app->m_pRecentFileList)[0].GetString()), photo);
  // An opened image is where its history begins: nothing to undo.
  CtrlKey('Z');
  EXPECT_EQ(BasePixels(doc->record), pixels);

  // One call: the path, the whole file's area and the plain open.
  ASSERT_EQ(doc->history->GetCount(), 1);
  CHistoryEntry* entry = doc->history->EntryAt(0);
  ASSERT_EQ(entry->DispatchId(), AUTO_ID_OPEN_TEMPORARY);
  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(entry->GetArgument(0, &v));
  ASSERT_EQ(v.vt, VT_BSTR);
  VariantClear(&v);
  std::vector<int32_t> ints;
  for (UINT i = 1; i < entry->ArgumentCount(); ++i) {
    VariantInit(&v);
    EXPECT_TRUE(entry->GetArgument(i, &v));
    ints.push_back(v.lVal);
  }
  EXPECT_EQ(ints, (std::vector<int32_t>{0, 0, 0, 0, 0}));

  // Saved alone and played, it opens a second untitled image of the file.
  CCommandHistory saved(AutoMethodTypeInfo(), SCRIPT_NAME);
  saved.GetList().AddTail(new CHistoryEntry(*entry));
  const std::string script = (folder_ / "corrected.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&saved, script.c_str()), RECFILE_OK);
  EXPECT_EQ(ScriptRunFile(script.c_str()), 1);
  WaitIdle();
  ASSERT_EQ(Documents().size(), 2u);
  CImageDocument* played = app_->GetActiveDocument();
  ASSERT_NE(played, doc);
  ExpectUntitledPhoto(played, photo, pixels);
  EXPECT_NE(played->GetPathName(), doc->GetPathName());
  EXPECT_TRUE(g_boxes.empty());

  // The batch opens and saves each file itself.
  const std::string out = (folder_ / "batch").string();
  ASSERT_EQ(RunBatch(script, WritePhoto(24, 16, "other.png"), out, "png"), 0);
  EXPECT_EQ(SavedRgb(out + "/other.png").size(), size_t(24 * 16 * 3));
}

// A file open in a window of its own stays as it is: the corrected image is another window.
TEST_F(MainRoad, AFileOpenAlreadyIsOpenedWithCorrectionIntoAWindowOfItsOwn) {
  ASSERT_TRUE(Start());
  const std::string photo = WritePhoto(40, 30);
  ASSERT_NE(RunOpenFileCommand(photo.c_str(), 0), nullptr);
  WaitIdle();
  ASSERT_EQ(Documents().size(), 1u);
  CImageDocument* open = Documents()[0];
  DocRecord* record = open->record;
  const std::vector<uint8_t> pixels = BasePixels(record);

  auto* command = new COpenCorrectedCommand(nullptr, photo.c_str());
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  WaitIdle();
  ASSERT_EQ(Documents().size(), 2u);
  EXPECT_EQ(open->record, record);
  EXPECT_EQ(std::string(open->GetPathName().GetString()), photo);
  EXPECT_EQ(record->savedToFile, 1);
  CImageDocument* corrected = app_->GetActiveDocument();
  ASSERT_NE(corrected, open);
  ExpectUntitledPhoto(corrected, photo, pixels);
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
