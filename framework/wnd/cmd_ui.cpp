/*
 * Asks a route of targets for a command's state and applies the answer to a menu item or a
 * control. DoUpdate sends the object itself along the route, and a handler answers through Enable,
 * SetCheck or SetText. These act on m_pMenu when it is set, otherwise on m_pOther, and change no
 * item when both are null.
 */
#include "framework/wnd/cmd_ui.h"

#include "framework/wnd/menu.h"
#include "framework/wnd/wnd.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"

void FwBeginUpdate(CCmdUI* ui) { ui->m_bContinueRouting = FALSE; }

// Call it after the handler, paired with FwBeginUpdate. The flag is cleared again so that one
// handler's ContinueRouting does not count for the next.
bool FwEndUpdate(CCmdUI* ui) {
  const bool handled = !ui->m_bContinueRouting;
  ui->m_bContinueRouting = FALSE;
  return handled;
}

void CCmdUI::Enable(BOOL on) {
  // Set before the early returns, so DoUpdate knows a handler decided even where nothing can be
  // enabled.
  m_bEnableChanged = TRUE;
  if (m_pMenu) {
    if (m_pSubMenu == nullptr)
      m_pMenu->EnableMenuItem(m_nIndex,
                              MF_BYPOSITION | (on ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    return;
  }
  if (m_pOther == nullptr) return;
  // A control losing the focus as it is disabled hands it to the next one.
  if (!on && ::GetFocus() == m_pOther->m_hWnd) {
    if (CWnd* parent = m_pOther->GetParent()) parent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
  }
  m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check) {
  if (m_pMenu) {
    if (m_pSubMenu == nullptr)
      m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
    m_pOther->SendMessage(BM_SETCHECK, (WPARAM)check);
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(const char* text) {
  if (m_pMenu) {
    // The item keeps its state; only its text changes.
    if (m_pSubMenu) return;
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                       ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | MF_HILITE);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    return;
  }
  if (m_pOther == nullptr) return;
  CString now;
  m_pOther->GetWindowText(now);
  // Writing only a changed text spares the control a repaint at repeated updates; null counts as
  // empty.
  if (now.Compare(text ? text : "") != 0) m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // labels and separators
  m_bEnableChanged = FALSE;
  const BOOL result = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (disableIfNoHandler && !m_bEnableChanged) {
    // With `info` passed, the command is only looked up, not run.
    FwCmdHandlerInfo info = {nullptr, nullptr};
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return result;
}
