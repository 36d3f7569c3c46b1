// Text helpers for the program's code page, UTF-8: characters step by UTF-8 sequences, there
// are no double-byte lead bytes, and byte-counted copies cut on a character boundary.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

// The next character after `p` (itself at the terminating zero).
LPSTR CharNextA(LPCSTR p);

// The character before `p`, never before `start`.
LPSTR CharPrevA(LPCSTR start, LPCSTR p);

// Always FALSE: UTF-8 has no double-byte lead bytes.
BOOL IsDBCSLeadByte(BYTE c);

// Upper or lower case of the ASCII letters of a zero-terminated text, in place; returns it.
// A value below 65536 is one character and the converted character is returned in its place.
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);

// An ASCII capital letter made small; every other byte stays.
inline char CharFoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether two texts are equal, ASCII letters of either case taken as the same.
bool CharEqualNoCase(std::string_view a, std::string_view b);

// Length of the longest start of `text` that holds at most `maxBytes` bytes, stops at the
// terminating zero and ends on a character boundary.
int CharCutLength(LPCSTR text, int maxBytes);

// Copies at most `size` - 1 bytes of `src`, cut on a character boundary, and terminates;
// returns `dst` (nothing is written when `size` is 0).
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int size);

// Decodes the UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed (a
// broken or cut sequence, an overlong form, a surrogate or a value past U+10FFFF).
size_t CharDecodeUtf8(std::string_view text, size_t i, uint32_t* code);
// The bytes of a character typed one byte a message, held until its UTF-8 sequence is whole.
struct CharTypedUtf8 {
  char bytes[4];
  int count;
};
enum CharTypedStep { CHAR_TYPED_STRAY = -1, CHAR_TYPED_WAITING = 0, CHAR_TYPED_WHOLE = 1 };
// Takes one typed byte: CHAR_TYPED_WHOLE when a character is whole (an ASCII byte, or the last
// byte of a sequence), its bytes then in `whole` (valid until the next call); CHAR_TYPED_WAITING
// while a sequence waits for more; CHAR_TYPED_STRAY for a byte that starts no sequence and
// continues none. A byte that starts a character breaks off one that waited. The bytes of a
// whole sequence are not checked: CharDecodeUtf8 tells a malformed one.
int CharTakeTypedUtf8(CharTypedUtf8* pending, uint8_t byte, std::string_view* whole);
// Appends the UTF-8 form of a code point; false (nothing appended) for a surrogate or a value
// past U+10FFFF.
bool CharAppendUtf8(uint32_t code, std::string* out);
