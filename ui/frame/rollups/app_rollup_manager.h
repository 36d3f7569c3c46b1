// The application's roll-up manager: the host of the roll-up panels, made when the main window
// is first shown and reached through g_rollupHost. It defines no panels yet, so every panel
// answers as one that is not open, and the notifiers reach nobody.
#pragma once
#include "ui/controls/rollup_access.h"

class CAppRollupManager : public CRollupHost {
 public:
  explicit CAppRollupManager(HWND owner) : m_owner(owner) {}
  virtual ~CAppRollupManager() = default;

  void DefinePanels() {}
  // Restores the saved roll-up layout: 1.
  int Restore() { return 1; }
  void Attach(HWND owner) { m_owner = owner; }
  void OwnerLayoutChanged() {}

  int GetPanelState(int) override { return 0; }
  HWND GetPanelWindow(int) override { return 0; }
  BOOL PostToPanel(int, UINT, WPARAM, LPARAM) override { return FALSE; }
  int SizePanel(int, int, int, int, int) override { return 0; }
  int GetPanelRect(int, RECT*) override { return 0; }
  void ShowAll(int show) override { m_shown = show; }
  UINT CommandForKey(UINT) override { return 0; }
  HWND GetOwner() override { return m_owner; }
  void SetPanelFlag(int, int) override {}

  HWND m_owner;
  int m_shown = 1;
};
