// Drawing on the desktop: what the program draws on the screen outside its windows (sizing
// frames, drag rectangles, drag images, mostly inverted with PATINVERT or XOR) is held in an
// overlay above every window, which the display shows where its pixels are not 0. Inverting
// acts on the overlay's own pixels, not on what lies under it, so drawing the same feedback
// twice leaves nothing. GetDC and GetWindowDC of the desktop (or of no window) draw there too.
#pragma once
#include "platform/gdi/gdi_types.h"

#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_LOCKWINDOWUPDATE 0x00000400L

// A context of a window (its whole window with DCX_WINDOW, else its client area), or of the
// desktop's overlay for the desktop window or none. A locked window, or the locked desktop,
// draws only through a context with DCX_LOCKWINDOWUPDATE. `clip` is not used.
HDC GetDCEx(HWND window, HRGN clip, DWORD flags);
