// The unit spin field's messages beyond the spin machinery: its pop-up menu with the units,
// the value dialog and context help.
#include "foundation/app_handles.h"
#include "foundation/units.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "ui/controls/unit_spin.h"
#include "ui/controls/unit_value_dlg.h"
#include "ui/controls/value_field.h"

namespace {

// Unit menu items use the unit number itself as their command id.
bool IsUnitCommand(UINT id) { return id >= 1 && id <= UNIT_PLAIN; }

int CountUnits(const int* list) {
  int n = 0;
  while (list && list[n] != -1) ++n;
  return n;
}

}  // namespace

HMENU CUnitSpinWnd::BuildUnitMenu(HMENU* bar) {
  *bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(SPIN_MENU));
  const HMENU popup = *bar ? GetSubMenu(*bar, 0) : 0;
  if (popup == 0) return 0;
  const HMENU units = GetSubMenu(popup, SPIN_MENU_UNITS);
  // A choice needs at least two units; otherwise the whole sub-menu goes.
  if (units && !(style & SPIN_NOUNITMENU) && CountUnits(unitList) > 1) {
    // The template's own first item makes room for the field's units.
    DeleteMenu(units, 0, MF_BYPOSITION);
    for (const int* u = unitList; *u != -1; ++u)
      AppendMenuA(units, MF_STRING, UINT_PTR(*u), UnitGetName(*u, UNIT_NAME_LONG));
    CheckMenuItem(units, UINT(unit), MF_BYCOMMAND | MF_CHECKED);
  } else {
    // Removed by position before the deletions by command below, which could shift the positions.
    DeleteMenu(popup, SPIN_MENU_UNITS, MF_BYPOSITION);
  }
  DeleteMenu(popup, SPIN_CMD_D000, MF_BYCOMMAND);
  // The larger editor belongs to the value field alone.
  DeleteMenu(popup, VF_CMD_POPUP_EDIT, MF_BYCOMMAND);
  return popup;
}

void CUnitSpinWnd::ShowUnitMenu(int x, int y) {
  HMENU bar = 0;
  if (const HMENU popup = BuildUnitMenu(&bar))
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, m_hWnd, nullptr);
  // The pop-up is part of the bar and is destroyed with it.
  if (bar) DestroyMenu(bar);
}

void CUnitSpinWnd::OpenValueDialog() {
  CUnitValueDlg dialog(GetParent());
  GetWindowText(dialog.value);
  dialog.step = JoinUnit(FormatNumber(GetStep(SPIN_INTERNAL)));
  dialog.minimum = JoinUnit(FormatNumber(minValue));
  dialog.maximum = JoinUnit(FormatNumber(maxValue));
  if (dialog.DoModal() != IDOK) return;
  SetWindowText(dialog.value.GetString());
  // Marks the text as typed; `value` stays as it was until CommitText reads the text.
  SetModify(TRUE);
  SetFocus();
}

bool CUnitSpinWnd::OnUnitCommand(UINT command) {
  if (IsUnitCommand(command)) {
    SetUnit(int(command));
    return true;
  }
  if (command == VF_CMD_RANGE) {
    OpenValueDialog();
    return true;
  }
  if (command == VF_CMD_HELP) {
    // Only the frame of the request is filled in; OnHelp adds the control id and window handle.
    HELPINFO info = {sizeof info, HELPINFO_WINDOW, 0, 0, 0, {0, 0}};
    SendMessage(WM_HELP, 0, LPARAM(&info));
    return true;
  }
  return false;
}

// Help on the field is help on its id, asked of the parent.
LRESULT CUnitSpinWnd::OnHelp(HELPINFO* info) {
  if (info == nullptr) return 0;
  info->iCtrlId = id;
  info->hItemHandle = HANDLE(m_hWnd);
  if (const HWND parent = ::GetParent(m_hWnd)) ::SendMessageA(parent, WM_HELP, 0, LPARAM(info));
  return 0;
}

LRESULT CUnitSpinWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      // The casts keep the sign, as screen coordinates can be negative on a monitor left of or
      // above the main one: 0xFFF6 is -10. While the field holds the mouse capture no menu opens.
      if (::GetCapture() != m_hWnd) ShowUnitMenu(short(LOWORD(lParam)), short(HIWORD(lParam)));
      return 0;
    case WM_NCRBUTTONDOWN:
      // Only a press on the spin parts opens the menu; other places go to the base class.
      if (wParam < SPIN_PART_UP || wParam > SPIN_PART_BAR) break;
      if (::GetCapture() != m_hWnd) ShowUnitMenu(short(LOWORD(lParam)), short(HIWORD(lParam)));
      return 0;
    case WM_COMMAND:
      // A zero `lParam` means a menu command rather than a control's notification.
      if (lParam == 0 && OnUnitCommand(LOWORD(wParam))) return 0;
      break;
    case WM_HELP: return OnHelp(reinterpret_cast<HELPINFO*>(lParam));
    default: break;
  }
  return CSpinEditWnd::WindowProc(message, wParam, lParam);
}
