// The Lab spot catalogue: the named spot colours that spot colours (model 14) refer to by number
// 0..2023, each given in Lab and as the percentages of six printing inks. It is read from a file
// of the shared data folder by the first user and kept in one memory block until the last user
// releases it. Also the six-ink form of any colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"

inline constexpr int CLR_SPOT_LAB_ENTRIES = 2023;
inline constexpr int CLR_SPOT_LAB_LAST_NUMBER = 2023;
inline constexpr uint16_t CLR_SPOT_LAB_MAGIC = 0xDDCC;
inline constexpr size_t CLR_SPOT_LAB_BLOCK_BYTES = 113292;

// The file: the magic and the entry count (uint16 each, little-endian), then the entries, each
// a record of ten little-endian int32 (number, inks 1 to 6, L, a, b; the low byte or bits of
// each kept), a length byte and that many bytes of name.
inline constexpr int CLR_SPOT_LAB_RECORD_BYTES = 40;

// The block, little-endian: CLR_SPOT_LAB_ENTRIES int32 offsets of the entries in file order,
// then CLR_SPOT_LAB_LAST_NUMBER + 1 by number (0 where there is none), then the entries: number,
// model 15 and kind 5 (int16 each), the six ink percentages, L, a and b (a and b signed), and
// the zero-terminated name.
inline constexpr int CLR_SPOT_LAB_ORDER_TABLE = 0;
inline constexpr int CLR_SPOT_LAB_NUMBER_TABLE = 4 * CLR_SPOT_LAB_ENTRIES;
inline constexpr int CLR_SPOT_LAB_FIRST_ENTRY =
    CLR_SPOT_LAB_NUMBER_TABLE + 4 * (CLR_SPOT_LAB_LAST_NUMBER + 1);
inline constexpr int CLR_SPOT_LAB_ENTRY_INKS = 6;
inline constexpr int CLR_SPOT_LAB_ENTRY_LAB = 12;
inline constexpr int CLR_SPOT_LAB_ENTRY_NAME = 15;

// A colour as the percentages 0..100 of six inks, in the order of the six-ink rows (Y, extra
// ink 1, M, C, extra ink 2, K): model 15. Never stored as a ColorRec.
struct ClrSixInk {
  int16_t model;
  int16_t kind;
  const char* name;  // not owned
  uint8_t comp[6];
};

// The first load reads the file (a missing, damaged or truncated file gives the one built-in
// entry, and says so); later loads only count. 1 when the catalogue is available.
int ClrSpotLabLoad();
// The last release frees the catalogue. Returns 1.
int ClrSpotLabRelease();

// The block, or null while the catalogue is not loaded. Each lock is followed by
// ClrSpotLabUnlock.
const uint8_t* ClrSpotLabLock();
void ClrSpotLabUnlock();

// out becomes the entry's colour in RGB, lightened by tint percent (100 the full colour), or RGB
// black when the entry does not exist.
void ClrSpotLabColor(int n, int tint, ColorRec* out);

// inks become the six ink percentages of entry n scaled by tint percent (at most 100 each; 100
// leaves them as stored), or all 0 when the entry does not exist.
void ClrSpotLabInks(int n, int tint, uint8_t inks[6]);

// out becomes src as six ink percentages: the inks of a spot colour's entry scaled by its tint
// (at most 100 each), or for any other colour the six-ink separation of its RGB form.
void ClrToInkPercents(ClrSixInk* out, const ColorRec* src);

// The name of spot number n, cut to size bytes: the text for no spot colour for 0, an entry's
// name (its number when it has none), or a numbered placeholder for any other n. 0 when the
// catalogue cannot be had.
int ClrSpotLabName(int n, char* out, int size);

// For a loaded position i (0 to the count - 1), 1 with out the spot colour (model 14, kind 12,
// tint 100) of the entry read i-th.
int ClrSpotLabColorByOrder(int i, ColorRec* out);

// Reads the catalogue file at path into block (CLR_SPOT_LAB_BLOCK_BYTES), or the built-in entry
// when the file cannot be opened or is refused, and makes it the loaded count. Returns the
// bytes of the block in use.
size_t ClrSpotLabReadFile(const char* path, MemBlock* block);

// Reads a whole catalogue file from stream into block. Returns the bytes in use with *count
// the entries read, or 0 when the file is refused: a wrong magic or count, a file that ends
// early, or entries that do not fit the block.
size_t ClrSpotLabReadStream(FILE* stream, MemBlock* block, int* count);
