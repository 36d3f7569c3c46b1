// Spans of mask bytes for the region walker's tile scan, found a word at a time: 16 bytes are
// compared at once with SSE2 where the processor has it (and stretches of 64 that cannot end a
// span are passed by their least and greatest bytes), 8 at once (in two words a block)
// otherwise. Both paths look at the same 16-byte blocks, so they answer alike. Whole rows of one
// byte are checked 256 bytes a step with AVX2 where the processor has it.
#pragma once
#include <cstddef>
#include <cstdint>

// A 255 stretch at least this long is walked as a set run; shorter ones stay in partial runs.
inline constexpr size_t MASK_SPAN_BLOCK = 16;

// The number of leading bytes of `bytes` (`count` of them) equal to `value`.
size_t MaskSpanOf(const uint8_t* bytes, size_t count, uint8_t value);

// The length of the partial run that starts at `bytes` (`count` of them): it ends at the first 0
// byte when `zeroEnds`, or where the 255 stretch begins that holds the first all-255 block of 16
// bytes (at a multiple of 16 from the start, past the first block; the stretch's start is looked
// for among the 15 bytes before that block), or at `count`, whichever comes first.
size_t MaskSpanPartial(const uint8_t* bytes, size_t count, bool zeroEnds);

// Whether `rows` rows of `width` bytes from `bytes`, `stride` bytes apart, all hold `value`; the
// scan stops at the first byte that differs.
bool MaskRowsAre(const uint8_t* bytes, int64_t stride, size_t width, int32_t rows, uint8_t value);

// The same answers, always through 8-byte words.
size_t MaskSpanOfWords(const uint8_t* bytes, size_t count, uint8_t value);
size_t MaskSpanPartialWords(const uint8_t* bytes, size_t count, bool zeroEnds);
