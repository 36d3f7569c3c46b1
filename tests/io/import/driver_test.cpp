// The import driver's readings of a file: the page asked for, at half size, as a preview, with
// its resolution snapped, and a file that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "document/doc_record.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/filter/probe.h"

namespace {

// A probe script of plain image pages of the sizes, page n's pixels n * 10.
std::string Script(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  std::string s(PROBE_SCRIPT, PROBE_SCRIPT_BYTES);
  auto u32 = [&s](uint32_t v) {
    uint8_t w[4];
    LePutU32(w, v);
    s.append(reinterpret_cast<char*>(w), 4);
  };
  u32(uint32_t(sizes.size()));
  uint32_t value = 10;
  for (const auto& [w, h] : sizes) {
    for (uint32_t v : {uint32_t(FPK_IMAGE), w, h, value, 0u, 0u}) u32(v);
    value += 10;
  }
  return s;
}

struct Read {
  DocRecord* record = nullptr;
  uint32_t code = 0;
  ~Read() {
    if (record) DocFree(&record);
  }
};

class Driver : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    ASSERT_TRUE(StartProbeLayer());
  }
  void Open(Read* out, const std::string& script, int32_t page, uint32_t flags, uint32_t flags2) {
    const std::string path = IoWriteFile("driver.prb", script);
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(path.c_str());
    r.formatId = PROBE_ID;
    r.page = page;
    r.flags = flags;
    r.flags2 = flags2;
    out->record = ImportRun(nullptr, &r, 1, 0);
    out->code = r.errorCode;
    FreeRequestBlocks(&r);
  }
};

uint8_t GreyOf(const DocRecord* record) {
  uint8_t row[4] = {};
  const ImgReadRequest read = {record->objects->bitmap, 0, 0, 1, 1, row};
  ImgReadRect(&read);
  return row[0];
}

TEST_F(Driver, ThePageAskedForItsSizeAndItsPreview) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    int32_t page;
    uint32_t flags, flags2;
    int32_t width, height;
    uint8_t grey;
  };
  const Case cases[] = {
      {"page 0 reads page 1", {{4, 3}, {5, 2}}, 0, 0, 0, 4, 3, 10},
      {"page 2", {{4, 3}, {5, 2}}, 2, 0, 0, 5, 2, 20},
      {"half size", {{1001, 501}}, 1, 0, FRQ2_HALF_SIZE, 500, 250, 10},
      {"half of a single pixel", {{1, 1}}, 1, 0, FRQ2_HALF_SIZE, 1, 1, 10},
      {"a wide preview", {{320, 100}}, 1, FRQ_PREVIEW, 0, 160, 50, 10},
      {"a tall preview", {{100, 320}}, 1, FRQ_PREVIEW, 0, 50, 160, 10},
      {"a thin preview keeps a pixel", {{2000, 1}}, 1, FRQ_PREVIEW, 0, 160, 1, 10},
  };
  for (const Case& c : cases) {
    Read read;
    Open(&read, Script(c.sizes), c.page, c.flags, c.flags2);
    ASSERT_NE(read.record, nullptr) << c.what << " " << read.code;
    EXPECT_EQ(read.record->width, c.width) << c.what;
    EXPECT_EQ(read.record->height, c.height) << c.what;
    EXPECT_EQ(GreyOf(read.record), c.grey) << c.what;
  }
  EXPECT_TRUE(Boxes().empty());
}

using DriverFiles = BoxesCaught;

TEST_F(DriverFiles, ResolutionsSnapAndReadOnlyFilesCannotBeSaved) {
  // 299.6 dots per inch come back as 300.
  ImageHeader* image = PatternImage(IMG_RGB24, 6, 4, 0, 1, 11795276);
  const std::string path = IoScratchFolder() + "fine.lmn";
  ASSERT_EQ(SaveFile(path, 1799, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  DocRecord* record = ImportFile(nullptr, path.c_str(), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->xResolution, 11811024);
  EXPECT_EQ(record->yResolution, 11811024);
  if (geteuid() != 0) EXPECT_EQ(record->saveFailed, 1);  // the superuser writes any file
  DocFree(&record);
}

TEST_F(DriverFiles, EitherPageOfATwoPageTiff) {
  ImageHeader* first = PatternImage(IMG_RGB24, 7, 5, 0, 1);
  ImageHeader* second = PatternImage(IMG_GRAY8, 3, 9, 0, 2);
  const std::string a = IoScratchFolder() + "a.tif", b = IoScratchFolder() + "b.tif";
  const std::string both = IoScratchFolder() + "both.tif";
  ASSERT_EQ(SaveFile(a, 0x304, {{first, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(b, 0x304, {{second, FPK_IMAGE, ""}}), 0u);
  int status = -1;
  RunProgram({"tiffcp", a, b, both}, &status);
  ASSERT_EQ(status, 0);
  for (int32_t page : {1, 2}) {
    FilterRequest r = {};
    r.size = sizeof r;
    r.fileName = const_cast<char*>(both.c_str());
    r.page = page;
    DocRecord* record = ImportRun(nullptr, &r, 1, 0);
    FreeRequestBlocks(&r);
    ASSERT_NE(record, nullptr) << page;
    const ImageHeader* expected = page == 1 ? first : second;
    EXPECT_EQ(record->width, expected->width) << page;
    EXPECT_EQ(PixelsOf(record->objects->bitmap), PixelsOf(expected)) << page;
    DocFree(&record);
  }
  ImgFree(first);
  ImgFree(second);
}

}  // namespace
