// The floating selection's commands and undo records: a float undone and redone, merges inside
// and outside commands, pending pastes placed, moved, clamped and undone, recording and replay,
// and the pixel records of a stroke over a floating object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "document/commands/command_strings.h"
#include "document/commands/floating_commands.h"
#include "document/commands/floating_methods.h"
#include "document/commands/floating_undo.h"
#include "document/commands/image_undo.h"
#include "document/commands/mask_ids.h"
#include "document/commands/pending_paste.h"
#include "document/commands/undo_settings.h"
#include "document/composite.h"
#include "document/doc_mask.h"
#include "document/floating.h"
#include "document/object_node.h"
#include "document/render.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_bounds.h"
#include "raster/painting/paint_rect.h"
#include "tests/document/docclass/menu_item.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

// A fill that needs the floating object merged first.
class CMergingFill : public CRectPaintCommand {
 public:
  using CRectPaintCommand::CRectPaintCommand;
  bool NeedsFloatingMerged() override { return true; }
};

// A command that needs the merge and then ends as told: 0 fails after the merge, 1 succeeds
// without entering the undo list, as a save does.
class CMergeThenEnd : public CDocCommand {
 public:
  CMergeThenEnd(CImageDocument* doc, int answer) : CDocCommand(doc), answer_(answer) {
    unlisted = answer;
  }
  bool NeedsFloatingMerged() override { return true; }
  int Do() override { return answer_; }

 private:
  int answer_;
};

class FloatingCommands : public PixelUndoTest {
 protected:
  // A w x h RGB document of random pixels whose mask is 255 over the area, with those bounds.
  CImageDocument* Selected(const RectL& area, int32_t w = 64, int32_t h = 48) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, w, h);
    DocRecord* record = doc->record;
    ImageHeader* mask = DocGetMask(record, 1, 0);
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    DrawContext* ctx = CtxCreate();
    EXPECT_EQ(ImgPaintRect(ctx, mask, &area, &open), 1);
    CtxFree(ctx);
    record->maskBounds = area;
    DocAttachMask(record, nullptr);
    return doc;
  }
  static int Float(CImageDocument* doc, int copy, int32_t x, int32_t y, int flags = RUN_COMMIT) {
    auto* command = new CFloatSelectionCommand(doc);
    command->copy = copy;
    command->x = x;
    command->y = y;
    const int result = command->Run(flags);
    if (!result) delete command;
    return result;
  }
  static RectL Bounds(ImageHeader* mask) {
    RectL found;
    ImgMaskBounds(&found, mask);
    return found;
  }
  static constexpr RectL kArea = {10, 19, 19, 10};
};

// With no mask and nothing floating a float (an arrow key's nudge with nothing selected) fails
// quietly: no warning that undo data could not be kept, nothing changed.
TEST_F(FloatingCommands, AFloatWithNothingSelectedChangesNothingAndWarnsOfNothing) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 32, 24);
  const uint64_t image = ImageHash(doc->record->objects->bitmap);
  Shell().warnings.clear();
  EXPECT_EQ(Float(doc, 0, 0, -1, RUN_INTERACTIVE | RUN_COMMIT), 0);
  EXPECT_TRUE(Shell().warnings.empty()) << Shell().warnings.front();
  EXPECT_EQ(doc->record->floating, nullptr);
  EXPECT_EQ(ImageHash(doc->record->objects->bitmap), image);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

TEST_F(FloatingCommands, UndoingAFloatRestoresTheMaskAndRedoFloatsItAtItsPlace) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  ImageHeader* base = record->objects->bitmap;
  const uint64_t image = ImageHash(base), mask = ImageHash(record->mask);
  const uint64_t lifted = AreaHash(base, kArea);
  ASSERT_EQ(Float(doc, 0, 30, 5), 1);
  ASSERT_NE(record->floating, nullptr);
  const RectL placed = RectOfBox(30, 5, 10, 10);
  EXPECT_EQ(record->floating->rect, placed);
  EXPECT_EQ(Bounds(record->mask), placed);
  EXPECT_NE(ImageHash(base), image) << "cut out of the image";
  EXPECT_EQ(ImageHash(record->floating->bitmap), lifted);

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(ImageHash(record->mask), mask) << "the mask under it comes back";
  EXPECT_EQ(record->maskBounds, kArea);
  EXPECT_EQ(ImageHash(base), image);

  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(record->floating->rect, placed);
  EXPECT_EQ(Bounds(record->mask), placed);
  EXPECT_EQ(ImageHash(record->floating->bitmap), lifted);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(ImageHash(base), image);
}

// Lifted off a base under a soft-edged object, both editable: what is left behind is paper in
// both, none of the base's old pixels under the object's edge; undo and redo.
TEST_F(FloatingCommands, AFloatLeavesPaperUnderASoftEdgedObjectToo) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  ObjectNode* soft = AddRandomObject(record, {15, 30, 40, 5}, 5, true);
  const uint64_t base = ImageHash(record->objects->bitmap), pixels = ImageHash(soft->bitmap);
  const RectL under = {15, kArea.top, kArea.x1, kArea.bottom};
  const RectL inSoft = {0, under.top - 5, under.x1 - 15, under.bottom - 5};
  const auto paper = [](ImageHeader* image, const RectL& rect) {
    const std::vector<uint8_t> bytes = AreaBytes(image, rect);
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 255; });
  };
  ASSERT_EQ(Float(doc, 0, 30, 5), 1);
  EXPECT_TRUE(paper(record->objects->bitmap, under));
  EXPECT_TRUE(paper(soft->bitmap, inSoft));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(record->objects->bitmap), base);
  EXPECT_EQ(ImageHash(soft->bitmap), pixels);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_TRUE(paper(record->objects->bitmap, under));
  EXPECT_TRUE(paper(soft->bitmap, inSoft));
}

// A soft selection: over kArea the mask rises column by column from 25 to 255.
TEST_F(FloatingCommands, ASoftSelectionFloatsInPlaceUnchangedAndADragCutsThroughItsEdge) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  DrawContext* ctx = CtxCreate();
  for (int32_t i = 0; i < 10; ++i) {
    const RectL column = {kArea.x0 + i, kArea.top, kArea.x0 + i, kArea.bottom};
    const ColorRec level = ClrPlain(CLR_GRAY, uint8_t(i == 9 ? 255 : 25 * (i + 1)), 0, 0, 0);
    ASSERT_EQ(ImgPaintRect(ctx, record->mask, &column, &level), 1);
  }
  CtxFree(ctx);
  ImageHeader* base = record->objects->bitmap;
  const RectL all = {0, 47, 63, 0};
  const std::vector<uint8_t> photo = AreaBytes(base, all);
  const std::vector<uint8_t> levels = AreaBytes(record->mask, kArea);
  const std::vector<uint8_t> under = AreaBytes(base, kArea);
  // What the view shows: the image with the floating object over it.
  const auto shown = [&] {
    ImageHeader* picture = ImgDuplicate(base);
    EXPECT_EQ(DocRenderFloating(picture, 0, 0, record, nullptr), 1);
    std::vector<uint8_t> bytes = AreaBytes(picture, all);
    ImgFree(picture);
    return bytes;
  };

  doc->OnMaskCommand(ID_CMD_MASK_FLOAT_MERGE);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(record->floating->rect, kArea);
  EXPECT_EQ(shown(), photo) << "floated in place, the picture is the same";
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_EQ(record->floating, nullptr);

  // Dragged away, the selection leaves the paper showing through its soft edge.
  ASSERT_EQ(Float(doc, 0, 30, 5), 1);
  const std::vector<uint8_t> hole = AreaBytes(base, kArea);
  const int32_t w = RectWidth(kArea);
  for (size_t at = 0; at < hole.size(); ++at) {
    const int m = levels[at / 3];
    const int p = under[at];
    const int expected = p + ((255 - p) * m + 127) / 255;
    ASSERT_NEAR(hole[at], expected, 1) << "column " << (at / 3) % w << " level " << m;
  }
}

// In object mode only the editable object's part of the masked area is lifted, a box inside the
// area away from its corner: floated in place, as a copy from the menu or cut out, it lies over
// the pixels it came from and the picture stays as it was, through undo and redo.
TEST_F(FloatingCommands, APartOfAnObjectFloatsInPlaceInObjectMode) {
  const RectL area = {10, 30, 40, 8};
  const RectL part = {30, 30, 40, 25};  // the object's part of the area
  for (const int copy : {1, 0}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 64, 48);
    DocRecord* record = doc->record;
    ObjectNode* object = AddRandomObject(record, {30, 40, 45, 25}, 7, false);
    object->selected = 1;
    record->objects->editable = 0;
    doc->objectModeFlags = DOC_OBJECTS_WHOLE;
    MaskRect(record, area);
    const auto shown = [&] {
      ImageHeader* picture = ImgCreate(IMG_RGB24, 64, 48, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
      EXPECT_EQ(DocRender(picture, 0, 0, record, nullptr, DOC_RENDER_VISIBLE, DOC_BACK_PAPER), 1);
      std::vector<uint8_t> bytes = AreaBytes(picture, {0, 47, 63, 0});
      ImgFree(picture);
      return bytes;
    };
    const std::vector<uint8_t> picture = shown();
    const std::vector<uint8_t> lifted = AreaBytes(object->bitmap, {0, 5, 10, 0});
    if (copy)
      doc->OnMaskCommand(ID_CMD_MASK_FLOAT_MERGE);
    else
      ASSERT_EQ(Float(doc, 0, area.x0, area.bottom), 1);
    for (int round = 0; round <= 2; ++round) {
      ASSERT_NE(record->floating, nullptr) << copy << " " << round;
      EXPECT_EQ(record->floating->rect, part) << copy << " " << round;
      EXPECT_EQ(AreaBytes(record->floating->bitmap, {0, 5, 10, 0}), lifted) << copy << " " << round;
      EXPECT_EQ(Bounds(record->mask), part) << copy << " " << round;
      EXPECT_EQ(shown(), picture) << copy << " " << round;
      if (round == 2) break;
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(record->floating, nullptr);
      EXPECT_EQ(record->maskBounds, area);
      EXPECT_EQ(shown(), picture) << copy << " " << round;
      ASSERT_EQ(doc->Redo(), 1);
    }
  }
}

TEST_F(FloatingCommands, StampingACopyUndoesItsPixelsAndPlace) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  ImageHeader* base = record->objects->bitmap;
  ASSERT_EQ(Float(doc, 1, 10, 10), 1);
  const uint64_t image = ImageHash(base);
  ASSERT_EQ(Float(doc, 1, 40, 30), 1);  // stamped at 10, 10, then moved
  EXPECT_EQ(ImageHash(base), image) << "a stamp where the copy came from changes nothing";
  EXPECT_EQ(record->floating->rect, RectOfBox(40, 30, 10, 10));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->floating->rect, kArea);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(record->floating->rect, RectOfBox(40, 30, 10, 10));
}

TEST_F(FloatingCommands, MergesOutsideCommandsEmptyRedoThroughTheCommandTheyUndo) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  ASSERT_EQ(Float(doc, 0, 30, 5), 1);
  ASSERT_EQ(Float(doc, 0, 40, 20), 1);  // a move of the floating object
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->floating->rect, RectOfBox(30, 5, 10, 10));
  ASSERT_NE(doc->GetRedoTop(), nullptr);
  ASSERT_EQ(DocMergeFloating(record), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_EQ(doc->GetRedoTop(), nullptr) << "a merge outside a command cannot be undone";

  // Through the command: undone once, the floating object back with its mask.
  ASSERT_EQ(Float(doc, 0, 30, 5), 1);
  const uint64_t image = ImageHash(record->objects->bitmap);
  const uint64_t floated = ImageHash(record->floating->bitmap);
  auto* merge = new CMergeFloatingCommand(doc);
  ASSERT_EQ(merge->Run(RUN_COMMIT), 1);
  EXPECT_EQ(record->floating, nullptr);
  EXPECT_NE(ImageHash(record->objects->bitmap), image);
  ASSERT_EQ(doc->Undo(), 1);
  ASSERT_NE(record->floating, nullptr);
  EXPECT_EQ(ImageHash(record->floating->bitmap), floated);
  EXPECT_EQ(ImageHash(record->objects->bitmap), image);
  EXPECT_EQ(Bounds(record->mask), RectOfBox(30, 5, 10, 10));
  EXPECT_EQ(doc->GetRedoTop(), nullptr) << "the merge record is gone";
  EXPECT_TRUE(Shell().warnings.empty()) << "and goes without a word";
}

// The merge a command runs first is undone after the command's change and done again before it:
// Undo and Redo, twice over, give the document before and after the command each time.
TEST_F(FloatingCommands, ACommandThatNeedsTheMergeUndoesAndRedoesItEachTime) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  ASSERT_EQ(Float(doc, 0, 30, 5), 1);
  const std::string before = DocumentLook(record);
  // Over the floating object's place, so that the fill's pixels lie on the merged ones.
  auto* fill = new CMergingFill(doc, {28, 9, 33, 3}, ClrPlain(CLR_RGB, 1, 2, 3, 0));
  ASSERT_EQ(fill->Run(RUN_COMMIT), 1);
  EXPECT_EQ(record->floating, nullptr);
  ASSERT_NE(fill->mergeUndo, nullptr);
  EXPECT_EQ(fill->mergeUndo->descriptionId, CMD_STR_MERGE_FLOATING);
  const std::string after = DocumentLook(record);
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(doc->Undo(), 1);
    EXPECT_EQ(DocumentLook(record), before) << round;
    ASSERT_EQ(doc->Redo(), 1);
    EXPECT_EQ(DocumentLook(record), after) << "merged again " << round;
  }
  EXPECT_NE(fill->mergeUndo, nullptr);
  EXPECT_TRUE(Shell().warnings.empty()) << Shell().warnings.front();
}

// A run that leaves its command on no list must not leave the merge it ran first without undo: a
// failed run takes the merge back; one that succeeds without entering the undo list leaves the
// merge there as an entry of its own, which undoes and redoes. The float before it still undoes.
TEST_F(FloatingCommands, AMergeFirstIsTakenBackOrKeptWhenItsCommandEntersNoList) {
  SetUndoDepth(3);
  for (const int answer : {0, 1}) {
    CImageDocument* doc = Selected(kArea);
    DocRecord* record = doc->record;
    const std::string unfloated = DocumentLook(record);
    ASSERT_EQ(Float(doc, 0, 30, 5), 1);
    const std::string floated = DocumentLook(record);
    CCommand* floatEntry = doc->GetUndoTop();
    auto* command = new CMergeThenEnd(doc, answer);
    ASSERT_EQ(command->Run(RUN_COMMIT), answer);
    if (answer == 0) {
      EXPECT_EQ(command->mergeUndo, nullptr);
      delete command;
      EXPECT_EQ(DocumentLook(record), floated);
      EXPECT_EQ(doc->GetUndoTop(), floatEntry);
    } else {
      EXPECT_EQ(record->floating, nullptr);
      const CCommand* step = doc->GetUndoTop();
      ASSERT_NE(step, floatEntry);
      ASSERT_NE(step->undoRecord, nullptr);
      EXPECT_EQ(step->undoRecord->descriptionId, CMD_STR_MERGE_FLOATING);
      // The merge's entry holds the step and no call to play again: Repeat does not offer it.
      doc->historyValid = 1;
      EXPECT_FALSE(
          UpdatedMenuItem(CMD_ID_REPEAT, [&](CCmdUI* ui) { doc->OnUpdateEditRepeat(ui); }).enabled);
      const std::string merged = DocumentLook(record);
      for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(doc->Undo(), 1);
        EXPECT_EQ(DocumentLook(record), floated) << round;
        ASSERT_EQ(doc->Redo(), 1);
        EXPECT_EQ(DocumentLook(record), merged) << round;
      }
      ASSERT_EQ(doc->Undo(), 1);
      EXPECT_EQ(DocumentLook(record), floated);
    }
    ASSERT_EQ(doc->Undo(), 1) << answer;
    EXPECT_EQ(DocumentLook(record), unfloated) << answer;
    EXPECT_TRUE(Shell().warnings.empty()) << answer << " " << Shell().warnings.front();
  }
}

TEST_F(FloatingCommands, PastePlacementAndItsMoves) {
  struct Centre {
    RectL bounds, node;
    RectL placed;
  };
  const Centre centres[] = {
      {{10, 29, 29, 10}, RectOfBox(0, 0, 8, 6), RectOfBox(16, 17, 8, 6)},
      {{10, 29, 29, 10}, RectOfBox(0, 0, 80, 6), RectOfBox(0, 17, 80, 6)},  // wider: x0 = 0
      {{50, 29, 63, 10}, RectOfBox(0, 0, 20, 6), RectOfBox(44, 17, 20, 6)},
      {{10, 47, 29, 40}, RectOfBox(0, 0, 8, 20), RectOfBox(16, 28, 8, 20)},
  };
  for (const Centre& c : centres) {
    EXPECT_EQ(PendingPasteCentreRect(c.bounds, c.node, 64, 48), c.placed) << c.node;
  }
  CImageDocument* doc = Selected({10, 29, 29, 10});
  DocRecord* record = doc->record;
  struct Clamp {
    int32_t dx, dy;
    int32_t kept[2];
  };
  const RectL node = RectOfBox(15, 15, 4, 4);
  const Clamp clamps[] = {
      {2, 3, {2, 3}},      // still inside
      {100, 0, {14, 0}},   // right of the bounds: one column inside
      {-100, 0, {-8, 0}},  // left
      {0, 100, {0, 14}},   // above: one row inside
      {0, -100, {0, -8}},  // below
  };
  for (const Clamp& c : clamps) {
    int32_t dx = c.dx, dy = c.dy;
    PendingPasteClampMove(record, node, &dx, &dy);
    EXPECT_EQ(dx, c.kept[0]) << c.dx << ", " << c.dy;
    EXPECT_EQ(dy, c.kept[1]) << c.dx << ", " << c.dy;
    RectL moved = node;
    RectOffset(&moved, dx, dy);
    RectL inside;
    ASSERT_TRUE(RectIntersect(&inside, &moved, &record->maskBounds));
    EXPECT_TRUE(RectWidth(inside) == 1 || RectHeight(inside) == 1 || (c.dx == 2));
  }

  ASSERT_EQ(Float(doc, 1, 10, 10), 1);
  ObjectNode* pasted = NodeCreate(ImgCreate(IMG_RGB24, 6, 6, 0, 0, IMG_STORE_TILES, nullptr,
                                            nullptr));
  FillRandom(pasted->bitmap, 9);
  auto* place = new CPlacePasteCommand(doc);
  place->node = pasted;
  ASSERT_EQ(place->Run(0), 1);
  ASSERT_NE(doc->pendingPaste, nullptr);
  EXPECT_EQ(pasted->rect, RectOfBox(17, 17, 6, 6));
  // The floating object shows the pasted pixels inside the selection.
  EXPECT_EQ(AreaHash(record->floating->bitmap, RectOfBox(7, 7, 6, 6)),
            ImageHash(pasted->bitmap));
  auto* move = new CMovePasteCommand(doc);
  move->dx = 5;
  move->dy = -3;
  ASSERT_EQ(move->Run(RUN_COMMIT), 1);
  EXPECT_EQ(pasted->rect, RectOfBox(22, 14, 6, 6));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(pasted->rect, RectOfBox(17, 17, 6, 6)) << "moved by (-5, 3)";
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(pasted->rect, RectOfBox(22, 14, 6, 6));
  // The record itself: each toggle moves the other way.
  CPasteMoveUndo undo(doc, nullptr, CMD_STR_MOVE_PASTE, 5, -3);
  ASSERT_TRUE(undo.Restore(UNDO_STATE_DONE));
  EXPECT_EQ(pasted->rect, RectOfBox(17, 17, 6, 6));
  EXPECT_EQ(undo.dx, -5);
  EXPECT_EQ(undo.dy, 3);
  ASSERT_TRUE(undo.Restore(UNDO_STATE_UNDONE));
  EXPECT_EQ(pasted->rect, RectOfBox(22, 14, 6, 6));
  // Merging the floating object drops the pending paste.
  ASSERT_EQ(DocMergeFloatingEx(record, 0), 1);
  EXPECT_EQ(doc->pendingPaste, nullptr);
}

TEST_F(FloatingCommands, AFloatRecordsTheAreasTopFromTheTopAndReplays) {
  const RectL area = {10, 39, 19, 10};  // 30 high
  CImageDocument* doc = Selected(area, 64, 100);
  ASSERT_EQ(Float(doc, 1, 10, 20), 1);
  ASSERT_EQ(doc->history->GetCount(), 1);
  CRecordedCommand* entry = doc->history->GetList().GetHead();
  EXPECT_EQ(entry->DispatchId(), AUTO_ID_FLOAT_SELECTION);
  int32_t args[3];
  for (UINT i = 0; i < 3; ++i) {
    VARIANT v;
    VariantInit(&v);
    ASSERT_TRUE(entry->GetArgument(i, &v));
    args[i] = v.lVal;
  }
  EXPECT_EQ(args[0], 10);
  EXPECT_EQ(args[1], 50);
  EXPECT_EQ(args[2], 1);
  // Written to a recorded-command file, read back and played on a document like it before the
  // float: the area lands at (10, 20) again.
  const char* tmp = std::getenv("TEST_TMPDIR");
  const std::string path = (std::filesystem::path(tmp ? tmp : "/tmp") /
                            ("float-" + std::to_string(getpid()) + ".lrec"))
                               .string();
  ASSERT_EQ(RecordedFileWrite(doc->history, path.c_str()), RECFILE_OK);
  CCommandHistory read(AutoMethodTypeInfo(), SCRIPT_NAME);
  ASSERT_EQ(RecordedFileRead(&read, path.c_str()), RECFILE_OK);
  std::filesystem::remove(path);
  g_automationServerClass = nullptr;  // the real server
  FloatingRegisterMethods();
  CImageDocument* again = Selected(area, 64, 100);
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  server->SetDocument(again);
  server->SetExternal(0);
  ReplayFailure failure;
  EXPECT_TRUE(CCommandRecorder::Replay(read.GetList(), server->GetIDispatch(FALSE), {}, &failure))
      << failure.description;
  ASSERT_NE(again->record->floating, nullptr);
  EXPECT_EQ(again->record->floating->rect, RectOfBox(10, 20, 10, 30));
  ASSERT_EQ(again->history->GetCount(), 1);
  EXPECT_EQ(again->history->GetList().GetHead()->DispatchId(), AUTO_ID_FLOAT_SELECTION);
  // A move needs both offsets; the merge and the paste move record their calls too.
  EXPECT_EQ(CallMethod(server, AUTO_ID_MOVE_PASTE, {1}), 1004);
  EXPECT_EQ(CallMethod(server, AUTO_ID_MERGE_FLOATING, {}), 0);
  EXPECT_EQ(again->record->floating, nullptr);
  EXPECT_EQ(again->history->GetList().GetTail()->DispatchId(), AUTO_ID_MERGE_FLOATING);
  EXPECT_EQ(CallMethod(server, AUTO_ID_MOVE_PASTE, {1, 1}), 0);
  EXPECT_EQ(again->history->GetCount(), 2) << "no pending paste: nothing moved or recorded";
  server->GetIDispatch(FALSE)->Release();
}

// The pixel records of a tool see the floating object: a stroke on it comes and goes.
TEST_F(FloatingCommands, AStrokeOverTheFloatingObjectUndoes) {
  CImageDocument* doc = Selected(kArea);
  DocRecord* record = doc->record;
  ASSERT_EQ(Float(doc, 1, 30, 20), 1);
  ImageHeader* lifted = record->floating->bitmap;
  const uint64_t before = ImageHash(lifted), base = ImageHash(record->objects->bitmap);
  CImageUndo undo(doc, "Paint", 0, UNDO_CAPTURE_AREA);
  const RectL dab = {28, 26, 36, 22};  // over the floating object's left edge
  DrawContext* ctx = CtxCreate();
  const ColorRec paint = ClrPlain(CLR_RGB, 200, 0, 100, 0);
  const RectL local = {0, 6, 6, 2};  // the dab in the floating object
  ASSERT_EQ(ImgPaintRect(ctx, lifted, &local, &paint), 1);
  CtxFree(ctx);
  DocAddDirtyRect(record, &dab);
  undo.AddRect(dab);
  ASSERT_TRUE(undo.Finish());
  const uint64_t painted = ImageHash(lifted);
  ASSERT_NE(painted, before);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(record->floating->bitmap), before);
  EXPECT_EQ(ImageHash(record->objects->bitmap), base);
  ASSERT_TRUE(undo.Toggle());
  EXPECT_EQ(ImageHash(record->floating->bitmap), painted);
  EXPECT_EQ(ImageHash(record->objects->bitmap), base);
}

}  // namespace
}  // namespace cmd_test
