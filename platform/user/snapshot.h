// Pictures of windows: the pixels a window has drawn (taken from its top-level window's
// pixels, whatever covers it on the display) as a surface or a PNG file, and the display
// surface that shows a top-level window.
#pragma once
#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"

// The whole window (`client` false) or its client area; FALSE for a window that is gone.
BOOL WindowSnapshot(HWND window, bool client, Surface* out);
BOOL WindowWritePng(HWND window, bool client, LPCSTR path);
// 0 for a child window.
BackendSurface WindowDisplaySurface(HWND window);
