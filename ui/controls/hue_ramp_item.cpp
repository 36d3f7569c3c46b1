/*
 * Wraps a hue colour ramp in an item window that stands between it and the dialog. ItemProc
 * creates the ramp and gives it RampProc; scroll messages come to the item, where OnScroll moves
 * the ramp and sends the new value on to the dialog. RampSetRange and RampGetValue find the ramp
 * as the item's first child. The step lives in the item's window word.
 */
#include "ui/controls/hue_ramp_item.h"

#include <algorithm>

#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "framework/core/module_state.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "ui/controls/color_ramp.h"

namespace {

constexpr int STEP_WORD = 0;  // the item's window word: its step
constexpr int MAX_ANGLE = 360;
constexpr int PAGE_STEPS = 10;

HWND RampOf(HWND item) { return item ? GetWindow(item, GW_CHILD) : 0; }

// 360 and 0 are the same hue, so the top of the circle is told as 0 while the ramp itself keeps
// 360.
int Reported(int value) { return value == MAX_ANGLE ? 0 : value; }

// The ramp as the item has it: a release tells the dialog.
LRESULT CALLBACK RampProc(HWND ramp, UINT message, WPARAM wParam, LPARAM lParam) {
  // Judged before the ramp handles the message, since that can end the capture; the dialog is told
  // afterwards, when the ramp has finished with it.
  const bool release = message == WM_KEYUP || (message == WM_LBUTTONUP && GetCapture() == ramp);
  const LRESULT result = ColorRampProc(ramp, message, wParam, lParam);
  if (release) {
    const HWND item = GetParent(ramp);
    const int id = GetDlgCtrlID(item);
    SendMessageA(GetParent(item), WM_COMMAND, MAKEWPARAM(id, 0), LPARAM(item));
  }
  return result;
}

void OnScroll(HWND item, WPARAM wParam) {
  const HWND ramp = RampOf(item);
  int32_t minimum = 0, maximum = 0;
  ColorRampGetRange(ramp, &minimum, &maximum);
  const int step = std::max<int>(1, int(GetWindowLongA(item, STEP_WORD)));
  const int old = ColorRampGetPos(ramp);
  int value = old;
  switch (LOWORD(wParam)) {
    case SB_THUMBTRACK: value = HIWORD(wParam); break;
    // Up raises the value and down lowers it, yet SB_TOP means the minimum.
    case SB_LINEUP: value += step; break;
    case SB_LINEDOWN: value -= step; break;
    case SB_PAGEUP: value += PAGE_STEPS * step; break;
    case SB_PAGEDOWN: value -= PAGE_STEPS * step; break;
    case SB_TOP: value = minimum; break;
    case SB_BOTTOM: value = maximum; break;
    default: return;
  }
  // With step 5 and a range of 0 to 360, SB_PAGEUP at 340 asks for 390 and gets 360, told as 0.
  value = std::clamp<int>(value, minimum, maximum);
  if (value == old) return;
  ColorRampSetPos(ramp, value, TRUE);
  NMHDR header = {item, UINT_PTR(GetDlgCtrlID(item)), UINT(Reported(value))};
  SendMessageA(GetParent(item), WM_NOTIFY, WPARAM(header.idFrom), LPARAM(&header));
}

LRESULT CALLBACK ItemProc(HWND item, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      RECT r;
      GetClientRect(item, &r);
      const HWND ramp = CreateWindowExA(0, COLOR_RAMP_CLASS, "", WS_CHILD | WS_VISIBLE | CRS_HUE,
                                        0, 0, r.right, r.bottom, item,
                                        HMENU(INT_PTR(GetDlgCtrlID(item))),
                                        HINSTANCE(GetWindowLongPtrA(item, GWLP_HINSTANCE)),
                                        nullptr);
      // -1 refuses the creation, so no item is left standing without a ramp.
      if (!ramp) return -1;
      // The former procedure need not be kept, as RampProc calls ColorRampProc by name.
      SetWindowLongPtrA(ramp, GWLP_WNDPROC, LONG_PTR(RampProc));
      ColorRampSetRange(ramp, 0, MAX_ANGLE, FALSE);
      SetWindowLongA(item, STEP_WORD, 1);
      return 0;
    }
    case WM_SETFOCUS:
      if (const HWND ramp = RampOf(item)) SetFocus(ramp);
      return 0;
    case WM_HSCROLL:
      OnScroll(item, wParam);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return SendMessageA(GetParent(item), message, wParam, lParam);
    default: return DefWindowProcA(item, message, wParam, lParam);
  }
}

}  // namespace

BOOL RampItemRegister() {
  return UiRegisterControlClass(AfxGetInstanceHandle(), HUE_RAMP_ITEM_CLASS, 0, ItemProc);
}

void RampItemUnregister() { UiUnregisterClassTwice(HUE_RAMP_ITEM_CLASS, AfxGetInstanceHandle()); }

void RampSetRange(HWND dialog, int id, int minimum, int maximum, int step, int value) {
  const HWND item = GetDlgItem(dialog, id);
  const HWND ramp = RampOf(item);
  if (!ramp) return;
  // The maximum is settled first and the minimum then held to it, because std::clamp needs them in
  // order: 400 to 500 becomes 360 to 360.
  maximum = std::min(maximum, MAX_ANGLE);
  minimum = std::min(minimum, maximum);
  SetWindowLongA(item, STEP_WORD, std::max(step, 1));
  ColorRampSetRange(ramp, minimum, maximum, TRUE);
  ColorRampSetPos(ramp, std::clamp(value, minimum, maximum), TRUE);
}

int RampGetValue(HWND dialog, int id) {
  const HWND ramp = RampOf(GetDlgItem(dialog, id));
  return ramp ? Reported(ColorRampGetPos(ramp)) : 0;
}
