// The fountain presets: named fountain records in an indexed record list, each item in its
// stored form (a 32-byte name, then the fountain record), and the list's file in the user's fill
// folder. GUI thread only.
#pragma once
#include <cstdint>
#include <string>

#include "color/fill_desc.h"
#include "platform/base/types.h"
#include "foundation/memory/mem_block.h"

inline constexpr int FOUNTAIN_PRESET_NAME_BYTES = 32;  // 31 characters and a terminator
// The file's version word: 500 in its high half, the item layout's version 3 in its low half.
inline constexpr uint32_t FOUNTAIN_PRESETS_VERSION = (500u << 16) | 3u;
inline constexpr UINT STR_FOUNTAIN_DEFAULT_PRESET = 22817;

// The stored fountain record: (stop count + 3) x 16 bytes, little-endian.
int32_t FountainStoredBytes(const FountainDesc& fountain);
void FountainStore(const FountainDesc& fountain, uint8_t* out);
// False, with `out` untouched, unless the bytes are exactly one sound record: 2 to 101 stops,
// type 1 to 5, a known blend, stops ascending strictly from 0 to 100.
bool FountainUnstore(const uint8_t* in, int32_t length, FountainDesc* out);

struct FountainPreset {
  char name[FOUNTAIN_PRESET_NAME_BYTES];
  FountainDesc fountain;
};

// The item of a preset, the name cut to 31 characters; and the preset an item holds (false for
// an item that is not one).
std::string FountainPresetItem(const char* name, const FountainDesc& fountain);
bool FountainPresetOfItem(const uint8_t* item, int32_t length, FountainPreset* out);

// A list of one preset named by string 22817: linear, black to white in CMYK, steps
// automatic, the direct blend. Null when the list cannot be made.
MemBlock* FountainPresetsDefault();
// The list a presets file's bytes hold; null when anything in them is not sound.
MemBlock* FountainPresetsParse(const std::string& bytes);
// The file's bytes for a list: the type "ffll", the version word, the count, then each item's
// length and bytes.
std::string FountainPresetsBytes(MemBlock* list);

// The presets file; empty before the fill module has its folders.
std::string FountainPresetsPath();
// The file's list, or the default list when the file is missing or not sound (the file stays
// as it is); null when no list can be made.
MemBlock* FountainPresetsLoad();
// Replaces the file with the list; false, the old file kept, when it cannot be written.
bool FountainPresetsSave(MemBlock* list);

// The index of the preset of that name (case as given), -1 for none.
int32_t FountainPresetFind(MemBlock* list, const char* name);
bool FountainPresetAt(MemBlock* list, int32_t index, FountainPreset* out);
