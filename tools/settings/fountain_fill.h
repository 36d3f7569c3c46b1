// The fill record of a fountain: its kind, angle in degrees, centre, steps and stops.
#pragma once
#include <cstdint>

struct FillRec;
struct FountainDesc;

inline constexpr int32_t FOUNTAIN_MAX_FILL_STEPS = 999;

// Makes `fill` the fountain's graded fill with at most `maximum` steps; 0 for a null argument.
int FountainToFill(const FountainDesc* fountain, FillRec* fill, int32_t maximum);
// Writes the fountain's stops into the fill (for its steps) and answers their count through
// `count`: two for a direct blend, one a step round the hue circle, the fountain's own stops
// for a custom blend; never above 254.
int FountainMakeStops(const FountainDesc* fountain, FillRec* fill, uint32_t* count);
