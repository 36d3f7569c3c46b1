// The colour comments of any EPS head and tail: the scan stays within the bytes it is given and
// hands on only names that fit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "print/postscript/eps_colors.h"

namespace {

int CheckName(const char* name, void*) {
  if (std::strlen(name) >= size_t(EPS_COLOR_NAME_BYTES)) __builtin_trap();
  return 1;
}

}  // namespace

// The input's first byte splits the rest into the head and the tail.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t rest = size - 1, headBytes = rest * data[0] / 255;
  const char* head = reinterpret_cast<const char*>(data + 1);
  EpsColors found;
  EpsParseColors(head, headBytes, head + headBytes, rest - headBytes, CheckName, nullptr, &found);
  return 0;
}
