// Colour management's ties to the window layer: at start-up the screen's depth and whether it
// is a palette device, a colour context's notifications of its owner window (the realise
// request posted, the palette notification sent), the renewal of a context's screen palette
// and the upkeep of the cached screen palettes; and the private message by which the program
// learns that the device profile changed.
#pragma once
#include "platform/base/types.h"

// Measures the screen and installs the hooks of color/cms_screen.h. Returns 1.
int CmsUiStartup();
// Deletes the cached screen palettes and takes the hooks away.
void CmsUiShutdown();

// The module's private window message; the same value on every call.
UINT CmsRegisterMessage();
