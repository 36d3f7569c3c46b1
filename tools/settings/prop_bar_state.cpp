/*
 * Holds the record through which other code leaves refresh requests for the property bar's
 * controls, and answers which controls suit the current tool. Changes are left there as flags and
 * -1 marks for a later refresh; OnDocumentChanged also updates the bars at once. The tool tests
 * read g_currentToolId at each call and keep nothing, so PropBarSetIds can ask about a tool by
 * putting its id there first.
 */
#include "tools/settings/prop_bar_state.h"

#include <cstring>
#include <initializer_list>

#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "platform/user/input.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/toolbar_registry.h"

PropBarState g_propBarState;

namespace {

CFrameWnd* g_barFrame = nullptr;

bool CurrentAmong(std::initializer_list<int> ids) {
  for (int id : ids)
    if (id == g_currentToolId) return true;
  return false;
}

bool CurrentBetween(int first, int last) {
  return g_currentToolId >= first && g_currentToolId <= last;
}

}  // namespace

// The path flag is raised before the forced update so that the bars it reaches find it set. The
// marks below the call still have their former state during that update and serve later refreshes;
// the -1 makes CGradedFillModeList refill and check its mode against the new document.
void PropBarState::OnDocumentChanged() {
  pathListsStale = 1;
  UpdateBarsNow(BAR_HINT_DOCUMENT, PropBarUpdateTarget());
  ++documentGeneration;
  gradedFillShown = -1;
  fieldGroupsStale = 1;
}

void PropBarState::OnObjectsChanged() { fieldGroupsStale = 1; }

void PropBarState::OnToolChanged() { g_toolState.settingsPage = 0; }

void PropBarState::SetLibraryPath(const char* path) {
  std::strncpy(brushLibraryPath, path ? path : "", PROP_BAR_PATH_BYTES - 1);
  // strncpy writes no terminator when the text fills the space: of a 300-character path the first
  // 259 characters are kept, and byte 259 becomes 0 here.
  brushLibraryPath[PROP_BAR_PATH_BYTES - 1] = 0;
  brushLibraryChanged = 1;
}

void PropBarState::SetLibraryEntry(int index) {
  libraryEntryChanged = 1;
  libraryEntryIndex = index;
}

CFrameWnd* PropBarUpdateTarget() {
  if (g_barFrame) return g_barFrame;
  CWnd* main = AfxGetMainWnd();
  // The class test makes the cast valid; a main window that is no frame gives null.
  return main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main) : nullptr;
}

void SetPropBarUpdateTarget(CFrameWnd* frame) { g_barFrame = frame; }

void BarFocusToFrame() {
  if (const HWND frame = ToolShell().activeFrame()) ::SetFocus(frame);
}

bool IsBrushNibToolCurrent() {
  return CurrentAmong({34507, 34515, 34516, 34517, 34519, 34526, 34527, 34528, 34533});
}

bool IsBrushNibOrCustomNibToolCurrent() {
  return IsBrushNibToolCurrent() || g_currentToolId == TOOL_IMAGE_STAMP;
}

bool IsBrushNibToolButCurveCurrent() {
  return IsBrushNibToolCurrent() && g_currentToolId != TOOL_CURVE;
}

bool IsMergeModeToolCurrent() {
  return CurrentAmong({34518, 34519, 34521, 34522, 34523, 34525, 34526, 34527, 34528, 34530,
                       34531, 34532});
}

bool IsLineOrPolygonToolCurrent() { return CurrentAmong({34518, 34519, 34523}); }

bool IsShapeToolCurrent() { return CurrentAmong({34518, 34519, 34521, 34522, 34523}); }

bool IsRectOrEllipseMaskToolCurrent() { return CurrentAmong({34502, 34503}); }

bool IsMaskShapeToolCurrent() { return CurrentAmong({34502, 34503, 34504, 34534}); }

bool IsAntiAliasToolCurrent() {
  if (g_currentToolId == TOOL_RECT_MASK) return false;
  // OnToolChanged sets the page to 0, so after it a pick tool answers false until another page is
  // set.
  if (CurrentAmong({TOOL_OBJECT_PICK, TOOL_MASK_PICK})) return g_toolState.settingsPage != 0;
  return true;
}

bool IsClosedShapeToolCurrent() { return CurrentAmong({34518, 34521, 34522, 34523}); }

// The ranges leave out 34520, 34524, 34529 and 34530, although 34530 passes the merge-mode and
// gradient-stroke tests.
bool IsPaintToolCurrent() {
  return g_currentToolId == 34507 || CurrentBetween(34515, 34519) ||
         CurrentBetween(34521, 34523) || CurrentBetween(34525, 34528) ||
         CurrentBetween(34531, 34533);
}

bool IsTransparencyToolCurrent() { return g_currentToolId == TOOL_TRANSPARENCY; }

bool IsBrushFamilyOrCustomNibToolCurrent() { return CurrentAmong({34526, 34527, 34531}); }

bool IsAnyBrushFamilyOrCustomNibToolCurrent() {
  return CurrentAmong({34526, 34527, 34528, 34531});
}

bool IsToleranceToolCurrent() { return CurrentAmong({34505, 34506, 34517, 34525}); }

bool IsGradientStrokeToolCurrent() { return CurrentAmong({34530, 34533}); }

bool IsPathEditToolCurrent() { return g_currentToolId == TOOL_PATH_EDIT; }

bool IsTextToolCurrent() { return g_currentToolId == TOOL_TEXT; }

bool IsTool34501Current() { return g_currentToolId == TOOL_OBJECT_PICK; }

bool IsTool34509Current() { return g_currentToolId == TOOL_MASK_PICK; }

bool IsBrushFamilyToolCurrent() {
  return g_currentToolId >= TOOL_PAINT_FAMILY && g_currentToolId <= TOOL_CLONE_FAMILY;
}

int PickModePageId(const ToolState* state) {
  // The -1 matches neither range, so a null state gives 0; page 3 gives 248.
  const int page = state ? state->settingsPage : -1;
  if (page == 0 || page == 5 || page == 6) return 245;
  if (page >= 1 && page <= 4) return 245 + page;
  return 0;
}
