// The pen-pressure settings of the stroke change panel and their preset library: nine signed
// amounts with their on/off flags and the tool the pen's other end selects, as the panel shows
// them and as the tool state holds them; and the named presets kept in a settings file of the
// settings folder (an index section of names, one section of settings a preset). Every value
// read from the library is held to its row's limits. GUI thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ToolState;

inline constexpr int SV_ROWS = 9;
inline constexpr int SV_NAME_MAX = 29;     // a preset's name is its section's name
inline constexpr int SV_PRESET_MAX = 4096;  // more names than a library can hold are not read
inline constexpr long SV_LIBRARY_MAX_BYTES = 32000;  // a larger library takes no more presets

struct StrokeVariation {
  double values[SV_ROWS];  // as the panel shows them
  uint32_t flags;          // bit i: row i on
  int32_t toolId;
};

struct StrokeVariationLimits {
  int32_t min, max;
};
// The panel's limits of row `row` (0..8).
StrokeVariationLimits StrokeVariationRowLimits(int row);

// All values 0, all rows off, the eraser.
StrokeVariation StrokeVariationReset();
// From the tool state's pressure options: rows 4 and 5 from the state's -255..255 to the
// panel's -100..100, rounded half away from zero.
StrokeVariation StrokeVariationFromState(const ToolState& state);
// Into the pressure options: rows 4 and 5 scaled back and rounded half away from zero, the
// others truncated toward zero.
void StrokeVariationToState(const StrokeVariation& settings, ToolState* state);

// The name the main settings file keeps as the last preset chosen (the unnamed text when
// none), and keeping one.
std::string StrokeVariationLastPreset();
void StrokeVariationSetLastPreset(const std::string& name);
// The name shown while the settings match no stored preset (string 4219).
std::string StrokeVariationUnnamed();

// 1..29 bytes without ']', '=' or control characters, not beginning with '[' or ';', and
// neither the unnamed text nor the index section's name.
bool StrokeVariationNameValid(const std::string& name);

// The library file of the settings folder; empty when the folder cannot be had.
std::string StrokeLibraryPath();
// Creates an empty file at the path when none is there; false when the path is empty or the
// file cannot be made.
bool StrokeLibraryOpen(const std::string& path);
// The file is there and larger than SV_LIBRARY_MAX_BYTES.
bool StrokeLibraryFull(const std::string& path);
// The names in index order (at most SV_PRESET_MAX); a name missing from the index reads empty.
std::vector<std::string> StrokeLibraryNames(const std::string& path);
// The preset's settings; missing keys read as off, 0 and the eraser.
StrokeVariation StrokeLibraryRead(const std::string& path, const std::string& name);
// The preset's section says it may not be deleted.
bool StrokeLibraryProtected(const std::string& path, const std::string& name);
// Appends the name to the index; its index in `*index`. False, the index unchanged, when a
// write fails.
bool StrokeLibraryAdd(const std::string& path, const std::string& name, int* index);
// Stores the settings under the name when the index holds that name at `index`; true only when
// every write succeeded.
bool StrokeLibraryWrite(const std::string& path, const std::string& name, int index,
                        const StrokeVariation& settings);
// Removes the preset at `index` with its section, the later names moving down by one; false
// for a protected preset or an index outside the library.
bool StrokeLibraryDelete(const std::string& path, int index);
