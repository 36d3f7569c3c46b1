// The new-image dialog: the user describes a new image (size in a unit, resolution, colour mode,
// paper colour), and the record made from what the dialog filled in.
#pragma once
#include <cstdint>

struct DocRecord;
struct NewImageSpec;

// Dialog 12000 over the spec, starting from the saved new-image settings and the current paper
// colour; on OK the spec holds the description (size in pixels, resolutions in dots per 1000 m,
// the paper colour in the mode's colour model) and the settings keep it. 0 when cancelled.
int NewImageDialog(NewImageSpec* spec);

// A fresh spec with the flag, the dialog and the record made from it; null when cancelled or
// when the record cannot be made.
DocRecord* NewDocumentInteractive(int32_t restricted);
