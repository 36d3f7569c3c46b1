// Little-endian byte strings for comparing serialised blocks field by field.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// Builds the expected bytes of a serialised block by chained appends that return the same object,
// and reads a 32-bit word back out of one. Wider values go through U16 low half first, so the
// host's byte order does not matter.
struct Bytes {
  std::string s;
  Bytes& U16(uint32_t v) {
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
    return *this;
  }
  Bytes& U32(uint32_t v) { return U16(v & 0xffff).U16(v >> 16); }
  Bytes& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(uint32_t(bits)).U32(uint32_t(bits >> 32));
  }
  Bytes& Text(const char* text) {
    // The terminating zero counts too: "Back" adds 5 bytes.
    s.append(text, std::strlen(text) + 1);
    return *this;
  }
  Bytes& Raw(const void* bytes, size_t count) {
    s.append(static_cast<const char*>(bytes), count);
    return *this;
  }
  Bytes& Zeros(size_t count) {
    s.append(count, '\0');
    return *this;
  }
};

inline uint32_t LeU32At(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
