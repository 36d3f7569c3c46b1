// The caret: one per thread, owned by a window, drawn by inverting its rectangle in the
// window's client area and blinking at the caret blink time. It starts hidden; each HideCaret
// needs its ShowCaret. Painting hides it for the time of BeginPaint to EndPaint.
#pragma once
#include "platform/gdi/gdi_types.h"

// `bitmap` 0 gives a solid caret, 1 a grey one, of width x height (0 takes SM_CXBORDER and
// the height of the system font).
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);
