// Little-endian byte strings for comparing serialised blocks field by field, and an object
// that fills every section of its block.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "raster/image.h"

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

// A text object of "Abcd" with a link and no alternative text.
inline ObjectNode* LinkedTextNode() {
  ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, 20, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  node->rect = node->box = {10, 39, 29, 30};
  node->groupId = 7;
  node->editable = 1;
  node->visible = 1;
  node->selected = 0;
  node->opacity = 70;
  node->mergeMode = 6350;
  std::strcpy(node->name, "Caption");
  node->textStyleBytes = 150;  // longer than the record: cut to it
  node->textStyle = MemCalloc(1, 150);
  static_cast<uint8_t*>(node->textStyle)[0] = 0x11;
  static_cast<uint8_t*>(node->textStyle)[75] = 0x22;
  static_cast<uint8_t*>(node->textStyle)[139] = 0x33;
  node->textCodes = static_cast<uint16_t*>(MemCalloc(5, 2));
  const uint16_t text[] = {'A', 0x263a, 'c', 'd', 0};
  std::memcpy(node->textCodes, text, sizeof text);
  node->textFlag = 101;
  node->textValue1 = 102;
  node->textValue2 = 103;
  node->linkUrl = static_cast<char*>(MemAlloc(9));
  std::strcpy(node->linkUrl, "http://x");
  node->hotSpotShape = 3;
  return node;
}

