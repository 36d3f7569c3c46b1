// The frame the effect dialogs' preset files share: a 64-byte signature text naming the dialog,
// a 256-byte description the user typed, then a body of the dialog's own. A file is read whole
// and checked before anyone uses it; a new one is written beside the old and renamed over it
// once complete, so a failed save leaves the old file as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

inline constexpr size_t PRESET_SIGNATURE_BYTES = 64;
inline constexpr size_t PRESET_DESCRIPTION_BYTES = 256;
inline constexpr size_t PRESET_FRAME_BYTES = PRESET_SIGNATURE_BYTES + PRESET_DESCRIPTION_BYTES;
// No preset body comes near this; a larger file is not one.
inline constexpr size_t PRESET_FILE_MAX = 64 * 1024;

enum PresetResult : int {
  PRESET_OK = 0,
  PRESET_NOT_OPENED,   // the file cannot be opened or created
  PRESET_WRONG_KIND,   // no signature, or another dialog's
  PRESET_DAMAGED,      // the frame or the body is short or holds values out of range
  PRESET_NOT_WRITTEN,  // a write came up short
  PRESET_NO_MEMORY,
};

// Messages of the preset files (the resource module).
inline constexpr UINT PRESET_STR_NOT_WRITTEN = 2024;
inline constexpr UINT PRESET_STR_NOT_OPENED = 2025;
inline constexpr UINT PRESET_STR_DAMAGED = 2031;

// The file at `path` read whole: PRESET_OK with the description (cut at 255 characters, into
// `description` of PRESET_DESCRIPTION_BYTES) and the bytes after the frame in `body`. Nothing is
// written to the outputs on failure.
int PresetRead(LPCSTR path, LPCSTR signature, char* description, std::vector<uint8_t>* body);
// The frame (the description cut at 255 characters) and the body written to `path` through a
// new file in its folder: PRESET_OK, PRESET_NOT_OPENED or PRESET_NOT_WRITTEN.
int PresetWrite(LPCSTR path, LPCSTR signature, LPCSTR description, const uint8_t* body,
                size_t bodyBytes);
// Bytes written one after another to `path` through a new file in its folder, renamed over the
// old one once complete: PRESET_OK, PRESET_NOT_OPENED or PRESET_NOT_WRITTEN.
struct PresetPart {
  const uint8_t* bytes;
  size_t size;
};
int PresetWriteParts(LPCSTR path, const PresetPart* parts, size_t count);
// The result told to the user through the frame's error box; `wrongKindId` is the dialog's
// message for a file of another kind. Nothing for PRESET_OK.
void PresetReport(int result, UINT wrongKindId);

// What is left of a body being read.
struct PresetCursor {
  const uint8_t* at;
  size_t left;
};
// Takes `count` bytes off the front into `out`; false, with nothing taken, when fewer are left.
bool PresetTake(PresetCursor* cursor, void* out, size_t count);
