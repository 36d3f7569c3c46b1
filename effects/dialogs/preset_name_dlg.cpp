/*
 * Asks for a preset name and copies it into the caller's string, which is written only when OK
 * finds text in the edit; an empty edit keeps the prompt open.
 */
#include "effects/dialogs/preset_name_dlg.h"

#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"

namespace {

constexpr UINT NAME_PROMPT = 12116;

}  // namespace

CPresetNameDlg::CPresetNameDlg(std::string* name, int maxLength, CWnd* parent)
    : CAppDialog(NAME_PROMPT, parent), name_(name), maxLength_(maxLength) {}

BOOL CPresetNameDlg::OnInitDialog() {
  CAppDialog::OnInitDialog();
  ::SendMessageA(::GetDlgItem(m_hWnd, FXD_PRESET_NAME), EM_LIMITTEXT, WPARAM(maxLength_), 0);
  ::SetFocus(::GetDlgItem(m_hWnd, FXD_PRESET_NAME));
  // FALSE keeps the focus set above; TRUE would let the dialog manager place it.
  return FALSE;
}

void CPresetNameDlg::OnOK() {
  // One byte more than the limit, for the terminating zero.
  std::vector<char> text(size_t(maxLength_) + 1, '\0');
  ::GetDlgItemTextA(m_hWnd, FXD_PRESET_NAME, text.data(), int(text.size()));
  if (!text[0]) return;
  *name_ = text.data();
  CAppDialog::OnOK();
}
