// The automation methods that replay the mask tools' recorded commands: a rectangle or ellipse
// into the mask with its mask mode and feather, and a wand selection from a point with its
// tolerances. Each selects the tool on the server and runs its command there. GUI thread only.
#pragma once

// Registers their rows (157, 156 and 63) in the dispatch map.
void MaskToolsRegisterMethods();
