// The path stamp tool's pages with its figure files and roll-up buttons, and the pages of the
// two graded-fill tools with their enable rules and previews.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document/commands/path_stamp_command.h"
#include "document/commands/stroke_command.h"
#include "framework/wnd/cmd_ui.h"
#include "document/doc_hooks.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "document/tool_ids.h"
#include "foundation/report.h"
#include "foundation/ui/slider.h"
#include "geometry/paths/path_points.h"
#include "platform/base/msgbox_codes.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/files.h"
#include "platform/user/paint.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "tests/foundation/ui/slider_press.h"
#include "tests/tools/settings/more_pages_fixture.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/graded_fill_pages.h"
#include "tools/settings/pages/path_stroke_pages.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/tool_page_sets.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/path_stroke_files.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/controls/tab_pages.h"
#include "ui/controls/value_field.h"

namespace {

// Comparing whole vectors of template id and image covers the number of pages, their order and
// both values at once, so an extra, lost or swapped page fails the case for its tool.
TEST(ToolPageSets, ThePathStampAndGradedFillToolsGetTheirPagesAndImages) {
  struct Case { int tool; std::vector<std::pair<UINT, uint32_t>> pages; } cases[] = {
      {TOOL_PATH_STAMP, {{12087, 44}, {12088, 46}, {12004, 36}}},
      {TOOL_TRANSPARENCY, {{12089, 45}}},
      {TOOL_INTERACTIVE_FILL, {{12090, 48}}},
  };
  for (const Case& c : cases) {
    TabPageDesc pages[TOOL_PAGES_MAX];
    // The function fills the caller's array and returns how many places it used. Places from count
    // on are never read here, as nothing has set them to a known value.
    const int count = ToolPageSetOf(c.tool, pages);
    std::vector<std::pair<UINT, uint32_t>> got;
    for (int i = 0; i < count; ++i) got.push_back({pages[i].templateId, pages[i].image});
    EXPECT_EQ(got, c.pages) << c.tool;
  }
}

// What the two prompt functions below answer with, and the questions put so far. They are globals
// because both prompts are plain functions with no parameter that could carry the fixture; SetUp
// resets all three before each test.
int g_answer = IDNO;
std::vector<std::string> g_questions;
std::string g_chosen;

// Takes the place of the message box: it notes the question and returns g_answer at once, so a
// command that asks something runs to its end without a user.
int Answer(HWND, LPCSTR text, LPCSTR, UINT) {
  g_questions.push_back(text);
  return g_answer;
}
bool Choose(char* path, UINT, DWORD, bool, CDocTemplate*) {
  // An empty g_chosen plays a cancelled file dialog: the path buffer stays as it was and the
  // caller gets false.
  if (g_chosen.empty()) return false;
  std::strncpy(path, g_chosen.c_str(), MAX_PATH - 1);
  return true;
}

class PathStampPages : public DocumentPages {
 protected:
  void SetUp() override {
    // The base fixture is set up first and taken down last, so the prompts installed here are in
    // force only while its surroundings exist.
    DocumentPages::SetUp();
    previousBox_ = ReportSetMessageBox(Answer);
    PathCollectionSetPrompts(nullptr, Choose);
    g_questions.clear();
    g_chosen.clear();
    g_answer = IDNO;
    // The tests lean on these values: the scale of 100 is what the field shows on opening, and
    // this inner tool with variant 6495 gives the caption "Brush: PaintBrush-Paint 1".
    auto& p = g_toolState.pathStamp;
    p.scale = 100;
    p.copyCount = 1;
    p.innerToolId = TOOL_PAINT_FAMILY;
    p.innerVariantId = 6495;
  }
  void TearDown() override {
    // The prompts are global to the program, so they are taken out here; otherwise later tests
    // would go on asking Answer and Choose. The message box gets back the procedure SetUp found.
    PathCollectionSetPrompts(nullptr, nullptr);
    ReportSetMessageBox(previousBox_);
    DocumentPages::TearDown();
  }
  // Figure files f0, f1, ... on disk and in the tool's list.
  std::vector<std::string> Files(int n) {
    std::vector<std::string> files;
    // The loop index is both the number in the name and the place in the list, so Files(3) fills
    // places 0 to 2 with f0.pth to f2.pth. One byte of content is enough here, since only the
    // names and the presence of the files are checked. Places from n on are not touched.
    for (int i = 0; i < n; ++i) {
      files.push_back(ToolsScratchFolder() + "f" + std::to_string(i) + ".pth");
      WriteFileBytes(files.back(), "x");
      RecentListSet(&g_toolState, i, files.back().c_str());
    }
    return files;
  }
  std::vector<std::string> List() {
    std::vector<std::string> out;
    char file[TOOL_PATH_CHARS];
    // The list has no count to ask for: it is read from place 0 until the first place that gives
    // nothing, so an empty first place makes the whole list read as empty.
    for (int n = 0; RecentListGet(&g_toolState, n, file, sizeof file); ++n) out.push_back(file);
    return out;
  }
  int ComboCount(HWND page, int id) { return int(SendDlgItemMessageA(page, id, CB_GETCOUNT, 0, 0)); }
  int ComboSel(HWND page, int id) { return int(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }
  bool Enabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)); }
  bool Exists(const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }
  // Sends the command with notification code 0 and no control handle, the form a menu choice has,
  // straight to the page. The call returns when the page has handled it, so its effects can be
  // checked on the next line.
  void Command(HWND page, int id) { SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  ReportMessageBoxProc previousBox_ = nullptr;
};

TEST_F(PathStampPages, FieldsStoreOnlyWhatTheyCommitWithinTheirRanges) {
  const HWND panel = Open(TOOL_PATH_STAMP);
  const HWND page = g_page12087;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(Shown(page, PSP_SCALE), 100);
  // The count starts again after the opening, so that the single refresh expected below can come
  // only from the edit and its commit.
  g_refreshes = 0;
  Type(page, PSP_SCALE, 250, VFN_EDITED);
  EXPECT_EQ(g_toolState.pathStamp.scale, 100) << "typing alone stores nothing";
  Notice(page, PSP_SCALE, VFN_COMMITTED);
  EXPECT_EQ(g_toolState.pathStamp.scale, 250);
  EXPECT_EQ(g_refreshes, 1);
  // The limits are read from the field objects themselves. The handles of the other pages are
  // usable in this table because opening the tool has already made every page it names.
  struct Range { HWND page; int id; double low, high; } ranges[] = {
      {page, PSP_SCALE, 10, 1000},           {page, PSP_COPIES, 1, 100},
      {page, PSP_SCALE_VARY, 0, 100},        {g_page12088, PSP_ANGLE, -180, 180},
      {g_page12088, PSP_ANGLE_VARY, 0, 180}, {g_page12088, PSP_TURN, -180, 180},
  };
  for (const Range& r : ranges) {
    ASSERT_NE(r.page, 0u) << r.id;
    const CValueField* field = VfFromItem(r.page, r.id);
    ASSERT_NE(field, nullptr) << r.id;
    EXPECT_EQ(field->m_min, r.low) << r.id;
    EXPECT_EQ(field->m_max, r.high) << r.id;
  }
  // A negative angle is kept as its turn less than a whole one, and shown as it was typed.
  Type(g_page12088, PSP_ANGLE, -90, VFN_COMMITTED);
  // -90 is stored as 360 - 90 = 270. The angle field ends at 180, so the page has to turn 270 back
  // into -90 before it can show it.
  EXPECT_EQ(ToolStateGetAttr7109(GetToolState()), 270);
  // Makes the page fill its fields from the tool state again. Without it the field would still
  // hold the typed text, and the next check would say nothing about the way back from 270.
  SendMessageA(g_page12088, PAGE_SETTINGS_CHANGED, 0, 0);
  EXPECT_EQ(Shown(g_page12088, PSP_ANGLE), -90);
  // The colour page's sliders: hue, saturation, lightness.
  SliderSetValue(g_page12004, PSP_SATURATION, 40);
  // The slider's value was set directly, so the page is told by hand; the command is what carries
  // the 40 from the slider into the tool state.
  Command(g_page12004, PSP_SATURATION);
  EXPECT_EQ(ToolStateGetValue3(GetToolState()), 40);
  Click(g_page12004, PSP_FROM_IMAGE);
  EXPECT_EQ(g_toolState.pathStamp.colorFromImage, 1);
  (void)panel;
}

// The colour jitter sliders read as one row with their labels: the track runs the slider's whole
// width, so a press halfway along gives about half and a press near its left end a small value
// (before, the left part was room for a number the sliders do not have, and ignored presses).
TEST_F(PathStampPages, AJitterSlidersTrackRunsItsWholeWidth) {
  // The page is held as a pointer to its global handle, because the table is built before either
  // tool is opened and the handles get their values only then.
  struct Page { int tool; HWND* page; int ids[3]; };
  const Page pages[] = {{TOOL_PATH_STAMP, &g_page12004, {PSP_HUE, PSP_SATURATION, PSP_LIGHTNESS}},
                        {TOOL_PAINT_FAMILY, &g_page12062,
                         {PAGE_JITTER_HUE, PAGE_JITTER_3, PAGE_JITTER_2}}};
  for (const Page& p : pages) {
    SendMessageA(Open(p.tool), PANEL_TOOL_CHANGED, 0, 0);  // the second tool's pages
    ASSERT_NE(*p.page, 0u) << p.tool;
    for (int id : p.ids) {
      // The press is given as a fraction of the width. Halfway should give 50 within 10; an eighth
      // of the way is about 12, and the limit of 20 leaves room for the slider's ends.
      EXPECT_NEAR(SliderValueAfterPress(*p.page, id, 1, 2), 50, 10) << p.tool << " " << id;
      EXPECT_LT(SliderValueAfterPress(*p.page, id, 1, 8), 20) << p.tool << " " << id;
    }
  }
}

TEST_F(PathStampPages, FollowingThePathNeedsOneAndThenLeavesTheTurnAlone) {
  ActiveDocument(20, 20);
  // The flag is on before there is any path, which shows that the flag alone does not switch the
  // turn fields off: the page also wants a current path.
  g_toolState.pathStamp.followPath = 1;
  Open(TOOL_PATH_STAMP);
  const HWND page = g_page12088;
  ASSERT_NE(page, 0u);
  EXPECT_FALSE(Enabled(page, PSP_FOLLOW)) << "no current path";
  EXPECT_TRUE(Enabled(page, PSP_TURN));
  auto* paths = new CPathCollection;
  CPathCollectionList::AddHead(doc_->record->pathCollections, paths);
  doc_->record->currentPaths = paths;
  // The page does not watch the document. Its controls change state when this message tells it to
  // look again, so the path must be in place before it is sent.
  SendMessageA(page, PAGE_DOCUMENT_CHANGED, 0, 0);
  EXPECT_TRUE(Enabled(page, PSP_FOLLOW));
  EXPECT_FALSE(Enabled(page, PSP_TURN));
  EXPECT_FALSE(Enabled(page, PSP_TURN_LABEL));
  // The box is cleared before the click is reported, so the page finds it unchecked, stores 0 and
  // gives the turn field back.
  CheckDlgButton(page, PSP_FOLLOW, BST_UNCHECKED);
  Click(page, PSP_FOLLOW);
  EXPECT_EQ(g_toolState.pathStamp.followPath, 0);
  EXPECT_TRUE(Enabled(page, PSP_TURN));
}

TEST_F(PathStampPages, TheRollUpButtonsNeedFilesAndShowTheBrush) {
  Open(TOOL_PATH_STAMP);
  const HWND panel = GetParent(g_page12087);
  char caption[128] = "";
  GetDlgItemTextA(panel, TOOL_PANEL_STROKE_BUTTON_2, caption, sizeof caption);
  EXPECT_STREQ(caption, "Brush: PaintBrush-Paint 1");
  EXPECT_FALSE(Enabled(panel, TOOL_PANEL_STROKE_BUTTON_1));
  EXPECT_FALSE(Enabled(panel, TOOL_PANEL_STROKE_BUTTON_2));
  // There is neither a document nor a listed file at this point, so both roll-up buttons and the
  // file list are off, while the caption is already filled in from the inner tool.
  EXPECT_FALSE(Enabled(g_page12087, PSP_FILES));

  ActiveDocument(20, 20);
  doc_->record->currentPaths = new CPathCollection;
  CPathCollectionList::AddHead(doc_->record->pathCollections, doc_->record->currentPaths);
  Files(2);
  g_toolState.pathStamp.innerToolId = TOOL_ERASER;
  // One message makes the page take in everything changed above: the current path, the two files
  // and the new inner tool. The path button comes on with these, while the brush button still
  // waits for a figure.
  SendMessageA(g_page12087, PAGE_SETTINGS_CHANGED, 0, 0);
  GetDlgItemTextA(panel, TOOL_PANEL_STROKE_BUTTON_2, caption, sizeof caption);
  EXPECT_STREQ(caption, "Brush: Eraser");
  EXPECT_TRUE(Enabled(panel, TOOL_PANEL_STROKE_BUTTON_1));
  EXPECT_FALSE(Enabled(panel, TOOL_PANEL_STROKE_BUTTON_2)) << "no figure read yet";
  EXPECT_TRUE(Enabled(g_page12087, PSP_FILES));
  EXPECT_EQ(ComboCount(g_page12087, PSP_FILES), 2);
  char name[64] = "";
  // The list holds whole paths, as Files stored them with the scratch folder in front. Entry 1
  // must come back without the folder.
  SendDlgItemMessageA(g_page12087, PSP_FILES, CB_GETLBTEXT, 1, LPARAM(name));
  EXPECT_STREQ(name, "f1.pth") << "listed by file name";
}

// The brush button names the longest brush whole, under the path button and inside the panel,
// whichever page is shown.
TEST_F(PathStampPages, TheBrushButtonShowsTheLongestNameWholeWithinThePanel) {
  g_toolState.pathStamp.innerToolId = TOOL_EFFECT_FAMILY;
  g_toolState.pathStamp.innerVariantId = 6524;
  const HWND panel = Open(TOOL_PATH_STAMP);
  const HWND button = GetDlgItem(panel, TOOL_PANEL_STROKE_BUTTON_2);
  char caption[128] = "";
  GetWindowTextA(button, caption, sizeof caption);
  ASSERT_STREQ(caption, "Brush: EffectBrush-Effect 10");
  const HDC dc = GetDC(button);
  // A fresh device context does not carry the button's font, so the text has to be measured with
  // the font the button reports. The old font goes back in before the context is released, as a
  // selected object must not be left behind.
  const HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(button, WM_GETFONT, 0, 0)));
  SIZE text = {};
  GetTextExtentPoint32A(dc, caption, int(std::strlen(caption)), &text);
  SelectObject(dc, old);
  ReleaseDC(button, dc);
  // Gives a control's rectangle in the panel's client coordinates. The rectangle is mapped as two
  // points from the screen, which lets it be compared with the client area and with the other
  // button.
  auto inPanel = [&](int id) {
    RECT r = {};
    GetWindowRect(GetDlgItem(panel, id), &r);
    MapWindowPoints(0, panel, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  RECT client = {};
  GetClientRect(panel, &client);
  for (int tab = 0; tab < 3; ++tab) {
    SCOPED_TRACE(tab);
    SendDlgItemMessageA(panel, TOOL_PANEL_TAB, TCM_SETCURSEL, WPARAM(tab), 0);
    // Setting the tab by message sends no change notice, so the page has to be switched
    // explicitly. The layout follows the switch because it must work with the page now shown.
    TabPagesSelect(panel);
    ToolPanelLayout(panel);
    Pump();
    // Read again for each tab, since the layout may have given the panel another size; the
    // rectangle from before the loop would then be the wrong limit.
    GetClientRect(panel, &client);
    const RECT path = inPanel(TOOL_PANEL_STROKE_BUTTON_1), brush = inPanel(TOOL_PANEL_STROKE_BUTTON_2);
    // Eight pixels more than the measured text are asked for, to leave room for the edges on both
    // sides.
    EXPECT_LE(text.cx + 8, brush.right - brush.left) << "the caption and the button's edges";
    EXPECT_GE(brush.top, path.bottom) << "under the path button";
    EXPECT_GE(brush.left, client.left);
    EXPECT_LE(brush.right, client.right);
    EXPECT_LE(brush.bottom, client.bottom);
  }
}

TEST_F(PathStampPages, DeletingAFileAsksWhetherItGoesFromTheDiskToo) {
  // No takes the file off the list and leaves it on the disk, Yes removes both, and Cancel changes
  // nothing.
  struct Case { int answer; bool listed, onDisk; } cases[] = {
      {IDNO, false, true}, {IDYES, false, false}, {IDCANCEL, true, true}};
  for (const Case& c : cases) {
    // The files are written anew in each round, because the Yes round removes f1.pth from the disk
    // and the Cancel round after it expects to find it.
    const std::vector<std::string> files = Files(3);
    g_toolState.pathStamp.figureIndex = 1;
    if (g_page12087 == 0) Open(TOOL_PATH_STAMP);
    ASSERT_NE(g_page12087, 0u);
    // The page is opened in the first round and kept. In later rounds this message is how it
    // learns of the refilled list and of index 1.
    SendMessageA(g_page12087, PAGE_SETTINGS_CHANGED, 0, 0);
    // Cleared just before the command, so a 1 found afterwards was set by the deletion and a 0
    // means that Cancel left the lists alone.
    g_propBarState.pathStrokeListsStale = 0;
    g_answer = c.answer;
    g_questions.clear();
    Command(g_page12087, CMD_PATH_FILE_DELETE);
    ASSERT_EQ(g_questions.size(), 1u) << c.answer;
    EXPECT_NE(g_questions[0].find("f1.pth"), std::string::npos) << g_questions[0];
    const std::vector<std::string> kept = {files[0], files[2]};
    EXPECT_EQ(List(), c.listed ? files : kept) << c.answer;
    EXPECT_EQ(Exists(files[1]), c.onDisk) << c.answer;
    EXPECT_EQ(g_toolState.pathStamp.figureIndex, c.listed ? 1 : 0) << "the first becomes current";
    EXPECT_EQ(g_propBarState.pathStrokeListsStale, c.listed ? 0 : 1) << c.answer;
    EXPECT_EQ(ComboCount(g_page12087, PSP_FILES), c.listed ? 3 : 2) << c.answer;
    // Empties the three places, so the next round starts with no leftovers and the check after the
    // loop finds an empty list.
    for (int i = 0; i < 3; ++i) RecentListSet(&g_toolState, i, nullptr);
  }
  // An empty list has nothing to delete, and asks nothing.
  g_questions.clear();
  Command(g_page12087, CMD_PATH_FILE_DELETE);
  EXPECT_TRUE(g_questions.empty());
}

TEST_F(PathStampPages, AnAddedFileIsSelectedAndJoinsTheListOnlyOnce) {
  const std::vector<std::string> files = Files(2);
  Open(TOOL_PATH_STAMP);
  // This file already stands at place 1. Adding it must leave the two entries as they are and just
  // move the current index there.
  g_chosen = files[1];
  Command(g_page12087, CMD_PATH_FILE_ADD);
  EXPECT_EQ(List(), files);
  EXPECT_EQ(g_toolState.pathStamp.figureIndex, 1);
  // A path not yet listed goes to the end: after f0 and f1 it gets place 2, which becomes current
  // in the tool state and in the page's list alike.
  g_chosen = ToolsScratchFolder() + "new.pth";
  Command(g_page12087, CMD_PATH_FILE_ADD);
  EXPECT_EQ(List().size(), 3u);
  EXPECT_EQ(List().back(), g_chosen);
  EXPECT_EQ(g_toolState.pathStamp.figureIndex, 2);
  EXPECT_EQ(ComboSel(g_page12087, PSP_FILES), 2);
  EXPECT_EQ(g_toolState.pathStamp.figureChanged, 1) << "the figure is read again";
  // With nothing chosen the dialog counts as cancelled, so the third entry stays the last one.
  g_chosen.clear();
  Command(g_page12087, CMD_PATH_FILE_ADD);
  EXPECT_EQ(List().size(), 3u) << "cancelled";
}

TEST_F(PathStampPages, TheLastStrokeBecomesAPathFileAndItsBrushTheFigures) {
  ActiveDocument(40, 40);
  // The undo history holds no stroke yet, and the answer for that is null, not some other command.
  EXPECT_EQ(PathFileUndoStroke(doc_), nullptr);
  auto* stroke = new CStrokeCommand(doc_, nullptr, nullptr);
  stroke->toolId = TOOL_EFFECT_FAMILY;
  stroke->variantId = 6517;
  stroke->brushType = 2;
  // Splits the five points below into two sub-strokes: points 0 and 1, then points 2 to 4. The
  // last point is (4 * 256, 8 * 256), which is what must come back from the file.
  stroke->segmentStarts = {0, 2};
  for (int i = 0; i < 5; ++i) stroke->AddPoint({i * 256, 2 * i * 256});
  doc_->PushUndo(stroke);
  ASSERT_EQ(PathFileUndoStroke(doc_), stroke);
  Open(TOOL_PATH_STAMP);
  g_chosen = ToolsScratchFolder() + "stroke.pth";
  Command(g_page12087, CMD_PATH_FILE_FROM_UNDO);
  ASSERT_EQ(List(), std::vector<std::string>{g_chosen});
  const auto& p = g_toolState.pathStamp;
  EXPECT_EQ(p.innerToolId, TOOL_EFFECT_FAMILY);
  EXPECT_EQ(p.innerVariantId, 6517);
  // The stroke's brush type 2 ends up as the preset index, next to its tool and variant, so the
  // figures are drawn with the brush that made the stroke.
  EXPECT_EQ(p.innerPresetIndex, 2);
  // The file holds one path for each sub-stroke, read back as the stroke was.
  CPathCollection read;
  ASSERT_TRUE(read.OnOpenDocument(g_chosen.c_str()));
  // A second stroke, without a document, gathers the points of the collection read from the file.
  // Each path starts a sub-stroke, so two paths of 2 and 3 points give the starts 0 and 2 again.
  CStrokeCommand again(nullptr, nullptr, nullptr);
  ASSERT_TRUE(again.AddPathPoints(&read));
  EXPECT_EQ(again.segmentStarts, (std::vector<int32_t>{0, 2}));
  ASSERT_EQ(again.points.size(), 5u);
  EXPECT_EQ(again.points[4].x, 4 * 256);
  EXPECT_EQ(again.points[4].y, 8 * 256);
  // Not saved: nothing changes.
  g_chosen.clear();
  // The inner tool is changed first, so that a cancelled command which still took over the
  // stroke's brush would show up as the effect family.
  g_toolState.pathStamp.innerToolId = TOOL_PAINT_FAMILY;
  Command(g_page12087, CMD_PATH_FILE_FROM_UNDO);
  EXPECT_EQ(List().size(), 1u);
  EXPECT_EQ(g_toolState.pathStamp.innerToolId, TOOL_PAINT_FAMILY);
}

// ---- The tool's commands ----

// What an update handler made of a button: enabled, and the check values in order.
struct ButtonState : CCmdUI {
  void Enable(BOOL on) override { enabled = on != 0; }
  // Update handlers may set the check more than once, so each value is kept in order. Keeping just
  // the last one would lose the first half of pairs such as 0, 3.
  void SetCheck(int check) override { checks.push_back(check); }
  // Starts as false, so a handler that never calls Enable counts as having left the button
  // disabled.
  bool enabled = false;
  std::vector<int> checks;
};

ButtonState Update(UINT id) {
  ButtonState ui;
  ui.m_nID = id;
  PathStrokeUpdate(&ui);
  return ui;
}

TEST_F(PathStampPages, TheCommandsWorkOnlyForTheToolAndShowItsFlags) {
  // The tool is set directly, without opening a panel: the handlers go by the current tool id, and
  // no page is needed for them.
  g_currentToolId = TOOL_ERASER;
  for (UINT id : {CMD_PATH_STROKE_RUN, CMD_PATH_STROKE_FLAG1_ON, CMD_PATH_STROKE_FLAG3}) {
    const ButtonState ui = Update(id);
    EXPECT_FALSE(ui.enabled) << id;
    EXPECT_EQ(ui.checks, std::vector<int>{0}) << id;
  }
  PathStrokeCommand(CMD_PATH_STROKE_FLAG1_ON);
  EXPECT_EQ(g_toolState.pathStamp.options[0], 0) << "another tool: nothing";

  g_currentToolId = TOOL_PATH_STAMP;
  // The handler sets two checks, and the pair tells the flag: 0 then 3 while it is off, 2 then 1
  // once the command has turned it on.
  EXPECT_EQ(Update(CMD_PATH_STROKE_FLAG1_ON).checks, (std::vector<int>{0, 3}));
  PathStrokeCommand(CMD_PATH_STROKE_FLAG1_ON);
  EXPECT_EQ(Update(CMD_PATH_STROKE_FLAG1_ON).checks, (std::vector<int>{2, 1}));
  PathStrokeCommand(CMD_PATH_STROKE_FLAG1_OFF);
  EXPECT_EQ(g_toolState.pathStamp.options[0], 0);
  EXPECT_FALSE(Update(CMD_PATH_STROKE_FLAG2_USE).enabled);
  // The second flag is what its use button waits for; setting it in the state is enough, as the
  // handler reads it on each update.
  g_toolState.pathStamp.options[1] = 1;
  EXPECT_TRUE(Update(CMD_PATH_STROKE_FLAG2_USE).enabled);
  // Without a view there is no second path collection and no placement to save.
  PathStrokeCommand(CMD_PATH_STROKE_FLAG3);
  // The flag itself is stored even without a view, yet its button stays disabled and unchecked.
  // The stored value and what the button shows can therefore differ.
  EXPECT_EQ(g_toolState.pathStamp.options[2], 1);
  const ButtonState third = Update(CMD_PATH_STROKE_FLAG3);
  EXPECT_FALSE(third.enabled);
  EXPECT_EQ(third.checks, std::vector<int>{0});
  EXPECT_FALSE(Update(CMD_PATH_STROKE_PATHS_USE).enabled);
  EXPECT_FALSE(Update(CMD_PATH_STROKE_SAVE_LAST).enabled);
  Files(1);
  EXPECT_TRUE(Update(CMD_PATH_STROKE_SAVE_LAST).enabled) << "a saved figure";
  EXPECT_TRUE(Update(CMD_PATH_STROKE_RUN).enabled);
  // One listed file is enough to enable the run button, but running still needs a view and returns
  // 0 without one.
  EXPECT_EQ(PathStrokeRun(), 0) << "no view";
  // With No as the answer the single entry leaves the list and the file stays on the disk. The
  // questions are cleared afterwards, as this first deletion did ask.
  g_answer = IDNO;
  PathStrokeCommand(CMD_PATH_STROKE_DELETE);
  EXPECT_TRUE(List().empty());
  g_questions.clear();
  PathStrokeCommand(CMD_PATH_STROKE_DELETE);
  EXPECT_TRUE(g_questions.empty()) << "nothing to delete";
}

// ---- The graded fills ----

class GradedFillPages : public PathStampPages {
 protected:
  // Puts a selected, editable 4 by 4 object into the document. A document must have been made
  // before, as the object goes into its record. The page is not told, so a test with an open page
  // has to send the message itself.
  void SelectObject() {
    ImageHeader* image = ImgCreate(IMG_RGB24, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    ObjectNode* node = NodeCreate(image);
    node->rect = node->box = RectOfBox(2, 2, 4, 4);
    node->editable = 1;
    node->selected = 1;
    DocAppendObject(doc_->record, node);
  }
};

TEST_F(GradedFillPages, TheTransparencyFieldsFollowTheKindAndTheSelection) {
  ActiveDocument(20, 20);
  // Kind 2 would enable the start, the end and the live box, so finding them disabled below can
  // only be due to the missing selection.
  g_toolState.fillKind34530 = 2;
  Open(TOOL_TRANSPARENCY);
  const HWND page = g_page12089;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(ComboCount(page, GFP_KIND), 10);
  for (int id : {GFP_START, GFP_END, GFP_EDIT_FILL, GFP_APPLY, GFP_LIVE, GFP_KIND})
    EXPECT_FALSE(Enabled(page, id)) << id << " without selected objects";
  SelectObject();
  // Each row names the controls that are on; the loop checks all seven, so one that is not named
  // must be off. Kind 8, for example, trades the end value and the live box for the button that
  // edits the fill.
  struct Case { int kind; std::vector<int> enabled; } cases[] = {
      {0, {GFP_KIND}},
      {1, {GFP_KIND, GFP_APPLY, GFP_COMBINE, GFP_START}},
      {2, {GFP_KIND, GFP_APPLY, GFP_COMBINE, GFP_START, GFP_END, GFP_LIVE}},
      {7, {GFP_KIND, GFP_APPLY, GFP_COMBINE, GFP_START, GFP_END, GFP_LIVE}},
      {8, {GFP_KIND, GFP_APPLY, GFP_COMBINE, GFP_START, GFP_EDIT_FILL}},
      {9, {GFP_KIND, GFP_APPLY, GFP_COMBINE, GFP_START, GFP_EDIT_FILL}},
  };
  for (const Case& c : cases) {
    g_toolState.fillKind34530 = c.kind;
    SendMessageA(page, PAGE_OBJECTS_CHANGED, 0, 0);
    for (int id : {GFP_KIND, GFP_START, GFP_END, GFP_EDIT_FILL, GFP_APPLY, GFP_LIVE, GFP_COMBINE}) {
      const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
      EXPECT_EQ(Enabled(page, id), expected) << "kind " << c.kind << " control " << id;
    }
  }
}

TEST_F(GradedFillPages, ThePatternKindsTakeTheCurrentFillUntilThePageGoes) {
  ActiveDocument(20, 20);
  SelectObject();
  ASSERT_EQ(FillSettingsStartup(), 1);
  // A kind that none of the choices below produce, so that getting 1 back at the end shows it was
  // restored.
  CurrentFillSettings().SetKind(1);
  Open(TOOL_TRANSPARENCY);
  const HWND page = g_page12089;
  ASSERT_NE(page, 0u);
  // The order matters. Choice 9 sets the fill to kind 4 and choice 8 to kind 3; choice 2 then
  // leaves the fill alone, which shows as the 3 of the step before.
  struct Case { int index, fillKind; } cases[] = {{9, 4}, {8, 3}, {2, 3}};
  for (const Case& c : cases) {
    SendDlgItemMessageA(page, GFP_KIND, CB_SETCURSEL, WPARAM(c.index), 0);
    // Selecting by message sends no notice to the parent, so the change has to be reported by hand
    // for the page to act on it.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(GFP_KIND, CBN_SELCHANGE), 0);
    EXPECT_EQ(g_toolState.fillKind34530, c.index);
    EXPECT_EQ(CurrentFillSettings().GetKind(), c.fillKind) << c.index;
  }
  Type(page, GFP_START, 30, VFN_EDITED);
  EXPECT_EQ(g_toolState.transparencyStart, 30) << "this page stores as it is typed";
  g_currentToolId = TOOL_HAND;
  // Going over to another tool takes the page away. Its handle falls back to 0, and the fill
  // settings get their earlier kind again, which the next two checks rely on.
  SendMessageA(Open(TOOL_HAND), 1224, 0, 0);
  EXPECT_EQ(g_page12089, 0u);
  EXPECT_EQ(CurrentFillSettings().GetKind(), 1) << "the kind it had";
  FillSettingsExit();
}

TEST_F(GradedFillPages, AGreyDocumentOffersThreeColourOrders) {
  // An RGB document offers five orders and keeps the stored 4. The other two modes offer three,
  // numbered 0 to 2, so a stored 2 stays while 3 and 4 fall back to 0.
  struct Case { int mode, stored, count, shown; } cases[] = {
      {DOC_MODE_RGB, 4, 5, 4}, {DOC_MODE_GRAY, 4, 3, 0}, {DOC_MODE_GRAY, 2, 3, 2},
      {DOC_MODE_INKS, 3, 3, 0}};
  for (const Case& c : cases) {
    ActiveDocument(10, 10);
    doc_->record->colorMode = int16_t(c.mode);
    g_toolState.fillColorMode = c.stored;
    if (g_page12090 == 0) Open(TOOL_INTERACTIVE_FILL);
    ASSERT_NE(g_page12090, 0u);
    SendMessageA(g_page12090, PAGE_DOCUMENT_CHANGED, 0, 0);
    EXPECT_EQ(ComboCount(g_page12090, GFP_COLOUR_ORDER), c.count) << c.mode;
    EXPECT_EQ(ComboSel(g_page12090, GFP_COLOUR_ORDER), c.shown) << c.mode;
    // The fallback reaches the tool state as well as the list, so the tool never works with an
    // order the page does not offer.
    EXPECT_EQ(g_toolState.fillColorMode, c.shown) << c.mode;
    // The document stops being the active one before it is deleted, and the pointer is cleared
    // after, so nothing holds on to it while the next round makes its own.
    active_ = nullptr;
    delete doc_;
    doc_ = nullptr;
  }
}

TEST_F(GradedFillPages, TheGradedFillPageNeedsADocumentAndAGradedKind) {
  g_toolState.fillKind34532 = 2;
  Open(TOOL_INTERACTIVE_FILL);
  const HWND page = g_page12090;
  ASSERT_NE(page, 0u);
  EXPECT_EQ(ComboCount(page, GFP_KIND), 8);
  for (int id : {GFP_KIND, GFP_TRANSPARENCY, GFP_FILL_APPLY}) EXPECT_FALSE(Enabled(page, id)) << id;
  ActiveDocument(10, 10);
  SendMessageA(page, PAGE_DOCUMENT_CHANGED, 0, 0);
  for (int id : {GFP_KIND, GFP_TRANSPARENCY, GFP_FILL_APPLY}) EXPECT_TRUE(Enabled(page, id)) << id;
  // Kind 0 switches off the transparency and apply controls but must leave the kind list itself
  // enabled, or there would be no way back to a graded kind.
  SendDlgItemMessageA(page, GFP_KIND, CB_SETCURSEL, 0, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(GFP_KIND, CBN_SELCHANGE), 0);
  EXPECT_EQ(g_toolState.fillKind34532, 0);
  EXPECT_TRUE(Enabled(page, GFP_KIND));
  EXPECT_FALSE(Enabled(page, GFP_TRANSPARENCY));
  EXPECT_FALSE(Enabled(page, GFP_FILL_APPLY));
}

// The transparency preview grades between the mask levels of its two ends.
TEST_F(GradedFillPages, ThePreviewGradesBetweenTheLevelsOfItsEnds) {
  ToolState* state = GetToolState();
  state->toolId = TOOL_TRANSPARENCY;
  state->fillKind34530 = 0;
  EXPECT_EQ(GradedFillPreview(state, 20, 10), nullptr) << "no kind: a crossed well";
  // The third case lies outside the range and is held to it: 150 counts as 100 and -5 as 0, giving
  // levels 0 and 255. The fourth has one value throughout, so its lowest and highest level are
  // both 153.
  struct Case { int start, end, kind; } cases[] = {{20, 60, 2}, {0, 100, 2}, {150, -5, 2}, {40, 40, 1}};
  for (const Case& c : cases) {
    state->fillKind34530 = c.kind;
    state->transparencyStart = c.start;
    state->transparencyEnd = c.end;
    ImageHeader* image = GradedFillPreview(state, 20, 10);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, IMG_MASK8);
    // Both start at the opposite end of the range, so the first pixel replaces them.
    int low = 255, high = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        ColorRec v = {};
        ImgGetPixel(&v, image, x, y);
        low = std::min(low, int(v.comp[0]));
        high = std::max(high, int(v.comp[0]));
      }
    // A transparency in percent becomes a mask level the other way round: 20 gives 80 * 255 / 100
    // = 204 and 60 gives 102. Both ends have to be reached exactly, whichever of them is the
    // higher.
    const auto level = [](int v) { return (100 - std::clamp(v, 0, 100)) * 255 / 100; };
    EXPECT_EQ(high, std::max(level(c.start), level(c.end))) << c.start << " " << c.end;
    EXPECT_EQ(low, std::min(level(c.start), level(c.end))) << c.start << " " << c.end;
    // Each call hands out a new image, and the caller has to free it.
    ImgFree(image);
  }
}

}  // namespace
