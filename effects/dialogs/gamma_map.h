// The gamma slider's two-piece scale: positions 0..100 with 50 at gamma 1.00, and gamma kept as
// hundredths (10..1000), as the gamma dialogs show it.
#pragma once
#include <cstdint>

// Position 0..50 spans gamma 0.10..1.00, 51..100 spans 1.18..10.00.
int32_t GammaSliderToValue(int32_t position);
int32_t GammaValueToSlider(int32_t gamma);
// A field's gamma in hundredths, rounded half away from zero (2.505 gives 251).
int32_t GammaFromField(double value);
