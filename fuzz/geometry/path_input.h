// The path fuzz targets' input: a scale byte (coordinates up to 2^28), then nodes of one type
// byte and two little-endian 16-bit coordinates each, at most `maxNodes` of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/geo_types.h"

inline void ReadFuzzPath(const uint8_t* data, size_t size, size_t maxNodes,
                         std::vector<uint8_t>* types, std::vector<GeoPoint>* pts) {
  if (size < 1) return;
  const int shift = data[0] % 14;
  for (size_t at = 1; at + 5 <= size && types->size() < maxNodes; at += 5) {
    auto coord = [&](size_t k) {
      return int32_t(int16_t(uint16_t(data[k] | (data[k + 1] << 8)))) * (1 << shift);
    };
    types->push_back(data[at]);
    pts->push_back({coord(at + 1), coord(at + 3)});
  }
}
