// Serpentine Floyd-Steinberg error diffusion of pixel rows into indices of a palette, and the
// error buffer it carries between rows. The target palette's inverse colour map chooses each
// index (the nearest entry, ties to the lower index).
//
// The error buffer holds one line of signed 16-bit errors per channel, blue, green and red, each
// with a zero guard entry before its first and after its last pixel: pixel x of channel k lives
// at entry k x (width + 1) + 1 + x, so neighbouring lines share a guard. The caller owns the
// buffer and may keep it from one call to the next.
#pragma once
#include <cstdint>

struct DrawContext;
struct PalInvMap;
struct PaletteRec;

// A zeroed error buffer for rows of `width` pixels, from MemAlloc (the caller frees it with
// MemFree); null for a negative width or when memory runs out.
int16_t* ImgErrorRowAlloc(int32_t width);

// Diffuses `rows` rows of `width` pixels of blue, green, red bytes into palette indices: even
// rows left to right, odd rows right to left, each pixel's error spread 7, 1, 5, 3 sixteenths
// onto its unconverted neighbours; the first row takes no errors from the buffer, whose lines
// hold the last row's errors afterwards. Rows follow each other at the given strides. The error lines
// start `offset` pixels into the lines of a buffer for offset + width pixels (0: the buffer's
// own width). `map` is the target palette's inverse colour map. Reports progress through the
// context, if any, before each row: 1 when every row is done, 0 when the callback stops it.
int ImgDiffuseToPalette(DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                        const PaletteRec* target, int32_t outStride, const uint8_t* in,
                        int32_t inStride, int16_t* errors, int32_t offset, PalInvMap* map);

// The same for grey bytes, each serving as blue, green and red alike.
int ImgDiffuseToPaletteGray(DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                            const PaletteRec* target, int32_t outStride, const uint8_t* in,
                            int32_t inStride, int16_t* errors, int32_t offset, PalInvMap* map);

// The same for palette indices, each standing for its entry in `source` (an index past the
// source's entries for black).
int ImgDiffuseToPalette8(DrawContext* ctx, int32_t width, int32_t rows, uint8_t* out,
                         const PaletteRec* target, int32_t outStride, const uint8_t* in,
                         const PaletteRec* source, int32_t inStride, int16_t* errors,
                         int32_t offset, PalInvMap* map);

// Row `row` of the same walk for a caller that walks the rows itself (row 0 first, taking no
// errors from the buffer; odd rows right to left), over an error buffer for `width` pixels.
void ImgDiffuseRowToPalette(int32_t width, uint8_t* out, const PaletteRec* target,
                            const uint8_t* in, int16_t* errors, int32_t row, PalInvMap* map);
void ImgDiffuseRowToPaletteGray(int32_t width, uint8_t* out, const PaletteRec* target,
                                const uint8_t* in, int16_t* errors, int32_t row, PalInvMap* map);
void ImgDiffuseRowToPalette8(int32_t width, uint8_t* out, const PaletteRec* target,
                             const uint8_t* in, const PaletteRec* source, int16_t* errors,
                             int32_t row, PalInvMap* map);
