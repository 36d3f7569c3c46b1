/*
 * Runs the ruler windows through one window procedure, with a RulerState that the vertical,
 * horizontal and corner windows can share. WM_CREATE puts the state pointer and the kind into the
 * window's extra bytes, and later messages read them back before a handler runs. The handlers turn
 * mouse and menu input into RulerNotify calls, which send a message to the host and wait for it.
 * dragState links the mouse handlers: a move past the threshold turns a press into a drag, and the
 * release sets it back to 1. Registrations are counted, so each one needs its own unregistration.
 */
#include <cstdlib>
#include <initializer_list>

#include "foundation/app_handles.h"
#include "foundation/ui/ui_classes.h"
#include "foundation/ui/ui_resources.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "ui/controls/ruler_internal.h"

namespace {

// Byte offsets into the extra bytes. The kind takes a whole LONG_PTR as well, which is why
// RulerClass reserves two of them.
constexpr int SLOT_STATE = 0;
constexpr int SLOT_KIND = sizeof(LONG_PTR);
constexpr int DRAG_THRESHOLD = 3;

// The source value of a window: 1 horizontal, 2 vertical, 3 corner.
int SourceOf(int kind) { return kind == RULER_HORZ ? 1 : kind == RULER_VERT ? 2 : 3; }

// The casts to short keep the sign: with the mouse captured, a point left of the window arrives
// as, say, 0xFFFB and must become -5. Without an owner window the point stays in the ruler's own
// client coordinates.
POINT ToOwner(const RulerState* s, HWND window, LPARAM lParam) {
  POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  if (s->ownerWnd) ::MapWindowPoints(window, s->ownerWnd, &p, 1);
  return p;
}

// The filter edits a copy, so the caller still has the raw point.
POINT Filtered(const RulerState* s, POINT p) {
  if (s->pointFilter) s->pointFilter(&p, nullptr);
  return p;
}

bool Down(int key) { return ::GetKeyState(key) < 0; }

void OnCreate(HWND window, const CREATESTRUCTA* cs) {
  const auto* param = static_cast<const RulerCreateParam*>(cs->lpCreateParams);
  // Without a state the window is still created, but its slot stays null and RulerWndProc leaves
  // its messages to the default procedure.
  if (param == nullptr || param->state == nullptr) return;
  ::SetWindowLongPtrA(window, SLOT_STATE, (LONG_PTR)param->state);
  ::SetWindowLongPtrA(window, SLOT_KIND, param->kind);
  RulerState* s = param->state;
  switch (param->kind) {
    case RULER_VERT: s->vertWnd = window; break;
    case RULER_HORZ: s->horzWnd = window; break;
    case RULER_CORNER: s->cornerWnd = window; break;
    default: break;
  }
  // 1 is the idle state, in which moves just track the mouse.
  s->dragState = 1;
}

// A window going away leaves the record, so that nothing reaches a dead handle.
void OnDestroy(HWND window, RulerState* s) {
  for (HWND* slot : {&s->vertWnd, &s->horzWnd, &s->cornerWnd})
    if (*slot == window) *slot = 0;
  if (::GetCapture() == window) ::ReleaseCapture();
}

// States 3, 5 and 17 are presses waiting for the threshold; 2, 4 and 16 are the drags they turn
// into.
void OnMouseMove(HWND window, RulerState* s, WPARAM flags, LPARAM lParam) {
  RulerNotify(s, RULER_N_MOVE, 3);
  if (!(flags & MK_LBUTTON)) ::SetCursor(::LoadCursorA(0, IDC_ARROW));
  const POINT owner = Filtered(s, ToOwner(s, window, lParam));
  switch (s->dragState) {
    case 1: {
      // The old feedback is removed before the new point is tested, so a mouse outside the owner's
      // client area leaves none behind. With no owner the rectangle is empty and contains no
      // point.
      s->trackPt = RULER_NO_POINT;
      RulerUpdateFeedback(s, RULER_FLAG_BOTH);
      RECT client = {0, 0, 0, 0};
      if (s->ownerWnd) ::GetClientRect(s->ownerWnd, &client);
      if (::PtInRect(&client, owner)) {
        s->trackPt = owner;
        RulerUpdateFeedback(s, RULER_FLAG_BOTH);
      }
      break;
    }
    case 3:
    case 5:
    case 17:
      // Either axis is enough: pressed at x 100, a move to 102 changes nothing and one to 103
      // starts the drag.
      if (std::abs(owner.x - s->pressPt.x) >= DRAG_THRESHOLD ||
          std::abs(owner.y - s->pressPt.y) >= DRAG_THRESHOLD) {
        s->trackPt = owner;
        RulerUpdateFeedback(s, RULER_FLAG_BOTH);
        s->dragState = s->dragState == 3 ? 2 : s->dragState == 5 ? 4 : 16;
      }
      break;
    case 2:
    case 4:
    case 16:
      s->trackPt = owner;
      RulerUpdateFeedback(s, RULER_FLAG_BOTH);
      break;
    default: break;
  }
}

void OnButtonDown(RulerState* s, int kind) {
  // The corner ignores Alt; on the other two kinds Alt wins over Shift.
  if (kind == RULER_CORNER) {
    RulerNotify(s, Down(VK_SHIFT) ? RULER_N_PRESS_SHIFT : RULER_N_PRESS, 3);
    return;
  }
  const int code = Down(VK_MENU) ? RULER_N_PRESS_ALT
                   : Down(VK_SHIFT) ? RULER_N_PRESS_SHIFT
                                    : RULER_N_PRESS;
  RulerNotify(s, code, SourceOf(kind));
}

void OnButtonUp(HWND window, RulerState* s, LPARAM lParam) {
  // Without the capture this release does not end a drag, so the state stays untouched.
  if (::GetCapture() != window) return;
  ::ReleaseCapture();
  const POINT raw = ToOwner(s, window, lParam);
  const POINT filtered = Filtered(s, raw);
  // The old state is kept because dragState is reset before the switch needs it.
  const int was = s->dragState;
  // The feedback goes, and the drag is over before the host hears of its end.
  s->trackPt = RULER_NO_POINT;
  RulerUpdateFeedback(s, RULER_FLAG_BOTH);
  s->dragState = 1;
  s->drawnTrackPt = RULER_NO_POINT;
  // A press that never passed the threshold is still 3, 5 or 17 here and ends without a
  // notification.
  switch (was) {
    case 2:
    case 16:
      // Both points are stored before the host is told, so it can read them while it handles the
      // message. State 4 hands over just the unfiltered point.
      s->dropPt = filtered;
      s->rawDropPt = raw;
      RulerNotify(s, was == 2 ? RULER_N_LINE_END : RULER_N_CROSS_END, s->dragSource);
      break;
    case 4:
      s->dropPt = raw;
      RulerNotify(s, RULER_N_MOVE_END, s->dragSource);
      break;
    default: break;
  }
}

void OnDoubleClick(RulerState* s, int kind) {
  const bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL);
  if (kind == RULER_CORNER) {
    if (shift)
      RulerNotify(s, RULER_N_SHIFT_DBLCLK, 3);
    else
      RulerNotify(s, RULER_N_CORNER_DBLCLK, 0);
    return;
  }
  // Shift wins over Ctrl when both are held.
  const int code = shift ? RULER_N_SHIFT_DBLCLK : ctrl ? RULER_N_CTRL_DBLCLK : RULER_N_DBLCLK;
  RulerNotify(s, code, SourceOf(kind));
}

// The resource module's menu at the point; the host hears when it cannot be shown.
void OnContextMenu(HWND window, RulerState* s, int kind, LPARAM lParam) {
  POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  // An lParam of -1 means the menu was asked for from the keyboard, so the cursor position stands
  // in for the point.
  if (lParam == -1) ::GetCursorPos(&at);
  const UINT id = s->menuVariant ? RULER_MENU_VARIANT : RULER_MENU;
  HMENU menu = ::LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(id));
  HMENU popup = menu ? ::GetSubMenu(menu, 0) : 0;
  const BOOL shown = popup && ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
  // Destroying the loaded menu also frees the popup, which is its submenu.
  if (menu) ::DestroyMenu(menu);
  if (!shown) RulerNotify(s, RULER_N_NO_MENU, SourceOf(kind));
}

// The value sent here is the window's kind itself, not the number SourceOf makes of it.
void OnCommand(RulerState* s, int kind, UINT id) {
  switch (id) {
    case RULER_CMD_1: RulerNotify(s, RULER_N_MENU_1, kind); break;
    case RULER_CMD_2: RulerNotify(s, RULER_N_MENU_2, kind); break;
    case RULER_CMD_3: RulerNotify(s, RULER_N_MENU_3, kind); break;
    default: break;
  }
}

WNDCLASSA RulerClass() {
  WNDCLASSA wc = {};
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive. The class has no cursor of its own, so
  // OnMouseMove sets the arrow.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RulerWndProc;
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.lpszClassName = RULER_CLASS;
  return wc;
}

}  // namespace

RulerState* RulerStateOf(HWND window) { return (RulerState*)::GetWindowLongPtrA(window, SLOT_STATE); }
int RulerKindOf(HWND window) { return (int)::GetWindowLongPtrA(window, SLOT_KIND); }

void RulerNotify(RulerState* state, int code, int value) {
  if (state == nullptr || state->notifyWnd == 0) return;
  // Stored before the send, so the host can read it from the state during the call.
  state->notifyValue = value;
  // Code 2 from control 7 gives 0x00020007.
  const WPARAM w = ((WPARAM)(code & 0xFFFF) << 16) | (WPARAM)(state->ctrlId & 0xFFFF);
  ::SendMessageA(state->notifyWnd, RULER_NOTIFY_MSG, w, (LPARAM)state->notifyWnd);
}

LRESULT RulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    return 0;
  }
  RulerState* s = RulerStateOf(window);
  // Messages that come before WM_CREATE also end up here, since the slot is still null.
  if (s == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  const int kind = RulerKindOf(window);
  switch (message) {
    case WM_PAINT: RulerPaintWindow(window, s, kind); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, s, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(s, kind); return 0;
    case WM_LBUTTONUP: OnButtonUp(window, s, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(s, kind); return 0;
    case WM_CONTEXTMENU: OnContextMenu(window, s, kind, lParam); return 0;
    case WM_COMMAND: OnCommand(s, kind, LOWORD(wParam)); return 0;
    case WM_SYSCOLORCHANGE: UiRefreshBrushes(); return 0;
    case WM_SIZE: return 0;
    case WM_DESTROY: OnDestroy(window, s); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
  }
}

BOOL RulerRegisterClass(HINSTANCE instance, HMODULE resources) {
  ++g_rulerMetrics.registrations;
  BOOL ok = UiRegisterClassFor(RulerClass(), instance);
  // The call stands before "&& ok" so that the second module is registered even when the first
  // failed. Equal modules are registered once.
  if (resources && resources != instance) ok = UiRegisterClassFor(RulerClass(), resources) && ok;
  RulerInitMetrics();
  return ok;
}

void RulerUnregisterClass(HINSTANCE instance, HMODULE resources) {
  if (g_rulerMetrics.registrations > 0) --g_rulerMetrics.registrations;
  RulerFreeMetrics();
  // With two registrations the first call leaves the classes in place and the second removes them.
  if (g_rulerMetrics.registrations == 0) {
    ::UnregisterClassA(RULER_CLASS, instance);
    if (resources && resources != instance) ::UnregisterClassA(RULER_CLASS, resources);
  }
}
