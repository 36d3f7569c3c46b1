// The application's tool commands: the 32 tool commands, the seven group buttons of the
// toolbox and the brush-variant commands, with their update rules; a tool the active document
// cannot use is never refused with a message, its command switches to the eraser (34516)
// instead. While the Customize sheet runs every tool and group item is greyed. GUI thread only.
#pragma once
#include "platform/base/types.h"

// Shows or hides the property bar (res/ids.lrc ID_CMD_APP_PROPERTY_BAR).
inline constexpr UINT ID_APP_PROPERTY_BAR = 34804;

class CCmdUI;

// Whether the active document (or the undo mode) lets the tool be used: only the crop (34510), restore (34515), colour replace (34517), effect brush
// (34527) and graded fill (34532) tools have conditions.
bool ToolUsable(int toolId);

void ToolCommandRun(UINT id);
void ToolCommandUpdate(CCmdUI* ui);
// The group button posts its current tool as an accelerator would.
void ToolGroupCommandRun(UINT id);
void ToolGroupCommandUpdate(CCmdUI* ui);
void SubToolCommandRun(UINT id);
void SubToolCommandUpdate(CCmdUI* ui);
// The property bar's controls are enabled while the current tool uses them (the opacity
// slider while a document is open).
void PropBarItemUpdate(CCmdUI* ui);
// Shows or hides the property bar; checked while it is shown.
void PropertyBarCommandRun(UINT id);
void PropertyBarCommandUpdate(CCmdUI* ui);
