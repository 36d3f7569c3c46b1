// The Object menu's turns, group or ungroup, combine to a new object, the pick tool's transform
// modes and the way out of object mode: what each item runs, when it is enabled, and that the
// recorded runs replay.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/server_methods.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_geometry_methods.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_merge_commands.h"
#include "document/commands/object_methods.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "document/transform_steps.h"
#include "tests/document/docclass/menu_item.h"
#include "tests/document/docclass/object_fixture.h"
#include "tests/raster/rect_print.h"

namespace cmd_test {
namespace {

std::vector<std::string> g_shellCalls;

class ObjectMenu : public ObjectCommandTest {
 protected:
  void SetUp() override {
    ObjectCommandTest::SetUp();
    hooks_ = ShellHooksOf();
    hooks_.sendFrameCommand = [](UINT id) -> LRESULT {
      g_shellCalls.push_back("tool " + std::to_string(id));
      return 1;
    };
    hooks_.showToolSettings = [] { g_shellCalls.push_back("panel"); };
    hooks_.pickToolSetMode = [](int code) { g_shellCalls.push_back("mode " + std::to_string(code)); };
    before_ = ShellSetHooks(&hooks_);
    g_shellCalls.clear();
    AutoRegisterServerMethods();
    ObjectCommandsRegisterMethods();
    ObjectGeometryRegisterMethods();
  }
  void TearDown() override {
    ShellSetHooks(before_);
    ObjectCommandTest::TearDown();
  }
  static void Choose(CImageDocument* doc, UINT id) {
    EXPECT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
  }
  static bool Enabled(CImageDocument* doc, UINT id) {
    return UpdatedMenuItem(id, [&](CCmdUI* ui) {
             ASSERT_TRUE(doc->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, ui, nullptr)) << id;
           }).enabled;
  }
  // Where the object lies and what its pixels are.
  static std::string Look(CImageDocument* doc, char letter) {
    const ObjectNode* n = Named(doc, letter);
    std::ostringstream out;
    out << n->rect << ":" << AreaHash(n->bitmap, {0, n->bitmap->height - 1, n->bitmap->width - 1, 0});
    return out.str();
  }
  static void ExpectReplays(CImageDocument* doc, CImageDocument* again, const char* what) {
    ReplayFailure failure;
    EXPECT_TRUE(ReplayOnto(doc->history, again, &failure))
        << what << ": " << failure.id << " " << failure.code;
  }

  ShellHooks hooks_{};
  const ShellHooks* before_ = nullptr;
};

TEST_F(ObjectMenu, ItemsAreEnabledByWhatTheirCommandsNeed) {
  struct Case {
    UINT id;
    const char* selected;
    const char* grouped;
    bool enabled;
  };
  const Case cases[] = {
      {OBJ_ID_ROTATE_90, "", "", false},       {OBJ_ID_ROTATE_180, "B", "", true},
      {OBJ_ID_GROUP_OR_UNGROUP, "B", "", false},  // nothing to group, no group to part
      {OBJ_ID_GROUP_OR_UNGROUP, "AB", "", true},  {OBJ_ID_GROUP_OR_UNGROUP, "AB", "AB", true},
      {OBJ_ID_COMBINE_TO_NEW, "A", "", false},    {OBJ_ID_COMBINE_TO_NEW, "AB", "", true},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = Lettered("ABC");
    if (*c.grouped) Group(doc, c.grouped);
    Select(doc, c.selected);
    EXPECT_EQ(Enabled(doc, c.id), c.enabled) << c.id << " with " << c.selected;
  }
}

// Each turn goes round the pixel the selection's bounds turn round, in the rotation mode, and
// replays; turns on to a whole turn, or a turn and its opposite, bring the object back.
TEST_F(ObjectMenu, TurnsComeBackAndReplay) {
  const std::pair<UINT, int32_t> turns[] = {
      {OBJ_ID_ROTATE_90, 900}, {OBJ_ID_ROTATE_180, 1800}, {OBJ_ID_ROTATE_270, 2700}};
  for (const auto& [id, angle] : turns) {
    CImageDocument* doc = Lettered("AB");
    Select(doc, "B");
    const RectL bounds = Named(doc, 'B')->rect;  // 8 x 6: the middle falls between pixels
    const std::string start = Look(doc, 'B');
    g_shellCalls.clear();
    Choose(doc, id);
    auto* turn = dynamic_cast<CRotateObjectsCommand*>(doc->GetUndoTop());
    ASSERT_NE(turn, nullptr) << id;
    EXPECT_EQ(turn->angle, angle);
    const POINT centre = RectTurnCentre(bounds);
    EXPECT_EQ(turn->cx, centre.x);
    EXPECT_EQ(turn->cy, centre.y);
    EXPECT_EQ(g_shellCalls, std::vector<std::string>{"mode 246"});
    EXPECT_NE(Look(doc, 'B'), start) << id;
    CImageDocument* again = Lettered("AB");
    ExpectReplays(doc, again, "a turn");
    EXPECT_EQ(Look(again, 'B'), Look(doc, 'B')) << id;
  }
  const UINT ccw = OBJ_ID_ROTATE_90, half = OBJ_ID_ROTATE_180, cw = OBJ_ID_ROTATE_270;
  const std::vector<UINT> runs[] = {
      {ccw, ccw, ccw, ccw}, {cw, cw, cw, cw}, {half, half}, {ccw, cw}, {cw, ccw}};
  for (const std::vector<UINT>& run : runs) {
    CImageDocument* doc = Lettered("AB");
    Select(doc, "B");
    const std::string start = Look(doc, 'B');
    for (UINT id : run) Choose(doc, id);
    EXPECT_EQ(Look(doc, 'B'), start) << run.size() << " turns from " << run[0];
  }
  // Nothing selected: the command finds no bounds and nothing is turned.
  CImageDocument* doc = Lettered("AB");
  Select(doc, "");
  Choose(doc, OBJ_ID_ROTATE_90);
  EXPECT_EQ(doc->GetUndoTop(), nullptr);
}

TEST_F(ObjectMenu, GroupOrUngroupGroupsThenPartsAndReplays) {
  CImageDocument* doc = Lettered("ABC");
  CImageDocument* again = Lettered("ABC");
  Select(doc, "AC");
  Choose(doc, OBJ_ID_GROUP_OR_UNGROUP);
  ASSERT_NE(doc->GetUndoTop(), nullptr);
  EXPECT_FALSE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CUngroupCommand)));
  const std::string grouped = Order(doc);
  EXPECT_NE(grouped, "A|B|C");
  ExpectReplays(doc, again, "the group");
  EXPECT_EQ(Order(again), grouped);
  Choose(doc, OBJ_ID_GROUP_OR_UNGROUP);
  EXPECT_TRUE(doc->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CUngroupCommand)));
  EXPECT_NE(Order(doc), grouped);
}

TEST_F(ObjectMenu, CombineToNewObjectMakesOneOfTheSelectedAndReplays) {
  CImageDocument* doc = Lettered("ABC");
  CImageDocument* again = Lettered("ABC");
  Select(doc, "BC");
  Choose(doc, OBJ_ID_COMBINE_TO_NEW);
  EXPECT_NE(dynamic_cast<CCombineToNewObjectCommand*>(doc->GetUndoTop()), nullptr);
  EXPECT_EQ(DocCountObjects(doc->record), 3);  // the base, A and the combined
  Select(again, "");
  ExpectReplays(doc, again, "the combine");
  EXPECT_EQ(DocCountObjects(again->record), 3);
  EXPECT_EQ(Look(again, 'A'), Look(doc, 'A'));
  ObjectNode* made = NodeTop(doc->record->objects);
  ObjectNode* remade = NodeTop(again->record->objects);
  EXPECT_EQ(remade->rect, made->rect);
}

// The pick tool made current when it is not, its settings opened and the mode set; free corners
// take the mode before the panel opens.
TEST_F(ObjectMenu, TransformModesTakeThePickToolToTheMode) {
  struct Case {
    UINT id;
    int currentTool;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {OBJ_ID_PICK_MODE_FIRST, 34526, {"tool 34501", "panel", "mode 245"}},
      {OBJ_ID_PICK_MODE_FIRST + 1, 34501, {"panel", "mode 246"}},
      {OBJ_ID_PICK_MODE_FIRST + 5, 34526, {"tool 34501", "mode 250", "panel"}},
      {OBJ_ID_PICK_MODE_LAST, 34501, {"panel", "mode 251"}},
  };
  CImageDocument* doc = Lettered("A");
  for (const Case& c : cases) {
    Shell().toolId = c.currentTool;
    g_shellCalls.clear();
    Choose(doc, c.id);
    EXPECT_EQ(g_shellCalls, c.calls) << c.id;
  }
}

// Object mode refuses All Editable, so its item is greyed there; the mode item that makes every
// object editable is the way out.
TEST_F(ObjectMenu, ObjectModeIsLeftByAllObjectsEditable) {
  CImageDocument* doc = Lettered("AB");
  Choose(doc, OBJ_ID_OBJECT_MODE);
  ASSERT_EQ(doc->objectModeFlags, DOC_OBJECTS_SELECT_VISIBLE | DOC_OBJECTS_WHOLE);
  EXPECT_FALSE(Enabled(doc, OBJ_ID_ALL_EDITABLE));
  EXPECT_TRUE(Enabled(doc, OBJ_ID_ALL_OBJECTS));
  Choose(doc, OBJ_ID_ALL_OBJECTS);
  EXPECT_EQ(doc->objectModeFlags, 0);
  EXPECT_TRUE(Enabled(doc, OBJ_ID_ALL_EDITABLE));
}

}  // namespace
}  // namespace cmd_test
