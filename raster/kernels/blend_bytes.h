// Blends of byte runs toward a source run by one coverage byte per byte, in the table set and in
// the exact set of MERGE_NORMAL. Vector code where the processor has it; every path gives the
// bytes of KrnBlend and KrnExactBlend.
#pragma once
#include <cstdint>

// dst[j] = KrnBlend(dst[j], src[j], cov[j]) for j < n; src may be dst.
void KrnBlendBytes(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t n);

// dst[j] = KrnExactBlend(dst[j], src[j], cov[j]) for j < n; src may be dst.
void KrnBlendBytesExact(uint8_t* dst, const uint8_t* src, const uint8_t* cov, uint32_t n);
