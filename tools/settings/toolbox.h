// The toolbox's start: the bar item kinds of every command a bar may show, the flyout groups,
// and the program's built-in toolbars registered with the toolbar module, once at start-up.
#pragma once
#include "platform/base/types.h"

class CWinApp;

// The commands of the toolbox's seven group buttons (res/ids.lrc); their handlers come with
// the flyouts, until then the buttons are greyed.
inline constexpr UINT ID_TOOL_GROUP_FIRST = 34720;
inline constexpr UINT ID_TOOL_GROUP_LAST = 34726;
// The standard bar and the toolbox.
inline constexpr int BAR_STANDARD = 1016;
inline constexpr int BAR_TOOLBOX = 1002;

void ToolboxCreateButtons(CWinApp* app);
