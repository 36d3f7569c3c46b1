// The automation methods of the whole-image commands: resample, canvas, rotation, the crops,
// mirror and flip, colour-mode conversion, the channel splits and duplication. Each takes the
// arguments its command records, in the same order, so that a recorded call replays.
#pragma once

// Registers their rows (ids 1 to 5, 57, 86, 105, 117, 118, 119 and 129) in the dispatch map.
void WholeImageRegisterMethods();
