// The application's roll-up manager: the host of the program's roll-up panels, made when the
// main window is first shown and reached through g_rollupHost. It defines the six panels of
// the program; their dialog procedures are given by the shell, which knows them.
#pragma once
#include "ui/frame/rollups/rollup_manager.h"

// The group menu's command range.
inline constexpr UINT ROLLUP_GROUP_FIRST = 33790;
inline constexpr UINT ROLLUP_GROUP_LAST = 33799;
inline constexpr int ROLLUP_PANEL_DEFS = 6;

// The program's panels, in the order they are defined.
extern const RollupPanelDef g_rollupPanelDefs[ROLLUP_PANEL_DEFS];

class CAppRollupManager : public CRollupManager {
 public:
  explicit CAppRollupManager(HWND owner) : CRollupManager(owner) {}
  ~CAppRollupManager() override;

  // Registers the definitions; true.
  bool DefinePanels();
  // Restores the saved roll-up layout: 1.
  int Restore() { return 1; }
  void Attach(HWND owner) { m_owner = m_commandTarget = owner; }
  void OwnerLayoutChanged() {}
  // Saves the layout with `save`; true.
  bool Shutdown(int save);
  // Shows the panel, unrolled; true.
  bool OpenPanel(int panelId);
};
