/*
 * Reads halftone screen presets and sets the angle and frequency of each plate from them. The
 * settings file lists the presets by key, and the key is also the name of the preset's own file,
 * looked up in two folders. In that file a section stands for a resolution, a key for a ruling,
 * and the value holds four angles followed by four frequencies. Each call reads its file again, so
 * nothing is cached.
 */
#include "print/screen_presets.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "foundation/install.h"
#include "platform/profile/folders.h"
#include "platform/profile/ini_text.h"
#include "platform/profile/profile.h"
#include "print/plate_list.h"
#include "print/print_settings.h"

namespace {

constexpr double kDefaultAngles[4] = {15, 75, 0, 45};
constexpr double kSpotAngle = 45;
constexpr int kFolderBytes = 4096;

std::string FileText(const std::string& path) {
  std::string bytes;
  ProfileReadFile(path, bytes);
  return bytes;
}

// The "key=value" entries of a section, the buffer grown until the list fits.
std::string SectionEntries(const char* section, const char* file) {
  std::string buffer(4096, '\0');
  for (;;) {
    const DWORD n = GetPrivateProfileSectionA(section, buffer.data(), DWORD(buffer.size()), file);
    // A list that was cut short returns the buffer size less 2: 4094 for 4096 bytes, which fails
    // this test and doubles the buffer to 8192.
    if (n + 2 < buffer.size()) return buffer.substr(0, n + 1);
    buffer.assign(buffer.size() * 2, '\0');
  }
}

std::string InFolder(int (*folderOf)(LPSTR, int), const std::string& name) {
  char folder[kFolderBytes];
  if (folderOf(folder, sizeof folder) <= 0) return {};
  // No separator is put between the two, so the folder text has to end with its own.
  std::string path = std::string(folder) + name;
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? path : std::string();
}

// Eight numbers separated by commas, blanks allowed around them; more are not read.
bool ParseLine(std::string_view line, double values[SCREEN_PRESET_NUMBERS]) {
  const std::string text(line);
  const char* p = text.c_str();
  for (int i = 0; i < SCREEN_PRESET_NUMBERS; ++i) {
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(p, &end);
    // Also refuses "inf", "nan" and numbers out of range. Values before the bad one are already
    // stored, so the caller must not use the array after a failure.
    if (end == p || errno == ERANGE || !std::isfinite(v)) return false;
    values[i] = v;
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (i + 1 < SCREEN_PRESET_NUMBERS) {
      if (*p != ',') return false;
      ++p;
    } else if (*p != ',' && *p != '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<ScreenPreset> ScrReadPresetList() {
  const std::string entries = SectionEntries(PRN_SCREEN_PRESETS_SECTION, PrnSettingsPath());
  std::vector<ScreenPreset> presets;
  for (const char* e = entries.c_str(); *e; e += std::strlen(e) + 1) {
    const char* equals = std::strchr(e, '=');
    const std::string key = equals ? std::string(e, size_t(equals - e)) : std::string(e);
    if (key.empty() || key.size() > SCREEN_PRESET_KEY_MAX) continue;
    presets.push_back({key, equals ? std::string(equals + 1) : std::string()});
  }
  return presets;
}

std::string ScrFindPresetFile(const std::string& key) {
  // A key with a slash is refused, as it has to be a plain file name. The shared folder is
  // searched first and wins when both have the file.
  if (key.empty() || key.size() > SCREEN_PRESET_KEY_MAX || key.find('/') != std::string::npos)
    return {};
  std::string path = InFolder(InstGetSharedDir, key);
  return path.empty() ? InFolder(InstGetDataDir, key) : path;
}

std::vector<std::string> ScrPresetResolutions(const std::string& path) {
  std::vector<std::string> names;
  IniSectionNames(FileText(path), [&](std::string_view name) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

std::vector<std::string> ScrPresetRulings(const std::string& path, const std::string& resolution) {
  std::vector<std::string> names;
  IniKeyNames(FileText(path), resolution, [&](std::string_view name) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

int ScrReadPresetLine(const std::string& path, const std::string& resolution,
                      const std::string& ruling, double values[SCREEN_PRESET_NUMBERS]) {
  std::string_view line;
  // `line` becomes a view into this text, which therefore has to live until ParseLine is done.
  const std::string text = FileText(path);
  if (!IniFindValue(text, resolution, ruling, &line)) return 0;
  return ParseLine(line, values) ? 1 : 0;
}

int ApplyScreenPreset(const char* file, const char* section, const char* key,
                      PlateListData* plates, double frequency) {
  if (file && section && key) {
    double v[SCREEN_PRESET_NUMBERS];
    // The numbers go into a local array first, so a failed read leaves the plates untouched.
    if (!ScrReadPresetLine(file, section, key, v)) return 0;
    for (uint32_t k = 0; k < 4 && k < plates->count; ++k) {
      plates->entries[k].screenAngle = v[k];
      plates->entries[k].screenFrequency = v[4 + k];
    }
    // Spot plates share the fourth angle and frequency, rounded down: 45.5 gives them 45, while
    // plate 3 keeps 45.5.
    for (uint32_t k = PLATE_FIRST_SPOT; k < plates->count; ++k) {
      plates->entries[k].screenAngle = std::floor(v[3]);
      plates->entries[k].screenFrequency = std::floor(v[7]);
    }
    return 1;
  }
  for (uint32_t k = 0; k < plates->count; ++k) {
    // A plate from index 4 up to but not including PLATE_FIRST_SPOT keeps its angle and takes only
    // the frequency.
    if (k < 4) plates->entries[k].screenAngle = kDefaultAngles[k];
    else if (k >= PLATE_FIRST_SPOT) plates->entries[k].screenAngle = kSpotAngle;
    plates->entries[k].screenFrequency = frequency;
  }
  return 1;
}
