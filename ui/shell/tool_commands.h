// The application's tool commands (CImageApp's handlers, ui/shell/tool_commands.cpp): the 32
// tool commands, the seven group buttons of the toolbox and the brush-variant commands, with
// their update rules; a tool the active document cannot use is never refused with a message,
// its command switches to the eraser (34516) instead. While the Customize sheet runs every tool
// and group item is greyed. The property bar's show command and its controls' updates. GUI
// thread only.
#pragma once
#include "platform/base/types.h"

// Shows or hides the property bar (res/ids.lrc ID_CMD_APP_PROPERTY_BAR).
inline constexpr UINT ID_APP_PROPERTY_BAR = 34804;

class CCmdUI;

// Whether the active document (or the undo mode) lets the tool be used: only the crop (34510), restore (34515), colour replace (34517), effect brush
// (34527) and graded fill (34532) tools have conditions.
bool ToolUsable(int toolId);
