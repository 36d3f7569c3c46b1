// The application's roll-up manager: the host of the program's roll-up panels, made when the
// main window is first shown and reached through g_rollupHost. It restores the panels from
// the roll-up layout or, without one, defines them from the program's table, and always
// provides the group page that pages are dropped on. The panels' dialog procedures are given
// by the shell, which knows them.
#pragma once
#include "ui/frame/rollups/rollup_manager.h"

// The group menu's command range.
inline constexpr UINT ROLLUP_GROUP_FIRST = 33790;
inline constexpr UINT ROLLUP_GROUP_LAST = 33799;
inline constexpr int ROLLUP_PANEL_DEFS = 6;
// The group page: its panel id (also its template), title and open command.
inline constexpr int ROLLUP_GROUP_PANEL = 19456;
inline constexpr UINT ROLLUP_STR_GROUP_PANEL = 19475;
inline constexpr UINT ROLLUP_GROUP_PANEL_COMMAND = 33418;

// The program's panels, in the order they are defined.
extern const RollupPanelDef g_rollupPanelDefs[ROLLUP_PANEL_DEFS];

// The group page: a static text that asks for pages to be dropped on it.
class CExtraRollupPage : public CTreeRollupPanel {
  DECLARE_SERIAL(CExtraRollupPage)
 public:
  CExtraRollupPage() = default;
  CExtraRollupPage(CRollupGroupPanel* window, int panelId, UINT templateId, UINT openCommand)
      : CTreeRollupPanel(window, panelId, templateId, openCommand, templateId, 0, 1) {}
};

class CAppRollupManager : public CRollupManager {
 public:
  explicit CAppRollupManager(HWND owner) : CRollupManager(owner) {}
  ~CAppRollupManager() override;

  // The layout file, else the program's table; a definition the file lacks is added, and the
  // group page when there is none. True.
  bool DefinePanels();
  // Saves the layout with `save`; true.
  bool Shutdown(int save);
  // Shows the panel, unrolled; true.
  bool OpenPanel(int panelId);
};
