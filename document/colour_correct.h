// A record's pixels corrected through the colour engine's monitor correction: the base image
// of a 24-bit RGB record, row by row with progress. Other image types are not corrected and
// are warned of once, until the warning is armed again.
#pragma once

struct DocRecord;

// 1 when every row was corrected; 0 when the engine's correction is not available, the image
// is not 24-bit RGB (the warning, the first time), the user stopped it or a row failed.
int DocCorrectColours(DocRecord* record);
// The next image that cannot be corrected is warned of again.
void DocCorrectColoursArmWarning();
