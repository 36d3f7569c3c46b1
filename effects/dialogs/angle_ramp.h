// An angle of an effect dialog, 0..360 whole degrees, typed in a value field or set on the hue
// ramp beside it: the two set up together, and the ramp's notifications of its drag read.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// The field attached without a unit menu, held to 0..360 and three digits, and the ramp set,
// both showing `angle`.
void AngleFieldAndRampSetUp(HWND dialog, int fieldId, int rampId, int32_t angle);
// The ramp moved to the angle.
void AngleRampShow(HWND dialog, int rampId, int32_t angle);
// A notification of the ramp `rampId`: true, with the ramp's new value in `angle`; false for
// any other.
bool AngleRampNotified(LPARAM lParam, int rampId, int32_t* angle);
