// Rows of one kind converted for another through a colour context: CMYK (3, 13) and RGB (5)
// rows to the working spaces, the six-ink device (15), the printer (1005), the monitor (1006)
// and the separations (1007, 1008); the gamut test of rows and of one colour.
#pragma once
#include <cstdint>

struct ColorContext;

// 1 when the rows were converted, 0 for a pair of kinds outside the table (or a temporary that
// cannot be had). Four-byte rows are 4 x width bytes, three-byte rows padded; src and dst may
// be the same rows where both are the same size.
int CmsConvertRows(const ColorContext* context, const uint8_t* src, int srcKind, uint8_t* dst,
                   int dstKind, int width, int rows);

// One byte a pixel, nonzero outside the output gamut (the colour-range mask); 1 on success.
int CmsGamutCheck(uint8_t* mask, const uint8_t* src, int srcIsLab, int width, int rows,
                  int stride);

// 1 when the three-byte colour in lies inside the output gamut (out then gets in's bytes) or
// cannot be tested (out untouched); 0 when it lies outside, with out the colour mapped into
// the gamut. in and out may be the same.
int CmsGamutAdjust(uint8_t* out, const uint8_t* in, int inIsLab);
