// The memory the next block of a run reads and writes, which a kernel may pull into the cache
// while it works on this one: a block's source tile and destination tile come from memory that
// is not yet cached, and fetching them in a burst before the block stalls as long as reading
// them does. The addresses are hints only and are never read through: the tiles are not locked.
#pragma once
#include <cstdint>

struct FxPrefetch {
  const uint8_t* read;  // or null
  int64_t readBytes;
  const uint8_t* write;  // or null
  int64_t writeBytes;
};

// Bytes `begin` to `end` of the memory at `at`, asked for. The empty statement after each
// request keeps the loop: g++ 12 may drop a loop that does nothing but ask.
template <int Write>
inline void FxPrefetchBytes(const uint8_t* at, int64_t begin, int64_t end) {
  for (const uint8_t* p = at + (begin & ~int64_t{63}); p < at + end; p += 64) {
    __builtin_prefetch(p, Write, 3);
    asm volatile("" : : "r"(p));
  }
}

// Part `part` of `parts` equal parts of the hinted memory, asked for.
inline void FxPrefetchPart(const FxPrefetch& next, int32_t part, int32_t parts) {
  if (const uint8_t* at = next.read)
    FxPrefetchBytes<0>(at, next.readBytes * part / parts, next.readBytes * (part + 1) / parts);
  if (const uint8_t* at = next.write)
    FxPrefetchBytes<1>(at, next.writeBytes * part / parts, next.writeBytes * (part + 1) / parts);
}
