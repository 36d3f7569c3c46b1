#include "platform/resource/images.h"

#include "platform/base/bytes.h"
#include "platform/base/lasterror.h"
#include "platform/resource/resource.h"

namespace {

constexpr DWORD CURSOR_HOTSPOT_BYTES = 4;

BOOL GetImage(HMODULE module, UINT id, UINT type, ResImage* image) {
  const HRSRC found = FindResourceA(module, id, type);
  if (found == 0) return FALSE;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  DWORD size = SizeofResource(module, found);
  if (bytes == nullptr) return FALSE;
  ResImage result;
  if (type == RT_CURSOR) {
    if (size < CURSOR_HOTSPOT_BYTES) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    result.hotSpot = {LeGetU16(bytes), LeGetU16(bytes + 2)};
    bytes += CURSOR_HOTSPOT_BYTES;
    size -= CURSOR_HOTSPOT_BYTES;
  }
  if (!ResDibCheck(bytes, size, type != RT_BITMAP, &result.layout)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  result.dib = bytes;
  result.dibBytes = result.layout.totalBytes;
  *image = result;
  return TRUE;
}

}  // namespace

BOOL ResGetBitmap(HMODULE module, UINT id, ResImage* image) {
  return GetImage(module, id, RT_BITMAP, image);
}

BOOL ResGetIcon(HMODULE module, UINT id, ResImage* image) {
  return GetImage(module, id, RT_ICON, image);
}

BOOL ResGetCursor(HMODULE module, UINT id, ResImage* image) {
  return GetImage(module, id, RT_CURSOR, image);
}
