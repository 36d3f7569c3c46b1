// The automation methods of the commands on the selected objects' masks: feather, threshold,
// the mask into the image and repair. Each takes the arguments its command records, in the
// same order; all but the mask into the image ask them in their dialogs when the call leaves
// them out.
#pragma once

// Registers their rows (ids 25, 26, 29 and 311) in the dispatch map.
void ObjectMaskRegisterMethods();
