/*
 * Moves values between a dialog's members and its controls, and checks them. Each DDX_ call first
 * goes through PrepareCtrl or PrepareEditCtrl, which note the control on the CDataExchange, then
 * reads or writes it by the direction in m_bSaveAndValidate. A failed parse or DDV_ check ends in
 * Fail, which uses that noted control for the focus and leaves by an exception. So a DDV_ call has
 * to come straight after the DDX_ call of its field, or the focus goes to another control.
 */
#include "framework/wnd/data_exchange.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/core/exceptions.h"
#include "framework/doc/app.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"

namespace {

// The boxes of failed fields.
constexpr char TEXT_PARSE_INT[] = "Please enter an integer.";
constexpr char TEXT_PARSE_UINT[] = "Please enter a positive integer.";
constexpr char TEXT_PARSE_REAL[] = "Please enter a number.";
// RangeCheck casts its limits to long long, unsigned long long or double to suit these three
// formats, so a conversion changed here has to be changed there too.
constexpr char TEXT_RANGE_INT[] = "Please enter an integer between %lld and %lld.";
constexpr char TEXT_RANGE_UINT[] = "Please enter an integer between %llu and %llu.";
constexpr char TEXT_RANGE_REAL[] = "Please enter a number between %g and %g.";
constexpr char TEXT_MAX_CHARS[] = "Please enter no more than %d characters.";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The whole text as a decimal integer (blanks around it allowed) within [min, max].
bool ParseInteger(const char* text, long long min, long long max, long long* out) {
  while (IsBlank(*text)) ++text;
  if (*text == 0) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  // No digits at all leaves end at the start; a number beyond long long gives ERANGE.
  if (end == text || errno == ERANGE) return false;
  while (IsBlank(*end)) ++end;
  // Anything but blanks after the digits refuses the whole text: " 42 " gives 42, "42x" fails.
  // Both limits are allowed values.
  if (*end != 0 || value < min || value > max) return false;
  *out = value;
  return true;
}

bool ParseUnsigned(const char* text, unsigned long long max, unsigned long long* out) {
  while (IsBlank(*text)) ++text;
  // strtoull would take "-1" and wrap it to the largest value, so the first character must be a
  // digit; "+5" is refused too. It also means there is always a number to convert, and no test for
  // an unmoved end is needed.
  if (*text < '0' || *text > '9') return false;  // no sign
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno == ERANGE) return false;
  while (IsBlank(*end)) ++end;
  if (*end != 0 || value > max) return false;
  *out = value;
  return true;
}

bool ParseReal(const char* text, double* out) {
  while (IsBlank(*text)) ++text;
  if (*text == 0) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  // strtod also accepts "inf" and "nan", which isfinite refuses; "1e400" overflows and is refused
  // as well.
  if (end == text || errno == ERANGE || !std::isfinite(value)) return false;
  while (IsBlank(*end)) ++end;
  if (*end != 0) return false;
  *out = value;
  return true;
}

CString WindowText(HWND hwnd) {
  CString text;
  const int length = GetWindowTextLengthA(hwnd);
  // The count given to the call includes the terminating null, hence one more than the length.
  GetWindowTextA(hwnd, text.GetBufferSetLength(length), length + 1);
  text.ReleaseBuffer();
  return text;
}

template <class T>
void TextSigned(CDataExchange* pDX, int id, T& value) {
  const HWND control = pDX->PrepareEditCtrl(id);
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format("%lld", (long long)value);
    SetWindowTextA(control, text);
    return;
  }
  long long parsed = 0;
  // The limits are those of the member's own type, so the cast below loses nothing. With a 32-bit
  // int, "2147483648" gets the same box as "abc".
  if (!ParseInteger(WindowText(control), std::numeric_limits<T>::min(),
                    std::numeric_limits<T>::max(), &parsed))
    pDX->FailWith(TEXT_PARSE_INT);
  // Reached only with a good number, as FailWith does not return; a failed field keeps its
  // member's old value.
  value = (T)parsed;
}

template <class T>
void TextReal(CDataExchange* pDX, int id, T& value, int digits) {
  const HWND control = pDX->PrepareEditCtrl(id);
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    // Shows at most `digits` significant digits, without trailing zeros: 2.50 appears as 2.5.
    text.Format("%.*g", digits, (double)value);
    SetWindowTextA(control, text);
    return;
  }
  double parsed = 0;
  // A float member refuses "1e39" here, since the double holds it but the float does not.
  if (!ParseReal(WindowText(control), &parsed) || std::fabs(parsed) > std::numeric_limits<T>::max())
    pDX->FailWith(TEXT_PARSE_REAL);
  value = (T)parsed;
}

// Selection of a list or combo box by text: the exact message or the prefix one, with the
// messages of the control's kind.
struct ListMessages {
  // Index, SelectedText and String serve both kinds of control through these members. The tables
  // below are filled by position, so their entries must keep this order.
  UINT getCurSel, setCurSel, getText, getTextLen, find, findExact, select;
};
constexpr ListMessages LIST_BOX = {LB_GETCURSEL,  LB_SETCURSEL,       LB_GETTEXT,     LB_GETTEXTLEN,
                                   LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SELECTSTRING};
constexpr ListMessages COMBO_BOX = {CB_GETCURSEL,    CB_SETCURSEL,  CB_GETLBTEXT,
                                    CB_GETLBTEXTLEN, CB_FINDSTRING, CB_FINDSTRINGEXACT,
                                    CB_SELECTSTRING};

void Index(CDataExchange* pDX, int id, int& index, const ListMessages& m) {
  const HWND control = pDX->PrepareCtrl(id);
  // No selection reads as -1, and writing -1 clears the selection, so that value survives a round
  // trip.
  if (pDX->m_bSaveAndValidate)
    index = (int)SendMessageA(control, m.getCurSel, 0, 0);
  else
    SendMessageA(control, m.setCurSel, (WPARAM)index, 0);
}

CString SelectedText(HWND control, const ListMessages& m) {
  const int sel = (int)SendMessageA(control, m.getCurSel, 0, 0);
  CString text;
  // Nothing selected gives the empty string.
  if (sel < 0) return text;
  const int length = (int)SendMessageA(control, m.getTextLen, (WPARAM)sel, 0);
  if (length < 0) return text;
  // The message carries no buffer size and the control writes the whole item, so the buffer must
  // first be made as long as the item.
  SendMessageA(control, m.getText, (WPARAM)sel, (LPARAM)text.GetBufferSetLength(length));
  text.ReleaseBuffer();
  return text;
}

// An editable combo box keeps what was typed; a list keeps only its items.
bool EditableCombo(HWND control, const ListMessages& m) {
  // Kinds are told apart by the address of the table, so `m` must refer to COMBO_BOX itself; a
  // copy would pass for a list. The low two style bits hold the combo type: 3 is CBS_DROPDOWNLIST,
  // which has no edit field, while 1 and 2 have one.
  return &m == &COMBO_BOX && (GetWindowLongA(control, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
}

void String(CDataExchange* pDX, int id, CString& value, const ListMessages& m, bool exact) {
  const HWND control = pDX->PrepareCtrl(id);
  const bool editable = EditableCombo(control, m);
  if (pDX->m_bSaveAndValidate) {
    // Typed text need not match an item, so an editable combo is read through its window text and
    // not its selection.
    value = editable ? WindowText(control) : SelectedText(control, m);
    return;
  }
  int index = -1;
  // The exact search only finds, so the item is selected in a second step; the prefix message
  // finds and selects at once. Both start at -1, which searches from the first item.
  if (exact) {
    index = (int)SendMessageA(control, m.findExact, (WPARAM)-1, (LPARAM)value.GetString());
    if (index >= 0) SendMessageA(control, m.setCurSel, (WPARAM)index, 0);
  } else {
    index = (int)SendMessageA(control, m.select, (WPARAM)-1, (LPARAM)value.GetString());
  }
  if (index < 0) {
    // Without a match, the earlier selection must not stay. Clearing it also empties a combo's
    // edit field, so the text is set afterwards.
    SendMessageA(control, m.setCurSel, (WPARAM)-1, 0);
    if (editable) SetWindowTextA(control, value);
  }
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  const HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_hWndLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  const HWND control = PrepareCtrl(id);
  // Must follow PrepareCtrl, which resets the flag.
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::FailWith(const CString& text) {
  // The box takes the focus while it is up, so Fail moves the focus only after it has closed.
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  Fail();
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    SetFocus(m_hWndLastControl);
    // The range 0 to -1 selects all the text, so that typing replaces it.
    if (m_bEditLastControl) SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  FwThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { TextSigned(pDX, id, value); }

void DDX_Text(CDataExchange* pDX, int id, long& value) { TextSigned(pDX, id, value); }

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
  const HWND control = pDX->PrepareEditCtrl(id);
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format("%u", value);
    SetWindowTextA(control, text);
    return;
  }
  // Parsed in the wider type first, so that a number above UINT's maximum is refused and not cut
  // down.
  unsigned long long parsed = 0;
  if (!ParseUnsigned(WindowText(control), std::numeric_limits<UINT>::max(), &parsed))
    pDX->FailWith(TEXT_PARSE_UINT);
  value = (UINT)parsed;
}

// With 15 digits 0.1 shows as 0.1. A float needs the smaller count below: 0.1f at 15 digits would
// show as 0.100000001490116, at 7 as 0.1.
void DDX_Text(CDataExchange* pDX, int id, double& value) { TextReal(pDX, id, value, 15); }

void DDX_Text(CDataExchange* pDX, int id, float& value) { TextReal(pDX, id, value, 7); }

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  const HWND control = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate)
    value = WindowText(control);
  else
    SetWindowTextA(control, value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  const HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = (int)SendMessageA(control, BM_GETCHECK, 0, 0);
  } else {
    // A member outside 0 to 2, such as 5, shows as unchecked.
    SendMessageA(control, BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  HWND control = pDX->PrepareCtrl(id);
  // Stays -1 when the loop finds no checked button.
  if (pDX->m_bSaveAndValidate) value = -1;
  int button = 0;
  // The first button carries WS_GROUP itself, so the style is tested only after stepping to the
  // next control.
  do {
    // Other controls inside the group are passed over without using up an index: for a radio
    // button, a label and a second radio button, the second one has index 1.
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (!pDX->m_bSaveAndValidate) {
        // Each button is set, not just the chosen one, so the old check goes away; a value of -1
        // clears them all.
        SendMessageA(control, BM_SETCHECK, button == value, 0);
      } else if (SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        value = button;
      }
      ++button;
    }
    control = GetWindow(control, GW_HWNDNEXT);
  } while (control && !(GetWindowLongA(control, GWL_STYLE) & WS_GROUP));
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) { Index(pDX, id, index, LIST_BOX); }

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
  String(pDX, id, value, LIST_BOX, false);
}

void DDX_LBStringExact(CDataExchange* pDX, int id, CString& value) {
  String(pDX, id, value, LIST_BOX, true);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) { Index(pDX, id, index, COMBO_BOX); }

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
  String(pDX, id, value, COMBO_BOX, false);
}

void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) {
  String(pDX, id, value, COMBO_BOX, true);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  // Makes later exchanges, in either direction, do nothing once the object has its window.
  if (control.m_hWnd) return;
  const HWND hwnd = pDX->PrepareCtrl(id);
  // A missing control is not the user's mistake: no box is shown, and the exception is not the one
  // a failed field raises.
  if (hwnd == 0 || !control.SubclassWindow(hwnd)) FwThrowNotSupportedException();
}

namespace {

template <class T>
void RangeCheck(CDataExchange* pDX, T value, T min, T max, const char* format) {
  // Both limits are allowed. For 1 to 100, the value 100 passes and 101 shows "Please enter an
  // integer between 1 and 100."
  if (!pDX->m_bSaveAndValidate || (value >= min && value <= max)) return;
  CString text;
  if constexpr (std::is_floating_point_v<T>)
    text.Format(format, (double)min, (double)max);
  else if constexpr (std::is_signed_v<T>)
    text.Format(format, (long long)min, (long long)max);
  else
    text.Format(format, (unsigned long long)min, (unsigned long long)max);
  // The DDX_ call has already stored the value, so the member keeps the refused number after this
  // failure.
  pDX->FailWith(text);
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int min, int max) {
  RangeCheck(pDX, value, min, max, TEXT_RANGE_INT);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT min, UINT max) {
  RangeCheck(pDX, value, min, max, TEXT_RANGE_UINT);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long min, long max) {
  RangeCheck(pDX, value, min, max, TEXT_RANGE_INT);
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double min, double max) {
  RangeCheck(pDX, value, min, max, TEXT_RANGE_REAL);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
  if (!pDX->m_bSaveAndValidate) {
    // The limit goes to the control of the DDX_ call just before, so that typing stops at the
    // length checked on saving.
    if (pDX->m_hWndLastControl)
      SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)maxChars, 0);
    return;
  }
  if (value.GetLength() <= maxChars) return;
  CString text;
  text.Format(TEXT_MAX_CHARS, maxChars);
  pDX->FailWith(text);
}
