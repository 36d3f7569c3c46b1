// The object the 3x3 effects share: the product tables, levels and settings that each row
// function reads, owned by the effect's descriptor. A record only; table3x3.h builds it.
#pragma once
#include <cstdint>

struct FxTableObject;

// One channel of a block row: `below`, `row` and `above` point at the block's first pixel (at
// the channel) of the rows below, at and above; columns go `step` bytes apart. On the left and
// right edges the missing neighbour column is the pixel itself.
using FxTableRowFn = void (*)(const uint8_t* below, const uint8_t* row, const uint8_t* above,
                              uint8_t* dst, int32_t channel, int32_t width, int32_t step,
                              const FxTableObject* object, bool leftEdge, bool rightEdge);

struct FxTableObject {
  int32_t type;
  int32_t bytesPerPixel;
  FxTableRowFn rowFunction;
  int16_t* tables;     // nine product tables of 256 entries: table k holds v x weight k
  int16_t* table[9];
  int16_t* strengthBlock;  // 512 entries; `strength` points at the middle (differences -256..255)
  int16_t* strength;
  uint8_t* clampBlock;     // 768 entries; `clamp` points at offset 256 (-256..511)
  uint8_t* clamp;
  int16_t divisor;
  int16_t size;
  uint8_t dark;
  uint8_t light;
  int8_t weights[9];
  int32_t mode;     // edge colour mode (72), threshold mode (79), side (80), median flag (81),
                    // colour mode of the weighted kernel
  int32_t level;    // level or amount
  int32_t detail;   // 70: detail; 81: threshold
  int32_t keep;     // 70
  uint8_t colour[4];  // 72 and the weighted kernel: the colour in pixel bytes
};
