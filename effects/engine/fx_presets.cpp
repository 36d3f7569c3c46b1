/*
 * Keeps lighting presets as text in a profile file, where a numbered index of names stands beside
 * one section of element lines per preset. Section and key texts come from the string table, and
 * all file access goes through the FxPresetIni calls, which share one path worked out on first
 * use. Saving writes the section and then the index; loading parses into local copies and hands
 * them over once every line has been read. The stored count decides which index entries exist, so
 * Append and Remove order their writes around it.
 */
#include "effects/engine/fx_presets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/profile/profile.h"

namespace {

constexpr int PATH_MAX_BYTES = 260;
constexpr DWORD NAME_BYTES = 41;  // a name of up to 40 bytes as the index is read

std::string Text(UINT id) { return ResLoadString(id); }

// The format comes from the string table and must take exactly one int; a key longer than 63 bytes
// is cut.
std::string Numbered(UINT format, int n) {
  char key[64];
  std::snprintf(key, sizeof key, ResLoadString(format), n);
  return key;
}

std::string IndexName(int n) {
  char name[NAME_BYTES];
  FxPresetIniGetString(Text(FX_STR_PRESET_INDEX).c_str(),
                       Numbered(FX_STR_PRESET_NAME_KEY, n).c_str(), "", name, NAME_BYTES);
  return name;
}

int IndexCount() {
  return FxPresetIniGetInt(Text(FX_STR_PRESET_INDEX).c_str(), Text(FX_STR_PRESET_COUNT).c_str(),
                           0);
}

// The default of 40 bytes matches what IndexName can return, so a longer name still matches its
// cut index entry. Callers pass npos to compare whole names.
bool SameName(const char* a, const char* b, size_t most = 40) {
  return strncasecmp(a, b, most) == 0;
}

// The preset's section: its count, then every element line.
bool WriteSection(const char* name, const FxElementRec* elements, int32_t count,
                  const FxElementShared& shared) {
  if (!FxPresetIniSetInt(name, Text(FX_STR_PRESET_ELEMENTS).c_str(), count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    char line[FX_ELEMENT_LINE_MAX];
    if (!FxElementFormat(elements[i], shared, line, sizeof line)) return false;
    if (!FxPresetIniSetString(name, Numbered(FX_STR_PRESET_ELEMENT_KEY, i + 1).c_str(), line))
      return false;
  }
  return true;
}

// The name as entry n + 1 of the index: the name first, then the count that takes it in.
bool Append(const char* name) {
  const std::string index = Text(FX_STR_PRESET_INDEX);
  // If the count cannot be written, the new key lies past the old count, where no reader looks,
  // and the next Append overwrites it.
  const int n = IndexCount();
  return FxPresetIniSetString(index.c_str(), Numbered(FX_STR_PRESET_NAME_KEY, n + 1).c_str(),
                              name) &&
         FxPresetIniSetInt(index.c_str(), Text(FX_STR_PRESET_COUNT).c_str(), n + 1);
}

// Entry `at` out of the index: the last name moved into it, the count lowered, the last key and
// the preset's section deleted.
bool Remove(int at, const char* name) {
  const std::string index = Text(FX_STR_PRESET_INDEX);
  const int n = IndexCount();
  // With A, B, C and `at` 1, entry 1 becomes C, the count 2, and key 3 is deleted. Removing the
  // last entry needs no move. The move comes first, while the last name can still be read under
  // its key.
  if (at != n && !FxPresetIniSetString(index.c_str(),
                                       Numbered(FX_STR_PRESET_NAME_KEY, at).c_str(),
                                       IndexName(n).c_str())) {
    return false;
  }
  // The count drops before the key goes, so a failure between the two leaves an uncounted key
  // rather than a counted entry without a name.
  return FxPresetIniSetInt(index.c_str(), Text(FX_STR_PRESET_COUNT).c_str(), n - 1) &&
         FxPresetIniSetString(index.c_str(), Numbered(FX_STR_PRESET_NAME_KEY, n).c_str(),
                              nullptr) &&
         FxPresetIniSetString(name, nullptr, nullptr);
}

}  // namespace

const char* FxPresetIniPath() {
  // The static string is built once and lives until the program ends, so the returned pointer
  // stays valid. A failure is remembered too: later calls do not try again.
  static const std::string path = [] {
    char folder[PATH_MAX_BYTES + 1], full[PATH_MAX_BYTES + 1];
    const int n = InstGetConfigDir(folder, sizeof folder);
    if (n <= 0 || n >= PATH_MAX_BYTES) return std::string();
    const int made = InstMakePath(folder, ResLoadString(FX_STR_PRESET_FILE), full, sizeof full);
    return made > 0 && made <= PATH_MAX_BYTES ? std::string(full) : std::string();
  }();
  return path.c_str();
}

DWORD FxPresetIniGetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size) {
  return GetPrivateProfileStringA(section, key, def, buf, size, FxPresetIniPath());
}

BOOL FxPresetIniSetString(LPCSTR section, LPCSTR key, LPCSTR value) {
  const char* path = FxPresetIniPath();
  // Without a path nothing is written and the call answers 0, which callers treat as a failed
  // write.
  return *path && WritePrivateProfileStringA(section, key, value, path);
}

int FxPresetIniGetInt(LPCSTR section, LPCSTR key, int def) {
  char text[100];
  // A key that is present but empty also yields `def`, since its length is 0.
  if (!FxPresetIniGetString(section, key, "", text, sizeof text)) return def;
  return int(std::strtol(text, nullptr, 10));
}

BOOL FxPresetIniSetInt(LPCSTR section, LPCSTR key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return FxPresetIniSetString(section, key, text);
}

bool FxPresetNameValid(const char* name) {
  const size_t n = name ? std::strlen(name) : 0;
  // A null name counts as length 0, and the length test comes first, so the later tests never
  // touch a null pointer.
  return n > 0 && n <= size_t(FX_PRESET_NAME_MAX) && !std::strpbrk(name, "]=\r\n") &&
         name[0] != ';' && name[0] != '[' &&
         !SameName(name, Text(FX_STR_PRESET_INDEX).c_str(), std::string::npos);
}

// The name must not be null; FxPresetSave and FxPresetDelete rule that out before they ask.
bool FxPresetReserved(const char* name) {
  return SameName(name, Text(FX_STR_PRESET_DEFAULT).c_str(), std::string::npos) ||
         SameName(name, Text(FX_STR_PRESET_LAST_USED).c_str(), std::string::npos);
}

int FxPresetFind(const char* name) {
  for (int i = IndexCount(); i >= 1; --i)
    if (SameName(IndexName(i).c_str(), name)) return i;
  return 0;
}

std::vector<std::string> FxPresetList() {
  std::vector<std::string> names;
  const int n = IndexCount();
  const std::string def = Text(FX_STR_PRESET_DEFAULT);
  bool hasDefault = false;
  for (int i = 1; i <= n; ++i) {
    std::string name = IndexName(i);
    // Skipping empty entries means a position in this list need not equal the index number that
    // FxPresetFind gives.
    if (name.empty()) continue;
    hasDefault = hasDefault || SameName(name.c_str(), def.c_str(), std::string::npos);
    names.push_back(std::move(name));
  }
  if (!hasDefault) names.push_back(def);
  return names;
}

// `elements` needs room for FX_MAX_ELEMENTS entries, since the stored count may exceed the
// `*count` passed in.
bool FxPresetLoad(const char* name, bool grey, FxElementRec* elements, int32_t* count,
                  FxElementShared* shared) {
  const int m = FxPresetIniGetInt(name, Text(FX_STR_PRESET_ELEMENTS).c_str(), *count);
  FxElementRec read[FX_MAX_ELEMENTS];
  FxElementShared surface = *shared;
  int i = 0;
  if (m >= 1 && m <= FX_MAX_ELEMENTS) {
    for (; i < m; ++i) {
      char line[FX_ELEMENT_LINE_MAX];
      // Parsing starts from the caller's element, so whatever the line does not set keeps its
      // present value.
      read[i] = elements[i];
      if (!FxPresetIniGetString(name, Numbered(FX_STR_PRESET_ELEMENT_KEY, i + 1).c_str(), "",
                                line, sizeof line) ||
          !FxElementParse(line, grey, &read[i], &surface)) {
        break;
      }
    }
  }
  // A missing or unreadable line leaves i below m: with three elements and a bad second line, i is
  // 1 and the default setup replaces everything.
  if (m < 1 || m > FX_MAX_ELEMENTS || i < m) {
    FxElementDefaultSetup(elements, count, shared);
    return false;
  }
  // A grey image has one channel of its own to emboss.
  if (grey && surface.source > 0) surface.source = 1;
  *shared = surface;
  // sharedRef must point at the caller's `shared`, because `surface` ends with this call; `shared`
  // therefore has to outlive the elements.
  for (i = 0; i < m; ++i) {
    elements[i] = read[i];
    elements[i].sharedRef = shared;
  }
  *count = m;
  return true;
}

int FxPresetSave(const char* name, const FxElementRec* elements, int32_t count,
                 const FxElementShared& shared) {
  if (!FxPresetNameValid(name)) return FX_PRESET_BAD_NAME;
  if (FxPresetReserved(name)) return FX_PRESET_RESERVED;
  if (count < 0 || count > FX_MAX_ELEMENTS) return FX_PRESET_BAD_NAME;
  if (!WriteSection(name, elements, count, shared)) return FX_PRESET_WRITE_FAILED;
  // A name already in the index keeps its place and has just had its section overwritten; only a
  // new one is appended.
  if (!FxPresetFind(name) && !Append(name)) return FX_PRESET_WRITE_FAILED;
  return FX_PRESET_DONE;
}

int FxPresetDelete(const char* name) {
  if (!name || FxPresetReserved(name)) return FX_PRESET_RESERVED;
  const int at = FxPresetFind(name);
  if (!at) return FX_PRESET_NOT_FOUND;
  return Remove(at, name) ? FX_PRESET_DONE : FX_PRESET_WRITE_FAILED;
}

int FxPresetSaveLast(const FxElementRec* elements, int32_t count, const FxElementShared& shared) {
  if (count < 0 || count > FX_MAX_ELEMENTS) return FX_PRESET_BAD_NAME;
  const std::string last = Text(FX_STR_PRESET_LAST_USED);
  const int at = FxPresetFind(last.c_str());
  // Removing first also deletes the old section, so no lines of a longer earlier setup remain, and
  // the Append below puts the name last. FxPresetSave cannot serve here because it refuses
  // reserved names.
  if (at && !Remove(at, last.c_str())) return FX_PRESET_WRITE_FAILED;
  return WriteSection(last.c_str(), elements, count, shared) && Append(last.c_str())
             ? FX_PRESET_DONE
             : FX_PRESET_WRITE_FAILED;
}
