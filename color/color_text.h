// Colour records as one line of text, as the settings keep them: a model keyword, the components
// in decimal and, for most models, the keyword of the palette kind the colour came from, joined
// by CLR_TEXT_SEPARATOR. The keywords are string resources of at most 9 characters.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

inline constexpr char CLR_TEXT_SEPARATOR = ' ';
inline constexpr int CLR_TEXT_BYTES = 180;  // the buffer ClrFormatText writes into
inline constexpr int CLR_KEYWORD_MAX = 9;

// Writes the text of color into out (CLR_TEXT_BYTES); models without a text form (10, 15 to 17,
// 19 and above) give an empty text. A colour of model 0 is first made model 2, in the caller's
// record, and written as such.
void ClrFormatText(ColorRec* color, char* out);

// Reads a colour text into color, which the caller fills with a default first; text is cut in
// place at the separators. Every value read is brought into range (ClrValidate). Returns 1 when
// the text was read or the default kept, 0 when color was set to white instead: for an unknown
// model keyword or model, a single token, a catalogue entry that does not exist, or an empty
// text or bare number over a default that is not usable.
int ClrParseText(ColorRec* color, char* text);

// A signed decimal number at *position (an optional '-' and digits, 0 without digits); the
// position moves past what was read. Overlong numbers keep their low 32 bits.
int32_t ClrReadNumber(const char** position);
