// Raster operations by truth table. A ternary operation's index (bits 16-23 of its code) holds
// in bit P x 4 + S x 2 + D the result for pattern bit P, source bit S and destination bit D;
// a binary operation R2_x holds in bit P x 2 + D of x - 1 the result for pen bit P. Both are
// applied to every bit of a pixel value.
#pragma once
#include <cstdint>

inline uint8_t Rop3Index(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

// The ternary index that does what a binary operation (1..16) does with the pen as pattern.
uint8_t Rop2ToRop3(int rop2);

inline bool Rop3UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool Rop3UsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// dst[i] = op(P, S, D) & mask for `count` pixels; `src` null reads S as 0; `pat` null takes
// `patValue` for every pixel.
void Rop3Row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat,
             uint32_t patValue, int count, uint32_t mask);
