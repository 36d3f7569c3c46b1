/*
 * Walks the format once, copying plain characters and turning each % sequence into a padded field.
 * wvsprintfA parses flags, width, precision and size letters in that order, and numbers pass
 * through FormatUnsigned before PutField lays them out. All text goes through Output::Put, which
 * drops what exceeds the limit, so no other step checks for room.
 */
#include "platform/base/wsprintf.h"

#include <cstring>

#include "platform/base/codepage.h"

namespace {

// The caller's buffer must hold one byte more, for the terminator, whenever the output can reach
// this length.
constexpr int MAX_OUTPUT = 1024;

struct Output {
  char* buffer;
  int length = 0;
  void Put(char c) {
    if (length < MAX_OUTPUT) buffer[length++] = c;
  }
  void Pad(int count, char c) {
    for (int i = 0; i < count; i++) Put(c);
  }
};

// Writes `text` of `length` bytes into a field of `width`, padded on the left unless `left`.
void PutField(Output& out, const char* text, int length, int width, bool left, char pad) {
  int fill = width > length ? width - length : 0;
  if (!left) {
    // A zero-padded negative number keeps its sign in front of the zeros.
    if (pad == '0' && length > 0 && text[0] == '-') {
      // The fill was worked out with the sign counted: -5 in width 4 has fill 2 and gives -005.
      out.Put('-');
      text++;
      length--;
    }
    out.Pad(fill, pad);
  }
  for (int i = 0; i < length; i++) out.Put(text[i]);
  if (left) out.Pad(fill, ' ');
}

int FormatUnsigned(char* digits, uint32_t value, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char reversed[16];
  int n = 0;
  // Runs at least once so that 0 gives one digit; no terminator is written.
  do {
    reversed[n++] = set[value % base];
    value /= base;
  } while (value);
  for (int i = 0; i < n; i++) digits[i] = reversed[n - 1 - i];
  return n;
}

}  // namespace

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  Output out{buffer};
  for (const char* p = format; *p; p++) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    p++;
    bool left = false;
    char pad = ' ';
    for (; *p == '-' || *p == '0' || *p == '#'; p++) {
      if (*p == '-') left = true;
      if (*p == '0') pad = '0';
    }
    int width = 0;
    for (; *p >= '0' && *p <= '9'; p++) width = width * 10 + (*p - '0');
    int precision = -1;
    if (*p == '.') {
      precision = 0;
      for (p++; *p >= '0' && *p <= '9'; p++) precision = precision * 10 + (*p - '0');
    }
    while (*p == 'l' || *p == 'h') p++;
    char digits[16];
    switch (*p) {
      case 'd':
      case 'i': {
        int32_t value = va_arg(args, int32_t);
        // Negating as unsigned also works for the lowest value: -2147483648 gives 2147483648,
        // where negating the int32_t would overflow.
        uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
        int n = 0;
        if (value < 0) digits[n++] = '-';
        n += FormatUnsigned(digits + n, magnitude, 10, false);
        PutField(out, digits, n, width, left, pad);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t value = va_arg(args, uint32_t);
        int n = FormatUnsigned(digits, value, *p == 'u' ? 10 : 16, *p == 'X');
        PutField(out, digits, n, width, left, pad);
        break;
      }
      case 'c': {
        char c = (char)va_arg(args, int);
        PutField(out, &c, 1, width, left, ' ');
        break;
      }
      case 's': {
        const char* text = va_arg(args, const char*);
        if (!text) text = "(null)";
        // Measured before the precision applies, so the text must be terminated even when only
        // part of it is wanted.
        int length = (int)strlen(text);
        if (precision >= 0 && precision < length) length = CharCutLength(text, precision);
        PutField(out, text, length, width, left, ' ');
        break;
      }
      case '%':
        out.Put('%');
        break;
      case 0:
        // The format ended inside a sequence: stepping back lets the loop's p++ land on the
        // terminator again instead of past it.
        p--;
        break;
      default:
        // An unknown letter is written as itself and takes no argument.
        out.Put(*p);
        break;
    }
  }
  // The output is cut on a character boundary.
  out.buffer[out.length] = 0;
  out.length = CharCutLength(out.buffer, out.length);
  out.buffer[out.length] = 0;
  return out.length;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int length = wvsprintfA(buffer, format, args);
  va_end(args);
  return length;
}
