/*
 * Turns a combo box into a bar item. Attach creates the window, subclasses the edit part when
 * there is one, and then starts the item. Notifications come back through OnChildNotify, which
 * picks one handler by code; a changed selection becomes the item's commit and a lost focus its
 * cancel. Both window procedures ask BarCustomizeFilter first and pass a message on to the control
 * only when the filter declines it.
 */
#include "ui/controls/bar/bar_combo.h"

#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "ui/controls/combo_fit.h"

IMPLEMENT_DYNAMIC(CBarCombo, CComboBox)

LRESULT CBarComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (owner && BarCustomizeFilter(m_hWnd, owner->bar, owner->bar ? owner->bar->m_hWnd : 0,
                                  message, wParam, lParam, &result))
    return result;
  return CEdit::WindowProc(message, wParam, lParam);
}

CBarCombo::CBarCombo() { edit.owner = this; }

CBarCombo::~CBarCombo() {
  // The edit is released while its window still exists, because destroying the combo takes the
  // edit window with it.
  if (edit.m_hWnd) edit.UnsubclassWindow();
  if (m_hWnd) DestroyWindow();
}

BOOL CBarCombo::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style &= ~DWORD(WS_VISIBLE);
  return CComboBox::PreCreateWindow(cs);
}

void CBarCombo::Attach(CAppToolbar* owner, HFONT font) {
  if (m_hWnd == 0 && owner) {
    const RECT r = horzRect;
    // A combo box counts its dropped list in the height given at creation, so 200 is not the
    // height of the closed control.
    Create(WS_CHILD | comboStyle, {0, 0, r.right - r.left, 200}, owner, commandId);
  }
  if (m_hWnd) {
    SendMessage(CB_SETEXTENDEDUI, TRUE);
    // A CBS_DROPDOWNLIST combo has no edit child and skips this; the test of edit.m_hWnd keeps a
    // second Attach from subclassing twice.
    if (const HWND child = ::GetWindow(m_hWnd, GW_CHILD); child && edit.m_hWnd == 0)
      edit.SubclassWindow(child);
  }
  InitItem(owner, font, this);
}

// On a screen 1080 pixels high the limits are 720 and 360.
int CBarCombo::DropMax() const { return GetSystemMetrics(SM_CYSCREEN) * 2 / 3; }
int CBarCombo::DropMin() const { return GetSystemMetrics(SM_CYSCREEN) / 3; }

int CBarCombo::OnDropDown() { return ComboFitDropHeight(this, DropMax(), DropMin()); }

int CBarCombo::OnSelChange() {
  NotifyItemCommit();
  return 1;
}

int CBarCombo::OnComboKillFocus() {
  NotifyItemCancel();
  return 1;
}

BOOL CBarCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_COMMAND) return CComboBox::OnChildNotify(message, wParam, lParam, result);
  int handled = 0;
  switch (HIWORD(wParam)) {
    case CBN_DROPDOWN: handled = OnDropDown(); break;
    case CBN_CLOSEUP: handled = OnCloseUp(); break;
    case CBN_DBLCLK: handled = OnDblClk(); break;
    case CBN_EDITCHANGE: handled = OnEditChange(); break;
    case CBN_EDITUPDATE: handled = OnEditUpdate(); break;
    // CBN_ERRSPACE is negative while HIWORD is unsigned, so without the cast this case would not
    // match.
    case WORD(CBN_ERRSPACE): handled = OnErrSpace(); break;
    case CBN_SELENDCANCEL: handled = OnSelEndCancel(); break;
    case CBN_SELENDOK: handled = OnSelEndOk(); break;
    case CBN_KILLFOCUS: handled = OnComboKillFocus(); break;
    case CBN_SELCHANGE: handled = OnSelChange(); break;
    case CBN_SETFOCUS: handled = OnComboSetFocus(); break;
    default: return CComboBox::OnChildNotify(message, wParam, lParam, result);
  }
  if (result) *result = handled;
  // A handler that answers 0 leaves the notification unclaimed, so it goes on to the parent's
  // normal handling.
  return handled != 0;
}

LRESULT CBarCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (BarCustomizeFilter(m_hWnd, bar, bar ? bar->m_hWnd : 0, message, wParam, lParam, &result))
    return result;
  return CComboBox::WindowProc(message, wParam, lParam);
}
