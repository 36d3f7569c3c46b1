// Type 1 fonts made from glyph outlines: a PFB file (clear text, eexec-encrypted private part
// and charstrings, trailer) holding the characters a job uses, written to a multimedia file.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

struct FsFont;
struct FontUsageData;
struct PrintJob;

inline constexpr uint16_t T1_EEXEC_KEY = 55665;
inline constexpr uint16_t T1_CHARSTRING_KEY = 4330;
inline constexpr int T1_CHARSTRING_MAX = 2980;

// A charstring number into `out` (at least 5 bytes); its length.
int T1EncodeNumber(uint8_t* out, int32_t value);
// The cipher over one byte: the state word starts at `key` when `reset` is set.
uint8_t T1EncryptByte(uint16_t* state, uint8_t plain, uint16_t key, int reset);
void T1Encrypt(uint8_t* bytes, int count, uint16_t* state, uint16_t key, int reset);

// The glyph name of a code in the encoding text fonts are re-encoded to.
const char* T1GlyphName(uint8_t code);

// The whole PFB of `count` codes of `font` (made at size 1000) under `name`; 1 when every write
// came out whole. `fullEncoding` lists codes 32-255 under numbered names.
int PfbWrite(const char* name, FsFont* font, int count, const uint16_t* codes, int fullEncoding,
             HMMIO file);
// One character: the outline block's points and node types, its advance; appended eexec-
// encrypted through `eexec`. 1 when written (a glyph without points writes nothing).
int PfbWriteCharString(HMMIO file, uint16_t* eexec, const int32_t* points, const uint8_t* types,
                       int count, int32_t width, int fullEncoding, uint16_t code);
// The charstring bytes (lead bytes, hsbw, path, endchar) before encryption; empty when it
// would pass T1_CHARSTRING_MAX bytes.
int T1BuildCharString(const int32_t* points, const uint8_t* types, int count, int32_t width,
                      uint8_t* out);

// Builds, sends and defines the Type 1 copy of entry `index`; 1 on success.
int PsConvertTrueTypeFont(PrintJob* job, FsFont* font, FontUsageData* list, uint32_t index);
