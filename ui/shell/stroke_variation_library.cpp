/*
 * Keeps named stroke variation presets in a profile file and converts them to and from the tool
 * state. An index section holds the preset count and the names under numbered keys; each preset's
 * values sit in a section called by its name. To save a new preset, check its name, call
 * StrokeLibraryAdd for an index, then StrokeLibraryWrite with that index. Since values are found
 * by name, two entries with one name would share a section. The last used preset is remembered in
 * the settings, outside the library.
 */
#include "ui/shell/stroke_variation_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "document/tool_ids.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "platform/profile/profile.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_state.h"

namespace {

constexpr UINT STR_FLAGS_KEY = 25;
constexpr UINT STR_FIRST_VALUE_KEY = 26;  // to 34, rows 0 to 8
constexpr UINT STR_SETTINGS_SECTION = 35;
constexpr UINT STR_TOOL_KEY = 54;
constexpr UINT STR_LAST_PRESET_KEY = 2643;
constexpr UINT STR_UNNAMED = 4219;
constexpr UINT STR_LIBRARY_FILE = 4220;
constexpr UINT STR_INDEX_SECTION = 4221;
constexpr UINT STR_COUNT_KEY = 4222;
constexpr UINT STR_PROTECTED_KEY = 4223;

// One range per row, in the units of StrokeVariation. All of them include 0, the value read for a
// missing key.
constexpr StrokeVariationLimits LIMITS[SV_ROWS] = {
    {-99, 299}, {-100, 100}, {-100, 100}, {-360, 360}, {-100, 100},
    {-100, 100}, {-100, 100}, {-100, 100}, {-100, 100},
};
// The rows the tool state keeps in -255..255.
bool Scaled(int row) { return row == 4 || row == 5; }

std::string Text(UINT id) { return ResLoadString(id); }

// Reading, writing and deleting must cut a name alike, or they would reach different sections.
std::string SectionOf(const std::string& name) { return name.substr(0, SV_NAME_MAX); }

// The unnamed text doubles as the key prefix, with the index appended from 0.
std::string NameKey(int index) { return Text(STR_UNNAMED) + std::to_string(index); }

int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int def) {
  // The profile call returns an unsigned number; the cast brings back negative amounts such as
  // -100.
  return int(GetPrivateProfileIntA(section.c_str(), key.c_str(), def, path.c_str()));
}

// A null value removes the key, which StrokeLibraryAdd and StrokeLibraryDelete rely on.
bool WriteText(const std::string& path, const std::string& section, const std::string& key,
               const char* value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value, path.c_str()) != 0;
}

bool WriteInt(const std::string& path, const std::string& section, const std::string& key,
              long long value) {
  return WriteText(path, section, key, std::to_string(value).c_str());
}

int Count(const std::string& path) {
  const int n = ReadInt(path, Text(STR_INDEX_SECTION), Text(STR_COUNT_KEY), 0);
  // The file can be edited by hand, so a count of -3 is taken as 0 and a huge one as
  // SV_PRESET_MAX, which bounds the loops over the names.
  return std::clamp(n, 0, SV_PRESET_MAX);
}

std::string NameAt(const std::string& path, int index) {
  char name[RES_STRING_MAX] = "";
  GetPrivateProfileStringA(Text(STR_INDEX_SECTION).c_str(), NameKey(index).c_str(), "", name,
                           sizeof name, path.c_str());
  return name;
}

// As the file's sections compare.
bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts are needed because tolower is undefined for negative char values.
    return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
  });
}

}  // namespace

StrokeVariationLimits StrokeVariationRowLimits(int row) {
  return LIMITS[std::clamp(row, 0, SV_ROWS - 1)];
}

StrokeVariation StrokeVariationReset() { return StrokeVariation{{}, 0, TOOL_HOOK_DEFAULT}; }

StrokeVariation StrokeVariationFromState(const ToolState& state) {
  StrokeVariation v = StrokeVariationReset();
  for (int i = 0; i < SV_ROWS; ++i) {
    const int stored = state.pressureAmounts[i];
    // Rows 4 and 5 become whole percentages: 128 gives 50.2, rounded to 50. StrokeVariationToState
    // turns 50 into 127.5, rounded to 128. A stored 127 also reads as 50 and so comes back as 128;
    // percentages survive the round trip, stored values may shift slightly.
    v.values[i] = Scaled(i) ? double(std::lround(stored * 100.0 / 255.0)) : double(stored);
  }
  v.flags = uint32_t(state.pressureFlags);
  v.toolId = state.hookTool;
  return v;
}

// Rows that are not scaled lose their fraction towards zero: 12.9 becomes 12 and -12.9 becomes
// -12. Limits are not applied here, so the values should already be within them.
void StrokeVariationToState(const StrokeVariation& v, ToolState* state) {
  for (int i = 0; i < SV_ROWS; ++i)
    state->pressureAmounts[i] =
        Scaled(i) ? int(std::lround(v.values[i] * 255.0 / 100.0)) : int(std::trunc(v.values[i]));
  state->pressureFlags = int(v.flags);
  state->hookTool = v.toolId;
}

std::string StrokeVariationLastPreset() {
  char name[RES_STRING_MAX] = "";
  const std::string unnamed = Text(STR_UNNAMED);
  IniGetString(Text(STR_SETTINGS_SECTION).c_str(), Text(STR_LAST_PRESET_KEY).c_str(),
               unnamed.c_str(), name, sizeof name);
  return name;
}

void StrokeVariationSetLastPreset(const std::string& name) {
  IniSetString(Text(STR_SETTINGS_SECTION).c_str(), Text(STR_LAST_PRESET_KEY).c_str(),
               name.c_str());
}

std::string StrokeVariationUnnamed() { return Text(STR_UNNAMED); }

// The name becomes a section header and a value in the index, so characters that would break a
// profile line are refused. The index section's own name is refused too, since a preset called
// that would write its values among the names.
bool StrokeVariationNameValid(const std::string& name) {
  if (name.empty() || name.size() > size_t(SV_NAME_MAX)) return false;
  if (name[0] == '[' || name[0] == ';') return false;
  for (const char c : name)
    if (c == ']' || c == '=' || (unsigned char)c < 0x20 || c == 0x7F) return false;
  return !SameName(name, Text(STR_UNNAMED)) && !SameName(name, Text(STR_INDEX_SECTION));
}

std::string StrokeLibraryPath() {
  char path[MAX_PATH];
  return ToolConfigPath(STR_LIBRARY_FILE, path) ? std::string(path) : std::string();
}

bool StrokeLibraryOpen(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Only the empty file is wanted here. The handle was opened without sharing and must be closed
  // before the profile calls can open the file.
  CloseHandle(file);
  return true;
}

bool StrokeLibraryFull(const std::string& path) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  // A file whose size cannot be read counts as not full.
  return !error && bytes > uintmax_t(SV_LIBRARY_MAX_BYTES);
}

std::vector<std::string> StrokeLibraryNames(const std::string& path) {
  std::vector<std::string> names;
  const int n = Count(path);
  // A name's position in the list is the index that StrokeLibraryWrite and StrokeLibraryDelete
  // expect; a deletion moves the later ones down.
  for (int i = 0; i < n; ++i) names.push_back(NameAt(path, i));
  return names;
}

StrokeVariation StrokeLibraryRead(const std::string& path, const std::string& name) {
  const std::string section = SectionOf(name);
  StrokeVariation v = StrokeVariationReset();
  // Keeps one flag bit per row and drops the rest: nine rows give the mask 511.
  v.flags = uint32_t(ReadInt(path, section, Text(STR_FLAGS_KEY), 0)) & ((1u << SV_ROWS) - 1);
  for (int i = 0; i < SV_ROWS; ++i)
    v.values[i] = std::clamp(ReadInt(path, section, Text(STR_FIRST_VALUE_KEY + UINT(i)), 0),
                             LIMITS[i].min, LIMITS[i].max);
  const int tool = ReadInt(path, section, Text(STR_TOOL_KEY), TOOL_HOOK_DEFAULT);
  // A tool number outside the known range falls back to the default, so a damaged file cannot put
  // an unknown tool into the state.
  v.toolId = tool >= TOOL_FIRST && tool <= TOOL_LAST ? tool : TOOL_HOOK_DEFAULT;
  return v;
}

bool StrokeLibraryProtected(const std::string& path, const std::string& name) {
  return ReadInt(path, SectionOf(name), Text(STR_PROTECTED_KEY), 0) != 0;
}

bool StrokeLibraryAdd(const std::string& path, const std::string& name, int* index) {
  ProfileFileLock lock(path.c_str());
  const std::string section = Text(STR_INDEX_SECTION);
  const int n = Count(path);
  if (n >= SV_PRESET_MAX) return false;
  // The name goes in before the count: with 3 presets it is written under key 3, which nobody
  // reads until the count becomes 4. If the count fails, the name is removed again.
  if (!WriteText(path, section, NameKey(n), name.c_str())) return false;
  if (!WriteInt(path, section, Text(STR_COUNT_KEY), n + 1)) {
    WriteText(path, section, NameKey(n), nullptr);
    return false;
  }
  *index = n;
  return true;
}

bool StrokeLibraryWrite(const std::string& path, const std::string& name, int index,
                        const StrokeVariation& v) {
  ProfileFileLock lock(path.c_str());
  const std::string section = SectionOf(name);
  // Guards against an index that has gone stale through a deletion. The comparison is exact, so a
  // name longer than SV_NAME_MAX, which StrokeLibraryAdd stores whole, fails here too.
  if (NameAt(path, index) != section) return false;
  bool written = WriteInt(path, section, Text(STR_FLAGS_KEY), v.flags);
  for (int i = 0; i < SV_ROWS; ++i)
    written = WriteInt(path, section, Text(STR_FIRST_VALUE_KEY + UINT(i)),
                       (long long)std::trunc(v.values[i])) && written;
  return WriteInt(path, section, Text(STR_TOOL_KEY), v.toolId) && written;
}

bool StrokeLibraryDelete(const std::string& path, int index) {
  ProfileFileLock lock(path.c_str());
  const int n = Count(path);
  if (index < 0 || index >= n) return false;
  const std::string name = NameAt(path, index);
  if (StrokeLibraryProtected(path, name)) return false;
  const std::string section = Text(STR_INDEX_SECTION);
  // A null key removes the whole section. An entry with an empty name has no section to remove.
  if (!name.empty() &&
      !WritePrivateProfileStringA(SectionOf(name).c_str(), nullptr, nullptr, path.c_str()))
    return false;
  // Closes the gap in rising order, so each name is read before its key is overwritten. Deleting
  // index 1 of 4 moves 2 to 1 and 3 to 2, removes key 3 and sets the count to 3.
  for (int i = index + 1; i < n; ++i)
    if (!WriteText(path, section, NameKey(i - 1), NameAt(path, i).c_str())) return false;
  // The result is not needed: once the count is lowered, a leftover last key is no longer read.
  WriteText(path, section, NameKey(n - 1), nullptr);
  return WriteInt(path, section, Text(STR_COUNT_KEY), n - 1);
}
