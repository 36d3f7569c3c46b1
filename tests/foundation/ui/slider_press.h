// A click on a dialog's slider as the user makes it: the left button pressed and released at a
// fraction of the slider's width, halfway down; the value it then shows.
#pragma once
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"

inline int SliderValueAfterPress(HWND dialog, int id, int numerator, int denominator) {
  const HWND slider = GetDlgItem(dialog, id);
  RECT client = {0, 0, 0, 0};
  GetClientRect(slider, &client);
  const LPARAM at = MAKELPARAM(client.right * numerator / denominator, client.bottom / 2);
  SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(slider, WM_LBUTTONUP, 0, at);
  return SliderGetValue(dialog, id);
}
