#include "ui/shell/rollup_commands.h"

#include <iterator>

#include "tools/settings/tool_panel.h"
#include "ui/shell/channels_panel.h"
#include "ui/shell/image_app.h"
#include "ui/shell/objects_panel.h"

namespace {

constexpr RollupPanelProc PANEL_PROCS[] = {
    {PANEL_TOOL_SETTINGS, ToolPanelProc},
    {PANEL_OBJECTS, ObjectsRollupProc},
    {PANEL_CHANNELS, ChannelsRollupProc},
};

}  // namespace

void ShellSetPanelProcedures(CRollupManager* manager) {
  manager->SetPanelProcedures(PANEL_PROCS, int(std::size(PANEL_PROCS)));
}

void CImageApp::ToolSettingsCommand() { ShowToolSettingsPanel(); }
