// The screen's palette while a document is shown: realised for a record. The documents' own
// display palettes of 8-bit screens are not made yet: every record is shown through the screen
// palette of the current colour context.
#pragma once
#include "platform/base/types.h"

struct DocRecord;

// Selects and realises the screen palette for the record (null: none) in the device context,
// or, when that context is no palette device's (the window layer draws windows in true
// colour), in the screen's; the entries the screen took anew, 0 on a true-colour screen or
// without a colour context.
int DocRealizePalette(const DocRecord* record, HDC dc);
