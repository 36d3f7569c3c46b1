#include "foundation/app_handles.h"
#include "framework/doc/view.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/panel_notify.h"
#include "tools/tool_base.h"
#include "tools/tool_settings.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/preferences.h"
#include "ui/shell/startup_steps.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/tools.h"

UINT g_pickToolReturn = TOOL_OBJECT_PICK;

namespace {

// Cursor ids of the resource module: the three kinds the user chooses between for the painting
// tools, and a few shapes of the tools' own.
constexpr UINT CUR_CROSS = 21000;    // kind 1: a cross
constexpr UINT CUR_PRECISE = 21001;  // kind 2: a thin cross with a dot
constexpr UINT CUR_PICK = 21002;     // the pick tools' arrow
constexpr UINT CUR_ZOOM = 21003;
constexpr UINT CUR_HAND = 21004;
constexpr UINT CUR_DROPPER = 21005;
constexpr UINT CUR_BRUSH = 21006;  // the painting tools' own shape

constexpr ToolTableEntry Painting(UINT flags = 0) {
  return {CUR_CROSS, CUR_BRUSH, CUR_PRECISE, 0, flags};
}
constexpr ToolTableEntry Shape(UINT own, UINT flags = 0) { return {own, own, own, 0, flags}; }

}  // namespace

// Entry i is tool 34501 + i. Bit 0 marks the tools that edit objects in place.
const ToolTableEntry g_toolTable[TOOL_TABLE_LAST - TOOL_TABLE_FIRST + 1] = {
    Shape(CUR_PICK, 1),  // 34501 object pick
    Painting(),          // 34502 mask rectangle
    Painting(),          // 34503 mask ellipse
    Painting(),          // 34504 mask polygon
    Painting(),          // 34505 mask lasso
    Painting(),          // 34506 magic wand
    Painting(),          // 34507 mask brush
    Shape(CUR_PICK),     // 34508 path edit
    Shape(CUR_PICK),     // 34509 mask pick
    Painting(),          // 34510 crop
    Shape(CUR_ZOOM),     // 34511 zoom
    Painting(),          // 34512
    Shape(CUR_HAND),     // 34513 hand
    Shape(CUR_DROPPER),  // 34514 eyedropper
    Painting(),          // 34515
    Painting(),          // 34516
    Painting(),          // 34517 colour replace
    Painting(),          // 34518 line
    Painting(),          // 34519 curve
    Painting(),          // 34520
    Painting(),          // 34521 rectangle
    Painting(),          // 34522 ellipse
    Painting(),          // 34523 polygon
    Painting(1),         // 34524 text
    Painting(),          // 34525 fill
    Painting(),          // 34526
    Painting(),          // 34527 effect brush
    Painting(),          // 34528 clone
    Painting(),          // 34529
    Shape(CUR_PICK, 1),  // 34530 object transparency
    Painting(),          // 34531
    Painting(),          // 34532
    Painting(),          // 34533
};

void CImageApp::SelectTool(int toolId) {
  ShellRun("ToolStateSave", [] { ToolStateSave(GetToolState()); });
  if (IsTemporaryTool(toolId)) m_toolBeforeTemporary = g_currentToolId;
  if (CWnd* frame = GetActiveFrame()) SetFocus(frame->m_hWnd);
  CurrentToolAbort();
  CurrentToolFinish();
  delete m_currentTool;
  m_currentTool = nullptr;
  // The old tool's prompt and read-out go with it; the new tool tells its own at the next move.
  SetStatusText(nullptr);
  g_currentToolId = toolId;
  m_momentaryReturnCommand = 0;
  m_momentaryToolActive = 0;
  ToolStateLoad(GetToolState(), 1);
  m_currentTool = CreateTool(toolId);
  CurrentToolApplyState();
  CurrentToolAttachView();
  NotifyPanelsToolChanged();
  UpdateViewCursor(0);
}

void CurrentToolAbort() {
  if (CToolBase* tool = GetCurrentTool()) tool->OnDetach();
}

void CurrentToolFinish() {
  if (CToolBase* tool = GetCurrentTool()) tool->OnFinish();
}

void CurrentToolApplyState() {
  if (CToolBase* tool = GetCurrentTool()) tool->OnApplyState(GetToolState());
}

void RefreshCurrentTool() {
  if (CToolBase* tool = GetCurrentTool()) tool->OnRefresh(GetToolState());
}

void CurrentToolViewReleased() {
  if (CToolBase* tool = GetCurrentTool()) tool->OnViewReleased();
}

int IsInPlaceActive() { return 0; }

void CurrentToolAttachView() {
  CToolBase* tool = GetCurrentTool();
  CView* view = GetActiveView();
  if (tool && view) tool->OnAttachView(view);
}

void UpdateViewCursor(int forceArrow) {
  CView* view = GetActiveView();
  if (view == nullptr) return;
  HWND window = view->m_hWnd;
  HCURSOR cursor = 0;
  const UINT id = forceArrow ? 0 : ToolCursorId(g_currentToolId);
  if (id) cursor = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(id));
  if (cursor == 0) cursor = LoadCursorA(0, IDC_ARROW);
  const HCURSOR previous = (HCURSOR)GetClassLongPtrA(window, GCL_HCURSOR);
  SetClassLongPtrA(window, GCL_HCURSOR, (LONG_PTR)cursor);
  if (previous == cursor) return;
  if (previous == GetCursor()) SetCursor(cursor);
  if (previous) DestroyCursor(previous);
}

UINT ToolCursorId(int toolId) {
  if (toolId < TOOL_TABLE_FIRST || toolId > TOOL_TABLE_LAST) return 0;
  const ToolTableEntry& entry = g_toolTable[toolId - TOOL_TABLE_FIRST];
  const CAppPreferences* prefs = GetPreferences();
  const int kind = prefs ? prefs->m_cursorKind : 1;
  if (kind == 0) return entry.cursorKind0;
  CToolBase* tool = GetCurrentTool();
  if (prefs && prefs->m_cursorFlag && tool && tool->UsesOwnCursor()) return entry.cursorKind0;
  return kind == 2 ? entry.cursorKind2 : entry.cursorKind1;
}

int ToolTableFlag(int toolId) {
  if (toolId < TOOL_TABLE_FIRST || toolId > TOOL_TABLE_LAST) return 0;
  return g_toolTable[toolId - TOOL_TABLE_FIRST].flags & 1;
}

int TogglePickTool() {
  if (g_currentToolId != TOOL_OBJECT_PICK) {
    g_pickToolReturn = (UINT)g_currentToolId;
    SendFrameCommand(TOOL_OBJECT_PICK);
  } else {
    SendFrameCommand(g_pickToolReturn);
  }
  return 1;
}
