// Clearing the selected area: what a cut and the clearing commands leave, and what lifting a
// selection off the image leaves behind.
#pragma once

struct DocRecord;

// The mask's bounds (the whole image without mask): in object mode the active object loses the
// masked pixels from its mask (all of them without mask); otherwise every edit target of the
// area is painted with the paper colour through the mask and past the coverage, so that no old
// pixels are left under another target's soft or hidden pixels. The record is marked modified
// and the area invalidated. 1; 0 for a record without nodes or when no drawing context can be
// made.
int DocClearArea(DocRecord* record);
