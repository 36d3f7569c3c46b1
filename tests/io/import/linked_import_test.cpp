// An image too large for memory opened as an area of it: the area holds the file's pixels of
// that area, the whole image stays in the linked image's store, and a damaged file gives a
// message and no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/linked_image.h"
#include "document/linked_record.h"
#include "document/object_node.h"
#include "io/filter/filter_api.h"
#include "io/export/export_run.h"
#include "io/import/import_run.h"
#include "io/import/linked_import.h"
#include "io/import/row_sinks.h"
#include "raster/convert/convert.h"
#include "raster/image.h"
#include "tests/io/formats/format_harness.h"
#include "tests/io/import/stored_boxes.h"
#include "tests/platform/kernel/physical_memory.h"

namespace {

constexpr int32_t W = 300, H = 200;

// The area the chooser gives, and how often it was asked.
struct Choice {
  int32_t left, top, right, bottom;
  int asked = 0;
};
Choice g_choice;

int ChooseFixed(LinkedImage* linked, const char*, int64_t) {
  ++g_choice.asked;
  if (g_choice.left < 0) return 0;
  linked->areaLeft = g_choice.left;
  linked->areaTop = g_choice.top;
  linked->areaRight = g_choice.right;
  linked->areaBottom = g_choice.bottom;
  return 1;
}

// R, G, B rows of the area (inclusive, rows from the top) of a W-pixel-wide picture.
std::vector<uint8_t> AreaOf(const std::vector<uint8_t>& all, int32_t left, int32_t top, int32_t right,
                            int32_t bottom) {
  std::vector<uint8_t> part;
  for (int32_t y = top; y <= bottom; ++y)
    part.insert(part.end(), all.begin() + 3 * (y * W + left), all.begin() + 3 * (y * W + right + 1));
  return part;
}

class LinkedImport : public StoredBoxes {
 protected:
  void SetUp() override {
    StoredBoxes::SetUp();
    FltSetImportSinks(ImportSinkImage, ImportSinkTempFile, ImportSinkHost);
    LinkedImageSetChooser(ChooseFixed);
    g_choice = {};
    picture = PatternImage(IMG_RGB24, W, H, 0, 3);
    path = IoScratchFolder() + "large.tif";
    ASSERT_EQ(SaveFile(path, 0x304, {{picture, FPK_IMAGE, ""}}), 0u);
  }
  void TearDown() override {
    ImgFree(picture);
    LinkedImageSetChooser(nullptr);
    FltSetImportSinks(nullptr, nullptr, nullptr);
    StoredBoxes::TearDown();
  }
  ImageHeader* picture = nullptr;
  std::string path;
};

TEST_F(LinkedImport, ATooLargeFileOpensAsTheChosenAreaOverTheWholeImage) {
  // 30 kB of memory: the whole picture (180 kB) does not fit, an area of 100 x 60 does.
  PhysicalMemory little(20000);
  g_choice = {120, 50, 219, 109};
  DocRecord* record = ImportFile(nullptr, path.c_str(), 1, 1);
  ASSERT_NE(record, nullptr) << (Boxes().empty() ? "" : Boxes().back());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(path), std::string::npos) << "the warning names the file";
  ASSERT_NE(record->linkedImage, nullptr);
  EXPECT_EQ(record->width, 100);
  EXPECT_EQ(record->height, 60);
  EXPECT_EQ(record->modified, 0);
  EXPECT_EQ(record->formatId, 0x304);
  EXPECT_STREQ(record->fileName, path.c_str());
  const std::vector<uint8_t> all = RgbOf(picture);
  EXPECT_EQ(RgbOf(record->objects->bitmap), AreaOf(all, 120, 50, 219, 109));
  // The store holds the whole picture.
  LinkedImage* linked = record->linkedImage;
  EXPECT_EQ(linked->fullWidth, W);
  EXPECT_EQ(linked->fullHeight, H);
  ASSERT_NE(LinkedImageLoad(linked), nullptr);
  EXPECT_EQ(RgbOf(linked->fullImage), all);
  LinkedImageUnload(linked);
  DocFree(&record);
}

TEST_F(LinkedImport, WithoutAskingThePlannedAreaIsTheLargestStandardOneThatFits) {
  // Whole (180 kB) and halves (45 kB) do not fit in 30 kB; thirds (100 x 67, 20 kB) do.
  PhysicalMemory little(20000);
  DocRecord* record = ImportLinked(path.c_str(), W, H, 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(g_choice.asked, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(record->width, 100);
  EXPECT_EQ(record->height, 67);
  EXPECT_EQ(RgbOf(record->objects->bitmap), AreaOf(RgbOf(picture), 0, 0, 99, 66));
  DocFree(&record);
}

TEST_F(LinkedImport, AnEditWrittenToTheFileChangesOnlyTheArea) {
  DocRecord* record = nullptr;
  {
    PhysicalMemory little(20000);
    g_choice = {120, 50, 219, 109};
    record = ImportFile(nullptr, path.c_str(), 1, 1);
  }
  ASSERT_NE(record, nullptr);
  ImageHeader* edit = PatternImage(IMG_RGB24, 100, 60, 0, 9);
  ASSERT_EQ(ImgConvert(nullptr, record->objects->bitmap, 0, 0, edit, 0, 0, 100, 60), 1);
  DocSetModified(record, 1);
  DocRecord* whole = LinkedImageWholeRecord(record);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->width, W);
  EXPECT_EQ(record->modified, 0) << "written back";
  EXPECT_EQ(record->linkedImage->modified, 1);
  EXPECT_EQ(ExportFile(path.c_str(), nullptr, 0x304, 0, whole, 0, 1), 1);
  LinkedImageReleaseWhole(record, &whole);
  EXPECT_EQ(whole, nullptr);
  std::vector<uint8_t> expected = RgbOf(picture);
  const std::vector<uint8_t> area = RgbOf(edit);
  for (int32_t y = 0; y < 60; ++y)
    std::copy(area.begin() + 3 * 100 * y, area.begin() + 3 * 100 * (y + 1), expected.begin() + 3 * ((50 + y) * W + 120));
  LoadedPage page = LoadFile(path);
  ASSERT_NE(page.image, nullptr) << page.text;
  EXPECT_EQ(RgbOf(page.image), expected);
  // The record still holds its area, and the store the whole image.
  EXPECT_EQ(RgbOf(record->objects->bitmap), area);
  ASSERT_NE(LinkedImageLoad(record->linkedImage), nullptr);
  EXPECT_EQ(RgbOf(record->linkedImage->fullImage), expected);
  LinkedImageUnload(record->linkedImage);
  ImgFree(edit);
  DocFree(&record);
}

TEST_F(LinkedImport, ACancelledChoiceOrADamagedFileGivesNoRecord) {
  PhysicalMemory little(20000);
  g_choice = {-1, 0, 0, 0};
  EXPECT_EQ(ImportFile(nullptr, path.c_str(), 1, 1), nullptr);
  EXPECT_EQ(g_choice.asked, 1);
  Boxes().clear();
  // The file cut short: a message names it and the area is never asked for.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = IoScratchFolder() + "cut.tif";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  g_choice = {0, 0, 99, 59};
  EXPECT_EQ(ImportFile(nullptr, cut.c_str(), 1, 1), nullptr);
  EXPECT_EQ(g_choice.asked, 0);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(Boxes().back().find("cut.tif"), std::string::npos) << Boxes().back();
}

}  // namespace
