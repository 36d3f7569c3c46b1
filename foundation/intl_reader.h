// What the readers of format texts share: the named fields of the token and display records,
// the bounded output, the format's work copy consumed from the front, the token tests every kind
// tries (literals, quoted literals) and the loop that runs a kind's tests.
#pragma once
#include <cstddef>

#include "foundation/intl.h"
#include "foundation/memory/mem_block.h"

// The record's fields by their role.
inline const char* IntlSymbol(const IntlSettings& r) { return r.currency; }
inline const char* IntlGroup(const IntlSettings& r) { return r.separators[0]; }
inline const char* IntlPoint(const IntlSettings& r) { return r.separators[1]; }
inline const char* IntlList(const IntlSettings& r) { return r.separators[2]; }
inline const char* IntlScaleA(const IntlSettings& r) { return r.texts6[0]; }
inline const char* IntlScaleB(const IntlSettings& r) { return r.texts6[1]; }
inline const char* IntlExponent(const IntlSettings& r) { return r.texts6[2]; }
inline const char* IntlScaleC(const IntlSettings& r) { return r.texts6[3]; }
inline const char* IntlOptionalDigit(const IntlSettings& r) { return r.short10; }
inline const char* IntlRequiredDigit(const IntlSettings& r) { return r.shorts11[0]; }
inline const char* IntlLiteralA(const IntlSettings& r) { return r.shorts11[1]; }
inline const char* IntlLiteralB(const IntlSettings& r) { return r.shorts11[2]; }
// Year, month, day, hour, minute, second: 0 to 5.
inline const char* IntlDateLetter(const IntlSettings& r, int which) { return r.shorts11[3 + which]; }
// AM/PM token or morning text 1 and 2 (0, 1), afternoon texts 1 and 2 (2, 3).
inline const char* IntlAmPm(const IntlSettings& r, int which) { return r.texts20[which]; }
inline const char* IntlQuote(const IntlSettings& r) { return r.shorts27[0]; }
inline const char* IntlEscape(const IntlSettings& r) { return r.shorts27[1]; }
inline const char* IntlPlaceholder(const IntlSettings& r) { return r.shorts27[2]; }
inline const char* IntlUnitName(const IntlSettings& r, int field) { return r.texts30[field]; }
inline const char* IntlFractionBar(const IntlSettings& r) { return r.shorts56[0]; }
inline const char* IntlMinus(const IntlSettings& r) { return r.shorts56[1]; }
inline const char* IntlKeyword(const IntlSettings& r) { return r.texts58[0]; }
// Degrees, radians, grads: 0 to 2.
inline const char* IntlAngleName(const IntlSettings& r, int which) { return r.texts58[1 + which]; }

// A caller's buffer filled from the front, always terminated, never written past; text that
// does not fit is dropped.
struct IntlOut {
  char* text;
  size_t size;
  size_t length;
};
IntlOut IntlOutOver(char* text, int size);  // emptied
void IntlOutAppend(IntlOut& out, const char* piece, size_t n);
void IntlOutAppend(IntlOut& out, const char* piece);

// One reading of a format: the records, the rest of the format's work copy, and the output.
struct IntlReader {
  const IntlSettings& display;
  const IntlSettings& tokens;
  IntlOut out;
  MemBlock* block;
  const char* rest;
};

// A test's answer: it took its token, found it in a wrong place, or does not apply.
enum IntlTake { INTL_TAKEN = 1, INTL_WRONG = -1, INTL_NOT_MINE = 0 };

// Copies the format into a work block; false when it cannot be had (the output stays empty).
bool IntlReaderOpen(IntlReader& reader, const char* format);
void IntlReaderClose(IntlReader& reader);
// Whether the rest begins with the whole token (an empty token never matches); when it does,
// the token is consumed.
bool IntlTakeToken(IntlReader& reader, const char* token);

// Literal A, literal B and the list separator: their display texts.
IntlTake IntlTakeLiteral(IntlReader& reader);
// A quote not directly followed by a second one, up to the next quote that the escape does not
// precede: the text between, wrapped in display quotes when `translate`. Not mine without its
// closing quote. The text (without quotes) is also left in `*text` (`size` bytes) when given.
IntlTake IntlTakeQuoted(IntlReader& reader, bool translate, char* text = nullptr,
                        size_t size = 0);

// Runs the tests in order on the front of the rest until it is used up: true when every token
// was taken.
template <typename... Tests>
bool IntlReadAll(IntlReader& reader, Tests&&... tests) {
  while (*reader.rest) {
    IntlTake answer = INTL_NOT_MINE;
    ((answer == INTL_NOT_MINE ? (answer = tests(), 0) : 0), ...);
    if (answer != INTL_TAKEN) return false;
  }
  return true;
}
