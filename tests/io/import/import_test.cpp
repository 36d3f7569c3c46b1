// The import driver: PNG, JPEG and TIFF files become records with the file's pixels, size,
// format, name and resolution (snapped to whole dots per inch); a PNG's alpha becomes the
// record's mask; damaged files give no record and one error box with the layer's message; and
// the error report's text for each code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "framework/core/file.h"
#include "framework/core/mem_file.h"
#include "io/import/import_run.h"
#include "io/import/transfer_import.h"
#include "raster/image.h"
#include "tests/io/caught_boxes.h"

namespace {

constexpr int32_t PNG = 0x322;
constexpr int32_t JPEG = 0x306;
constexpr int32_t TIFF = 0x304;

using Import = BoxesCaught;

struct Closer {
  DocRecord* record;
  ~Closer() {
    if (record) DocFree(&record);
  }
};

TEST_F(Import, EachFormatGivesARecordWithTheFilesPixels) {
  struct Case {
    const char* name;
    int32_t formatId;
    int32_t type;
    int32_t option;
  };
  const Case cases[] = {{"rgb.png", PNG, IMG_RGB24, 0},
                        {"grey.png", PNG, IMG_GRAY8, 0},
                        {"rgb.jpg", JPEG, IMG_RGB24, 90},
                        {"rgb.tif", TIFF, IMG_RGB24, 0}};
  for (const Case& c : cases) {
    // 150 dots per inch, as a file keeps it in whole pixels per metre or per inch.
    ImageHeader* image = PatternImage(c.type, 53, 31, 0, 5, 5905512);
    const std::string path = IoScratchFolder() + c.name;
    ASSERT_EQ(SaveFile(path, c.formatId, {{image, FPK_IMAGE, ""}}, c.option), 0u) << c.name;
    ImgFree(image);
    // What the format module reads from the file is what the record holds.
    LoadedPage page = LoadFile(path);
    ASSERT_NE(page.image, nullptr) << c.name;
    Closer record{ImportFile(nullptr, path.c_str(), 1)};
    ASSERT_NE(record.record, nullptr) << c.name;
    DocRecord* r = record.record;
    EXPECT_EQ(r->formatId, c.formatId) << c.name;
    EXPECT_EQ(r->width, 53) << c.name;
    EXPECT_EQ(r->height, 31) << c.name;
    EXPECT_STREQ(r->fileName, path.c_str()) << c.name;
    EXPECT_EQ(r->modified, 0) << c.name;
    EXPECT_EQ(r->savedToFile, 1) << c.name;
    EXPECT_EQ(r->saveFailed, 0) << c.name;
    EXPECT_EQ(r->mask, nullptr) << c.name;
    EXPECT_NEAR(r->xResolution * 0.0000254, 150.0, 1e-4) << c.name;
    EXPECT_NEAR(r->yResolution * 0.0000254, 150.0, 1e-4) << c.name;
    ASSERT_NE(r->objects, nullptr);
    EXPECT_EQ(r->objects->bitmap->type, page.image->type) << c.name;
    EXPECT_TRUE(PixelsOf(r->objects->bitmap) == PixelsOf(page.image)) << c.name;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Import, ResolutionSnapsToWholeDotsPerInch) {
  // 299.6 dots per inch is kept as 300.
  ImageHeader* image = PatternImage(IMG_RGB24, 8, 8, 0, 1, 11795276);
  const std::string path = IoScratchFolder() + "snap.tif";
  ASSERT_EQ(SaveFile(path, TIFF, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  Closer record{ImportFile(nullptr, path.c_str(), 1)};
  ASSERT_NE(record.record, nullptr);
  EXPECT_NEAR(record.record->xResolution, 11811024, 1);
  EXPECT_NEAR(record.record->yResolution, 11811024, 1);
}

TEST_F(Import, AlphaOfAPngBecomesTheMask) {
  const std::string source = SourcePicture(40, 24);
  const std::string path = IoScratchFolder() + "alpha.png";
  ASSERT_TRUE(MagickMake({source, "-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel",
                          "PNG32:" + path},
                         path));
  Closer record{ImportFile(nullptr, path.c_str(), 1)};
  ASSERT_NE(record.record, nullptr);
  ASSERT_NE(record.record->mask, nullptr);
  EXPECT_EQ(record.record->mask->width, 40);
  EXPECT_EQ(Difference(PixelsOf(record.record->mask), MagickPixels(path, "A"), 1), "");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Import, DamagedFilesGiveNoRecordAndOneMessage) {
  ImageHeader* image = PatternImage(IMG_RGB24, 64, 48, 0, 2, 2834646);
  const std::string png = IoScratchFolder() + "whole.png";
  const std::string jpg = IoScratchFolder() + "whole.jpg";
  const std::string tif = IoScratchFolder() + "whole.tif";
  ASSERT_EQ(SaveFile(png, PNG, {{image, FPK_IMAGE, ""}}), 0u);
  ASSERT_EQ(SaveFile(jpg, JPEG, {{image, FPK_IMAGE, ""}}, 90), 0u);
  ASSERT_EQ(SaveFile(tif, TIFF, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  const std::string pngBytes = IoReadFile(png);
  std::string jpgBytes = IoReadFile(jpg);
  // The first marker after the start of image loses its 0xFF.
  jpgBytes[2] = 0x00;
  std::string tifBytes = IoReadFile(tif);
  // The first directory's offset points past the end.
  tifBytes[4] = char(0xF0);
  tifBytes[5] = char(0xFF);
  tifBytes[6] = char(0xFF);
  tifBytes[7] = 0x00;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"cut.png", pngBytes.substr(0, pngBytes.size() / 2)},
                        {"marker.jpg", jpgBytes},
                        {"offset.tif", tifBytes},
                        {"empty.png", ""},
                        {"text.png", "This is not a picture.\n"}};
  for (const Case& c : cases) {
    Boxes().clear();
    const std::string path = IoWriteFile(c.name, c.bytes);
    EXPECT_EQ(ImportFile(nullptr, path.c_str(), 1), nullptr) << c.name;
    ASSERT_EQ(Boxes().size(), 1u) << c.name;
    EXPECT_FALSE(Boxes()[0].empty()) << c.name;
  }
  // A file that is not there.
  Boxes().clear();
  const std::string missing = IoScratchFolder() + "missing.png";
  EXPECT_EQ(ImportFile(nullptr, missing.c_str(), 1), nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(Import, ATransferIsReadFromItsOpenFileOrFromItsBytes) {
  ImageHeader* image = PatternImage(IMG_RGB24, 12, 9, 0, 3);
  const std::string path = IoScratchFolder() + "transfer.png";
  ASSERT_EQ(SaveFile(path, PNG, {{image, FPK_IMAGE, ""}}), 0u);
  std::string bytes = IoReadFile(path);
  CFile plain(path.c_str(), CFile::modeRead);
  CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
  for (CFile* file : {&plain, static_cast<CFile*>(&memory)}) {
    const char* kind = file == &plain ? "plain file" : "memory file";
    Closer record{ImportFromData(file, nullptr, IMPORT_PROGRESS_WAIT)};
    ASSERT_NE(record.record, nullptr) << kind;
    EXPECT_EQ(record.record->formatId, PNG) << kind;
    EXPECT_EQ(record.record->saveFailed, 0) << kind;
    EXPECT_TRUE(PixelsOf(record.record->objects->bitmap) == PixelsOf(image)) << kind;
    ObjectNode* nodes = ImportObjectsFromData(file, nullptr, IMPORT_PROGRESS_WAIT);
    ASSERT_NE(nodes, nullptr) << kind;
    EXPECT_EQ(nodes->next, nullptr) << kind;
    EXPECT_TRUE(PixelsOf(nodes->bitmap) == PixelsOf(image)) << kind;
    NodeFreeList(&nodes);
  }
  ImgFree(image);
  // A transfer that gives fewer bytes than it claims is not read.
  struct Short : CMemFile {
    using CMemFile::CMemFile;
    ULONGLONG GetLength() const override { return CMemFile::GetLength() + 1; }
  };
  Short cut(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
  EXPECT_EQ(ImportFromData(&cut, nullptr, IMPORT_PROGRESS_WAIT), nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
}

// Every text names the file: one that does not comes under the file's name. A file that would
// not open is told missing, or a folder, rather than in use.
TEST_F(Import, ErrorReportTextsByCode) {
  const std::string existing = IoWriteFile("existing.png", "x");
  struct Case {
    uint32_t code;
    const char* name;
    int withFileName;
    unsigned stringId;  // 0: nothing shown
  };
  const Case cases[] = {{FLT_ERR_MEMORY, "/tmp/some.png", 1, 2001},
                        {FLT_ERR_MAP, "/tmp/some.png", 1, 34402},
                        {FLT_ERR_MAP, "/tmp", 1, 34403},
                        {FLT_ERR_WRITE, "/tmp/some.png", 1, 2024},
                        {FLT_ERR_MODULE, "/tmp/some.png", 1, 2017},
                        {FLT_ERR_OPEN, "/tmp/some.png", 1, 34402},
                        {FLT_ERR_OPEN, existing.c_str(), 1, 2068},
                        {FLT_ERR_OPEN, nullptr, 1, 2025},
                        {FLT_ERR_UNRECOGNISED, "/tmp/some.png", 1, 2023},
                        {FLT_ERR_UNRECOGNISED, nullptr, 1, 2025},
                        {FLT_ERR_UNRECOGNISED, "/tmp/some.png", 0, 2033},
                        {FLT_ERR_CANCEL, "/tmp/some.png", 1, 0}};
  for (const Case& c : cases) {
    Boxes().clear();
    FilterRequest r = {};
    r.errorCode = c.code;
    std::string name = c.name ? c.name : "";
    r.fileName = c.name ? name.data() : nullptr;
    ReportFilterError(&r, c.withFileName);
    if (c.stringId == 0) {
      EXPECT_TRUE(Boxes().empty()) << c.code;
      continue;
    }
    ASSERT_EQ(Boxes().size(), 1u) << c.code;
    std::string expected = ResLoadString(c.stringId);
    if (const size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, name);
    const std::string file = name.substr(name.rfind('/') + 1);
    if (c.name && expected.find(file) == std::string::npos) expected = file + "\n\n" + expected;
    EXPECT_EQ(Boxes()[0], expected) << c.code << " " << name;
  }
  // A module's own text is shown unchanged and then released.
  Boxes().clear();
  FilterRequest r = {};
  r.errorCode = FLT_ERR_MODULE_FIRST + 3;
  r.errorText = static_cast<char*>(MemAlloc(16));
  std::strcpy(r.errorText, "Bad chunk.");
  ReportFilterError(&r, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Bad chunk.");
  EXPECT_EQ(r.errorText, nullptr);
}

}  // namespace
