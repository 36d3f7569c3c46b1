// The notices to the roll-up panels: each notifier posts its message with (0, 0) to the panels
// of its row that are open, in the row's order, then tells the property bar's shared state
// what changed. Without a roll-up host only the property bar's step runs. Panel 12044 has no
// definition: nothing is ever delivered to it. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr int PANEL_UNDEFINED = 12044;
inline constexpr int PANEL_GROUP = 19456;
inline constexpr UINT PANEL_DOCUMENT_EDITED = 1249;

// 1224: the current tool changed.
void NotifyPanelsToolChanged();
// 1226: the object list changed; `all` reaches the tool settings, objects and channels panels.
void NotifyPanelsObjectsChanged(int all);
// 1227: another document became active, or the document was replaced.
void NotifyPanelsDocumentChanged();
// The active document was edited (at idle time); the property bar's fields read it again.
void NotifyPanelsDocumentEdited();
void NotifyPanels1233();
void NotifyPanels1238();
void NotifyPanels1236();
void NotifyPanels1232();
void NotifyPanelsMaskChanged();
void NotifyPanels1250();
// 1248: tool settings were edited; the objects panel too with `alsoObjects`.
void NotifyPanelsToolSettingsChanged(int alsoObjects);
// The one panel, when open.
void NotifyPanel(int panelId, UINT message, WPARAM wParam, LPARAM lParam);
// The first open panel of the colour, objects, tool settings, channels, macro, library and
// group panels.
void NotifyFirstPanel(UINT message, WPARAM wParam, LPARAM lParam);
