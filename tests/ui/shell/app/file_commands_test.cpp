// The File menu's Import, Save Selection and Save Copy As in the application: a PNG imported
// into an open photo becomes one selected object of the file's pixels centred on the drop point,
// undone and redone, and its recorded call replays to the same object on a second photo, also in
// the batch; a saved selection's call writes the file again; the
// items are greyed where they could not run (Save Copy As only for the part of a larger whole a
// document holds).
#include <filesystem>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/import_into_command.h"
#include "document/commands/save_copy.h"
#include "document/commands/save_selection_command.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/linked_image.h"
#include "document/object_node.h"
#include "io/export/export_run.h"
#include "io/import/import_run.h"
#include "tests/raster/rect_print.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"

namespace {

// What an object above the base shows: its place, selection and pixels.
struct Placed {
  RectL rect;
  int selected;
  std::vector<uint8_t> pixels;
  bool operator==(const Placed& other) const {
    return rect.x0 == other.rect.x0 && rect.top == other.rect.top && rect.x1 == other.rect.x1 &&
           rect.bottom == other.rect.bottom && selected == other.selected &&
           pixels == other.pixels;
  }
};

std::vector<Placed> Objects(const DocRecord* record) {
  std::vector<Placed> objects;
  for (ObjectNode* n = record->objects->next; n; n = n->next)
    objects.push_back({n->rect, n->selected, ImagePixels(n->bitmap)});
  return objects;
}

std::vector<int32_t> IntArguments(CHistoryEntry* entry, UINT from) {
  std::vector<int32_t> args;
  for (UINT i = from; i < entry->ArgumentCount(); ++i) {
    VARIANT v;
    VariantInit(&v);
    EXPECT_TRUE(entry->GetArgument(i, &v));
    args.push_back(v.lVal);
  }
  return args;
}

TEST_F(MainRoad, AnImportedFileBecomesASelectedObjectAtTheDropPointAndReplays) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::string small = WritePhoto(10, 6, "small.png");
  const INT_PTR opened = doc->history->GetCount();

  auto* command = new CImportIntoCommand(doc);
  std::snprintf(command->path, sizeof command->path, "%s", small.c_str());
  command->dropPoint = {20, 30};
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  WaitIdle();
  EXPECT_TRUE(g_boxes.empty());
  // Centred on (20, 30): the 10 x 6 image's lower-left corner at (16, 28).
  const std::vector<Placed> imported = Objects(doc->record);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0].rect, (RectL{16, 33, 25, 28}));
  EXPECT_EQ(imported[0].selected, 1);
  ASSERT_NE(doc->record->objects->next->nodeMask, nullptr) << "a full mask of its own";
  DocRecord* file = ImportFile(nullptr, small.c_str(), 1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(imported[0].pixels, BasePixels(file));
  DocFree(&file);
  EXPECT_TRUE(doc->record->modified);

  CtrlKey('Z');
  EXPECT_TRUE(Objects(doc->record).empty());
  CtrlKey('Y');
  EXPECT_EQ(Objects(doc->record), imported);

  // One call: the file's arguments and the drop point, its y counted from the top.
  ASSERT_EQ(doc->history->GetCount(), opened + 1);
  CHistoryEntry* entry = doc->history->EntryAt(opened);
  ASSERT_EQ(entry->DispatchId(), AUTO_ID_IMPORT_INTO);
  EXPECT_EQ(IntArguments(entry, 1), (std::vector<int32_t>{0, 0, 0, 0, 0, 20, 48 - 30 - 1}));

  // Saved alone and played on a second document of the photo, it imports the same object.
  CCommandHistory saved(AutoMethodTypeInfo(), SCRIPT_NAME);
  saved.GetList().AddTail(new CHistoryEntry(*entry));
  const std::string script = (folder_ / "import.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&saved, script.c_str()), RECFILE_OK);
  ASSERT_NE(app_->OpenDocumentFile(WritePhoto(64, 48, "second.png").c_str()), nullptr);
  CImageDocument* second = app_->GetActiveDocument();
  ASSERT_NE(second, doc);
  EXPECT_EQ(ScriptRunFile(script.c_str()), 1);
  WaitIdle();
  EXPECT_EQ(Objects(second->record), imported);
  EXPECT_TRUE(g_boxes.empty());

  // And by the batch, on a file of the photo, saved in the native format that keeps the object.
  const std::string out = (folder_ / "batch").string();
  ASSERT_EQ(RunBatch(script, WritePhoto(64, 48, "third.png"), out, "lmn"), 0);
  DocRecord* batched = ImportFile(nullptr, (out + "/third.lmn").c_str(), 1);
  ASSERT_NE(batched, nullptr);
  const std::vector<Placed> made = Objects(batched);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rect, imported[0].rect);
  EXPECT_EQ(made[0].pixels, imported[0].pixels);
  DocFree(&batched);
}

TEST_F(MainRoad, AFileOfAnotherTypeComesInConvertedToTheImagesType) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  // A paletted GIF of two frames: the shown frame comes in, as RGB.
  const std::string gif = (folder_ / "red.gif").string();
  ASSERT_EQ(RunTool({"convert", "-size", "8x6", "xc:red", "xc:blue", "+map", gif}), 0);
  auto* command = new CImportIntoCommand(doc);
  std::snprintf(command->path, sizeof command->path, "%s", gif.c_str());
  command->dropPoint = {4, 3};
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  ObjectNode* node = doc->record->objects->next;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->bitmap->type, doc->record->objects->bitmap->type);
  EXPECT_EQ(node->rect, (RectL{1, 6, 8, 1})) << "centred on (4, 3), halves toward zero";
  const std::vector<uint8_t> pixels = ImagePixels(node->bitmap);
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3), (std::vector<uint8_t>{0, 0, 255}));
}

TEST_F(MainRoad, ASavedSelectionIsRecordedAndItsReplayWritesTheFileAgain) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  MaskRect(doc, RectL{8, 30, 27, 11});
  const INT_PTR before = doc->history->GetCount();
  const std::string path = (folder_ / "part.png").string();
  auto* command = new CSaveSelectionCommand(doc);
  std::snprintf(command->path, sizeof command->path, "%s", path.c_str());
  command->formatId = ExportFormatForPath(path.c_str());
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(SavedRgb(path).size(), size_t(20 * 20 * 3));
  EXPECT_EQ(doc->Undo(), 0) << "nothing to undo: the file is no change of the document";

  ASSERT_EQ(doc->history->GetCount(), before + 1);
  CHistoryEntry* entry = doc->history->EntryAt(before);
  ASSERT_EQ(entry->DispatchId(), AUTO_ID_SAVE_SELECTION);
  EXPECT_EQ(IntArguments(entry, 1),
            (std::vector<int32_t>{ExportFormatForPath(path.c_str()), 0}));
  CCommandHistory saved(AutoMethodTypeInfo(), SCRIPT_NAME);
  saved.GetList().AddTail(new CHistoryEntry(*entry));
  const std::string script = (folder_ / "save.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&saved, script.c_str()), RECFILE_OK);
  std::filesystem::remove(path);
  EXPECT_EQ(ScriptRunFile(script.c_str()), 1);
  WaitIdle();
  EXPECT_EQ(SavedRgb(path).size(), size_t(20 * 20 * 3));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MainRoad, AFileThatCannotBeReadImportsNothing) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  const INT_PTR opened = doc->history->GetCount();
  auto* command = new CImportIntoCommand(doc);
  std::snprintf(command->path, sizeof command->path, "%s", (folder_ / "none.png").c_str());
  command->request.flags |= FRQ_NO_DIALOG;
  EXPECT_EQ(command->Run(RUN_COMMIT), 0);
  delete command;
  g_boxes.clear();
  EXPECT_TRUE(Objects(doc->record).empty());
  EXPECT_FALSE(doc->record->modified);
  EXPECT_EQ(doc->history->GetCount(), opened) << "nothing recorded";
}

TEST_F(MainRoad, TheFileItemsAreGreyedWhereTheyCannotRun) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(EnabledState(CMD_ID_FILE_IMPORT_INTO), 1);
  EXPECT_EQ(EnabledState(CMD_ID_FILE_SAVE_SELECTION), 1);
  EXPECT_EQ(EnabledState(CMD_ID_FILE_SAVE_COPY), 0) << "a whole image has no part to copy";
  // The loaded area of a linked image, while the image itself is edited.
  LinkedImage linked = {};
  doc->record->linkedImage = &linked;
  EXPECT_EQ(EnabledState(CMD_ID_FILE_SAVE_COPY), 1);
  doc->record->editMode = DOC_EDIT_MASK;
  EXPECT_EQ(EnabledState(CMD_ID_FILE_SAVE_COPY), 0);
  doc->record->editMode = DOC_EDIT_IMAGE;
  doc->record->linkedImage = nullptr;
  // A busy document runs none of them.
  doc->busy = 1;
  EXPECT_EQ(EnabledState(CMD_ID_FILE_IMPORT_INTO), 0);
  EXPECT_EQ(EnabledState(CMD_ID_FILE_SAVE_SELECTION), 0);
  doc->busy = 0;
}

}  // namespace
