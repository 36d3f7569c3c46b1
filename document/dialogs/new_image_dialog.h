// The new-image dialog: the user describes a new image (size in a unit or by a paper size and
// orientation, resolutions with an optional lock, colour mode, paper colour, a frame sequence
// and its frame count), and the record made from what the dialog filled in.
#pragma once
#include <cstdint>

struct DocRecord;
struct NewImageSpec;

// Dialog 12000 over the spec, starting from the saved new-image settings, the current paper
// colour and the measuring unit in the spec's unitX (the caller's preferences; pixels when it is
// no unit). On OK the spec holds the description (size in pixels, resolutions in dots per
// 1000 m, the paper colour in the mode's colour model, for a paletted image the palette the
// palette dialog composed, which the spec's holder then owns) and the settings keep it. 0 when
// cancelled.
int NewImageDialog(NewImageSpec* spec);

// A fresh spec with the flag, the dialog and the record made from it; null when cancelled or
// when the record cannot be made.
DocRecord* NewDocumentInteractive(int32_t restricted);
