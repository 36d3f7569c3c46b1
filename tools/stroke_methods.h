// The automation methods that play recorded strokes and fills of the fill tool: the settings
// calls set the server's tool (of the call's tool id) and its script tool state, the point
// calls build a stroke command on it, and the end call runs it (or, after a path stamp call,
// stamps it as that call's figure, tools/path_stamp_methods.h); the strokes along the current
// path and the mask's outline run on that tool at once; the fill tool's point call runs its
// fill command; the colour fill's call runs its command. GUI thread only.
#pragma once

class CAutomationServer;
class CToolBase;
struct ToolState;

// Registers their rows (58, 59, 60, 201, the stroke settings calls, 140, 144, 145, 159, 274,
// 290, 49, 261, 158 and the colour fill's 88) in the dispatch map.
void ToolsRegisterMethods();
// The server's tool of the id, bound to the script's tool state (loaded from the settings when
// the tool changes), which the state's answer is.
ToolState* ToolScriptState(CAutomationServer& server, int toolId);
// The script's tool state lets go of the images it loaded when `tool`, bound to it, ends; the
// next settings call loads it anew.
void ToolScriptStateEnd(const CToolBase* tool);
