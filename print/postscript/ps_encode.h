// Encoders of image data in the PostScript stream: hexadecimal and ASCII85 text, the
// run-length packing of rows, and the two row conversions of the image writers.
#pragma once
#include <cstdint>

struct PrintJob;

// Two upper-case digits a byte in lines of 120 characters; the last line is left open.
int PsWriteHexRow(PrintJob* job, const uint8_t* bytes, int count);
// ASCII85 in lines of 75 to 79 characters; up to three bytes are carried to the next call of
// the stream. `first` drops a carry, `last` ends the stream with its final group and "~>".
int PsWriteAscii85(PrintJob* job, const uint8_t* bytes, int count, int first, int last);
int PsWriteRowData(PrintJob* job, const uint8_t* bytes, int count, int ascii85, int first,
                   int last);
// Bytes that PsPackRunLength may write for a row of `width`: a lone byte between pairs costs
// two, and the end-of-data byte one more.
inline int PsRunLengthBound(int width) { return 2 * width + 1; }
// Packs a row in the PostScript run-length form (end-of-data 128 after it when `last`);
// answers the packed length. `out` holds PsRunLengthBound(width) bytes.
int PsPackRunLength(const uint8_t* row, int width, uint8_t* out, int last);
// In place: B, G, R pixels to (30 R + 59 G + 11 B) / 100 grey bytes, and to R, G, B order.
void PsRgbRowToGrey(uint8_t* row, int n);
void PsSwapRgbRow(uint8_t* row, int n);
