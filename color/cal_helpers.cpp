/*
 * Turns pairs of hexadecimal characters into bytes, with HexToByte reading one digit after
 * another.
 */
#include "color/cal_helpers.h"

#include <cctype>
#include <cstring>

void HexToByte(const char* text, uint8_t* out) {
  uint8_t value = 0;
  for (const char* p = text; *p; ++p) {
    const int c = std::toupper(static_cast<unsigned char>(*p));
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    // Each digit shifts the earlier ones up by four bits and the cast keeps the low eight, so
    // "1A2" gives 0xA2.
    value = static_cast<uint8_t>(value * 16 + digit);
  }
  *out = value;
}

bool CalHandshakeAnswer(const char* reply, uint16_t* answer) {
  if (!reply || !answer || std::strlen(reply) != 10) return false;
  uint8_t bytes[5];
  for (int i = 0; i < 5; ++i) {
    const char pair[3] = {reply[2 * i], reply[2 * i + 1], 0};
    HexToByte(pair, &bytes[i]);
  }
  return false;
}
