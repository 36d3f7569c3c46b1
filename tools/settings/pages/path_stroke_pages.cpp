/*
 * Runs the path stamp tool's three pages, which edit different fields of the same pathStamp
 * settings. ToolPageRun gets a table for each page with its Init, Command and Read; a Command
 * function stores the new value, raises `changed` and refreshes the tool, and a Read function
 * brings the controls back in line with the state. Commands a page does not know go to
 * PanelButton, since the two roll-up buttons sit on the parent panel and serve whichever page is
 * up. Their caption and enabling come from PathStrokeButtonsUpdate, which has to run after a
 * change of the brush, the files or the current path.
 */
#include "tools/settings/pages/path_stroke_pages.h"

#include <cstdio>
#include <cstring>

#include "document/commands/stroke_command.h"
#include "document/doc_hooks.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tools/brush_presets.h"
#include "tools/path_stamp_tool.h"
#include "tools/settings/pages/jitter_sliders.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/path_stroke_files.h"
#include "tools/settings/stroke_brush_dialog.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_settings.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12087 = 0, g_page12088 = 0, g_page12004 = 0;

namespace {

constexpr UINT MSG_IMAGE_CHANGED = 2024;
// The state holds angles as 0 to 359 while the page shows -180 to 180; these two convert between
// them.
constexpr int ANGLE_TURN = 360, ANGLE_HALF = 180;

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

bool HasFiles(const ToolState* state) { return RecentListCount(state) > 0; }

// True when the active document has a current path collection; the collection may still be empty,
// as its paths are not looked at.
bool HasCurrentPath() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc && doc->record && doc->record->currentPaths;
}

// Null when no tool or one of another class is current. The kind is checked before the cast
// because the shell hands out the tool as a plain CCommandTool.
CPathStampTool* CurrentStampTool() {
  CCommandTool* tool = ShellHooksOf().currentTool();
  return tool && tool->IsKindOf(RUNTIME_CLASS(CPathStampTool)) ? static_cast<CPathStampTool*>(tool)
                                                               : nullptr;
}

// The name of the brush that paints the figure: a family's variant with its family prefix,
// else the tool's short name.
void BrushName(const ToolState* state, char* out) {
  // A blank state carrying just the two ids is enough for the family test and the name lookup, and
  // leaves the real tool state untouched. `out` needs room for TOOL_NAME_BYTES.
  ToolState brush = {};
  brush.toolId = state->pathStamp.innerToolId;
  brush.variantId = state->pathStamp.innerVariantId;
  if (ToolIsBrushFamily(&brush)) {
    BrushVariantSection(&brush, out);
    return;
  }
  const char* text = ResLoadString(UINT(brush.toolId));
  // A tool's string can hold a longer text, a line break and then the short name: "Paints
  // strokes\nBrush" gives "Brush". Without a break the whole string is used.
  const char* tip = std::strchr(text, '\n');
  lstrcpynA(out, tip ? tip + 1 : text, TOOL_NAME_BYTES);
}

// A value field's notice: the value when it was committed, else false (these pages store only
// committed values).
bool Committed(HWND page, WPARAM wParam, int* value) {
  // On false `value` is left unset by this call, so callers return at once, reporting the command
  // as handled with nothing changed.
  if (HIWORD(wParam) != VFN_COMMITTED) return false;
  *value = ToolPageFieldValue(page, LOWORD(wParam));
  return true;
}

// ---- The roll-up's buttons, which reach whichever of the three pages is shown ----

void ChooseBrush(HWND page, ToolState* state) {
  auto& p = state->pathStamp;
  // The dialog works on a copy, so leaving it without a choice keeps the three stored ids as they
  // were.
  StrokeBrushChoice choice = {p.innerToolId, p.innerVariantId, p.innerPresetIndex};
  if (!RunDialog12052(&choice, static_cast<CStrokeCommand*>(p.figureCommand), STROKE_AREA_NONE, 1))
    return;
  p.innerToolId = choice.toolId;
  p.innerVariantId = choice.variantId;
  p.innerPresetIndex = choice.brushIndex;
  Refresh();
  // The button's caption contains the brush name, which may be another one now.
  PathStrokeButtonsUpdate(GetParent(page));
}

// The last stop for the three Command functions; false here tells ToolPageRun that nobody knew the
// command.
bool PanelButton(HWND page, WPARAM wParam, ToolState* state) {
  switch (LOWORD(wParam)) {
    case TOOL_PANEL_STROKE_BUTTON_1: PathStrokeRun(); return true;
    case TOOL_PANEL_STROKE_BUTTON_2: ChooseBrush(page, state); return true;
    default: return false;
  }
}

// ---- 12087: the figure files, the figure, scale and count ----

void FillFiles(HWND page, const ToolState* state) {
  const HWND combo = GetDlgItem(page, PSP_FILES);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  char file[TOOL_PATH_CHARS];
  // The list has no count here: RecentListGet ends the loop by failing on the first number past
  // the end. Rows keep the list's order, so figureIndex serves directly as the row to select.
  for (int n = 0; RecentListGet(state, n, file, sizeof file); ++n) {
    // Shows the part after the last slash, so "figures/star" appears as "star"; a name without a
    // slash is shown whole.
    const char* slash = std::strrchr(file, '/');
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(slash ? slash + 1 : file));
  }
  SendMessageA(combo, CB_SETCURSEL, WPARAM(state->pathStamp.figureIndex), 0);
  EnableWindow(combo, HasFiles(state));
}

ImageHeader* FigureImage() {
  CPathStampTool* tool = CurrentStampTool();
  return tool ? tool->FigureImage() : nullptr;
}

// Without a figure image the size text is emptied, and the well is still redrawn so that the
// previous figure does not linger.
void ShowFigure(HWND page) {
  char text[96] = "";
  if (const ImageHeader* image = FigureImage()) {
    char width[32], height[32];
    // The labels are copied, so the text does not depend on the first string outlasting the second
    // load. With at most 31 characters per label, 11 per number and the line break, the text needs
    // 85 of its 96 bytes.
    lstrcpynA(width, ResLoadString(STR_FIGURE_WIDTH), sizeof width);
    lstrcpynA(height, ResLoadString(STR_FIGURE_HEIGHT), sizeof height);
    std::snprintf(text, sizeof text, "%s%d\n%s%d", width, int(image->width), height,
                  int(image->height));
  }
  SetDlgItemTextA(page, PSP_FIGURE_SIZE, text);
  InvalidateRect(GetDlgItem(page, PSP_FIGURE), nullptr, FALSE);
}

void FigureInit(HWND page, ToolState* state) {
  const auto& p = state->pathStamp;
  ToolPageField(page, PSP_SCALE, 10, 1000, p.scale, 4, 1);
  ToolPageField(page, PSP_COPIES, 1, 100, p.copyCount, 3, 1);
  ToolPageField(page, PSP_SCALE_VARY, 0, 100, p.scaleVariation, 3, 1);
}

// Also called after a command on the figure files, since that can change the list, the figure and
// whether the roll-up buttons are enabled.
void FigureRead(HWND page, const ToolState* state) {
  const auto& p = state->pathStamp;
  ToolPageShowValue(page, PSP_SCALE, p.scale);
  ToolPageShowValue(page, PSP_COPIES, p.copyCount);
  ToolPageShowValue(page, PSP_SCALE_VARY, p.scaleVariation);
  FillFiles(page, state);
  ShowFigure(page);
  PathStrokeButtonsUpdate(GetParent(page));
}

void ShowFilesMenu(HWND page, ToolState* state) {
  const HMENU bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_PATH_FILES));
  const HMENU popup = bar ? GetSubMenu(bar, 0) : 0;
  if (popup == 0) {
    // The popup belongs to the bar, so destroying the bar is all the cleanup needed when there is
    // nothing to show.
    if (bar) DestroyMenu(bar);
    return;
  }
  const UINT grey = MF_BYCOMMAND | MF_GRAYED;
  // Deleting needs a file in the list, and the next item needs a stroke that PathFileUndoStroke
  // finds in the active document. Adding has no condition and stays enabled.
  if (!HasFiles(state)) EnableMenuItem(popup, CMD_PATH_FILE_DELETE, grey);
  if (!PathFileUndoStroke(ShellHooksOf().activeDocument()))
    EnableMenuItem(popup, CMD_PATH_FILE_FROM_UNDO, grey);
  RECT at;
  // GetWindowRect gives screen coordinates; the menu opens at the button's lower left corner.
  GetWindowRect(GetDlgItem(page, PSP_FILES_MENU), &at);
  ToolPageTrackMenu(page, bar, popup, at.left, at.bottom);
}

// Any id but the first two adds a file; FigureCommand passes no others than the three file
// commands. A result other than 0 means that something changed.
int FilesCommand(int id, ToolState* state) {
  switch (id) {
    case CMD_PATH_FILE_DELETE: return PathFileDelete(state);
    case CMD_PATH_FILE_FROM_UNDO: return PathFileFromUndo(state, ShellHooksOf().activeDocument());
    default: return PathFileAdd(state);
  }
}

bool FigureCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  auto& p = state->pathStamp;
  int value = 0;
  switch (LOWORD(wParam)) {
    case PSP_SCALE:
      if (!Committed(page, wParam, &value)) return true;
      p.scale = value;
      break;
    case PSP_COPIES:
      if (!Committed(page, wParam, &value)) return true;
      p.copyCount = value;
      break;
    case PSP_SCALE_VARY:
      if (!Committed(page, wParam, &value)) return true;
      p.scaleVariation = value;
      break;
    case PSP_FILES: {
      const int at = ToolPageComboChoice(page, wParam);
      // Choosing the row that is already current is no change and does not refresh the tool.
      if (at < 0 || at == p.figureIndex) return true;
      p.figureIndex = at;
      break;
    }
    case PSP_FILES_MENU: ShowFilesMenu(page, state); return true;
    case CMD_PATH_FILE_DELETE:
    case CMD_PATH_FILE_FROM_UNDO:
    case CMD_PATH_FILE_ADD:
      *changed = FilesCommand(LOWORD(wParam), state) != 0;
      // The page is read back from the state because a file command changes more than one control.
      if (*changed) FigureRead(page, state);
      return true;
    default: return PanelButton(page, wParam, state);
  }
  *changed = true;
  Refresh();
  return true;
}

// ---- 12088: the angle ----

void ApplyAngleRule(HWND page, const ToolState* state) {
  const bool path = HasCurrentPath();
  DlgItemEnable(page, PSP_FOLLOW, path);
  // The turn is greyed only when copies really follow a path. With the follow box checked but no
  // current path, the box itself is grey and the turn stays open.
  const bool turns = !(path && state->pathStamp.followPath);
  for (int id : {PSP_TURN, PSP_TURN_LABEL}) DlgItemEnable(page, id, turns);
}

// Turns the stored angle into the shown one: 270 becomes -90, while 180 stays 180.
int ShownAngle(const ToolState* state) {
  const int angle = ToolStateGetAttr7109(state);
  return angle > ANGLE_HALF ? angle - ANGLE_TURN : angle;
}

void AngleInit(HWND page, ToolState* state) {
  const auto& p = state->pathStamp;
  ToolPageField(page, PSP_ANGLE, -ANGLE_HALF, ANGLE_HALF, ShownAngle(state), 4, 1);
  ToolPageField(page, PSP_ANGLE_VARY, 0, ANGLE_HALF, p.angleVariation, 3, 1);
  ToolPageField(page, PSP_TURN, -ANGLE_HALF, ANGLE_HALF, p.angleStep, 4, 1);
}

void AngleRead(HWND page, const ToolState* state) {
  const auto& p = state->pathStamp;
  ToolPageShowValue(page, PSP_ANGLE, ShownAngle(state));
  ToolPageShowValue(page, PSP_ANGLE_VARY, p.angleVariation);
  ToolPageShowValue(page, PSP_TURN, p.angleStep);
  CheckDlgButton(page, PSP_FOLLOW, p.followPath ? BST_CHECKED : BST_UNCHECKED);
  ApplyAngleRule(page, state);
  PathStrokeButtonsUpdate(GetParent(page));
}

bool AngleCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  auto& p = state->pathStamp;
  int value = 0;
  switch (LOWORD(wParam)) {
    case PSP_ANGLE:
      if (!Committed(page, wParam, &value)) return true;
      // The reverse of ShownAngle: -90 is stored as 270. An entry of -180 is stored as 180 and
      // will be shown as 180 from then on.
      ToolStateSetAttr7109(state, value < 0 ? value + ANGLE_TURN : value);
      break;
    case PSP_ANGLE_VARY:
      if (!Committed(page, wParam, &value)) return true;
      p.angleVariation = value;
      break;
    case PSP_TURN:
      if (!Committed(page, wParam, &value)) return true;
      p.angleStep = value;
      break;
    case PSP_FOLLOW:
      p.followPath = IsDlgButtonChecked(page, PSP_FOLLOW) == BST_CHECKED;
      // Run at once, since the box decides whether the turn can be edited.
      ApplyAngleRule(page, state);
      break;
    default: return PanelButton(page, wParam, state);
  }
  *changed = true;
  Refresh();
  return true;
}

// ---- 12004: the colour ----

const JitterSliderIds kJitters = {PSP_HUE, PSP_SATURATION, PSP_LIGHTNESS};

void ColourInit(HWND page, ToolState* state) { JitterSlidersAttach(page, kJitters, state); }

void ColourRead(HWND page, const ToolState* state) {
  CheckRadioButton(page, PSP_FROM_IMAGE, PSP_PAINT_COLOUR,
                   state->pathStamp.colorFromImage ? PSP_FROM_IMAGE : PSP_PAINT_COLOUR);
  JitterSlidersRead(page, kJitters, state);
  PathStrokeButtonsUpdate(GetParent(page));
}

bool ColourCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  if (id == PSP_FROM_IMAGE || id == PSP_PAINT_COLOUR) {
    state->pathStamp.colorFromImage = id == PSP_FROM_IMAGE;
  } else {
    bool stored = false;
    // Two answers are told apart: false means the command is not a slider's and may be a roll-up
    // button's, while true with `stored` unset means it was a slider's but left no new value to
    // act on.
    if (!JitterSlidersCommand(page, kJitters, wParam, state, &stored))
      return PanelButton(page, wParam, state);
    if (!stored) return true;
  }
  *changed = true;
  Refresh();
  return true;
}

// The three tables use PageStore::kOnCommit, in line with Committed, which lets only finished
// entries through.
const ToolPageSpec kFigure = {PAGE_PATH_STROKE_FIGURE, PAGE_PATH_STROKE_FIGURE,
                              PAGE_PATH_STROKE_FIGURE, &g_page12087, PageStore::kOnCommit, 0, 5,
                              FigureInit, FigureCommand, FigureRead, nullptr};
const ToolPageSpec kAngle = {PAGE_PATH_STROKE_ANGLE, PAGE_PATH_STROKE_ANGLE, PAGE_PATH_STROKE_ANGLE,
                             &g_page12088, PageStore::kOnCommit, 0, 5, AngleInit, AngleCommand,
                             AngleRead, nullptr};
const ToolPageSpec kColour = {PAGE_PATH_STROKE_COLOUR, PAGE_PATH_STROKE_COLOUR,
                              PAGE_PATH_STROKE_COLOUR, &g_page12004, PageStore::kOnCommit, 0, 5,
                              ColourInit, ColourCommand, ColourRead, nullptr};

}  // namespace

// Reads the tool state itself, so a caller needs nothing but the panel, which for the pages is
// their parent window.
void PathStrokeButtonsUpdate(HWND panel) {
  const ToolState* state = GetToolState();
  const bool files = HasFiles(state);
  char name[TOOL_NAME_BYTES], caption[TOOL_NAME_BYTES + 64];
  BrushName(state, name);
  std::snprintf(caption, sizeof caption, "%s: %s", ResLoadString(STR_PATH_STROKE_BRUSH), name);
  SetDlgItemTextA(panel, TOOL_PANEL_STROKE_BUTTON_2, caption);
  // figureCommand is what ChooseBrush hands to the brush dialog, so the button stays grey without
  // one.
  DlgItemEnable(panel, TOOL_PANEL_STROKE_BUTTON_2, files && state->pathStamp.figureCommand);
  DlgItemEnable(panel, TOOL_PANEL_STROKE_BUTTON_1, files && HasCurrentPath());
}

INT_PTR ToolPage12087Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // For WM_DRAWITEM wParam is the id of the control to paint. The figure well is painted here from
  // the tool's image, which is null while another tool is current.
  if (message == WM_DRAWITEM && wParam == WPARAM(PSP_FIGURE)) {
    PaintImageWell(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), FigureImage());
    return TRUE;
  }
  if (message == MSG_IMAGE_CHANGED) {
    ShowFigure(page);
    return TRUE;
  }
  return ToolPageRun(page, message, wParam, lParam, kFigure);
}

INT_PTR ToolPage12088Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kAngle);
}

INT_PTR ToolPage12004Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kColour);
}
