#include "effects/effect_files.h"

#include <cstring>
#include <string>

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
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (first.empty() || std::strcmp(found.cFileName, first.c_str()) < 0) first = found.cFileName;
  } while (FindNextFileA(find, &found));
  FindClose(find);
  if (first.empty() || first.size() >= size) return false;
  std::memcpy(out, first.c_str(), first.size() + 1);
  return true;
}
