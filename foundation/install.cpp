// The installation folder, its settings file and the folders and options it names.
#include "foundation/install.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "foundation/file_path.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/base/paths.h"
#include "platform/base/wsprintf.h"
#include "platform/kernel/files.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/profile/folders.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"

namespace {

// Sections and keys of the installation settings file.
constexpr const char* SEC_MAIN = INST_SECTION_MAIN;
constexpr char SEC_UI[] = "Interface";
constexpr char SEC_MODE[] = "Mode";
constexpr char SEC_TEMP[] = "TempStorage";
constexpr char KEY_TEMP_ENTRY[] = "Folder%d";
constexpr char KEY_TEMP_VALUE[] = "Stopped";
constexpr char KEY_TEXT[] = "FillText";
constexpr char KEY_MODE[] = "Mode";
constexpr char KEY_ENGINE[] = "Engine";
constexpr char KEY_3D[] = "Use3dControls";

// Registry values.
constexpr char VALUE_TEXT_A[] = "User";
constexpr char VALUE_TEXT_B[] = "Organization";
constexpr char VALUE_EDITION[] = "Edition";
constexpr DWORD REG_TEXT_BYTES = 21;
constexpr DWORD EDITION_BYTES = 41;
constexpr int FORMAT_BYTES = 81;

constexpr char COMPANION_DEFAULT_WORD[] = "Limner";
constexpr char COMPANION_ARGUMENT[] = "--from-limner";
constexpr int COMPANION_READ_BYTES = 260;

// Colour settings files.
constexpr char SEC_COLOR[] = "Color";
constexpr char KEY_CUSTOM_PALETTE[] = "CustomPalette";
constexpr char CUSTOM_PALETTE_FILE[] = "custom.pal";
constexpr char KEY_SETTING_A[] = "SettingA";
constexpr char KEY_SETTING_B[] = "SettingB";

constexpr UINT MB_INSTALL = 0x2030;  // task-modal, exclamation
constexpr int CAPTION_BYTES = 31;
constexpr int MESSAGE_BYTES = 256;

// A setting read once. `read` is kept apart from `value` because 0 is a valid answer and could not
// mark a setting as not yet read.
struct CachedInt {
  bool read = false;
  int value = 0;
};

// A folder read once. A length of -1 means not read yet, while 0 means read and found empty or too
// long, so that a bad value is not looked up again on the next call.
struct CachedDir {
  int length = -1;
  char text[MAX_PATH] = "";
};

// Indexes both DIR_KEYS and InstState::dirs, so the order here must match the key table below: the
// configuration folder first, then the needed folders in the order of INST_NEEDED_FOLDER_KEYS.
enum DirIndex { DIR_CONFIG, DIR_DATA, DIR_SHARED, DIR_FILL, DIR_PROGRAM, DIR_FILTER, DIR_COUNT };
constexpr const char* DIR_KEYS[DIR_COUNT] = {
    INST_KEY_CONFIG_FOLDER,     INST_NEEDED_FOLDER_KEYS[0], INST_NEEDED_FOLDER_KEYS[1],
    INST_NEEDED_FOLDER_KEYS[2], INST_NEEDED_FOLDER_KEYS[3], INST_NEEDED_FOLDER_KEYS[4]};

enum IntIndex {
  INT_ENGINE,
  INT_OUTPUT,
  INT_PIPELINE_VALUE,
  INT_PIPELINE_FLAG,
  INT_COLOR_UI,
  INT_FLAG,
  INT_COUNT
};
// Key, default and kind of a cached number. The rows of INTS stand in the order of IntIndex; a row
// moved without its index would answer under the wrong key.
struct IntSetting {
  const char* key;
  int def;
  bool flag;  // answered as 0 or 1
};
constexpr IntSetting INTS[INT_COUNT] = {
    {KEY_ENGINE, 3, false},    {"OutputFlag", 0, true}, {"PipelineValue", 0, false},
    {"PipelineFlag", 0, true}, {"ColorUi", 0, true},    {"Flag", 1, true},
};

// What is known of the installation. `found` turns true once the settings file is confirmed, and
// until then `folder` and `iniPath` are left empty after a search. The caches live here too, so
// that assigning a fresh InstState drops them together with the folder.
struct InstState {
  bool found = false;
  char folder[MAX_PATH] = "";
  char keyPath[MAX_PATH] = "";
  char iniPath[MAX_PATH] = "";
  char pathB[MAX_PATH] = "";
  CachedDir dirs[DIR_COUNT];
  CachedInt ints[INT_COUNT];
  CachedInt use3d;
};

InstState g_inst;
int (*g_screenColors)() = nullptr;  // the window layer's count of screen colours

// Copies whole texts or nothing: a text is never cut, since a shortened path would name something
// else. "abc" needs a size of 4; with 3 the buffer gets an empty text and the answer is 0. The
// answer 0 therefore stands for both an empty text and a buffer too small. With a size of 0 or
// less the buffer is not touched.
int CopyOut(LPCSTR text, LPSTR buffer, int size) {
  int length = int(strlen(text));
  if (size <= 0) return 0;
  if (length + 1 > size) {
    buffer[0] = 0;
    return 0;
  }
  memcpy(buffer, text, size_t(length) + 1);
  return length;
}

// Reads a text value of a machine-hive key; false when the key or the value is missing.
bool ReadRegText(LPCSTR keyPath, LPCSTR value, LPSTR out, DWORD* size) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = REG_NONE;
  LSTATUS status =
      RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(out), size);
  RegCloseKey(key);
  // A value of another type, REG_EXPAND_SZ included, counts as missing. So does one larger than
  // the buffer, because the query then fails with ERROR_MORE_DATA. After false the contents of
  // `out` are not to be used; the callers in this file clear or replace them.
  return status == ERROR_SUCCESS && type == REG_SZ;
}

// Writes to the installation key in the machine hive, which must already exist, since opening does
// not create it. `size` is in bytes and, as Win32 asks of REG_SZ data, counts the terminating
// zero: "abc" is written with 4.
bool WriteRegText(LPCSTR value, LPCSTR text, DWORD size) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INST_REG_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return false;
  LSTATUS status = RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// The folder of the running executable, with its trailing separator.
bool ExecutableFolder(char* folder) {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(0, exe, MAX_PATH);
  // A path that does not fit is cut and answered with the full buffer size, so n >= MAX_PATH means
  // an unusable path and not a long one.
  if (n == 0 || n >= MAX_PATH) return false;
  FileSplitPath(exe, folder, nullptr);
  return folder[0] != 0;
}

// A folder of the installation settings file's main section, made absolute and ended with a
// separator, into `out` (MAX_PATH); its length, or 0 or less when it is empty or does not fit.
int FolderValue(LPCSTR key, LPCSTR def, char* out) {
  int n = IniGetPathValue(SEC_MAIN, key, def, out, MAX_PATH, g_inst.iniPath);
  return n > 0 ? FileAddSeparatorAt(out, n) : n;
}

// Shared by the folder getters. The value is read on the first call after the installation is
// found and then served from g_inst.dirs until InstForget. The caller's buffer size plays no part
// in what is cached, so a call with a small buffer gets 0 and a later one with a larger buffer
// still gets the folder.
int CachedDirOf(DirIndex index, LPSTR buffer, int size) {
  if (size > 0) buffer[0] = 0;
  if (!InstGetInstallDir(1)) return 0;
  CachedDir& dir = g_inst.dirs[index];
  if (dir.length < 0) {
    std::string def = index == DIR_CONFIG ? ProfileSettingsFolder() : g_inst.folder;
    int n = FolderValue(DIR_KEYS[index], def.c_str(), dir.text);
    // A negative length reports a path that does not fit. It is stored as 0, because a negative
    // length in the cache would mean not read yet.
    if (n < 0) n = 0;
    dir.text[n] = 0;
    dir.length = n;
  }
  return CopyOut(dir.text, buffer, size);
}

// Needs g_inst.iniPath, so callers run InstGetInstallDir first. The profile call answers an
// unsigned number; the cast brings a negative setting back, 0xFFFFFFFF becoming -1.
int ReadInt(LPCSTR section, LPCSTR key, int def) {
  return int(GetPrivateProfileIntA(section, key, def, g_inst.iniPath));
}

// Finds the installation first because that fills iniPath. The longest int, -2147483648, takes 12
// bytes with its terminator and so fits `text`.
BOOL WriteInt(LPCSTR section, LPCSTR key, int value) {
  InstGetInstallDir(1);
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  return WritePrivateProfileStringA(section, key, text, g_inst.iniPath);
}

// Reads a row of INTS through the cache. The value is kept only when the installation was found; a
// default answered without one is not stored, so a later successful search can still supply the
// real setting. A stored value stands until InstForget. Flags are reduced to 0 or 1 before they
// are stored, so a value of 5 is kept as 1.
int CachedIntOf(IntIndex index) {
  CachedInt& c = g_inst.ints[index];
  if (c.read) return c.value;
  bool found = InstGetInstallDir(1);
  int v = ReadInt(SEC_MAIN, INTS[index].key, INTS[index].def);
  if (INTS[index].flag) v = v != 0;
  if (found) c = {true, v};
  return v;
}

// An uncached flag of the main section that counts as set when the key is missing; a nonzero value
// gives 1.
int FlagOf(LPCSTR key) {
  InstGetInstallDir(1);
  return ReadInt(SEC_MAIN, key, 1) != 0;
}

// Joins the folder that `dir` gives with the name in string `nameId` and ends it with a separator.
// `buffer` must hold MAX_PATH bytes. It is emptied again on failure, because InstMakePath may
// already have written a path to which the separator could not be added.
int Subfolder(int (*dir)(LPSTR, int), UINT nameId, LPSTR buffer) {
  char folder[MAX_PATH];
  buffer[0] = 0;
  if (dir(folder, MAX_PATH) <= 0) return 0;
  int n = InstMakePath(folder, ResLoadString(nameId), buffer, MAX_PATH);
  if (n > 0) n = FileAddSeparatorAt(buffer, n);
  if (n > 0) return n;
  buffer[0] = 0;
  return 0;
}

}  // namespace

// Runs the search until it succeeds and afterwards answers from `found`. The registry value gives
// the folder, and the settings file in it must be a regular file. The getters here call this
// before using iniPath, so a failed search is repeated, with its message when asked for, on each
// such call.
int InstGetInstallDir(int showMessages) {
  InstState& s = g_inst;
  if (s.found) return 1;
  lstrcpynA(s.keyPath, INST_REG_KEY, MAX_PATH);
  DWORD size = MAX_PATH;
  if (!ReadRegText(s.keyPath, INST_REG_FOLDER_VALUE, s.folder, &size)) s.folder[0] = 0;
  if (!s.folder[0]) {
    if (showMessages) InstShowMessage(INST_STR_NO_KEY, s.keyPath, INST_REG_FOLDER_VALUE, "");
    return 0;
  }
  // The installation settings file confirms the folder; something else of its name is a
  // damaged installation, not a missing file.
  bool confirmed = FileAddSeparator(s.folder) &&
                   InstMakePath(s.folder, INST_SETTINGS_FILE, s.iniPath, MAX_PATH) > 0;
  struct stat st;
  bool exists = confirmed && stat(s.iniPath, &st) == 0;
  // `exists` is tested first because `st` is filled only when stat succeeded.
  if (!exists || !S_ISREG(st.st_mode)) {
    if (showMessages && exists)
      InstShowMessage(INST_STR_DAMAGED, s.iniPath, ResLoadString(INST_STR_NOT_READABLE));
    else if (showMessages)
      InstShowMessage(INST_STR_NO_SETTINGS, s.iniPath, s.keyPath, INST_REG_FOLDER_VALUE);
    // Both are emptied so that InstCopyInstallDir and InstGetIniPath answer 0 and not the path of
    // a rejected installation. The messages above still need iniPath, so this comes after them.
    s.folder[0] = 0;
    s.iniPath[0] = 0;
    return 0;
  }
  s.found = true;
  InstMakePath(s.folder, INST_PRINT_FILE, s.pathB, MAX_PATH);
  return 1;
}

void InstForget() {
  // Comes before the reset, which empties the path the overlay refusal is lifted for. The screen
  // colour hook lies outside InstState and stays installed.
  if (g_inst.iniPath[0]) ProfileRefuseOverlay(g_inst.iniPath, FALSE);
  g_inst = InstState{};
}

// Caption and format are cut to their buffers, at 30 and 255 characters. The format takes its
// texts in the order a, b, c and may use fewer of them.
void InstShowMessage(UINT textId, LPCSTR a, LPCSTR b, LPCSTR c) {
  char caption[CAPTION_BYTES], format[MESSAGE_BYTES], text[1100];
  lstrcpynA(caption, ResLoadString(INST_STR_CAPTION), sizeof caption);
  lstrcpynA(format, ResLoadString(textId), sizeof format);
  wsprintfA(text, format, a, b, c);
  ReportMessageBox(0, text, caption, MB_INSTALL);
}

// Both outputs must hold MAX_PATH bytes. The key path is written before the registry is read, so
// the caller has it even when the answer is 0 and the folder empty.
int InstLookupCompanionKey(LPSTR folderOut, LPSTR keyPathOut) {
  char word[COMPANION_READ_BYTES + 1] = "";
  char folder[MAX_PATH], file[MAX_PATH];
  if (ExecutableFolder(folder) && InstMakePath(folder, INST_COMPANION_FILE, file, MAX_PATH)) {
    HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, 0);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD got = 0;
      // A failed read counts as an empty file. At most 260 bytes are read into 261, which leaves
      // room for the terminator at word[got].
      if (!ReadFile(h, word, COMPANION_READ_BYTES, &got, nullptr)) got = 0;
      word[got] = 0;
      // Cuts at the first line end or space: "Limner2 extra" leaves "Limner2". A file that starts
      // with one of these leaves an empty word and gets the default below.
      word[strcspn(word, "\r\n ")] = 0;
      CloseHandle(h);
    }
  }
  if (!word[0]) lstrcpynA(word, COMPANION_DEFAULT_WORD, sizeof word);
  char keyPath[MAX_PATH];
  snprintf(keyPath, sizeof keyPath, "%s\\%s", INST_REG_MAKER_KEY, word);
  lstrcpynA(keyPathOut, keyPath, MAX_PATH);
  DWORD size = MAX_PATH;
  if (!ReadRegText(keyPath, INST_REG_FOLDER_VALUE, folderOut, &size)) {
    folderOut[0] = 0;
    return 0;
  }
  return 1;
}

int InstCopyInstallDir(LPSTR buffer, int size) {
  InstGetInstallDir(1);
  return CopyOut(g_inst.folder, buffer, size);
}

int InstGetIniPath(LPSTR buffer, int size) {
  InstGetInstallDir(1);
  return CopyOut(g_inst.iniPath, buffer, size);
}

int InstGetPathB(LPSTR buffer, int size) {
  InstGetInstallDir(1);
  return CopyOut(g_inst.found ? g_inst.pathB : "", buffer, size);
}

// Builds the folder part in a local copy, so `out` may be the buffer `folder` points to. Nothing
// is written to `out` on failure. The size must cover the terminator: "/opt/data/" and
// "custom.pal" give 20 characters, which fit 21 bytes but not 20.
int InstMakePath(LPCSTR folder, LPCSTR fileName, LPSTR out, int size) {
  char path[MAX_PATH];
  if (!PathCopy(path, MAX_PATH, folder) || !FileAddSeparator(path)) return 0;
  size_t n = strlen(path), name = strlen(fileName);
  if (int(n + name + 1) > size) return 0;
  memcpy(out, path, n);
  memcpy(out + n, fileName, name + 1);
  return int(n + name);
}

int InstGetConfigDir(LPSTR buffer, int size) { return CachedDirOf(DIR_CONFIG, buffer, size); }
int InstGetDataDir(LPSTR buffer, int size) { return CachedDirOf(DIR_DATA, buffer, size); }
int InstGetSharedDir(LPSTR buffer, int size) { return CachedDirOf(DIR_SHARED, buffer, size); }
int InstGetFillDir(LPSTR buffer, int size) { return CachedDirOf(DIR_FILL, buffer, size); }
int InstGetProgramDir(LPSTR buffer, int size) { return CachedDirOf(DIR_PROGRAM, buffer, size); }
int InstGetFilterDir(LPSTR buffer, int size) { return CachedDirOf(DIR_FILTER, buffer, size); }

// Builds the key from the prefix, "Brush" giving "BrushFolder". The first read only tests that
// there is a value; the second resolves it to an absolute path in the same buffer.
int InstGetNamedFolder(LPSTR buffer, int size, LPCSTR keyPrefix) {
  if (size > 0) buffer[0] = 0;
  if (!InstGetInstallDir(1)) return 0;
  char key[MAX_PATH], dir[MAX_PATH];
  snprintf(key, sizeof key, "%s%s", keyPrefix, INST_KEY_FOLDER_SUFFIX);
  // An empty value would be the installation folder itself.
  if (GetPrivateProfileStringA(SEC_MAIN, key, "", dir, MAX_PATH, g_inst.iniPath) == 0) return 0;
  if (FolderValue(key, "", dir) <= 0) return 0;
  return CopyOut(dir, buffer, size);
}

int PathDataSubfolder(LPSTR buffer) {
  return Subfolder(InstGetDataDir, INST_STR_DATA_SUBFOLDER, buffer);
}

int PathConfigSubfolder(LPSTR buffer) {
  return Subfolder(InstGetConfigDir, INST_STR_CONFIG_SUBFOLDER, buffer);
}

int InstGetEngineSetting() { return CachedIntOf(INT_ENGINE); }
BOOL InstSetEngineSetting(int value) { return WriteInt(SEC_MAIN, KEY_ENGINE, value); }
int InstGetOutputFlag() { return CachedIntOf(INT_OUTPUT); }
int InstGetPipelineValue() { return CachedIntOf(INT_PIPELINE_VALUE); }
int InstGetPipelineFlag() { return CachedIntOf(INT_PIPELINE_FLAG); }
int InstGetColorUiFlag() { return CachedIntOf(INT_COLOR_UI); }
int InstGetFlagSetting() { return CachedIntOf(INT_FLAG); }

// Searches without a message and caches the answer even when no installation is found, unlike
// CachedIntOf. The colour count is asked for on the first call only, so InstSetScreenColorHook has
// to run before that to have an effect. Fewer than 16 colours override a setting of 1.
int InstUse3dControls() {
  CachedInt& c = g_inst.use3d;
  if (!c.read) {
    int v = InstGetInstallDir(0) ? ReadInt(SEC_UI, KEY_3D, 1) != 0 : 1;
    if (g_screenColors && g_screenColors() < 16) v = 0;
    c = {true, v};
  }
  return c.value;
}

void InstSetScreenColorHook(int (*screenColors)()) { g_screenColors = screenColors; }

int InstGetColorFlagA() { return FlagOf("ColorFlagA"); }
int InstGetColorFlagB() { return FlagOf("ColorFlagB"); }

int InstGetModeSetting() {
  InstGetInstallDir(1);
  int v = ReadInt(SEC_MODE, KEY_MODE, 2);
  // Values outside 0 to 2 are read as the default, so both 3 and -1 give 2.
  return v < 0 || v > 2 ? 2 : v;
}

BOOL InstSetModeSetting(int value) { return WriteInt(SEC_MODE, KEY_MODE, value); }

int InstGetTempValue() {
  InstGetInstallDir(1);
  return ReadInt(SEC_TEMP, KEY_TEMP_VALUE, 0);
}

BOOL InstSetTempValue(int value) { return WriteInt(SEC_TEMP, KEY_TEMP_VALUE, value); }

// The entry number becomes part of the key: 2 reads "Folder2". Unlike the folder getters, this one
// returns the text as the file holds it, neither made absolute nor given a separator.
int InstGetTempEntry(int n, LPSTR buffer, int size) {
  InstGetInstallDir(1);
  char key[32];
  snprintf(key, sizeof key, KEY_TEMP_ENTRY, n);
  return int(GetPrivateProfileStringA(SEC_TEMP, key, "", buffer, DWORD(size), g_inst.iniPath));
}

BOOL InstSetTempEntry(int n, LPCSTR text) {
  InstGetInstallDir(1);
  char key[32];
  snprintf(key, sizeof key, KEY_TEMP_ENTRY, n);
  return WritePrivateProfileStringA(SEC_TEMP, key, text, g_inst.iniPath);
}

int InstGetText(LPSTR buffer, int size) {
  InstGetInstallDir(1);
  return int(GetPrivateProfileStringA(SEC_MAIN, KEY_TEXT, "", buffer, DWORD(size), g_inst.iniPath));
}

BOOL InstSetText(LPCSTR text) {
  InstGetInstallDir(1);
  return WritePrivateProfileStringA(SEC_MAIN, KEY_TEXT, text, g_inst.iniPath);
}

// The search is silent and its answer is not used: the text is read from the registry key whether
// or not the folder was found.
int InstGetRegTextA(LPSTR buffer, DWORD* sizeRef) {
  InstGetInstallDir(0);
  return ReadRegText(INST_REG_KEY, VALUE_TEXT_A, buffer, sizeRef);
}

int InstGetRegTextB(LPSTR buffer, DWORD* sizeRef) {
  InstGetInstallDir(0);
  return ReadRegText(INST_REG_KEY, VALUE_TEXT_B, buffer, sizeRef);
}

int InstSetRegTextA(LPCSTR text, DWORD size) { return WriteRegText(VALUE_TEXT_A, text, size); }
int InstSetRegTextB(LPCSTR text, DWORD size) { return WriteRegText(VALUE_TEXT_B, text, size); }

// The format receives the edition first, then text A, then text B. Registry texts hold up to 20
// characters and the edition up to 40, their buffers being one byte larger.
int InstFormatRegTexts(LPSTR buffer, int size, UINT formatId) {
  char format[FORMAT_BYTES], a[REG_TEXT_BYTES], b[REG_TEXT_BYTES], edition[EDITION_BYTES];
  lstrcpynA(format, ResLoadString(formatId), sizeof format);
  // A text that is missing, empty or too long for its field shows its default.
  auto text = [](int (*get)(LPSTR, DWORD*), char* out) {
    DWORD n = REG_TEXT_BYTES;
    if (!get(out, &n) || !out[0])
      lstrcpynA(out, ResLoadString(INST_STR_DEFAULT_TEXT), REG_TEXT_BYTES);
  };
  text(InstGetRegTextA, a);
  text(InstGetRegTextB, b);
  DWORD n = EDITION_BYTES;
  if (!ReadRegText(INST_REG_MAKER_KEY, VALUE_EDITION, edition, &n) || !edition[0])
    lstrcpynA(edition, ResLoadString(INST_STR_DEFAULT_EDITION), sizeof edition);
  // The sum still counts the format's placeholders, so this test is stricter than the formatted
  // length alone: a result that would just fit can be refused.
  size_t total = strlen(format) + strlen(a) + strlen(b) + strlen(edition);
  char result[1100];
  int length = wsprintfA(result, format, edition, a, b);
  if (size <= 0 || total > size_t(size) || length + 1 > size) {
    if (size > 0) buffer[0] = 0;
    return 0;
  }
  memcpy(buffer, result, size_t(length) + 1);
  return length;
}

int InstFormatRegTextsA(LPSTR buffer, int size) {
  return InstFormatRegTexts(buffer, size, INST_STR_FORMAT_A);
}

int InstFormatRegTextsB(LPSTR buffer, int size) {
  return InstFormatRegTexts(buffer, size, INST_STR_FORMAT_B);
}

// The default palette path is built afresh on each call. Without a data folder, or when the joined
// path is too long, the default is empty.
int ProfGetPathSetting(LPSTR buffer, int size, LPCSTR file) {
  char data[MAX_PATH], def[MAX_PATH];
  if (InstGetDataDir(data, MAX_PATH) <= 0 ||
      !InstMakePath(data, CUSTOM_PALETTE_FILE, def, MAX_PATH))
    def[0] = 0;
  return IniGetPathValue(SEC_COLOR, KEY_CUSTOM_PALETTE, def, buffer, size, file);
}

BOOL InstSetPath(LPCSTR path, LPCSTR file) {
  return IniSetPathValue(SEC_COLOR, KEY_CUSTOM_PALETTE, path, file);
}

int ProfGetTextA(LPSTR text, int size, LPCSTR file) {
  return int(GetPrivateProfileStringA(SEC_COLOR, KEY_SETTING_A, "", text, DWORD(size), file));
}

BOOL ProfSetTextA(LPCSTR text, LPCSTR file) {
  return WritePrivateProfileStringA(SEC_COLOR, KEY_SETTING_A, text, file);
}

int ProfGetTextB(LPSTR text, int size, LPCSTR file) {
  return int(GetPrivateProfileStringA(SEC_COLOR, KEY_SETTING_B, "", text, DWORD(size), file));
}

BOOL ProfSetTextB(LPCSTR text, LPCSTR file) {
  return WritePrivateProfileStringA(SEC_COLOR, KEY_SETTING_B, text, file);
}

BOOL InstRunCompanion() {
  char folder[MAX_PATH], program[MAX_PATH];
  if (!ExecutableFolder(folder) || !InstMakePath(folder, INST_COMPANION_PROGRAM, program, MAX_PATH))
    return FALSE;
  const char* argv[] = {program, COMPANION_ARGUMENT, nullptr};
  HANDLE process = ProcessStart(argv, nullptr);
  if (!process) return FALSE;
  // Closing the handle does not end the companion; it only gives up this program's hold on it.
  // Nothing waits for it to finish.
  CloseHandle(process);
  return TRUE;
}
