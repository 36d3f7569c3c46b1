// Bringing a colour record into range before it is used or stored.
#pragma once
#include "color/color_rec.h"

// Clamps percentages (CMYK percent components, tints) to 100, hues to 0..360 and black and
// white to 0..1, gives a record without a palette kind the plain kind 5 and a catalogue colour
// the catalogue kind. Returns 1 when the record is usable, 0 when it names a catalogue entry
// that does not exist.
int ClrValidate(ColorRec* color);
