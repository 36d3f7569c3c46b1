// Small helpers of the measuring-instrument code: hexadecimal bytes of an instrument's reply,
// and the answer to an instrument's challenge.
#pragma once
#include <cstdint>

// The hexadecimal digits of text (either case) up to the first other character, kept to 8 bits;
// 0 for none.
void HexToByte(const char* text, uint8_t* out);

// Checks the 10-character challenge and parses its five bytes. The instrument's answer masks
// are not known, so no answer is written and the answer is always false: the instrument kind
// that asks stays unavailable.
bool CalHandshakeAnswer(const char* reply, uint16_t* answer);
