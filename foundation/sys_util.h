// System services of the foundation: free disk space, a global allocation that shrinks until it
// succeeds, whether an image fits in memory, the entries of a colour-cube palette, the platform
// version tests and a warning naming a file.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// The bytes free to the program on the file system of `path` (an empty or null path: the
// current folder), 0 when that cannot be read. `letterOut` (optional) gets the first
// character of the full path, '/' here.
uint64_t DiskFreeSpace(LPCSTR path, char* letterOut);

inline constexpr SIZE_T MEM_SHRINK_MAX_BYTES = 16711680;
// GlobalAlloc of *sizeRef bytes, held to MEM_SHRINK_MAX_BYTES, taking three quarters of the
// size after each failure until it succeeds or the size reaches 0. The size obtained is left
// in *sizeRef; a size of 0 answers 0 without trying.
HGLOBAL MemGlobalAllocShrink(UINT flags, SIZE_T* sizeRef);

// 1 when the program's virtual-memory option is off and the image (width x height at the bytes
// per pixel of `colourMode`: 3 for modes 1 and 7, 4 for 5, 1/8 for 3, else 1) needs more than
// three quarters of the available physical memory and page file, which go to *availableOut
// (optional). Else 0.
int MemImageTooLarge(int width, int height, int colourMode, uint64_t* availableOut);

// One entry of a logical palette.
struct PaletteCubeEntry {
  BYTE red;
  BYTE green;
  BYTE blue;
  BYTE flags;
};
#ifndef PC_NOCOLLAPSE  // the drawing layer's palette flag, when it is included first
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;
#endif
inline constexpr WORD PALETTE_VERSION = 0x300;
// The entries of a palette of `entries`: a c x c x c colour cube (c the integer cube root of
// entries - 20; red slowest) and then entries - c^3 - 20 greys (at most 256), each flagged
// PC_NOCOLLAPSE, into `out`. Returns the count written, 0 when `capacity` is too small.
int PaletteCubeEntries(int entries, PaletteCubeEntry* out, int capacity);

// The platform version tests; the version is read once.
BOOL OsHasNewShell();
BOOL OsIsNt();

// Warns in the active frame with message string 2002 formatted with `text` (152 characters at
// most in all).
void WarnFormatText(LPCSTR text);
inline constexpr UINT SYS_STR_WARN_FILE = 2002;
