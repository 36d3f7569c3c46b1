// Interactive sizing of a window with an inverted frame on the desktop: the edge or corner
// under the press follows the pointer, held between the window's tracking limits, and the
// caller's callback may adjust each new size (to whole cells, to proportions). GUI thread.
#pragma once
#include "platform/user/messages.h"

// Called with the frame's size (in and out), the non-client extra size (window less client),
// whether the width leads the change, and the limits.
typedef void (*UiSizeCallback)(HWND window, SIZE* size, SIZE extra, int widthLeads,
                               const MINMAXINFO* limits);

// Sizes `window` from the press at `screenPoint` until the left button goes up (or the window
// loses the capture, or a WM_CANCELMODE is posted to it), then gives it the last frame without
// changing its Z order or activation. A press on no sizing edge changes nothing. Answers 0.
int UiTrackWindowFrame(HWND window, POINT screenPoint, UiSizeCallback callback);

// One step for the pointer at `point` (screen) and the hit code `hit` (HTLEFT to
// HTBOTTOMRIGHT; any other code changes nothing): moves the dragged edges of `rect` (screen)
// within the limits, asks the callback, and rebuilds the rectangle from the fixed edges.
// Whether the rectangle changed.
bool UiTrackFrameStep(HWND window, int hit, POINT point, const MINMAXINFO& limits, SIZE extra,
                      UiSizeCallback callback, RECT* rect);

// Inverts the frame's four bars with the shared pattern brush on the desktop; drawn twice, it
// is gone.
void UiDrawTrackFrame(const RECT& rect);
