/*
 * Answers Win32-style questions about the machine, the clock, the user and the host through POSIX
 * calls, keeping no state between calls. The two clock calls read the same realtime clock, split
 * it into local or UTC fields and share one converter. The two name calls first settle on a
 * string, with fallbacks, then share one routine for the buffer and length rules. GetVersionExA
 * reports fixed numbers, while GetOsRelease passes on what the running system says.
 */
#include "platform/kernel/sysinfo.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/base/lasterror.h"

namespace {

void ToSystemTime(const struct tm& t, long nanoseconds, SYSTEMTIME* out) {
  out->wYear = (WORD)(t.tm_year + 1900);
  out->wMonth = (WORD)(t.tm_mon + 1);
  out->wDayOfWeek = (WORD)t.tm_wday;
  out->wDay = (WORD)t.tm_mday;
  out->wHour = (WORD)t.tm_hour;
  out->wMinute = (WORD)t.tm_min;
  // A leap second can come as 60 and is reported as 59.
  out->wSecond = (WORD)(t.tm_sec > 59 ? 59 : t.tm_sec);
  out->wMilliseconds = (WORD)(nanoseconds / 1000000);
}

// Copies `text` for the name calls; `withTerminator` says whether the length reported on
// success counts the terminator.
BOOL CopyName(const std::string& text, LPSTR buffer, LPDWORD size, bool withTerminator, DWORD tooSmall) {
  // For "root" `needed` is 5: success sets *size to 5 or 4 depending on `withTerminator`, while a
  // failure sets 5 either way. A null buffer thus asks for the size; `size` itself must point to a
  // value.
  DWORD needed = (DWORD)text.size() + 1;
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(tooSmall);
    return FALSE;
  }
  memcpy(buffer, text.c_str(), needed);
  *size = withTerminator ? needed : needed - 1;
  return TRUE;
}

}  // namespace

void GetSystemInfo(SYSTEM_INFO* info) {
  memset(info, 0, sizeof(*info));
#if defined(__x86_64__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  info->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__aarch64__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
  info->dwProcessorType = PROCESSOR_ARM64;
#else
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
  info->dwPageSize = (DWORD)sysconf(_SC_PAGESIZE);
  info->lpMinimumApplicationAddress = (LPVOID)0x10000;
  info->lpMaximumApplicationAddress = (LPVOID)0x00007FFFFFFEFFFFull;
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  info->dwNumberOfProcessors = processors > 0 ? (DWORD)processors : 1;
  // 8 processors give 0xFF. From 64 on the shift would be as wide as the type, which is undefined,
  // so all bits are set instead.
  info->dwActiveProcessorMask = info->dwNumberOfProcessors >= 64 ? ~(DWORD_PTR)0 : ((DWORD_PTR)1 << info->dwNumberOfProcessors) - 1;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Clears all but the size field, which the caller filled in and the check above has just
  // verified.
  memset((char*)info + sizeof(DWORD), 0, sizeof(*info) - sizeof(DWORD));
  info->dwMajorVersion = 4;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 0;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return TRUE;
}

void GetLocalTime(SYSTEMTIME* time) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm t;
  localtime_r(&now.tv_sec, &t);
  ToSystemTime(t, now.tv_nsec, time);
}

void GetSystemTime(SYSTEMTIME* time) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm t;
  gmtime_r(&now.tv_sec, &t);
  ToSystemTime(t, now.tv_nsec, time);
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  std::string name;
  char scratch[4096];
  struct passwd entry, *found = nullptr;
  // A user without an entry yields 0 with a null `found`, so both are tested before falling back
  // to USER and then to the numeric id.
  if (getpwuid_r(geteuid(), &entry, scratch, sizeof(scratch), &found) == 0 && found) name = found->pw_name;
  if (name.empty() && getenv("USER")) name = getenv("USER");
  if (name.empty()) name = std::to_string(geteuid());
  return CopyName(name, buffer, size, true, ERROR_INSUFFICIENT_BUFFER);
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  char host[256] = {};
  if (gethostname(host, sizeof(host) - 1) != 0 || !host[0]) strcpy(host, "localhost");
  std::string name(host);
  // "node7.lan" gives "node7"; without a dot find returns npos and the whole name stays.
  name = name.substr(0, name.find('.'));
  return CopyName(name, buffer, size, false, ERROR_BUFFER_OVERFLOW);
}

BOOL GetOsRelease(OS_RELEASE* release) {
  memset(release, 0, sizeof(*release));
  struct utsname names;
  if (uname(&names) != 0) return FALSE;
  snprintf(release->system, sizeof(release->system), "%s", names.sysname);
  snprintf(release->release, sizeof(release->release), "%s", names.release);
  snprintf(release->version, sizeof(release->version), "%s", names.version);
  snprintf(release->machine, sizeof(release->machine), "%s", names.machine);
  return TRUE;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
  if (buffer && size) buffer[0] = 0;
  Dl_info library;
  // Asks which loaded library holds strlen, which leads to the C library: "/usr/lib/libc.so.6"
  // gives "/usr/lib", a result of 8 and a need for 9 bytes.
  if (!dladdr(reinterpret_cast<void*>(&strlen), &library) || !library.dli_fname) return 0;
  std::string folder(library.dli_fname);
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash == 0) return 0;
  folder.resize(slash);
  if (!buffer || folder.size() + 1 > size) return 0;
  memcpy(buffer, folder.c_str(), folder.size() + 1);
  return (UINT)folder.size();
}
