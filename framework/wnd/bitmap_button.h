// The owner-drawn button: a push button of BS_OWNERDRAW whose parent's WM_DRAWITEM comes back
// to the object, which draws it in DrawItem. Derived buttons draw their own faces.
#pragma once
#include "framework/wnd/controls.h"

class CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
 public:
  // `style` gets BS_OWNERDRAW in place of any other button type.
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The button's face for the state in `item` (ODS_SELECTED, ODS_DISABLED, ODS_FOCUS).
  virtual void DrawItem(LPDRAWITEMSTRUCT item) = 0;

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
