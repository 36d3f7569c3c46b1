// Save Selection and Save Copy As: the selection (the floating object, the masked area, the
// selected objects, else the image) is written at its own size through the save dialog, and a
// copy of the document under another name and format; neither changes the document's name,
// format or modified and saved state, and a failed write keeps the file that was there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/commands/save_copy.h"
#include "document/commands/save_selection_command.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/floating.h"
#include "document/linked_image.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "io/export/export_run.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_text.h"
#include "io/import/import_run.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/formats/format_test.h"
#include "tests/io/io_fixture.h"

namespace {

std::string g_answer;  // the name the dialog answers; empty: cancelled
std::string g_title;   // the title it was shown with
std::string g_offered; // the name it was offered

int FakeSaveDialog(FilterRequest* request, HWND, SaveDialogSetup* setup) {
  g_title = setup->title;
  g_offered = std::filesystem::path(setup->path).filename().string();
  if (g_answer.empty()) return 0;
  setup->optionFlags &= ~SAVE_DLG_BACKUP;  // no old version kept: a failed write is the write's
  request->fileName = static_cast<char*>(MemAlloc(g_answer.size() + 1));
  std::memcpy(request->fileName, g_answer.c_str(), g_answer.size() + 1);
  request->formatId = ExportFormatForPath(g_answer.c_str());
  request->formatOption = ExportDefaultOption(request->formatId);
  return 1;
}

// The RGB pixels of the image's rect (x, y from the bottom), rows from the bottom.
std::vector<uint8_t> Pixels(ImageHeader* image, int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> rows(size_t(stride) * h);
  const ImgReadRequest read = {image, x, y, w, h, rows.data()};
  EXPECT_EQ(ImgReadRect(&read), 1);
  return rows;
}

class SaveSelection : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ExportSetSaveDialog(FakeSaveDialog);
    g_answer.clear();
    g_title.clear();
    NewRecord();
  }
  void TearDown() override {
    FileSetWriteLimit(-1);
    ExportSetSaveDialog(nullptr);
    FreeRecord();
  }

  // The document's record: an image of its own file, read as TIFF and changed since.
  void NewRecord() {
    DocRecord* record = DocFromBitmap(PatternImage(IMG_RGB24, 21, 13, 0, 9, 2834646));
    m_doc.record = record;
    record->document = &m_doc;
    DocSetFileName(record, (IoScratchFolder() + "own.tif").c_str());
    record->formatId = 0x304;
    record->savedToFile = 1;
    record->formatNameText = FltCopyText("TIFF");
    DocSetModified(record, 1);
  }
  void FreeRecord() {
    m_doc.record->linkedImage = nullptr;
    m_doc.record->document = nullptr;
    DocFree(&m_doc.record);
  }

  // Runs Save Selection as its menu item does, the dialog answering `name`; the run's result.
  int RunSaveSelection(const std::string& name) {
    g_answer = name.empty() ? "" : IoScratchFolder() + name;
    auto* command = new CSaveSelectionCommand(&m_doc);
    const int result = command->Run(RUN_INTERACTIVE | RUN_COMMIT);
    if (!result) delete command;
    return result;
  }
  // The document's record as it stood at SetUp: its name, format and state.
  void ExpectDocumentAsItWas() {
    const DocRecord* record = m_doc.record;
    EXPECT_EQ(std::string(record->fileName), IoScratchFolder() + "own.tif");
    EXPECT_EQ(record->formatId, 0x304);
    EXPECT_STREQ(record->formatNameText, "TIFF");
    EXPECT_EQ(record->savedToFile, 1);
    EXPECT_EQ(record->saveFailed, 0);
    EXPECT_EQ(record->modified, 1);
  }

  CImageDocument m_doc;
};

TEST_F(SaveSelection, TheFloatingObjectOrTheMaskedAreaIsWrittenAtItsOwnSize) {
  struct Case {
    const char* what;
    bool floating;  // else a mask over the area
    RectL area;     // x0, top, x1, bottom
  };
  const Case cases[] = {
      {"floating object", true, {2, 5, 6, 2}},
      {"masked area", false, {3, 9, 12, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeRecord();
    NewRecord();
    DocRecord* record = m_doc.record;
    const int32_t w = RectWidth(c.area), h = RectHeight(c.area);
    std::vector<uint8_t> expected;
    if (c.floating) {
      ObjectNode* node = NodeCreate(PatternImage(IMG_RGB24, w, h, 0, 6, 2834646));
      node->rect = node->box = c.area;
      expected = Pixels(node->bitmap, 0, 0, w, h);
      ASSERT_TRUE(DocSetFloating(record, node));
    } else {
      ImageHeader* mask = DocGetMask(record, 0, 0);
      ASSERT_NE(mask, nullptr);
      const std::vector<uint8_t> full(size_t((w + 3) & ~3) * h, 255);
      ASSERT_EQ(ImgWriteRect(mask, c.area.x0, c.area.bottom, w, h, (w + 3) & ~3, full.data(), 0), 1);
      DocRedrawMaskAnew(nullptr, record, 0);
      DocMaskChanged(record);
      expected = Pixels(record->objects->bitmap, c.area.x0, c.area.bottom, w, h);
    }
    const std::string name = std::string(c.floating ? "floating" : "masked") + ".png";
    ASSERT_EQ(RunSaveSelection(name), 1);
    EXPECT_EQ(g_title, "Save Selection");
    DocRecord* back = ImportFile(nullptr, (IoScratchFolder() + name).c_str(), 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(Pixels(back->objects->bitmap, 0, 0, w, h), expected);
    DocFree(&back);
    ExpectDocumentAsItWas();
  }
}

TEST_F(SaveSelection, WithNothingSelectedTheWholeImageIsWritten) {
  ASSERT_EQ(RunSaveSelection("whole.png"), 1);
  DocRecord* back = ImportFile(nullptr, (IoScratchFolder() + "whole.png").c_str(), 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Pixels(back->objects->bitmap, 0, 0, 21, 13),
            Pixels(m_doc.record->objects->bitmap, 0, 0, 21, 13));
  DocFree(&back);
  ExpectDocumentAsItWas();
}

// The dialog offers the next untitled name without taking its number: the next new document
// still gets it.
TEST_F(SaveSelection, TheOfferedNameLeavesTheUntitledNumberToTheNextDocument) {
  const auto next = [] {
    char name[DOC_NAME_BYTES] = {};
    EXPECT_EQ(DocMakeUntitledName(name), 1);
    DocUndoUntitledNumber();
    return std::string(name);
  };
  const std::string before = next();
  EXPECT_EQ(RunSaveSelection(""), 0);
  EXPECT_EQ(g_offered, before);
  EXPECT_EQ(next(), before);
}

TEST_F(SaveSelection, ACancelWritesNothingAndAFailedWriteKeepsTheOldFile) {
  EXPECT_EQ(RunSaveSelection(""), 0);
  ASSERT_EQ(RunSaveSelection("kept.png"), 1);
  const std::string path = IoScratchFolder() + "kept.png";
  const std::string before = IoReadFile(path);
  ObjectNode* node = NodeCreate(PatternImage(IMG_RGB24, 6, 5, 0, 3, 2834646));
  node->rect = node->box = RectL{1, 6, 6, 2};
  ASSERT_TRUE(DocSetFloating(m_doc.record, node));
  FileSetWriteLimit(64);
  EXPECT_EQ(RunSaveSelection("kept.png"), 0);
  FileSetWriteLimit(-1);
  EXPECT_EQ(IoReadFile(path), before);
  ExpectDocumentAsItWas();
}

TEST_F(SaveSelection, ACopyLeavesTheDocumentItsOwnFileFormatAndState) {
  LinkedImage linked = {};
  m_doc.record->linkedImage = &linked;
  g_answer = IoScratchFolder() + "copy.png";
  ASSERT_EQ(DocSaveCopyAs(m_doc.record), 1);
  EXPECT_EQ(LoadFile(g_answer).formatId, ExportFormatForPath(g_answer.c_str()));
  EXPECT_EQ(m_doc.record->linkedImage, &linked);
  ExpectDocumentAsItWas();
  // A failed copy is no failed save of the document's own file.
  FileSetWriteLimit(64);
  EXPECT_EQ(DocSaveCopyAs(m_doc.record), 0);
  FileSetWriteLimit(-1);
  ExpectDocumentAsItWas();
  g_answer.clear();
  EXPECT_EQ(DocSaveCopyAs(m_doc.record), 0);
  ExpectDocumentAsItWas();
}

}  // namespace
