// The fountain record as the user sets it is the fountain part of the fill description
// (color/fill_desc.h); the fill tools add a box geometry centred on the object, and the start
// values. FountainToFill turns it into a fill record.
#pragma once
#include <cstdint>

#include "color/fill_desc.h"

// The box centred on the object, beside the fountain types of the fill description.
enum : uint16_t { FOUNTAIN_BOX = 5 };

// Black to white, linear, midpoint 50, with the halftone screen at its start values.
void FountainInit(FountainDesc* fountain);
