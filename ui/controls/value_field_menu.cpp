// The value field's context menu and what it offers: the units, the pop-up editor and the range
// dialog.
#include <algorithm>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/rect.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_range_dlg.h"

namespace {

constexpr int UNITS_POSITION = 2;  // the units sub-menu in the pop-up
constexpr int POPUP_INSET = 4;     // the pop-up editor stays this far inside the parent

// The commands of the units menu the field takes: other unit codes never reach it from there.
bool IsUnitChoice(UINT id) {
  return (id >= 1 && id <= 10) || (id >= 12 && id <= 15) || id == VF_CMD_DEFAULT_UNIT;
}

}  // namespace

HMENU CValueField::LoadContextMenu(HMENU* bar) {
  *bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(VF_MENU));
  const HMENU popup = *bar ? GetSubMenu(*bar, 0) : 0;
  if (popup == 0) return 0;
  const HMENU units = GetSubMenu(popup, UNITS_POSITION);
  if ((m_style & VF_NO_UNIT_MENU) || m_unit == UNIT_PLAIN || m_unit == UNIT_PLAIN_WHOLE) {
    DeleteMenu(popup, UNITS_POSITION, MF_BYPOSITION);
  } else if (units) {
    DeleteMenu(units, 0, MF_BYPOSITION);  // the placeholder
    const bool defaultItem = (m_style & VF_DEFAULT_UNIT_ITEM) != 0;
    if (defaultItem) {
      AppendMenuA(units, MF_STRING, VF_CMD_DEFAULT_UNIT, ResLoadString(VF_STR_DEFAULT_UNIT));
      AppendMenuA(units, MF_SEPARATOR, 0, nullptr);
    }
    for (const int* u = m_units; u && *u != -1; ++u)
      AppendMenuA(units, MF_STRING, (UINT_PTR)*u, UnitGetName(*u, UNIT_NAME_LONG));
    UINT checked = (UINT)m_unit;
    m_followDefault = m_unit == m_defaultUnit || m_followDefault;
    // Without the default item the unit shown carries the mark.
    if (m_followDefault && defaultItem) checked = VF_CMD_DEFAULT_UNIT;
    CheckMenuItem(units, checked, MF_BYCOMMAND | MF_CHECKED);
  }
  if (m_style & VF_HIDE_D000) DeleteMenu(popup, VF_CMD_D000, MF_BYCOMMAND);
  return popup;
}

void CValueField::OnContextMenu(CWnd*, CPoint point) {
  if ((m_style & VF_NO_CONTEXT_MENU) || ::GetCapture() == m_hWnd) return;
  SetFocus();
  HMENU bar = 0;
  if (const HMENU popup = LoadContextMenu(&bar)) {
    if (point.x == -1 && point.y == -1) {
      RECT r;
      m_edit->GetWindowRect(&r);
      point = CPoint(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
    }
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  }
  if (bar) DestroyMenu(bar);
}

BOOL CValueField::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 && HIWORD(wParam) == 0 && OnUnitCommand(LOWORD(wParam))) return TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

bool CValueField::OnUnitCommand(UINT id) {
  if (!IsUnitChoice(id)) return false;
  const int before = m_unit;
  if (id == VF_CMD_DEFAULT_UNIT) {
    m_followDefault = 1;
    ApplyUnit(m_defaultUnit);
  } else {
    ApplyUnit((int)id);
    m_followDefault = 0;
  }
  if (m_unit != before) Notify(VFN_UNIT_CHANGED);
  SetSelection(0, -1, FALSE);
  return true;
}

void CValueField::OpenPopupEditor() {
  if (m_popup) m_popup->Close();
  const HWND parent = ::GetParent(m_hWnd);
  RECT edit = m_editRect;
  MapWindowPoints(m_hWnd, parent, (LPPOINT)&edit, 2);
  RECT field;
  GetWindowRect(&field);
  MapWindowPoints(0, parent, (LPPOINT)&field, 2);
  RECT area;
  ::GetClientRect(parent, &area);
  // Twice the edit part's width to the right, or ending at the field's right edge where that
  // does not fit; one height (and a pixel) below the field, or above it.
  const int width = 2 * (edit.right - edit.left), height = edit.bottom - edit.top;
  RECT r = {edit.left, edit.top + height + 1, edit.left + width, edit.top + 2 * height + 1};
  if (r.right > area.right) {
    r.right = field.right;
    r.left = std::max<LONG>(r.right - width, area.left + POPUP_INSET);
  }
  if (r.bottom > area.bottom) OffsetRect(&r, 0, -2 * (height + 1));
  MapWindowPoints(parent, 0, (LPPOINT)&r, 2);
  m_popup = CValuePopupEdit::Open(this, r);
}

void CValueField::OpenRangeDialog() {
  CValueRangeDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  SetFocus();
  SetSelection(0, -1, FALSE);
}
