/*
 * Reads and writes print settings and print styles as profile file entries, with most key names
 * taken from string resources. The settings functions share one file whose path is cached, while
 * the style functions take file and section from the caller. A profile read shows a missing key
 * only through its default, so the readers that report absence pass a marker as default and
 * compare the result with it.
 */
#include "print/print_settings.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/profile/folders.h"
#include "platform/profile/profile.h"

namespace {

// Marks a missing key, so a stored 2147483647 also reads as missing.
inline constexpr int32_t kMissingInt = INT_MAX;
inline constexpr int kSectionListBytes = 52932;

struct Texts {
  char section[RES_STRING_MAX];
  char key[RES_STRING_MAX];
};

Texts Load(UINT section, UINT key) {
  Texts t;
  lstrcpynA(t.section, ResLoadString(section), sizeof t.section);
  lstrcpynA(t.key, ResLoadString(key), sizeof t.key);
  return t;
}

}  // namespace

const char* PrnSettingsPath() {
  static char path[MAX_PATH] = "";
  // Once found, the path is kept for the life of the process; while it is empty, each call asks
  // again.
  if (!path[0]) InstGetPathB(path, sizeof path);
  return path;
}

int32_t PrnGetIntSetting(UINT keyId, int32_t def) {
  const Texts t = Load(PRN_STR_SETTINGS_SECTION, keyId);
  return int32_t(GetPrivateProfileIntA(t.section, t.key, def, PrnSettingsPath()));
}

int32_t PrnSetIntSetting(UINT keyId, int32_t value) {
  const Texts t = Load(PRN_STR_SETTINGS_SECTION, keyId);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileStringA(t.section, t.key, text, PrnSettingsPath()) ? 1 : 0;
}

int32_t PrnGetDriverKind(const char* driverFileName) {
  char section[RES_STRING_MAX];
  lstrcpynA(section, ResLoadString(PRN_STR_DRIVER_SECTION), sizeof section);
  // 99 comes back for a driver the section does not list.
  return int32_t(GetPrivateProfileIntA(section, driverFileName, 99, PrnSettingsPath()));
}

// The list ends with -1, where PrnUnitAllowed stops, so -1 itself is never an allowed unit.
const int32_t* PrnAllowedUnits() {
  // Inch, millimetre, centimetre, point, pica.
  static const int32_t units[] = {1, 2, 5, 14, 3, -1};
  return units;
}

int PrnUnitAllowed(int32_t unit) {
  for (const int32_t* u = PrnAllowedUnits(); *u != -1; ++u)
    if (*u == unit) return 1;
  return 0;
}

// On a missing key `out` holds the marker text. `size` must have room for the whole marker, or the
// comparison cannot recognise it.
int PrnStyleGetString(const char* file, const char* section, UINT key, char* out, int size) {
  char missing[RES_STRING_MAX];
  lstrcpynA(missing, ResLoadString(PRN_STR_MISSING), sizeof missing);
  GetPrivateProfileStringA(section, ResLoadString(key), missing, out, DWORD(size), file);
  return std::strcmp(out, missing) != 0;
}

// `out` stays untouched when the key is missing, so a caller can preset its own default.
int PrnStyleGetInt(const char* file, const char* section, UINT key, int32_t* out) {
  const int32_t v = int32_t(GetPrivateProfileIntA(section, ResLoadString(key), kMissingInt, file));
  if (v == kMissingInt) return 0;
  *out = v;
  return 1;
}

// A missing key and a stored -1 give the same result.
int32_t PrnStyleGetIntOrMinus1(const char* file, const char* section, UINT key) {
  return int32_t(GetPrivateProfileIntA(section, ResLoadString(key), -1, file));
}

int PrnStyleSetString(const char* file, const char* section, UINT key, const char* value) {
  return WritePrivateProfileStringA(section, ResLoadString(key), value, file) ? 1 : 0;
}

int PrnStyleSetInt(const char* file, const char* section, UINT key, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return PrnStyleSetString(file, section, key, text);
}

int PrnStyleSetUInt(const char* file, const char* section, UINT key, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return PrnStyleSetString(file, section, key, text);
}

// A null key makes the profile call remove the section with all its entries.
int PrnStyleDeleteSection(const char* file, const char* section) {
  return WritePrivateProfileStringA(section, nullptr, nullptr, file) ? 1 : 0;
}

// `proc` gets each matching name with the prefix cut off, in a buffer that lasts only for this
// call. Its result is ignored, so it cannot stop the walk.
int PrnStyleEnumSections(const char* file, const char* prefix, void* object,
                         PrnStyleSectionProc proc) {
  // The list grows until it holds every name, since a file may hold more than the first
  // buffer takes; it never needs more than the file's size.
  std::vector<char> list;
  for (size_t size = kSectionListBytes;; size *= 2) {
    list.assign(size, 0);
    const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), DWORD(size), file);
    // A result of size - 2 means the names were cut off: 52930 from the first buffer leads to
    // another try with 105864 bytes.
    if (n != DWORD(size - 2)) break;
    if (list[0] == 0) return 0;
    if (size > PROFILE_MAX_FILE_BYTES) break;
  }
  const size_t cut = std::strlen(prefix);
  for (const char* name = list.data(); *name; name += std::strlen(name) + 1)
    if (std::strncmp(name, prefix, cut) == 0) proc(object, name + cut);
  return 1;
}

int PrnStyleSectionExists(const char* file, const char* prefix, const char* name) {
  struct Find {
    const char* name;
    bool found;
  } find = {name, false};
  // Captures nothing, so that it converts to a plain function pointer; the search state travels
  // through `object`.
  auto match = [](void* object, const char* section) {
    auto* f = static_cast<Find*>(object);
    if (std::strcmp(f->name, section) == 0) f->found = true;
    return 1;
  };
  // A null or empty name gives 0 without reading the file.
  return name && name[0] && PrnStyleEnumSections(file, prefix, &find, match) && find.found ? 1 : 0;
}

// `second` goes in front: first "A" and second "B" give "BA", cut to size - 1 characters.
void PrnStyleJoin(const char* first, const char* second, char* out, int size) {
  std::snprintf(out, size_t(size), "%s%s", second, first);
}

int PrnStyleFilePath(char* buffer, int size) {
  lstrcpynA(buffer, PrnSettingsPath(), size);
  return int(std::strlen(buffer));
}
