// The colour dialog's tooltips: the mode, tool, swatch and menu buttons tell what they do when
// the pointer rests on them. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct NMHDR;

// The tooltip window over the dialog's buttons, each relaying its mouse messages to it; null
// when it cannot be made.
HWND ColorDlgCreateTooltips(HWND dialog);
// A tooltip's text request (TTN_NEEDTEXT) for a control of the dialog answered; false for any
// other notification.
bool ColorDlgTooltipText(const NMHDR* header);
