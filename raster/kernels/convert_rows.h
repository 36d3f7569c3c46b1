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

// The context of the row adapters that other modules call one row at a time.
using RowAdaptContext = ConvertRowArgs;

using ConvertRow = void (*)(const ConvertRowArgs* args, int32_t count, uint8_t* out,
                            const uint8_t* in);

// The row adapters: one row of `count` pixels from `in` to `out`, each reading only the words of
// the context its conversion needs. Colour models change through the colour engine's default
// rows; the grey and CMYK forms go through B, G, R a stretch at a time, without a buffer of the
// caller's.
void RowAdaptRgbToGray(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptRgbToCmyk(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptRgbToLab(const RowAdaptContext* args, int32_t count, uint8_t* out, const uint8_t* in);
void RowAdaptCmykToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptLabToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out, const uint8_t* in);
void RowAdaptGrayToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptGrayToCmyk(const RowAdaptContext* args, int32_t count, uint8_t* out,
                        const uint8_t* in);
void RowAdaptCmykToGray(const RowAdaptContext* args, int32_t count, uint8_t* out,
                        const uint8_t* in);
// Bits at the output's bit offset: set from 3R + 6G + B of 1275, from grey 128, from an entry
// whose grey reaches 128.
void RowAdaptRgbToBits(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptBytesToBits(const RowAdaptContext* args, int32_t count, uint8_t* out,
                         const uint8_t* in);
void RowAdaptPalToBits(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
// Bits from the input's bit offset: black and white, 0 and 255, the nearest entries of the
// output palette.
void RowAdaptBitsToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptBitsToBytes(const RowAdaptContext* args, int32_t count, uint8_t* out,
                         const uint8_t* in);
void RowAdaptBitsToPal(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
// Nearest entries of the output palette, and the input palette's colours and greys.
void RowAdaptRgbToPal(const RowAdaptContext* args, int32_t count, uint8_t* out, const uint8_t* in);
void RowAdaptGrayToPal(const RowAdaptContext* args, int32_t count, uint8_t* out,
                       const uint8_t* in);
void RowAdaptPalToRgb(const RowAdaptContext* args, int32_t count, uint8_t* out, const uint8_t* in);
void RowAdaptPalToGray(const RowAdaptContext* args, int32_t count, uint8_t* out,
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
