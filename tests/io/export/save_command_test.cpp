// The save command through the document's saves: Save As asks the save dialog and saves by the
// chosen name; a cancel writes nothing; Save of a saved record writes in place without asking,
// and asks for a name when the file could not be written in place; a failed save keeps the old
// file and the document modified.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/import/import_run.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "tests/io/formats/format_test.h"

namespace {

std::string g_answer;  // the name the dialog answers; empty: cancelled
int g_asked = 0;

int FakeSaveDialog(FilterRequest* request, HWND, SaveDialogSetup*) {
  ++g_asked;
  if (g_answer.empty()) return 0;
  request->fileName = static_cast<char*>(MemAlloc(g_answer.size() + 1));
  std::memcpy(request->fileName, g_answer.c_str(), g_answer.size() + 1);
  request->formatId = ExportFormatForPath(g_answer.c_str());
  request->formatOption = ExportDefaultOption(request->formatId);
  return 1;
}

class SaveCommand : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ExportSetSaveDialog(FakeSaveDialog);
    g_asked = 0;
    g_answer.clear();
    DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 21, 13, 0, 9, 2834646));
    DocSetModified(record, 1);
    m_doc.record = record;
    record->document = &m_doc;
  }
  void TearDown() override {
    FileSetWriteLimit(-1);
    ExportSetSaveDialog(nullptr);
    m_doc.record->document = nullptr;
    DocFree(&m_doc.record);
  }

  CImageDocument m_doc;
};

TEST_F(SaveCommand, SaveAsAsksAndSavesByTheChosenName) {
  g_answer = IoScratchFolder() + "chosen.png";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x322);
  EXPECT_STREQ(m_doc.record->fileName, g_answer.c_str());
  EXPECT_EQ(std::string(m_doc.GetPathName()), g_answer);
  EXPECT_EQ(m_doc.record->modified, 0);
  EXPECT_EQ(m_doc.record->formatId, 0x322);
  EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SaveCommand, ACancelledDialogWritesNothing) {
  EXPECT_FALSE(m_doc.DoSave(nullptr));
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(m_doc.record->modified, 1);
}

TEST_F(SaveCommand, SaveWritesInPlaceUnlessTheFileCannotBeWritten) {
  g_answer = IoScratchFolder() + "place.tif";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  DocSetModified(m_doc.record, 1);
  g_asked = 0;
  ASSERT_TRUE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_asked, 0);
  EXPECT_EQ(m_doc.record->modified, 0);
  // A file that could not be opened for writing asks for another name.
  m_doc.record->saveFailed = 1;
  DocSetModified(m_doc.record, 1);
  g_answer = IoScratchFolder() + "other.tif";
  ASSERT_TRUE(m_doc.DoSave(m_doc.record->fileName));
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(LoadFile(g_answer).formatId, 0x304);
}

TEST_F(SaveCommand, AFailedSaveKeepsTheOldFileAndTheDocumentModified) {
  g_answer = IoScratchFolder() + "old.png";
  ASSERT_TRUE(m_doc.DoSave(nullptr));
  const std::string before = IoReadFile(g_answer);
  DocSetModified(m_doc.record, 1);
  FileSetWriteLimit(64);
  EXPECT_FALSE(m_doc.DoSave(m_doc.record->fileName));
  FileSetWriteLimit(-1);
  EXPECT_EQ(IoReadFile(g_answer), before);
  EXPECT_EQ(m_doc.record->modified, 1);
}

}  // namespace

namespace {

TEST_F(SaveCommand, ABusyDocumentRefusesToClose) {
  DocSetModified(m_doc.record, 0);
  m_doc.SetModifiedFlag(FALSE);
  EXPECT_TRUE(m_doc.SaveModified());
  m_doc.busy = 1;
  EXPECT_FALSE(m_doc.SaveModified());
  m_doc.busy = 0;
}

}  // namespace
