// The open command on a document: the file's record replaces the document's, unmodified and
// under the file's name; a file that cannot be read leaves the document's record as it was.
#include <gtest/gtest.h>

#include <string>

#include "document/commands/open_file_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "tests/io/caught_boxes.h"

namespace {

using OpenCommand = BoxesCaught;

TEST_F(OpenCommand, ReplacesTheRecordOrKeepsItWhenTheReadFails) {
  CImageDocument doc;
  DocRecord* first = DocFromBitmap(PatternImage(IMG_RGB24, 12, 9, 0, 1, 2834646));
  doc.record = first;
  first->document = &doc;
  DocSetModified(first, 1);
  const std::string cut = IoWriteFile("cut.png", "\x89PNG\r\n\x1a\n");
  auto* failing = new COpenFileCommand(&doc, cut.c_str());
  EXPECT_EQ(failing->Run(0), 0);
  delete failing;
  EXPECT_EQ(doc.record, first);
  EXPECT_EQ(Boxes().size(), 1u);

  ImageHeader* image = PatternImage(IMG_RGB24, 20, 14, 0, 6, 2834646);
  const std::string path = IoScratchFolder() + "reload.png";
  ASSERT_EQ(SaveFile(path, 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  EXPECT_EQ((new COpenFileCommand(&doc, path.c_str()))->Run(0), 1);
  ASSERT_NE(doc.record, nullptr);
  EXPECT_EQ(doc.record->width, 20);
  EXPECT_TRUE(PixelsOf(doc.record->objects->bitmap) == PixelsOf(image));
  EXPECT_EQ(doc.record->modified, 0);
  EXPECT_EQ(std::string(doc.GetPathName()), path);
  ImgFree(image);
  doc.record->document = nullptr;
  DocFree(&doc.record);
}

}  // namespace
