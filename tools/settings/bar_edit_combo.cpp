/*
 * Turns typing, list picks and keys into one posted apply command, with `edited` deciding where
 * the value is read from: the field while it is set, otherwise the selected entry. Taking the
 * text, cancelling and gaining the focus clear the mark.
 */
#include "tools/settings/bar_edit_combo.h"

#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_shell.h"

namespace {

constexpr int FIELD_CHARS = 39;

}  // namespace

CBarEditCombo::CBarEditCombo() { comboStyle = CBS_DROPDOWN | CBS_AUTOHSCROLL; }

std::string CBarEditCombo::TakeChosenText() {
  CString text;
  const int selected = GetCurSel();
  if (selected >= 0 && !edited)
    GetLBText(selected, text);
  else
    GetWindowText(text);
  edited = 0;
  return text.GetString();
}

void CBarEditCombo::Apply() { ToolShell().postFrameCommand(ApplyCommand()); }

void CBarEditCombo::Cancel() {
  if (edited) ShowLast();
  edited = 0;
}

void CBarEditCombo::ShowValue(const char* text) {
  // Change notices that arrive during these calls must not mark the instance, or a value shown by
  // the program would count as typed.
  showing_ = true;
  const int at = *text ? FindStringExact(-1, text) : -1;
  SetCurSel(at);
  if (at < 0) SetWindowText(text);
  showing_ = false;
}

int CBarEditCombo::OnEditChange() {
  if (!showing_) edited = 1;
  return 0;
}

int CBarEditCombo::OnSelEndOk() {
  Apply();
  return 1;
}

int CBarEditCombo::OnComboSetFocus() {
  edited = 0;
  return 0;
}

int CBarEditCombo::OnComboKillFocus() {
  CString text;
  GetWindowText(text);
  // Only the first 39 characters of the field are compared, so LastText() must be no longer than
  // that to match.
  if (!edited && std::string(text.GetString()).substr(0, FIELD_CHARS) != LastText()) ShowLastAll();
  return CBarCombo::OnComboKillFocus();
}

BOOL CBarEditCombo::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
    return CBarCombo::PreTranslateMessage(msg);
  if (SendMessage(CB_GETDROPPEDSTATE)) return FALSE;  // the list takes its own keys
  if (msg->wParam == VK_RETURN)
    Apply();
  else
    Cancel();
  BarFocusToFrame();
  return TRUE;
}
