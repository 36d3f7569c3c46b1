// The automation methods of the commands on the selected objects' masks: feather, threshold
// and the mask into the image. Each takes the arguments its command records, in the same
// order; feather and threshold ask them in their dialogs when the call leaves them out.
#pragma once

// Registers their rows (ids 25, 29 and 311) in the dispatch map.
void ObjectMaskRegisterMethods();
