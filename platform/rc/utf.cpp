#include "platform/rc/utf.h"

#include <cstdint>

namespace {

// Decodes the sequence at text[i]; returns its length, or 0 when it is malformed.
size_t DecodeOne(std::string_view text, size_t i, uint32_t* code) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  size_t length;
  uint32_t value, minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

}  // namespace

bool RcUtf8Valid(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    uint32_t code;
    const size_t n = DecodeOne(text, i, &code);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool RcUtf8ToUtf16(std::string_view text, std::u16string* out) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code;
    const size_t n = DecodeOne(text, i, &code);
    if (n == 0) return false;
    i += n;
    if (code < 0x10000) {
      result.push_back(static_cast<char16_t>(code));
    } else {
      code -= 0x10000;
      result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
  }
  *out = std::move(result);
  return true;
}
