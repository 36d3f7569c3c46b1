// The encoded tile form that documents keep and format modules read: a tile that does not code
// small enough as its raw bytes with no header (a reader tells it by its length, at least the
// tile's size), a tile of one colour as kind 4, mode 0 and its colour record (16 bytes), any
// other as kind, predictor mode and the coded bytes. Also the colour record of a tile's first
// pixel, which stands for a tile found to be one colour.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/bytes.h"

struct TileCodecState;

// The first pixel of `pixels` as a colour record of the type's model (palette kind 5, no name).
ColorRec TilePixelColor(const uint8_t* pixels, int32_t type);

// Writes the form of `bytes` bytes of pixels (rows of `rowBytes`) into `out`, which holds at
// least `bytes`; the pixels are predicted in place and restored before it returns. The length
// goes to `outLength`, and the colour of a one-colour block to `colorOut` (optional).
void TileEncodeForm(TileCodecState* state, uint8_t* out, uint8_t* pixels, int32_t rowBytes,
                    int32_t type, ColorRec* colorOut, int32_t* outLength, int32_t bytes);

// Writes the form of a tile of one colour: TILE_SOLID_FORM_BYTES bytes.
void TileSolidForm(uint8_t* out, const ColorRec& color);

// The kind and predictor mode of a coded form's header.
inline int TileFormKind(const uint8_t* form) { return static_cast<int16_t>(LeGetU16(form)); }
inline int16_t TileFormMode(const uint8_t* form) {
  return static_cast<int16_t>(LeGetU16(form + 2));
}
inline void TileFormHeader(uint8_t* out, int kind, int mode) {
  LePutU16(out, static_cast<uint32_t>(kind));
  LePutU16(out + 2, static_cast<uint32_t>(mode));
}
