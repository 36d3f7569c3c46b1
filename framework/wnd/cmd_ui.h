// Command-update objects: a command's state (enabled, checked, its text) asked of the update
// handlers before a menu opens or a bar is refreshed, and applied to the item they stand for:
// a menu item (m_pMenu at position m_nIndex) or a window (a bar's or dialog's control,
// m_pOther). The program's own bars use kinds of their own.
#pragma once
#include "platform/base/types.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;  // the item's place among those being updated
  UINT m_nIndexMax = 0;
  CMenu* m_pMenu = nullptr;        // the menu of the item
  CMenu* m_pSubMenu = nullptr;     // the item's pop-up, when it is one: left alone
  CMenu* m_pParentMenu = nullptr;  // the menu bar `m_pMenu` drops from
  CWnd* m_pOther = nullptr;        // the control the state goes to
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(const char* text);
  // Called by an update handler: the next target in the route is asked as well.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks `target`'s route for the state. With `disableIfNoHandler`, an item whose update
  // handlers left its state alone is enabled exactly when some target handles the command.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// An update that keeps only whether the command is enabled (`m_bEnabled`, starting as given):
// for asking a route before a command runs, or for an item the route does not update itself.
class CEnabledCmdUI : public CCmdUI {
 public:
  CEnabledCmdUI(UINT id, BOOL enabled) : m_bEnabled(enabled) { m_nID = id; }
  void Enable(BOOL on) override {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetText(const char*) override {}

  BOOL m_bEnabled;
};
