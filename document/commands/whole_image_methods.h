// The automation methods of the whole-image commands: resample, canvas, rotation, the crops,
// mirror and flip, colour-mode conversion, the palette edit, the channel splits and
// duplication. Each takes the arguments its command records, in the same order, so that a
// recorded call replays.
#pragma once

// Registers their rows (ids 1 to 5, 57, 86, 105, 117 to 119, 129, 169, 175, 176 and 316, and
// the inks of a conversion) in the dispatch map.
void WholeImageRegisterMethods();
