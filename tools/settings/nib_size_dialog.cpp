/*
 * Asks for a nib size in a modal dialog. NibSizeDialog passes the address of a local int, which
 * the procedure reads for the offer, keeps in DWLP_USER and writes through only on OK. The pointer
 * stays valid because the call does not return until the dialog has ended.
 */
#include "tools/settings/nib_size_dialog.h"

#include <algorithm>

#include "foundation/app_handles.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int NIB_SIZE_MIN = 1, NIB_SIZE_MAX = 999;

// The placement is saved while the window still exists, under the same id WM_INITDIALOG restores
// it by.
void End(HWND dialog, int result) {
  DlgSavePlacement(AppGetInstance(), dialog, DLG_NIB_SIZE);
  EndDialog(dialog, result);
}

}  // namespace

INT_PTR NibSizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      UiSetFontAll(dialog);
      DlgRestorePlacement(AppGetInstance(), dialog, DLG_NIB_SIZE);
      // Only the upper limit is applied to the offer: 1500 is offered as 999.
      const int offered = std::min(NIB_SIZE_MAX, *reinterpret_cast<int*>(lParam));
      VfAttach(dialog, NIB_SIZE_FIELD, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
      VfSetLimits(dialog, NIB_SIZE_FIELD, NIB_SIZE_MIN, NIB_SIZE_MAX, offered, nullptr, UNIT_COUNT_WHOLE,
                  0, VF_NO_STEP, VF_INTERNAL);
      VfSetRounding(dialog, NIB_SIZE_FIELD, 0);
      return TRUE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU: {
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      if (message == WM_HELP)
        HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                      reinterpret_cast<const HELPINFO*>(lParam), DLG_NIB_SIZE);
      else
        HelpContextMenu(AppGetResourceModule(), helpFile, HWND(wParam), lParam, DLG_NIB_SIZE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          // The value is clamped again whatever the field returns: 0 becomes 1 and 1200 becomes
          // 999. An accepted size is therefore never 0, the value that NibSizeDialog returns for a
          // cancelled dialog.
          auto* size = reinterpret_cast<int*>(GetWindowLongPtrA(dialog, DWLP_USER));
          *size = std::clamp(int(VfGetValue(dialog, NIB_SIZE_FIELD, UNIT_COUNT_WHOLE)), NIB_SIZE_MIN,
                             NIB_SIZE_MAX);
          End(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: End(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

int NibSizeDialog(void* owner, int offered) {
  int size = offered;
  const INT_PTR result =
      RunDialog(DLG_NIB_SIZE, HWND(uintptr_t(owner)), NibSizeDialogProc, LPARAM(&size));
  // Any result other than 1 counts as cancelled, and the local size is dropped.
  return result == 1 ? size : 0;
}
