// Opening a file into an image document: the file's pixels become the document's record under
// the file's name; a damaged file makes no record, shows one message and fails the open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "tests/io/caught_boxes.h"

namespace {

using OpenDocument = BoxesCaught;

TEST_F(OpenDocument, ReadsTheFileIntoTheRecordOrFails) {
  ImageHeader* image = PatternImage(IMG_RGB24, 37, 19, 0, 4, 2834646);
  const std::string path = IoScratchFolder() + "open.png";
  ASSERT_EQ(SaveFile(path, 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  {
    CImageDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_NE(doc.record, nullptr);
    EXPECT_EQ(doc.record->document, &doc);
    EXPECT_STREQ(doc.record->fileName, path.c_str());
    EXPECT_EQ(doc.record->saveFailed, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(PixelsOf(doc.record->objects->bitmap) == PixelsOf(image));
    DocFree(&doc.record);
  }
  ImgFree(image);
  Boxes().clear();
  const std::string cut = IoWriteFile("cut.png", IoReadFile(path).substr(0, 60));
  {
    CImageDocument doc;
    EXPECT_FALSE(doc.OnOpenDocument(cut.c_str()));
    EXPECT_EQ(doc.record, nullptr);
  }
  EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
