// Row writers of the two-colour checkerboard, one per pixel format, plain and through a row of
// mask bytes, and their choice by image type. Pixel k of a row takes the second colour when bit 3
// of (phase + k) is set, else the first; the colours are records already in the image's pixel
// form (a palette index for paletted images), and 1-bit rows write first-colour cells as 1 and
// second-colour cells as 0. Through a mask a pixel keeps m / 255 of its old value for mask byte
// m. Only the `count` pixels of the run change; a 1-bit run starts at bit `bit` of its byte.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ImageHeader;
struct PaletteRec;

using PatternRowFn = void(uint8_t* row, int32_t bit, int32_t count, uint32_t phase,
                          const ColorRec* first, const ColorRec* second);
using PatternMaskedFn = void(uint8_t* row, int32_t bit, const uint8_t* mask, int32_t count,
                             uint32_t phase, const ColorRec* first, const ColorRec* second,
                             PaletteRec* palette);
using PatternRowWriter = PatternRowFn*;
using PatternMaskedWriter = PatternMaskedFn*;

extern const PatternRowWriter ImgPatternRowRgb;  // types 1 and 11
extern const PatternRowWriter ImgPatternRowCmyk;
extern const PatternRowWriter ImgPatternRowBytes;  // grey, palette indices, masks
extern const PatternRowWriter ImgPatternRowBits;

// Per byte: p(colour, 255 - m) + p(m, old), p the rounded product of two bytes.
extern const PatternMaskedWriter ImgPatternMaskedRgb;
extern const PatternMaskedWriter ImgPatternMaskedCmyk;
extern const PatternMaskedWriter ImgPatternMaskedBytes;
// The entries of the old index and the cell's index blended, then the nearest entry; nothing
// without an inverse colour map attached to the palette.
extern const PatternMaskedWriter ImgPatternMaskedPal;
// The cell's bit where the mask byte is 0; the others stay.
extern const PatternMaskedWriter ImgPatternMaskedBits;

// The writer of the image's type, given the column phase of the run's first pixel and the row's
// phase (bit 3 of which swaps the colours); types without a writer change nothing.
void ImgPatternRowDispatch(const ImageHeader* image, uint8_t* row, int32_t bit, int32_t count,
                           uint32_t columnPhase, uint32_t rowPhase, const ColorRec* first,
                           const ColorRec* second);
void ImgPatternMaskedDispatch(const ImageHeader* image, uint8_t* row, int32_t bit,
                              const uint8_t* mask, int32_t count, uint32_t columnPhase,
                              uint32_t rowPhase, const ColorRec* first, const ColorRec* second);
