/*
 * Finds the preset an effect offers first. The folder is settled before the name, because the
 * fallback search runs in that folder; a remembered name is taken as it is, without a look at the
 * disk.
 */
#include "effects/effect_files.h"

#include <cstring>
#include <string>

#include "effects/effect_settings.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/kernel/files.h"

bool EffectFirstFile(const char* folder, const char* pattern, char* out, size_t size) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += pattern;
  if (path.size() >= MAX_PATH) return false;
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(path.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  std::string first;
  do {
    // `continue` still evaluates the loop condition, so the search moves on past a folder.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // Compares byte values, so "B.dat" comes before "a.dat".
    if (first.empty() || std::strcmp(found.cFileName, first.c_str()) < 0) first = found.cFileName;
  } while (FindNextFileA(find, &found));
  FindClose(find);
  // The size test leaves room for the terminator; `out` stays untouched on failure.
  if (first.empty() || first.size() >= size) return false;
  std::memcpy(out, first.c_str(), first.size() + 1);
  return true;
}

int EffectLoadPresetPlace(unsigned folderKey, unsigned nameKey, unsigned folderText,
                          unsigned pattern, char* folder, char* name) {
  char config[MAX_PATH] = {};
  InstGetConfigDir(config, sizeof config);
  const std::string folderDefault = std::string(config) + ResLoadString(folderText);
  // A default too long for the field becomes empty instead of being cut short.
  EffectLoadText(folderKey, folderDefault.size() < MAX_PATH ? folderDefault.c_str() : "",
                 folder, MAX_PATH);
  EffectLoadText(nameKey, "", name, MAX_PATH);
  if (name[0]) return 0;
  const std::string match = ResLoadString(pattern);
  return EffectFirstFile(folder, match.c_str(), name, MAX_PATH) ? 0 : -1;
}
