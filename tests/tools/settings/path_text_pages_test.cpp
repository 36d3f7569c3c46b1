// The path edit page's modes and one-shot actions with its tips, the curve tool's node
// actions, the object transparency brush's apply check, and the text page's font size and
// style commands.
#include <cstdlib>
#include <vector>

#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "geometry/paths/path_points.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/resource/resource.h"
#include "tests/platform/user/golden.h"
#include "tests/tools/settings/more_pages_fixture.h"
#include "tools/settings/pages/curve_actions_page.h"
#include "tools/settings/pages/object_brush_page.h"
#include "tools/settings/pages/path_edit_page.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/text_page.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"

namespace {

TEST(PathModeAfter, ModesStayAndActionsGoBack) {
  // In these cases 350, 351, 352 and 369 become the mode themselves. 353 leads to 351 and 354 to
  // 350, while 355, 370, 371 and 372 leave the mode as it was. 357, 361, 365 and 367 end in 350
  // whatever came before.
  struct Case { int button, before, after; } cases[] = {
      {350, 351, 350}, {351, 350, 351}, {352, 350, 352}, {369, 350, 369},
      {353, 350, 351}, {354, 351, 350}, {355, 352, 352}, {370, 351, 351},
      {371, 369, 369}, {372, 350, 350}, {357, 351, 350}, {361, 352, 350},
      {365, 350, 350}, {367, 351, 350},
  };
  for (const Case& c : cases) EXPECT_EQ(PathModeAfter(c.button, c.before), c.after) << c.button;
}

class PathPages : public DocumentPages {
 protected:
  // The current path collection of the document, with a path of `points` points.
  void Paths(int points) {
    // A document must exist first. The path is added even for 0 points, which gives a current path
    // with nothing to edit, a different case from having no path at all.
    auto* paths = new CPathCollection;
    paths->name = "Paths";
    CPathPoints* path = paths->AddNewPath();
    for (int i = 0; i < points; ++i) path->AppendPoint(i * 256, i * 256);
    CPathCollectionList::AddHead(doc_->record->pathCollections, paths);
    doc_->record->currentPaths = paths;
    doc_->record->currentPathIndex = 0;
  }
  bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)); }
};

// The refresh hook below captures nothing, so the mode it watches and the modes it saw are kept in
// globals.
int32_t* g_mode = nullptr;
std::vector<int> g_modesSeen;

TEST_F(PathPages, ANodeActionIsPerformedOnceAndTheModeReturnsToNodeEditing) {
  ActiveDocument(20, 20);
  Paths(3);
  // Opens in a mode the page does not keep: with three points in the path it goes over to editing
  // the nodes.
  doc_->record->pathDisplayMode = PATH_MODE_352;
  g_mode = &doc_->record->pathDisplayMode;
  g_modesSeen.clear();
  // Notes the mode at the moment the tool is refreshed. An action's mode holds just for that
  // moment, so looking at the document afterwards would no longer show it.
  hooks_.refreshCurrentTool = [] { g_modesSeen.push_back(*g_mode); };
  ShellSetHooks(&hooks_);
  Open(TOOL_PATH_EDIT);
  const HWND page = g_page12081;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(doc_->record->pathDisplayMode, PATH_MODE_NODES) << "a path with points, not drawing";
  for (int id : {350, 351, 357, 367, PAGE_PATH_VALUE, PAGE_PATH_FLAG, PAGE_PATH_LIST})
    EXPECT_TRUE(Enabled(page, id)) << id;
  EXPECT_FALSE(Enabled(page, PATH_TO_NODES)) << "no mask";
  EXPECT_EQ(SendDlgItemMessageA(page, PAGE_PATH_LIST, CB_GETCURSEL, 0, 0), 0);

  // Opening the page may have refreshed the tool too; clearing here leaves the modes seen during
  // the click alone.
  g_modesSeen.clear();
  Click(page, 357);
  EXPECT_EQ(g_modesSeen, std::vector<int>{357}) << "the tool acts once";
  EXPECT_EQ(doc_->record->pathDisplayMode, PATH_MODE_NODES);
  EXPECT_EQ(PathEditPressedButton(), PATH_MODE_NODES);
  EXPECT_EQ(IsDlgButtonChecked(page, 357), BST_UNCHECKED);

  Click(page, PATH_MODE_DRAW);
  EXPECT_EQ(doc_->record->pathDisplayMode, PATH_MODE_DRAW);
  EXPECT_FALSE(Enabled(page, 357)) << "drawing leaves the nodes alone";
  // Unlike 357, which ends in node editing, this action goes back to the mode in force before it,
  // here drawing.
  Click(page, PATH_355);
  EXPECT_EQ(doc_->record->pathDisplayMode, PATH_MODE_DRAW) << "back to the mode before";
}

TEST_F(PathPages, AClosedPathKeepsItsNodesEditableWhileDrawingGoesOnInANewPath) {
  ActiveDocument(20, 20);
  Paths(3);
  doc_->record->currentPaths->AddNewPath();
  // The current index is still 0, but that place now belongs to the new, empty path. The page has
  // to find the points of the older path to keep its node buttons enabled.
  ASSERT_EQ(doc_->record->currentPaths->paths->count, 0) << "the new path comes first";
  doc_->record->pathDisplayMode = PATH_MODE_352;
  Open(TOOL_PATH_EDIT);
  const HWND page = g_page12081;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(doc_->record->pathDisplayMode, PATH_MODE_NODES);
  for (int id : {350, 357, 367}) EXPECT_TRUE(Enabled(page, id)) << id;
}

// Every button shows its picture, the current mode's (editing the nodes) pressed, and the node
// actions, which that mode offers, enabled.
TEST_F(PathPages, GoldenThePathEditPageShowsItsButtons) {
  ActiveDocument(20, 20);
  Paths(3);
  doc_->record->pathDisplayMode = PATH_MODE_NODES;
  Open(TOOL_PATH_EDIT);
  ASSERT_NE(g_page12081, 0u);
  // Lets the waiting paint messages be handled, so the window is fully drawn before it is
  // compared. The comparison gives an empty text when the picture matches.
  Pump();
  EXPECT_EQ(CompareWindowGolden(g_page12081, "tools/settings", "page_12081"), "");
}

// The style and alignment buttons show their pictures, bold and the centred alignment pressed.
TEST_F(PathPages, GoldenTheTextPageShowsItsStyleAndAlignmentButtons) {
  ToolState* state = GetToolState();
  // The font and the alignment are set before the page is opened, so the buttons must take their
  // pressed state from the tool while the page is being made.
  state->textFont.lfWeight = 700;
  state->textAlign = TEXT_ALIGN_LEFT + 1;
  Open(TOOL_TEXT);
  ASSERT_NE(g_page12082, 0u);
  Pump();
  EXPECT_EQ(CompareWindowGolden(g_page12082, "tools/settings", "page_12082"), "");
}

TEST_F(PathPages, WithoutPointsOnlyDrawingIsLeftAndWithoutADocumentNothing) {
  ActiveDocument(20, 20);
  Paths(0);
  // Asks for node editing on a path without points; the page does not accept it and switches the
  // document to drawing.
  doc_->record->pathDisplayMode = PATH_MODE_NODES;
  Open(TOOL_PATH_EDIT);
  const HWND page = g_page12081;
  EXPECT_EQ(doc_->record->pathDisplayMode, PATH_MODE_DRAW);
  EXPECT_FALSE(Enabled(page, PATH_MODE_NODES));
  for (int id : {PATH_MODE_DRAW, PATH_MODE_352, PATH_MODE_369, PATH_TO_DRAW}) EXPECT_TRUE(Enabled(page, id)) << id;
  EXPECT_FALSE(Enabled(page, 357));

  // Only the fixture's active document is cleared, so the page still shows the old state until the
  // message makes it ask again.
  active_ = nullptr;
  SendMessageA(page, 1226, 0, 0);
  // The button table ends with a zero, which stops the loop; no id in it may be zero.
  for (const int* id = kPathButtons; *id; ++id) EXPECT_FALSE(Enabled(page, *id)) << *id;
  EXPECT_EQ(SendDlgItemMessageA(page, PAGE_PATH_LIST, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(PathPages, NewPathsAndANewMaskEnableTheirButtonsWhenTheyAreTold) {
  ActiveDocument(20, 20);
  Open(TOOL_PATH_EDIT);
  const HWND page = g_page12081;
  ASSERT_NE(page, 0u);
  EXPECT_FALSE(Enabled(page, PATH_355));
  // The paths go straight into the document's record, so the page learns of them through the
  // message that follows. The mask below has a message of its own.
  Paths(3);
  SendMessageA(page, 1233, 0, 0);
  EXPECT_TRUE(Enabled(page, PATH_355)) << "the paths changed";
  EXPECT_FALSE(Enabled(page, PATH_TO_NODES));
  ASSERT_NE(DocGetMask(doc_->record, 1, 255), nullptr);
  SendMessageA(page, 1234, 0, 0);
  EXPECT_TRUE(Enabled(page, PATH_TO_NODES)) << "the mask changed";
}

TEST_F(PathPages, TheTwentyButtonsGetTheirTipsInOrder) {
  CTreeRollupPanel* rollup = nullptr;
  // Another tool is opened first to learn how many tips the roll-up has without this page.
  // Everything from that count on then belongs to the path edit page.
  Open(TOOL_ZOOM);
  rollup = manager_->FindRollUp(PANEL_TOOL_SETTINGS);
  const INT_PTR before = rollup->m_tipTexts.GetSize();
  g_currentToolId = TOOL_PATH_EDIT;
  SendMessageA(rollup->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  ASSERT_EQ(rollup->m_tipTexts.GetSize(), before + PATH_BUTTONS);
  EXPECT_EQ(rollup->m_tipTexts[before], CString(ResLoadString(6650)));
  // Twenty tips take the strings 6650 to 6669 in order, so checking the first and the last along
  // with the count pins down both ends.
  EXPECT_EQ(rollup->m_tipTexts[before + PATH_BUTTONS - 1], CString(ResLoadString(6669)));
  // Another document: the tips are made anew, the old wrappers let go.
  SendMessageA(g_page12081, 1227, 0, 0);
  // The array of texts grows by a second set of twenty behind the first; the earlier texts keep
  // their places.
  EXPECT_EQ(rollup->m_tipTexts.GetSize(), before + 2 * PATH_BUTTONS);
}

TEST_F(PathPages, ACurveActionIsAskedForOnceAndNoButtonStaysPressed) {
  // The last action is stored before the page is made, so that it opens with that button checked.
  GetToolState()->nodeCommand = 360;
  const HWND panel = Open(TOOL_CURVE);
  EXPECT_EQ(SendMessageA(Tab(panel), TCM_GETITEMCOUNT, 0, 0), 2);
  const HWND page = g_page12083;
  ASSERT_NE(page, 0u);
  EXPECT_FALSE(IsWindowVisible(page)) << "the second tab";
  EXPECT_EQ(IsDlgButtonChecked(page, 360), BST_CHECKED) << "the last action";
  g_refreshes = 0;
  Click(page, 363);
  // The page stores the action and refreshes the tool once. The button is then released, as it
  // stands for a step and not for a lasting mode, so the same action can be asked for again.
  EXPECT_EQ(GetToolState()->nodeCommand, 363);
  EXPECT_EQ(g_refreshes, 1);
  for (int id = PAGE_ACTION_FIRST; id <= PAGE_ACTION_LAST; ++id)
    EXPECT_EQ(IsDlgButtonChecked(page, id), BST_UNCHECKED) << id;
}

// The action page has no help table of its own: F1 on one of its buttons shows the help of the
// path edit page's table, the one the page names.
TEST_F(PathPages, TheActionPageShowsItsHelpThroughThePathEditPagesTable) {
  const HMODULE module = AppGetResourceModule();
  // The first lookup must fail and the second succeed; otherwise the pop-up at the end would not
  // show that the other page's table was used.
  EXPECT_EQ(FindResourceA(module, PAGE_CURVE_ACTIONS, HELP_TABLE_TYPE), HRSRC(0));
  ASSERT_NE(FindResourceA(module, PAGE_CURVE_ACTIONS_HELP, HELP_TABLE_TYPE), HRSRC(0));
  Open(TOOL_CURVE);
  const HWND page = g_page12083;
  ASSERT_NE(page, 0u);
  HelpRecorder recorder;
  // While the recorder is set, help calls are noted in it. It is a local object, so it has to be
  // taken out again before the test ends.
  HelpSetRecorder(&recorder);
  HELPINFO help = {};
  help.cbSize = sizeof help;
  help.hItemHandle = GetDlgItem(page, 366);
  EXPECT_EQ(SendMessageA(page, WM_HELP, 0, LPARAM(&help)), 1);
  WinHelpA(0, nullptr, HELP_QUIT, 0);
  HelpSetRecorder(nullptr);
  EXPECT_EQ(recorder.popups.size(), 1u) << "the table's pop-up for the button";
}

// A tool that takes or refuses what the pages ask, and counts the asks.
class AskedTool : public CToolBase {
 public:
  int OnPageApply(int a, int b) override {
    // Packs both arguments into one number: 1, 1 becomes 11 and 0, 0 becomes 0, so the whole list
    // of asks can be compared in one go.
    asks.push_back(a * 10 + b);
    return agree;
  }
  int agree = 1;
  std::vector<int> asks;
};

TEST_F(PathPages, ARefusedApplyPutsTheBoxBack) {
  AskedTool tool;
  tool_ = &tool;
  Open(TOOL_OBJECT_BRUSH);
  const HWND page = g_page12096;
  ASSERT_NE(page, 0u);
  ToolState* state = GetToolState();
  state->combineFlag = 0;
  EXPECT_TRUE(Enabled(page, PAGE_APPLY_NOW));
  // The tool refuses with 0. The box was checked before the click was reported, so the page has to
  // uncheck it again and leave the stored flag at 0.
  tool.agree = 0;
  CheckDlgButton(page, PAGE_FROM_SNAPSHOT, BST_CHECKED);
  Click(page, PAGE_FROM_SNAPSHOT);
  EXPECT_EQ(IsDlgButtonChecked(page, PAGE_FROM_SNAPSHOT), BST_UNCHECKED);
  EXPECT_EQ(state->combineFlag, 0);
  tool.agree = 1;
  CheckDlgButton(page, PAGE_FROM_SNAPSHOT, BST_CHECKED);
  Click(page, PAGE_FROM_SNAPSHOT);
  EXPECT_EQ(state->combineFlag, 1);
  Click(page, PAGE_APPLY_NOW);
  // Two asks of 1, 1 from the box, the refused one included, and one of 0, 0 from the apply
  // button.
  EXPECT_EQ(tool.asks, (std::vector<int>{11, 11, 0}));
  // A locked tool is not asked, and its page cannot apply.
  tool.m_pageLock = 1;
  // The lock answers 1 without reaching the tool, which is why the count of asks stays at three.
  // Having no tool at all gives 1 as well.
  EXPECT_EQ(ToolPageApply(1, 1), 1);
  EXPECT_EQ(tool.asks.size(), 3u);
  SendMessageA(page, 1226, 0, 0);
  EXPECT_FALSE(Enabled(page, PAGE_APPLY_NOW));
  // The tool is a local object, so the fixture must let go of it before the test returns.
  tool_ = nullptr;
  EXPECT_FALSE(ToolPagesAllowed());
  EXPECT_EQ(ToolPageApply(0, 0), 1) << "no tool";
}

// Each command sent to the frame, with the preset flag as it stood during the sending.
std::vector<std::pair<UINT, int>> g_frameCommands;

TEST_F(PathPages, TheFontSizeIsHeldAndTheStyleButtonsSendTheToolsCommands) {
  ToolShellHooks shell = {};
  shell.sendFrameCommand = [](UINT id) -> LRESULT {
    // The flag has to be read here: it is 1 while a command is under way and 0 again afterwards,
    // as the check at the end of the test shows.
    g_frameCommands.push_back({id, GetToolState()->presetFlag});
    return 0;
  };
  ToolShellSetHooks(&shell);
  g_frameCommands.clear();
  Open(TOOL_TEXT);
  const HWND page = g_page12082;
  ASSERT_NE(page, 0u);
  // Sizes are held between 4 and 1024: 2 becomes 4, 2000 becomes 1024, and 36 passes unchanged.
  struct Case { const char* typed; int size; } cases[] = {{"2", 4}, {"2000", 1024}, {"36", 36}};
  const HWND combo = GetDlgItem(page, PAGE_FONT_SIZE);
  for (const Case& c : cases) {
    // The selection is dropped first, so that the text set next is what counts and not a listed
    // entry.
    SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
    SetWindowTextA(combo, c.typed);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(PAGE_FONT_SIZE, CBN_KILLFOCUS), LPARAM(combo));
    EXPECT_EQ(GetToolState()->textSize, c.size) << c.typed;
  }
  Click(page, PAGE_BOLD);
  Click(page, PAGE_ALIGN_RIGHT);
  // The buttons stand pressed as the font and the alignment say.
  ToolState* state = GetToolState();
  state->textFont.lfWeight = 700;
  state->textFont.lfItalic = 0;
  state->textAlign = TEXT_ALIGN_LEFT + 1;
  for (auto [id, pressed] : {std::pair{PAGE_BOLD, true}, {PAGE_ITALIC, false},
                             {PAGE_ALIGN_LEFT, false}, {PAGE_ALIGN_LEFT + 1, true},
                             {PAGE_ALIGN_RIGHT, false}})
    EXPECT_EQ(TextPageButtonPressed(state, id), pressed) << id;
  EXPECT_EQ(g_frameCommands, (std::vector<std::pair<UINT, int>>{{35103, 1}, {35108, 1}}))
      << "sent as the tool's own";
  EXPECT_EQ(GetToolState()->presetFlag, 0);
  // The hooks are a local object, so they are removed before it goes out of scope.
  ToolShellSetHooks(nullptr);
}

// Typed into the size box over a listed size, a size is what the box shows and what the tool
// takes once the box is left, whether the table lists it or not.
TEST_F(PathPages, ASizeTypedOverAListedOneIsKeptWhenTheBoxIsLeft) {
  Open(TOOL_TEXT);
  const HWND page = g_page12082;
  ASSERT_NE(page, 0u);
  const HWND combo = GetDlgItem(page, PAGE_FONT_SIZE);
  const HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_NE(edit, 0u);
  for (const char* typed : {"247", "1024", "36", "9"}) {
    // Each round goes back to 24, a listed size, so the list has a selected entry that the typed
    // text must win over when the box is left.
    GetToolState()->textSize = 24;
    SendMessageA(page, PAGE_SETTINGS_CHANGED, 0, 0);
    ASSERT_NE(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "24 is listed";
    SetFocus(edit);
    // Selects the whole text, so the first character typed replaces the 24 and does not add to it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char* c = typed; *c; ++c) SendMessageA(edit, WM_CHAR, WPARAM(*c), 0);
    // Moving the focus makes the box itself report that it was left, where the test above sends
    // that notice by hand.
    SetFocus(GetDlgItem(page, PAGE_TEXT_OPTION));
    char shown[16] = {};
    GetWindowTextA(combo, shown, sizeof shown);
    EXPECT_EQ(GetToolState()->textSize, std::atoi(typed)) << typed;
    EXPECT_STREQ(shown, typed);
  }
}

// Each button's tip names what the tool does for it.
TEST_F(PathPages, EachButtonsTipNamesItsAction) {
  Open(TOOL_ZOOM);
  CTreeRollupPanel* rollup = manager_->FindRollUp(PANEL_TOOL_SETTINGS);
  const INT_PTR before = rollup->m_tipTexts.GetSize();
  g_currentToolId = TOOL_PATH_EDIT;
  SendMessageA(rollup->m_hWnd, PANEL_TOOL_CHANGED, 0, 0);
  ASSERT_EQ(rollup->m_tipTexts.GetSize(), before + PATH_BUTTONS);
  const std::pair<int, const char*> tips[] = {
      {PATH_ACTION_NEW_LIBRARY, "New path collection"},
      {PATH_ACTION_REBUILD, "Delete the path"},
      {PATH_ACTION_OPEN_LIBRARY, "Open a path collection"},
      {PATH_ACTION_SAVE_LIBRARY, "Save the path collection"},
      {PATH_ACTION_STROKE_PATH, "Stroke the mask outline"},
      {PATH_ACTION_STROKE, "Stroke the path"},
      {PATH_ACTION_SMOOTH, "Smooth nodes"},
      {PATH_ACTION_SYMMETRIC, "Symmetric nodes"},
  };
  for (auto [id, text] : tips) {
    // Tips stand in the order of the button table, so a button's place there is also its place
    // after the earlier tips. An id missing from the table stops at the closing zero and fails the
    // check below before a wrong tip is read.
    int at = 0;
    while (kPathButtons[at] && kPathButtons[at] != id) ++at;
    ASSERT_LT(at, PATH_BUTTONS) << id;
    EXPECT_EQ(rollup->m_tipTexts[before + at], CString(text)) << id;
  }
}

}  // namespace
