/*
 * Converts zero-terminated UTF-8 to 16-bit codes and back, one character at a time. Bad input does
 * not stop either direction: what cannot be decoded or encoded becomes U+FFFD and the loop goes
 * on. DbcsFromCodes is told the size of its output; the other writers rely on the caller's room.
 */
#include "foundation/ui/dbcs_codes.h"

#include <cstring>
#include <string>

#include "platform/base/codepage.h"

namespace {

constexpr WORD REPLACEMENT = 0xFFFD;

bool IsHighSurrogate(WORD c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(WORD c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

WORD* DbcsToCodes(LPCSTR text, WORD* codesOut) {
  if (text == nullptr || codesOut == nullptr) return nullptr;
  const std::string_view s(text);
  WORD* out = codesOut;
  for (size_t i = 0; i < s.size();) {
    uint32_t code = 0;
    const size_t n = CharDecodeUtf8(s, i, &code);
    if (n == 0) {
      *out++ = REPLACEMENT;
      ++i;
      continue;
    }
    if (code > 0xFFFF) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give
      // 0xDE00.
      code -= 0x10000;
      *out++ = WORD(0xD800 + (code >> 10));
      *out++ = WORD(0xDC00 + (code & 0x3FF));
    } else {
      *out++ = WORD(code);
    }
    i += n;
  }
  *out = 0;
  return codesOut;
}

LPSTR DbcsFromCodes(const WORD* codes, LPSTR textOut, int count, int outBytes) {
  if (codes == nullptr || textOut == nullptr || outBytes < 1) return nullptr;
  const int n = count > 0 ? count : DbcsCodesLen(codes);
  std::string text;
  for (int i = 0; i < n; ++i) {
    uint32_t code = codes[i];
    if (IsHighSurrogate(codes[i]) && i + 1 < n && IsLowSurrogate(codes[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (codes[i + 1] - 0xDC00);
      ++i;
    }
    std::string one;
    if (!CharAppendUtf8(code, &one)) CharAppendUtf8(REPLACEMENT, &one);
    // Tested before the append, so no character is cut in half; the 1 is the terminator. With
    // outBytes 4, one two-byte character fits and a second would need 5.
    if (text.size() + one.size() + 1 > size_t(outBytes)) break;
    text += one;
  }
  std::memcpy(textOut, text.data(), text.size());
  textOut[text.size()] = 0;
  return textOut;
}

int DbcsCodesLen(const WORD* codes) {
  int n = 0;
  if (codes)
    while (codes[n]) ++n;
  return n;
}

WORD* DbcsCodesCopy(WORD* codesOut, const WORD* codes) {
  if (codesOut == nullptr || codes == nullptr) return nullptr;
  // The extra code is the terminating 0. The two arrays must not overlap, as memcpy requires.
  std::memcpy(codesOut, codes, (size_t(DbcsCodesLen(codes)) + 1) * sizeof(WORD));
  return codesOut;
}
