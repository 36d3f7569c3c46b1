// The colour picker's field image: the colour cube of modes 1, 2 and 5 and the plain face of the
// grey modes, kept while mode and size stay; the planes and hue wheels, rebuilt for the current
// colour at every paint. The image is the state's; rows count from the bottom.
#pragma once
#include "color/ui/picker_state.h"

// The system's button face as an RGB colour.
ColorRec PickerButtonFace();

// Rebuilds the field image when the mode asks for it (see above), or when its size or the
// button face changed. 0 when the image cannot be made.
int PickerUpdateFieldImage(PickerState* state);
// Converts the field image to the pixel kind of the mode's colour space when it differs.
int PickerMatchFieldType(PickerState* state);

// The hue wheel of modes 10 and 20 into the field image.
int WheelBuild(PickerState* state);
