// The colour-cube palette of palette screens as a logical palette. The caller owns it.
#pragma once
#include "platform/base/types.h"

// A palette (version 0x300) of the colour cube and greys of PaletteCubeEntries(entries);
// null when there are no entries or more than a palette holds.
HPALETTE PaletteCreateCube(int entries);
