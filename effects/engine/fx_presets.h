// The effects' preset settings file beside the private settings file: its path and its four
// access calls, and the lighting presets kept in it (an index of names and a section of element
// lines per preset) as the preset editor lists, loads, saves, deletes and keeps the last-used
// setup. Every name is checked before anything is written; the index is written after the
// preset's own section, so that a failed write leaves no name without its elements.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/engine/light_elements.h"
#include "platform/base/types.h"

// The texts of the file: the index section, its count key and name keys, a preset's count key
// and element keys, the file name, and the two reserved names.
inline constexpr UINT FX_STR_PRESET_INDEX = 7780;
inline constexpr UINT FX_STR_PRESET_COUNT = 7781;
inline constexpr UINT FX_STR_PRESET_NAME_KEY = 7784;
inline constexpr UINT FX_STR_PRESET_ELEMENTS = 7787;
inline constexpr UINT FX_STR_PRESET_FILE = 7788;
inline constexpr UINT FX_STR_PRESET_DEFAULT = 7789;
inline constexpr UINT FX_STR_PRESET_ELEMENT_KEY = 7797;
inline constexpr UINT FX_STR_PRESET_LAST_USED = 7992;

// The longest name a preset has, in bytes without the terminator.
inline constexpr int FX_PRESET_NAME_MAX = 39;

// Results of the editor's operations.
enum : int {
  FX_PRESET_DONE = 0,
  FX_PRESET_BAD_NAME = 1,      // empty, too long, or a character the file cannot hold
  FX_PRESET_RESERVED = 2,      // one of the two reserved names
  FX_PRESET_NOT_FOUND = 3,     // no such preset in the index
  FX_PRESET_WRITE_FAILED = 4,  // the file could not be written
};

// The configuration folder and the file name of string 7788, made on the first call; empty
// when they do not fit 260 bytes (the file then reads as missing and is never written).
const char* FxPresetIniPath();
// The value, or `def` when the key is missing, into `buf` (at most size - 1 bytes and the
// terminator); the bytes copied.
DWORD FxPresetIniGetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size);
// Writes the value; a null value deletes the key, a null key the whole section.
BOOL FxPresetIniSetString(LPCSTR section, LPCSTR key, LPCSTR value);
// The value as a decimal integer (0 for text that is not a number), `def` when there is none.
int FxPresetIniGetInt(LPCSTR section, LPCSTR key, int def);
BOOL FxPresetIniSetInt(LPCSTR section, LPCSTR key, int value);

// Whether a name can be a preset's: 1..39 bytes, without ']', '=' or a line break, not
// beginning with ';' or '[', and not the index section's name (whose deletion would take the
// index with it).
bool FxPresetNameValid(const char* name);
// Whether it is one of the two reserved names (without regard to case).
bool FxPresetReserved(const char* name);
// The index number 1..n of the name (without regard to case, searched from the last), or 0.
int FxPresetFind(const char* name);
// The names of the index in order, then the default name unless one of them is it.
std::vector<std::string> FxPresetList();
// Reads the preset's elements (the count defaulting to `*count`), each colour as RGB or, with
// `grey`, as a grey level, and the image's own texture channels as the one of a grey image.
// True when every element line was read; otherwise the default setup is put in place.
bool FxPresetLoad(const char* name, bool grey, FxElementRec* elements, int32_t* count,
                  FxElementShared* shared);
// Writes the count and the elements' lines under the name, which a new name appends to the
// index. Reserved and invalid names are refused before anything is written; asking before
// overwriting is the caller's.
int FxPresetSave(const char* name, const FxElementRec* elements, int32_t count,
                 const FxElementShared& shared);
// Takes the name out of the index (the last name moves into its place) and deletes its
// section; reserved names are refused.
int FxPresetDelete(const char* name);
// The elements saved under the last-used name, which moves to the end of the index.
int FxPresetSaveLast(const FxElementRec* elements, int32_t count, const FxElementShared& shared);
