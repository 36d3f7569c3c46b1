// The bytes of a module's resource named as the window layer's callers name them.
#include <cctype>
#include <cstdlib>

#include "platform/base/lasterror.h"
#include "platform/resource/resource.h"
#include "platform/user/user_internal.h"

// Accepts an integer id or the text form "#12", which gives 12. "12", "#12x" and numbers above
// 0xFFFF fail and leave `out` as it was.
bool ResourceNumber(LPCSTR id, UINT* out) {
  if (id == nullptr) return false;
  if (IS_INTRESOURCE(id)) {
    *out = (UINT)(ULONG_PTR)id;
    return true;
  }
  // strtoul alone would also take blanks and a sign, so a digit must follow the '#'.
  if (id[0] != '#' || !std::isdigit((unsigned char)id[1])) return false;
  char* end = nullptr;
  const unsigned long n = std::strtoul(id + 1, &end, 10);
  if (*end != 0 || n > 0xFFFF) return false;
  *out = (UINT)n;
  return true;
}

bool ResourceBytes(HINSTANCE module, LPCSTR id, UINT type, const void** data, DWORD* bytes) {
  UINT number = 0;
  if (!ResourceNumber(id, &number)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const HRSRC res = FindResourceA(module, number, type);
  // `data` and `bytes` are written only once the resource is found.
  if (res == 0) return false;
  *data = LockResource(LoadResource(module, res));
  *bytes = SizeofResource(module, res);
  return true;
}
