// The current tool of the application: the factory that makes the tool object of a tool id,
// the ways to the current tool and the view cursor, the status hint of the current tool, and
// the static tool table with the tool cursors, the tool flag and the pick-tool toggle.
#pragma once
#include "platform/base/types.h"

class CToolBase;
class CView;

// A new tool object for the id, or null after an out-of-memory report.
CToolBase* CreateTool(int toolId);
// What a tool id's row makes.
struct ToolFactoryRow {
  int toolId;  // 0: every other id
  const char* className;
  int undoTextId;
  int variant;
};
const ToolFactoryRow* ToolFactoryRowOf(int toolId);

// The status hint string id of the current tool.
int CurrentToolHintId();

// The global ways to the current tool: nothing without one.
void CurrentToolAbort();
void CurrentToolFinish();
void CurrentToolApplyState();
// Attaches it to the active view, when there is one.
void CurrentToolAttachView();
// The tool re-reads the tool state (after every settings and zoom change).
void RefreshCurrentTool();
// A view released its drawing context.
void CurrentToolViewReleased();
// 0: the program is never active in place in a container here.
int IsInPlaceActive();
// The active view's cursor from the current tool (forceArrow: the arrow).
void UpdateViewCursor(int forceArrow);

// Tool table.
inline constexpr int TOOL_TABLE_FIRST = 34501;
inline constexpr int TOOL_TABLE_LAST = 34533;
struct ToolTableEntry {
  UINT cursorKind1;
  UINT cursorKind0;  // the tool's own shape
  UINT cursorKind2;
  UINT reserved;
  UINT flags;  // bit 0: the composite is rebuilt after an object's edit state changes
};
extern const ToolTableEntry g_toolTable[TOOL_TABLE_LAST - TOOL_TABLE_FIRST + 1];
// The tool to return to from the pick tool.
extern UINT g_pickToolReturn;

// The cursor resource id of the tool under the user's cursor kind; 0 outside the table.
UINT ToolCursorId(int toolId);
int ToolTableFlag(int toolId);
// Switches to the pick tool, or back from it to the tool before; 1.
int TogglePickTool();
