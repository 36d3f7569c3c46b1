// Hue models on plain integers: RGB to and from HSB and HLS, for the record converters and the
// colour pickers. Components are 0..255, hues 0..359 degrees.
#pragma once
#include <cstdint>

void ClrRgbToHsbValues(int16_t* hue, int16_t* saturation, int16_t* brightness, int red, int green,
                       int blue);
void ClrHsbToRgbValues(int16_t* red, int16_t* green, int16_t* blue, int hue, int saturation,
                       int brightness);
void ClrRgbToHlsValues(int16_t* hue, int16_t* lightness, int16_t* saturation, int red, int green,
                       int blue);
void ClrHlsToRgbValues(int16_t* red, int16_t* green, int16_t* blue, int hue, int lightness,
                       int saturation);

// One RGB component of an HLS colour from the two lightness bounds m1 and m2 at hue h.
int16_t ClrHlsHueComponent(int m1, int m2, int hue);

// Sets the ends of a run between two hues (0..359) the way it goes round the circle, by adding
// 360 to one of them: direction 1 runs downwards, 2 upwards; equal hues go almost the whole way
// round (359), downwards unless the direction is 2.
void ClrHueRunWay(int* start, int* end, int direction);
