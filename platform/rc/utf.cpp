#include "platform/rc/utf.h"

#include <cstdint>

#include "platform/base/codepage.h"

bool RcUtf8Valid(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    uint32_t code;
    const size_t n = CharDecodeUtf8(text, i, &code);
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
    const size_t n = CharDecodeUtf8(text, i, &code);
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
