// Window objects of the standard controls: creation with the control's class and its calls
// as member functions that send the control's messages.
#pragma once
#include "framework/wnd/wnd.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/user/scroll.h"

// A label or other passive control, normally not addressed by its id.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  // The default id 0xFFFF is one that CCmdUI::DoUpdate passes over, so command updates leave such
  // a label alone.
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create(WC_STATICA, text, style, rect, parent, id);
  }
};

// Push buttons, check boxes and radio buttons alike: the type lies in the low bits of `style`, so
// the caller chooses it there.
class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTONA, text, style, rect, parent, id);
  }
  // 0 unchecked, 1 checked, 2 indeterminate, the same values CCmdUI::SetCheck sends.
  int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, (WPARAM)check); }
  // A set of bits, not one value: the check state is in the lowest two, with the pressed and focus
  // flags above them. Mask it before comparing.
  UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
  // Changes only the pressed look; the parent gets no click from it.
  void SetState(BOOL pressed) { SendMessage(BM_SETSTATE, (WPARAM)pressed); }
  // The low word holds the button's own bits, the high word the general window styles: 0x50010003
  // gives 3.
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
};

// Starts empty, since Create takes no text; fill it with SetWindowText. Positions count characters
// from 0.
class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDITA, "", style, rect, parent, id);
  }
  // `end` is not included: 2 and 5 select the characters 2, 3 and 4. 0 and -1 select everything,
  // and a start of -1 removes the selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE) {
    SendMessage(EM_SETSEL, (WPARAM)start, end);
    // Setting the selection does not scroll by itself, so the caret could otherwise stay out of
    // sight.
    if (!noScroll) SendMessage(EM_SCROLLCARET);
  }
  void GetSel(int& start, int& end) const {
    // The bounds are fetched through pointers because the message's return value packs both into
    // 16-bit halves, too small for positions above 65535.
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    start = (int)s;
    end = (int)e;
  }
  // With nothing selected the text goes in at the caret. The 0 means that the user cannot undo the
  // replacement.
  void ReplaceSel(LPCSTR text) { SendMessage(EM_REPLACESEL, 0, (LPARAM)text); }
  // Bounds what the user can enter; a longer text set by the program is not cut.
  void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
  UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
  BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, (WPARAM)modified); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) {
    return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)readOnly);
  }
};

// Indexes count from 0. Failures come back as the control's negative codes, LB_ERR (-1) or
// LB_ERRSPACE (-2), and are passed on unchecked.
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTBOXA, "", style, rect, parent, id);
  }
  // In a sorted list the new item may land anywhere, so use the returned index, not the count, for
  // a following SetItemData.
  int AddString(LPCSTR text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text); }
  // Puts the item exactly at `index` even in a sorted list; -1 appends it.
  int InsertString(int index, LPCSTR text) {
    return (int)SendMessage(LB_INSERTSTRING, (WPARAM)index, (LPARAM)text);
  }
  // Later items move down by one, so delete several from the highest index to the lowest.
  int DeleteString(UINT index) { return (int)SendMessage(LB_DELETESTRING, index); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
  int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
  // -1 clears the selection and also returns LB_ERR, which is then no failure. The parent is not
  // notified, so the caller must do what a user's choice would have triggered.
  int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)index); }
  // Matches the beginning of an item without regard to case. The search starts after `startAfter`
  // and wraps round; -1 searches from the top.
  int FindString(int startAfter, LPCSTR text) const {
    return (int)SendMessage(LB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text);
  }
  // Unlike FindString, the whole item must match: "Ab" finds "AB" but not "Abc".
  int FindStringExact(int startAfter, LPCSTR text) const {
    return (int)SendMessage(LB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text);
  }
  int SelectString(int startAfter, LPCSTR text) {
    return (int)SendMessage(LB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text);
  }
  void GetText(int index, CString& text) const;
  // A stored value of -1 looks the same as the error for a bad index.
  DWORD_PTR GetItemData(int index) const {
    return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)index);
  }
  int SetItemData(int index, DWORD_PTR data) {
    return (int)SendMessage(LB_SETITEMDATA, (WPARAM)index, (LPARAM)data);
  }
};

// Follows the same index and error rules as CListBox, through the CB_ messages.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  // For a drop-down type the height of `rect` takes in the opened list, so a rectangle as high as
  // the closed field leaves the list no room.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOXA, "", style, rect, parent, id);
  }
  int AddString(LPCSTR text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
  int InsertString(int index, LPCSTR text) {
    return (int)SendMessage(CB_INSERTSTRING, (WPARAM)index, (LPARAM)text);
  }
  int DeleteString(UINT index) { return (int)SendMessage(CB_DELETESTRING, index); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
  int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
  // -1 clears the selection and the edit field. As with the list box, the parent is not notified.
  int SetCurSel(int index) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)index); }
  int FindString(int startAfter, LPCSTR text) const {
    return (int)SendMessage(CB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text);
  }
  int FindStringExact(int startAfter, LPCSTR text) const {
    return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text);
  }
  int SelectString(int startAfter, LPCSTR text) {
    return (int)SendMessage(CB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text);
  }
  // Reads an item of the list; what the user typed into the edit field comes from GetWindowText.
  void GetLBText(int index, CString& text) const;
  DWORD_PTR GetItemData(int index) const {
    return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)index);
  }
  int SetItemData(int index, DWORD_PTR data) {
    return (int)SendMessage(CB_SETITEMDATA, (WPARAM)index, (LPARAM)data);
  }
};

// A scroll bar that is a window of its own, not the bar a window gets from its style bits.
class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_SCROLLBARA, "", style, rect, parent, id);
  }
  int GetScrollPos() const { return (int)SendMessage(SBM_GETPOS); }
  // Returns the position before the call.
  int SetScrollPos(int pos, BOOL redraw = TRUE) {
    return (int)SendMessage(SBM_SETPOS, (WPARAM)pos, redraw);
  }
  void SetScrollRange(int min, int max, BOOL redraw = TRUE) {
    SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, (WPARAM)min, max);
  }
  // The caller fills cbSize and fMask first; fields whose mask bit is missing are left unchanged
  // in the bar. GetScrollInfo needs both set as well.
  BOOL SetScrollInfo(const SCROLLINFO* info, BOOL redraw = TRUE) {
    return (BOOL)SendMessage(SBM_SETSCROLLINFO, (WPARAM)redraw, (LPARAM)info);
  }
  BOOL GetScrollInfo(SCROLLINFO* info) const {
    return (BOOL)SendMessage(SBM_GETSCROLLINFO, 0, (LPARAM)info);
  }
};

// The trackbar. Its scroll notifications come back to it reflected: a derived slider handles
// them with ON_WM_HSCROLL_REFLECT / ON_WM_VSCROLL_REFLECT (void HScroll(UINT code, UINT pos)).
class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  // Registers the class when it is not yet.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
  // TRUE asks for the redraw. Moving the thumb this way sends no scroll notification, so a
  // reflected handler may call it without calling itself again.
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
  int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
  // Two messages carry each bound as a full number, where the combined range message would cut
  // both to 16 bits. The first never redraws, so the trackbar is painted at most once, with both
  // bounds in place.
  void SetRange(int min, int max, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, FALSE, min);
    SendMessage(TBM_SETRANGEMAX, (WPARAM)redraw, max);
  }
  void SetRangeMin(int min, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, (WPARAM)redraw, min);
  }
  void SetRangeMax(int max, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMAX, (WPARAM)redraw, max);
  }
  // Works on a trackbar with automatic ticks: a range of 0 to 100 and a frequency of 10 mark every
  // tenth position.
  void SetTicFreq(int freq) { SendMessage(TBM_SETTICFREQ, (WPARAM)freq); }
  void ClearTics(BOOL redraw = FALSE) { SendMessage(TBM_CLEARTICS, (WPARAM)redraw); }
  // The step of an arrow key; SetPageSize sets that of Page Up, Page Down and a click beside the
  // thumb. Both return the previous size.
  int SetLineSize(int size) { return (int)SendMessage(TBM_SETLINESIZE, 0, size); }
  int SetPageSize(int size) { return (int)SendMessage(TBM_SETPAGESIZE, 0, size); }
};
