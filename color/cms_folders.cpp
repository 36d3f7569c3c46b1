/*
 * Builds paths under three roots, the colour data folder, the user's cache and the program folder.
 * The folder functions answer 1 or 0, while the path functions built on them return no status and
 * mark a failed join by an empty text. No folder is remembered between calls: each path is put
 * together from a fresh lookup.
 */
#include "color/cms_folders.h"

#include <string>

#include "foundation/file_path.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"
#include "platform/profile/folders.h"

namespace {

constexpr UINT STR_SECTION = 14622;
constexpr UINT STR_FOLDER_KEY = 14629;
constexpr UINT STR_ENGINE_LIBRARY = 14758;
constexpr UINT STR_INSTRUMENT_LIBRARY_A = 14674;
constexpr UINT STR_INSTRUMENT_LIBRARY_B = 14675;
constexpr UINT STR_INSTRUMENT_LIST = 14771;

// The colour data folder when the installation settings do not name one: relative to them.
constexpr char DEFAULT_FOLDER[] = "color";

char g_filePath[MAX_PATH];

bool ProgramFilePresent(UINT nameId) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  if (InstGetProgramDir(folder, sizeof folder) == 0 ||
      InstMakePath(folder, ResLoadString(nameId), path, sizeof path) == 0) {
    return false;
  }
  // Searching for the name does not open the file, so a library that another program holds still
  // counts as present.
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA(path, &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

}  // namespace

int CmsColorFolder(char* buffer, int size) {
  char ini[MAX_PATH];
  if (InstGetIniPath(ini, sizeof ini) == 0) return 0;
  // The section is copied out first, so that it does not depend on what the second ResLoadString
  // call does with the earlier text.
  char section[RES_STRING_MAX];
  lstrcpynA(section, ResLoadString(STR_SECTION), sizeof section);
  return IniGetPathValue(section, ResLoadString(STR_FOLDER_KEY), DEFAULT_FOLDER, buffer, size,
                         ini) != 0;
}

const char* CmsFilePath(const char* name) {
  CmsFilePathTo(name, g_filePath);
  return g_filePath;
}

void CmsFilePathTo(const char* name, char* out) {
  char folder[MAX_PATH] = "";
  if (!name) name = "";
  if (!CmsColorFolder(folder, sizeof folder)) {
    lstrcpynA(out, name, MAX_PATH);
  } else if (InstMakePath(folder, name, out, MAX_PATH) == 0) {
    out[0] = 0;
  }
}

int CmsTableFolder(char* buffer, int size) {
  const std::string cache = ProfileCacheFolder();
  const std::string folder = cache.empty() ? std::string() : cache + "color/";
  // A cut folder name would point elsewhere, so one that does not fit is refused. The test leaves
  // room for the closing zero: with size 260, 259 characters fit and 260 do not.
  if (folder.empty() || folder.size() >= static_cast<size_t>(size)) {
    buffer[0] = 0;
    return 0;
  }
  lstrcpynA(buffer, folder.c_str(), size);
  return 1;
}

void CmsTablePath(const char* name, char* out) {
  char folder[MAX_PATH];
  if (!CmsTableFolder(folder, sizeof folder) || InstMakePath(folder, name, out, MAX_PATH) == 0) {
    out[0] = 0;
  }
}

int CmsModuleFilesPresent(int flag) {
  if (flag) return ProgramFilePresent(STR_ENGINE_LIBRARY);
  return ProgramFilePresent(STR_INSTRUMENT_LIBRARY_A) &&
         ProgramFilePresent(STR_INSTRUMENT_LIBRARY_B) && ProgramFilePresent(STR_INSTRUMENT_LIST);
}
