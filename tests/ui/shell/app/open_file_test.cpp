// Files named on the command line open into documents: a PNG becomes one document with the
// file's pixels under its path; a damaged file shows the filter layer's message, leaves no
// document and the program goes on.
#include <png.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "raster/transfer.h"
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

}  // namespace
