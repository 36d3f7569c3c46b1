// The memory the next block of a run reads, which a kernel may pull into the cache while it
// works on this one: a block's source rows come from memory that is not yet cached, and
// fetching them in a burst before the block stalls as long as reading them does. The addresses
// are hints only and are never read through: the tiles are not locked. The destination is not
// fetched: its lines are read for the stores in the background, while fetching them as well
// holds the kernel up.
#pragma once
#include <cstdint>

// `rows` rows of `bytes` bytes, `stride` bytes apart (one row for memory in one piece).
struct FxPrefetchRun {
  const uint8_t* at;  // or null
  int64_t bytes;
  int32_t stride;
  int32_t rows;
};

inline constexpr int FX_PREFETCH_READS = 6;

// The parts of the next block's needed source rect in its own column of source tiles and in the
// column right of it (the column left of it is the one the block before it read).
struct FxPrefetch {
  FxPrefetchRun read[FX_PREFETCH_READS];
};

// Asks for the line holding `p`. The empty statement after the request keeps a loop of them:
// g++ 12 may drop a loop that does nothing but ask.
inline void FxPrefetchLine(const uint8_t* p) {
  __builtin_prefetch(p, 0, 3);
  asm volatile("" : : "r"(p));
}

// Bytes `begin` to `end` of the memory at `at`, asked for: every 64-byte line they touch, the
// last one too when the first does not start on a line.
inline void FxPrefetchBytes(const uint8_t* at, int64_t begin, int64_t end) {
  const uint8_t* p = at + begin;
  for (p -= reinterpret_cast<uintptr_t>(p) & 63; p < at + end; p += 64) FxPrefetchLine(p);
}

// The lines holding every 64th byte of a row of `bytes` bytes at `at`, for rows that lie back
// to back: a row's last line, where it does not end on one, is the next row's first, which that
// row asks for. Asking for it twice holds the kernel up measurably, fill buffers being few.
inline void FxPrefetchRowSteps(const uint8_t* at, int64_t bytes) {
  for (int64_t b = 0; b < bytes; b += 64) FxPrefetchLine(at + b);
}

// Part `part` of `parts` equal parts of the run, asked for: of its bytes when it is one row,
// else of its rows.
inline void FxPrefetchRunPart(const FxPrefetchRun& run, int32_t part, int32_t parts) {
  if (!run.at) return;
  if (run.rows == 1) {
    FxPrefetchBytes(run.at, run.bytes * part / parts, run.bytes * (part + 1) / parts);
    return;
  }
  const int32_t first = int32_t(int64_t{run.rows} * part / parts);
  const int32_t last = int32_t(int64_t{run.rows} * (part + 1) / parts);
  if (run.stride == run.bytes) {  // rows back to back: one piece, each line asked for once
    FxPrefetchBytes(run.at, first * run.bytes, last * run.bytes);
    return;
  }
  for (int32_t i = first; i < last; ++i)
    FxPrefetchBytes(run.at + int64_t{i} * run.stride, 0, run.bytes);
}

// Part `part` of `parts` equal parts of the hinted reads.
inline void FxPrefetchPart(const FxPrefetch& next, int32_t part, int32_t parts) {
  for (const FxPrefetchRun& run : next.read) FxPrefetchRunPart(run, part, parts);
}
