#include "foundation/res_string.h"

#include <cstdio>

#include "foundation/res_module.h"
#include "platform/resource/resource.h"

namespace {

// One ring per thread, so that a background job's loads never overwrite the strings that
// another thread is still using.
struct StringRing {
  char bytes[RES_RING_BYTES];
  int offset = 0;
};

thread_local StringRing t_ring;

}  // namespace

LPSTR ResLoadString(UINT id) {
  StringRing& ring = t_ring;
  char* slot = ring.bytes + ring.offset;
  const int loaded = LoadStringA(g_resModule, id, slot, RES_STRING_MAX);
  ring.offset += loaded + 1;
  if (ring.offset > RES_RING_LAST_SLOT) ring.offset = 0;
  return slot;
}

std::string ResFormatString(UINT id, const char* text) {
  const std::string format = ResLoadString(id);
  const int length = std::snprintf(nullptr, 0, format.c_str(), text);
  if (length < 0) return format;
  std::string out(size_t(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), text);
  out.resize(size_t(length));
  return out;
}
