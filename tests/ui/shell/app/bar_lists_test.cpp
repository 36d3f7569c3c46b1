// The property bar's drop-down lists and combos: each shows its choices and the current
// setting, a choice changes the setting, a setting changed elsewhere shows at the next refresh,
// the font combos set the text tool's font and the zoom combo follows and sets the view's zoom.
#include <algorithm>
#include <string>
#include <vector>

#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/doc_record.h"
#include "document/merge_names.h"
#include "foundation/res_string.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/paint.h"
#include "platform/user/input.h"
#include "tests/ui/shell/app/prop_bar_fixture.h"
#include "tools/settings/bar_lists.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "framework/core/list.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/font_combos.h"
#include "tools/settings/library_list.h"
#include "tools/settings/merge_mode_list.h"
#include "tools/settings/path_lists.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/setting_lists.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/toolbox.h"
#include "tools/settings/zoom_combo.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/zoom_steps.h"

namespace {

// The string ids of a list's entries (0 for a text of none of first..last).
std::vector<int> Names(CComboBox* list, int first, int last) {
  std::vector<int> ids;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString text;
    list->GetLBText(i, text);
    int id = 0;
    for (int s = first; s <= last && id == 0; ++s)
      if (text == ResLoadString(UINT(s))) id = s;
    ids.push_back(id);
  }
  return ids;
}

std::vector<int> IdRun(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::string Text(CComboBox* combo) {
  CString text;
  combo->GetWindowText(text);
  return text.GetString();
}

class BarLists : public PropBarTest {
 protected:
  // The user picks entry `position`, as the list reports it.
  static void Pick(CBarCombo* list, int position) {
    list->SetCurSel(position);
    list->OnSelChange();
    Pump();
  }
  // Text typed into an editable combo and ended with `key`.
  static void Type(CBarCombo* combo, const char* text, UINT key) {
    combo->edit.SetFocus();
    Pump();
    PressKey(VK_END);
    for (int i = 0; i < 8; ++i) PressKey(VK_BACK);
    HeadlessType(text);
    Pump();
    PressKey(key);
  }
};

// Each list offers its run of names for the current tool, with the setting selected.
TEST_F(BarLists, EachListShowsItsChoicesAndTheCurrentSetting) {
  ToolState* state = GetToolState();
  Select(TOOL_LINE);
  state->joinStyle = 603;
  CLineJoinList* join = Make<CLineJoinList>(ID_BAR_LINE_JOIN);
  EXPECT_EQ(Names(join, 601, 604), IdRun(601, 604));
  EXPECT_EQ(join->GetCurSel(), 2);

  Select(TOOL_ELLIPSE_MASK);
  ToolStateSetMaskAttr7135(GetToolState(), 1);
  CMaskModeList* mask = Make<CMaskModeList>(ID_BAR_MASK_MODE);
  EXPECT_EQ(Names(mask, 6420, 6423), IdRun(6420, 6421)) << "two modes for the ellipse";
  EXPECT_EQ(mask->GetCurSel(), 1);
  Select(TOOL_RECT_MASK);
  mask->Refresh();
  EXPECT_EQ(Names(mask, 6420, 6423), IdRun(6420, 6423)) << "four for the rectangle";

  Select(TOOL_IMAGE_STAMP);
  state->stampMode = 2;
  CTool34531ModeList* stamp = Make<CTool34531ModeList>(ID_BAR_STAMP_ORDER);
  EXPECT_EQ(Names(stamp, 7815, 7817), IdRun(7815, 7817));
  EXPECT_EQ(stamp->GetCurSel(), 2);

  Select(TOOL_INTERACTIVE_FILL);
  state->fillColorMode = 4;
  CGradedFillModeList* graded = Make<CGradedFillModeList>(ID_BAR_GRADED_FILL_MODE);
  EXPECT_EQ(Names(graded, 7810, 7814), IdRun(7810, 7814));
  EXPECT_EQ(graded->GetCurSel(), 4);

  // The gradient types fill at the first refresh: eight for the graded fill, ten for the
  // transparency tool.
  CGradientTypeList* gradient = Make<CGradientTypeList>(ID_BAR_GRADIENT_TYPE);
  EXPECT_EQ(gradient->GetCount(), 0);
  gradient->Refresh();
  EXPECT_EQ(Names(gradient, 7800, 7809), IdRun(7800, 7807));
  Select(TOOL_TRANSPARENCY);
  ToolStateSetIndex(GetToolState(), 9);
  gradient->Refresh();
  EXPECT_EQ(Names(gradient, 7800, 7809), IdRun(7800, 7809));
  EXPECT_EQ(gradient->GetCurSel(), 9);
}

// A choice is the tool's setting; the gradient's last two types switch the current fill.
TEST_F(BarLists, AChoiceChangesTheToolSetting) {
  ToolState* state = GetToolState();
  Select(TOOL_POLYGON);
  CLineJoinList* join = Make<CLineJoinList>(ID_BAR_LINE_JOIN);
  Pick(join, 2);
  EXPECT_EQ(state->joinStyle, 603);

  Select(TOOL_RECT_MASK);
  CMaskModeList* mask = Make<CMaskModeList>(ID_BAR_MASK_MODE);
  Pick(mask, 3);
  EXPECT_EQ(ToolStateGetMaskAttr7135(GetToolState()), 3);
  Select(TOOL_WAND);
  Pick(mask, 1);
  EXPECT_EQ(state->maskSizeMode, 3) << "no mask mode for the wand";

  Select(TOOL_IMAGE_STAMP);
  Pick(Make<CTool34531ModeList>(ID_BAR_STAMP_ORDER), 1);
  EXPECT_EQ(state->stampMode, 1);

  Select(TOOL_INTERACTIVE_FILL);
  Pick(Make<CGradedFillModeList>(ID_BAR_GRADED_FILL_MODE), 2);
  EXPECT_EQ(state->fillColorMode, 2);

  Select(TOOL_TRANSPARENCY);
  CGradientTypeList* gradient = Make<CGradientTypeList>(ID_BAR_GRADIENT_TYPE);
  gradient->Refresh();
  for (const auto& [position, kind] : {std::pair{9, CURRENT_FILL_TEXTURE},
                                       std::pair{8, CURRENT_FILL_PATTERN}}) {
    Pick(gradient, position);
    EXPECT_EQ(ToolStateGetIndex(GetToolState()), position);
    EXPECT_EQ(CurrentFillSettings().GetKind(), kind) << position;
  }
}

// A choice made with the mouse in the dropped list hands the keyboard back to the frame, in a
// list and in an editable combo alike; a list that closed as the user went on to another window
// leaves the keyboard there.
TEST_F(BarLists, AChoiceByTheMouseHandsTheKeyboardToTheFrame) {
  Select(TOOL_LINE);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  BarFocusToFrame();
  const HWND frameFocus = GetFocus();
  ASSERT_NE(frameFocus, HWND(0));
  CLineJoinList* join = Make<CLineJoinList>(ID_BAR_LINE_JOIN);
  CZoomCombo* zoom = Make<CZoomCombo>(ID_BAR_ZOOM);
  // Dropped from the keyboard (the combo holds it), then the second entry clicked.
  auto dropAndClick = [](CBarCombo* combo) {
    combo->ShowWindow(SW_SHOW);
    combo->SetFocus();
    combo->SendMessage(CB_SHOWDROPDOWN, TRUE);
    Pump();
    RECT dropped;
    combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    const int field = int(combo->SendMessage(CB_GETITEMHEIGHT, WPARAM(-1)));
    const int item = int(combo->SendMessage(CB_GETITEMHEIGHT, 0));
    HeadlessClick(dropped.left + 10, dropped.top + field + item + item / 2);
    Pump();
  };
  dropAndClick(join);
  EXPECT_EQ(GetToolState()->joinStyle, 602);
  EXPECT_EQ(GetFocus(), frameFocus) << "the line join list";
  dropAndClick(zoom);
  EXPECT_EQ(GetFocus(), frameFocus) << "the zoom combo";

  join->SetFocus();
  join->SendMessage(CB_SHOWDROPDOWN, TRUE);
  Pump();
  zoom->edit.SetFocus();
  Pump();
  EXPECT_FALSE(join->SendMessage(CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetFocus(), zoom->edit.m_hWnd) << "the keyboard stays where the user went";
}

// A setting changed elsewhere (the tool settings roll-up writes the same fields) is selected
// in every list at the next refresh.
TEST_F(BarLists, ASettingChangedElsewhereShowsInEveryList) {
  ToolState* state = GetToolState();
  Select(TOOL_LINE);
  CLineJoinList* first = Make<CLineJoinList>(ID_BAR_LINE_JOIN);
  CLineJoinList* second = Make<CLineJoinList>(ID_BAR_LINE_JOIN);
  first->Refresh();
  state->joinStyle = 604;
  first->Refresh();
  EXPECT_EQ(first->GetCurSel(), 3);
  EXPECT_EQ(second->GetCurSel(), 3);
  Select(TOOL_RECTANGLE);
  first->Refresh();
  EXPECT_EQ(first->GetCurSel(), -1) << "no join for the rectangle";

  Select(TOOL_RECT_MASK);
  CMaskModeList* mask = Make<CMaskModeList>(ID_BAR_MASK_MODE);
  mask->Refresh();
  ToolStateSetMaskAttr7135(GetToolState(), 2);
  mask->Refresh();
  EXPECT_EQ(mask->GetCurSel(), 2);

  Select(TOOL_IMAGE_STAMP);
  CTool34531ModeList* stamp = Make<CTool34531ModeList>(ID_BAR_STAMP_ORDER);
  stamp->Refresh();
  state->stampMode = 1;
  stamp->Refresh();
  EXPECT_EQ(stamp->GetCurSel(), 1);
}

// A grey or paletted document takes no hue blends: its graded fill falls back to the first.
TEST_F(BarLists, AnotherDocumentRefillsTheGradedFillModes) {
  Select(TOOL_INTERACTIVE_FILL);
  ToolState* state = GetToolState();
  state->fillColorMode = 4;
  CGradedFillModeList* graded = Make<CGradedFillModeList>(ID_BAR_GRADED_FILL_MODE);
  graded->Refresh();
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  DocRecord* record = GetActiveDocRecord();
  ASSERT_NE(record, nullptr);
  const int16_t mode = record->colorMode;
  record->colorMode = 6;
  g_propBarState.OnDocumentChanged();
  graded->Refresh();
  EXPECT_EQ(state->fillColorMode, 0);
  EXPECT_EQ(Names(graded, 7810, 7814), IdRun(7810, 7812));
  EXPECT_EQ(graded->GetCurSel(), 0);
  record->colorMode = mode;
}

// The object list shows the topmost selected object's merge mode and sets the selection's.
TEST_F(BarLists, TheObjectMergeModeListShowsAndSetsTheSelectedObjects) {
  Select(TOOL_OBJECT_PICK);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  DocRecord* record = GetActiveDocRecord();
  ObjectNode* node = NodeCreateBlank(record->colorMode, 8, 6, RES_96DPI, RES_96DPI, nullptr);
  node->editable = node->visible = node->selected = 1;
  node->mergeMode = MergeModeFromStringId(6352);
  record->objects->selected = 0;
  DocInsertAfter(record, NodeTop(record->objects), node);
  CObjectMergeModeList* list = Make<CObjectMergeModeList>(ID_BAR_OBJECT_MERGE_MODE);
  list->Refresh();
  EXPECT_EQ(Names(list, 6350, 6373), IdRun(6350, 6369)) << "RGB";
  EXPECT_EQ(list->GetCurSel(), 2);
  Pick(list, 5);
  EXPECT_EQ(MergeModeToStringId(node->mergeMode, record->colorMode), 6355);
  EXPECT_TRUE(GetActiveDocument()->IsModified());
}

// The document's path collections by name, empty without a document; a choice makes one the
// current collection.
TEST_F(BarLists, ThePathNameListShowsAndChoosesTheDocumentsPaths) {
  Select(TOOL_PATH_EDIT);
  CPathNameList* list = Make<CPathNameList>(ID_BAR_PATH_NAMES);
  list->AddString("left over");
  list->Refresh();
  EXPECT_EQ(list->GetCount(), 0) << "no document";
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  DocRecord* record = GetActiveDocRecord();
  CPathCollection* first = new CPathCollection;
  CPathCollection* second = new CPathCollection;
  CPathCollectionList::AddHead(record->pathCollections, second);
  CPathCollectionList::AddHead(record->pathCollections, first);
  record->currentPaths = first;
  record->currentPathIndex = 0;
  g_propBarState.pathListsStale = 1;
  list->Refresh();
  ASSERT_EQ(list->GetCount(), int(record->pathCollections->GetCount()));
  CString name;
  list->GetLBText(1, name);
  EXPECT_EQ(name, second->GetName()) << "in the list's order";
  EXPECT_EQ(list->GetCurSel(), 0);
  Pick(list, 1);
  EXPECT_EQ(record->currentPathIndex, 1);
  EXPECT_EQ(record->currentPaths, second);
}

// The path stamp's path files by file name, its figure selected; a choice is its figure.
TEST_F(BarLists, ThePathFileListShowsAndChoosesThePathStampsFigure) {
  Select(TOOL_PATH_STAMP);
  ToolState* state = GetToolState();
  RecentListSet(state, 0, "/figures/star.lpt");
  RecentListSet(state, 1, "wave.lpt");
  state->pathStamp.figureIndex = 1;
  CPathStrokeToolList* list = Make<CPathStrokeToolList>(ID_BAR_PATH_FILES);
  list->Refresh();
  ASSERT_EQ(list->GetCount(), 2);
  CString name;
  list->GetLBText(0, name);
  EXPECT_STREQ(name.GetString(), "star.lpt");
  EXPECT_EQ(list->GetCurSel(), 1);
  Pick(list, 0);
  EXPECT_EQ(state->pathStamp.figureIndex, 0);
  RecentListSet(state, 2, "ring.lpt");
  g_propBarState.pathStrokeListsStale = 1;
  list->Refresh();
  EXPECT_EQ(list->GetCount(), 3) << "refilled when asked";
}

// The brush family's named brushes, the unnamed one first; refilled for another variant.
TEST_F(BarLists, TheLibraryListShowsTheVariantsNamedBrushes) {
  Select(TOOL_PAINT_FAMILY);
  ToolState* state = GetToolState();
  CToolLibraryList* list = Make<CToolLibraryList>(ID_BAR_TOOL_LIBRARY);
  EXPECT_EQ(list->GetCount(), 0) << "filled at the first refresh";
  list->Refresh();
  ASSERT_GE(list->GetCount(), 1);
  EXPECT_EQ(list->GetCurSel(), state->presetIndex > 0 ? state->presetIndex : 0);
  list->ResetContent();
  ++g_propBarState.currentVariant;
  list->Refresh();
  EXPECT_GE(list->GetCount(), 1) << "another variant";
  Pick(list, 0);
  EXPECT_EQ(state->presetIndex, -1) << "the unnamed brush";
  Select(TOOL_LINE);
  EXPECT_EQ(list->Choose(0), 0) << "not a brush family";
}

// Typed sizes are held to 4..1024 and shown in every combo; Esc shows the size before.
TEST_F(BarLists, TheFontSizeComboSetsTheTextToolsSize) {
  Select(TOOL_TEXT);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  ToolState* state = GetToolState();
  state->textSize = 12;
  CFontSizeCombo* first = Make<CFontSizeCombo>(ID_BAR_FONT_SIZE);
  CFontSizeCombo* second = Make<CFontSizeCombo>(ID_BAR_FONT_SIZE);
  EXPECT_EQ(Text(first), "12");
  for (const auto& [typed, size] : {std::pair{"2", 4}, std::pair{"5000", 1024},
                                    std::pair{"36", 36}}) {
    Type(first, typed, VK_RETURN);
    EXPECT_EQ(state->textSize, size) << typed;
    EXPECT_EQ(Text(first), std::to_string(size)) << typed;
    EXPECT_EQ(Text(second), std::to_string(size)) << typed;
  }
  Type(second, "50", VK_ESCAPE);
  EXPECT_EQ(second->edited, 0);
  EXPECT_EQ(Text(second), "36");
  EXPECT_EQ(state->textSize, 36);
  // The size set on the text page shows at the next refresh.
  state->textSize = 20;
  first->Refresh();
  EXPECT_EQ(Text(second), "20");
}

// A face picked is the text font's; after the fonts were enumerated anew a face that is gone
// leaves the list without a selection and the font as it was.
TEST_F(BarLists, TheFontFaceListSetsTheTextToolsFace) {
  Select(TOOL_TEXT);
  ToolState* state = GetToolState();
  CFontFaceList* list = Make<CFontFaceList>(ID_BAR_FONT_FACE);
  ASSERT_GE(list->GetCount(), 2);
  CString second;
  list->GetLBText(1, second);
  list->SetFocus();
  Pick(list, 1);
  EXPECT_STREQ(state->textFont.lfFaceName, second.GetString());
  EXPECT_EQ(list->GetCurSel(), 1);

  const int gone = list->AddString("No Such Face");
  list->SetCurSel(gone);
  ++g_propBarState.fontGeneration;
  g_propBarState.fontReselect = 1;
  list->Refresh();
  EXPECT_EQ(list->GetCurSel(), -1);
  EXPECT_STREQ(state->textFont.lfFaceName, second.GetString());
  EXPECT_EQ(g_propBarState.fontReselect, 0);
}

// The face list drops down wide enough for its longest name (a face of the screen longer than
// the field), each name whole beside the list's item margins.
TEST_F(BarLists, TheFontFaceListDropsDownWideEnoughForItsLongestName) {
  Select(TOOL_TEXT);
  CFontFaceList* list = Make<CFontFaceList>(ID_BAR_FONT_FACE);
  HDC dc = ::GetDC(list->m_hWnd);
  const HGDIOBJ old = SelectObject(dc, HFONT(list->SendMessage(WM_GETFONT)));
  int widest = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString face;
    list->GetLBText(i, face);
    SIZE size = {};
    GetTextExtentPoint32A(dc, face, face.GetLength(), &size);
    widest = std::max(widest, int(size.cx));
  }
  SelectObject(dc, old);
  ::ReleaseDC(list->m_hWnd, dc);
  RECT field;
  list->GetWindowRect(&field);
  ASSERT_GT(widest, field.right - field.left) << "a face name longer than the field";
  list->SendMessage(CB_SHOWDROPDOWN, TRUE);
  Pump();
  const HWND dropped = WindowFromPoint({field.left + 2, field.bottom + 2});
  ASSERT_NE(dropped, list->m_hWnd);
  RECT client;
  ::GetClientRect(dropped, &client);
  constexpr int ITEM_MARGINS = 4;
  EXPECT_GE(client.right, widest + ITEM_MARGINS);
  list->SendMessage(CB_SHOWDROPDOWN, FALSE);
}

// The zoom combo shows the view's zoom as it changes, and a zoom typed into it zooms the view.
TEST_F(BarLists, TheZoomComboFollowsAndSetsTheViewsZoom) {
  Select(TOOL_ZOOM);
  CZoomCombo* combo = Make<CZoomCombo>(ID_BAR_ZOOM);
  EXPECT_EQ(combo->GetCount(), 11);
  EXPECT_EQ(combo->GetCurSel(), 4) << "no view";
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  ZoomFromText(view, "200");
  Pump();
  EXPECT_EQ(Text(combo), "200%");
  Type(combo, "50", VK_RETURN);
  Pump();
  EXPECT_EQ(ZoomPercent(view->GetRatio()), 50);
  EXPECT_EQ(Text(combo), "50%");
}

// Bold flips between 400 and 700 (from any other weight to 400); the buttons are greyed without
// a document.
TEST_F(BarLists, TheTextStyleCommands) {
  Select(TOOL_TEXT);
  ToolState* state = GetToolState();
  state->textFont.lfWeight = 600;
  TextToolCommand(CMD_TEXT_BOLD);
  EXPECT_EQ(state->textFont.lfWeight, 400);
  TextToolCommand(CMD_TEXT_BOLD);
  EXPECT_EQ(state->textFont.lfWeight, 700);
  EXPECT_EQ(TextToolCommandChecked(CMD_TEXT_BOLD), 1);
  const BYTE italic = state->textFont.lfItalic;
  TextToolCommand(CMD_TEXT_ITALIC);
  EXPECT_EQ(state->textFont.lfItalic, italic ? 0 : 1);
  TextToolCommand(CMD_TEXT_ALIGN_LAST);
  EXPECT_EQ(state->textAlign, TEXT_ALIGN_RIGHT);
  EXPECT_EQ(TextToolCommandChecked(TEXT_ALIGN_RIGHT), 1);
  EXPECT_EQ(TextToolCommandChecked(TEXT_ALIGN_LEFT), 0);
  for (UINT id : {CMD_TEXT_BOLD, CMD_TEXT_UNDERLINE, CMD_TEXT_ALIGN_FIRST, CMD_TEXT_OPTION})
    EXPECT_EQ(UpdatedState(id).enabled, 0) << id;
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  EXPECT_EQ(UpdatedState(CMD_TEXT_BOLD).enabled, 1);
  EXPECT_EQ(UpdatedState(CMD_TEXT_BOLD).checked, 1);
  const int option = state->textOption;
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(CMD_TEXT_OPTION, 0), 0);
  EXPECT_EQ(state->textOption, !option) << "through the frame";
}

}  // namespace
