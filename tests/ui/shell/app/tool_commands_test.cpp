// The tool, group and brush-variant commands through the frame's route, the toolbox's tool
// buttons and menu commands, the registered bars, and the panel notices the commands send.
#include <map>
#include <utility>
#include <vector>

#include "document/commands/undo_settings.h"
#include "document/doc_modes.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/recording_host.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/pages/sprayer_pages.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/toolbox.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tools/tool_images.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/tool_commands.h"

namespace {

// The state the frame's route gives an item.
struct ItemState : CCmdUI {
  int enabled = -1;
  int checked = -1;
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    enabled = on ? 1 : 0;
  }
  void SetCheck(int check) override { checked = check; }
};

ItemState Update(UINT id) {
  ItemState state;
  state.m_nID = id;
  state.DoUpdate(g_app->m_pMainWnd, TRUE);
  return state;
}

void Command(UINT id) {
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, 1), 0);
  Pump();
}

// The command a WM_COMMAND posted to the main frame carries (0 for none); the rest are left.
UINT TakePostedCommand() {
  MSG msg;
  if (!PeekMessageA(&msg, g_app->m_pMainWnd->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return 0;
  return HIWORD(msg.wParam) == 1 ? LOWORD(msg.wParam) : 0;
}

// While it lives, the recording host stands in for the frame's roll-up manager.
struct HostSwap {
  RecordingHost host;
  CRollupHost* saved = g_rollupHost;
  HostSwap() { g_rollupHost = &host; }
  ~HostSwap() { g_rollupHost = saved; }
};

class ToolCommands : public DocWindowTest {
 protected:
  void SetUp() override {
    DocWindowTest::SetUp();
    ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
    Pump();
    record_ = GetActiveDocRecord();
    ASSERT_NE(record_, nullptr);
  }
  void TearDown() override {
    g_undoMode = savedUndoMode_;
    DocWindowTest::TearDown();
  }
  int Group(int group) const { return g_app->m_groupTools[group - 1]; }

  DocRecord* record_ = nullptr;
  int savedUndoMode_ = g_undoMode;
};

TEST(ToolMenuCommand, EachToolButtonOpensItsMenuCommand) {
  const std::map<UINT, std::vector<int>> table = {
      {33371, {34501}},
      {33271, {34502, 34503, 34504, 34534}},
      {33365, {34505, 34506, 34507, 34508, 34509, 34510, 34518, 34519, 34521, 34522, 34523,
               34524, 34525, 34526, 34527, 34528, 34529, 34530, 34531, 34532, 34533}},
      {33358, {34511, 34513}},
      {33363, {34514}},
      {33050, {34515}},
      {33057, {34516}},
      {34000, {34517}},
      {0, {34500, 34512, 34520, 34535, 0}},
  };
  for (const auto& [command, tools] : table)
    for (int tool : tools) EXPECT_EQ(ToolMenuCommandForTool(tool), command) << tool;
}

TEST(ToolGroups, EachToolHasTheGroupOfItsFlyout) {
  const std::vector<int> groups[7] = {
      {34501, 34530, 34533},
      {34502, 34503, 34504, 34505, 34506, 34507, 34509, 34534},
      {34511, 34513},
      {34515, 34516, 34517},
      {34518, 34519, 34521, 34522, 34523},
      {34508, 34529},
      {34525, 34532},
  };
  int grouped = 0;
  for (int g = 0; g < 7; ++g)
    for (int tool : groups[g]) {
      EXPECT_EQ(ToolGroupOf(tool), g + 1) << tool;
      ++grouped;
    }
  int ungrouped = 0;
  for (int tool = TOOL_FIRST; tool <= TOOL_LAST; ++tool) ungrouped += ToolGroupOf(tool) == 0;
  EXPECT_EQ(grouped + ungrouped, TOOL_LAST - TOOL_FIRST + 1);
  EXPECT_EQ(ungrouped, 9);  // 34510, 34512, 34514, 34520, 34524, 34526, 34527, 34528, 34531
  const int defaults[7] = {34501, 34502, 34511, 34516, 34521, 34508, 34525};
  for (int g = 0; g < 7; ++g) EXPECT_EQ(ToolGroupDefault(g + 1), defaults[g]);
}

TEST(SubTools, EveryVariantCommandLessItsVariantIs28105) {
  for (UINT id = ID_SUBTOOL_FIRST; id <= ID_SUBTOOL_LAST; ++id) {
    const SubTool sub = SubToolOf(id);
    EXPECT_EQ(int(id) - sub.variantId, SUBTOOL_VARIANT_OFFSET) << id;
    EXPECT_EQ(sub.familyTool, 34526 + int(id - ID_SUBTOOL_FIRST) / 20) << id;
  }
  EXPECT_EQ(SubToolOf(34642).index, 2);
  EXPECT_EQ(SubToolOf(34642).variantId, 6537);
  EXPECT_EQ(SubToolOf(34599).familyTool, 0);
  EXPECT_EQ(SubToolOf(34660).familyTool, 0);
}

TEST_F(ToolCommands, StartUpRegistersTheBarsInOrderAndMakesTheRectangleMaskCurrent) {
  const struct {
    const char* name;
    int id;
    UINT placement;
  } rows[] = {
      {"Property Bar", 1014, 0x1800}, {"Standard", 1016, 0x1},       {"Zoom", 1001, 0x800},
      {"Image", 1008, 0x800},         {"Objects", 1009, 0x800},      {"Masks", 1010, 0x800},
      {"Toolbox", 1002, 0x207},       {"Pick Tools", 1011, 0x806},   {"Mask Tools", 1003, 0x806},
      {"Zoom Tools", 1013, 0x806},    {"Path Tools", 1004, 0x806},   {"Brushes", 1005, 0x806},
      {"Shapes", 1007, 0x806},        {"Fill Tools", 1012, 0x806},   {"Status", 1015, 0xc},
      {"Paint Brushes", 1017, 0x806}, {"Effect Brushes", 1018, 0x806},
      {"Clone Brushes", 1019, 0x806},
  };
  ASSERT_EQ(g_toolbarDescs.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const CToolbarDesc& desc = *g_toolbarDescs[i];
    EXPECT_EQ(desc.barId, rows[i].id) << i;
    EXPECT_STREQ(desc.name, rows[i].name) << i;
    EXPECT_EQ(desc.flags, rows[i].placement | TBD_BUILTIN) << i;
  }
  // The standard bar's 37 entries: its commands and separators, with the in-place effects.
  EXPECT_EQ(FindToolbarDesc(1016)->ids.size(), 37u);
  EXPECT_EQ(FindToolbarDesc(1016)->ids.back(), 34322);
  EXPECT_EQ(FindToolbarDesc(1006), nullptr);
  // Each group's own bar lists the group's tools, in command order.
  const std::pair<int, int> groupBars[] = {{1011, 1}, {1003, 2}, {1013, 3}, {1005, 4},
                                           {1007, 5}, {1004, 6}, {1012, 7}};
  for (auto [barId, group] : groupBars) {
    std::vector<int> members;
    for (int tool = TOOL_FIRST; tool <= TOOL_LAST; ++tool)
      if (ToolGroupOf(tool) == group) members.push_back(tool);
    EXPECT_EQ(FindToolbarDesc(barId)->ids, members) << barId;
  }
  EXPECT_EQ(g_currentToolId, 34502);
  for (int g = 1; g <= 7; ++g) EXPECT_EQ(Group(g), ToolGroupDefault(g));
}

TEST_F(ToolCommands, TheToolButtonsSecondActionPostsItsToolsMenuCommand) {
  while (TakePostedCommand()) {
  }
  CToolboxToolItem item;
  item.commandId = 34529;
  item.PostToolMenuCommand();
  EXPECT_EQ(TakePostedCommand(), 33365u);
  item.SetCommandValue(34534);  // a group button standing for the trace mask
  item.PostToolMenuCommand();
  EXPECT_EQ(TakePostedCommand(), 33271u);
  EXPECT_EQ(item.glyphColumn, UINT(34534 - TOOL_FIRST));
}

// A click on a command button posts its command to the bar's owner and leaves the button as it
// was; a tool's button stays checked.
TEST_F(ToolCommands, AToolboxCommandButtonPostsItsCommandAndStaysUnchecked) {
  CAppToolbar* toolbox = FindBarById(BAR_TOOLBOX, PropBarUpdateTarget());
  ASSERT_NE(toolbox, nullptr);
  while (TakePostedCommand()) {
  }
  for (auto [create, checked] : {std::pair{&CreateToolboxCommandButtonItem, 0},
                                 std::pair{&CreateToolboxItem, 1}}) {
    auto* item = static_cast<CTextButtonItem*>(create());
    item->commandId = 33911;
    item->Attach(toolbox, 0);
    item->OnButtonDown(MK_LBUTTON, 1, 1);
    item->OnButtonUp(0, 1, 1);
    EXPECT_EQ(TakePostedCommand(), 33911u) << checked;
    EXPECT_EQ(item->GetCheck(), checked);
    item->Delete();
  }
}

TEST_F(ToolCommands, AToolboxWindowsNotificationCountsALayoutChange) {
  CAppToolbar* toolbox = FindBarById(BAR_TOOLBOX, PropBarUpdateTarget());
  ASSERT_NE(toolbox, nullptr);
  g_barLayoutState = {};
  const LRESULT length = toolbox->DefWindowProc(WM_GETTEXTLENGTH, 0, 0);
  ASSERT_GT(length, 0);
  EXPECT_EQ(ToolboxWindowNotify(toolbox, WM_GETTEXTLENGTH, 0, 0), length);
  EXPECT_EQ(ToolboxWindowNotify(toolbox, WM_GETTEXTLENGTH, 0, 0), length);
  EXPECT_EQ(g_barLayoutState.changeCount, 2);
  EXPECT_EQ(g_barLayoutState.changed, 1);
}

TEST_F(ToolCommands, AToolCommandMakesItCurrentAndItsGroupStandForIt) {
  Command(34530);
  EXPECT_EQ(g_currentToolId, 34530);
  EXPECT_EQ(Group(1), 34530);
  EXPECT_EQ(Update(34530).checked, 1);
  EXPECT_EQ(Update(34501).checked, 0);
  const ItemState group = Update(ID_TOOL_GROUP_FIRST);
  EXPECT_EQ(group.enabled, 1);
  EXPECT_EQ(group.checked, 1);
  // The tools of their own buttons change no group.
  int before[7];
  for (int g = 1; g <= 7; ++g) before[g - 1] = Group(g);
  for (UINT tool : {34514u, 34524u, 34531u}) {
    Command(tool);
    EXPECT_EQ(g_currentToolId, int(tool));
    for (int g = 1; g <= 7; ++g) EXPECT_EQ(Group(g), before[g - 1]) << tool;
  }
  // A group's button posts the tool it stands for, as an accelerator would.
  while (TakePostedCommand()) {
  }
  g_app->ToolGroupCommand(ID_TOOL_GROUP_FIRST);
  EXPECT_EQ(TakePostedCommand(), 34530u);
}

// The refusals run the handlers themselves: through the frame's route a command whose item
// is greyed is dropped before it reaches them.
TEST_F(ToolCommands, ToolsTheDocumentCannotUseSwitchToTheEraser) {
  // The effect brush on a 1-bit document: the eraser instead, group 4 left alone.
  record_->colorMode = DOC_MODE_BITS;
  g_app->ToolCommand(34527);
  EXPECT_EQ(g_currentToolId, 34516);
  EXPECT_EQ(Group(4), 34516);
  EXPECT_EQ(Update(34527).enabled, 0);
  EXPECT_EQ(Update(34517).enabled, 0);
  record_->colorMode = DOC_MODE_RGB;
  // The graded fill current, then the document turned 1-bit: at the next update group 7 stands
  // for the fill and the eraser is current.
  Command(34532);
  EXPECT_EQ(g_currentToolId, 34532);
  EXPECT_EQ(Group(7), 34532);
  record_->colorMode = DOC_MODE_BITS;
  const ItemState group7 = Update(ID_TOOL_GROUP_FIRST + 6);
  EXPECT_EQ(Group(7), 34525);
  EXPECT_EQ(g_currentToolId, 34516);
  EXPECT_EQ(group7.checked, 0);
  record_->colorMode = DOC_MODE_RGB;
  // The restore brush without undo.
  g_undoMode = 0;
  g_app->ToolCommand(34515);
  EXPECT_EQ(g_currentToolId, 34516);
  g_undoMode = 1;
  Command(34515);
  EXPECT_EQ(g_currentToolId, 34515);
  EXPECT_EQ(Group(4), 34515);
  g_undoMode = 0;
  Update(ID_TOOL_GROUP_FIRST + 3);
  EXPECT_EQ(g_currentToolId, 34516) << "the idle update of group 4 switched";
  // The crop tool while a mask is edited as an image.
  record_->editMode = 1;
  g_app->ToolCommand(34510);
  EXPECT_EQ(g_currentToolId, 34516);
  EXPECT_EQ(Update(34510).enabled, 0);
  record_->editMode = DOC_EDIT_IMAGE;
  Command(34510);
  EXPECT_EQ(g_currentToolId, 34510);
}

TEST_F(ToolCommands, WhileCustomizingEveryToolAndGroupItemIsGreyed) {
  g_app->m_customising = 1;
  for (UINT id = TOOL_FIRST; id <= TOOL_LAST; ++id)
    if (id != 34512 && id != 34520) { EXPECT_EQ(Update(id).enabled, 0) << id; }
  for (UINT id = ID_TOOL_GROUP_FIRST; id <= ID_TOOL_GROUP_LAST; ++id)
    EXPECT_EQ(Update(id).enabled, 0) << id;
  g_app->m_customising = 0;
  EXPECT_EQ(Update(ID_TOOL_GROUP_FIRST).enabled, 1);
}

TEST_F(ToolCommands, AVariantCommandChoosesTheFamilyAndItsVariant) {
  HostSwap swap;
  Command(34642);
  EXPECT_EQ(g_currentToolId, 34528);
  EXPECT_EQ(g_toolState.variantId, 6537);
  EXPECT_EQ(swap.host.Count(PANEL_TOOL_SETTINGS_CHANGED), 1);
  EXPECT_EQ(swap.host.Count(PANEL_OBJECTS_CHANGED), 3);  // the tool settings, objects, channels
  EXPECT_EQ(g_propBarState.libraryListsStale, 1);
  EXPECT_EQ(Update(34642).checked, 1);
  EXPECT_EQ(Update(34641).checked, 0);
  EXPECT_EQ(Update(34602).checked, 0);
  // Index 5 is beyond the clone brushes' four: the family only.
  Command(34645);
  EXPECT_EQ(g_currentToolId, 34528);
  EXPECT_EQ(g_toolState.variantId, 6537);
  Command(34501);
  EXPECT_EQ(Update(34642).checked, 0) << "checked only while the family is current";
}

// The document's option toggles of the pick tool reach the tool settings panel; toggled twice,
// the option stands as it was.
TEST_F(ToolCommands, ATransformOptionToggledTellsTheToolSettingsPanel) {
  Command(34501);
  HostSwap swap;
  Command(ID_TRANSFORM_OPTION_A);
  EXPECT_EQ(swap.host.Count(PANEL_TOOL_SETTINGS_CHANGED), 1);
  Command(ID_TRANSFORM_OPTION_A);
  EXPECT_EQ(swap.host.Count(PANEL_TOOL_SETTINGS_CHANGED), 2);
}

TEST_F(ToolCommands, AVariantHeadsTheRecentListUnlessItIsListed) {
  const ToolSection section(7180u);
  for (UINT key = 7182; key <= 7185; ++key) section.Set(key, int(key - 7182));
  Command(34600);
  Command(34602);  // listed: the order stays
  const int listed[4] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_propBarState.recentVariants[i], listed[i]);
  EXPECT_EQ(g_propBarState.currentVariant, 2);
  Command(34607);  // new: the oldest goes
  const int pushed[4] = {7, 0, 1, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_propBarState.recentVariants[i], pushed[i]);
    EXPECT_EQ(section.Get(7182 + UINT(i), -1), pushed[i]);
  }
  EXPECT_EQ(g_toolState.variantId, 6502);
  EXPECT_EQ(g_propBarState.variantCount, 15);
}

TEST_F(ToolCommands, ThePropertyBarCommandShowsAndHidesItsBar) {
  CFrameWnd* frame = PropBarUpdateTarget();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(IsBarVisibleById(BAR_PROPERTY, frame));
  EXPECT_EQ(Update(ID_APP_PROPERTY_BAR).checked, 0);
  Command(ID_APP_PROPERTY_BAR);
  EXPECT_TRUE(IsBarVisibleById(BAR_PROPERTY, frame));
  EXPECT_EQ(Update(ID_APP_PROPERTY_BAR).checked, 1);
  Command(ID_APP_PROPERTY_BAR);
  EXPECT_FALSE(IsBarVisibleById(BAR_PROPERTY, frame));
}

TEST_F(ToolCommands, ChoosingAToolTellsTheOpenPanelsInOrder) {
  HostSwap swap;
  g_toolState.settingsPage = 3;
  Command(34518);
  const std::vector<std::pair<int, UINT>> expected = {
      {12015, 1224}, {12007, 1224}, {12005, 1224}, {12025, 1224}, {12029, 1224}};
  EXPECT_EQ(swap.host.posts, expected);
  EXPECT_EQ(g_toolState.settingsPage, 0);
}

TEST_F(ToolCommands, ReadingTheStampImageTellsThePanelsOrDrawsTheListWellAgain) {
  HostSwap swap;
  ToolState* state = &g_toolState;
  ASSERT_EQ(state->imagePath34531[0], '\0');
  Image34531Load(state, 0);
  const std::vector<std::pair<int, UINT>> told = {{12015, 1234}, {12024, 1234}, {12005, 1234}};
  EXPECT_EQ(swap.host.posts, told) << "the panels hear of the changed list";
  // Shown at once instead: the list's well on page 12121 is painted again.
  swap.host.posts.clear();
  const HWND page = CreateWindowExA(0, "STATIC", "", WS_VISIBLE, 0, 0, 60, 60, 0, 0, 0, nullptr);
  const HWND well = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 4, 4, 40, 40, page,
                                    HMENU(INT_PTR(PAGE_LIST_WELL)), 0, nullptr);
  ASSERT_NE(well, HWND(0));
  const HWND kept = g_page12121;
  g_page12121 = page;
  ValidateRect(well, nullptr);
  RECT due = {};
  ASSERT_FALSE(GetUpdateRect(well, &due, FALSE));
  Image34531Load(state, 1);
  EXPECT_TRUE(GetUpdateRect(well, &due, FALSE));
  EXPECT_TRUE(swap.host.posts.empty());
  g_page12121 = kept;
  DestroyWindow(page);
}

}  // namespace
