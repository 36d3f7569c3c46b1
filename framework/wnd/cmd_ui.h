// Command-update objects: a command's state (enabled, checked, its text) asked of the update
// handlers before a menu opens or a bar is refreshed, and applied to the item they stand for.
// The base applies it to a window (a bar's or dialog's control, m_pOther); menus and the
// program's bars use their own kinds.
#pragma once
#include "platform/base/types.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;  // the item's place among those being updated
  UINT m_nIndexMax = 0;
  CWnd* m_pOther = nullptr;  // the control the state goes to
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
