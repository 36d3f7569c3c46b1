#include "foundation/sys_util.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/sysinfo.h"

namespace {

// The share of the free memory an image may take.
constexpr uint64_t IMAGE_MEMORY_NUMERATOR = 3;
constexpr uint64_t IMAGE_MEMORY_DENOMINATOR = 4;

constexpr int WARN_TEXT_MAX = 152;
constexpr DWORD PLATFORM_WIN32_WINDOWS = 1;

const OSVERSIONINFOA* Version() {
  static OSVERSIONINFOA info;
  static const bool known = [] {
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) != FALSE;
  }();
  return known ? &info : nullptr;
}

// The steps i x 255 / (n - 1) of a ramp of n values; a ramp of one value is black.
BYTE Ramp(int i, int n) { return n > 1 ? BYTE(i * 255 / (n - 1)) : 0; }

}  // namespace

uint64_t DiskFreeSpace(LPCSTR path, char* letterOut) {
  LPCSTR folder = path && path[0] ? path : ".";
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(folder, MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return 0;
  if (letterOut) *letterOut = full[0];
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(full, &available, nullptr, nullptr)) return 0;
  return available.QuadPart;
}

HGLOBAL MemGlobalAllocShrink(UINT flags, SIZE_T* sizeRef) {
  SIZE_T size = *sizeRef < MEM_SHRINK_MAX_BYTES ? *sizeRef : MEM_SHRINK_MAX_BYTES;
  HGLOBAL block = 0;
  while (size > 0 && !(block = GlobalAlloc(flags, size))) size = size * 3 / 4;
  *sizeRef = size;
  return block;
}

int MemImageTooLarge(int width, int height, int colourMode, uint64_t* availableOut) {
  MEMORYSTATUS status{};
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  uint64_t available = (uint64_t(status.dwAvailPhys) + status.dwAvailPageFile) /
                       IMAGE_MEMORY_DENOMINATOR * IMAGE_MEMORY_NUMERATOR;
  if (availableOut) *availableOut = available;
  if (AppVirtualMemoryOn()) return 0;
  uint64_t pixels = uint64_t(width < 0 ? 0 : width) * uint64_t(height < 0 ? 0 : height);
  uint64_t bytes;
  switch (colourMode) {
    case 1:
    case 7:
      bytes = pixels * 3;
      break;
    case 5:
      bytes = pixels * 4;
      break;
    case 3:
      bytes = pixels / 8;
      break;
    default:
      bytes = pixels;
      break;
  }
  return available < bytes ? 1 : 0;
}

int PaletteCubeEntries(int entries, PaletteCubeEntry* out, int capacity) {
  int c = entries > 20 ? int(std::cbrt(double(entries - 20)) + 1e-9) : 0;
  int greys = entries - c * c * c - 20;
  if (greys < 0) greys = 0;
  if (greys > 256) greys = 256;
  int count = c * c * c + greys;
  if (count > capacity) return 0;
  int k = 0;
  for (int r = 0; r < c; ++r)
    for (int g = 0; g < c; ++g)
      for (int b = 0; b < c; ++b) out[k++] = {Ramp(r, c), Ramp(g, c), Ramp(b, c), PC_NOCOLLAPSE};
  for (int i = 0; i < greys; ++i) {
    BYTE v = Ramp(i, greys);
    out[k++] = {v, v, v, PC_NOCOLLAPSE};
  }
  return count;
}

BOOL OsHasNewShell() {
  const OSVERSIONINFOA* v = Version();
  if (!v) return TRUE;
  if (v->dwPlatformId == PLATFORM_WIN32_WINDOWS) return TRUE;
  return v->dwPlatformId == VER_PLATFORM_WIN32_NT &&
         (v->dwMajorVersion > 3 || (v->dwMajorVersion == 3 && v->dwMinorVersion > 51));
}

BOOL OsIsNt() {
  const OSVERSIONINFOA* v = Version();
  return v && v->dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void WarnFormatText(LPCSTR text) {
  char message[WARN_TEXT_MAX + 1];
  snprintf(message, sizeof message, ResLoadString(SYS_STR_WARN_FILE), text ? text : "");
  message[CharCutLength(message, WARN_TEXT_MAX)] = 0;
  FrameWarning(message);
}
