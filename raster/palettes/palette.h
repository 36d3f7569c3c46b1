// Palettes of paletted images and of the dithering converters: a kind and a count of blue,
// green, red entries, with an optional inverse colour map for nearest-colour lookups. Whoever
// creates a palette frees it with PalFree; an image owns its palette unless told otherwise.
#pragma once
#include <cstdint>

struct PalInvMap;

// Palette kinds.
enum : int16_t {
  PAL_BW = 1,         // 2 entries: black, then white
  PAL_GRAYS = 2,      // grey entries that are not the ramp
  PAL_GRAY_RAMP = 3,  // entry i is grey level i
  PAL_COLORS = 4,     // any other colours
  PAL_STD236 = 5,     // the 6 x 6 x 6 cube and 20 greys
  PAL_STD16 = 6,      // the standard 16 colours
};

// Lookup modes.
enum : int32_t {
  PAL_LOOKUP_NONE = 0,
  PAL_LOOKUP_INVERSE_MAP = 1,
};

inline constexpr int PAL_MAX_COUNT = 32767;

// The entries, `count` x 3 bytes (blue, green, red), follow the record in the same block.
struct PaletteRec {
  int16_t kind;
  int16_t count;
  int32_t lookupMode;
  PalInvMap* invMap;
};

inline uint8_t* PalEntries(PaletteRec* palette) { return reinterpret_cast<uint8_t*>(palette + 1); }
inline const uint8_t* PalEntries(const PaletteRec* palette) {
  return reinterpret_cast<const uint8_t*>(palette + 1);
}

// Kinds 1 to 6 only, with no map. Kinds 1, 3, 5 and 6 have their fixed count and standard
// entries (count ignored); kinds 2 and 4 have `count` entries (1..PAL_MAX_COUNT), zeroed. Null
// for other kinds or counts, or when memory runs out.
PaletteRec* PalCreate(int kind, int count);

// Frees the record; null accepted; 1.
int PalFree(PaletteRec* palette);

int PalGetKind(const PaletteRec* palette);   // 0 for null
int PalGetCount(const PaletteRec* palette);  // 0xFFFF for null

// 1, or 0 for a null palette or an index (as an unsigned 16-bit value) not below the count.
int PalSetEntry(PaletteRec* palette, int index, int red, int green, int blue);
int PalGetEntry(const PaletteRec* palette, int* red, int* green, int* blue, int index);

// A new palette of the same kind and entries, with no map; null for null, a count below 1, or
// no memory.
PaletteRec* PalCopy(const PaletteRec* palette);

// Whether the two are one palette or hold the same count of the same entries (kinds and maps
// aside); false when only one is null.
bool PalSameEntries(const PaletteRec* a, const PaletteRec* b);

// Sets the kind from the entries: 1 (0 for null).
int PalClassify(PaletteRec* palette);
