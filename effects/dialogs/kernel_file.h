// The user kernel's files: 212 bytes of a signature text, the kernel's name, the 25 weights row
// by row from the top left, the divisor and the offset, the numbers 32-bit little-endian. A save
// goes through a new file renamed over the old one, so a failed save leaves the old file whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

inline constexpr size_t KERNEL_FILE_BYTES = 212;
inline constexpr size_t KERNEL_SIGNATURE_BYTES = 40;
inline constexpr size_t KERNEL_FILE_NAME_BYTES = 64;
inline constexpr UINT KERNEL_STR_SIGNATURE = 7830;
inline constexpr UINT KERNEL_STR_WRONG_KIND = 7836;

struct KernelFileRec {
  char name[KERNEL_FILE_NAME_BYTES];  // at most 63 characters, zero-ended
  int32_t weights[25];
  int32_t divisor;
  int32_t offset;
};

// The file at `path`: PRESET_OK with its kernel, PRESET_NOT_OPENED, PRESET_DAMAGED when fewer
// than 212 bytes can be read, PRESET_WRONG_KIND for another signature. Nothing is written to
// `out` on failure.
int KernelFileRead(LPCSTR path, KernelFileRec* out);
// The kernel written to `path`: PRESET_OK, PRESET_NOT_OPENED or PRESET_NOT_WRITTEN.
int KernelFileWrite(LPCSTR path, const KernelFileRec& kernel);
