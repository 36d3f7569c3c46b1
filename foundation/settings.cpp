/*
 * Works out which private profile file is current and reads and writes typed values in it.
 * Integers and colours are converted to and from text and pass through IniGetString and
 * IniSetString, which ask IniGetPath for the file at each call, so a changed selection or override
 * counts from the next access. The path state is shared by the process without a lock, while the
 * small string buffers belong to their thread. Writes end in one check that reports only the first
 * failure.
 */
#include "foundation/settings.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/install.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "platform/base/codepage.h"
#include "platform/profile/profile.h"
#include "platform/resource/resource.h"

namespace {

constexpr int SMALL_RING = 4;
constexpr int SMALL_BYTES = 128;

// Each flag is kept apart from its text because an empty text cannot tell a path that was never
// built or set from one that is in force.
struct PathState {
  char main[MAX_PATH] = "";
  bool mainBuilt = false;
  char altDefault[MAX_PATH] = "";
  bool altDefaultBuilt = false;
  char altExplicit[MAX_PATH] = "";
  bool altExplicitSet = false;
  int useAlt = 0;
  char pathOverride[MAX_PATH] = "";
  bool pathOverrideOn = false;
  char fileOverride[MAX_PATH] = "";
  bool fileOverrideOn = false;
};

PathState g_paths;
bool g_writeFailureReported = false;

struct SmallRing {
  char buffers[SMALL_RING][SMALL_BYTES];
  int index = SMALL_RING - 1;  // the first load uses buffer 0
};
thread_local SmallRing t_small;

// The configuration folder and a file name from the string table; false while the folder
// cannot be had, so that no settings file is ever taken from the current folder.
bool BuildPath(char* out, UINT nameId) {
  char folder[MAX_PATH];
  int n = InstGetConfigDir(folder, MAX_PATH);
  if (n <= 0) return false;
  // Loading the name takes one of the thread's four small buffers, so section and key texts that a
  // caller loaded just before the first path build are still intact afterwards.
  return InstMakePath(folder, ResLoadStringSmall(nameId), out, MAX_PATH) != 0;
}

// Cuts at MAX_PATH - 1 characters and always terminates; a null source empties the destination.
void Copy(char* dst, LPCSTR src) { lstrcpynA(dst, src ? src : "", MAX_PATH); }

BOOL Written(BOOL ok) {
  if (!ok && !g_writeFailureReported) {
    // Set before the box is shown, so that another failed write while it is open does not report
    // again.
    g_writeFailureReported = true;
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, IniGetPath(), 1);
  }
  return ok;
}

// The leading integer of a text as "%d" reads it: blanks, a sign, then at least one digit.
bool ParseInt(const char* text, long long* value) {
  const char* p = text;
  while (isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' || *p == '-') ++p;
  // strtoll gives 0 for a text without digits; this test lets the caller tell that from a stored
  // 0. "-7px" passes and gives -7, while "- 7" fails because a blank follows the sign.
  if (!isdigit(static_cast<unsigned char>(*p))) return false;
  // strtoll itself stops at the limits of long long, so a number of any length ends up clamped:
  // "99999999999" gives 2147483647.
  long long v = strtoll(text, nullptr, 10);  // held to the int range below
  *value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v;
  return true;
}

int ReadInt(LPCSTR section, LPCSTR key, int def) {
  char text[INI_VALUE_BYTES];
  // The empty default makes a missing key fail in ParseInt, so it takes the same way to `def` as a
  // text without a number.
  IniGetString(section, key, "", text, sizeof text);
  long long v;
  return ParseInt(text, &v) ? int(v) : def;
}

BOOL WriteInt(LPCSTR section, LPCSTR key, long long value) {
  char text[INI_VALUE_BYTES];
  snprintf(text, sizeof text, "%lld", value);
  return IniSetString(section, key, text);
}

// The zero test comes first because strchr also finds the terminator, which would let the scans
// run past the end of the text.
bool IsDelimiter(char c, LPCSTR delimiters) { return c && strchr(delimiters, c); }

// The first non-empty token at or after `p`, its length in *length; null when none is left.
const char* NextToken(const char* p, LPCSTR delimiters, size_t* length) {
  while (IsDelimiter(*p, delimiters)) ++p;
  if (!*p) return nullptr;
  const char* end = p;
  while (*end && !IsDelimiter(*end, delimiters)) ++end;
  *length = size_t(end - p);
  return p;
}

// Runs of delimiters count once: "a,,b," split at "," gives 2. IniGetList sizes its array by this
// count, so both loops must step through the text alike.
int CountTokens(const char* text, LPCSTR delimiters) {
  int count = 0;
  size_t n;
  for (const char* p = text; (p = NextToken(p, delimiters, &n)); p += n) ++count;
  return count;
}

}  // namespace

LPCSTR IniGetPath() {
  PathState& s = g_paths;
  if (s.pathOverrideOn) return s.pathOverride;
  if (s.fileOverrideOn) return s.fileOverride;
  if (s.useAlt) {
    // The flag stays false when the build fails, so the next call tries again instead of keeping
    // an empty path for good.
    if (!s.altDefaultBuilt) s.altDefaultBuilt = BuildPath(s.altDefault, INI_STR_ALT_FILE);
    return s.altExplicitSet ? s.altExplicit : s.altDefault;
  }
  if (!s.mainBuilt) s.mainBuilt = BuildPath(s.main, INI_STR_MAIN_FILE);
  return s.main;
}

int IniUseAltFile(int on) {
  int previous = g_paths.useAlt;
  g_paths.useAlt = on;
  return previous;
}

void IniSetAltPath(LPCSTR path) {
  g_paths.altExplicitSet = path && path[0];
  Copy(g_paths.altExplicit, g_paths.altExplicitSet ? path : "");
}

void IniSetPathOverride(LPCSTR path, int on) {
  g_paths.pathOverrideOn = on != 0;
  Copy(g_paths.pathOverride, path);
}

void IniSetFileOverride(LPCSTR path, int on) {
  g_paths.fileOverrideOn = on != 0;
  if (path) Copy(g_paths.fileOverride, path);
}

DWORD IniGetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size) {
  return GetPrivateProfileStringA(section, key, def, buffer, size, IniGetPath());
}

BOOL IniSetString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return Written(WritePrivateProfileStringA(section, key, value, IniGetPath()));
}

int IniGetInt(LPCSTR section, LPCSTR key, int def) { return ReadInt(section, key, def); }

BOOL IniSetInt(LPCSTR section, LPCSTR key, int value) { return WriteInt(section, key, value); }

BOOL IniSetIntChanged(LPCSTR section, LPCSTR key, int value, int* loaded) {
  if (value == *loaded) return TRUE;
  *loaded = value;
  return IniSetInt(section, key, value);
}

BOOL IniSetStringChanged(LPCSTR section, LPCSTR key, LPCSTR value, LPSTR loaded, DWORD size) {
  if (std::strcmp(value, loaded) == 0) return TRUE;
  lstrcpynA(loaded, value, (int)size);
  return IniSetString(section, key, value);
}

int32_t IniGetNumber(LPCSTR section, LPCSTR key, int32_t def) { return ReadInt(section, key, def); }

BOOL IniSetNumber(LPCSTR section, LPCSTR key, int32_t value) {
  return WriteInt(section, key, value);
}

void IniGetRgb(LPCSTR section, LPCSTR key, ColorRec* out, const ColorRec* def) {
  char text[INI_VALUE_BYTES];
  IniGetString(section, key, "", text, sizeof text);
  int red, green, blue;
  // All three numbers must be read: "12 34" gives the default. On success the fourth component is
  // carried over from `out`, so the caller must have filled the record before the call.
  if (text[0] && sscanf(text, "%d %d %d", &red, &green, &blue) == 3) {
    *out = ClrPlain(CLR_RGB, blue, green, red, out->comp[3]);
  } else {
    *out = *def;
  }
}

BOOL IniSetRgb(LPCSTR section, LPCSTR key, const ColorRec* colour) {
  char text[INI_VALUE_BYTES];
  // Components are stored with blue first and written with red first: comp 10, 20, 30 becomes "30
  // 20 10".
  snprintf(text, sizeof text, "%d %d %d", colour->comp[2], colour->comp[1], colour->comp[0]);
  return IniSetString(section, key, text);
}

char** IniGetList(LPCSTR section, LPCSTR key, LPCSTR delimiters) {
  char text[INI_LIST_BYTES] = {};
  IniGetString(section, key, "", text, INI_LIST_BYTES);
  int count = CountTokens(text, delimiters);
  if (count == 0) return nullptr;
  // One entry more than the tokens, all zeroed, so the list is null-terminated at every stage of
  // filling and StrListFree can release a half-built one.
  auto** list = static_cast<char**>(MemAllocZero(sizeof(char*) * size_t(count + 1)));
  if (!list) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return nullptr;
  }
  int k = 0;
  size_t n;
  for (const char* p = text; (p = NextToken(p, delimiters, &n)); p += n) {
    char* token = static_cast<char*>(MemAlloc(n + 1));
    if (!token) {
      StrListFree(list);
      return nullptr;
    }
    memcpy(token, p, n);
    token[n] = 0;
    list[k++] = token;
  }
  return list;
}

void StrListFree(char** list) {
  if (!list) return;
  for (char** p = list; *p; ++p) MemFree(*p);
  // The array goes last, since the loop reads the text pointers from it.
  MemRelease(list);
}

LPSTR ResLoadStringSmall(UINT id) {
  SmallRing& ring = t_small;
  // Steps before use and wraps from 3 to 0, so a fifth load on the same thread overwrites the text
  // returned by the first.
  ring.index = (ring.index + 1) % SMALL_RING;
  char* buffer = ring.buffers[ring.index];
  if (LoadStringA(g_resModule, id, buffer, SMALL_BYTES) == 0)
    snprintf(buffer, SMALL_BYTES, "%u", id);
  return buffer;
}
