#include "platform/base/codepage.h"

#include <cstring>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the UTF-8 sequence that starts at `p`; 1 for a stray or broken byte.
int SequenceLength(const unsigned char* p) {
  int length;
  if (p[0] < 0x80) return 1;
  if ((p[0] & 0xE0) == 0xC0) length = 2;
  else if ((p[0] & 0xF0) == 0xE0) length = 3;
  else if ((p[0] & 0xF8) == 0xF0) length = 4;
  else return 1;
  for (int i = 1; i < length; i++)
    if (!IsContinuation(p[i])) return 1;
  return length;
}

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

LPSTR MapCase(LPSTR text, char (*map)(char)) {
  if ((uintptr_t)text < 0x10000) return (LPSTR)(uintptr_t)(unsigned char)map((char)(uintptr_t)text);
  for (char* p = text; *p; p++) *p = map(*p);
  return text;
}

}  // namespace

LPSTR CharNextA(LPCSTR p) {
  if (!*p) return (LPSTR)p;
  return (LPSTR)(p + SequenceLength((const unsigned char*)p));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR p) {
  if (p <= start) return (LPSTR)start;
  const char* q = p - 1;
  int back = 0;
  while (q > start && back < 3 && IsContinuation((unsigned char)*q)) {
    q--;
    back++;
  }
  // Only a lead byte whose sequence ends exactly at `p` makes a character.
  if (q + SequenceLength((const unsigned char*)q) == p) return (LPSTR)q;
  return (LPSTR)(p - 1);
}

BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

LPSTR CharUpperA(LPSTR text) { return MapCase(text, ToUpper); }
LPSTR CharLowerA(LPSTR text) { return MapCase(text, CharFoldCase); }

int CharCutLength(LPCSTR text, int maxBytes) {
  const unsigned char* p = (const unsigned char*)text;
  int length = 0;
  while (length < maxBytes && p[length]) {
    int step = SequenceLength(p + length);
    if (length + step > maxBytes) break;
    length += step;
  }
  return length;
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int size) {
  if (size <= 0) return dst;
  int length = CharCutLength(src, size - 1);
  memmove(dst, src, (size_t)length);
  dst[length] = 0;
  return dst;
}

bool CharEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (CharFoldCase(a[i]) != CharFoldCase(b[i])) return false;
  return true;
}

namespace {

// The bytes of the UTF-8 sequence a byte starts; 0 for a byte that starts none.
int SequenceLength(uint8_t lead) {
  return lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
}

}  // namespace

int CharTakeTypedUtf8(CharTypedUtf8* p, uint8_t c, std::string_view* whole) {
  if ((c & 0xC0) != 0x80) p->count = 0;
  if (c >= 0x80 && p->count == 0 && SequenceLength(c) == 0) return CHAR_TYPED_STRAY;
  p->bytes[p->count++] = char(c);
  if (c >= 0x80 && p->count < SequenceLength(uint8_t(p->bytes[0]))) return CHAR_TYPED_WAITING;
  *whole = std::string_view(p->bytes, size_t(p->count));
  p->count = 0;
  return CHAR_TYPED_WHOLE;
}

size_t CharDecodeUtf8(std::string_view text, size_t i, uint32_t* code) {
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

bool CharAppendUtf8(uint32_t code, std::string* out) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return true;
}
