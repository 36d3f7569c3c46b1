/*
 * Runs the modal rotate dialog and turns its controls into an angle, two flags and a colour.
 * RotateImageDialog builds a RotateParams on its stack and passes it as the creation parameter,
 * which the dialog procedure keeps in DWLP_USER. Init fills the controls from it and Read writes
 * the results on OK. The angle and smooth flag reach the caller directly through pointers, while
 * the keep-size flag and the colour are copied out after the dialog has answered 1.
 */
#include "document/dialogs/rotate_dialog.h"

#include <cmath>

#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int DLG_ROTATE = 12006;
constexpr int ID_ANGLE = 100, ID_KEEP_SIZE = 103, ID_CLOCKWISE = 104, ID_COUNTER = 105,
              ID_SMOOTH = 108, ID_COLOUR = 109;
// The colour list: the paper colour, the paint colour, white, black.
constexpr UINT STR_COLOUR_FIRST = 34560;  // ID_STR_ROTATE_PAPER and the three after it
constexpr int COLOURS = 4;
constexpr uint32_t ANGLE_STYLE = 0x30;
constexpr int ANGLE_DIGITS = 3;
constexpr int FULL_TURN = 360;

struct RotateParams {
  int32_t* angle;
  int32_t keepSize;
  int32_t hideKeepSize;
  int32_t* smooth;
  ColorRec background;
};

// Index 2 and any index without a case keep the white set at the start. Entries 0 and 1 are
// fetched when called, so they give the colours current at OK.
ColorRec ListColour(int index) {
  ColorRec colour = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  switch (index) {
    case 0: DocHooksOf().getCurrentColor(0, &colour); break;
    case 1: DocHooksOf().getCurrentColor(1, &colour); break;
    case 3: colour = ClrPlain(CLR_RGB, 0, 0, 0, 0); break;
    default: break;
  }
  return colour;
}

void Init(HWND dialog, const RotateParams* p) {
  VfAttach(dialog, ID_ANGLE, ANGLE_STYLE, 0, 0, 0, nullptr);
  VfSetLimits(dialog, ID_ANGLE, 0, FULL_TURN, *p->angle, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfSetRounding(dialog, ID_ANGLE, 0);
  VfLimitText(dialog, ID_ANGLE, ANGLE_DIGITS);
  CheckRadioButton(dialog, ID_CLOCKWISE, ID_COUNTER, ID_CLOCKWISE);
  CheckDlgButton(dialog, ID_SMOOTH, *p->smooth ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, ID_KEEP_SIZE, BST_UNCHECKED);
  if (p->hideKeepSize) {
    ShowWindow(GetDlgItem(dialog, ID_KEEP_SIZE), SW_HIDE);
    // Hiding alone is not enough: a hidden control that is still enabled can be reached by its
    // mnemonic key.
    EnableWindow(GetDlgItem(dialog, ID_KEEP_SIZE), FALSE);
  }
  // Read passes the selected position to ListColour, so the strings must follow the order of its
  // cases.
  for (int i = 0; i < COLOURS; ++i) {
    SendDlgItemMessageA(dialog, ID_COLOUR, CB_ADDSTRING, 0,
                        (LPARAM)ResLoadString(STR_COLOUR_FIRST + UINT(i)));
  }
  SendDlgItemMessageA(dialog, ID_COLOUR, CB_SETCURSEL, 0, 0);
}

// The angle as the direction reads it: the entered angle reduced to 0..359, and clockwise its
// complement to a whole turn (1..360).
void Read(HWND dialog, RotateParams* p) {
  // With 90 entered, counter-clockwise gives 90 and clockwise 270; 360 is reduced to 0 here, which
  // clockwise turns back into 360.
  int angle = int(std::lround(VfGetValue(dialog, ID_ANGLE, UNIT_COUNT_WHOLE))) % FULL_TURN;
  // The remainder of a negative number is negative or zero in C++, so it is lifted into the range.
  if (angle < 0) angle += FULL_TURN;
  if (IsDlgButtonChecked(dialog, ID_CLOCKWISE) == BST_CHECKED) angle = FULL_TURN - angle;
  *p->angle = angle;
  *p->smooth = IsDlgButtonChecked(dialog, ID_SMOOTH) == BST_CHECKED;
  p->keepSize = !p->hideKeepSize && IsDlgButtonChecked(dialog, ID_KEEP_SIZE) == BST_CHECKED;
  // CB_GETCURSEL answers -1 without a selection, which is taken as the paper colour.
  const int chosen = int(SendDlgItemMessageA(dialog, ID_COLOUR, CB_GETCURSEL, 0, 0));
  p->background = ListColour(chosen < 0 ? 0 : chosen);
}

}  // namespace

INT_PTR CALLBACK RotateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, and some messages come earlier; hence Init
  // takes lParam and not p.
  auto* p = reinterpret_cast<RotateParams*>(GetWindowLongPtrA(dialog, DWLP_USER));
  bool handled = false;
  const INT_PTR common = DialogCommonMessage(dialog, message, wParam, lParam, DLG_ROTATE, &handled);
  if (handled && message != WM_DESTROY) return common;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Init(dialog, reinterpret_cast<RotateParams*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        Read(dialog, p);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      return TRUE;
    default: return FALSE;
  }
}

int RotateImageDialog(int32_t* angle, int32_t* keepSize, int32_t* smooth, int hideKeepSize,
                      ColorRec* background) {
  RotateParams p = {angle, 0, hideKeepSize, smooth, {}};
  // DialogBoxParamA answers -1 when the dialog cannot be made, so comparing with 1 treats failure
  // like Cancel.
  if (DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_ROTATE), GetActiveWindow(),
                      RotateDialogProc, LPARAM(&p)) != 1) {
    return 0;
  }
  *keepSize = p.keepSize;
  *background = p.background;
  return 1;
}
