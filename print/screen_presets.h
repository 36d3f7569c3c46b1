// Screen presets: the presets the print settings file lists, and the preset files that give,
// for a device resolution and a ruling, the screen angles and frequencies of the four process
// plates. Names, paths and lines are read whole and never cut: a preset name longer than a
// preset file's name may be is left out, and a line of fewer than eight numbers is refused.
#pragma once
#include <string>
#include <vector>

struct PlateListData;

// The section of the print settings file: each key names a preset file, its value the text the
// list shows.
inline constexpr char PRN_SCREEN_PRESETS_SECTION[] = "ScreenPresets";
inline constexpr size_t SCREEN_PRESET_KEY_MAX = 12;
inline constexpr int SCREEN_PRESET_NUMBERS = 8;

struct ScreenPreset {
  std::string key;
  std::string text;
};

// The presets in file order.
std::vector<ScreenPreset> ScrReadPresetList();
// Preset file `key` in the shared folder, else in the data folder; empty when in neither.
std::string ScrFindPresetFile(const std::string& key);
// The resolutions of a preset file (its section names) and the rulings of one resolution (the
// section's keys), in file order; empty for a file that cannot be read.
std::vector<std::string> ScrPresetResolutions(const std::string& path);
std::vector<std::string> ScrPresetRulings(const std::string& path, const std::string& resolution);
// The ruling's angles of plates 0 to 3, then their frequencies; 0 for a missing line or one
// that does not start with eight numbers.
int ScrReadPresetLine(const std::string& path, const std::string& resolution,
                      const std::string& ruling, double values[SCREEN_PRESET_NUMBERS]);
// With a file, a resolution and a ruling: the line's screens for plates 0 to 3, and plate 3's
// rounded down to whole numbers for every spot plate; 0, with no plate changed, when the line
// cannot be read. Without them: angles 15, 75, 0 and 45 for plates 0 to 3 and 45 for spot
// plates, and `frequency` for every plate; 1.
int ApplyScreenPreset(const char* file, const char* section, const char* key,
                      PlateListData* plates, double frequency);
