// Choosing another area of a linked image: the area left is written back into the whole
// image, the new one is loaded with its pixels, the call recorded replays onto another
// document, and an area outside the image leaves the document as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "document/commands/linked_area_command.h"
#include "document/commands/save_command.h"
#include "document/commands/whole_image_command.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "document/linked_record.h"
#include "document/object_node.h"
#include "document/temp_image.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "foundation/temp_storage.h"
#include "raster/convert/convert.h"
#include "raster/image.h"
#include "tests/document/docclass/path_fixture.h"

namespace cmd_test {
namespace {

// Each test opens a document over part of a 40 by 30 linked image through LinkedDocument. Where a
// command is run, Choose builds it, and the bytes of the document's bitmap (Pixels) are then
// compared with bytes read from the whole image (WholeArea). Areas count rows from the top and
// include both edges, while AreaBytes takes rows from the bottom, so the helpers turn the rows
// over.
constexpr int32_t W = 40, H = 30;

class LinkedArea : public PathCommandTest {
 protected:
  void SetUp() override {
    PathCommandTest::SetUp();
    ASSERT_TRUE(TempStorageStartup());
    // The first test replays its recorded call 147 onto a second document, so the methods are
    // registered before any test body runs.
    LinkedAreaRegisterMethods();
  }
  void TearDown() override {
    PathCommandTest::TearDown();
    // The storage goes down last, so the blocks of the linked images are still there while the
    // base fixture tears down.
    TempStorageShutdown();
  }
  // A document over the area (rows from the top) of a linked RGB image of random pixels.
  CImageDocument* LinkedDocument(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    LinkedImage* linked = LinkedImageNew();
    EXPECT_EQ(TempImageWrite(&linked->blockId, IMG_RGB24, nullptr, W, H, 0), 1);
    linked->fullWidth = W;
    linked->fullHeight = H;
    linked->imageType = IMG_RGB24;
    ImageHeader* full = LinkedImageLoad(linked);
    EXPECT_NE(full, nullptr);
    FillRandom(full, 7);
    LinkedImageUnload(linked);
    // The area must be set before DocFromLinkedImage builds the record from it. Both edges belong
    // to it: 0 to 9 is ten pixels.
    linked->areaLeft = left;
    linked->areaTop = top;
    linked->areaRight = right;
    linked->areaBottom = bottom;
    CImageDocument* doc = NewDocument();
    // The record that came with the new document is freed here, because the next line overwrites
    // the pointer to it.
    DocFree(&doc->record);
    doc->record = DocFromLinkedImage(linked);
    EXPECT_NE(doc->record, nullptr);
    doc->record->document = doc;
    return doc;
  }
  // The pixels of an area (rows from the top) of the whole image.
  static std::vector<uint8_t> WholeArea(LinkedImage* linked, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom) {
    ImageHeader* full = LinkedImageLoad(linked);
    // Row t from the top is row H - 1 - t from the bottom: an area from 10 to 29 is read from row
    // 19 down to row 0.
    std::vector<uint8_t> bytes = AreaBytes(full, {left, H - 1 - top, right, H - 1 - bottom});
    LinkedImageUnload(linked);
    return bytes;
  }
  static std::vector<uint8_t> Pixels(DocRecord* record) {
    ImageHeader* image = record->objects->bitmap;
    return AreaBytes(image, {0, image->height - 1, image->width - 1, 0});
  }
  static CLinkedAreaCommand* Choose(CImageDocument* doc, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom) {
    auto* command = new CLinkedAreaCommand(doc);
    command->area = {left, top, right, bottom};
    return command;
  }
};

TEST_F(LinkedArea, TheEditedAreaIsWrittenBackAndTheChosenOneLoaded) {
  CImageDocument* doc = LinkedDocument(0, 0, 9, 9);
  LinkedImage* linked = doc->record->linkedImage;
  EXPECT_EQ(Pixels(doc->record), WholeArea(linked, 0, 0, 9, 9));
  EXPECT_TRUE(CLinkedAreaCommand::CanRun(doc));
  EXPECT_FALSE(CWholeImageCommand::CanRun(doc)) << "a new record would leave the linked image";
  FillRandom(doc->record->objects->bitmap, 99);
  const std::vector<uint8_t> edited = Pixels(doc->record);
  // FillRandom writes to the bitmap directly, so the change is marked by hand.
  DocSetModified(doc->record, 1);

  ASSERT_EQ(Run(Choose(doc, 20, 10, 39, 29)), 1);
  ASSERT_EQ(doc->record->linkedImage, linked);
  EXPECT_EQ(doc->record->width, 20);
  EXPECT_EQ(doc->record->height, 20);
  // The mark has moved: the area just loaded has no edits of its own, and those written back now
  // count on the linked image.
  EXPECT_EQ(doc->record->modified, 0);
  EXPECT_EQ(linked->modified, 1) << "the whole image holds changes not in its file";
  EXPECT_TRUE(doc->IsModified()) << "closing asks to save them";
  EXPECT_TRUE(CSaveCommand::CanRun(doc));
  EXPECT_EQ(Pixels(doc->record), WholeArea(linked, 20, 10, 39, 29));
  // The bytes were copied before the run, since the record may no longer hold the old area's
  // bitmap.
  EXPECT_EQ(WholeArea(linked, 0, 0, 9, 9), edited);
  // The size counts both edges: 39 - 20 + 1 = 20.
  EXPECT_EQ(linked->wantWidth, 20);
  EXPECT_EQ(linked->originY, 10);
  EXPECT_EQ(FlatCalls(doc->history), "147(20,10,39,29)");
  EXPECT_EQ(doc->GetUndoTop(), nullptr) << "no undo entry";

  // It starts on a 5 by 5 area, so a width of 20 can only come from the replay.
  CImageDocument* again = LinkedDocument(0, 0, 4, 4);
  ReplayFailure failure;
  ASSERT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
  EXPECT_EQ(again->record->width, 20);
  EXPECT_EQ(Pixels(again->record), WholeArea(again->record->linkedImage, 20, 10, 39, 29));
}

TEST_F(LinkedArea, AMaskThatWouldBeLostIsAskedAboutAndCancelEndsTheChoice) {
  // The hook is a plain function pointer and its lambda can't capture, so the list is static and
  // must be cleared for a repeated run.
  static std::vector<std::string> asked;
  asked.clear();
  const DocHooks* previous = DocSetHooks(nullptr);
  DocHooks hooks = *previous;
  hooks.msgOkCancel = [](LPCSTR text) {
    asked.push_back(text);
    return IDCANCEL;
  };
  DocSetHooks(&hooks);
  CImageDocument* doc = LinkedDocument(0, 0, 9, 9);
  DocGetMask(doc->record, 1, 0);
  CLinkedAreaCommand command(doc);
  EXPECT_FALSE(command.AskParameters());
  // The hooks go back before the first ASSERT, which could return early and leave the table
  // pointing at a local variable.
  DocSetHooks(previous);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], ResLoadString(1315));
}

TEST_F(LinkedArea, AnAreaOutsideTheImageOrARecordWithoutOneIsRefused) {
  CImageDocument* doc = LinkedDocument(0, 0, 9, 9);
  LinkedImage* linked = doc->record->linkedImage;
  const std::vector<uint8_t> before = Pixels(doc->record);
  // In turn: a right edge past the last column 39, a left edge below 0, and a right edge left of
  // the left one.
  for (const RectL& outside : {RectL{30, 0, 45, 10}, RectL{-1, 0, 5, 5}, RectL{10, 10, 5, 20}}) {
    EXPECT_EQ(Run(Choose(doc, outside.x0, outside.top, outside.x1, outside.bottom)), 0);
    ASSERT_EQ(doc->record->linkedImage, linked);
    EXPECT_EQ(Pixels(doc->record), before);
    EXPECT_EQ(linked->areaRight, 9);
  }
  CImageDocument* plain = NewDocument();
  EXPECT_FALSE(CLinkedAreaCommand::CanRun(plain));
}

}  // namespace
}  // namespace cmd_test
