// Opening a file with colour correction, with the real colour engine configured in the test
// installation: the document gets the file's pixels as the monitor correction makes them,
// under an untitled name, changed and in the native format; an image the correction cannot
// take comes in as it is, with one warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_state.h"
#include "document/commands/open_corrected_command.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/color/cms_icc_profiles.h"
#include "tests/io/caught_boxes.h"
#include "tests/io/io_fixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_warnings;
void CatchWarning(LPCSTR text) { g_warnings.emplace_back(text ? text : ""); }

// The engine module, its named profiles and a device profile whose monitor correction changes
// colours, in the installation's program folder.
class OpenCorrected : public BoxesCaught {
 protected:
  void SetUp() override {
    BoxesCaught::SetUp();
    const std::string install = IoInstallFolder();
    fs::create_directories(install + "color");
    fs::copy_file(LIMNER_CMS_MODULE, install + "liblimner_cms.so",
                  fs::copy_options::overwrite_existing);
    for (const char* name : {"srgb.icc", "labd50.icc"})
      fs::copy_file(std::string(LIMNER_COLOR_PROFILES) + "/" + name, install + "color/" + name,
                    fs::copy_options::overwrite_existing);
    std::ofstream(install + "color/device.ldp", std::ios::binary) << RealDeviceProfile();
    SetProfileKey("device.ldp");
    // The program's colour context holds a table while it runs: the engine runs with it.
    table_ = CmsTableCreate();
    hooks_.frameWarning = CatchWarning;
    previousHooks_ = DocSetHooks(&hooks_);
    g_warnings.clear();
  }
  void TearDown() override {
    DocSetHooks(previousHooks_);
    SetProfileKey(nullptr);
    CmsTableFree(table_);
    BoxesCaught::TearDown();
  }
  static void SetProfileKey(const char* value) {
    char section[RES_STRING_MAX];
    lstrcpynA(section, ResLoadString(CMS_STR_SETTINGS_SECTION), sizeof section);
    IniSetString(section, ResLoadString(CMS_STR_PROFILE_KEY), value);
    InstForget();
  }
  // The file's record opened with correction into a document that held another file.
  static DocRecord* OpenInto(CImageDocument* doc, const std::string& path) {
    DocRecord* before = DocFromBitmap(PatternImage(IMG_RGB24, 4, 4, 0, 9, 2834646));
    DocSetFileName(before, "/elsewhere/before.png");
    before->savedToFile = 1;
    doc->record = before;
    before->document = doc;
    EXPECT_EQ((new COpenCorrectedCommand(doc, path.c_str()))->Run(0), 1);
    return doc->record;
  }
  static void Close(CImageDocument* doc) {
    doc->record->document = nullptr;
    DocFree(&doc->record);
  }

  CmsProfileTable* table_ = nullptr;
  DocHooks hooks_ = {};
  const DocHooks* previousHooks_ = nullptr;
};

// Each row of the image as the monitor correction makes it.
std::vector<uint8_t> CorrectedRows(ImageHeader* image) {
  const int32_t width = image->width;
  std::vector<uint8_t> row(size_t(CmsRowStride3(width))), all;
  for (int32_t y = 0; y < image->height; ++y) {
    const ImgReadRequest read = {image, 0, y, width, 1, row.data()};
    EXPECT_EQ(ImgReadRect(&read), 1);
    EXPECT_EQ(CmsCorrectRgbRows(nullptr, row.data(), row.data(), width, 1), 1);
    all.insert(all.end(), row.begin(), row.begin() + 3 * width);
  }
  return all;
}

std::vector<uint8_t> Rows(ImageHeader* image) {
  const int32_t width = image->width;
  std::vector<uint8_t> row(size_t(CmsRowStride3(width))), all;
  for (int32_t y = 0; y < image->height; ++y) {
    const ImgReadRequest read = {image, 0, y, width, 1, row.data()};
    EXPECT_EQ(ImgReadRect(&read), 1);
    all.insert(all.end(), row.begin(), row.begin() + 3 * width);
  }
  return all;
}

TEST_F(OpenCorrected, TheFilesColoursAreCorrectedAndTheDocumentIsUntitled) {
  ASSERT_TRUE(CmsCorrectionAvailable());
  ImageHeader* image = PatternImage(IMG_RGB24, 23, 11, 0, 4, 2834646);
  const std::string path = IoScratchFolder() + "photo.png";
  ASSERT_EQ(SaveFile(path, 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  const std::vector<uint8_t> want = CorrectedRows(image);
  ASSERT_NE(want, Rows(image)) << "the configured correction changes colours";
  ImgFree(image);

  CImageDocument doc;
  DocRecord* opened = OpenInto(&doc, path);
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->width, 23);
  EXPECT_EQ(Rows(opened->objects->bitmap), want);
  // Not the file: a name of its own, never saved, changed, in the program's format.
  EXPECT_NE(std::string(opened->fileName), path);
  EXPECT_NE(std::string(opened->fileName), "/elsewhere/before.png");
  EXPECT_NE(std::string(doc.GetPathName()), path);
  EXPECT_EQ(opened->savedToFile, 0);
  EXPECT_TRUE(DocIsModified(opened));
  EXPECT_EQ(opened->formatId, DOC_FORMAT_NATIVE);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(g_warnings.empty());
  EXPECT_TRUE(Boxes().empty());
  Close(&doc);
}

TEST_F(OpenCorrected, AGreyImageComesInAsItIsWithOneWarningEachOpen) {
  ImageHeader* image = PatternImage(IMG_GRAY8, 9, 7, 0, 2, 2834646);
  const std::string path = IoScratchFolder() + "grey.png";
  ASSERT_EQ(SaveFile(path, 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  for (int open = 1; open <= 2; ++open) {
    CImageDocument doc;
    DocRecord* opened = OpenInto(&doc, path);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(PixelsOf(opened->objects->bitmap) == PixelsOf(image));
    EXPECT_EQ(opened->savedToFile, 0);
    ASSERT_EQ(g_warnings.size(), size_t(open));
    EXPECT_EQ(g_warnings.back(), ResLoadString(1331));
    Close(&doc);
  }
  ImgFree(image);
}

TEST_F(OpenCorrected, AFileThatCannotBeReadLeavesTheDocumentAsItWas) {
  CImageDocument doc;
  DocRecord* first = DocFromBitmap(PatternImage(IMG_RGB24, 5, 5, 0, 1, 2834646));
  doc.record = first;
  first->document = &doc;
  const std::string cut = IoWriteFile("cut.png", "\x89PNG\r\n\x1a\n");
  auto* failing = new COpenCorrectedCommand(&doc, cut.c_str());
  EXPECT_EQ(failing->Run(0), 0);
  delete failing;
  EXPECT_EQ(doc.record, first);
  EXPECT_EQ(Boxes().size(), 1u);
  Close(&doc);
}

}  // namespace
