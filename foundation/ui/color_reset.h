// Resetting the screen's colour management after the device profile or the correction
// changed, for the program-wide colour context (the first one made).
#pragma once

// Resets the colour-management module, gives the program-wide context's table its second slot
// set (and fast CMYK display slots 15 and 14 when the context corrects nothing), then asks
// every window to repaint.
void UiResetColorCorrection();
