/*
 * Runs a picker button as a bar item that changes with the bar's orientation. Attach and
 * SetOrientation both end in FitOrientation, which derives the arrow flag and window size from the
 * item's current side, so the base must have stored that side first.
 */
#include "ui/controls/bar/bar_picker.h"

#include "platform/user/position.h"

IMPLEMENT_DYNAMIC(CBarPicker, CPickerButton)

CBarPicker::CBarPicker() {
  horzRect = {0, 0, 24, 22};
  vertRect = {0, 0, 24, 22};
}

CBarPicker::~CBarPicker() {
  // The pop-up goes before the button's window, while this object is still whole.
  DropPopup();
  if (m_hWnd) DestroyWindow();
}

BOOL CBarPicker::PreCreateWindow(CREATESTRUCTA& cs) {
  cs.style &= ~DWORD(WS_VISIBLE);
  return CPickerButton::PreCreateWindow(cs);
}

void CBarPicker::Attach(CAppToolbar* owner, HFONT font) {
  if (m_hWnd == 0 && owner) Create(WS_TABSTOP, horzRect, owner, commandId);
  InitItem(owner, font, this);
  FitOrientation();
}

void CBarPicker::SetOrientation(int side) {
  CPropBarItem::SetOrientation(side);
  FitOrientation();
}

void CBarPicker::FitOrientation() {
  if (Horizontal()) flags &= ~PICK_NOARROW;
  else flags |= PICK_NOARROW;
  // Without a window only the flag is updated; Attach calls this again after creating one, and the
  // size is applied then.
  if (m_hWnd == 0) return;
  const RECT& r = Horizontal() ? horzRect : vertRect;
  SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(nullptr, FALSE);
}

void CBarPicker::PickChosen(int) { NotifyItemCommit(); }
void CBarPicker::PickCancelled(int) { NotifyItemCancel(); }

LRESULT CBarPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (BarCustomizeFilter(m_hWnd, bar, bar ? bar->m_hWnd : 0, message, wParam, lParam, &result))
    return result;
  return CPickerButton::WindowProc(message, wParam, lParam);
}
