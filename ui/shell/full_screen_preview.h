// The full-screen preview: a pop-up over the whole screen that shows the active view's image
// fitted and centred on black, with the cursor hidden and the mouse captured, until the first
// character or left button, when the main frame that owns it has the keyboard again. One at a
// time; it destroys itself. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr char PREVIEW_WINDOW_CLASS[] = "LimnerFullScreenPreview";

// Set while the preview window exists.
extern int32_t g_previewWindowOpen;

// Non-zero once the class is registered.
ATOM PreviewWndRegisterClass();
LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The zoom percent that fits an image of w x h into a screen of sw x sh: above 100 rounded down
// to tens, at least 1.
int PreviewZoomPercent(int w, int h, int sw, int sh);

// Opens the preview over the screen; nothing while one is open or when it cannot be made.
void OpenFullScreenPreview();
