// Falloff profiles of the mask spreads and the spread tables made from them: the weight of a
// level pushed to distance d, and for every level the level it pushes there, growing or
// shrinking. Whoever makes a profile or a table frees it with the matching call.
#pragma once
#include <cstdint>

// Profiles: 1 an S-curve of two quadratic pieces, 2 flat, 3 quadratic, any other linear.
enum : int32_t {
  MASK_PROFILE_S_CURVE = 1,
  MASK_PROFILE_FLAT = 2,
  MASK_PROFILE_QUADRATIC = 3,
};

// The fixed point of a profile's weights: 8192 stands for 1.
inline constexpr uint32_t MASK_PROFILE_ONE = 8192;

// count + 1 weights P[0 .. count], P[d] the weight at distance d, scaled by `scale`: the first
// min(flat, count) at full weight, then the profile's curve over count from its start (a flat
// part cuts off the tail); never above `scale`. `totalOut` (optional) gets P[0] + 2 x (P[1] +
// ... + P[count]). Null for a negative count or when memory runs out; free with MemFree.
uint32_t* ImgFalloffProfile(int32_t profile, int32_t count, uint32_t scale, uint64_t* totalOut,
                            int32_t flat);

// Table modes.
enum : int32_t {
  MASK_TABLE_SHRINK = 0,
  MASK_TABLE_GROW = 2,
};

// 256 rows of count + 1 levels: row[v][d] is the level that a pixel of level v pushes to a pixel
// at distance d.
struct MaskSpreadTable {
  uint8_t* row[256];
  uint8_t* levels;  // the rows, one after the other
  int32_t count;
};

// The table of a grow (mode 2: v x P[d] >> 13) or a shrink (mode 0: (P[d] x (v - 255) + 255 x
// 8192) >> 13) over the profile at 8192; any other mode leaves the rows unfilled. Null when the
// profile cannot be made or memory runs out.
MaskSpreadTable* ImgBlurWeights(int32_t tableMode, int32_t count, int32_t profile, int32_t flat);
void ImgFreeBlurWeights(MaskSpreadTable* table);
