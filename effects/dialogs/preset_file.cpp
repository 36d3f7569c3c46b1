/*
 * Reads and writes preset files: a fixed frame of signature and description, then a body whose
 * meaning is left to the caller. Reading checks the size, the signature and the frame in that
 * order before it fills the outputs, and the body can then be taken apart with PresetTake. Writing
 * goes to a temporary file that replaces the target only once its parts are written and flushed.
 */
#include "effects/dialogs/preset_file.h"

#include <cstring>
#include <new>

#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "platform/base/handles.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

namespace {

constexpr char TEMP_PREFIX[] = "fxp";
constexpr UINT STR_NO_MEMORY = 2001;

// The frame's text field: the text, then zeros to its end (the last byte always a zero).
void PutText(uint8_t* field, size_t size, LPCSTR text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

// Writes all of it; false when the write stops short.
bool WriteAll(HANDLE file, const uint8_t* bytes, size_t size) {
  DWORD written = 0;
  return size == 0 || (WriteFile(file, bytes, DWORD(size), &written, nullptr) && written == size);
}

}  // namespace

bool PresetTake(PresetCursor* cursor, void* out, size_t count) {
  if (cursor->left < count) return false;
  std::memcpy(out, cursor->at, count);
  cursor->at += count;
  cursor->left -= count;
  return true;
}

int PresetRead(LPCSTR path, LPCSTR signature, char* description, std::vector<uint8_t>* body) {
  if (!path || !*path) return PRESET_NOT_OPENED;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return PRESET_NOT_OPENED;
  // The whole file, one byte past the largest a preset may be so that a larger one shows.
  std::vector<uint8_t> bytes;
  size_t got = 0;
  bool read = true;
  try {
    bytes.resize(PRESET_FILE_MAX + 1);
    // part starts at 1 only to enter the loop; a successful read of 0 bytes means the end of the
    // file. A file of 70000 bytes stops at got = 65537, which is over the limit and counts as
    // damaged.
    for (DWORD part = 1; read && part && got < bytes.size(); got += part)
      read = ReadFile(file, bytes.data() + got, DWORD(bytes.size() - got), &part, nullptr) != 0;
  } catch (const std::bad_alloc&) {
    CloseHandle(file);
    return PRESET_NO_MEMORY;
  }
  CloseHandle(file);
  if (!read) return PRESET_NOT_OPENED;
  if (got > PRESET_FILE_MAX) return PRESET_DAMAGED;

  // The signature is a text that ends inside its field and names this dialog's files.
  PresetCursor cursor = {bytes.data(), got};
  char field[PRESET_DESCRIPTION_BYTES];
  // Under 64 bytes the kind cannot be told and counts as wrong; from 64 to 319 bytes with a
  // matching signature the file is damaged.
  if (!PresetTake(&cursor, field, PRESET_SIGNATURE_BYTES)) return PRESET_WRONG_KIND;
  // The zero is looked for first, since strcmp on a field without one would run past the 64 bytes
  // just read.
  if (!memchr(field, 0, PRESET_SIGNATURE_BYTES) || std::strcmp(field, signature ? signature : "") != 0)
    return PRESET_WRONG_KIND;
  if (!PresetTake(&cursor, field, PRESET_DESCRIPTION_BYTES)) return PRESET_DAMAGED;
  field[PRESET_DESCRIPTION_BYTES - 1] = 0;
  try {
    // The body goes first because this copy can fail; the description is copied once nothing can
    // fail any more.
    body->assign(cursor.at, cursor.at + cursor.left);
  } catch (const std::bad_alloc&) {
    return PRESET_NO_MEMORY;
  }
  std::memcpy(description, field, PRESET_DESCRIPTION_BYTES);
  return PRESET_OK;
}

int PresetWriteParts(LPCSTR path, const PresetPart* parts, size_t count) {
  if (!path || !*path || !PathFitsMax(path)) return PRESET_NOT_OPENED;
  char folder[MAX_PATH], temp[MAX_PATH];
  // "sets/a.bin" leaves "sets/", and a bare "a.bin" gives ".". Staying in the target's folder
  // keeps the rename on one volume, which MoveFileExA needs without MOVEFILE_COPY_ALLOWED.
  std::strcpy(folder, path);
  if (char* slash = std::strrchr(folder, '/'))
    slash[1] = 0;
  else
    std::strcpy(folder, ".");
  if (!GetTempFileNameA(folder, TEMP_PREFIX, 0, temp)) return PRESET_NOT_OPENED;
  HANDLE out = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  if (out == INVALID_HANDLE_VALUE) {
    // Given 0 as its number, GetTempFileNameA has already created the file, so it is removed here
    // too.
    DeleteFileA(temp);
    return PRESET_NOT_OPENED;
  }
  bool written = true;
  for (size_t i = 0; written && i < count; ++i)
    written = WriteAll(out, parts[i].bytes, parts[i].size);
  written = written && FlushFileBuffers(out);
  // Closed before the rename, because the handle shares nothing and the move could be refused
  // while it is open.
  CloseHandle(out);
  if (written && MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING)) return PRESET_OK;
  DeleteFileA(temp);
  return PRESET_NOT_WRITTEN;
}

int PresetWrite(LPCSTR path, LPCSTR signature, LPCSTR description, const uint8_t* body,
                size_t bodyBytes) {
  uint8_t frame[PRESET_FRAME_BYTES];
  PutText(frame, PRESET_SIGNATURE_BYTES, signature);
  PutText(frame + PRESET_SIGNATURE_BYTES, PRESET_DESCRIPTION_BYTES, description);
  const PresetPart parts[] = {{frame, sizeof frame}, {body, bodyBytes}};
  return PresetWriteParts(path, parts, 2);
}

void PresetReport(int result, UINT wrongKindId) {
  UINT id = 0;
  switch (result) {
    case PRESET_NOT_OPENED: id = PRESET_STR_NOT_OPENED; break;
    case PRESET_WRONG_KIND: id = wrongKindId; break;
    case PRESET_DAMAGED: id = PRESET_STR_DAMAGED; break;
    case PRESET_NOT_WRITTEN: id = PRESET_STR_NOT_WRITTEN; break;
    case PRESET_NO_MEMORY: id = STR_NO_MEMORY; break;
    default: return;
  }
  FrameError(ResLoadString(id));
}
