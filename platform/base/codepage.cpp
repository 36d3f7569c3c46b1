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
