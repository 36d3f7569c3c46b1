/*
 * Tells the open roll-up panels and the property bar what has changed. The notifiers name their
 * panels to Post, which passes them one by one to NotifyPanel, where closed panels drop out. Panel
 * messages are posted, whereas the calls on g_propBarState are made directly, before the notifier
 * returns.
 */
#include "tools/settings/panel_notify.h"

#include <initializer_list>

#include "tools/settings/prop_bar_sets.h"
#include "tools/settings/prop_bar_state.h"
#include "ui/controls/rollup_access.h"

namespace {

constexpr UINT MSG_1232 = PANEL_VIEW_SCROLLED, MSG_1233 = PANEL_GEOMETRY_CHANGED;
constexpr UINT MSG_1236 = 1236, MSG_1238 = 1238, MSG_1250 = 1250;

void Post(std::initializer_list<int> panels, UINT message) {
  for (int panel : panels) NotifyPanel(panel, message, 0, 0);
}

}  // namespace

void NotifyPanel(int panelId, UINT message, WPARAM wParam, LPARAM lParam) {
  // Lists may name PANEL_UNDEFINED freely, as it is dropped here; a notifier that names it alone,
  // such as NotifyPanels1232, posts nothing.
  if (panelId == PANEL_UNDEFINED || !RollupIsShown(g_rollupPanels, panelId)) return;
  RollupPostMessage(g_rollupPanels, panelId, message, wParam, lParam);
}

void NotifyPanelsToolChanged() {
  Post({PANEL_TOOL_SETTINGS, PANEL_COLOUR, PANEL_OBJECTS, PANEL_MACRO, PANEL_UNDEFINED,
        PANEL_LIBRARY},
       PANEL_TOOL_CHANGED);
  // The shared state learns of the new tool before the bar is asked to show that tool's set.
  g_propBarState.OnToolChanged();
  PropBarShowToolSet();
}

void NotifyPanelsObjectsChanged(int all) {
  // With `all` 0 no panel gets a message, and only the property bar's step has an effect.
  if (all) Post({PANEL_TOOL_SETTINGS, PANEL_OBJECTS, PANEL_CHANNELS}, PANEL_OBJECTS_CHANGED);
  else Post({PANEL_UNDEFINED}, PANEL_OBJECTS_CHANGED);
  g_propBarState.OnObjectsChanged();
}

void NotifyPanelsDocumentChanged() {
  Post({PANEL_TOOL_SETTINGS, PANEL_COLOUR, PANEL_OBJECTS, PANEL_CHANNELS, PANEL_MACRO,
        PANEL_UNDEFINED, PANEL_LIBRARY},
       PANEL_DOCUMENT_CHANGED);
  g_propBarState.OnDocumentChanged();
}

void NotifyPanelsDocumentEdited() {
  Post({PANEL_UNDEFINED}, PANEL_DOCUMENT_CHANGED);
  // These panels get the edited notice here, not the one NotifyPanelsDocumentChanged sends them
  // for another document.
  Post({PANEL_OBJECTS, PANEL_CHANNELS, PANEL_TOOL_SETTINGS}, PANEL_DOCUMENT_EDITED);
  // An edit such as an undone move may have changed the selection the bar's fields show.
  g_propBarState.OnObjectsChanged();
}

void NotifyPanels1233() { Post({PANEL_TOOL_SETTINGS, PANEL_OBJECTS, PANEL_UNDEFINED}, MSG_1233); }

void NotifyPanels1238() { Post({PANEL_TOOL_SETTINGS}, MSG_1238); }

void NotifyPanels1236() {
  Post({PANEL_TOOL_SETTINGS, PANEL_OBJECTS, PANEL_UNDEFINED}, MSG_1236);
  g_propBarState.OnObjectsChanged();
}

void NotifyPanels1232() { Post({PANEL_UNDEFINED}, MSG_1232); }

void NotifyPanelsMaskChanged() {
  Post({PANEL_TOOL_SETTINGS, PANEL_CHANNELS, PANEL_OBJECTS, PANEL_UNDEFINED}, PANEL_MASK_CHANGED);
}

void NotifyPanels1250() { Post({PANEL_OBJECTS}, MSG_1250); }

void NotifyPanelsToolSettingsChanged(int alsoObjects) {
  Post({PANEL_TOOL_SETTINGS}, PANEL_TOOL_SETTINGS_CHANGED);
  if (alsoObjects) Post({PANEL_OBJECTS}, PANEL_TOOL_SETTINGS_CHANGED);
}

void NotifyFirstPanel(UINT message, WPARAM wParam, LPARAM lParam) {
  // The order is the priority: with the colour panel closed and objects and channels both open,
  // only objects gets the message. With none open it is dropped.
  for (int panel : {PANEL_COLOUR, PANEL_OBJECTS, PANEL_TOOL_SETTINGS, PANEL_CHANNELS,
                    PANEL_UNDEFINED, PANEL_MACRO, PANEL_LIBRARY, PANEL_GROUP}) {
    if (panel != PANEL_UNDEFINED && RollupIsShown(g_rollupPanels, panel)) {
      RollupPostMessage(g_rollupPanels, panel, message, wParam, lParam);
      return;
    }
  }
}
