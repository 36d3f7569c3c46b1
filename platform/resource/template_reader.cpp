/*
 * Decodes numbers and texts from a byte range while moving one position forward. A failed number
 * read leaves the position where it was and clears `ok`, which blocks later reads, so callers can
 * read several fields and test once. Text takes its units through U16 and so shares its bounds
 * check.
 */
#include "platform/resource/template_reader.h"

#include "platform/base/bytes.h"

uint16_t TemplateReader::U16() {
  if (!Has(2)) return ok = false, 0;
  const uint16_t v = LeGetU16(data + pos);
  pos += 2;
  return v;
}

uint32_t TemplateReader::U32() {
  if (!Has(4)) return ok = false, 0;
  const uint32_t v = LeGetU32(data + pos);
  pos += 4;
  return v;
}

void TemplateReader::AlignTo4() {
  // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
  const size_t aligned = (pos + 3) & ~size_t{3};
  if (aligned > size) ok = false;
  else pos = aligned;
}

std::string TemplateReader::Text() {
  std::string out;
  while (ok) {
    uint32_t c = U16();
    if (!ok || c == 0) break;
    if (c >= 0xD800 && c <= 0xDBFF) {
      const uint32_t low = U16();
      // A low half missing at the end of the data reads as 0 and fails here too.
      if (low < 0xDC00 || low > 0xDFFF) ok = false;
      // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which takes the
      // four-byte form below.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      ok = false;
    }
    if (!ok) break;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  if (!ok) out.clear();
  return out;
}
