// The automation methods of the mask commands: everything, invert, remove, the shaping
// commands, edit mode, the transforms, clear and the deletes of the masked area and the
// floating object. Each takes the arguments its command records, in the same order, so that a
// recorded call replays.
#pragma once

// Registers their rows in the dispatch map.
void MaskRegisterMethods();
