/*
 * Holds the run-time class data of the control objects and the calls kept out of the header:
 * reading an item's text, length first, and creating a trackbar once its class is registered.
 */
#include "framework/wnd/controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {

// An item's text through its length and text messages.
void ItemText(const CWnd* control, UINT lengthMessage, UINT textMessage, int index, CString& text) {
  const LRESULT length = control->SendMessage(lengthMessage, (WPARAM)index);
  // A bad index answers with a negative length and yields an empty string.
  if (length < 0) {
    text.Empty();
    return;
  }
  control->SendMessage(textMessage, (WPARAM)index, (LPARAM)text.GetBufferSetLength((int)length));
  // Takes the length from the text really written, as the announced one may be larger.
  text.ReleaseBuffer();
}

}  // namespace

void CListBox::GetText(int index, CString& text) const {
  ItemText(this, LB_GETTEXTLEN, LB_GETTEXT, index, text);
}

void CComboBox::GetLBText(int index, CString& text) const {
  ItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!TrackbarRegisterClass()) return FALSE;
  return CWnd::Create(TRACKBAR_CLASSA, "", style, rect, parent, id);
}
