/*
 * Keeps one table of callbacks whose entries are never null, so the tools can call through it
 * unchecked.
 */
#include "tools/tool_hooks.h"

namespace {

ToolHooks Defaults() {
  ToolHooks h;
  h.notifyPanelsMaskChanged = [](int) {};  // no panels to tell
  h.refreshBrushPreview = [] {};           // no preview to refresh
  return h;
}

ToolHooks g_hooks = Defaults();

}  // namespace

void ToolSetHooks(const ToolHooks* hooks) {
  const ToolHooks defaults = Defaults();
  // An install starts from the defaults again, so an entry set earlier and null now does nothing.
  g_hooks = defaults;
  if (!hooks) return;
  if (hooks->notifyPanelsMaskChanged) g_hooks.notifyPanelsMaskChanged = hooks->notifyPanelsMaskChanged;
  if (hooks->refreshBrushPreview) g_hooks.refreshBrushPreview = hooks->refreshBrushPreview;
}

const ToolHooks& ToolHooksOf() { return g_hooks; }
