// Conversion rows between the pixel types of images and the working types the compositor merges
// in, and the table that names, for every pair of types, how source and destination pixels
// reach a common working type and how the result goes back. A row converts a run of pixels and
// keeps no state; 1-bit pixels start at the bit offsets of the argument block, and no bit or
// byte outside the run is written.
//
// The working type of a pair is the destination's own type, with three exceptions: a paletted
// destination works in B, G, R (its indices read through its palette and written back as the
// nearest entries), a 1-bit destination takes its source converted to bits, and two 1-bit images
// merge in grey (bits as 0 and 255, a bit set back where the grey reaches 128), which lets every
// grey merge code combine bit masks. Colour models change through the colour engine's default
// rows, grey is (3R + 6G + B) / 10, and a bit is set from grey 128 (from B, G, R when
// 3R + 6G + B reaches 1275; from a palette entry when its grey does).
#pragma once
#include <cstdint>

struct ImageHeader;
struct PaletteRec;

struct ConvertRowArgs {
  int32_t inBitOffset;  // 0..7, first input pixel of a 1-bit row
  const PaletteRec* inPalette;
  int32_t outBitOffset;  // 0..7, first output pixel of a 1-bit row
  PaletteRec* outPalette;  // nearest-entry lookups fill its inverse colour map
};

using ConvertRow = void (*)(const ConvertRowArgs* args, int32_t count, uint8_t* out,
                            const uint8_t* in);

// How a pair of types merges through a working type: the source reader (source pixels to the
// working type), the destination reader and writer (null when the destination is of the working
// type), and the working type with its bits per pixel.
struct ConvertEntry {
  ConvertRow srcReader;
  ConvertRow dstReader;
  ConvertRow dstWriter;
  int32_t workBits;
  int32_t workType;
};

// Index of an image's type in g_convertTable: type 1 → 0, 5 and 99 → 1, 3 → 2, 6 → 3, 10 → 4,
// 11 → 5, any other (or no image) → -1.
int ImgKernelTypeIndex(const ImageHeader* image);

// [source index][destination index].
extern const ConvertEntry g_convertTable[6][6];
