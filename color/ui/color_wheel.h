// The colour wheel of the fountain fill dialog: a disc whose hue follows the angle (0 degrees to
// the right, rising counter-clockwise) and whose saturation grows from the mid grey at the
// centre to the rim, on the button-face colour; and the path a fountain blend takes over it.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;
struct ImageHeader;

// Draws the wheel into rect of dc through the context's screen palette and display context.
void ClrWheelDraw(ColorContext* context, HDC dc, const RECT* rect);
// Draws the spoke from the centre (cx, cy) of a 24-bit strip image to (cx + x, cy + y), rows
// counted upwards: the mid grey at the centre blending to the rim colour of the spoke's angle.
void ClrWheelSpoke(ImageHeader* image, int cx, int cy, int x, int y);
// Draws the path of the blend from colorA to colorB (direction 0 straight, else around the hue
// circle) over the wheel in rect, with a black pen.
void ClrWheelBlendPath(HDC dc, const RECT* rect, const ColorRec* colorA, const ColorRec* colorB,
                       int direction, int reserved);
