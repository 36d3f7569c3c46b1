// The length units the print dialogs show: the one the job's dialogs use, the printer's
// resolution for lengths in pixels, and the unit combos of the layout editors.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

// The unit of the job's dialogs, inches when it has none or one not allowed.
int PrnUiLengthUnit(const PrintJob* job);
// The printer's resolution in dots per 1000 metres.
double PrnUiResolution(const PrintJob* job);
// Fills combo `comboId` with the names of units 1 to 7 and selects `unit`.
void PrnUiFillUnits(HWND dialog, int comboId, int unit);
