// The PostScript writers driven by any job flags, path, fill, pen and image bytes: every string
// in the stream is closed and escaped, and no comment spans two lines.
#include <cstddef>
#include <cstdint>

#include "fuzz/print/ps_writers_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!PsStreamWellFormed(PsWritersStream(data, size))) __builtin_trap();
  return 0;
}
