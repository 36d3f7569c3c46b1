// The edits of the value field: the character filter every one of them has, the edit part's
// keys (Esc, Enter, Tab, the arrows) and its take-over of typed text, the pop-up editor, and the
// buddy unit list.
#include <cstring>
#include <string>

#include "foundation/units.h"
#include "foundation/units_locale.h"
#include "framework/core/module_state.h"
#include "framework/wnd/wm_entries.h"
#include "platform/comctl/property_sheet.h"
#include "platform/controls/controls.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "ui/controls/value_field.h"

IMPLEMENT_DYNAMIC(CValueEdit, CEdit)
IMPLEMENT_DYNAMIC(CValueFieldEdit, CValueEdit)
IMPLEMENT_DYNAMIC(CValuePopupEdit, CValueEdit)
IMPLEMENT_DYNAMIC(CUnitListCtrl, CComboBox)

BEGIN_MESSAGE_MAP(CValueEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CValueFieldEdit, CValueEdit)
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_KILLFOCUS()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_GETDLGCODE, &CValueFieldEdit::OnGetDlgCode)
  ON_MESSAGE(WM_HELP, &CValueFieldEdit::OnHelpInfo)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CValuePopupEdit, CValueEdit)
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_GETDLGCODE, &CValuePopupEdit::OnGetDlgCode)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CUnitListCtrl, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &CUnitListCtrl::OnSelChange)
END_MESSAGE_MAP()

namespace {

constexpr int POPUP_EDIT_ID = 4;

// A text the unit can read, or the sign a number begins with while it is typed.
bool Readable(LPCSTR text, int unit) {
  if (UnitParse(text, unit, nullptr)) return true;
  while (*text == ' ') ++text;
  if (!UnitLocaleReady()) return false;
  const UnitLocale& loc = UnitLocaleState();
  return *text && (std::strcmp(text, loc.negative) == 0 || std::strcmp(text, loc.positive) == 0);
}

// The text the field shows taken over as its value.
void TakeOver(CValueField* field) {
  field->SetValue(field->ParseText(TRUE), VF_INTERNAL);
  field->Notify(VFN_COMMITTED);
}

// Enter and Esc press the sheet's OK and Cancel on a page; in a plain dialog Enter presses its
// default button (IDOK without one) and Esc sends it IDCANCEL.
void PressButton(HWND parent, int id) {
  if (const HWND sheet = PropSheetOfPage(parent)) {
    ::SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(sheet, id));
  } else if (id == IDOK) {
    const LRESULT def = SendMessageA(parent, DM_GETDEFID, 0, 0);
    DlgPressButton(parent, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
  } else {
    ::SendMessageA(parent, WM_COMMAND, id, 0);
  }
}

}  // namespace

bool CValueEdit::ReadValue(double* internal) const {
  if (m_owner == nullptr) return false;
  CString text;
  GetWindowText(text);
  double shown = 0;
  if (!UnitParse(text, m_owner->m_unit, &shown)) return false;
  *internal = m_owner->FromDisplay(shown);
  return true;
}

void CValueEdit::SetOwnerFont() {
  const HWND parent = m_owner ? ::GetParent(m_owner->m_hWnd) : 0;
  if (parent) SendMessage(WM_SETFONT, (WPARAM)::SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
}

void CValueEdit::OnChar(UINT ch, UINT, UINT) {
  if (ch == '\t' || ch == '\r' || ch == 0x1B) return;
  if (m_owner == nullptr) {
    Default();
    return;
  }
  CString before;
  GetWindowText(before);
  int start = 0, end = 0;
  GetSel(start, end);
  Default();
  CString after;
  GetWindowText(after);
  const bool minus = ch == '-' && !(m_owner->m_min < VF_NO_STEP);
  if (minus || !Readable(after, m_owner->m_unit)) {
    SetWindowText(before);
    SetSel(start, end);
    SetModify(TRUE);
    MessageBeep(0);
    return;
  }
  if (m_notify && after != before) m_owner->Notify(VFN_EDITED);
}

void CValueFieldEdit::OnKeyDown(UINT key, UINT, UINT) {
  CValueField* field = m_owner;
  const HWND parent = ::GetParent(field->m_hWnd);
  const MSG* msg = GetCurrentMessage();
  switch (key) {
    case VK_ESCAPE:
    case VK_CANCEL: PressButton(parent, IDCANCEL); return;
    case VK_RETURN:
      TakeOver(field);
      PressButton(parent, IDOK);
      return;
    case VK_TAB:
      ::SendMessageA(parent, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
      return;
    case VK_INSERT:
    case VK_DELETE:
      Default();
      field->Notify(VFN_EDITED);
      field->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
      return;
    case VK_UP:
    case VK_DOWN: field->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam); return;
    case VK_PRIOR:
    case VK_NEXT:
      // Ctrl+Page Up and Ctrl+Page Down turn the pages of a tabbed dialog round the field.
      if (!DlgTurnPage(m_hWnd, key, msg->lParam)) Default();
      return;
    default: Default(); return;
  }
}

void CValueFieldEdit::OnKeyUp(UINT key, UINT, UINT) {
  const MSG* msg = GetCurrentMessage();
  if (key == VK_UP || key == VK_DOWN)
    m_owner->SendMessage(WM_KEYUP, msg->wParam, msg->lParam);
  else
    Default();
}

void CValueFieldEdit::OnKillFocus(CWnd*) {
  Default();
  if (!GetModify()) return;
  // Without live stepping an empty text stays as it is.
  if (!m_owner->m_liveStep && GetWindowTextLength() == 0) return;
  TakeOver(m_owner);
}

void CValueFieldEdit::OnContextMenu(CWnd*, CPoint point) {
  m_owner->SendMessage(WM_CONTEXTMENU, (WPARAM)m_owner->m_hWnd, MAKELPARAM(point.x, point.y));
}

namespace {

// The keys the edit part's key handler acts on.
bool IsFieldKey(WPARAM key) {
  switch (key) {
    case VK_ESCAPE: case VK_CANCEL: case VK_RETURN: case VK_TAB: case VK_INSERT: case VK_DELETE:
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: return true;
    default: return false;
  }
}

}  // namespace

// Every key it handles and every typed key are the field's; a key with Ctrl or Alt beyond those
// is asked for only when the edit takes it (Ctrl+X), so that the accelerators of the window's
// owner (a roll-up's frame) still get Ctrl+Z or Ctrl+F6.
LRESULT CValueFieldEdit::OnGetDlgCode(WPARAM, LPARAM lParam) {
  return EditCodeTakingKeys(Default(), reinterpret_cast<const MSG*>(lParam), IsFieldKey);
}

LRESULT CValueFieldEdit::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  return m_owner->SendMessage(WM_HELP, wParam, lParam);
}

CValuePopupEdit* CValuePopupEdit::Open(CValueField* owner, const RECT& screen) {
  const std::string frameClass = AfxRegisterWndClass(CS_SAVEBITS, LoadCursorA(0, IDC_ARROW),
                                                     (HBRUSH)(COLOR_WINDOW + 1));
  const HWND frame = CreateWindowExA(0, frameClass.c_str(), "", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                     screen.left, screen.top, screen.right - screen.left,
                                     screen.bottom - screen.top, ::GetParent(owner->m_hWnd), 0,
                                     AfxGetInstanceHandle(), nullptr);
  if (frame == 0) return nullptr;
  auto* edit = new CValuePopupEdit(owner);
  edit->m_frame = frame;
  RECT client;
  ::GetClientRect(frame, &client);
  // A failed creation has deleted the object and its frame.
  if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, client,
                    CWnd::FromHandle(frame), POPUP_EDIT_ID))
    return nullptr;
  edit->SetOwnerFont();
  if (owner->m_textLimit) edit->SetLimitText((UINT)owner->m_textLimit);
  CString text;
  owner->GetText(text);
  edit->SetWindowText(text);
  edit->m_armed = true;
  edit->SetFocus();
  edit->SetSel(0, -1);
  return edit;
}

void CValuePopupEdit::Close() {
  const HWND frame = m_frame;
  ::DestroyWindow(frame);
}

void CValuePopupEdit::PostNcDestroy() {
  if (m_owner && m_owner->m_popup == this) m_owner->m_popup = nullptr;
  const HWND frame = m_frame;
  delete this;
  if (frame && IsWindow(frame)) ::DestroyWindow(frame);
}

void CValuePopupEdit::Commit() {
  m_armed = false;
  double value = 0;
  const bool read = ReadValue(&value);
  ::PostMessageA(m_frame, WM_CLOSE, 0, 0);
  CValueField* field = m_owner;
  if (read) field->SetValue(value, VF_INTERNAL);
  field->Notify(VFN_COMMITTED);
  field->Invalidate();
  field->SetFocus();
}

void CValuePopupEdit::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_RETURN) {
    Commit();
  } else if (key == VK_ESCAPE) {
    m_armed = false;
    ::PostMessageA(m_frame, WM_CLOSE, 0, 0);
    m_owner->SetFocus();
  } else {
    Default();
  }
}

void CValuePopupEdit::OnKillFocus(CWnd*) {
  Default();
  if (m_armed) Commit();
}

// Enter and Esc are the pop-up's; the other keys with Ctrl or Alt as in the field.
LRESULT CValuePopupEdit::OnGetDlgCode(WPARAM, LPARAM lParam) {
  return EditCodeTakingKeys(Default(), reinterpret_cast<const MSG*>(lParam), IsEnterOrEscape);
}

// The dialog hears of a unit picked here as of one picked from the field's menu.
void CUnitListCtrl::OnSelChange() {
  const int before = m_owner->m_unit;
  m_owner->SetUnitFromList(0);
  if (m_owner->m_unit != before) m_owner->Notify(VFN_UNIT_CHANGED);
}
