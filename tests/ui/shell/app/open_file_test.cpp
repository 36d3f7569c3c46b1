// Files named on the command line open into documents: a PNG becomes one document with the
// file's pixels under its path; a damaged file shows the filter layer's message, leaves no
// document and the program goes on. Opening an open path again brings its window forward, or
// reads it again when it has changes and the user agrees.
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "framework/doc/frame.h"
#include "platform/user/queue.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/kernel/unwritable_file.h"
#include "tests/ui/shell/app/shell_fixture.h"

namespace {

std::string ScratchPath(const std::string& name) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  return std::string(tmp ? tmp : "/tmp/") + "open-" + std::to_string(getpid()) + "-" + name;
}

// A PNG whose pixel (x, y) is (x, y, x + y).
std::string WritePng(const std::string& name, int width, int height) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y)});
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGB;
  const std::string path = ScratchPath(name);
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
  return path;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return all;
}

std::vector<CImageDocument*> Documents() {
  std::vector<CImageDocument*> docs;
  for (POSITION pos = CImageDocument::GetFirstDocumentPosition(); pos;)
    docs.push_back(CImageDocument::GetNextDocument(pos));
  return docs;
}

TEST_F(ShellTest, AFileOnTheCommandLineOpensIntoADocument) {
  const std::string path = WritePng("photo.png", 40, 30);
  ASSERT_TRUE(Start(path));
  EXPECT_TRUE(g_boxes.empty()) << Joined(g_boxes);
  const std::vector<CImageDocument*> docs = Documents();
  ASSERT_EQ(docs.size(), 1u);
  DocRecord* record = docs[0]->record;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->width, 40);
  EXPECT_EQ(record->height, 30);
  EXPECT_EQ(record->formatId, 0x322);
  EXPECT_EQ(std::string(docs[0]->GetPathName()), path);
  // The bottom row of the record is the file's last row: blue, green, red of (5, 29).
  uint8_t row[40 * 3 + 4] = {};
  const ImgReadRequest read = {record->objects->bitmap, 0, 0, 40, 1, row};
  ASSERT_TRUE(ImgReadRect(&read));
  EXPECT_EQ(row[5 * 3 + 0], 34);
  EXPECT_EQ(row[5 * 3 + 1], 29);
  EXPECT_EQ(row[5 * 3 + 2], 5);
  unlink(path.c_str());
}

TEST_F(ShellTest, ADamagedFileShowsTheLayersMessageAndOpensNothing) {
  const std::string path = ScratchPath("cut.png");
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("\x89PNG\r\n\x1a\n", file);
    std::fclose(file);
  }
  ASSERT_TRUE(Start(path));
  EXPECT_EQ(g_boxes.size(), 1u) << Joined(g_boxes);
  EXPECT_TRUE(Documents().empty());
  unlink(path.c_str());
}

// A file that cannot be written in place opens with a warning, its record marked so.
TEST_F(ShellTest, AReadOnlyFileOpensWithAWarning) {
  const std::string path = WritePng("locked.png", 8, 8);
  {
    UnwritableFile locked(path);
    if (!locked.Made()) GTEST_SKIP() << "this file system cannot make " << path << " unwritable";
    ASSERT_TRUE(Start(path));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(Documents()[0]->record->saveFailed);
    ASSERT_EQ(g_boxes.size(), 1u) << Joined(g_boxes);
    EXPECT_NE(g_boxes[0].find("read-only"), std::string::npos) << g_boxes[0];
  }
  unlink(path.c_str());
}

// A file whose header reads but whose pixels are cut short: its placeholder window closes.
TEST_F(ShellTest, AReadFailingAfterTheHeaderClosesThePlaceholderWindow) {
  const std::string whole = WritePng("whole.png", 64, 64);
  const std::string path = ScratchPath("short.png");
  std::filesystem::copy_file(whole, path, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(path, std::filesystem::file_size(whole) / 2);
  ASSERT_TRUE(Start());
  EXPECT_EQ(app_->OpenDocumentFile(path.c_str()), nullptr);
  // The posted close requests, through the application's own loop.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
  EXPECT_EQ(g_boxes.size(), 1u) << Joined(g_boxes);
  EXPECT_TRUE(Documents().empty());
  unlink(whole.c_str());
  unlink(path.c_str());
}

// The document whose window is the active one.
CDocument* ActiveDocument() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return nullptr;
  return static_cast<CFrameWnd*>(main)->GetActiveFrame()->GetActiveDocument();
}

TEST_F(ShellTest, AnOpenPathIsReusedOrReadAgainWhenItHasChanges) {
  const std::string path = WritePng("again.png", 20, 10);
  const std::string otherPath = WritePng("other.png", 8, 8);
  ASSERT_TRUE(Start(path));
  ASSERT_EQ(Documents().size(), 1u);
  CImageDocument* doc = Documents()[0];
  DocRecord* first = doc->record;
  // Another file opened after it stands in front.
  CDocument* other = app_->OpenDocumentFile(otherPath.c_str());
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(ActiveDocument(), other);
  // Unchanged: the same document and record, no question, its window brought forward.
  EXPECT_EQ(app_->OpenDocumentFile(path.c_str()), doc);
  EXPECT_EQ(doc->record, first);
  EXPECT_TRUE(g_boxes.empty()) << Joined(g_boxes);
  EXPECT_EQ(ActiveDocument(), doc);
  // With changes: the question (answered OK) reads the file again into the same window, which
  // comes forward.
  ASSERT_EQ(app_->OpenDocumentFile(otherPath.c_str()), other);
  ASSERT_EQ(ActiveDocument(), other);
  doc->SetModifiedFlag(TRUE);
  EXPECT_EQ(app_->OpenDocumentFile(path.c_str()), doc);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("has changes"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(Documents().size(), 2u);
  EXPECT_NE(doc->record, first);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(ActiveDocument(), doc);
  unlink(path.c_str());
  unlink(otherPath.c_str());
}

}  // namespace
