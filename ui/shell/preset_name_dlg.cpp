/*
 * Asks for a name in an edit box and writes it to the caller's string, which must outlive the
 * dialog; OnOK alone changes that string, so cancelling leaves it as it was.
 */
#include "ui/shell/preset_name_dlg.h"

#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"

CPresetNameDlg::CPresetNameDlg(UINT templateId, int editId, std::string* name, int maxLength,
                               CWnd* parent)
    : CAppDialog(templateId, parent), editId_(editId), name_(name), maxLength_(maxLength) {}

BOOL CPresetNameDlg::OnInitDialog() {
  CAppDialog::OnInitDialog();
  const HWND edit = ::GetDlgItem(m_hWnd, editId_);
  ::SendMessageA(edit, EM_LIMITTEXT, WPARAM(maxLength_), 0);
  ::SetWindowTextA(edit, name_->substr(0, size_t(maxLength_)).c_str());
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  ::SetFocus(edit);
  // FALSE keeps the dialog manager from moving the focus set above.
  return FALSE;
}

void CPresetNameDlg::OnOK() {
  // One more than the edit's limit, for the terminating zero.
  std::vector<char> text(size_t(maxLength_) + 1, '\0');
  ::GetDlgItemTextA(m_hWnd, editId_, text.data(), int(text.size()));
  if (!text[0]) return;
  *name_ = text.data();
  CAppDialog::OnOK();
}
