// Painting: each window's update region (client coordinates) with its erase flag, WM_PAINT made
// when the queue is otherwise empty, BeginPaint and EndPaint, and device contexts over a
// window's pixels. A window draws into its top-level window's pixels, clipped to its visible
// part (and to its update region inside BeginPaint); what is drawn reaches the display when the
// context is released or painting ends.
#pragma once
#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND answered 0)
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Null window: every window. Null rectangle: the whole client area. A parent without
// WS_CLIPCHILDREN passes the area on to the children under it.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, LPCRECT rect);
BOOL ValidateRgn(HWND window, HRGN region);
// Sends WM_PAINT at once when the window has something to paint.
BOOL UpdateWindow(HWND window);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
BOOL RedrawWindow(HWND window, LPCRECT rect, HRGN region, UINT flags);

// Sends WM_NCPAINT when the frame needs it and WM_ERASEBKGND when the update region asks for
// erasing, validates the update region and gives a context clipped to it.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A context over the client area (null window: the screen); GetWindowDC over the whole window.
// Windows of a class with CS_PARENTDC draw clipped to their parent's client area.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Moves the client pixels by (dx, dy) inside `clip` (null: the client area) and invalidates
// what was uncovered, with SW_INVALIDATE (and SW_ERASE), and moves children with
// SW_SCROLLCHILDREN. The update region moves along.
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004
int ScrollWindowEx(HWND window, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update,
                   LPRECT updateRect, UINT flags);
BOOL ScrollWindow(HWND window, int dx, int dy, LPCRECT scroll, LPCRECT clip);

// While a window is locked, its painting is held back; unlocking (null) invalidates it.
BOOL LockWindowUpdate(HWND window);
