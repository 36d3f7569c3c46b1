// The property bar's option commands: each changes its tool setting only while its tool is
// current, and its update handler enables and checks the button (a two-half button one check
// value a half) as the setting reads.
#include <tuple>
#include <utility>
#include <vector>

#include <cstring>
#include <string>

#include "document/doc_mask.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "io/export/save_dialog.h"
#include "io/filter/filter_request.h"
#include "platform/backend/headless/headless.h"
#include "platform/base/tick.h"
#include "tools/settings/bar_menu_buttons.h"
#include "tests/ui/shell/app/prop_bar_fixture.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/bar_option_commands.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/label_buttons.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/toolbox.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/two_half_button.h"
#include "ui/shell/image_app.h"

namespace {

// Every check value an update gave, in order.
struct ChecksState : CCmdUI {
  int enabled = -1;
  std::vector<int> checks;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  void SetCheck(int check) override { checks.push_back(check); }
};

ChecksState Updated(UINT id) {
  ChecksState state;
  state.m_nID = id;
  state.DoUpdate(g_app->m_pMainWnd, FALSE);
  return state;
}

class BarOptions : public PropBarTest {
 protected:
  static void Run(UINT id) { g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

// The nib shape sets the shape (2 leaves both halves clear); outside the nib tools it does
// nothing and the button is greyed.
TEST_F(BarOptions, TheNibShapeAndItsTwoHalves) {
  Select(TOOL_ERASER);
  struct Case {
    UINT command;
    int shape;
    std::vector<int> checks;
  };
  for (const Case& c : {Case{35161, 1, {0, 3}}, Case{35162, 2, {0, 1}}, Case{35160, 0, {2, 1}}}) {
    Run(c.command);
    EXPECT_EQ(ToolStateGetAttr7101(GetToolState()), c.shape) << c.command;
    const ChecksState state = Updated(CMD_NIB_SHAPE_FIRST);
    EXPECT_EQ(state.enabled, 1);
    EXPECT_EQ(state.checks, c.checks) << c.command;
  }
  Select(TOOL_PAINT_FAMILY);
  GetToolState()->presetIndex = 3;
  Run(35161);
  EXPECT_EQ(GetToolState()->presetIndex, -1) << "a family's preset no longer matches";
  Select(TOOL_EYEDROPPER);
  const int shape = GetToolState()->general.nibShape;
  Run(35162);
  EXPECT_EQ(GetToolState()->general.nibShape, shape);
  const ChecksState state = Updated(CMD_NIB_SHAPE_FIRST);
  EXPECT_EQ(state.enabled, 0);
  EXPECT_EQ(state.checks, std::vector<int>{0});
}

// The switches flip their setting and check by it; the rectangle mask has no anti-aliasing,
// the line no fill switch.
TEST_F(BarOptions, TheSwitchesFlipAndShowTheirSetting) {
  Select(TOOL_ERASER);
  const int was = ToolStateGetAntiAlias(GetToolState());
  Run(CMD_ANTI_ALIAS);
  EXPECT_EQ(ToolStateGetAntiAlias(GetToolState()), was ? 0 : 1);
  EXPECT_EQ(Updated(CMD_ANTI_ALIAS).checks, std::vector<int>{was ? 0 : 1});
  Select(TOOL_RECT_MASK);
  EXPECT_EQ(Updated(CMD_ANTI_ALIAS).enabled, 0);

  Select(TOOL_RECTANGLE);
  ToolState* state = GetToolState();
  state->asObject = 0;
  Run(CMD_SHAPE_AS_OBJECT);
  EXPECT_EQ(state->asObject, 1);
  EXPECT_EQ(Updated(CMD_SHAPE_AS_OBJECT).checks, std::vector<int>{1});
  // Unfilled with no outline would draw nothing: the outline becomes 1 wide.
  state->fillOn = 1;
  ToolStateSetSize(state, 0);
  Run(CMD_SHAPE_FILL);
  EXPECT_EQ(state->fillOn, 0);
  EXPECT_EQ(ToolStateGetSize(state), 1);
  EXPECT_EQ(Updated(CMD_SHAPE_FILL).checks, std::vector<int>{1}) << "checked while unfilled";
  ToolStateSetSize(state, 0);
  Run(CMD_SHAPE_FILL);
  EXPECT_EQ(state->fillOn, 1);
  EXPECT_EQ(ToolStateGetSize(state), 0) << "filling keeps the size";
  Select(TOOL_LINE);
  Run(CMD_SHAPE_FILL);
  EXPECT_EQ(state->fillOn, 1);
  EXPECT_EQ(Updated(CMD_SHAPE_FILL).enabled, 0);
  EXPECT_EQ(Updated(CMD_SHAPE_AS_OBJECT).enabled, 1);

  // The transparency tool's stroke needs selected objects and a gradient of kind 2 to 7.
  Select(TOOL_TRANSPARENCY);
  EXPECT_EQ(Updated(CMD_STROKE_COMBINE).enabled, 0);
  Select(TOOL_OBJECT_BRUSH);
  const int combine = GetToolState()->combineFlag;
  Run(CMD_STROKE_COMBINE);
  EXPECT_EQ(GetToolState()->combineFlag, combine ? 0 : 1);
  EXPECT_EQ(Updated(CMD_STROKE_COMBINE).enabled, 1);
}

// The image list commands act for the image stamp tool only; the list of the selected objects
// also needs a document with an object selected.
TEST_F(BarOptions, TheImageListCommandsServeTheImageStampOnly) {
  Select(TOOL_ERASER);
  for (UINT id : {CMD_NIB_LIST_BROWSE, CMD_NIB_LIST_RESET, CMD_NIB_LIST_FROM_OBJECTS})
    EXPECT_EQ(Updated(id).enabled, 0) << id;
  ToolState* state = GetToolState();
  state->stampMode = 2;
  Run(CMD_NIB_LIST_RESET);
  EXPECT_EQ(state->stampMode, 2);

  Select(TOOL_IMAGE_STAMP);
  EXPECT_EQ(Updated(CMD_NIB_LIST_BROWSE).enabled, 1);
  EXPECT_EQ(Updated(CMD_NIB_LIST_RESET).enabled, 1);
  EXPECT_EQ(Updated(CMD_NIB_LIST_FROM_OBJECTS).enabled, 0) << "no document";
  state = GetToolState();
  state->stampMode = 2;
  state->nib.spacing = 80;
  Run(CMD_NIB_LIST_RESET);
  EXPECT_EQ(state->stampMode, 0);
  EXPECT_EQ(state->nib.spacing, 25);
}

// The save dialog answers with the list file's name and format that it proposes.
std::vector<std::string> g_proposed;
int TakeProposal(FilterRequest* request, HWND, SaveDialogSetup* setup) {
  g_proposed.push_back(setup->path);
  request->fileName = static_cast<char*>(MemAlloc(std::strlen(setup->path) + 1));
  std::memcpy(request->fileName, setup->path, std::strlen(setup->path) + 1);
  request->formatId = setup->formatId;
  request->formatOption = 0;
  return 1;
}

// Two selected objects make a list of two cells, saved among the presets and taken by the tool.
TEST_F(BarOptions, TheListOfTheSelectedObjectsIsSavedAsAListFileAndTaken) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  DocRecord* record = GetActiveDocument()->record;
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  for (const RectL& rect : {RectL{2, 40, 11, 31}, RectL{30, 20, 35, 17}}) {
    ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect),
                                            RES_96DPI, RES_96DPI, 2, &red, nullptr));
    node->rect = node->box = rect;
    node->selected = 1;
    DocAppendObject(record, node);
    DocAttachMask(record, node);
  }
  Select(TOOL_IMAGE_STAMP);
  EXPECT_EQ(Updated(CMD_NIB_LIST_FROM_OBJECTS).enabled, 1);
  g_proposed.clear();
  ExportSetSaveDialog(TakeProposal);
  Run(CMD_NIB_LIST_FROM_OBJECTS);
  Pump();
  ExportSetSaveDialog(nullptr);
  ASSERT_EQ(g_proposed.size(), 1u);
  const std::string presets = std::string("/") + ResLoadString(2564) + "/squares" +
                              ResLoadString(1006);
  EXPECT_NE(g_proposed[0].find(presets), std::string::npos) << g_proposed[0];
  const ToolState* state = GetToolState();
  EXPECT_EQ(g_proposed[0], state->imagePath34531);
  ASSERT_NE(state->image34531, nullptr);
  EXPECT_EQ(state->image34531->width, 20) << "two cells of the larger object's 10 x 10";
  EXPECT_EQ(state->image34531->height, 10);
  EXPECT_EQ(state->stampColumns, 2);
  EXPECT_EQ(state->stampRows, 1);
  EXPECT_EQ(state->stampCount, 2);
  EXPECT_EQ(state->stampLast, 2);
}

// Mode 0 leaves the single tolerance field, mode 1 the per-component ones too.
TEST_F(BarOptions, TheToleranceModeEnablesItsFields) {
  Select(TOOL_WAND);
  struct Case {
    UINT command;
    int mode;
    std::vector<int> fields;  // 35071 to 35073 enabled
  };
  for (const Case& c : {Case{CMD_TOLERANCE_ONE, 0, {1, 0, 0}},
                        Case{CMD_TOLERANCE_EACH, 1, {1, 1, 1}}}) {
    Run(c.command);
    EXPECT_EQ(ToolStateGetToleranceMode(GetToolState()), c.mode);
    EXPECT_EQ(Updated(CMD_TOLERANCE_ONE).checks, std::vector<int>{c.mode == 0});
    EXPECT_EQ(Updated(CMD_TOLERANCE_EACH).checks, std::vector<int>{c.mode == 1});
    std::vector<int> fields;
    for (UINT id = CMD_TOLERANCE_FIELD_FIRST; id <= CMD_TOLERANCE_FIELD_LAST; ++id)
      fields.push_back(Updated(id).enabled);
    EXPECT_EQ(fields, c.fields) << c.mode;
  }
  Select(TOOL_RECTANGLE);
  Run(CMD_TOLERANCE_ONE);
  EXPECT_EQ(Updated(CMD_TOLERANCE_ONE).enabled, 0);
  EXPECT_EQ(Updated(CMD_TOLERANCE_FIELD_FIRST).enabled, 0);
}

TEST_F(BarOptions, TheEyedropperSamplingAndTheFillKind) {
  Select(TOOL_EYEDROPPER);
  Run(35065);
  EXPECT_EQ(GetToolState()->sampleSize, 2);
  std::vector<int> checks;
  for (UINT id = CMD_SAMPLE_FIRST; id <= CMD_SAMPLE_LAST; ++id) checks.push_back(Updated(id).checks[0]);
  EXPECT_EQ(checks, (std::vector<int>{0, 0, 1, 0}));
  Select(TOOL_FILL);
  Run(35063);
  EXPECT_EQ(GetToolState()->sampleSize, 2) << "not the eyedropper";
  EXPECT_EQ(Updated(35063).enabled, 0);

  Run(35083);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_PATTERN);
  checks.clear();
  for (UINT id = CMD_FILL_KIND_FIRST; id <= CMD_FILL_KIND_LAST; ++id) {
    const ChecksState state = Updated(id);
    EXPECT_EQ(state.enabled, 1);
    checks.push_back(state.checks[0]);
  }
  EXPECT_EQ(checks, (std::vector<int>{0, 0, 1, 0}));
  Run(35081);
  EXPECT_EQ(CurrentFillSettings().GetKind(), CURRENT_FILL_UNIFORM);
}

// A label button's caption is its command's string, set when it is made.
TEST_F(BarOptions, TheLabelButtonsCaptionFollowsItsCommand) {
  struct Case {
    UINT command;
    UINT a, b;
  };
  for (const Case& c : {Case{35063, 6031, 6010}, Case{35066, 6031, 6013}, Case{35070, 6031, 6015},
                        Case{35074, 6016, 6031}, Case{35170, 6038, 6031},
                        Case{35208, 6037, 6031}, Case{CMD_GROUP_OR_UNGROUP, 6020, 6031}}) {
    EXPECT_EQ(LabelButtonACaption(c.command), c.a) << c.command;
    EXPECT_EQ(LabelButtonBCaption(c.command), c.b) << c.command;
  }
  auto* button = Make<CLabelButtonB>(CMD_TOLERANCE_ONE);
  EXPECT_STREQ(button->text.GetString(), ResLoadString(6014));
  EXPECT_EQ(button->showText, 1);
  auto* group = Make<CLabelButtonA>(CMD_GROUP_OR_UNGROUP);
  group->Refresh();
  EXPECT_STREQ(group->text.GetString(), ResLoadString(6020)) << "no document to ungroup";
}

// Each half takes its own check value and posts its own command.
TEST_F(BarOptions, TheTwoHalfButtonChecksAndRunsEachHalf) {
  Select(TOOL_ERASER);
  Run(35160);
  auto* button = Make<CTwoHalfButtonItem>(CMD_NIB_SHAPE_FIRST);
  button->Show(TRUE);
  button->placed = 1;
  EXPECT_STREQ(button->halfText[1].GetString(), "Square");
  for (const auto& [first, second, checks] :
       {std::tuple{2, 1, std::pair{true, false}}, std::tuple{0, 3, std::pair{false, true}},
        std::tuple{0, 1, std::pair{false, false}}}) {
    button->SetCheck(first);
    button->SetCheck(second);
    EXPECT_EQ(std::pair(button->HalfChecked(0), button->HalfChecked(1)), checks) << first;
  }
  const RECT second = button->HalfRect(1);
  const RECT first = button->HalfRect(0);
  EXPECT_EQ(first.right, second.left);
  EXPECT_GT(second.right - second.left, 0);
  button->OnButtonDown(0, second.left + 2, second.top + 2);
  button->OnButtonUp(0, second.left + 2, second.top + 2);
  Pump();
  EXPECT_EQ(ToolStateGetAttr7101(GetToolState()), 1) << "the second half's command";
  button->OnButtonDown(0, first.left + 2, first.top + 2);
  button->OnButtonUp(0, first.left + 2, first.top + 2);
  Pump();
  EXPECT_EQ(ToolStateGetAttr7101(GetToolState()), 0);
}

// The menu buttons hold their fixed entries; a menu button's menu opens under it, the entry
// chosen runs, and a press just after the menu closed opens nothing.
TEST_F(BarOptions, AMenuButtonOpensItsMenuAndTheChosenEntryRuns) {
  auto ids = [](HMENU menu) {
    std::vector<UINT> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) out.push_back(GetMenuItemID(menu, i));
    return out;
  };
  EXPECT_EQ(ids(Make<CPopupMenuButtonA>(35129)->GetMenu()),
            (std::vector<UINT>{35129, 35130, 0, 35131, 35132}));
  EXPECT_EQ(ids(Make<CPopupMenuButtonB>(35171)->GetMenu()),
            (std::vector<UINT>{35171, 35172, 0, 35173, 35174, 35175}));

  Select(TOOL_WAND);
  Run(CMD_TOLERANCE_ONE);
  auto* button = Make<CPopupMenuButton>(CMD_TOLERANCE_ONE);
  button->Show(TRUE);
  button->placed = 1;
  AppendMenuA(button->GetMenu(), MF_STRING, CMD_ANTI_ALIAS, "Anti-alias");
  AppendMenuA(button->GetMenu(), MF_STRING, CMD_TOLERANCE_EACH, "HSB");
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_DOWN);
  HeadlessPress(VK_RETURN);
  button->OnButtonDown(0, 1, 1);
  EXPECT_FALSE(button->Pressed());
  Pump();
  EXPECT_EQ(ToolStateGetToleranceMode(GetToolState()), 1) << "the second entry ran";
  button->closedAt = GetTickCount();
  button->OnButtonDown(0, 1, 1);  // would wait for keys had it opened
  EXPECT_FALSE(button->Pressed());
}

}  // namespace
