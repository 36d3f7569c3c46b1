/*
 * Reads a number field with strtol, so leading digits are enough: "12abc" gives 12.
 */
#include "document/dialogs/dialog_frame.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

bool DialogReadNumber(HWND dialog, int id, int minimum, int maximum, int* value) {
  char text[32] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  // With no digits `end` stays at the start; `*value` is then left as it was.
  if (end == text) {
    SetFocus(GetDlgItem(dialog, id));
    SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
    return false;
  }
  *value = int(std::clamp<long>(number, minimum, maximum));
  return true;
}
