// What the standard controls share: their state object in window word 0, notifications to the
// parent, colours from the parent, fonts and disabled text.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

// Every control class keeps a pointer to its state in its one window word.
inline constexpr int CONTROL_WORDS = sizeof(void*);

template <class T>
T* ControlState(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(window, 0));
}

// Sends WM_COMMAND with `code` to the parent.
void ControlNotify(HWND control, UINT code);

// The brush the parent gives for `message` (WM_CTLCOLORBTN, ...), having set the context's
// colours; the default handling's brush when the parent gives none.
HBRUSH ControlColors(HWND control, HDC dc, UINT message);

// The control's font, or the system font when it has none.
HFONT ControlFont(HFONT font);

// Text of a disabled control: embossed, highlight one pixel down and right, shadow on top.
void DrawDisabledText(HDC dc, LPCSTR text, RECT rect, UINT format);

// The character height of a font.
int FontHeight(HFONT font);
