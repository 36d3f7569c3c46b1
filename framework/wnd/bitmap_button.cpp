/*
 * Forces the owner-draw type on a button and turns the WM_DRAWITEM handed back by its parent into
 * a DrawItem call.
 */
#include "framework/wnd/bitmap_button.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BOOL CBitmapButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The low four bits hold the type: style 0x50010001 becomes 0x5001000B.
  return CButton::Create(text, (style & ~0xFu) | BS_OWNERDRAW, rect, parent, id);
}

BOOL CBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CButton::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
