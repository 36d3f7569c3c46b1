// The program's private settings file: which file is meant at the moment (the main file, the
// alternate file, or a file a caller names for a while) and typed reads and writes of its
// values. Section and key names are resource strings that callers load and pass as texts. The
// paths returned belong to this module. GUI thread only.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

inline constexpr UINT INI_STR_MAIN_FILE = 1;    // the main file's name
inline constexpr UINT INI_STR_ALT_FILE = 6542;  // the alternate file's name
inline constexpr int INI_VALUE_BYTES = 180;     // integer, number and colour texts
inline constexpr int INI_LIST_BYTES = 1024;     // a list value, its terminator included

// The file reads and writes go to now: the path override, else the file override, else the
// alternate file when selected (the explicit alternate path, else the configuration folder's
// alternate file), else the main file in the configuration folder. The built paths are kept
// once made; an empty text while the configuration folder cannot be had.
LPCSTR IniGetPath();
// Selects the alternate file (nonzero) or the main one; returns the previous selection.
int IniUseAltFile(int on);
// A non-empty path becomes the explicit alternate path; null or empty clears it.
void IniSetAltPath(LPCSTR path);
// While `on`, every read and write goes to `path` (always given).
void IniSetPathOverride(LPCSTR path, int on);
// While `on` (and the path override is off), every read and write goes to `path`; a null path
// keeps the one set before.
void IniSetFileOverride(LPCSTR path, int on);

// A missing key gives the default; returns the bytes copied.
DWORD IniGetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size);
// Writes return the write's success. The first failed write of the run is reported (code 1000
// with the file's path), so that lost settings do not go unnoticed.
BOOL IniSetString(LPCSTR section, LPCSTR key, LPCSTR value);
// The value's leading integer (blanks and a sign allowed before its digits); the default when
// the key is missing or the value holds no integer.
int IniGetInt(LPCSTR section, LPCSTR key, int def);
BOOL IniSetInt(LPCSTR section, LPCSTR key, int value);
// Writes `value` only when it differs from `*loaded`, the value this run read or last wrote,
// and then keeps it there: a key the run left alone keeps what another run wrote meanwhile.
// TRUE when nothing needed writing.
BOOL IniSetIntChanged(LPCSTR section, LPCSTR key, int value, int* loaded);
// The same for a text of at most `size` bytes with its terminator.
BOOL IniSetStringChanged(LPCSTR section, LPCSTR key, LPCSTR value, LPSTR loaded, DWORD size);
// The same for the 32-bit numbers the program keeps, resolutions among them.
int32_t IniGetNumber(LPCSTR section, LPCSTR key, int32_t def);
BOOL IniSetNumber(LPCSTR section, LPCSTR key, int32_t value);
// An RGB colour written by IniSetRgb as "red green blue": out becomes an RGB record of palette
// kind 5 with those components (component byte 3 left as it was), or a copy of `def` when the
// value does not hold three integers.
void IniGetRgb(LPCSTR section, LPCSTR key, ColorRec* out, const ColorRec* def);
BOOL IniSetRgb(LPCSTR section, LPCSTR key, const ColorRec* colour);
// The value (up to 1023 bytes) split at any of the delimiters: a new array of new texts, one
// for each non-empty token, ended by a null pointer; null when there is no token or memory runs
// out. The caller frees it with StrListFree.
char** IniGetList(LPCSTR section, LPCSTR key, LPCSTR delimiters);
void StrListFree(char** list);

// String `id` in the next of four 128-byte buffers of the calling thread (the four latest stay
// valid); a missing or empty string gives the id as decimal text.
LPSTR ResLoadStringSmall(UINT id);
