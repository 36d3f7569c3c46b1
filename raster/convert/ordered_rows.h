// Ordered dither and nearest-colour rows: a fixed matrix of thresholds, repeated over the image,
// decides pixel by pixel whether a value rounds down or up. The rows to 1 bit follow the matrix
// of the dither converter from the absolute position (matrix row (y + i), column (x + j), both
// modulo its size); the rows to the standard palettes and to 32 levels read the converter's
// 16 KB table, and the sixteen-colour rule the standard matrix, at row (y - i) and column
// (x + j) modulo 8. All rows share the signature of row_op.h.
#pragma once
#include <cstdint>

#include "raster/convert/row_op.h"

// To 1 bit through the converter's matrix of n x n thresholds of N levels: the bit is set where
// (2560 / N) x threshold lies below 6G + 3R + B of the pixel (of its palette entry), or where
// (256 / N) x threshold lies below the grey level.
int DitherRowRgbToBitsOrdered(DITHER_ROW_PARAMS);
int DitherRowPalToBitsOrdered(DITHER_ROW_PARAMS);
int DitherRowGrayToBitsOrdered(DITHER_ROW_PARAMS);

// To the standard 236-colour palette through the six-level table of a mode-3 converter made for
// it: 36 level(R) + 6 level(G) + level(B).
int DitherRowRgbToStdOrdered(DITHER_ROW_PARAMS);
int DitherRowPalToStdOrdered(DITHER_ROW_PARAMS);
// Grey to the 20 extra greys of the standard 236-colour palette: the extra grey at or below the
// level, or the next one up where the standard matrix's threshold lies below the level's share
// of the way between them (in 64ths). No converter table is read.
int DitherRowGrayToStdOrdered(DITHER_ROW_PARAMS);

// To 32 levels a channel (multiples of 8) through the table of a mode-3 true-colour converter.
int DitherRowRgbTo5BitOrdered(DITHER_ROW_PARAMS);
int DitherRowGrayTo5BitOrdered(DITHER_ROW_PARAMS);

// The sixteen-colour rule for the standard 16-colour palette (bit 0 red, 1 green, 2 blue,
// 3 bright): each channel and the brightness get thresholds from the scaled values (c + 2) / 4,
// compared with the standard matrix; 4-bit forms write nibbles, byte forms one index 0..15 a
// byte whatever the destination palette holds.
int DitherRowRgbTo16Ordered(DITHER_ROW_PARAMS);
int DitherRowPalTo16Ordered(DITHER_ROW_PARAMS);
int DitherRowGrayTo16Ordered(DITHER_ROW_PARAMS);
int DitherRowRgbTo16OrderedBytes(DITHER_ROW_PARAMS);
int DitherRowPalTo16OrderedBytes(DITHER_ROW_PARAMS);
int DitherRowGrayTo16OrderedBytes(DITHER_ROW_PARAMS);

// Mode 3 for any other 8-bit palette: the nearest entry p, or the converter's alternate entry of
// p where the palette's error bound b times the alternate matrix's threshold (counted from the
// call's first row and pixel) lies below 63 times the squared distance to p. The destination
// palette gets an inverse colour map when it has none (it stays).
int DitherRowRgbToPalOrdered(DITHER_ROW_PARAMS);
int DitherRowGrayToPalOrdered(DITHER_ROW_PARAMS);

// Nearest entries without dither, for the screen: the standard 236-colour palette through the
// cube tables of a converter made for it (equal channels and greys to its nearest grey; paletted
// sources by the cube rule of each entry), and the standard 16 colours by the threshold rule.
int DitherRowRgbToStdNearest(DITHER_ROW_PARAMS);
int DitherRowGrayToStdNearest(DITHER_ROW_PARAMS);
int DitherRowPalToStdNearest(DITHER_ROW_PARAMS);
int DitherRowRgbTo16Nearest(DITHER_ROW_PARAMS);
int DitherRowGrayTo16Nearest(DITHER_ROW_PARAMS);
int DitherRowPalTo16Nearest(DITHER_ROW_PARAMS);
