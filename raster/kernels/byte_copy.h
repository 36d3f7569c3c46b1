// A copy of bytes between blocks that do not overlap, for the long moves of plain copies: where
// the processor has AVX2 the stores are aligned to the destination whatever the source's
// alignment (the string moves of the C library slow down when the two differ), 32 bytes at a
// time; elsewhere the C library copies.
#pragma once
#include <cstddef>
#include <cstdint>

void KrnCopyBytes(uint8_t* dst, const uint8_t* src, size_t n);
