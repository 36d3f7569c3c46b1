// Tile codecs: the predictor that turns the bytes of a tile (or any block of whole pixel rows)
// into residuals in place, and the coders that store them: stored bytes, LZW, one colour and
// packed residuals. The coded forms are fixed to the bit, since documents and format modules
// keep them. Decoders never write past the output length they are given and fail on data they
// cannot read. A codec state belongs to one user at a time.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

// Coding kinds.
enum : int16_t {
  TILE_CODE_STORED = 1,
  TILE_CODE_LZW = 2,
  TILE_CODE_NONE = 3,  // nothing is coded; decoding leaves the output as it is
  TILE_CODE_SOLID = 4,
  TILE_CODE_RESIDUALS = 5,
};

// Predictor modes.
enum : int16_t {
  TILE_PREDICT_NONE = 0,
  TILE_PREDICT_HORIZONTAL = 1,
  TILE_PREDICT_VERTICAL = 2,
  TILE_PREDICT_COMBINED = 3,
};

// Bytes of the header (kind, mode) that stored coded data carries, and of a whole solid form.
inline constexpr int TILE_CODE_HEADER_BYTES = 4;
inline constexpr int TILE_SOLID_FORM_BYTES = TILE_CODE_HEADER_BYTES + CLR_RECORD_BYTES;

// The combined mode's cost above which a block is stored rather than packed.
inline constexpr int64_t TILE_STORED_LIMIT = 1500000;

struct TileCodecState {
  uint32_t* slots;    // LZW encoder: per slot the string's key above its code, ~0 empty
  uint32_t* starts;   // LZW decoder: where each code's string was first written
  uint16_t* lengths;  // LZW decoder: the length of each code's string
};

// A new state, or null when memory runs out.
TileCodecState* TileCodecCreate();
void TileCodecFree(TileCodecState* state);

// Applies the prediction of `*mode` to the `length` bytes of `buffer` (rows of `stride` bytes,
// bytes after the last whole row are the tail) and answers the kind to code them with: 4 when
// every pixel equals the first, 1 when packing would not pay, 5 otherwise; 1-bit and paletted
// blocks in the combined mode are not predicted (`*mode` becomes 0) and get 2.
int TileCompress(uint8_t* buffer, int32_t stride, int32_t type, int32_t length, int16_t* mode);

// Undoes the prediction of `mode` in place; the tail stays as it is. 1.
int TilePredict(uint8_t* buffer, int32_t stride, int32_t type, int32_t length, int16_t mode);

// Codes `length` bytes with kind 2 or 5 into `out` (room for `capacity` bytes): the coded
// length, or -1 for another kind or when the coded form does not fit.
int TileEncodeKind(TileCodecState* state, uint8_t* out, int32_t capacity, const uint8_t* buffer,
                   int32_t length, int kind);
int TileLzwEncode(TileCodecState* state, uint8_t* out, int32_t capacity, const uint8_t* buffer,
                  int32_t length);
int TileDeltaPack(uint8_t* out, int32_t capacity, const uint8_t* buffer, int32_t length);

// Decodes `codedLength` bytes of kind `kind` into `length` bytes of `out`: kind 1 copies them
// and answers -1; kind 2 answers the bytes produced; kind 3 answers -1; kind 4 fills `out` with
// the colour record at the start of the data and answers 1; kind 5 answers 1. 0 for damaged or
// short data, a type the solid fill does not know, and unknown kinds.
int TileDecode(TileCodecState* state, uint8_t* out, const uint8_t* coded, int32_t codedLength,
               int32_t length, int32_t type, int32_t stride, int kind);
// The bytes decoded into `out` (room for `capacity`), 0 on damaged data or when the stream
// would run past `capacity`.
int TileLzwDecode(TileCodecState* state, uint8_t* out, int32_t capacity, const uint8_t* coded,
                  int32_t codedLength);
// 1 when `length` residuals were read, 0 when the coded data ends first.
int TileDeltaUnpack(uint8_t* out, const uint8_t* coded, int32_t codedLength, int32_t length);

// Fills `length` bytes of rows of `stride` bytes with the colour's component bytes: 0, or -1
// for a type it does not know.
int TileFillSolid(int32_t type, uint8_t* out, int32_t stride, int32_t length,
                  const ColorRec& color);

// Format-module entry points, which name a depth instead of a type (1, 8, 24 and 32 bits).
// Predicts with `mode` (the buffer keeps the prediction) and codes with `kind`: the coded
// length, or -1.
int TileCodecEncodeCallback(TileCodecState* state, uint8_t* out, int32_t capacity,
                            uint8_t* buffer, int32_t stride, int32_t bitsPerPixel,
                            int32_t length, int16_t mode, int kind);
// Decodes and undoes `mode`: 1, or -1 when decoding fails.
int TileDecodeLoaded(TileCodecState* state, uint8_t* out, const uint8_t* coded, int32_t stride,
                     int32_t bitsPerPixel, int32_t codedLength, int32_t length, int16_t mode,
                     int kind);
