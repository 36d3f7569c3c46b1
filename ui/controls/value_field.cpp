// The value field's values: creation and buddies, limits, units, showing, validating, reading
// and stepping the value, and the notifications.
#include "ui/controls/value_field.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/res_string.h"
#include "foundation/sys_util.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "ui/controls/range_message.h"

IMPLEMENT_DYNAMIC(CValueField, CWnd)

bool CValueField::s_speedDrag = true;

namespace {

constexpr int EDIT_PART_ID = 1;
constexpr int UNIT_LIST_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_LONG;

bool IsDisplayUnit(int unit) { return unit >= 1 && unit <= UNIT_PLAIN_WHOLE; }

double Held(double value, double min, double max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// Takes over a dialog control as an owned buddy object.
template <class T>
T* TakeBuddy(T* object, CWnd* parent, int id) {
  if (id > 0 && parent && object->SubclassDlgItem((UINT)id, parent)) return object;
  delete object;
  return nullptr;
}

// Lets go of a buddy whose window still lives (it stays with the dialog), then deletes it.
void FreeBuddy(CWnd* buddy) {
  if (buddy == nullptr) return;
  // Detaches the object first, so the control goes on working in the dialog with its own window
  // procedure after the delete.
  if (buddy->m_hWnd) buddy->UnsubclassWindow();
  delete buddy;
}

}  // namespace

CValueField::CValueField() : m_editPart(this), m_edit(&m_editPart) {}

CValueField::~CValueField() {
  FreeBuddy(m_label);
  FreeBuddy(m_unitLabel);
  FreeBuddy(m_unitCtrl);
  if (m_popup) m_popup->Close();
  if (m_editPart.m_hWnd) m_editPart.DestroyWindow();
}

void CValueField::PostNcDestroy() {
  // m_ownsSelf is set for windows created from the field's class; a field made by code keeps 0 and
  // is left to its maker. Nothing may touch the object after the delete.
  if (m_ownsSelf) delete this;
}

int CValueField::Create(uint32_t style, int labelId, int unitLabelId, int unitListId,
                        VfValidateProc validate) {
  m_style = style;
  if (!(style & (VF_RANGE_MESSAGE | VF_NO_CLAMP))) m_style |= VF_CLAMP_SILENT;
  m_validate = validate;
  // The layout comes first because CreateEdit places the edit in m_editRect. Buddies are taken
  // only once the edit exists, so a 0 answer leaves the dialog's controls untouched.
  ComputeLayout();
  DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  if (!OsHasNewShell()) editStyle |= WS_BORDER;
  if (m_style & VF_NO_AUTOSCROLL) editStyle &= ~(DWORD)ES_AUTOHSCROLL;
  if (!CreateEdit(editStyle)) return 0;
  CWnd* parent = GetParent();
  m_unitCtrl = TakeBuddy(new CUnitListCtrl(this), parent, unitListId);
  m_unitLabel = TakeBuddy(new CWnd, parent, unitLabelId);
  m_label = TakeBuddy(new CWnd, parent, labelId);
  return 1;
}

void CValueField::ComputeLayout() {
  RECT client;
  GetClientRect(&client);
  m_spinRect = client;
  m_spinRect.left = client.right - GetSystemMetrics(SM_CXVSCROLL);
  m_editRect = client;
  m_editRect.right = m_spinRect.left;
}

BOOL CValueField::CreateEdit(DWORD style) {
  if (!m_editPart.Create(style, m_editRect, this, EDIT_PART_ID)) return FALSE;
  m_editPart.SetOwnerFont();
  if (m_textLimit) m_editPart.SetLimitText((UINT)m_textLimit);
  return TRUE;
}

// Splits the column around its middle: a height of 20 gives up 0..9, bar 9..11 and down 11..20.
void CValueField::SpinParts(RECT* up, RECT* bar, RECT* down) const {
  const RECT& s = m_spinRect;
  const int height = s.bottom - s.top;
  *up = {s.left, s.top, s.right, s.top + height / 2 - 1};
  *down = {s.left, up->bottom + 2, s.right, s.bottom};
  // Arrows higher than the column is wide each give a pixel to the bar: at width 8 that column
  // becomes 0..8, 8..12 and 12..20.
  if (s.right - s.left < up->bottom - up->top) {
    --up->bottom;
    ++down->top;
  }
  // An odd height leaves the lower arrow one pixel taller: height 21 turns its 11..21 into 12..21,
  // nine high like the upper one.
  if (height % 2) ++down->top;
  *bar = {s.left, up->bottom, s.right, down->top};
}

int CValueField::SetLimits(double min, double max, double value, const int* list, int unit,
                           double d, double step, int inputUnit) {
  // Stored before the conversions below, since they use m_resolution. A d of 0 never becomes the
  // factor, but it can become the resolution.
  if ((m_style & VF_DISPLAY_FACTOR) && d != 0)
    m_factor = d;
  else if (m_style & VF_RES_PARAM)
    m_resolution = d;
  auto in = [&](double v) {
    return inputUnit == VF_INTERNAL ? v : UnitToInternal(inputUnit, m_resolution, v);
  };
  m_min = in(min);
  m_max = in(max);
  m_value = in(value);
  m_step = in(step);
  m_units = list;
  if (list == nullptr) {
    m_units = UnitGetList(4);
    if (unit != UNIT_PLAIN_WHOLE) unit = UNIT_PLAIN;
  }
  m_defaultUnit = unit;
  if (m_unitCtrl && m_unitCtrl->m_hWnd) {
    const HWND parent = ::GetParent(m_hWnd);
    const int id = m_unitCtrl->GetDlgCtrlID();
    UnitFillList(parent, id, m_units, UNIT_LIST_FLAGS);
    UnitSelect(parent, id, UNIT_LIST_FLAGS, unit);
  }
  // For a unit outside 1..23 the limits, value and list are already stored, but nothing is
  // validated or shown by this call.
  return IsDisplayUnit(unit) ? ApplyUnit(unit) : 0;
}

int CValueField::SetValue(double value, int unit) {
  Display(unit == VF_INTERNAL ? value : UnitToInternal(unit, m_resolution, value));
  return 1;
}

double CValueField::GetValue(int unit) {
  // Holds the text between the limits without asking the validation callback or rewriting the
  // edit. With VF_NO_CLAMP the text is not read; the stored m_value is the answer.
  if (!(m_style & VF_NO_CLAMP)) m_value = Held(ParseText(TRUE), m_min, m_max);
  return unit == VF_INTERNAL ? m_value : UnitFromInternal(unit, m_resolution, m_value);
}

// The limit applies at once: with plain clamping, value 5 and a new minimum of 8 give 8. Display
// rewrites the edit from m_value, so typed text not yet taken over is replaced; SetMax and
// SetRounding do the same.
int CValueField::SetMin(double value, int unit) {
  m_min = unit == VF_INTERNAL ? value : UnitToInternal(unit, m_resolution, value);
  Display(m_value);
  return 1;
}

int CValueField::SetMax(double value, int unit) {
  m_max = unit == VF_INTERNAL ? value : UnitToInternal(unit, m_resolution, value);
  Display(m_value);
  return 1;
}

double CValueField::GetMin(int unit) const {
  return unit == VF_INTERNAL ? m_min : UnitFromInternal(unit, m_resolution, m_min);
}

double CValueField::GetMax(int unit) const {
  return unit == VF_INTERNAL ? m_max : UnitFromInternal(unit, m_resolution, m_max);
}

void CValueField::SetStep(double value, int unit) {
  const double step = unit == VF_INTERNAL ? value : UnitToInternal(unit, m_resolution, value);
  // Set the maximum first, as it caps the step: with maximum 100, 250 becomes 100, and -5 becomes
  // 0, which stands for one increment of the unit.
  m_step = Held(step, VF_NO_STEP, m_max);
}

int CValueField::StepColumn() const {
  return (m_style & VF_STEP_SET2) ? 2 : (m_style & VF_STEP_SET1) ? 1 : 0;
}

double CValueField::GetStep(int unit) const {
  const double step = unit == VF_INTERNAL ? m_step : UnitFromInternal(unit, m_resolution, m_step);
  if (step != VF_NO_STEP) return step;
  return UnitToInternal(m_unit, m_resolution, UnitGetFactor(m_unit, StepColumn(), 1));
}

int CValueField::SetRounding(int decimals) {
  m_rounding = decimals ? decimals : UNIT_DECIMALS_NONE;
  Display(m_value);
  return 1;
}

int CValueField::SetParam(int kind, double value) {
  if (kind == VF_PARAM_FACTOR)
    m_factor = value != 0 ? value : 1.0;
  else if (kind == VF_PARAM_RESOLUTION)
    m_resolution = value;
  else
    return 1;
  Display(m_value);
  return 1;
}

double CValueField::GetParam(int kind) const {
  return kind == VF_PARAM_FACTOR ? m_factor : kind == VF_PARAM_RESOLUTION ? m_resolution : 0;
}

int CValueField::SetUnit(int unit) {
  return unit >= 1 && unit <= UNIT_PLAIN ? ApplyUnit(unit) : 0;
}

int CValueField::SetUnitFromList(int listId) {
  if (listId == 0 && m_unitCtrl && m_unitCtrl->m_hWnd) listId = m_unitCtrl->GetDlgCtrlID();
  if (listId == 0) return 0;
  return SetUnit(UnitGetSelected(::GetParent(m_hWnd), listId, m_units, UNIT_LIST_COMBO));
}

int CValueField::ApplyUnit(int unit) {
  if (!IsDisplayUnit(unit)) return 0;
  // Set before Display, which formats and validates with it. m_value is internal, so a new unit
  // changes the text and not the number, unless validation moves it.
  m_unit = unit;
  Display(m_value);
  if (m_unitLabel && m_unitLabel->m_hWnd)
    m_unitLabel->SetWindowText(
        UnitGetName(unit, (m_style & VF_UNIT_NAME_ALT) ? UNIT_NAME_SUFFIX : UNIT_NAME_LONG));
  if (m_unitCtrl && m_unitCtrl->m_hWnd)
    UnitSelect(::GetParent(m_hWnd), m_unitCtrl->GetDlgCtrlID(), UNIT_LIST_FLAGS, unit);
  return 1;
}

void CValueField::Enable(BOOL enable) {
  for (CWnd* w : {static_cast<CWnd*>(this), static_cast<CWnd*>(m_edit), m_label, m_unitLabel,
                  static_cast<CWnd*>(m_unitCtrl)})
    if (w && w->m_hWnd) w->EnableWindow(enable);
  Invalidate();
}

BOOL CValueField::Show(int command) {
  for (CWnd* w : {static_cast<CWnd*>(this), static_cast<CWnd*>(m_edit), m_label, m_unitLabel,
                  static_cast<CWnd*>(m_unitCtrl)})
    if (w && w->m_hWnd) w->ShowWindow(command);
  return ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CValueField::LimitText(int count) {
  // Kept as well as sent, so a limit given before Create is applied by CreateEdit.
  m_textLimit = count;
  if (m_edit->m_hWnd) m_edit->SetLimitText((UINT)count);
}

void CValueField::SetSelection(int start, int end, BOOL noScroll) {
  m_edit->SetSel(start, end, noScroll);
}

void CValueField::GetText(CString& text) const { m_edit->GetWindowText(text); }

int CValueField::GetLabelText(CString& text) const {
  text.Empty();
  if (m_label == nullptr || m_label->m_hWnd == 0) return 0;
  CString raw;
  m_label->GetWindowText(raw);
  std::string s = raw.GetString();
  for (char c : {'&', ':'})
    if (const size_t at = s.find(c); at != std::string::npos) s.erase(at, 1);
  text = s.c_str();
  return 1;
}

void CValueField::Notify(UINT code) {
  if (const HWND parent = ::GetParent(m_hWnd))
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), (LPARAM)m_hWnd);
}

double CValueField::ShownFactor() const {
  // Never 0, which lets ParseText and FromDisplay divide by it.
  return (m_style & VF_DISPLAY_FACTOR) && m_factor != 0 ? m_factor : 1.0;
}

LPCSTR CValueField::FormatValue(double internal) const {
  const LPCSTR text = UnitFormatEx(internal * ShownFactor(), m_unit, m_resolution, m_rounding,
                                   !(m_style & VF_KEEP_ZEROS));
  return text ? text : "";
}

int CValueField::Display(double value) {
  // Validate works on m_value, so the value is stored first and formatted afterwards; the edit
  // then shows the held value, not the one passed in.
  m_value = value;
  if (!(m_style & VF_NO_CLAMP)) Validate();
  if (m_edit->m_hWnd) m_edit->SetWindowText(FormatValue(m_value));
  return 1;
}

void CValueField::Validate() {
  double value = m_value;
  if (m_validate) {
    const int param = (m_style & VF_DISPLAY_FACTOR) ? (int)m_factor
                      : (m_style & VF_RES_PARAM)    ? (int)m_resolution
                                                    : 0;
    // The callback works on a copy that is taken over below even when it answers 0, so it can
    // refuse a value and supply the replacement in one call.
    m_outOfRange = !m_validate(this, &value, m_unit, param);
  } else {
    value = Held(m_value, m_min, m_max);
    m_outOfRange = value != m_value;
  }
  // Stored before the message is built, so the message names the corrected value.
  m_value = value;
  if (!m_outOfRange || m_inMessage || !(m_style & VF_RANGE_MESSAGE) || m_mouseStepping ||
      m_keyStepping)
    return;
  // The limits and the value in the display unit, named.
  m_inMessage = 1;
  const std::string message =
      RangeMessageText(FormatValue(m_min), FormatValue(m_max), FormatValue(m_value), m_unit);
  CString label;
  GetLabelText(label);
  const std::string caption = RangeMessageCaption(label.GetString());
  // MessageBoxA runs its own message loop; with m_inMessage set, a Validate reached from there
  // corrects quietly instead of opening a second box. When Display is the caller, the edit still
  // holds its old text here.
  MessageBoxA(::GetParent(m_hWnd), message.c_str(), caption.c_str(), MB_ICONEXCLAMATION);
  m_inMessage = 0;
}

double CValueField::FromDisplay(double shown) const {
  // Undoes FormatValue: with factor 4, internal 100 is formatted as 400, and reading it back gives
  // 400 / 4 = 100.
  return UnitToInternal(m_unit, m_resolution, shown) / ShownFactor();
}

double CValueField::ParseText(BOOL convert) const {
  CString text;
  m_edit->GetWindowText(text);
  double value = 0;
  // An unreadable text leaves the value as it is.
  if (!UnitParse(text, m_unit, &value))
    return convert ? m_value : UnitFromInternal(m_unit, m_resolution, m_value);
  return convert ? FromDisplay(value) : value / ShownFactor();
}

void CValueField::Step(int count) {
  // With m_liveStep 0 the field only reports the step; its value and text stay as they are.
  if (!m_liveStep) {
    Notify(VFN_STEPPED);
    return;
  }
  // Steps start from the text, so a number typed but not yet taken over counts. The sum is made in
  // the display unit with the factor divided out.
  const double text = ParseText(FALSE);
  double step = UnitFromInternal(m_unit, m_resolution, m_step);
  if (step == VF_NO_STEP) step = UnitGetFactor(m_unit, StepColumn(), 1);
  // With text 5, step 0.5, direction 1 and factor 1, one tick gives 5.5; once m_repeatTime reaches
  // 3000 it gives 5 + 10 * 0.5 = 10. The drags are tested first, so the tenfold step never applies
  // to them.
  int times = m_direction;
  if (m_dragSpeed)
    times = m_direction * (m_repeatInterval == 55 ? 5 : 1);
  else if (m_dragDirect)
    times = count;
  else if (m_repeatTime >= 3000)
    times = 10 * m_direction;
  Display(UnitToInternal(m_unit, m_resolution, text + times * step));
  if (!m_dragDirect && !m_dragSpeed) Notify(VFN_STEPPED);
}
