/*
 * Runs the slider control: a track with a thumb and, by style, a companion edit showing the same
 * value. Each window owns a SliderState, kept in its window long 0 from WM_CREATE to WM_DESTROY.
 * Mouse and keyboard input, typed numbers and the dialog functions all lead to SliderSetPos, and
 * user input also notifies the parent. The edit is subclassed, and its procedure finds the
 * slider's state through its parent window. Ranges should be set before edits are lined up,
 * because the widths are measured from the limits.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/ui/slider_internal.h"
#include "foundation/ui/ui_classes.h"
#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/controls/controls.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

constexpr int EDIT_TEXT_MAX = 15;

WNDPROC g_editProc = nullptr;  // the edit class's own procedure, for every slider's edit

// The lower limit wins if the limits are crossed: min 10 and max 5 give 10.
int Clamp(const SliderState& s, int v) { return std::max(s.min, std::min(v, s.max)); }

SliderState* ItemState(HWND dialog, int id, HWND* window) {
  *window = GetDlgItem(dialog, id);
  // Null covers both a missing item and a window without state, so callers need a single test.
  return *window ? SliderStateOf(*window) : nullptr;
}

LRESULT SliderWndProcEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

bool CreateEdit(HWND window, SliderState* s, const CREATESTRUCTA* cs) {
  RECT client, edit, track;
  GetClientRect(window, &client);
  SliderLayout(*s, client, DWORD(cs->style), &edit, &track, true);
  s->edit = CreateWindowExA(SLIDER_EDIT_EXSTYLE, WC_EDITA, "", SLIDER_EDIT_STYLE,
                            edit.left, edit.top, edit.right - edit.left, edit.bottom - edit.top,
                            window, 0, cs->hInstance, nullptr);
  if (s->edit == 0) return false;
  UiSetupBuddyEdit(window, s->edit, SliderWndProcEdit, &g_editProc, s->value);
  return true;
}

// A key typed into the edit: the value it names, unless the user is still typing up to the
// lower limit.
void EditKeyUp(HWND edit, HWND slider, SliderState* s) {
  char text[EDIT_TEXT_MAX + 1];
  const int length = GetWindowTextA(edit, text, sizeof text);
  if (length == 0) return;
  const int n = std::atoi(text);
  const int e = Clamp(*s, n);
  char shown[16];
  // With limits 10 to 50, typing 15 passes through "1", which must not jump to 10 under the user's
  // hands. The value stays and the parent is not told; the text is rewritten only if its length
  // differs from the plain number's, as with "01".
  if (n >= 0 && n < s->min && s->min > 0) {
    if (UiFormatNumber(n, shown) != length) UiRewriteTypedNumber(edit, shown);
    return;
  }
  SliderSetPos(slider, s, e, false);
  // With an upper limit of 100, "250" is rewritten as 100, and "007" as 7 because the lengths
  // differ. A lone "-" reads as 0; in a range of -50 to 50 it is neither clamped nor of another
  // length, so it stays and a negative number can be typed.
  const bool clamped = n != e && n != s->min && (text[0] != '-' || e == s->min);
  const int shownLength = UiFormatNumber(e, shown);
  if (clamped || shownLength != length) UiRewriteTypedNumber(edit, shown);
  UiNotifyParent(slider);
}

// The focus leaving: a number typed whose key is still held (Tab or Enter pressed before it was
// let go) is taken as its key's release would, and the edit shows the value again.
void EditKillFocus(HWND edit, HWND slider, SliderState* s) {
  char text[EDIT_TEXT_MAX + 1], shown[16];
  GetWindowTextA(edit, text, sizeof text);
  UiFormatNumber(s->value, shown);
  // Equal texts mean nothing is pending, so merely leaving the edit does not notify the parent.
  if (std::strcmp(text, shown) != 0) EditKeyUp(edit, slider, s);
  // Also replaces text that EditKeyUp did not take, such as an empty edit or a number below a
  // positive lower limit.
  UiSetNumberText(edit, s->value);
}

LRESULT SliderWndProcEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND slider = GetParent(edit);
  SliderState* s = SliderStateOf(slider);
  if (s) {
    switch (message) {
      case WM_KILLFOCUS: EditKillFocus(edit, slider, s); break;
      case WM_KEYDOWN:
        // Returning here keeps these keys from the edit's own procedure, so the slider alone acts
        // on them.
        if (UiIsControlKey(wParam)) return SendMessageA(slider, WM_KEYDOWN, wParam, lParam);
        break;
      case WM_KEYUP:
        // The release of the Tab that moved the focus here arrives in this edit; handling it would
        // notify the parent although nothing was typed.
        if (wParam != VK_TAB) EditKeyUp(edit, slider, s);
        break;
      default: break;
    }
  }
  return CallWindowProcA(g_editProc, edit, message, wParam, lParam);
}

void KeyDown(HWND window, SliderState* s, WPARAM key, LPARAM lParam) {
  int v = s->value;
  if (UiStepKey(window, key, lParam, s->step, s->min, s->max, &v)) SliderSetPos(window, s, v, true);
}

void ButtonDown(HWND window, SliderState* s, POINT p) {
  if (!PtInRect(&s->track, p)) return;
  const bool vertical = SliderIsVertical(window);
  s->dragging = 1;
  SetCapture(window);
  SetFocus(window);
  // Computed after SetFocus, since the edit losing the focus can take a pending number and so move
  // the thumb.
  const RECT thumb = SliderThumbRect(*s, vertical);
  // A press on the thumb only starts the drag. Elsewhere on the track the value jumps to the
  // pointer at once, and the drag goes on from there.
  if (PtInRect(&thumb, p)) return;
  const int v = SliderClickValue(*s, vertical, p);
  if (v != s->value) SliderSetPos(window, s, v, true);
  UiNotifyParent(window);
}

void StopDragging(HWND window, SliderState* s) {
  s->dragging = 0;
  RECT thumb = SliderThumbRect(*s, SliderIsVertical(window));
  InflateRect(&thumb, 1, 1);
  InvalidateRect(window, &thumb, TRUE);
}

LRESULT CALLBACK SliderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SliderState* s = SliderStateOf(window);
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE: {
      auto* state = new (std::nothrow) SliderState;
      if (state == nullptr) return -1;
      // Stored before the edit is created because the edit's procedure looks the state up through
      // its parent.
      SetWindowLongPtrA(window, 0, (LONG_PTR)state);
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if ((cs->style & (SLS_EDITSTART | SLS_EDITEND)) && !CreateEdit(window, state, cs)) {
        delete state;
        // Returning -1 makes the system destroy the window, and WM_DESTROY then deletes whatever
        // is stored here; the cleared pointer prevents a second delete.
        SetWindowLongPtrA(window, 0, 0);
        return -1;
      }
      SliderArrange(window, state, false);
      return 0;
    }
    case WM_DESTROY:
      delete s;
      SetWindowLongPtrA(window, 0, 0);
      return 0;
    default: break;
  }
  // Messages also arrive before WM_CREATE and after WM_DESTROY, when there is no state to use.
  if (s == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result;
  if (UiValueControlMessage(window, message, wParam, lParam, s->edit, 0, &result)) return result;
  switch (message) {
    case WM_SETFOCUS:
      if (s->edit) {
        // The edit takes the keyboard focus on the slider's behalf, with its whole text selected
        // so that typing replaces it.
        SetFocus(s->edit);
        SendMessageA(s->edit, EM_SETSEL, 0, -1);
      }
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_PAINT: SliderPaint(window); return 0;
    case WM_KEYDOWN: KeyDown(window, s, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: ButtonDown(window, s, p); return 0;
    case WM_MOUSEMOVE:
      if (s->dragging) {
        const int v = SliderDragValue(*s, SliderIsVertical(window), p);
        if (v != s->value) SliderSetPos(window, s, v, true);
        UiNotifyParent(window);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->dragging) {
        // Dragging must end before ReleaseCapture, which sends WM_CAPTURECHANGED; that case then
        // finds nothing left to do.
        StopDragging(window, s);
        UiNotifyParent(window);
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the drag at the value reached, without notifying
      // the parent.
      if (s->dragging && (HWND)lParam != window) StopDragging(window, s);
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

SliderState* SliderStateOf(HWND window) {
  return reinterpret_cast<SliderState*>(GetWindowLongPtrA(window, 0));
}

bool SliderIsVertical(HWND window) { return GetWindowLongA(window, GWL_STYLE) & SLS_VERT; }

void SliderSetRange(HWND dialog, int id, int min, int max, int step, int value) {
  HWND window;
  SliderState* s = ItemState(dialog, id, &window);
  if (s == nullptr) return;
  s->step = std::max(step, 1);
  s->min = min;
  s->max = max;
  // Clamped after both limits are stored: 80 in a new range of 0 to 50 becomes 50.
  s->value = Clamp(*s, value);
  const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
  // Needs the new limits and step in place, since the automatic spacing is worked out from the
  // range.
  SliderSetTickInterval(dialog, id, (style & SLS_STEPTICKS) ? s->step : -1);
  RECT client;
  // A new range can need a wider or narrower edit; the layout is redone only when the width really
  // differs.
  if (!(style & SLS_VERT) && s->edit && GetClientRect(s->edit, &client) &&
      SliderEditWidth(*s) != client.right - client.left)
    SliderArrange(window, s, true);
  UiInvalidateInParent(window, 0);
  SliderSetPos(window, s, s->value, true);
}

void SliderLineUpEdits(HWND dialog, const int* ids, int count) {
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    HWND window;
    if (SliderState* s = ItemState(dialog, ids[i], &window);
        s && s->edit && !SliderIsVertical(window))
      widest = std::max(widest, UiNumberWidth(s->edit, s->min, s->max));
  }
  // A second pass is needed because the widest number is known only after every slider has been
  // measured. Vertical sliders and those without an edit are left out of both passes.
  for (int i = 0; i < count; ++i) {
    HWND window;
    SliderState* s = ItemState(dialog, ids[i], &window);
    if (!s || !s->edit || SliderIsVertical(window)) continue;
    s->editWidth = widest;
    SliderArrange(window, s, true);
    InvalidateRect(window, nullptr, TRUE);
  }
}

void SliderSetValue(HWND dialog, int id, int value) {
  HWND window;
  if (SliderState* s = ItemState(dialog, id, &window)) SliderSetPos(window, s, value, true);
}

int SliderGetValue(HWND dialog, int id) {
  HWND window;
  const SliderState* s = ItemState(dialog, id, &window);
  return s ? Clamp(*s, s->value) : 0;
}

void SliderSetTickInterval(HWND dialog, int id, int interval) {
  HWND window;
  SliderState* s = ItemState(dialog, id, &window);
  if (s == nullptr) return;
  // An interval of 0 or more is taken as given. With -1 the range is divided into
  // SLIDER_AUTO_TICKS - 1 steps, but only if it is large enough for the quotient to be at least 1;
  // a smaller range stores the negative interval itself. Other negative values leave the ticks of
  // a large range unchanged.
  const int range = s->max - s->min;
  if (interval >= 0) {
    s->tickInterval = interval;
    s->autoTicks = 0;
  } else if (interval == -1 && range >= SLIDER_AUTO_TICKS - 1) {
    s->tickInterval = range / (SLIDER_AUTO_TICKS - 1);
    s->autoTicks = 1;
  } else if (range < SLIDER_AUTO_TICKS - 1) {
    s->tickInterval = interval;
    s->autoTicks = 0;
  }
  UiInvalidateInParent(window, 0);
}

BOOL SliderRegisterClass(HINSTANCE module) {
  return UiRegisterControlClass(module, SLIDER_CLASS, CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                                SliderWndProc);
}

void SliderUnregisterClass(HINSTANCE module) { UiUnregisterClassTwice(SLIDER_CLASS, module); }
