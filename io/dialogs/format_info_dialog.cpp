/*
 * Shows a format's information texts in a modal dialog: they are looked up by format id once,
 * while the dialog starts, and nothing flows back but the button that closed it.
 */
#include "io/dialogs/format_info_dialog.h"

#include "foundation/app_handles.h"
#include "io/filter/filter_api.h"
#include "io/filter/format_entry.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"

namespace {

constexpr int DLG_FORMAT_INFO = 24850;
// The texts' controls, for the entry's information texts 1 to 4 in turn.
constexpr int INFO_CONTROLS[4] = {60040, 60041, 60043, 60042};

}  // namespace

INT_PTR CFormatInfoDlg::DoModal() {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_FORMAT_INFO), m_parent, Proc,
                         LPARAM(this));
}

INT_PTR CALLBACK CFormatInfoDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The object is needed only here, so its pointer is not stored in the window.
    const auto* self = reinterpret_cast<const CFormatInfoDlg*>(lParam);
    FormatEntry entry = {};
    // An id of 0 skips the lookup, and a null text leaves that control as the template has it.
    if (self->m_formatId != 0 && FltGetFormatInfo(self->m_formatId, &entry))
      for (int i = 0; i < 4; ++i)
        if (entry.infoText[i]) SetDlgItemTextA(dialog, INFO_CONTROLS[i], entry.infoText[i]);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}
