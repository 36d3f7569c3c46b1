/*
 * Consumes a format text from the front while building a bounded output in the user's spelling.
 * Opening a reader copies the format into a work block and points `rest` at the copy; each take
 * step then either moves `rest` past what it recognised or leaves it for the next test. Closing
 * releases the block, so a pointer taken from `rest` must not outlive it.
 */
#include "foundation/intl_reader.h"

#include <cstring>

#include "foundation/text_util.h"

IntlOut IntlOutOver(char* text, int size) {
  IntlOut out{text, size > 0 ? size_t(size) : 0, 0};
  if (out.size) text[0] = 0;
  return out;
}

void IntlOutAppend(IntlOut& out, const char* piece, size_t n) {
  if (!out.size) return;
  // One byte stays reserved for the terminator: with size 8 and length 5 the room is 2, so "abcd"
  // is cut to "ab".
  const size_t room = out.size - 1 - out.length;
  if (n > room) n = room;
  std::memcpy(out.text + out.length, piece, n);
  out.length += n;
  out.text[out.length] = 0;
}

void IntlOutAppend(IntlOut& out, const char* piece) { IntlOutAppend(out, piece, strlen(piece)); }

bool IntlReaderOpen(IntlReader& reader, const char* format) {
  const size_t n = strlen(format) + 1;
  void* data = nullptr;
  if (!MemBlockAllocLock(&reader.block, &data, n)) return false;
  std::memcpy(data, format, n);
  reader.rest = static_cast<const char*>(data);
  return true;
}

void IntlReaderClose(IntlReader& reader) {
  MemBlockRelease(&reader.block);
  // A closed reader is at its end instead of pointing into the released block.
  reader.rest = "";
}

bool IntlTakeToken(IntlReader& reader, const char* token) {
  if (!TextStartsWith(reader.rest, token)) return false;
  reader.rest = TextSkip(reader.rest, token);
  return true;
}

IntlTake IntlTakeLiteral(IntlReader& reader) {
  if (IntlTakeToken(reader, IntlLiteralA(reader.tokens))) {
    IntlOutAppend(reader.out, IntlLiteralA(reader.display));
  } else if (IntlTakeToken(reader, IntlLiteralB(reader.tokens))) {
    IntlOutAppend(reader.out, IntlLiteralB(reader.display));
  } else if (IntlTakeToken(reader, IntlList(reader.tokens))) {
    IntlOutAppend(reader.out, IntlList(reader.display));
  } else {
    return INTL_NOT_MINE;
  }
  return INTL_TAKEN;
}

IntlTake IntlTakeQuoted(IntlReader& reader, bool translate, char* text, size_t size) {
  const char* quote = IntlQuote(reader.tokens);
  const char* escape = IntlEscape(reader.tokens);
  const size_t quoteN = strlen(quote), escapeN = strlen(escape);
  if (!TextStartsWith(reader.rest, quote) || TextStartsWith(reader.rest + quoteN, quote)) {
    return INTL_NOT_MINE;
  }
  const char* first = reader.rest + quoteN;
  const char* end = first;
  for (;; end++) {
    if (!*end) return INTL_NOT_MINE;
    // The length test keeps the look-back inside the quoted text. If the quote were ' and the
    // escape \, the rest 'a\'b' would yield a\'b, the escape being copied along.
    const bool escaped =
        escapeN && size_t(end - first) >= escapeN && strncmp(end - escapeN, escape, escapeN) == 0;
    if (TextStartsWith(end, quote) && !escaped) break;
  }
  if (translate) IntlOutAppend(reader.out, IntlQuote(reader.display));
  IntlOutAppend(reader.out, first, size_t(end - first));
  if (translate) IntlOutAppend(reader.out, IntlQuote(reader.display));
  if (text && size) {
    const size_t n = size_t(end - first) < size - 1 ? size_t(end - first) : size - 1;
    std::memcpy(text, first, n);
    text[n] = 0;
  }
  reader.rest = end + quoteN;
  return INTL_TAKEN;
}
