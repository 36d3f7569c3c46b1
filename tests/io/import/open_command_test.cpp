// The open command on a document: the file's record replaces the document's, unmodified and
// under the file's name; a file that cannot be read leaves the document's record as it was.
#include <gtest/gtest.h>

#include <string>

#include "document/commands/open_file_command.h"
#include "document/docclass/shell_hooks.h"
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

// The window a new open makes before the read: the file's size for a plain open, the area's
// (both edges counted, whichever way round) for a part of the file or a resample, which are
// untitled until the read comes.
struct Shell {
  std::string name;
  int32_t width = 0, height = 0;
};
Shell g_shell;

CImageDocument* RecordShell(const char* name, int32_t width, int32_t height, int32_t, int32_t,
                            int) {
  g_shell = {name, width, height};
  return nullptr;
}

TEST_F(OpenCommand, ThePlaceholderWindowHasTheSizeTheReadWillGive) {
  ImageHeader* image = PatternImage(IMG_RGB24, 20, 14, 0, 6, 2834646);
  const std::string path = IoScratchFolder() + "placeholder.png";
  ASSERT_EQ(SaveFile(path, 0x322, {{image, FPK_IMAGE, ""}}), 0u);
  ImgFree(image);
  ShellHooks hooks = {};
  hooks.newDocumentShell = RecordShell;
  const ShellHooks* previous = ShellSetHooks(&hooks);
  const struct {
    int32_t kind;
    RectL area;
    int32_t width, height;
    bool named;
  } cases[] = {
      {0, {}, 20, 14, true},
      {4, {2, 3, 11, 9}, 10, 7, false},
      {2, {0, 0, 9, 6}, 10, 7, false},
      {1, {5, 13, 0, 4}, 6, 10, true},
  };
  for (const auto& c : cases) {
    g_shell = {};
    auto* command = new COpenFileCommand(nullptr, path.c_str());
    command->openKind = c.kind;
    command->area = c.area;
    EXPECT_EQ(command->Run(0), 0) << "kind " << c.kind << ": no window made";
    delete command;
    EXPECT_EQ(g_shell.width, c.width) << "kind " << c.kind;
    EXPECT_EQ(g_shell.height, c.height) << "kind " << c.kind;
    EXPECT_EQ(g_shell.name == path, c.named) << "kind " << c.kind;
  }
  ShellSetHooks(previous);
}

}  // namespace
