// Little-endian 16- and 32-bit values at any byte address, for the forms that leave the
// process (files, resources, bitmaps). Callers check the bounds first.
#pragma once
#include <cstdint>

inline uint16_t LeGetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t LeGetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void LePutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void LePutU32(uint8_t* p, uint32_t v) {
  LePutU16(p, v & 0xFFFF);
  LePutU16(p + 2, v >> 16);
}
