#include "automation/script_files.h"

#include "framework/core/fw_string.h"
#include "platform/base/codepage.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"

namespace {

constexpr unsigned STR_SCRIPT_EXTENSION = 16415;

}  // namespace

const char* ScriptGetExtension() {
  static char ring[4][32];
  static int next = 0;
  char* slot = ring[next];
  next = (next + 1) % 4;
  CString extension;
  extension.LoadString(STR_SCRIPT_EXTENSION);
  lstrcpynA(slot, extension, sizeof ring[0]);
  return slot;
}

int ScriptReadDescription(const char* path, char* buffer) {
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(file);
  buffer[0] = 0;
  return 0;
}
