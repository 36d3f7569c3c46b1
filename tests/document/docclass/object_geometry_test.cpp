// The object geometry commands through the transform runners: moves, turns and flips of the
// selected objects with exact undo and redo, their recorded calls replayed, moves of copies,
// and the commands only code builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/server_methods.h"
#include "document/commands/mask_transform_commands.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_geometry_methods.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_methods.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"
#include "tools/tool_state.h"

namespace cmd_test {
namespace {

// Keeps a copy of the shared tool state around each test, because the transform runners change its
// pickMode and the next test would otherwise start from what the last one left.
class ObjectGeometry : public ObjectCommandTest {
 protected:
  void SetUp() override {
    ObjectCommandTest::SetUp();
    saved_ = *GetToolState();
  }
  void TearDown() override {
    *GetToolState() = saved_;
    ObjectCommandTest::TearDown();
  }
  // B's rect, bitmap and mask bytes.
  static std::string State(CImageDocument* doc) {
    const ObjectNode* b = Named(doc, 'B');
    // Taken from the bitmap's present size, since a transform may change it; the corners are
    // inclusive, so an 8 x 6 bitmap gives {0, 5, 7, 0}.
    const RectL all = {0, b->bitmap->height - 1, b->bitmap->width - 1, 0};
    std::string s = std::to_string(b->rect.x0) + "," + std::to_string(b->rect.top) + "," +
                    std::to_string(b->rect.x1) + "," + std::to_string(b->rect.bottom) + ":" +
                    std::to_string(AreaHash(b->bitmap, all));
    // The mask is hashed over the bitmap's area. A mask that a transform adds or drops changes the
    // string as well.
    if (b->nodeMask) s += ":" + std::to_string(AreaHash(b->nodeMask, all));
    return s;
  }
  ToolState saved_{};
};

// Runs a transform of B through its runner.
using Runner = int (*)(DocRecord* record);

// B's corners (top-left, top-right, bottom-right, bottom-left) with the lower right pulled out.
const POINT kQuad[4] = {{10, 37}, {18, 37}, {24, 26}, {10, 31}};

TEST_F(ObjectGeometry, TheRunnersTransformTheSelectionUndoExactlyAndReplay) {
  struct Case {
    const char* name;
    Runner run;
    const char* calls;
    RectL rect;  // B's rect afterwards (B starts at 10, 37, 18, 31)
    // The pickMode the runner is expected to leave in the tool state.
    int handles;
    // The resource string that describes the undo step.
    UINT text;
  };
  // Runners take y from the bottom, while the recorded calls count it from the top: in a document
  // 40 high, y = 34 is recorded as 39 - 34 = 5, and a move by -3 as 3. The rotation by 900 about
  // B's centre (14, 34) is a quarter turn, so the 8 x 6 rect becomes 6 x 8: 11..17 across and
  // 30..38 up.
  const Case cases[] = {
      {"move", [](DocRecord* r) { return DocRunMove(r, 0, 5, -3, 0); }, "136 80(2,1) 69(5,3,0)",
       {15, 34, 23, 28}, 1, 5114},
      {"rotate", [](DocRecord* r) { return DocRunRotate(r, 0, 14, 34, 900, 0); },
       "136 80(2,1) 70(14,5,900,0,0)", {11, 38, 17, 30}, 3, 5116},
      {"flip", [](DocRecord* r) { return DocRunFlip(r, 1, 0, 0, nullptr); }, "136 80(2,1) 123",
       {10, 37, 18, 31}, 8, 5154},
      // A corner dragged freely distorts to the quadrilateral, and replays so.
      {"free corners", [](DocRecord* r) { return DocRunDistort(r, 0, kQuad, 1); },
       "136 80(2,1) 72(10,2,18,2,24,13,10,8,1,1)", {10, 37, 24, 26}, 6, 5117},
      {"perspective", [](DocRecord* r) { return DocRunDistort(r, 0, kQuad, 0); },
       "136 80(2,1) 72(10,2,18,2,24,13,10,8,1,0)", {10, 37, 24, 26}, 6, 5117},
  };
  // Registered ahead of the loop, as each case ends by replaying its recorded calls.
  AutoRegisterServerMethods();
  ObjectCommandsRegisterMethods();
  ObjectGeometryRegisterMethods();
  for (const Case& c : cases) {
    CImageDocument* doc = Lettered("AB");
    Select(doc, "B");
    // A value that differs from what the move, rotate and distort cases expect, so those must set
    // it; the flip case expects 8 and so must leave it alone.
    GetToolState()->pickMode = 8;
    const std::string before = State(doc), a = std::to_string(AreaHash(Named(doc, 'A')->bitmap,
                                                                        {0, 5, 7, 0}));
    ASSERT_EQ(c.run(doc->record), 1) << c.name;
    EXPECT_EQ(Named(doc, 'B')->rect, c.rect) << c.name;
    // A is not selected, so its pixels must stay as they were.
    EXPECT_EQ(std::to_string(AreaHash(Named(doc, 'A')->bitmap, {0, 5, 7, 0})), a) << c.name;
    EXPECT_EQ(Calls(doc->history), c.calls) << c.name;
    EXPECT_EQ(GetToolState()->pickMode, c.handles) << c.name;
    CString text;
    doc->GetUndoTop()->undoRecord->GetDescription(text);
    EXPECT_STREQ(text, ResLoadString(c.text)) << c.name;
    const std::string after = State(doc);
    // Without a visible change the undo comparison below would pass for a transform that did
    // nothing. The flip keeps B's rect, so there the pixel hash has to show it.
    EXPECT_NE(after, before) << c.name;
    ASSERT_EQ(doc->Undo(), 1) << c.name;
    EXPECT_EQ(State(doc), before) << c.name;
    ASSERT_EQ(doc->Redo(), 1) << c.name;
    EXPECT_EQ(State(doc), after) << c.name;
    // The recorded calls do the same to a document like it.
    CImageDocument* again = Lettered("AB");
    ReplayFailure failure;
    // The new document gets no Select here: the recorded calls themselves have to pick B before
    // transforming it.
    EXPECT_TRUE(ReplayOnto(doc->history, again, &failure)) << failure.id << " " << failure.code;
    EXPECT_EQ(State(again), after) << c.name;
  }
}

TEST_F(ObjectGeometry, TheMenusFlipTurnsTheSelectionAboutItsCentre) {
  CImageDocument* doc = Lettered("AB");
  Select(doc, "AB");
  // Copied by value, because the flips change the rects of the live nodes.
  const RectL a = Named(doc, 'A')->rect, b = Named(doc, 'B')->rect;
  doc->OnObjectCommand(OBJ_ID_FLIP_HORIZONTAL);
  ASSERT_NE(dynamic_cast<CFlipObjectsHorizontalCommand*>(doc->GetUndoTop()), nullptr);
  // The repeat item names the flip by its own call, the newest entry, not by the selection
  // recorded before it.
  const CHistoryEntry* own = doc->history->EntryAt(doc->history->GetCount() - 1);
  // The text up to the first space is the name of the call; without a space, substr takes the
  // whole text.
  const std::string call = own->FormatText().GetString();
  EXPECT_EQ(std::string(doc->GetUndoTop()->text.GetString()), call.substr(0, call.find(' ')));
  // Across the bounds 0..18 the two change sides.
  EXPECT_EQ(Named(doc, 'A')->rect, (RectL{b.x0, a.top, b.x1, a.bottom}));
  // A flip maps x to 18 - x here, so B's 10..18 becomes 0..8, which was A's place, while its
  // height stays.
  EXPECT_EQ(Named(doc, 'B')->rect, (RectL{a.x0, b.top, a.x1, b.bottom}));
  doc->OnObjectCommand(OBJ_ID_FLIP_VERTICAL);
  EXPECT_NE(dynamic_cast<CFlipObjectsVerticalCommand*>(doc->GetUndoTop()), nullptr);
  // The bounds run from 30 to 37 in y, so A's top of 36 turns into a bottom of 30 + 37 - 36 = 31,
  // where B's was.
  EXPECT_EQ(Named(doc, 'A')->rect.bottom, b.bottom);
}

TEST_F(ObjectGeometry, AMovedCopyLeavesTheOriginalsWhereTheyWere) {
  CImageDocument* doc = Lettered("AB");
  Select(doc, "B");
  const RectL at = Named(doc, 'B')->rect;
  // Made with new because a committed command goes on the document's undo stack, where Undo needs
  // it later.
  auto* move = new CMoveObjectsCommand(doc);
  move->dx = 4;
  move->copyFirst = 1;
  ASSERT_EQ(move->Run(RUN_COMMIT), 1);
  // The count includes the base: base, A, B and the copy make 4, and undo returns it to 3.
  ASSERT_EQ(DocCountObjects(doc->record), 4);
  ObjectNode* copy = NodeTop(doc->record->objects);
  EXPECT_TRUE(copy->selected);
  EXPECT_EQ(copy->rect, (RectL{at.x0 + 4, at.top, at.x1 + 4, at.bottom}));
  // The selection passes to the copy. Named finds the lower of the two objects called B, which is
  // the original.
  EXPECT_FALSE(Named(doc, 'B')->selected);
  EXPECT_EQ(Named(doc, 'B')->rect, at);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(DocCountObjects(doc->record), 3);
  EXPECT_EQ(Named(doc, 'B')->rect, at);
}

TEST_F(ObjectGeometry, AReplayedCentreIsTakenFromTheTopAfterTheFactor) {
  CImageDocument* doc = Lettered("A");
  // The expected cy of 34 rests on this height.
  ASSERT_EQ(doc->record->height, 40);
  // Unequal factors, so that using one axis's factor for the other would show.
  doc->scaleX = 2.0;
  doc->scaleY = 0.25;
  CRotateObjectsCommand rotate(doc);
  CScaleObjectsCommand scale(doc);
  for (auto [cx, cy] : {std::pair{&rotate.cx, &rotate.cy}, std::pair{&scale.cx, &scale.cy}}) {
    *cx = 11;
    *cy = 20;
  }
  // Only the arguments are converted; neither command is run. The order matters for cy: turning 20
  // over first and scaling afterwards would give (39 - 20) x 0.25 = 4.75 instead of 34.
  rotate.ApplyArguments();
  scale.ApplyArguments();
  // 40 - 1 - 0.25 x 20 = 34.
  EXPECT_EQ(rotate.cx, 22);
  EXPECT_EQ(rotate.cy, 34);
  EXPECT_EQ(scale.cx, 22);
  EXPECT_EQ(scale.cy, 34);
}

TEST_F(ObjectGeometry, OnlyCodeBuildsTheFreeTransformAndTheDistortion) {
  CImageDocument* doc = Lettered("AB");
  Select(doc, "A");
  EXPECT_FALSE(CFreeTransformObjectsCommand(doc).IsEnabled());
  EXPECT_FALSE(CDistortObjectsCommand(doc).IsEnabled());
  // The control: with the same selection a rotation is enabled, so the two refusals above do not
  // come from the selection.
  EXPECT_TRUE(CRotateObjectsCommand(doc).IsEnabled());
  Select(doc, "");
  // With nothing selected the rotation is disabled too.
  EXPECT_FALSE(CRotateObjectsCommand(doc).IsEnabled());
}

}  // namespace
}  // namespace cmd_test
