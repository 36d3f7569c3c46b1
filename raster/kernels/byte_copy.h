// Copies of bytes between blocks that do not overlap, for the long moves of plain copies.
// KrnCopyBytes: where the processor has AVX2 the stores are aligned to the destination whatever
// the source's alignment (the string moves of the C library slow down when the two differ), 32
// bytes at a time; elsewhere the C library copies.
// KrnStreamRows: a block gathered from several sources and written around the processor's
// caches, for copies too large to stay in them, so that no destination line is read before it
// is written. KrnStreamBytes: the same for bytes already gathered in one buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

void KrnCopyBytes(uint8_t* dst, const uint8_t* src, size_t n);

// Copies n bytes between blocks that do not overlap, for short rows: a few bytes inline as
// overlapping words, 16 or more through KrnCopyBytes.
template <typename Word>
inline void KrnCopyEnds(uint8_t* dst, const uint8_t* src, size_t n) {
  Word first, last;
  std::memcpy(&first, src, sizeof(Word));
  std::memcpy(&last, src + n - sizeof(Word), sizeof(Word));
  std::memcpy(dst, &first, sizeof(Word));
  std::memcpy(dst + n - sizeof(Word), &last, sizeof(Word));
}

inline void KrnCopyFew(uint8_t* dst, const uint8_t* src, size_t n) {
  if (n >= 16) {
    KrnCopyBytes(dst, src, n);
  } else if (n >= 8) {
    KrnCopyEnds<uint64_t>(dst, src, n);
  } else if (n >= 4) {
    KrnCopyEnds<uint32_t>(dst, src, n);
  } else if (n >= 2) {
    KrnCopyEnds<uint16_t>(dst, src, n);
  } else if (n == 1) {
    *dst = *src;
  }
}

// A band of a block's rows, of the block's row bytes each: a row's first `split` bytes come from
// `left` on, the rest from `right` on, where `left` is the source of the band's first row's byte 0
// and `right` that of its byte `split`, both a row's bytes on for each further row.
struct KrnRowBand {
  int32_t rows;
  int32_t split;
  const uint8_t* left;   // unused when split is 0
  const uint8_t* right;  // unused when split is the row's bytes
};

// Writes the bands' rows one after another from dst on. Where the processor has AVX2 and dst is
// aligned to 64 bytes, the rows are gathered a few kilobytes at a time in a buffer that stays in
// the first-level cache and streamed on from there, whole lines at a time; elsewhere each row's
// two parts are copied as they stand.
void KrnStreamRows(uint8_t* dst, int32_t rowBytes, const KrnRowBand* bands, int32_t count);

// Copies n bytes from a buffer that is in the caches to dst around them, where the processor
// has AVX2: the 16- and 32-byte pieces that start on their own boundary in dst streamed, plain
// stores elsewhere (a dst off a 16-byte boundary is copied plainly). Unlike KrnStreamRows it
// does not fence: the caller does (_mm_sfence) before another thread may read dst.
void KrnStreamBytes(uint8_t* dst, const uint8_t* src, size_t n);
