// What the standard controls share: their state object in window word 0 and its life, painting
// and redrawing, mouse tracking, notifications to the parent, colours from the parent, fonts and
// disabled text.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

// Every control class keeps a pointer to its state in its one window word.
inline constexpr int CONTROL_WORDS = sizeof(void*);

template <class T>
T* ControlState(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(window, 0));
}

// The state a control's procedure works on for `message`: made and kept at WM_NCCREATE, else
// the one kept, which is null before WM_NCCREATE and after ControlFreeState.
template <class T>
T* ControlStateFor(HWND window, UINT message) {
  if (message != WM_NCCREATE) return ControlState<T>(window);
  T* state = new T;
  SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
  return state;
}

// Forgets and frees the state, at WM_NCDESTROY.
template <class T>
void ControlFreeState(HWND window, T* state) {
  SetWindowLongPtrA(window, 0, 0);
  delete state;
}

// Handles WM_PAINT: `paint` draws the control into the context of BeginPaint.
template <class T>
void ControlPaint(HWND window, T* state, void (*paint)(HWND, HDC, T*)) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  paint(window, dc, state);
  EndPaint(window, &ps);
}

// Invalidates the whole control (asking for erasing with `erase`) and paints it at once.
void ControlRedraw(HWND control, bool erase = false);

// Tracking the mouse after a press: ControlTrackPress takes the capture and sets `*tracking`;
// ControlTrackEnd handles WM_LBUTTONUP (releasing the capture taken) and WM_CAPTURECHANGED
// (the capture went elsewhere), both ending the tracking.
void ControlTrackPress(HWND control, bool* tracking);
void ControlTrackEnd(UINT message, bool* tracking);

// Sends WM_COMMAND with `code` to the parent.
void ControlNotify(HWND control, UINT code);

// The brush the parent gives for `message` (WM_CTLCOLORBTN, ...), having set the context's
// colours; the default handling's brush when the parent gives none.
HBRUSH ControlColors(HWND control, HDC dc, UINT message);

// The control's font, or the system font when it has none.
HFONT ControlFont(HFONT font);

// A control's text: when enabled, in the context's text colour on a transparent background
// (which the context keeps); when disabled, embossed, highlight one pixel down and right,
// shadow on top.
void DrawControlText(HDC dc, LPCSTR text, RECT rect, UINT format, bool enabled);

// The character height of a font.
int FontHeight(HFONT font);
