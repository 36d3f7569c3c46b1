// Reading a serialised block of a module: a cursor that never moves past the block's size, and
// answers false when a field would.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/bytes.h"

struct BlockCursor {
  const uint8_t* data;
  uint32_t size;
  uint32_t at;

  uint32_t Left() const { return at <= size ? size - at : 0; }
  bool Skip(uint64_t count) {
    if (count > Left()) return false;
    at += uint32_t(count);
    return true;
  }
  bool Bytes(void* out, uint32_t count) {
    if (count > Left()) return false;
    std::memcpy(out, data + at, count);
    at += count;
    return true;
  }
  bool U32(uint32_t* out) {
    if (Left() < 4) return false;
    *out = LeGetU32(data + at);
    at += 4;
    return true;
  }
  bool I32(int32_t* out) {
    uint32_t v = 0;
    if (!U32(&v)) return false;
    *out = int32_t(v);
    return true;
  }
  bool F64(double* out) { return Bytes(out, 8); }
  // A text up to its zero (the zero passed over), or up to the block's end when it has none.
  std::string Text() {
    const uint8_t* start = data + at;
    const void* zero = std::memchr(start, 0, Left());
    const uint32_t length = zero ? uint32_t(static_cast<const uint8_t*>(zero) - start) : Left();
    at += length + (zero ? 1 : 0);
    return std::string(reinterpret_cast<const char*>(start), length);
  }
};

// A cursor over a block handed over in a request: its size word bounds it; false for a block
// shorter than its head.
inline bool BlockCursorOf(const void* block, BlockCursor* out) {
  if (block == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(block);
  const uint32_t size = LeGetU32(bytes);
  if (size < 8) return false;
  *out = {bytes, size, 8};
  return true;
}
