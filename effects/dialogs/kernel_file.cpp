/*
 * Reads and writes a user kernel as one fixed-size block of bytes. Both directions use the same
 * field offsets and go through byte-wise helpers, so the file depends neither on the machine's
 * byte order nor on struct padding. Reading checks length and signature before it touches the
 * caller's record; writing fills the whole block in memory and hands it to PresetWriteParts as a
 * single part.
 */
#include "effects/dialogs/kernel_file.h"

#include <cstring>

#include "effects/dialogs/preset_file.h"
#include "foundation/res_string.h"
#include "platform/base/handles.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

namespace {

// Each offset builds on the one before: 40, 104, 204 and 208, with the last word ending at 212.
// Changing a field's size shifts all that follow and trips the assertion.
constexpr size_t NAME_AT = KERNEL_SIGNATURE_BYTES;
constexpr size_t WEIGHTS_AT = NAME_AT + KERNEL_FILE_NAME_BYTES;
constexpr size_t DIVISOR_AT = WEIGHTS_AT + 25 * 4;
constexpr size_t OFFSET_AT = DIVISOR_AT + 4;
static_assert(OFFSET_AT + 4 == KERNEL_FILE_BYTES);

void PutWord(uint8_t* at, int32_t value) {
  // Shifting the unsigned value keeps negative numbers well defined: -2 is stored as FE FF FF FF.
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

int32_t GetWord(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(at[i]) << (8 * i);
  return int32_t(v);
}

// The text, then zeros to the field's end (its last byte always a zero).
void PutText(uint8_t* field, size_t size, LPCSTR text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

}  // namespace

int KernelFileRead(LPCSTR path, KernelFileRec* out) {
  if (!path || !*path || !PathFitsMax(path)) return PRESET_NOT_OPENED;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return PRESET_NOT_OPENED;
  uint8_t bytes[KERNEL_FILE_BYTES];
  size_t got = 0;
  bool read = true;
  // ReadFile may deliver less than asked, so it repeats until the block is full, a read fails or
  // `part` comes back 0 at the end of the file. `part` starts at 1 only to enter the loop. Bytes
  // past the block are not read.
  for (DWORD part = 1; read && part && got < sizeof bytes; got += part)
    read = ReadFile(file, bytes + got, DWORD(sizeof bytes - got), &part, nullptr) != 0;
  CloseHandle(file);
  if (!read) return PRESET_NOT_OPENED;
  if (got < sizeof bytes) return PRESET_DAMAGED;
  // The extra byte ends the text even if the file's signature field has no zero in it.
  char signature[KERNEL_SIGNATURE_BYTES + 1] = {};
  std::memcpy(signature, bytes, KERNEL_SIGNATURE_BYTES);
  if (std::strcmp(signature, ResLoadString(KERNEL_STR_SIGNATURE)) != 0) return PRESET_WRONG_KIND;
  std::memcpy(out->name, bytes + NAME_AT, KERNEL_FILE_NAME_BYTES);
  // The file's name field may fill all 64 bytes, so the terminator is forced.
  out->name[KERNEL_FILE_NAME_BYTES - 1] = 0;
  for (int i = 0; i < 25; ++i) out->weights[i] = GetWord(bytes + WEIGHTS_AT + 4 * i);
  out->divisor = GetWord(bytes + DIVISOR_AT);
  out->offset = GetWord(bytes + OFFSET_AT);
  return PRESET_OK;
}

int KernelFileWrite(LPCSTR path, const KernelFileRec& kernel) {
  uint8_t bytes[KERNEL_FILE_BYTES];
  PutText(bytes, KERNEL_SIGNATURE_BYTES, ResLoadString(KERNEL_STR_SIGNATURE));
  PutText(bytes + NAME_AT, KERNEL_FILE_NAME_BYTES, kernel.name);
  for (int i = 0; i < 25; ++i) PutWord(bytes + WEIGHTS_AT + 4 * i, kernel.weights[i]);
  PutWord(bytes + DIVISOR_AT, kernel.divisor);
  PutWord(bytes + OFFSET_AT, kernel.offset);
  const PresetPart part = {bytes, sizeof bytes};
  return PresetWriteParts(path, &part, 1);
}
