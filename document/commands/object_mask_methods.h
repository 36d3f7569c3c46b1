// The automation methods of the commands on the selected objects' masks: feather, threshold,
// the mask into the image and repair. Each takes the arguments its command records, in the
// same order; the feather and the repair ask them in their dialogs when the call leaves them
// out, the threshold and the mask into the image take them as they come.
#pragma once

// Registers their rows (ids 25, 26, 29 and 311) in the dispatch map.
void ObjectMaskRegisterMethods();
