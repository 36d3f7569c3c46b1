// The rectangle record of commands: what its save keeps and refuses, the capture-flag rule,
// writing back through every object or into the floating object alone, each target's own pixels
// in object mode, and a restore that runs out of memory.
#include <gtest/gtest.h>

#include "document/commands/command_strings.h"
#include "document/commands/rect_undo.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "raster/image.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {
namespace {

class RectUndo : public PixelUndoTest {};

ImageHeader* Rgb(int32_t w, int32_t h) {
  return ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
}

TEST_F(RectUndo, SaveKeepsTheAreaOrRefuses) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 48);
  struct Case {
    const char* what;
    RectL rect;
    int32_t imageW, imageH;  // a given image; 0: none
    int32_t maskW, maskH;    // a given mask; 0: none
    bool saved;
  };
  const Case cases[] = {
      {"an empty area", {10, 5, 9, 0}, 0, 0, 0, 0, false},
      {"the area captured", {10, 20, 29, 10}, 0, 0, 0, 0, true},
      {"a given image of the area's size", {10, 20, 29, 10}, 20, 11, 0, 0, true},
      {"a given image of another size", {10, 20, 29, 10}, 20, 10, 0, 0, false},
      {"a given mask of another size", {10, 20, 29, 10}, 0, 0, 19, 11, false},
  };
  for (const Case& c : cases) {
    ImageHeader* image = c.imageW ? Rgb(c.imageW, c.imageH) : nullptr;
    ImageHeader* mask = c.maskW ? ImgCreate(IMG_MASK8, c.maskW, c.maskH, 0, 0, IMG_STORE_TILES,
                                            nullptr, nullptr)
                                : nullptr;
    CRectUndo undo(doc, "Fill", 0, c.rect, UNDO_CAPTURE_AREA, image, mask);
    EXPECT_EQ(undo.Save(), c.saved) << c.what;
    if (c.saved && !image) {
      ASSERT_NE(undo.areaImage, nullptr);
      EXPECT_EQ(AreaBytes(undo.areaImage, {0, 10, 19, 0}),
                AreaBytes(doc->record->objects->bitmap, c.rect));
    }
    if (image) { EXPECT_EQ(undo.areaImage, image) << c.what; }
  }
}

TEST_F(RectUndo, TheMaskBitNeedsAnObject) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 48);
  const RectL rect = {0, 9, 9, 0};
  struct Case {
    int flags;
    int objectMode;
    int kept;
  };
  const Case cases[] = {
      {UNDO_CAPTURE_ACTIVE_MASK, 0, UNDO_CAPTURE_AREA},
      {UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK, 0, UNDO_CAPTURE_AREA},
      {UNDO_CAPTURE_ACTIVE_MASK | UNDO_CAPTURE_THROUGH_OBJECTS, 0, UNDO_CAPTURE_THROUGH_OBJECTS},
      {UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK, DOC_OBJECTS_WHOLE,
       UNDO_CAPTURE_AREA | UNDO_CAPTURE_ACTIVE_MASK},
  };
  ObjectNode* object = AddRandomObject(doc->record, {0, 47, 63, 0}, 3, true);
  for (const Case& c : cases) {
    doc->objectModeFlags = c.objectMode;
    CRectUndo undo(doc, "Fill", 0, rect, c.flags, nullptr, nullptr);
    EXPECT_EQ(undo.captureFlags, c.kept) << c.flags << " " << c.objectMode;
    ASSERT_TRUE(undo.Save());
    EXPECT_EQ(undo.areaMask != nullptr, c.objectMode != 0);
  }
  // An object without mask has none to give.
  ImgFree(object->nodeMask);
  object->nodeMask = nullptr;
  CRectUndo undo(doc, "Fill", 0, rect, UNDO_CAPTURE_ACTIVE_MASK, nullptr, nullptr);
  EXPECT_EQ(undo.captureFlags, UNDO_CAPTURE_AREA);
}

// With a floating object the area goes back into it alone; through every object (bit 2) into
// the editable objects and not into it.
TEST_F(RectUndo, TheFloatingObjectAloneOrEveryObject) {
  for (const bool throughAll : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 48);
    DocRecord* record = doc->record;
    ObjectNode* object = AddRandomObject(record, {40, 47, 63, 30}, 3, false);
    ObjectNode* floating = NodeCreate(Rgb(30, 30));
    FillRandom(floating->bitmap, 4);
    floating->rect = floating->box = {0, 29, 29, 0};
    record->floating = floating;
    const RectL area = {0, 47, 63, 0};
    const int flags = throughAll ? UNDO_CAPTURE_AREA | UNDO_CAPTURE_THROUGH_OBJECTS
                                 : UNDO_CAPTURE_AREA;
    CRectUndo undo(doc, "Fill", 0, area, flags, nullptr, nullptr);
    ASSERT_TRUE(undo.Save());
    // The edit: every bitmap changes.
    FillRandom(record->objects->bitmap, 11);
    FillRandom(object->bitmap, 12);
    FillRandom(floating->bitmap, 13);
    const uint64_t base = ImageHash(record->objects->bitmap), top = ImageHash(object->bitmap),
                   lifted = ImageHash(floating->bitmap);
    ASSERT_TRUE(undo.Restore(UNDO_STATE_DONE));
    EXPECT_EQ(ImageHash(record->objects->bitmap) != base, throughAll);
    EXPECT_EQ(ImageHash(object->bitmap) != top, throughAll);
    EXPECT_EQ(ImageHash(floating->bitmap) != lifted, !throughAll);
  }
}

// In object mode each target gets its own pixels back, not the area as drawn through its soft
// mask, and the redo gives the edit back as exactly: the floating object alone, or through every
// object (bit 4) the editable objects.
TEST_F(RectUndo, InObjectModeEachTargetKeepsItsOwnPixels) {
  for (const bool throughAll : {false, true}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 48);
    doc->objectModeFlags = DOC_OBJECTS_WHOLE;
    DocRecord* record = doc->record;
    ObjectNode* object = AddRandomObject(record, {20, 40, 63, 10}, 3, true);
    ObjectNode* floating = NodeCreate(Rgb(30, 30));
    FillRandom(floating->bitmap, 4);
    floating->rect = floating->box = {0, 29, 29, 0};
    record->floating = floating;
    const int flags = throughAll ? UNDO_CAPTURE_AREA | UNDO_CAPTURE_THROUGH_OBJECTS
                                 : UNDO_CAPTURE_AREA;
    CRectUndo undo(doc, "Fill", 0, {0, 47, 63, 0}, flags, nullptr, nullptr);
    const auto now = [&] {
      return std::vector<uint64_t>{ImageHash(record->objects->bitmap), ImageHash(object->bitmap),
                                   ImageHash(floating->bitmap)};
    };
    const std::vector<uint64_t> before = now();
    ASSERT_TRUE(undo.Save());
    FillRandom(record->objects->bitmap, 11);
    FillRandom(object->bitmap, 12);
    FillRandom(floating->bitmap, 13);
    const std::vector<uint64_t> edited = now();
    ASSERT_TRUE(undo.Restore(UNDO_STATE_DONE));
    const std::vector<uint64_t> undone = throughAll
                                             ? std::vector<uint64_t>{before[0], before[1], edited[2]}
                                             : std::vector<uint64_t>{edited[0], edited[1], before[2]};
    EXPECT_EQ(now(), undone) << throughAll;
    ASSERT_TRUE(undo.Restore(UNDO_STATE_UNDONE));
    EXPECT_EQ(now(), edited) << throughAll;
  }
}

int QuietMemoryErrors(const MemErrorInfo*) { return 0; }

TEST_F(RectUndo, ARestoreOutOfMemoryTurnsUndoOffAndTheEntryGoes) {
  // A large area of solid tiles: its copy needs more bookkeeping than the free blocks hold.
  CImageDocument* doc = NewDocument();
  DocFree(&doc->record);
  doc->record = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, 1, 1, 12000, 12000, 24, 1,
                          int32_t(ImgRowBytesFor(12000, 24)), 2834646, 2834646, nullptr, nullptr);
  doc->record->document = doc;
  auto* command =
      new CRectPaintCommand(doc, {0, 11999, 11999, 0}, ClrPlain(CLR_RGB, 10, 20, 30, 0));
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  ASSERT_NE(command->undoRecord, nullptr);

  MemArena* arena = MemDefaultArena();
  const MemErrorHook old = MemSetErrorHook(QuietMemoryErrors);
  ASSERT_NE(MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena))), MEM_REFUSED);
  const int undone = doc->Undo();
  MemArenaSetLimit(arena, MEM_REFUSED);
  MemSetErrorHook(old);

  EXPECT_EQ(undone, 0);
  ASSERT_FALSE(Shell().warnings.empty());
  EXPECT_EQ(Shell().warnings.front(), ResLoadString(CMD_STR_UNDO_NO_MEMORY));
  EXPECT_EQ(GetUndoMode(), 0);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
  EXPECT_EQ(doc->GetRedoTop(), nullptr);
}

}  // namespace
}  // namespace cmd_test
