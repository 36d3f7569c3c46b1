/*
 * Shows one dialog template in two forms and brings back what was entered. RunDialog12208 keeps a
 * PathParams on its stack and passes its address to the procedure, which stores it in the window
 * at WM_INITDIALOG and fills it on OK. The caller's outs are written after the dialog has ended
 * with 1, so no other ending touches them.
 */
#include "tools/settings/pages/path_params_dialog.h"

#include <cmath>

#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int HELP_BUTTON = 9;
constexpr int LEAST = 1, MOST = 10, CHARS = 2;

// Valid once Init has stored the pointer; before that the slot holds 0.
PathParams* ParamsOf(HWND dialog) {
  return reinterpret_cast<PathParams*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void Init(HWND dialog, PathParams* params) {
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(params));
  UiSetFontAll(dialog);
  const bool numbers = params->form == 0;
  // The captions are the tool tips of path buttons 354 and 355, strings 6654 and 6655.
  SetWindowTextA(dialog, ResLoadString(numbers ? STR_PATH_PARAMS_NUMBERS : STR_PATH_PARAMS_CHECK));
  // Both fields are set up in either form, because OK reads them even when they are hidden; form 1
  // thus gives back 1 and 5.
  ToolPageField(dialog, PATH_PARAM_FIRST, LEAST, MOST, 1, CHARS, 1);
  ToolPageField(dialog, PATH_PARAM_SECOND, LEAST, MOST, 5, CHARS, 1);
  for (int id : {PATH_PARAM_FIRST_LABEL, PATH_PARAM_FIRST, PATH_PARAM_SECOND_LABEL, PATH_PARAM_SECOND})
    ShowWindow(GetDlgItem(dialog, id), numbers ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dialog, PATH_PARAM_CHECK), numbers ? SW_HIDE : SW_SHOW);
  CheckDlgButton(dialog, PATH_PARAM_CHECK, params->checked ? BST_CHECKED : BST_UNCHECKED);
}

// The numbers as the fields hold them, cut to whole ones.
int Whole(HWND dialog, int id) {
  // Cuts toward zero and does not round: 3.7 gives 3.
  return int(std::trunc(VfGetValue(dialog, id, UNIT_COUNT_WHOLE)));
}

}  // namespace

INT_PTR PathParamsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* params = reinterpret_cast<PathParams*>(lParam);
      Init(dialog, params);
      if (params->form == 0) return TRUE;
      // The keys go to the one control shown, not to the hidden first field.
      SetFocus(GetDlgItem(dialog, PATH_PARAM_CHECK));
      // FALSE tells the dialog manager that the focus has been set here; after TRUE it would set
      // its own default.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          PathParams* params = ParamsOf(dialog);
          params->first = Whole(dialog, PATH_PARAM_FIRST);
          params->second = Whole(dialog, PATH_PARAM_SECOND);
          params->checked = IsDlgButtonChecked(dialog, PATH_PARAM_CHECK) == BST_CHECKED;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case HELP_BUTTON: {
          AppShowHelpTopic(dialog, DLG_PATH_PARAMS);
          return TRUE;
        }
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}

int RunDialog12208(int mode, int32_t* first, int32_t* second, int32_t* flag) {
  // Only `form` is given; the other members take their defaults.
  PathParams params{mode};
  if (RunDialog(DLG_PATH_PARAMS, GetActiveWindow(), PathParamsDialogProc, LPARAM(&params)) != 1)
    return 0;
  if (first) *first = params.first;
  if (second) *second = params.second;
  if (flag) *flag = params.checked;
  return 1;
}
