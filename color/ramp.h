// Colour ramps of fountain fills: the step colours of a fill's fountain as packed device colours
// (red in bits 0-7, green 8-15, blue 16-23, and CLR_PACKED_RELATIVE in the top byte when the
// caller asks for palette-relative colours), as colour records in the ramp's model, or as CMYK
// percent records. The blocks handed out belong to the caller (MemBlockRelease).
#pragma once
#include <cstdint>

#include "color/cms_convert.h"
#include "color/color_rec.h"
#include "color/fill_desc.h"
#include "foundation/memory/mem_block.h"

inline constexpr int CLR_RAMP_MAX = 256;           // colours a ramp into ClrRampBuffers may have
inline constexpr int CLR_RAMP_TABLE_CELLS = 303;   // the custom-stop table for CLR_RAMP_MAX colours

// Work buffers for repeated ramps of up to CLR_RAMP_MAX colours.
struct ClrRampBuffers {
  ColorRec records[CLR_RAMP_MAX];
  uint32_t packed[CLR_RAMP_MAX];
  uint32_t table[CLR_RAMP_TABLE_CELLS];
};

ClrRampBuffers* ClrRampBuffersCreate();  // null when out of memory
void ClrRampBuffersFree(ClrRampBuffers* buffers);

// The ramp's colour count is the fill's steps when nonzero, else n. Each returns 1 with *out a
// new block of that many entries, or 0 with *out null when there is no count, the fill is not
// usable (fewer than 2 or more than FOUNTAIN_MAX_STOPS stops, an unknown blend) or memory runs out.
int ClrFountainRampRgb(int relative, const FountainDesc* fill, int n, MemBlock** out);  // packed
int ClrFountainRamp(int relative, const FountainDesc* fill, int n, MemBlock** out);     // ColorRec
int ClrFountainRampCmyk(int reserved, const FountainDesc* fill, int n, MemBlock** out); // ColorRec

// The ramp into the buffers: packed colours, then colour records in *model, or in the ramp's
// model when model is null. The ramp's model is that of the first stop (of the last when the
// first is grey), with catalogue and spot colours made RGB. 0 when the count exceeds
// CLR_RAMP_MAX or the fill is not usable.
int ClrFountainRampInto(int relative, const FountainDesc* fill, int n, ClrRampBuffers* buffers,
                        const int16_t* model);

// Runs the fill's blend into out (count packed colours). The custom-stop blend works in table
// (room for 100 x ((count + 98) / 100) + 3 cells), or in one of its own when table is null.
// 0 for an unusable fill or when the table cannot be had.
int ClrRampDispatch(int relative, const FountainDesc* fill, int count, uint32_t* out,
                    uint32_t* table);

// The blends between two packed colours. midpoint is used when midpointOn is 1, else 50.
// direction 1 runs the hue downward from start to end, 2 upward.
void ClrRampDirect(int relative, uint32_t start, uint32_t end, int count, int midpointOn,
                   int midpoint, uint32_t* out);
void ClrRampHue(int relative, uint32_t start, uint32_t end, int count, int midpointOn,
                int midpoint, int direction, uint32_t* out);
int ClrRampStops(int relative, const FountainDesc* fill, int count, uint32_t* out, uint32_t* table);
