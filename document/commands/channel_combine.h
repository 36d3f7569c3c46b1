// Combining grey documents, one a channel, into one new colour document: RGB or Lab from three,
// CMYK from four, RGB from the three channels of a colour model (HSB, HLS, YIQ) as a split made
// them. The new record takes the smallest width and height of the grey records' base images and
// the first one's resolutions; it is untitled, has no window yet, and is the caller's. Progress
// goes to the status bar. GUI thread.
#pragma once

struct DocRecord;

// Channel i of the grey records goes to pixel byte 2 - i of an RGB record (`mode` DOC_MODE_RGB),
// to byte i of a Lab one (DOC_MODE_LAB). Null when memory runs out or a channel cannot be copied
// (nothing reported: the caller says so).
DocRecord* CombineRgbLab(DocRecord* const records[3], int mode);
// Channels C, M, Y, K to bytes 0 to 3.
DocRecord* CombineCmyk(DocRecord* const records[4]);
// The grey levels as the components of colours of the model (CLR_HSB, CLR_HLS, CLR_YIQ),
// converted to RGB pixel by pixel; a hue level v stands for v x 360 / 255 degrees.
DocRecord* CombineFromModel(int model, DocRecord* const records[3]);
