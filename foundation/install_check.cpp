// Start-up checks of the installation settings file and of the user's folders.
#include "foundation/install_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/wsprintf.h"
#include "platform/profile/folders.h"
#include "platform/profile/ini_text.h"
#include "platform/profile/profile.h"

namespace {

constexpr int REASON_BYTES = 600;

// Formats reason string `id` with up to two texts into `reason` (REASON_BYTES); answers `id`.
int Reason(UINT id, LPSTR reason, std::string_view a = {}, std::string_view b = {}) {
  char format[256], text[1100];
  lstrcpynA(format, ResLoadString(id), sizeof format);
  wsprintfA(text, format, std::string(a).c_str(), std::string(b).c_str());
  lstrcpynA(reason, text, REASON_BYTES);
  return int(id);
}

bool IsFolder(LPCSTR path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && IniNameEqual(s.substr(s.size() - suffix.size()), suffix);
}

// A path that fits the program's path buffers with its trailing separator and holds no
// control character.
bool IsPathText(std::string_view value) {
  if (value.size() + 2 > MAX_PATH) return false;
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// What is wrong with a folder value (0 when nothing): taken from the installation folder when
// relative, as the folder getters take it.
int CheckFolder(std::string_view key, std::string_view value, LPCSTR installFolder,
                LPSTR reason) {
  char absolute[MAX_PATH];
  if (!IsPathText(value) ||
      FileMakeAbsolute(installFolder, std::string(value).c_str(), absolute) < 0 ||
      strlen(absolute) + 2 > MAX_PATH)
    return Reason(INST_STR_NOT_A_PATH, reason, key);
  return IsFolder(absolute) ? 0 : Reason(INST_STR_NO_FOLDER, reason, key, absolute);
}

// What is wrong with the settings file at `path` (0 when nothing, or when it is missing and
// `mayBeMissing`).
int CheckFile(LPCSTR path, LPCSTR installFolder, bool mayBeMissing, LPSTR reason) {
  std::string text;
  ProfileReadResult read = ProfileReadFile(path, text);
  if (read == PROFILE_READ_MISSING && mayBeMissing) return 0;
  if (read != PROFILE_READ_OK) return Reason(INST_STR_NOT_READABLE, reason);
  bool hasSection = false;
  IniSectionNames(text, [&](std::string_view name) {
    hasSection = IniNameEqual(name, INST_SECTION_MAIN);
    return !hasSection;
  });
  if (!hasSection) return Reason(INST_STR_NO_SECTION, reason, INST_SECTION_MAIN);
  std::string_view value;
  for (const char* key : INST_NEEDED_FOLDER_KEYS)
    if (!IniFindValue(text, INST_SECTION_MAIN, key, &value))
      return Reason(INST_STR_NO_FILE_KEY, reason, key, INST_SECTION_MAIN);
  // Every folder the section names, repeated keys too.
  int wrong = 0;
  IniSectionEntries(text, INST_SECTION_MAIN, [&](const IniLine& entry) {
    if (EndsWithNoCase(entry.name, INST_KEY_FOLDER_SUFFIX))
      wrong = CheckFolder(entry.name, entry.value, installFolder, reason);
    return wrong == 0;
  });
  return wrong;
}

// Whether `folder` is a folder, or can be made one below its nearest existing parent.
bool CanBeFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  for (;;) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return false;
    folder.resize(slash == 0 ? 1 : slash);
  }
}

}  // namespace

int InstStartup() { return InstGetInstallDir(1) && InstCheckSettings(); }

int InstCheckSettings() {
  char ini[MAX_PATH], folder[MAX_PATH], reason[REASON_BYTES];
  if (InstGetIniPath(ini, MAX_PATH) <= 0 || InstCopyInstallDir(folder, MAX_PATH) <= 0) return 0;
  if (CheckFile(ini, folder, false, reason)) {
    InstShowMessage(INST_STR_DAMAGED, ini, reason);
    InstForget();
    return 0;
  }
  std::string copy = ProfileOverlayPath(ini);
  if (!copy.empty() && CheckFile(copy.c_str(), folder, true, reason)) {
    InstShowMessage(INST_STR_DAMAGED_COPY, copy.c_str(), reason);
    ProfileRefuseOverlay(ini, TRUE);
  }
  return 1;
}

int InstCheckUserFolders() {
  const struct {
    std::string folder;
    UINT unknown, inTheWay;
  } folders[] = {
      {ProfileSettingsFolder(), INST_STR_NO_SETTINGS_FOLDER, INST_STR_SETTINGS_IN_THE_WAY},
      {ProfileCacheFolder(), INST_STR_NO_CACHE_FOLDER, INST_STR_CACHE_IN_THE_WAY},
  };
  for (const auto& f : folders) {
    if (f.folder.empty()) {
      InstShowMessage(f.unknown, "");
      return 0;
    }
    if (!CanBeFolder(f.folder)) {
      InstShowMessage(f.inTheWay, f.folder.c_str());
      return 0;
    }
  }
  return 1;
}
