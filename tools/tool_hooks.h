// What the tools ask of the shell: telling the open panels what changed. The shell installs
// its answers at start-up; until then, and for every entry left null, nothing is told.
#pragma once

struct ToolHooks {
  void (*notifyPanelsMaskChanged)(int flag);  // the panels' mask-changed notice
  void (*refreshBrushPreview)();              // the tool settings panel's brush preview
};

// Installs the table (null: none); entries left null do nothing.
void ToolSetHooks(const ToolHooks* hooks);
// The table in force, every entry set.
const ToolHooks& ToolHooksOf();
