// Blends of pixel runs toward a source run or toward one colour, each pixel by its own coverage
// byte, in the table set and in the exact set of MERGE_NORMAL. Vector code where the processor
// has it; every path gives the bytes of KrnBlend and KrnExactBlend.
#pragma once
#include <cstdint>

// Every byte of pixel i (pixelBytes 1, 3 or 4) becomes KrnBlend(d, s, cov[i]); src may be dst.
void KrnBlendPixels(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                    int pixelBytes);

// Every byte of pixel i becomes KrnExactBlend(d, s, cov[i]); src may be dst.
void KrnBlendPixelsExact(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t count,
                         int pixelBytes);

// Every byte c of pixel i becomes KrnBlend(d, colour[c], cov[i]).
void KrnBlendColor(uint8_t* dst, const uint8_t* colour, const uint8_t* cov, uint32_t count,
                   int pixelBytes);

// Every byte c of pixel i becomes KrnExactBlend(d, colour[c], cov[i]).
void KrnBlendColorExact(uint8_t* dst, const uint8_t* colour, const uint8_t* cov, uint32_t count,
                        int pixelBytes);
